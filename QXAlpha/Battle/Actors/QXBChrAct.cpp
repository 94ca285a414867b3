// The battle character's actions, its act (the effect scripts it plays), its steering and its marks.
#include <algorithm>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kArrived = 0.1f;       // a run that moved less than this in a tick has arrived or is held up
constexpr float kDriveFactor = 30.0f;  // as the field character's
constexpr int32_t kDeathSound = 566;
constexpr int32_t kPartyDeathScript = 160;
constexpr int32_t kEnemyDeathScript = 159;
constexpr int32_t kDeathTick = 50;  // the status turns dead this far into the die action
constexpr int32_t kRestTicks = 30;

}  // namespace

void QXBChr::StartSimpleAction(int32_t a_nKind)
{
    StartAction(a_nKind, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
}

// Nothing moves in this call: the run only becomes the pending action, and ActRun does the
// steering once ProcessAction has taken it over.
void QXBChr::MoveTo(const ORVVector3& a_rPoint)
{
    StartAction(QXFCA_RUN, -1, -1, -1, -1, -1, a_rPoint);
}

void QXBChr::ProcessAction()
{
    if (m_NextAction.nKind != QXFCA_NONE) {
        SetAction(m_NextAction);
        // Cleared before the handler runs, because handlers start actions themselves. Clearing it
        // afterwards would wipe out a stand that ActRun or ActRest had just asked for.
        m_NextAction.nKind = QXFCA_NONE;
    }
    switch (m_Action.nKind) {
    case QXBCA_HIT:
        ActHit();
        break;
    case QXBCA_DIE:
        ActDie();
        break;
    case QXBCA_PLAY_NEXT:
        ActPlayNext();
        break;
    case QXBCA_REST:
        ActRest();
        break;
    default:
        QXFChr::ProcessAction();
        break;
    }
    // The act comes after the handler, so an act begun by a handler, as in ActDie, takes its first
    // step in the same call.
    if (m_bActing == 1)
        Act();
}

void QXBChr::PlayMotion(int32_t a_nAct, int32_t a_nCostume)
{
    ASSERT(g_pDM != NULL);
    // The swap is decided when the stand motion is started. ActStand starts it on its first tick
    // only, so a gauge that fills during a stand shows in the pose with the next stand.
    if (a_nAct == QXBACT_STAND && GetApocalypse() == g_pDM->GetValue(QX_VALUE_FULL_GAUGE))
        a_nAct = QXBACT_APOCALYPSE;
    QXFChr::PlayMotion(a_nAct, a_nCostume);
}

void QXBChr::ActStand()
{
    // Tick 0 marks an action just taken over. The tick then stays at 1, so the loop is not
    // restarted on every call and the stand lasts until another action replaces it.
    if (m_nActionTick != 0)
        return;
    SetMotionLoop();
    PlayMotion(QXBACT_STAND, QXBtlCommon::GetDetailCostume());
    m_nActionTick = 1;
}

// Plays the walk loop and nothing else: no impulse is set here, so whatever moves the character
// has to come from elsewhere.
void QXBChr::ActWalk()
{
    if (m_nActionTick != 0)
        return;
    SetMotionLoop();
    PlayMotion(QXBACT_WALK, QXBtlCommon::GetDetailCostume());
    m_nActionTick = 1;
}

void QXBChr::ActRun()
{
    const ORVVector3 vTarget = m_Action.vTarget;
    if (m_nActionTick == 0) {
        SetMotionLoop();
        PlayMotion(QXBACT_RUN, QXBtlCommon::GetDetailCostume());
        m_nActionTick = 1;
        // The target stands in for the last position, so the next tick's test measures the
        // distance to the target. A run begun within 0.1 of it ends there; one begun 10 away goes
        // on. With the current position stored instead, a character that has not moved yet would
        // count as held up and be set onto the target at once.
        m_vLastRunPos = vTarget;
        return;
    }
    ++m_nActionTick;
    // Hardly moved since the last tick: there, or held up on the way. Either way the character is
    // set onto the point, so that a run always ends where it was sent.
    if ((m_vLocation - m_vLastRunPos).Length() < kArrived) {
        Stop();
        m_vLocation = vTarget;
        StartSimpleAction(QXFCA_STAND);
        return;
    }
    m_vLastRunPos = m_vLocation;
    // The sign of d tells on which side of the target the character is. With vStart at x = 0 and
    // the target at x = 10, at x = 4 the vector a points to -x and b to +x, so d is -1 and the run
    // goes on. At x = 12 both point to +x, d is 1, and the target has been passed.
    ORVVector3 a = m_vLocation - vTarget;
    a.Normalize();
    ORVVector3 b = vTarget - m_Action.vStart;
    b.Normalize();
    const float d = a.Dot(b);
    // Capped at the distance left, so that the last push shrinks: with a move speed of 5 and 3
    // left, the step is 3.
    const float fStep = std::min((vTarget - m_vLocation).Length(), GetMoveSpeed());
    if (m_vLocation != vTarget && d < 0.0f) {
        // Turned first, since SetForwardSpeed pushes along the facing.
        LookAt(vTarget.x, vTarget.y, vTarget.z);
        SetForwardSpeed(fStep);
        return;
    }
    // On the point or past it.
    Stop();
    m_vLocation = vTarget;
    StartSimpleAction(QXFCA_STAND);
}

void QXBChr::ActPlayNext()
{
    if (m_nActionTick == 0) {
        PlayMotion(m_Action.nMotion, m_Action.nCostume);
        m_nActionTick = 1;
        return;
    }
    if (!IsMotionDone(m_Action.nMotion, m_Action.nLoop))
        return;
    // The next costume alone decides whether there is a follow-up; a next motion given with
    // costume -1 is not played. Without a follow-up no action is started, so this kind stays
    // current until something else starts one.
    if (m_Action.nNextCostume == -1)
        PlayMotion(QXBACT_PLAY_DONE, -1);
    else
        StartAction(QXFCA_PLAY, m_Action.nNextCostume, m_Action.nNextMotion, -1, -1, -1, ORVVector3(0, 0, 0));
}

// Must run once per death, since every call draws a drop again. ActDie keeps its two calls apart
// by the tick.
void QXBChr::Die()
{
    SetStatus(QXBCS_DEAD);
    DropRunel();
}

void QXBChr::ActDie()
{
    QXGameObj2* pDealer = m_pDealer;
    ASSERT(pDealer != NULL);
    if (m_nActionTick == 0) {
        PlayOnceSound(kDeathSound);
        // The end of the death script is read from the list of players being empty, so a player
        // left from something else would hold it up.
        if (IsAffectTerminate() != 1)
            RaiseAssertionFailedException("IsAffectTerminate() == TRUE", __FILE__, __LINE__);
        // Only noted here. Act makes the player later in this same ProcessAction, so the list is
        // no longer empty when the next tick looks at it.
        BeginActing(QXBAM_SCRIPT, IsPartySide() ? kPartyDeathScript : kEnemyDeathScript);
        m_nActionTick = 1;
        return;
    }
    if (m_nActionTick == kDeathTick)
        Die();
    // If the list is found empty at tick 30, Die is called here and the stand takes over before
    // tick 50. If it is found empty at tick 80, Die already ran at tick 50 and is not called
    // again.
    if (IsAffectTerminate()) {
        // A death script shorter than the wait still leaves the character dead, with its drop.
        if (m_nActionTick < kDeathTick)
            Die();
        StartSimpleAction(QXFCA_STAND);
        SetDisableTimeTree(-1);
    }
    ++m_nActionTick;
}

// The first tick heals. With nothing healed the character stands again at once; otherwise the tick
// goes from 1 to 31 over the next 30 calls, and then it stands.
void QXBChr::ActRest()
{
    if (m_nActionTick == 0) {
        if (RestHeal() > 0)
            m_nActionTick = 1;
        else
            StartSimpleAction(QXFCA_STAND);
        return;
    }
    ++m_nActionTick;
    if (m_nActionTick > kRestTicks)
        StartSimpleAction(QXFCA_STAND);
}

// Only records the request; step 0 makes Act build a new player. The script number is not read in
// mode QXBAM_ABILITY.
void QXBChr::BeginActing(int32_t a_nMode, int32_t a_nScriptID)
{
    m_nActingMode = a_nMode;
    m_nActingStep = 0;
    m_AffectActingID = a_nScriptID;
    m_bActing = 1;
}

// Works in three steps over several ticks: step 0 makes and loads the player, step 1 asks for its
// objects until they are ready, step 2 runs it until the list of players is empty.
void QXBChr::Act()
{
    QXGameObj2* pDealer = m_pDealer;
    ASSERT(pDealer != NULL);
    if (m_nActingStep == 0) {
        // Checked before the player is made, so that a refused act leaves nothing half made.
        if (m_nActingMode != QXBAM_ABILITY)
            ASSERT(m_AffectActingID != -1);
        auto* pLink = dynamic_cast<QXAffectDealerLink*>(pDealer);
        ASSERT(pLink != NULL);
        m_pAffect = new QXBtlAffect(pDealer, this, QXOID_BTLAFFECT);
        ASSERT(m_pAffect != NULL);
        // Has to be on the list before step 2, where an empty list means that the act has ended.
        AddAffect(m_pAffect);
        if (m_nActingMode == QXBAM_ABILITY) {
            ASSERT(g_pDM != NULL);
            const QXAbilityData* pAbt = g_pDM->FindAbility(GetLink()->GetCommandWorkInfo().Key);
            ASSERT(pAbt != NULL);
            const QXTargetData* pTarget = g_pDM->FindTarget(pAbt->nTarget);
            ASSERT(pTarget != NULL);
            // The attack is worked out when the act begins and waits in m_SendHit until a
            // QX_MSG_DELIVER asks for it, so later changes of the attacker's stats do not alter
            // it.
            MakeAttack(m_CommandWorkInfo.Key, &m_SendHit);
            m_pAffect->Load(QXTargetWord(*pTarget, QX_TARGET_WORD_SCRIPT));
        } else {
            m_pAffect->Load(m_AffectActingID);
        }
        m_pAffect->Bind(this, pLink->GetBattleLevel());
        m_nActingStep = 1;
        // Stays disabled until step 1 finds its objects created and enables it.
        m_pAffect->Disable();
        return;
    }
    ASSERT(m_pAffect != NULL);
    if (m_nActingStep == 1) {
        if (m_pAffect->CreateObjects() == 1) {
            m_nActingStep = 2;
            m_pAffect->Enable();
        }
        return;
    }
    m_pAffect->TickTimers();
    // The script and the children it started have all ended.
    if (IsAffectTerminate()) {
        EndActing();
        m_pAffect->ReleaseObjects();
        delete m_pAffect;
        m_pAffect = nullptr;
        // Replaces the action that ran beside the act at the next ProcessAction, unless another
        // one is started before then.
        StartSimpleAction(QXFCA_STAND);
    }
}

void QXBChr::AddAffect(QXBtlAffect* a_pAffect)
{
    ASSERT(a_pAffect != NULL);
    m_AffectList.push_back(a_pAffect);
}

// Takes the player off the list without deleting it. One entry goes per call, so each AddAffect
// needs its own removal, and removing a player that is not listed raises an exception.
void QXBChr::RemoveAffect(QXBtlAffect* a_pAffect)
{
    ASSERT(a_pAffect != NULL);
    const auto pos = std::find(m_AffectList.begin(), m_AffectList.end(), a_pAffect);
    if (pos == m_AffectList.end())
        RaiseAssertionFailedException("pos != NULL", __FILE__, __LINE__);
    m_AffectList.erase(pos);
}

int32_t QXBChr::IsAffectDone(QXBtlAffect* a_pAffect)
{
    // Compares addresses without reading the player. One that was never added counts as done too.
    return std::find(m_AffectList.begin(), m_AffectList.end(), a_pAffect) == m_AffectList.end() ? 1 : 0;
}

void QXBChr::MoveForward()
{
    m_vImpulse = m_vFacing * (GetMoveSpeed() * kDriveFactor);
    StartAction(QXFCA_RUN, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
}

void QXBChr::SetForwardSpeed(float a_fSpeed)
{
    m_vImpulse = m_vFacing * (a_fSpeed * kDriveFactor);
}

// The stand goes into the single pending slot, so a caller that wants another action must start it
// after this call.
void QXBChr::Stop()
{
    m_vImpulse = ORVVector3(0, 0, 0);
    m_vVelocity = ORVVector3(0, 0, 0);
    StartSimpleAction(QXFCA_STAND);
}

void QXBChr::ShowIcon(QXVObs3Obj* a_pIcon)
{
    a_pIcon->SetHideTime(0);
}

void QXBChr::HideIcon(QXVObs3Obj* a_pIcon)
{
    a_pIcon->SetHideTime(-1);
}

void QXBChr::BeginTurn()
{
    HideMarkIcons();
    SetTP(GetMaxTP());
    ASSERT(m_pTurnIcon != NULL);
    m_bInTurn = 1;
    // Shown explicitly, because HideMarkIcons ran before the turn flag was set and may not have
    // brought the mark back.
    ShowIcon(m_pTurnIcon.get());
}

void QXBChr::EndTurn()
{
    ASSERT(m_pTurnIcon != NULL);
    // With the flag down, hiding a target mark later does not bring the turn mark back.
    m_bInTurn = 0;
    HideIcon(m_pTurnIcon.get());
}

void QXBChr::RestoreTurnIcon()
{
    ASSERT(m_pTurnIcon != NULL);
    // Both marks are checked because ShowFriendlyIcon leaves the enemy mark as it is: with both
    // showing, hiding one must not bring the turn mark back under the other.
    if (m_bInTurn != 0 && m_pFriendlyIcon->IsHidden() != 0 && m_pEnemyIcon->IsHidden() != 0)
        ShowIcon(m_pTurnIcon.get());
}

void QXBChr::ShowFriendlyIcon()
{
    ASSERT(m_pFriendlyIcon != NULL);
    ASSERT(m_pTurnIcon != NULL);
    HideIcon(m_pTurnIcon.get());
    ShowIcon(m_pFriendlyIcon.get());
}

void QXBChr::HideFriendlyIcon()
{
    ASSERT(m_pFriendlyIcon != NULL);
    HideIcon(m_pFriendlyIcon.get());
    RestoreTurnIcon();
}

void QXBChr::ShowEnemyIcon()
{
    ASSERT(m_pFriendlyIcon != NULL);
    ASSERT(m_pTurnIcon != NULL);
    ASSERT(m_pEnemyIcon != NULL);
    HideIcon(m_pFriendlyIcon.get());
    HideIcon(m_pTurnIcon.get());
    ShowIcon(m_pEnemyIcon.get());
}

void QXBChr::HideEnemyIcon()
{
    ASSERT(m_pEnemyIcon != NULL);
    HideIcon(m_pEnemyIcon.get());
    RestoreTurnIcon();
}

void QXBChr::HideMarkIcons()
{
    HideFriendlyIcon();
    HideEnemyIcon();
}
