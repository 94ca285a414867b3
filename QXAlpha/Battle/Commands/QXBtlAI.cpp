/*
 * Chooses what a computer-led actor does next and writes it into a command record. Decide first
 * asks whether any hostile is near enough to matter, then tries for an ability that can be paid
 * and has targets from where the actor stands, and last looks for a walk. The ability search puts
 * each candidate's range into the level, lets the controller find targets in it and takes the
 * range away again. The walk search aims at one hostile and lets the controller's sweep shorten
 * the way. All steps read the controller's current actor, so one must be set before any of them
 * runs.
 */
#include "QXAlpha/Battle/Commands/QXBtlAI.h"

#include <cmath>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Commands/QXBtlAbilityRows.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "platform/pivrel/Exception.h"

namespace {

// Both ability loops scan this many slots; a slot holding -1 is empty and is passed over.
constexpr int32_t kAbilitySlots = 10;
// A whole move range is six steps of a tile each.
constexpr int32_t kReachSteps = 6;
constexpr int32_t kMoveTries = 10;

}  // namespace

QXBChr* QXBtlAI::GetActor()
{
    QXBChr* pActor = m_pBtlDealer->GetCurActor();
    if (pActor == nullptr)
        RaiseAssertionFailedException("m_pCurActor != NULL", __FILE__, __LINE__);
    return pActor;
}

// The order decides the behaviour: an actor with no hostile inside its whole move range waits
// without its abilities being tried, and a walk is considered when no ability qualifies.
void QXBtlAI::Decide(QXCommandWorkInfo& a_rInfo)
{
    if (!FindReachable())
        a_rInfo.Type = QXCWT_WAIT;
    else if (ChooseAbility(a_rInfo))
        a_rInfo.Type = QXCWT_ACT;
    else
        a_rInfo.Type = ChooseMove(a_rInfo) ? QXCWT_MOVE : QXCWT_WAIT;
}

bool QXBtlAI::FindReachable()
{
    QXBChr* pActor = GetActor();
    // For a move range of two tiles of ten units this is 2 * 6 * 10 = 120 units, and a hostile at
    // exactly 120 does not count.
    const auto fReach = static_cast<float>(QXBLevel::GetMoveRangeTiles(pActor->GetDex()) * kReachSteps *
                                           static_cast<int32_t>(QX_BTL_TILE));
    QXBChr* hostiles[QX_BTL_MAX_ACTOR] = {};
    const int32_t nHostiles = GetHostiles(pActor, hostiles, QX_BTL_MAX_ACTOR);
    for (int32_t i = 0; i < nHostiles; ++i) {
        QXBChr* pChr = hostiles[i];
        if (pChr->IsAlive() && pChr->IsHostileTo(pActor) &&
            (pChr->GetLocation() - pActor->GetLocation()).Length() < fReach)
            return true;
    }
    return false;
}

int32_t QXBtlAI::GetHostiles(QXBChr* a_pActor, QXBChr** a_ppOut, int32_t /*a_nMax*/)
{
    int32_t n = 0;
    // Slot 0 of a battle stays empty, so the scan starts at 1.
    for (int32_t i = 1; i < m_pBtlDealer->GetActorCount(); ++i) {
        QXBChr* pChr = m_pBtlDealer->FindActor(i);
        if (pChr != nullptr && pChr->IsAlive() && pChr->IsHostileTo(a_pActor))
            a_ppOut[n++] = pChr;
    }
    return n;
}

bool QXBtlAI::ChooseAbility(QXCommandWorkInfo& a_rInfo)
{
    QXBChr* pActor = GetActor();
    QXBLevel* pLevel = m_pBtlDealer->GetLevel();
    int32_t nBest = -1;
    for (int32_t nSlot = 0; nSlot < kAbilitySlots; ++nSlot) {
        const int32_t nAbility = pActor->GetAbility(nSlot);
        if (nAbility == -1)
            continue;
        const QXBtlAbilityRows rows = QXFindAbilityRows(nAbility);
        const int32_t nKey = rows.RangeKey();
        // Tested before the range is attached, because this continue skips the RemoveRange at the
        // end of the loop body.
        if (!CanPayAbility(nAbility))
            continue;
        const ORVVector3 vAt = pActor->GetLocation();
        pLevel->AttachRange(pActor, vAt.x, vAt.y, vAt.z, pActor, nKey, rows.Shape(), rows.Size(), 1);
        QXBChr* found[QX_BTL_MAX_ACTOR] = {};
        const int32_t n = m_pBtlDealer->FindTargetsInArea(pActor, nKey, rows.Shape(), found, QX_BTL_MAX_ACTOR);
        // The first ability with targets becomes the one to beat; a later slot replaces it only by
        // winning CompareAbility, so ties stay with the lower slot.
        if (n > 0)
            nBest = nBest == -1 ? nAbility : CompareAbility(nBest, nAbility);
        // Removed whether or not targets were found, since the next slot may attach its own range
        // under the same key.
        pLevel->RemoveRange(nKey);
    }
    if (nBest == -1)
        return false;
    a_rInfo.Key = nBest;
    return true;
}

int32_t QXBtlAI::GetAbilityCost(int32_t a_nAbility)
{
    QXBChr* pActor = GetActor();
    const int32_t nUseTP = QXFindAbilityRows(a_nAbility).UseTP();
    // As the targeting check and the execution charge it: the walk since the move origin and ten TP
    // for every action of the ability.
    const int32_t nMoveCost = QXWalkCost(*pActor);
    // With free TP every ability costs 0, so the affordability test no longer holds any back for
    // its price.
    if (m_pBtlDealer->IsFreeTP() == 1)
        return 0;
    // A walk that costs 10 and an ability of two actions give 10 + 2 * 10 = 30 TP.
    return nMoveCost + nUseTP * QX_TP_PER_ACTION;
}

bool QXBtlAI::CanPayAbility(int32_t a_nAbility)
{
    return GetAbilityCost(a_nAbility) <= GetActor()->GetTP();
}

int32_t QXBtlAI::CompareAbility(int32_t a_nA, int32_t a_nB)
{
    const QXBtlAbilityRows a = QXFindAbilityRows(a_nA, "pAbtA != NULL", "pTargetA != NULL");
    const QXBtlAbilityRows b = QXFindAbilityRows(a_nB, "pAbtB != NULL", "pTargetB != NULL");
    // Both value and action count must rise: against value 30 at one action, value 50 at two wins,
    // but value 50 at one action does not.
    if (b.Value() > a.Value() && b.UseTP() > a.UseTP() && CanPayAbility(a_nB))
        return a_nB;
    return a_nA;
}

// Affordability is left out because the ability picked here serves only to tell ChooseMove how far
// from the hostile to stop.
int32_t QXBtlAI::PickMoveAbility()
{
    QXBChr* pActor = GetActor();
    int32_t nBest = -1;
    for (int32_t nSlot = 0; nSlot < kAbilitySlots; ++nSlot) {
        const int32_t nAbility = pActor->GetAbility(nSlot);
        if (nAbility == -1)
            continue;
        (void)QXFindAbilityRows(nAbility);
        nBest = nBest == -1 ? nAbility : CompareForMove(nBest, nAbility);
    }
    return nBest;
}

int32_t QXBtlAI::CompareForMove(int32_t a_nA, int32_t a_nB)
{
    const QXBtlAbilityRows a = QXFindAbilityRows(a_nA, "pAbtA != NULL", "pTargetA != NULL");
    const QXBtlAbilityRows b = QXFindAbilityRows(a_nB, "pAbtB != NULL", "pTargetB != NULL");
    return b.Value() > a.Value() && b.UseTP() > a.UseTP() ? a_nB : a_nA;
}

bool QXBtlAI::ChooseMove(QXCommandWorkInfo& a_rInfo)
{
    QXBChr* pActor = GetActor();
    const int32_t nAbility = PickMoveAbility();
    if (nAbility == -1)
        return false;
    const QXBtlAbilityRows rows = QXFindAbilityRows(nAbility);
    QXBChr* hostiles[QX_BTL_MAX_ACTOR] = {};
    const int32_t nHostiles = GetHostiles(pActor, hostiles, QX_BTL_MAX_ACTOR);
    if (nHostiles < 0)
        RaiseAssertionFailedException("nChr >= 0", __FILE__, __LINE__);
    if (nHostiles == 0)
        return false;
    const ORVVector3 vAt = pActor->GetLocation();
    QXBChr* pBest = nullptr;
    float fBest = 0;
    for (int32_t i = 0; i < nHostiles; ++i) {
        const float fDist = (hostiles[i]->GetLocation() - vAt).Length();
        // Now and then a farther hostile is chosen, so that the enemies do not all crowd one.
        if (pBest == nullptr || fDist < fBest || Rand() % 10 == 0) {
            pBest = hostiles[i];
            // After a random pick this holds the farther distance, so a later hostile has to beat
            // that one and not the nearest seen so far.
            fBest = fDist;
        }
    }
    if (pBest == nullptr)
        RaiseAssertionFailedException("pBestChr != NULL", __FILE__, __LINE__);
    ORVVector3 v = pBest->GetLocation() - vAt;
    // A hostile 80 units away and a range of three tiles of ten units leave 50 units to walk. One
    // already closer than the range makes d negative, which turns the step away from it.
    const float d = v.Length() - static_cast<float>(rows.Size()) * QX_BTL_TILE;
    v.Normalize();
    v = v * d;
    float f = 1.0f;
    // The wish is shortened from the full length to 0.9, 0.8 and so on for at most ten sweeps; the
    // test on f guards against rounding in the repeated subtraction.
    for (int32_t nTry = 0; nTry < kMoveTries && f > 0.0f; ++nTry, f -= 0.1f) {
        ORVVector3 vStep = v * f;
        const ORVVector3 r = m_pBtlDealer->SweepMoveBounce(pActor, nullptr, 0, vAt, nullptr, &vStep, 0.0f, 0);
        // A zero result means that the sweep let nothing through at this length, so a shorter step
        // is tried.
        if (r.x == 0 && r.y == 0 && r.z == 0)
            continue;
        a_rInfo.MoveTo = vAt + r;
        // A very small step can vanish when added to a large coordinate, so success is judged by
        // the sum and not by r.
        return a_rInfo.MoveTo.x != vAt.x || a_rInfo.MoveTo.y != vAt.y || a_rInfo.MoveTo.z != vAt.z;
    }
    return false;
}
