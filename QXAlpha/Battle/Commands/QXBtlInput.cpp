// The battle controller's command input: the player's steering and choices in the battle menu's
// modes, the move range that shrinks as TP is spent, the ability's range area and the targeting
// list with its marks, and the setters of the command record.
#include <algorithm>
#include <cmath>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Commands/QXBtlAbilityRows.h"
#include "QXAlpha/Battle/Commands/QXBtlCommandMenu.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Play/QXCursorFacing.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// Input codes of the battle menu's input catcher: base + 0 held, 1 up, 2 pressed, 3 released.
enum : int {
    // Each key or button takes four codes in a row, so Up starts at 9 and its release is 9 + 3 =
    // 12. The left button starts at 57, which gives 59 for pressed and 60 for released.
    kLeftHeld = 1,
    kRightHeld = 5,
    kUpHeld = 9,
    kUpReleased = 12,
    kDownReleased = 16,
    kSpacePressed = 19,
    kDReleased = 24,
    kTabPressed = 27,
    kCtrlPressed = 31,
    kSevenReleased = 36,
    kEscReleased = 40,
    kShiftPressed = 43,
    kShiftReleased = 44,
    kEightReleased = 48,
    kNineReleased = 52,
    kSixReleased = 56,
    kLeftButtonHeld = 57,
    kLeftButtonPressed = 59,
    kLeftButtonReleased = 60,
    kRightButtonReleased = 64,
    kMouseMoved = 66,
};

// List messages and the keys of the command and ability lists.
constexpr int kListChosen = 71;
constexpr int kListCancelled = 72;
constexpr int kKeyAttack = 261;
constexpr int kKeyAbility = 262;
constexpr int kKeyWait = 267;
// Both bounds are exclusive, so the ability rows run from 270 to 289.
constexpr int QXOID_BCAM_HEAD = 269;
constexpr int QXOID_BCAM_TAIL = 290;
constexpr int kFirstAbilityRow = 270;

constexpr int32_t kElementStep = 50;
// Largest value of the int16_t the element values are stored in.
constexpr int32_t kElementMax = 32767;
constexpr float kTargetRadius = 10.0f;
constexpr float kPi = 3.14159265358979f;

// The mark of a target: the enemy mark for hostile targets, the friendly one for friends.
void MarkTarget(QXBChr* a_pChr, int32_t a_nSide)
{
    // The side comes from the ability's rows: 0 marks enemies, 1 marks friends, and anything else
    // is raised as an error rather than left unmarked.
    if (a_nSide == 0)
        a_pChr->ShowEnemyIcon();
    else if (a_nSide == 1)
        a_pChr->ShowFriendlyIcon();
    else
        RaiseAssertionFailedException("0", __FILE__, __LINE__);
}

}  // namespace

// Turns one input code into a change of the acting member or of the battle state. Input is ignored
// while the acting member is not a player's. Codes that move or turn the member also rebuild the
// targeting, because the ability's area is tested from the member's place and facing.
int QXBtlDealer::OnKey(QXGameObj2*, int a_nCode, QXMsgArg, QXMsgArg)
{
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    if (!m_pCurActor->IsPlayer())
        return 0;
    // False while either key window runs. Walking and turning are then ignored, but Space still
    // reaches ProcessCombo and Tab can still change the target.
    const bool bSteer = m_bComboActive == 0 && m_bApocalypseActive == 0;
    // While a key window runs or a bonus window is due, the turn belongs to that act: the command
    // list does not open, and the turn is neither ended nor its walk undone.
    const bool bTurnFree = bSteer && m_bBonusRetry == 0;
    auto steerOff = [&] {
        if (bSteer) {
            m_bMouseSteer = 0;
            m_pCurActor->Stop();
        }
    };
    // Does nothing unless mouse steering is on, so callers may call it on every mouse move.
    auto faceCursor = [&] {
        if (bSteer && m_bMouseSteer != 0) {
            const ORVVector3 vWorld = QXCursorFacing();
            m_pCurActor->FaceToward(vWorld.x, vWorld.y, vWorld.z);
            BuildTargeting();
        }
    };
    // The element values stop at 0 and at their word's largest value; the stones stay where they
    // are (the game's rule takes stones above their value).
    auto changeElements = [&](int32_t a_nStep) {
        const QXChangeResult result = m_pCurActor->ChangeRecord([&](QXChrParam& a_rPrm) {
            // The sum is made in 32 bits and clamped before it is narrowed: 32750 + 50 gives 32767
            // instead of wrapping negative, and 30 - 50 gives 0.
            for (int16_t& rValue : a_rPrm.m_RunelElement)
                rValue = static_cast<int16_t>(std::clamp<int32_t>(rValue + a_nStep, 0, kElementMax));
            return true;
        });
        if (result != QXCHANGE_MADE)
            PlayCommandSound(QX_SOUND_REFUSED);
    };
    switch (a_nCode) {
    case kLeftHeld:
    case kRightHeld:
    case kUpHeld:
    case kDownReleased:
        if (!bSteer)
            break;
        // Left, Right and Up act for as long as they are held. Down acts on release, so one press
        // makes one turn around.
        if (a_nCode == kLeftHeld)
            m_pCurActor->TurnLeft();
        else if (a_nCode == kRightHeld)
            m_pCurActor->TurnRight();
        else if (a_nCode == kUpHeld)
            m_pCurActor->MoveForward();
        else
            m_pCurActor->TurnAround();
        BuildTargeting();
        break;
    case kUpReleased:
        if (bSteer)
            m_pCurActor->Stop();
        break;
    case kSpacePressed:
        // Mouse steering ends and the member stops before the combo is processed.
        steerOff();
        ProcessCombo();
        break;
    case kDReleased:
        if (bTurnFree) {
            // The wait must be recorded first: SetCommandReady calls BuildTargeting, which would
            // otherwise still work on the previous act command.
            SetWaitCommand();
            SetCommandReady();
        }
        break;
    case kTabPressed:
        // An ability that hits all its candidates has no current target, so Tab does nothing for
        // it. CycleTarget raises an error on a null target, which this test prevents.
        if (m_pCurTargetActor != nullptr && m_bTargetingReady != 0)
            CycleTarget();
        break;
    case kCtrlPressed:
    case kRightButtonReleased:
        if (bTurnFree) {
            steerOff();
            SetPendingState(QXBS_CONFIRM);
        }
        break;
    case kSevenReleased:
        changeElements(-kElementStep);
        break;
    case kEscReleased: {
        const ORVVector3 vSaved = m_pCurActor->GetSavedPosition();
        const ORVVector3 vAt = m_pCurActor->GetLocation();
        // The comparison is exact, so the smallest step away from the saved position counts as a
        // walk that can be cancelled.
        if (bTurnFree && (vSaved.x != vAt.x || vSaved.y != vAt.y || vSaved.z != vAt.z))
            SetPendingState(QXBS_CANCEL_MOVE);
        break;
    }
    case kShiftPressed:
        steerOff();
        if (bSteer) {
            // steerOff has just cleared this flag, and faceCursor needs it set to turn the member.
            m_bMouseSteer = 1;
            faceCursor();
        }
        // While the lock is on, a held left button no longer walks the member, though the cursor
        // still turns them. Shift therefore allows aiming on the spot.
        m_bSteerLock = 1;
        break;
    case kShiftReleased:
        m_bSteerLock = 0;
        break;
    case kEightReleased:
        // With the flag at 1, CanAfford accepts every ability whatever TP is left.
        m_bFreeTP = m_bFreeTP == 0 ? 1 : 0;
        // What the member may aim at now that TP counts or not: the marks show it at once.
        if (bSteer)
            BuildTargeting();
        break;
    case kNineReleased:
        m_bDefeatEnemies = m_bDefeatEnemies == 0 ? 1 : 0;
        break;
    case kSixReleased:
        changeElements(kElementStep);
        break;
    case kLeftButtonHeld:
        // Walking with the button needs an earlier press that turned mouse steering on. The held
        // code alone does not start it.
        if (m_bSteerLock == 0 && bSteer && m_bMouseSteer != 0) {
            m_pCurActor->MoveForward();
            BuildTargeting();
        }
        break;
    case kLeftButtonPressed:
        if (bSteer) {
            m_bMouseSteer = 1;
            faceCursor();
        }
        break;
    case kLeftButtonReleased:
        if (bSteer) {
            m_bMouseSteer = 0;
            m_pCurActor->Stop();
        }
        break;
    case kMouseMoved:
        faceCursor();
        break;
    default:
        break;
    }
    return 0;
}

// Handles the command list. Attack and wait write the command record before the next step is asked
// for, and cancelling goes back to the player state with the record untouched.
int QXBtlDealer::OnCommand(QXGameObj2*, int a_nCode, QXMsgArg a_nKey, QXMsgArg)
{
    if (a_nCode == kListChosen && a_nKey == kKeyAttack) {
        // Attack is the ability in slot 0. With -1 there the choice is dropped, and neither record
        // nor state changes.
        const int32_t nAbility = m_pCurActor->GetAbility(0);
        if (nAbility == -1)
            return 0;
        SetActCommand(nAbility, nAbility, m_pCurActor->GetLocation(), m_pCurActor->GetDirection(), nullptr, 0, nullptr,
                      0);
        SetPendingState(QXBS_PLAYER);
    } else if (a_nCode == kListChosen && a_nKey == kKeyWait) {
        SetWaitCommand();
        SetCommandReady();
    } else if (a_nCode == kListCancelled) {
        SetPendingState(QXBS_PLAYER);
    }
    return 0;
}

// Handles the ability list, whose messages carry the row's id as the last argument. The chosen
// ability is recorded without targets, at the member's present place and direction.
int QXBtlDealer::OnAbilityChoice(QXGameObj2*, int a_nCode, QXMsgArg a_nKey, QXMsgArg a_nRow)
{
    if (a_nCode != kListChosen || a_nKey != kKeyAbility)
        return 0;
    if (!(QXOID_BCAM_HEAD < a_nRow && QXOID_BCAM_TAIL > a_nRow))
        RaiseAssertionFailedException("QXOID_BCAM_HEAD < a_Param2 && QXOID_BCAM_TAIL > a_Param2", __FILE__, __LINE__);
    // Row 270 is slot 0, so row 273 gives slot 3.
    const auto nSlot = static_cast<int32_t>(a_nRow - kFirstAbilityRow);
    const int32_t nAbility = m_pCurActor->GetAbility(nSlot);
    if (nAbility == -1)
        RaiseAssertionFailedException("key != -1", __FILE__, __LINE__);
    // A row the member cannot pay for is refused as the act key refuses: the list stays for another
    // choice.
    if (!CanAfford(nAbility)) {
        PlayCommandSound(QX_SOUND_REFUSED);
        return 0;
    }
    SetActCommand(nAbility, nAbility, m_pCurActor->GetLocation(), m_pCurActor->GetDirection(), nullptr, 0, nullptr, 0);
    SetPendingState(QXBS_PLAYER);
    return 0;
}

// The pending check lets the request through once. Further presses do nothing while it is waiting.
int QXBtlDealer::OnResultInput(QXGameObj2*, int a_nCode, QXMsgArg, QXMsgArg)
{
    // Space or a left click during the victory script asks the end of the battle to cut it short.
    if ((a_nCode == kSpacePressed || a_nCode == kLeftButtonReleased) && m_pAffect != nullptr &&
        m_pAffect->IsEnabled() && IsAffectPending() == 0)
        SetAffectPending();
    return 0;
}

// Opens the display for the acting member: the move range first, then the ability's area if an act
// command is recorded, then the targets found in that area.
void QXBtlDealer::ShowMoveRange()
{
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    if (m_pLevel == nullptr)
        RaiseAssertionFailedException("m_pLevel != NULL", __FILE__, __LINE__);
    m_bRangeShown = 1;
    const int32_t nTiles = QXBLevel::GetMoveRangeTiles(m_pCurActor->GetDex());
    // The maximum is the divisor below, so zero must be stopped here.
    if (m_pCurActor->GetMaxTP() <= 0)
        RaiseAssertionFailedException("m_pCurActor->GetMaxTP() > 0", __FILE__, __LINE__);
    // The tiles shrink with the share of TP left, rounded up: 5 tiles at 30 of 100 TP give 1.5, so
    // 2. Any TP above zero thus keeps at least one tile of a range that has one. The division is
    // in floats because whole numbers would drop the fraction before the rounding.
    const auto nRange =
        static_cast<int32_t>(std::ceil(static_cast<float>(nTiles) * static_cast<float>(m_pCurActor->GetTP()) /
                                       static_cast<float>(m_pCurActor->GetMaxTP())));
    // The move range is centred on the saved position, not the present one, so redrawing it after
    // a few steps does not give the member new ground.
    const ORVVector3 vOrigin = m_pCurActor->GetSavedPosition();
    m_pLevel->AttachRange(m_pCurActor, vOrigin.x, vOrigin.y, vOrigin.z, m_pLevel, QXBRK_MOVE, QXBRS_CIRCLE, nRange,
                          m_pCurActor->IsPlayer() ? 1 : 0);
    // Shows a full graph for now. With an act command BuildTargeting replaces it with the real
    // share, and without one it stays at 100.
    if (m_pCommandMenu != nullptr)
        m_pCommandMenu->SetTPGraph(100);
    // The ability's area has to be attached before BuildTargeting, which looks for targets by that
    // area's key.
    if (m_CommandWorkInfo.Type == QXCWT_ACT)
        SetupAbility();
    // Set before the call so that, when no target qualifies, BuildTargeting takes its clearing
    // branch and removes marks left from earlier.
    m_bTargetingReady = 1;
    BuildTargeting();
    UpdateStatusPanel();
}

// Puts the recorded ability's area around the acting member. It needs a key in the command record,
// so call it only after SetActCommand.
void QXBtlDealer::SetupAbility()
{
    if (m_CommandWorkInfo.Key == -1)
        RaiseAssertionFailedException("m_CommandWorkInfo.Key != -1", __FILE__, __LINE__);
    const QXBtlAbilityRows rows = QXFindAbilityRows(m_CommandWorkInfo.Key);
    const int32_t nKey = rows.RangeKey();
    // Removes the area held under the same key first, so that a new choice replaces the old area
    // instead of adding to it.
    m_pLevel->RemoveRange(nKey);
    const ORVVector3 vAt = m_pCurActor->GetLocation();
    m_pLevel->AttachRange(m_pCurActor, vAt.x, vAt.y, vAt.z, m_pCurActor, nKey, rows.Shape(), rows.Size(),
                          m_pCurActor->IsPlayer() ? 1 : 0);
}

// Brings candidates, marks, TP graph and current target in line with the member's place, facing
// and TP. It can be called after every step: the list and the marks are touched only when
// something relevant has changed. Without an act command it returns at once and leaves the
// existing marks alone.
void QXBtlDealer::BuildTargeting()
{
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    if (m_CommandWorkInfo.Type != QXCWT_ACT)
        return;
    const QXBtlAbilityRows rows = QXFindAbilityRows(m_CommandWorkInfo.Key);
    const int32_t nShape = rows.Shape();
    const int32_t nSide = rows.Side();
    QXBChr* actors[QX_BTL_MAX_ACTOR] = {};
    const int32_t nActors = FindTargetsInArea(m_pCurActor, rows.RangeKey(), nShape, actors, QX_BTL_MAX_ACTOR);
    if (nActors < 0)
        RaiseAssertionFailedException("nActors >= 0", __FILE__, __LINE__);
    // A changed list also loses its marks and its current target, which the code below then sets
    // again.
    const int32_t bChanged = UpdateTargetingList(m_pCurActor->GetLocation(), actors, nActors);

    const int32_t nMaxTP = m_pCurActor->GetMaxTP();
    const int32_t nMoveCost = QXWalkCost(*m_pCurActor);
    // The graph shows the percentage left after the walk so far: 80 TP with a walk cost of 30 and
    // a maximum of 200 gives 25. The ability's own cost is not taken off here.
    if (m_pCommandMenu != nullptr)
        m_pCommandMenu->SetTPGraph(static_cast<int32_t>(static_cast<float>(m_pCurActor->GetTP() - nMoveCost) * 100.0f /
                                                        static_cast<float>(nMaxTP)));
    if (bChanged != 0 && m_pCommandMenu != nullptr) {
        m_pCommandMenu->ClearTargetingSeq();
        for (QXBChr* pChr : m_TargetingActorList)
            m_pCommandMenu->AddTargetingEntry(pChr->GetChrParam().m_TurnFace);
    }
    // Candidates the member cannot pay for are treated like no candidates, so no target is marked
    // for an act that would be refused.
    if (nActors >= 1 && CanAfford(m_CommandWorkInfo.Key)) {
        // A single-target shape after an all-target one over the same candidates has no marked
        // target yet: it is marked then too.
        const bool bNeedsOne = (nShape == QXBRS_CIRCLE || nShape == QXBRS_BOX) && m_pCurTargetActor == nullptr;
        // The list can already hold these actors unmarked, because it is filled even while the
        // ability cannot be paid for. When TP then stops counting, bChanged is 0 and only the
        // cleared ready flag brings the marks up.
        if ((bChanged != 0 || m_bTargetingReady == 0 || bNeedsOne) && !m_TargetingActorList.empty()) {
            if (nShape == QXBRS_CIRCLE || nShape == QXBRS_BOX) {
                // The list is ordered by distance, so its front is the default target.
                m_pCurTargetActor = m_TargetingActorList.front();
                MarkTarget(m_pCurTargetActor, nSide);
            } else if (nShape == QXBRS_CIRCLE2 || nShape == QXBRS_NONE) {
                // Every candidate is hit, so there is no single target for Tab to move.
                m_pCurTargetActor = nullptr;
                for (QXBChr* pChr : m_TargetingActorList)
                    MarkTarget(pChr, nSide);
            } else {
                RaiseAssertionFailedException("0", __FILE__, __LINE__);
            }
        }
        m_bTargetingReady = 1;
    } else {
        // The clean-up runs only on the change from ready to not ready.
        if (m_bTargetingReady == 1) {
            for (QXBChr* pChr : m_TargetingActorList)
                pChr->HideMarkIcons();
            m_TargetingActorList.clear();
            m_pCurTargetActor = nullptr;
        }
        m_bTargetingReady = 0;
    }
}

// Tells whether the TP left after the walk so far covers the ability. Spending the last point is
// allowed: 50 TP, 10 for the walk and 40 for the act leave 0, which passes.
bool QXBtlDealer::CanAfford(int32_t a_nAbility) const
{
    if (m_pCurActor == nullptr)
        return false;
    if (m_bFreeTP == 1)
        return true;
    const int32_t nActCost = QXFindAbilityRows(a_nAbility).UseTP() * QX_TP_PER_ACTION;
    return m_pCurActor->GetTP() - QXWalkCost(*m_pCurActor) - nActCost >= 0;
}

// Collects the living actors inside the area held under a_nKey, ordered by distance, and returns
// their number. It returns -1 when they exceed a_nMax, and a_ppOut is then left unwritten.
int32_t QXBtlDealer::FindTargetsInArea(QXBChr* a_pChr, int32_t a_nKey, int32_t a_nShape, QXBChr** a_ppOut,
                                       int32_t a_nMax)
{
    if (a_pChr == nullptr)
        RaiseAssertionFailedException("a_pChr != NULL", __FILE__, __LINE__);
    const ORVVector3 vOrigin = a_pChr->GetWorldPos();
    std::vector<QXBChr*> list;
    // The loop below skips the acting member, so an ability for friends has to add them here to
    // let them target themselves.
    if (a_nKey == QXBRK_ABILITY_ONE)
        list.push_back(a_pChr);
    ORVMatrix mBox;
    if (a_nShape == QXBRS_BOX) {
        ORVMatrix mTurn;
        mTurn.SetRotateZ(kPi);
        // A box depends on where the member looks, so offsets are turned by the facing matrix and
        // a half turn before the test. Other shapes use the offset as it is.
        mBox = ~a_pChr->GetFacingMatrix() * mTurn;
    }
    // Slot 0 is left out of the scan, as it is in UpdateStatusPanel.
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pOther = m_pActors[i];
        if (pOther == nullptr || pOther == a_pChr)
            continue;
        ORVVector3 vOff = pOther->GetLocation() - a_pChr->GetLocation();
        if (a_nShape == QXBRS_BOX)
            vOff = mBox * vOff;
        if (m_pLevel->IsInRange(a_nKey, vOff.x, vOff.y, vOff.z, kTargetRadius) == 0)
            continue;
        bool bCounts = false;
        // The key decides who counts: a move range takes anyone alive, QXBRK_ABILITY the hostile
        // ones, and QXBRK_ABILITY_ONE those who are not hostile.
        switch (a_nKey) {
        case QXBRK_MOVE:
            bCounts = pOther->IsAlive();
            break;
        case QXBRK_ABILITY:
            bCounts = pOther->IsAlive() && a_pChr->IsHostileTo(pOther);
            break;
        case QXBRK_ABILITY_ONE:
            bCounts = pOther->IsAlive() && !a_pChr->IsHostileTo(pOther);
            break;
        default:
            RaiseAssertionFailedException("0", __FILE__, __LINE__);
        }
        if (bCounts)
            QXInsertByDistance(list, pOther, vOrigin);
    }
    if (static_cast<int32_t>(list.size()) > a_nMax)
        return -1;
    for (size_t i = 0; i < list.size(); ++i)
        a_ppOut[i] = list[i];
    return static_cast<int32_t>(list.size());
}

// Replaces the stored list when the candidates differ, and returns 1 for a change and 0 for none.
// Order matters too: stored A, B against found B, A is a change, so walking past a target can drop
// the one picked with Tab and return to the nearest.
int32_t QXBtlDealer::UpdateTargetingList(const ORVVector3& a_rPoint, QXBChr** a_ppActors, int32_t a_nActors)
{
    // The sizes are compared first because std::equal reads as many entries from a_ppActors as the
    // stored list has.
    if (static_cast<int32_t>(m_TargetingActorList.size()) == a_nActors &&
        std::equal(m_TargetingActorList.begin(), m_TargetingActorList.end(), a_ppActors))
        return 0;
    // The marks must go before the list is cleared, as the list is what tells which actors wear
    // them.
    for (QXBChr* pChr : m_TargetingActorList)
        pChr->HideMarkIcons();
    m_TargetingActorList.clear();
    m_pCurTargetActor = nullptr;
    for (int32_t i = 0; i < a_nActors; ++i) {
        if (a_ppActors[i] == nullptr)
            RaiseAssertionFailedException("a_ppActors[ i ] != NULL", __FILE__, __LINE__);
        QXInsertByDistance(m_TargetingActorList, a_ppActors[i], a_rPoint);
    }
    return 1;
}

// Moves the single mark to the next target in order of distance, and from the last back to the
// first: with A, B and C, Tab on C gives A.
void QXBtlDealer::CycleTarget()
{
    if (m_pCurTargetActor == nullptr)
        RaiseAssertionFailedException("m_pCurTargetActor != NULL", __FILE__, __LINE__);
    if (m_TargetingActorList.empty())
        RaiseAssertionFailedException("m_TargetingActorList.GetCount() > 0", __FILE__, __LINE__);
    if (m_TargetingActorList.size() == 1)
        return;
    const auto it = std::find(m_TargetingActorList.begin(), m_TargetingActorList.end(), m_pCurTargetActor);
    if (it == m_TargetingActorList.end()) {
        ErrorCritical("Current target actor not found [ %d ]\n", m_pCurTargetActor->m_ID);
        return;
    }
    m_pCurTargetActor->HideMarkIcons();
    const auto next = std::next(it) == m_TargetingActorList.end() ? m_TargetingActorList.begin() : std::next(it);
    m_pCurTargetActor = *next;
    // The side is read from the recorded ability, so the record must still hold the act the list
    // was built for.
    MarkTarget(m_pCurTargetActor, QXFindAbilityRows(m_CommandWorkInfo.Key).Side());
}

// Takes down what ShowMoveRange put up, marks and target list included. The command record stays,
// so the chosen act survives.
void QXBtlDealer::HideRanges()
{
    if (m_pCurActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    if (m_pLevel == nullptr)
        RaiseAssertionFailedException("m_pLevel != NULL", __FILE__, __LINE__);
    m_pLevel->ClearRanges();
    for (QXBChr* pChr : m_TargetingActorList)
        pChr->HideMarkIcons();
    m_TargetingActorList.clear();
    m_pCurTargetActor = nullptr;
    if (m_pCommandMenu != nullptr)
        m_pCommandMenu->ClearTargetingSeq();
    m_bRangeShown = 0;
}

void QXBtlDealer::SetCommandReady()
{
    // During a key window the member is not stopped, since steering is not the player's then.
    if (m_pCurActor != nullptr && m_bComboActive == 0 && m_bApocalypseActive == 0) {
        m_bMouseSteer = 0;
        m_pCurActor->Stop();
    }
    m_bCommandReady = 1;
    // Runs after the stop, so the targets match the place where the member ended up.
    if (m_pCurActor != nullptr)
        BuildTargeting();
}

void QXBtlDealer::ClearCommand()
{
    QXCommandWorkInfo& rInfo = m_CommandWorkInfo;
    rInfo.Type = QXCWT_NONE;
    // -1 stands for no ability here, and for an empty slot in the target array below.
    rInfo.Key = -1;
    for (int32_t& nTarget : rInfo.Target)
        nTarget = -1;
    rInfo.nTarget = 0;
    rInfo.Point = rInfo.MoveTo = rInfo.Dir = ORVVector3(0, 0, 0);
}

// Records a wait. Its type makes BuildTargeting return early and ShowMoveRange skip the ability's
// area, so the key of -1 is never looked up there.
void QXBtlDealer::SetWaitCommand()
{
    QXCommandWorkInfo& rInfo = m_CommandWorkInfo;
    rInfo.Type = QXCWT_WAIT;
    rInfo.Point = rInfo.MoveTo = rInfo.Dir = ORVVector3(0, 0, 0);
    for (int32_t& nTarget : rInfo.Target)
        nTarget = -1;
    rInfo.nTarget = 0;
    rInfo.Key = -1;
}

// Records an act. a_nKey is what the targeting and cost checks look up, while a_nBaseKey decides
// whether the menu shows the apocalypse value. The arrays are copied into the record, and each may
// be null when its count is 0.
void QXBtlDealer::SetActCommand(int32_t a_nKey, int32_t a_nBaseKey, const ORVVector3& a_rPoint,
                                const ORVVector3& a_rDir, const int32_t* a_pTargets, int32_t a_nTarget,
                                const int32_t* a_pFriendly, int32_t a_nFriendly)
{
    QXCommandWorkInfo& rInfo = m_CommandWorkInfo;
    rInfo.Type = QXCWT_ACT;
    rInfo.Key = a_nKey;
    rInfo.BaseKey = a_nBaseKey;
    rInfo.Point = a_rPoint;
    rInfo.Dir = a_rDir;
    // The count is held between 0 and the array's size, so -3 becomes 0 and no entry is read.
    // Unused slots are filled with -1, which removes targets of an earlier command.
    rInfo.nTarget = std::min(std::max(a_nTarget, 0), QX_BTL_MAX_ACTOR);
    for (int32_t i = 0; i < QX_BTL_MAX_ACTOR; ++i)
        rInfo.Target[i] = i < rInfo.nTarget ? a_pTargets[i] : -1;
    rInfo.nFriendly = std::min(std::max(a_nFriendly, 0), QX_BTL_MAX_ACTOR);
    for (int32_t i = 0; i < QX_BTL_MAX_ACTOR; ++i)
        rInfo.Friendly[i] = i < rInfo.nFriendly ? a_pFriendly[i] : -1;
    rInfo.MoveTo = ORVVector3(0, 0, 0);
    const QXBtlAbilityRows rows = QXFindAbilityRows(a_nBaseKey);
    // -1 is passed when the ability has no apocalypse or nobody is acting, so a value from an
    // earlier choice does not stay on the menu.
    if (m_pCommandMenu != nullptr)
        m_pCommandMenu->ShowApocalypse(rows.HasApocalypse() && m_pCurActor != nullptr ? m_pCurActor->GetApocalypse()
                                                                                      : -1);
}

// Rebuilds the panel from nothing with the living members of the party side, so the fallen drop
// out at the next call. The acting member's entry is flagged with 1.
void QXBtlDealer::UpdateStatusPanel()
{
    QXBtlStatusPanel* pPanel = m_pCommandMenu != nullptr ? m_pCommandMenu->GetStrategyInfo() : nullptr;
    if (pPanel == nullptr)
        return;
    pPanel->Clear();
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr != nullptr && pChr->IsAlive() && pChr->IsPartySide())
            pPanel->AddEntry(pChr == m_pCurActor ? 1 : 0, pChr);
    }
}
