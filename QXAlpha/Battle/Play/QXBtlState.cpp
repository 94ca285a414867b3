// The battle's state machine and turn order: one step a tick, one actor's turn at a time.
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// The camera's look at the actor whose turn it is.
constexpr int32_t kLookPriority = 9;
constexpr float kLookRate = 5.0f;

// The character is in the action or about to take it. A disabled character is not processed: an
// action it has yet to take never starts, and one it is in never ends, so no state waits on it.
bool IsInAction(const QXBChr* a_pChr, int32_t a_nKind)
{
    if (a_pChr->IsDisabled() != 0)
        return false;
    return a_pChr->GetActionKind() == a_nKind || a_pChr->GetNextAction().nKind == a_nKind;
}

}  // namespace

void QXBtlDealer::UpdateState()
{
    if (m_pEvent != nullptr && m_pEvent->IsFired()) {
        m_pEvent->ProcessTree();
        m_pEvent->TickTimers();
        return;
    }
    int32_t nNext = 0;
    switch (m_nState) {
    case QXBS_EVENT:
        nNext = OnStateEvent();
        break;
    case QXBS_TURN_START:
        nNext = OnStateTurnStart();
        break;
    case QXBS_TURN_END:
        nNext = OnStateTurnEnd();
        break;
    case QXBS_PLAYER:
        nNext = OnStateInput(true);
        break;
    case QXBS_AI:
        nNext = OnStateInput(false);
        break;
    case QXBS_REST:
        nNext = OnStateRest();
        break;
    case QXBS_NEXT_ACTOR:
        nNext = OnStateNextActor();
        break;
    case QXBS_MOVE:
        nNext = OnStateMove();
        break;
    case QXBS_CANCEL_MOVE:
        nNext = OnStateCancelMove();
        break;
    case QXBS_ACT:
        nNext = OnStateAct();
        break;
    case QXBS_DEATHS:
        nNext = OnStateDeaths();
        break;
    case QXBS_CONFIRM:
        nNext = OnStateConfirm();
        break;
    case QXBS_END:
        nNext = OnStateEnd();
        break;
    default:
        break;
    }
    if (nNext != 0 && nNext != m_nState)
        SetState(nNext);
}

void QXBtlDealer::SetState(int32_t a_nState)
{
    switch (a_nState) {
    case QXBS_EVENT:
    case QXBS_TURN_START:
    case QXBS_TURN_END:
    case QXBS_PLAYER:
    case QXBS_AI:
    case QXBS_REST:
    case QXBS_NEXT_ACTOR:
    case QXBS_MOVE:
    case QXBS_CANCEL_MOVE:
    case QXBS_ACT:
    case QXBS_DEATHS:
    case QXBS_CONFIRM:
    case QXBS_END:
        break;
    default:
        ErrorWarning("Unknown Battle State [ %d ]", a_nState);
        return;
    }
    m_nState = a_nState;
    m_nStep = 0;
    if (a_nState == QXBS_PLAYER)
        m_bSteerLock = 0;
}

void QXBtlDealer::BeginEvent()
{
    if (m_nEventDepth++ == 0 && m_nState != QXBS_EVENT)
        SetState(QXBS_EVENT);
}

void QXBtlDealer::EndEvent()
{
    if (m_nEventDepth == 0) {
        // An end without its beginning is the stage's event at fault; it must not leave the depth
        // owing, or the next sequence would no longer hold the battle.
        if (m_bEventEndWarned == 0) {
            m_bEventEndWarned = 1;
            ErrorWarning("Battle Event End without Begin");
        }
        return;
    }
    m_nEventDepth -= 1;
    if (m_nEventDepth == 0 && m_nState == QXBS_EVENT)
        SetState(QXBS_NEXT_ACTOR);
}

int32_t QXBtlDealer::FindTurnActor(int32_t a_nRound)
{
    for (int32_t i = m_nCurActor + 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr || !pChr->IsAlive())
            continue;
        const int32_t nWTP = pChr->GetChrParam().m_WTP;
        if (nWTP <= 0)
            RaiseAssertionFailedException("m_pActors[i]->m_ChrParam.m_WTP > 0", __FILE__, __LINE__);
        if (static_cast<uint32_t>(a_nRound) % static_cast<uint32_t>(nWTP) == 0)
            return i;
    }
    return -1;
}

bool QXBtlDealer::NextActor()
{
    bool bAnyAlive = false;
    for (int32_t i = 1; i < m_nActors; ++i)
        bAnyAlive = bAnyAlive || (m_pActors[i] != nullptr && m_pActors[i]->IsAlive());
    int32_t nRound = m_nRound;
    for (;;) {
        const int32_t nActorNo = bAnyAlive ? FindTurnActor(nRound) : -1;
        if (nActorNo == -1) {
            // The end of a round: nobody has the turn until the next one finds its first actor.
            m_nCurActor = 0;
            m_pCurActor = nullptr;
            UpdateStatusPanel();
            ShowTurnOnMenu();
            if (!bAnyAlive) {
                // Nobody can take the turn: the battle's events are still weighed, as only they end
                // the battle.
                if (m_pEvent != nullptr)
                    m_pEvent->EvaluateAll();
                return false;
            }
            ++nRound;
            continue;
        }
        if (m_pActors[nActorNo] == nullptr)
            RaiseAssertionFailedException("m_pActors[ actorNo ] != NULL", __FILE__, __LINE__);
        m_pCurActor = m_pActors[nActorNo];
        m_nCurActor = nActorNo;
        m_nRound = nRound;
        if (m_pEvent != nullptr)
            m_pEvent->EvaluateAll();
        UpdateStatusPanel();
        ShowTurnOnMenu();
        return true;
    }
}

void QXBtlDealer::ShowTurnOnMenu()
{
    if (m_pMainWnd == nullptr || m_pMainWnd->m_pTPGraph == nullptr)
        return;
    m_pMainWnd->HideTurnFace();
    if (m_pCurActor == nullptr) {
        m_pMainWnd->m_pTPGraph->Disable();
        return;
    }
    m_pMainWnd->ShowTurnFace(m_pCurActor->GetChrParam().m_TurnFace);
    m_pMainWnd->m_pTPGraph->Enable();
}

void QXBtlDealer::LookAtActor(int32_t a_nMode, int32_t a_bUseMover, bool a_bClear)
{
    QXObserver* pObserver = GetStateObserver();
    if (pObserver == nullptr || m_pCurActor == nullptr)
        return;
    if (a_bClear)
        pObserver->ClearLooks();
    const ORVVector3 vOffset = m_pCurActor->GetHeightOffset();
    pObserver->AddLook(a_nMode, m_pCurActor->GetLocalPosRef(), vOffset.x, vOffset.y, vOffset.z, kLookPriority,
                       kLookRate, 0, a_bUseMover, 0);
}

int32_t QXBtlDealer::OnStateEvent()
{
    if (m_nStep == 0) {
        SetMenuMode(QXBMM_EVENT);
        m_nStep = 1;
    }
    return 0;
}

int32_t QXBtlDealer::OnStateNextActor()
{
    switch (m_nStep) {
    case 0:
        // With nobody left to act the state tries again next tick; the battle's events end it.
        if (!NextActor())
            return 0;
        LookAtActor(QXLOOK_FIXED, 1, true);
        m_nStep = 1;
        return 0;
    case 1: {
        QXObserver* pObserver = GetStateObserver();
        if (pObserver != nullptr && pObserver->HasLook())
            return 0;
        m_nStep = 2;
        return 0;
    }
    default:
        return QXBS_TURN_START;
    }
}

int32_t QXBtlDealer::OnStateTurnStart()
{
    if (m_nStep != 0)
        return 0;
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    m_nStep = 1;
    SetFirstCommand();
    m_pCurActor->SavePosition();
    m_pCurActor->BeginTurn();
    m_bCommandReady = 0;
    return m_pCurActor->IsPlayer() ? QXBS_PLAYER : QXBS_AI;
}

int32_t QXBtlDealer::PendingOfCommand(int32_t a_nActState) const
{
    switch (m_CommandWorkInfo.Type) {
    case QXCWT_MOVE:
        return QXBS_MOVE;
    case QXCWT_WAIT:
        return QXBS_REST;
    case QXCWT_ACT:
        return a_nActState;
    default:
        RaiseAssertionFailedException("0", __FILE__, __LINE__);
    }
}

int32_t QXBtlDealer::AnswerReadyCommand(int32_t a_nActState)
{
    if (m_bCommandReady == 1) {
        m_bCommandReady = 0;
        SetPendingState(PendingOfCommand(a_nActState));
    }
    return HasPendingState() ? GetPendingState() : 0;
}

int32_t QXBtlDealer::OnStateInput(bool a_bPlayer)
{
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    if (m_nStep == 0) {
        LookAtActor(QXLOOK_FOLLOW, 1, true);
        if (a_bPlayer)
            SetMenuMode(QXBMM_INPUT);
        ShowMoveRange();
        ClearPendingState();
        m_bCommandReady = 0;
        m_nStep = 1;
        if (!m_pCurActor->CanAct()) {
            SetWaitCommand();
            SetCommandReady();
        }
    } else if (m_bDefeatEnemies == 1 && DefeatEnemies()) {
        // The enemies the toggle brought to 0 HP die now, as after an act: left standing, the next
        // rest would heal them and no battle event would ever see their side beaten. The turn goes
        // on afterwards, unless it was one of theirs.
        CloseKeyWindows();
        HideRanges();
        return QXBS_DEATHS;
    }
    if (a_bPlayer)
        TickKeyWindows();
    // A command already final (a wait for an actor that cannot act) is not decided over.
    if (!a_bPlayer && m_bCommandReady == 0)
        DecideCommand();
    const int32_t nNext = AnswerReadyCommand(QXBS_ACT);
    if (nNext != 0)
        HideRanges();
    return nNext;
}

bool QXBtlDealer::DefeatEnemies()
{
    bool bDefeated = false;
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr || !pChr->IsAlive() || pChr->IsPartySide() || pChr->GetHP() <= 0)
            continue;
        pChr->TakeDamage(pChr->GetHP());
        bDefeated = true;
    }
    return bDefeated;
}

int32_t QXBtlDealer::OnStateConfirm()
{
    if (m_nStep == 0) {
        ClearPendingState();
        m_bCommandReady = 0;
        SetMenuMode(QXBMM_CONFIRM);
        m_nStep = 1;
    }
    return AnswerReadyCommand(QXBS_PLAYER);
}

int32_t QXBtlDealer::OnStateMove()
{
    if (m_nStep == 0) {
        m_pCurActor->MoveTo(m_CommandWorkInfo.MoveTo);
        m_nStep = 1;
        return 0;
    }
    if (IsInAction(m_pCurActor, QXFCA_RUN))
        return 0;
    m_pCurActor->PayMoveTP();
    return QXBS_REST;
}

int32_t QXBtlDealer::OnStateCancelMove()
{
    const ORVVector3 vSaved = m_pCurActor->GetSavedPosition();
    m_pCurActor->SetLocation(vSaved.x, vSaved.y, vSaved.z);
    return QXBS_PLAYER;
}

int32_t QXBtlDealer::OnStateRest()
{
    if (m_nStep == 0) {
        SetMenuMode(QXBMM_NONE);
        m_pCurActor->PayMoveTP();
        m_pCurActor->StartAction(QXBCA_REST, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        m_nStep = 1;
        return 0;
    }
    if (IsInAction(m_pCurActor, QXBCA_REST))
        return 0;
    UpdateStatusPanel();
    return QXBS_TURN_END;
}

int32_t QXBtlDealer::OnStateTurnEnd()
{
    if (m_pCurActor != nullptr) {
        HideRanges();
        m_pCurActor->EndTurn();
    }
    CloseKeyWindows();
    CloseApocalypseGauge();
    SetMenuMode(QXBMM_NONE);
    return QXBS_NEXT_ACTOR;
}

int32_t QXBtlDealer::OnStateAct()
{
    if (m_nStep == 0) {
        SetMenuMode(QXBMM_NONE);
        if (QXObserver* pObserver = GetStateObserver())
            pObserver->ClearLooks();
        m_pCurActor->SavePosition();
        m_pCurActor->BeginActing(1, -1);
        m_pCurActor->GetCommandWorkInfo() = m_CommandWorkInfo;
        m_nStandWait = 0;
        m_nStep = 1;
        return 0;
    }
    // An actor its own act disabled takes its act no further: the act is over once its scripts are.
    const bool bActing =
        m_pCurActor->IsActing() != 0 && (m_pCurActor->IsDisabled() == 0 || m_pCurActor->IsAffectTerminate() == 0);
    bool bBusy = bActing;
    for (int32_t i = 1; i < m_nActors && !bBusy; ++i) {
        const QXBChr* pChr = m_pActors[i];
        bBusy = pChr != nullptr && pChr->IsAlive() && pChr->IsDisabled() == 0 && pChr->GetActionKind() != QXFCA_STAND;
    }
    if (bBusy && !bActing && ++m_nStandWait >= kStandTimeout) {
        // A character held in another action must not hold up the battle: it is made to stand.
        for (int32_t i = 1; i < m_nActors; ++i) {
            QXBChr* pChr = m_pActors[i];
            if (pChr != nullptr && pChr->IsAlive() && pChr->GetActionKind() != QXFCA_STAND) {
                ErrorWarning("Battle actor [ %d ] made to stand after action [ %d ]", i, pChr->GetActionKind());
                pChr->StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
                pChr->ProcessAction();
            }
        }
        bBusy = false;
    }
    if (bBusy)
        return 0;
    LookAtActor(QXLOOK_FOLLOW, 0, false);
    AfterAction();
    if (m_pEvent != nullptr)
        m_pEvent->EvaluateAll();
    return QXBS_DEATHS;
}

int32_t QXBtlDealer::OnStateDeaths()
{
    if (m_nStep == 0) {
        for (int32_t i = 1; i < m_nActors; ++i) {
            QXBChr* pChr = m_pActors[i];
            if (pChr != nullptr && pChr->IsAlive() && pChr->IsDying())
                pChr->StartAction(QXBCA_DIE, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        }
        m_nStep = 1;
        return 0;
    }
    for (int32_t i = 1; i < m_nActors; ++i) {
        const QXBChr* pChr = m_pActors[i];
        if (pChr != nullptr && pChr->IsAlive() && IsInAction(pChr, QXBCA_DIE))
            return 0;
    }
    if (m_pEvent != nullptr)
        m_pEvent->EvaluateAll();
    // An actor killed by its own act has no turn left to go on with.
    if (!m_pCurActor->IsAlive())
        return QXBS_TURN_END;
    return m_pCurActor->IsPlayer() ? QXBS_PLAYER : QXBS_AI;
}
