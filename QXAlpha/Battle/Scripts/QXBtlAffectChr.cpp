// The effect commands of characters: motions, runs, moves and turns over a number of ticks, the
// drawing effect, colour and scale of their models, and hiding and pausing them. A timed command
// keeps its mover (under the script's remote object, so that the script takes it along if it goes
// first) or its array (in the allocation list) in its action slot until it ends.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// Plays script commands out on battle characters, each call doing one tick's share for one action
// slot. The pass with nTicks at 0 reads the parameter words and fills temp1 and temp2; later
// passes take their state from there, so it must come first. Moves and turns of one character go
// from OneChr through NewTimeMover to StepTimeMover, whose value is written back to the character.
// Effect and colour fades ask for the models afresh on each tick and interpolate from a start
// level in temp1. A command ends by giving its slot to FreeObject.
constexpr int kMoverKind = 4;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDegree = 0.017453292f;
// Goes to SetMotion, where the other moves give SetGoal a tick count: how long a run lasts depends
// on its distance.
constexpr float kRunSpeed = 4.0f;

}  // namespace

int32_t QXBtlAffect::FrameCount(int32_t a_nWord)
{
    // Widened first: the largest word would wrap to a negative count. Its count, one past the int
    // range, is taken as the largest one there is.
    const int64_t nFrame = static_cast<int64_t>(a_nWord) + 1;
    // A word of 0 counts one tick and passes; -1 counts 0 and fails here. Interpolate divides by
    // this count, so 0 must not get through.
    ASSERT(nFrame > 0);
    return static_cast<int32_t>(std::min<int64_t>(nFrame, INT32_MAX));
}

namespace {

// The drawing mode of an effect type.
int32_t EffectMode(int32_t a_nType)
{
    // Indexed by effect type: 0 stays 0 and the others lie two higher, so type 1 is mode 3, the
    // one mode that fades in EffectStep.
    static constexpr int32_t kModes[] = {0, 3, 4, 5, 6, 7, 8};
    if (a_nType < 0 || a_nType > 6)
        ErrorCritical("Unknown Effect Type [ %d ]\n", a_nType);
    return kModes[a_nType];
}

// start + (goal - start) * ticks / frames in whole numbers.
int32_t Interpolate(int32_t a_nStart, int32_t a_nGoal, int32_t a_nTicks, int32_t a_nFrame)
{
    // The product is formed in 64 bits and divided last, so that little is lost: 100 to 0 over 3
    // ticks gives 67, 34 and 0. With ticks equal to frames the goal is met exactly, which is why
    // callers cap the ticks at the frame count.
    const int64_t n = a_nStart + (static_cast<int64_t>(a_nGoal) - a_nStart) * a_nTicks / a_nFrame;
    return static_cast<int32_t>(n);
}

// The facing brought into -pi to pi.
float NormalizeFacing(float a_fFacing)
{
    // A facing that no float step would bring back is taken as it is.
    if (!std::isfinite(a_fFacing))
        return 0.0f;
    // Takes off the nearest whole number of turns in one step, however many have piled up: 7.0
    // becomes about 0.717 and 4.0 about -2.283. An infinite or NaN facing has already been
    // answered with 0 above.
    a_fFacing = std::remainder(a_fFacing, kTwoPi);
    while (a_fFacing > kPi)
        a_fFacing -= kTwoPi;
    while (a_fFacing < -kPi)
        a_fFacing += kTwoPi;
    return a_fFacing;
}

// The pointer is borrowed from the character's model. KindModels fetches it again on each tick and
// the slot never stores it.
QXObs3* ModelOf(QXBChr* a_pChr)
{
    QXVObs3Obj* pModel = a_pChr->GetModel();
    ASSERT(pModel != NULL);
    return pModel->m_pObs3.get();
}

}  // namespace

// Facing 0 looks along -y and grows toward +x, so a point at +x lies at pi/2, one at +y at pi and
// one at -x at 3pi/2. Only x and y count; a difference in height does not turn the character.
int32_t QXBtlAffect::StartFacing(QXEventObject* a_pObject, const ORVVector3& a_vFrom, const ORVVector3& a_vTo,
                                 float a_fFacing, int32_t a_nFrame)
{
    const ORVVector3 d = a_vTo - a_vFrom;
    const float a = NormalizeFacing(a_fFacing);
    const float fLength2 = d.x * d.x + d.y * d.y;
    // Closer than 0.01 in the plane there is no usable direction, and the division below would
    // blow up. Written as a negated test so that a NaN distance also ends here.
    if (!(fLength2 > 0.0001f))
        return 0;
    // The clamp is needed because rounding can push the ratio just past 1, where acos gives NaN.
    float t = std::acos(std::clamp(-d.y / std::sqrt(fLength2), -1.0f, 1.0f));
    if (d.x < 0)
        t = kTwoPi - t;
    // Picks the shorter way round. With t in 0 to 2pi and a in -pi to pi the difference is at most
    // 3pi, so one subtraction is enough. Example: a = -2.356 and t = 1.571 differ by 3.927, so t
    // becomes -4.712 and the turn is -2.356.
    if (t - a > kPi)
        t -= kTwoPi;
    if (std::fabs(t - a) < 0.0001f)
        return 0;
    // The angle travels in the z component of the mover's vector; callers read it back from there.
    NewTimeMover(a_pObject, ORVVector3(0, 0, a))->SetGoal(0, 0, t, a_nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    return 1;
}

// For commands that cannot work without their character: a kind that gives nobody fails the
// asserts, where the group commands simply end. The move and turn commands call this on each tick,
// so the kind must go on giving a character until they finish.
QXBChr* QXBtlAffect::OneChr(int32_t a_nKind)
{
    QXBChr* pChr = nullptr;
    const int32_t nChr = GetTargets(a_nKind, &pChr, 1);
    ASSERT(nChr == 1);
    ASSERT(pChr != NULL);
    return pChr;
}

QXBChr* QXBtlAffect::FindActorByChrID(int32_t a_nChrID)
{
    ASSERT(m_pChrDealer != NULL);
    // Serials are tried from 1 up to QX_BTL_MAX_ACTOR - 1, so of two actors with the same
    // character id the one with the lower serial is found.
    for (int32_t nSerial = 1; nSerial < QX_BTL_MAX_ACTOR; ++nSerial) {
        QXBChr* pChr = m_pChrDealer->FindActor(nSerial);
        if (pChr != nullptr && pChr->GetChrID() == a_nChrID)
            return pChr;
    }
    return nullptr;
}

// The assertion texts come from the caller, so that a failure names the caller's own variables;
// the file and line reported are those of this method.
QXBChr* QXBtlAffect::LocationAnchor(const QXAffectLocation& a_rRow, const char* a_szCount, const char* a_szChr)
{
    QXBChr* pChr = nullptr;
    const int32_t nChr = GetTargets(a_rRow.Target, &pChr, 1);
    if (nChr != 1)
        RaiseAssertionFailedException(a_szCount, __FILE__, __LINE__);
    if (pChr == nullptr)
        RaiseAssertionFailedException(a_szChr, __FILE__, __LINE__);
    return pChr;
}

// The caller must still set a goal or motion on the mover. The slot's temp1 is overwritten, so it
// must not hold another mover at that point.
QXTimeMover* QXBtlAffect::NewTimeMover(QXEventObject* a_pObject, const ORVVector3& a_vStart)
{
    auto* pMover = new QXTimeMover(a_vStart.x, a_vStart.y, a_vStart.z, nullptr, m_pRemote.get(), kMoverKind);
    ASSERT(pMover != NULL);
    a_pObject->temp1.pObject = pMover;
    return pMover;
}

int QXBtlAffect::StepTimeMover(int a_nIndex, ORVVector3* a_pValue)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    auto* pMover = pObject->temp1.Get<QXMover>();
    ASSERT(pMover != NULL);
    // Activity is tested before the step, so the value of the step that reaches the goal is still
    // handed out; the mover is deleted one call later.
    if (pMover->IsActive() == 1) {
        pMover->Process();
        *a_pValue = pMover->GetValue();
        return 1;
    }
    delete pMover;
    // StopRunners takes a filled temp1 as the sign of a run in progress, so the pointer must not
    // outlive the mover.
    pObject->temp1.pObject = nullptr;
    FreeObject(a_nIndex);
    return 0;
}

// The words read are p[1] the effect type, p[2] the goal level and p[3] the frame word. The first
// pass either sets the mode at once and ends the command, or notes the start level for the passes
// that follow.
int QXBtlAffect::EffectStep(QXEventObject* a_pObject, QXObs3* const* a_ppModels, int32_t a_nModels)
{
    const int32_t* p = a_pObject->pParam;
    const int32_t nMode = EffectMode(p[1]);
    const int32_t nFrame = FrameCount(p[3]);
    if (a_pObject->nTicks == 0) {
        // A fade needs a start level: mode 3 starts from the model's level (100 when it enters the
        // mode), and a fade back to 0 from mode 3 from where the model stands. Any other change is
        // set at once.
        int32_t bFade = 0;
        for (int32_t i = 0; i < a_nModels; ++i) {
            QXObs3* pModel = a_ppModels[i];
            if (nMode == 3) {
                if (pModel->m_nEffect != 3) {
                    pModel->m_nEffect = 3;
                    pModel->m_nEffectLevel = 100;
                }
                // The slot holds a single start level for the whole group: with several models,
                // the last one read sets it for all.
                a_pObject->temp1.nValue = pModel->m_nEffectLevel;
                bFade = 1;
            } else if (nMode == 0 && pModel->m_nEffect == 3) {
                a_pObject->temp1.nValue = pModel->m_nEffectLevel;
                bFade = 1;
            } else {
                pModel->m_nEffect = nMode;
                pModel->m_nEffectLevel = 0;
            }
        }
        return bFade == 0 ? 1 : 0;
    }
    // Leaving mode 3 climbs back to 100, the level at which the mode is entered, and only then is
    // the mode switched off and the level cleared.
    const int32_t nGoal = nMode != 0 ? p[2] : 100;
    const auto nStart = static_cast<int32_t>(a_pObject->temp1.nValue);
    const int32_t bLast = a_pObject->nTicks >= nFrame ? 1 : 0;
    for (int32_t i = 0; i < a_nModels; ++i) {
        QXObs3* pModel = a_ppModels[i];
        // Example: from 100 to a goal of 20 with frame word 9, that is 10 ticks, tick 5 gives 100
        // - 80 * 5 / 10 = 60.
        pModel->m_nEffectLevel = Interpolate(nStart, nGoal, std::min(a_pObject->nTicks, nFrame), nFrame);
        if (bLast == 1) {
            pModel->m_nEffect = nMode;
            if (nMode == 0)
                pModel->m_nEffectLevel = 0;
        }
    }
    return bLast;
}

// p[1] is the new tint, where 0 keeps the one the model has, p[2] the goal level and p[3] the
// frame word. The first pass only notes the start, so the level changes from tick 1 on: 0 to 60
// with frame word 2 gives 20, 40 and 60.
int QXBtlAffect::ColorStep(QXEventObject* a_pObject, QXObs3* const* a_ppModels, int32_t a_nModels)
{
    const int32_t* p = a_pObject->pParam;
    const int32_t nFrame = FrameCount(p[3]);
    if (a_pObject->nTicks == 0) {
        for (int32_t i = 0; i < a_nModels; ++i) {
            if (p[1] != 0)
                a_ppModels[i]->m_nTint = p[1];
            a_pObject->temp1.nValue = a_ppModels[i]->m_nTintLevel;
        }
        return 0;
    }
    const auto nStart = static_cast<int32_t>(a_pObject->temp1.nValue);
    const int32_t bLast = a_pObject->nTicks >= nFrame ? 1 : 0;
    for (int32_t i = 0; i < a_nModels; ++i) {
        QXObs3* pModel = a_ppModels[i];
        pModel->m_nTintLevel = Interpolate(nStart, p[2], std::min(a_pObject->nTicks, nFrame), nFrame);
        // The tint is dropped only at the end and only when faded to nothing; a level above 0
        // leaves the model coloured after the command.
        if (bLast == 1 && pModel->m_nTintLevel == 0)
            pModel->m_nTint = 0;
    }
    return bLast;
}

// Needs both the action slots and the dealer, so a player that was never loaded or bound has
// nothing to stop. The runner is looked up by the serial in temp2 instead of a kept pointer, and
// one that can no longer be found is skipped.
void QXBtlAffect::StopRunners()
{
    if (m_pObject == nullptr || m_pChrDealer == nullptr)
        return;
    for (int i = 0; i < m_nObject; ++i) {
        QXEventObject& object = m_pObject[i];
        if (object.nKind != 202 || object.temp1.pObject == nullptr)
            continue;
        // The run the command restarts every tick would otherwise carry the character on to the
        // run's own target once nobody steers it.
        if (QXBChr* pChr = m_pChrDealer->FindActor(static_cast<int32_t>(object.temp2.nValue)))
            pChr->Stop();
    }
}

// Works on one row of the character table instead of a target kind. The actor is looked up again
// on each tick and must be found until the motion is done.
void QXBtlAffect::CmdChrMotion(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const QXAffectObjRef* pObjChr = FindChr(p[0]);
    ASSERT(pObjChr != NULL);
    QXBChr* pChr = FindActorByChrID(pObjChr->Value);
    ASSERT(pChr != NULL);
    if (pObject->nTicks == 0) {
        pChr->SetMotionLoop();
        pChr->PlayMotionLoopModel(p[1], QXBtlCommon::GetDetailCostume());
        pObject->temp1.pObject = pChr;
    }
    if (!pChr->IsMotionDone(p[1], p[3]))
        return;
    pChr->ClearMotionLoop();
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdTargetMotion(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    if (pObject->nTicks == 0) {
        auto pChrs = std::make_unique<QXBChr*[]>(MAX_TARGETS);
        const int32_t nChr = GetTargets(p[0], pChrs.get(), MAX_TARGETS);
        // Both -1 and 0 mean that the kind gives nobody; the command then ends without waiting.
        if (nChr == -1 || nChr == 0) {
            FreeObject(a_nIndex);
            return;
        }
        for (int32_t i = 0; i < nChr; ++i) {
            // clang-format off
            ASSERT(pChrs[ i ] != NULL);
            // clang-format on
            pChrs[i]->PlayMotionLoopModel(p[1], QXBtlCommon::GetDetailCostume());
            pChrs[i]->SetMotionLoop();
        }
        pObject->temp1.nValue = nChr;
        // The group is fixed from here on: later ticks use this array and do not ask the kind
        // again. The list owns the array, not the characters. pChrs is empty after the move, so
        // the first pass reads through temp2 as well.
        pObject->temp2.pObject = AddAlloc(QXAAT_CHARACTERS, std::move(pChrs), 1);
    }
    auto** ppChrs = pObject->temp2.Get<QXBChr*>();
    ASSERT(ppChrs != NULL);
    const auto nChr = static_cast<int32_t>(pObject->temp1.nValue);
    // Waits in array order: a character's loop is cleared only when those before it are done too,
    // and those already passed are asked and cleared again on the next tick.
    for (int32_t i = 0; i < nChr; ++i) {
        if (!ppChrs[i]->IsMotionDone(p[1], p[2]))
            return;
        ppChrs[i]->ClearMotionLoop();
    }
    RemoveAlloc(ppChrs);
    pObject->temp2.pObject = nullptr;
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdRunToLocation(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    QXBChr* pChr = OneChr(p[0]);
    if (pObject->nTicks == 0) {
        const QXAffectLocation* pLoc = FindLocation(p[1]);
        ASSERT(pLoc != NULL);
        QXBChr* pAnchor = LocationAnchor(*pLoc, "nChr2 == 1", "pChr2 != NULL");
        const ORVVector3 vFrom = pChr->GetLocation();
        const ORVVector3 vPoint = CalcLocation(*pLoc, pAnchor);
        // Turns toward the anchor character, not toward the point run to. A runner already on the
        // point keeps its facing.
        if (vPoint != vFrom) {
            const ORVVector3 vAnchor = pAnchor->GetLocation();
            pChr->LookAt(vAnchor.x, vAnchor.y, vAnchor.z);
        }
        // Only p[2] == 1 takes the height of the point; otherwise the runner stays at the height
        // it starts from.
        const ORVVector3 vGoal = p[2] == 1 ? vPoint : ORVVector3(vPoint.x, vPoint.y, vFrom.z);
        NewTimeMover(pObject, vFrom)->SetMotion(vGoal.x, vGoal.y, vGoal.z, kRunSpeed, 0.0f, QXMOVER_ACCEL_ADD);
        // Kept for StopRunners, which has only the slot to tell it who is running.
        pObject->temp2.nValue = pChr->GetSerial();
        pChr->StartAction(QXFCA_RUN, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        return;
    }
    ORVVector3 vValue;
    // The slot is already freed when this answers 0, so what remains is to put the character from
    // running to standing.
    if (StepTimeMover(a_nIndex, &vValue) == 0) {
        pChr->StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        return;
    }
    // The mover alone decides the path: its value replaces wherever the character's own run has
    // taken it since the last tick.
    pChr->SetLocation(vValue.x, vValue.y, vValue.z);
    pChr->StartAction(QXFCA_RUN, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
}

void QXBtlAffect::CmdMoveToLocation(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t nFrame = FrameCount(p[3]);
    QXBChr* pChr = OneChr(p[0]);
    if (pObject->nTicks == 0) {
        const QXAffectLocation* pLoc = FindLocation(p[1]);
        ASSERT(pLoc != NULL);
        QXBChr* pAnchor = LocationAnchor(*pLoc, "nChr2 == 1", "pChr2 != NULL");
        // Rule 1 keeps gravity on during the move, 0 and 2 turn it off.
        const int32_t bUseZ = p[2] == 0 || p[2] == 2 ? 0 : 1;
        if (p[2] < 0 || p[2] > 2)
            RaiseAssertionFailedException("bUseZ == 1", __FILE__, __LINE__);
        const ORVVector3 vGoal = CalcLocation(*pLoc, pAnchor);
        // The goal is worked out once; an anchor that moves afterwards does not pull it along.
        // Unlike a run, this move takes its first step in the same pass.
        NewTimeMover(pObject, pChr->GetLocation())->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
        if (bUseZ == 1)
            pChr->EnableGravity();
        else
            pChr->DisableGravity();
    }
    ORVVector3 vValue;
    if (StepTimeMover(a_nIndex, &vValue) == 0) {
        // Rule 0 gets its gravity back here, while rule 2 leaves it off after the move.
        if (p[2] != 2)
            pChr->EnableGravity();
        return;
    }
    pChr->SetLocation(vValue.x, vValue.y, vValue.z);
}

void QXBtlAffect::CmdMoveBy(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t nFrame = FrameCount(p[4]);
    QXBChr* pChr = OneChr(p[0]);
    if (pObject->nTicks == 0) {
        // An offset in the character's own frame. The second word is negated because facing 0
        // looks along -y, which makes a positive word a step forward.
        const ORVVector3 vBy(static_cast<float>(p[1]), -static_cast<float>(p[2]), static_cast<float>(p[3]));
        // The facing is used once, so turning the character during the move does not bend its
        // path.
        const ORVVector3 vGoal = pChr->GetLocation() + pChr->GetFacingMatrix() * vBy;
        NewTimeMover(pObject, pChr->GetLocation())->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 vValue;
    if (StepTimeMover(a_nIndex, &vValue) == 0) {
        pChr->StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        return;
    }
    pChr->SetLocation(vValue.x, vValue.y, vValue.z);
}

void QXBtlAffect::CmdFaceLocation(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    QXBChr* pChr = OneChr(p[0]);
    if (pObject->nTicks == 0) {
        const int32_t nFrame = FrameCount(p[2]);
        const QXAffectLocation* pLoc = FindLocation(p[1]);
        ASSERT(pLoc != NULL);
        QXBChr* pAnchor = LocationAnchor(*pLoc, "nChr2 == 1", "pChr2 != NULL");
        // Without a mover StepTimeMover would fail its assert, so a character with nothing to turn
        // has to end the command here.
        if (StartFacing(pObject, pChr->GetLocation(), CalcLocation(*pLoc, pAnchor), pChr->GetAngles().z, nFrame) == 0) {
            FreeObject(a_nIndex);
            return;
        }
    }
    ORVVector3 vValue;
    if (StepTimeMover(a_nIndex, &vValue) == 0)
        return;
    // The value can lie outside -pi to pi, since the goal chosen for the shorter way may be
    // anywhere from -2pi to 2pi.
    pChr->SetFacing(vValue.z);
}

void QXBtlAffect::CmdTurn(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t nFrame = FrameCount(p[2]);
    QXBChr* pChr = OneChr(p[0]);
    const int32_t nAxis = p[4];
    if (nAxis < 0 || nAxis > 2)
        RaiseAssertionFailedException("0", __FILE__, __LINE__);
    if (pObject->nTicks == 0) {
        const ORVVector3 vAngles = pChr->GetAngles();
        // Axis 0 turns about z, 1 about y and 2 about x. Whichever it is, the angle is carried in
        // the mover's z and handed to the matching setter at the end.
        const float fNow = nAxis == 0 ? vAngles.z : nAxis == 1 ? vAngles.y : vAngles.x;
        const float fDelta = static_cast<float>(p[1]) * kDegree;
        // A p[3] other than 0 adds the angle, 0 subtracts it. The goal is not wrapped, so 720
        // degrees asks for two full turns.
        const float fGoal = p[3] != 0 ? fNow + fDelta : fNow - fDelta;
        NewTimeMover(pObject, ORVVector3(0, 0, fNow))->SetGoal(0, 0, fGoal, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 vValue;
    if (StepTimeMover(a_nIndex, &vValue) == 0)
        return;
    if (nAxis == 0)
        pChr->SetFacing(vValue.z);
    else if (nAxis == 1)
        pChr->SetAngleY(vValue.z);
    else
        pChr->SetAngleX(vValue.z);
}

// a_ppModels needs room for MAX_TARGETS entries. Each character given must have a model, as
// ModelOf asserts it; the answer -1 is turned into 0, so callers have one empty case.
int32_t QXBtlAffect::KindModels(int32_t a_nKind, QXObs3** a_ppModels)
{
    QXBChr* pChrs[MAX_TARGETS];
    const int32_t nChr = GetTargets(a_nKind, pChrs, MAX_TARGETS);
    if (nChr == -1 || nChr == 0)
        return 0;
    for (int32_t i = 0; i < nChr; ++i) {
        // clang-format off
        ASSERT(pChrs[ i ] != NULL);
        // clang-format on
        a_ppModels[i] = ModelOf(pChrs[i]);
    }
    return nChr;
}

void QXBtlAffect::CmdChrEffect(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    QXObs3* pModels[MAX_TARGETS];
    // Asked on each tick: a kind that gives nobody any more ends the command in the middle of a
    // fade.
    const int32_t nModels = KindModels(pObject->pParam[0], pModels);
    // The step reads the type and frame words before any model, so a kind that gives nobody still
    // has them checked.
    if (EffectStep(pObject, pModels, nModels) == 1 || nModels == 0)
        FreeObject(a_nIndex);
}

void QXBtlAffect::CmdChrColor(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    QXObs3* pModels[MAX_TARGETS];
    // ColorStep never ends on its first pass, so for an empty kind it is the test of nModels that
    // frees the slot.
    const int32_t nModels = KindModels(pObject->pParam[0], pModels);
    if (ColorStep(pObject, pModels, nModels) == 1 || nModels == 0)
        FreeObject(a_nIndex);
}

void QXBtlAffect::CmdChrScale(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    QXBChr* pChrs[MAX_TARGETS];
    const int32_t nChr = GetTargets(p[0], pChrs, MAX_TARGETS);
    if (pObject->nTicks == 0) {
        const int32_t nFrame = FrameCount(p[2]);
        if (nChr == -1 || nChr == 0) {
            FreeObject(a_nIndex);
            return;
        }
        // Entries beyond the characters found stay null, and the stepping loop reads null as
        // finished.
        auto pMovers = std::make_unique<QXTimeMover*[]>(MAX_TARGETS);
        for (int32_t i = 0; i < nChr; ++i) {
            // clang-format off
            ASSERT(pChrs[ i ] != NULL);
            // clang-format on
            const ORVVector3 vScale = pChrs[i]->GetScale();
            // The word is a percentage of the scale the character has at the start: scale 2 with
            // word 150 goes to 3.
            const ORVVector3 vGoal = vScale * (static_cast<float>(p[1]) / 100.0f);
            pMovers[i] = new QXTimeMover(vScale.x, vScale.y, vScale.z, nullptr, m_pRemote.get(), kMoverKind);
            pMovers[i]->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
        }
        pObject->temp2.nValue = nChr;
        // The list frees only the array of pointers; the movers hang under m_pRemote and are
        // deleted one by one below as they stop.
        pObject->temp1.pObject = AddAlloc(QXAAT_MOVERS, std::move(pMovers), 1);
    }
    auto** ppMovers = pObject->temp1.Get<QXTimeMover*>();
    // clang-format off
    ASSERT(ppMovers != NULL);
    // clang-format on
    // The characters are those the movers were made for; one the kind no longer gives keeps its
    // mover until the command ends.
    const auto nMovers = static_cast<int32_t>(pObject->temp2.nValue);
    int32_t bActive = 0;
    for (int32_t i = 0; i < nMovers; ++i) {
        QXTimeMover*& pMover = ppMovers[i];
        if (pMover == nullptr)
            continue;
        if (pMover->IsActive() == 0) {
            delete pMover;
            pMover = nullptr;
            continue;
        }
        // Set before the step, so a mover finishing now holds the command for one more call, which
        // deletes it. When the array is released, no entry still points to a mover.
        bActive = 1;
        pMover->Process();
        if (i < nChr && pChrs[i] != nullptr)
            pChrs[i]->SetVisualScaleVec(pMover->GetValue());
    }
    if (bActive == 1)
        return;
    RemoveAlloc(ppMovers);
    pObject->temp1.pObject = nullptr;
    FreeObject(a_nIndex);
}

namespace {

// Disable sets a time on the character itself, Pause one on its model, so a character without a
// model is passed over when pausing.
enum class ChrSwitch { Disable, Pause };

}  // namespace

// Shared by commands 213 to 216, which differ only in the timer and the value written. The slot is
// freed in the same call even when nobody was found: the command does not wait and does not undo
// itself, so a script that hides or pauses needs the matching command later.
static void SetChrTimes(QXBtlAffect& a_rAffect, int a_nIndex, ChrSwitch a_eWhat, int32_t a_nTime)
{
    QXEventObject* pObject = a_rAffect.GetObject(a_nIndex);
    QXBChr* pChrs[QXBtlAffect::MAX_TARGETS];
    const int32_t nChr = a_rAffect.GetTargets(pObject->pParam[0], pChrs, QXBtlAffect::MAX_TARGETS);
    if (nChr != -1 && nChr != 0) {
        ASSERT(nChr > 0);
        for (int32_t i = 0; i < nChr; ++i) {
            // clang-format off
            ASSERT(pChrs[ i ] != NULL);
            // clang-format on
            if (a_eWhat == ChrSwitch::Disable)
                pChrs[i]->SetDisableTime(a_nTime);
            else if (QXVObs3Obj* pModel = pChrs[i]->GetModel(); pModel != nullptr)
                pModel->SetPauseTime(a_nTime);
        }
    }
    a_rAffect.FreeObject(a_nIndex);
}

void QXBtlAffect::CmdHideChr(int a_nIndex)
{
    SetChrTimes(*this, a_nIndex, ChrSwitch::Disable, -1);
}

void QXBtlAffect::CmdShowChr(int a_nIndex)
{
    SetChrTimes(*this, a_nIndex, ChrSwitch::Disable, 0);
}

void QXBtlAffect::CmdPauseChrModel(int a_nIndex)
{
    SetChrTimes(*this, a_nIndex, ChrSwitch::Pause, -1);
}

void QXBtlAffect::CmdResumeChrModel(int a_nIndex)
{
    SetChrTimes(*this, a_nIndex, ChrSwitch::Pause, 0);
}
