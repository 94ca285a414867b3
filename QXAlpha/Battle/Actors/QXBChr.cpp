/*
 * Holds a character's state in battle on top of its record m_ChrParam: HP, TP, abilities,
 * elements, side, icons and the action to come. The constructor prepares the record, and
 * afterwards damage and costs are taken from it with a floor of 0. Costs are counted in actions:
 * an ability names its number of actions, while a walk is converted from tiles with
 * GetOneActionTP. StartAction notes the next action in m_NextAction, whereas the motion methods
 * work on the model m_pVChr at once, which must exist by then.
 */
#include "QXAlpha/Battle/Actors/QXBChr.h"

#include <algorithm>
#include <cmath>

#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXChrStats.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kTurnIconModel = 348;
constexpr int32_t kFriendlyIconModel = 347;
constexpr int32_t kEnemyIconModel = 349;
constexpr float kIconRise = 10.0f;
constexpr float kIconScale = 0.5f;
constexpr float kHPSpread = 0.2f;
constexpr float kBlockDistance = 30.0f;
constexpr int32_t kTPPerAction = 10;

std::unique_ptr<QXVObs3Obj> MakeIcon(int32_t a_nModel, QXGameObj2* a_pContainer, const ORVVector3& a_rAt)
{
    auto pIcon = std::make_unique<QXVObs3Obj>(a_nModel, 0, a_pContainer, QXOID_VOBS3);
    pIcon->SetPosition(a_rAt);
    pIcon->SetScale(kIconScale, kIconScale, kIconScale);
    pIcon->SetHideTime(-1);
    return pIcon;
}

}  // namespace

QXBChr::QXBChr(int32_t a_nTeam, int32_t a_nActorKey, int32_t a_nChrID, QXGameObj2* a_pDealer, QXGameObj2* a_pLevel)
    : QXFChr(a_pDealer, a_nActorKey, a_nChrID, QXBtlCommon::GetDetailCostume(), -1, a_pLevel, QXOID_BCHR),
      m_nTeam(a_nTeam),
      m_nStartTeam(a_nTeam),
      m_nSerial(-1),
      m_nStatus(QXBCS_NORMAL)
{
    // Every turn end prices the walk in actions of max TP / 3, and the rest heal divides by it.
    if (m_ChrParam.m_MaxTP <= 0)
        ErrorCritical("Battle character %d has no max TP [ %d ]\n", a_nChrID, m_ChrParam.m_MaxTP);
    // The three icons share one spot above the character's head.
    const ORVVector3 vIconAt = GetHeightOffset() + ORVVector3(0, 0, kIconRise);
    m_pTurnIcon = MakeIcon(kTurnIconModel, m_pVObject.get(), vIconAt);
    ASSERT(m_pTurnIcon != NULL);
    m_pFriendlyIcon = MakeIcon(kFriendlyIconModel, m_pVObject.get(), vIconAt);
    ASSERT(m_pFriendlyIcon != NULL);
    m_pEnemyIcon = MakeIcon(kEnemyIconModel, m_pVObject.get(), vIconAt);
    ASSERT(m_pEnemyIcon != NULL);
    TransformTree();

    m_NextAction.nKind = QXFCA_NONE;
    // Kept before the spread, so the record's own base is still known after m_HPBase has been
    // varied.
    m_nStoredHPBase = m_ChrParam.m_HPBase;
    if (m_nTeam != QXBT_PARTY)
        SpreadHPBase();
    // Has to follow the spread: the maximum is worked out from the record, and the character would
    // otherwise start with HP that do not match its varied base.
    m_ChrParam.m_CurHP = GetMaxHP();
}

// The search for a player starts afresh after each deletion, since a player takes itself off the
// children as it goes; a saved position in the list would not survive that.
QXBChr::~QXBChr()
{
    // A player leaving the list on its way out needs the list whole.
    while (QXGameObj2* pAffect = FindChild(QXOID_BTLAFFECT))
        delete pAffect;
    m_pAffect = nullptr;
    ASSERT(m_pTurnIcon != NULL);
    ASSERT(m_pFriendlyIcon != NULL);
    ASSERT(m_pEnemyIcon != NULL);
}

void QXBChr::SpreadHPBase()
{
    // Spreads the base over a fifth of its value, roughly centred on it. For 100, s is 20: Rand()
    // % 20 takes off 0 to 19 and 10 is added back, giving 91 to 110. A base below 5 gives s = 0
    // and is left alone, which also avoids a modulo by zero.
    const auto s = static_cast<int32_t>(static_cast<float>(m_ChrParam.m_HPBase) * kHPSpread);
    if (s > 0)
        m_ChrParam.m_HPBase = m_ChrParam.m_HPBase - Rand() % s + s / 2;
}

void QXBChr::Transform()
{
    QXActorObj::Transform();
}

QXBtlDealerLink* QXBChr::GetLink() const
{
    // The dealer is held as a plain game object, so the cast is checked at run time: a character
    // must be created with a dealer that is also a QXBtlDealerLink.
    auto* pDealer = dynamic_cast<QXBtlDealerLink*>(m_pDealer);
    ASSERT(pDealer != NULL);
    return pDealer;
}

int32_t QXBChr::GetMaxHP() const
{
    return QXChrMaxHP(m_ChrParam);
}

int32_t QXBChr::GetStr() const
{
    const int32_t nStr = QXChrStrength(m_ChrParam);
    ASSERT(nStr >= 0);
    return nStr;
}

int32_t QXBChr::GetMagicPower() const
{
    const int32_t nStr = QXChrMagicPower(m_ChrParam);
    ASSERT(nStr >= 0);
    return nStr;
}

int32_t QXBChr::GetAC() const
{
    const int32_t nAC = QXChrArmour(m_ChrParam);
    ASSERT(nAC >= 0);
    return nAC;
}

int32_t QXBChr::GetDex() const
{
    const int32_t nDex = QXChrDexterity(m_ChrParam);
    ASSERT(nDex >= 0);
    return nDex;
}

void QXBChr::SetHP(int32_t a_HP)
{
    // Only the lower end is checked; keeping the value within GetMaxHP is up to the caller.
    ASSERT(a_HP >= 0);
    m_ChrParam.m_CurHP = a_HP;
}

void QXBChr::TakeDamage(int32_t a_nAmount)
{
    // Damage beyond what is left stops at 0: 30 on 20 HP leaves 0. SpendTP treats costs the same
    // way, so an action that costs more than is left still goes through.
    m_ChrParam.m_CurHP = std::max(m_ChrParam.m_CurHP - a_nAmount, 0);
}

void QXBChr::SetTP(int32_t a_TP)
{
    ASSERT(a_TP >= 0);
    m_ChrParam.m_CurTP = a_TP;
}

float QXBChr::GetOneActionTP() const
{
    // Kept as a float so that a maximum not divisible by three loses nothing: 100 gives 33.33,
    // where whole numbers would give 33.
    return static_cast<float>(GetMaxTP()) / 3.0f;
}

void QXBChr::SpendTP(int32_t a_nAmount)
{
    m_ChrParam.m_CurTP = std::max(m_ChrParam.m_CurTP - a_nAmount, 0);
}

void QXBChr::PayAbilityTP(int32_t a_nAbility)
{
    ASSERT(g_pDM != NULL);
    const QXAbilityData* pAbt = g_pDM->FindAbility(a_nAbility);
    ASSERT(pAbt != NULL);
    const QXTargetData* pTarget = g_pDM->FindTarget(pAbt->nTarget);
    ASSERT(pTarget != NULL);
    // The word counts actions, not TP: a value of 2 costs 20.
    const int32_t nUseTP = QXTargetWord(*pTarget, QX_TARGET_WORD_USE_TP);
    ASSERT(nUseTP >= 0 && nUseTP <= MAX_ACTION_COUNT);
    SpendTP(nUseTP * kTPPerAction);
}

void QXBChr::PayMoveTP()
{
    const int32_t nTiles = QXBLevel::GetMoveTiles(m_vMoveOrigin, m_vLocation, GetMaxTP(), GetDex());
    const float fOneActionTP = GetOneActionTP();
    ASSERT(fOneActionTP > 0.0f);
    // Every action begun is paid in full. With a max TP of 30 one action covers 10 tiles, so 10
    // tiles cost 10 TP, 11 tiles cost 20, and standing still costs nothing.
    const auto nCost = static_cast<int32_t>(std::ceil(static_cast<double>(nTiles) / fOneActionTP)) * kTPPerAction;
    SpendTP(nCost);
    SavePosition();
}

bool QXBChr::IsHostileTo(const QXBChr* a_pChr) const
{
    ASSERT(a_pChr != NULL);
    // Sides are compared, not teams: two characters of different teams are friends as long as
    // neither is on the party's side.
    return IsPartySide() != a_pChr->IsPartySide();
}

bool QXBChr::IsFriendOf(const QXBChr* a_pChr) const
{
    ASSERT(a_pChr != NULL);
    return !IsHostileTo(a_pChr);
}

int32_t QXBChr::GetAbility(int32_t a_nSlot) const
{
    ASSERT(a_nSlot >= 0 && a_nSlot < MAX_CHAR_ABILITY_SLOT);
    return m_ChrParam.m_Ability[a_nSlot];
}

int32_t QXBChr::GetFirstAbility() const
{
    for (int32_t nSlot = 0; nSlot < MAX_CHAR_ABILITY_SLOT; ++nSlot) {
        // -1 marks an empty slot, so the lowest filled slot wins, and -1 as the result means that
        // the character has no ability at all.
        if (GetAbility(nSlot) != -1)
            return GetAbility(nSlot);
    }
    return -1;
}

int32_t QXBChr::GetElement(int32_t a_Slot) const
{
    ASSERT(a_Slot >= 0 && a_Slot < MAX_RUNEL_ELEMENT);
    return m_ChrParam.m_RunelElement[a_Slot];
}

void QXBChr::SetElement(int32_t a_Slot, int32_t a_nValue)
{
    ASSERT(a_Slot >= 0 && a_Slot < MAX_RUNEL_ELEMENT);
    // The record stores 16 bits, so a_nValue must lie between -32768 and 32767 to survive the
    // cast.
    m_ChrParam.m_RunelElement[a_Slot] = static_cast<int16_t>(a_nValue);
}

QXChangeResult QXBChr::ChangeRecord(const std::function<bool(QXChrParam&)>& a_Change)
{
    // a_Change is handed the record inside QXChangeGame's copy, not m_ChrParam itself, so it
    // should work on its argument alone.
    return QXChangeGame({&m_ChrParam}, nullptr, [&](QXGameCopy& a_rCopy) { return a_Change(a_rCopy.Record()); });
}

bool QXBChr::BlocksMove(const QXGameObj2* a_pMover, const ORVVector3& a_rPoint) const
{
    // Only another battle character is held up; for other objects, or with no mover given, the
    // point counts as free.
    if (a_pMover == nullptr || a_pMover->m_ID != QXOID_BCHR)
        return false;
    return (a_rPoint - m_vLocation).Length() < kBlockDistance;
}

void QXBChr::StartAction(int32_t a_nKind, int32_t a_nCostume, int32_t a_nMotion, int32_t a_nLoop,
                         int32_t a_nNextCostume, int32_t a_nNextMotion, const ORVVector3& a_rTarget)
{
    // Starting from a fresh action keeps fields not set below from carrying over from the previous
    // one. vStart is the place at the time of this call, so it must come before the character is
    // moved.
    m_NextAction = QXFChrAction();
    m_NextAction.nKind = a_nKind;
    m_NextAction.nCostume = a_nCostume;
    m_NextAction.nMotion = a_nMotion;
    m_NextAction.nLoop = a_nLoop;
    m_NextAction.nNextCostume = a_nNextCostume;
    m_NextAction.nNextMotion = a_nNextMotion;
    m_NextAction.vTarget = a_rTarget;
    m_NextAction.vStart = m_vLocation;
}

void QXBChr::PlayMotionLoopModel(int32_t a_nAct, int32_t a_nCostume)
{
    PlayMotionModel(a_nAct, a_nCostume);
}

void QXBChr::PlayMotionModel(int32_t a_nAct, int32_t a_nCostume)
{
    ASSERT(m_pVChr != NULL);
    // -1 means "keep the costume". A different one goes through QXFChr::PlayMotion first; the act
    // is restarted in either case, even when it is already playing.
    if (a_nCostume != -1 && a_nCostume != m_nCostume)
        QXFChr::PlayMotion(a_nAct, a_nCostume);
    m_pVChr->RestartAct(a_nAct);
}

void QXBChr::SetMotionLoop()
{
    ASSERT(m_pVChr != NULL);
    m_pVChr->m_pObs3->m_bLoop = 1;
}

void QXBChr::ClearMotionLoop()
{
    ASSERT(m_pVChr != NULL);
    m_pVChr->m_pObs3->m_bLoop = 0;
}

bool QXBChr::IsMotionDone(int32_t a_nAct, int32_t a_nCount) const
{
    // An act that is no longer playing counts as done, so a script waiting for it does not hang
    // when another motion has taken its place.
    if (m_pVChr->GetAct() != a_nAct)
        return true;
    // With a count of -1 the motion is never done by itself, only by being replaced; with 2 it is
    // done once the loop counter reaches 2.
    return a_nCount != -1 && m_pVChr->m_pObs3->m_nLoopCount >= a_nCount;
}
