// The effect commands of the 3-D effect models the script made from its model table: showing one at
// a place for a number of plays, disabling and hiding it, and moving, turning, colouring and scaling
// it over a number of ticks.
#include <cstdint>
#include <memory>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Rules/QXMover.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "platform/pivrel/Exception.h"

namespace {

// Kind number handed to the ramp mover that CmdMoveObs3By makes.
constexpr int kMoverKind = 4;
// Radians in one degree, so 180 times this is about 3.14159.
constexpr float kDegree = 0.017453292f;

// The accelerating mover of command 305: the per-tick increment builds up a speed over the frames,
// so the model starts at rest and speeds up. The engine's accelerating mover clears its step after
// every tick (its step limits stay at zero), which would make the move a constant one.
class QXRampMover : public QXAccelMover {
public:
    using QXAccelMover::QXAccelMover;

    // The count goes down before the step, and the running flag is cleared only after it, so a
    // count of 30 gives 30 steps and the last one still takes effect.
    void Advance() override
    {
        --m_nFramesLeft;
        Step();
        if (m_nFramesLeft <= 0)
            m_bRunning = 0;
    }
};

}  // namespace

// Turns a model key from a command's parameters into the live model. The row must exist and its
// reference must still be filled; both are asserted, so callers use the result without a null
// test. They call this again on every tick instead of keeping the pointer.
QXVObs3CountObj* QXBtlAffect::Obs3Of(int32_t a_nKey)
{
    const QXAffectObjRef* pObjObs3 = FindObs3(a_nKey);
    ASSERT(pObjObs3 != NULL);
    // The level may have taken the model with it.
    QXVObs3CountObj* pObs3 = pObjObs3->Obs3.Get();
    ASSERT(pObs3 != NULL);
    return pObs3;
}

// Finds the one character a location row is measured from. A null result means the target names
// nobody now, and the callers then free their command without touching the model. One target with
// a null pointer raises an exception with a_szChr as its text.
QXBChr* QXBtlAffect::ModelAnchor(const QXAffectLocation& a_rRow, const char* a_szChr)
{
    QXBChr* pChr = nullptr;
    const int32_t nChr = GetTargets(a_rRow.Target, &pChr, 1);
    if (nChr == -1 || nChr == 0)
        return nullptr;
    // The buffer has room for one character, so a row that resolves to several is an error here.
    ASSERT(nChr == 1);
    if (pChr == nullptr)
        RaiseAssertionFailedException(a_szChr, __FILE__, __LINE__);
    return pChr;
}

// Parameters: p[0] model key, p[1] act, p[2] number of plays (above 0), p[3] location row. The
// first tick sets the model up, and later ticks only wait for the plays to finish.
void QXBtlAffect::CmdShowObs3(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const QXAffectLocation* pLoc = FindLocation(p[3]);
    ASSERT(pLoc != NULL);
    const int32_t nLoop = p[2];
    ASSERT(nLoop > 0);
    // Returns after the set-up, so IsDone is first asked on a later tick, with the new act and
    // loop limit in place.
    if (pObject->nTicks == 0) {
        QXBChr* pChr = ModelAnchor(*pLoc, "pChr != NULL");
        if (pChr == nullptr) {
            FreeObject(a_nIndex);
            return;
        }
        QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
        pObs3->SetAct(p[1]);
        pObs3->SetLoopLimit(nLoop);
        pObs3->SetDisableTimeTree(0);
        // The position has to be set before TransformTree, which carries it into the model's tree.
        pObs3->SetPosition(CalcLocation(*pLoc, pChr));
        pObs3->TransformTree();
        return;
    }
    QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
    if (pObs3->IsDone() == 0)
        return;
    // The model is switched off but not deleted, so its key can be used by a later command.
    pObs3->SetDisableTimeTree(-1);
    FreeObject(a_nIndex);
}

// Works in a single tick: -1 sets the flag, 0 would clear it, and the command is freed at once.
void QXBtlAffect::CmdDisableObs3(int a_nIndex)
{
    Obs3Of(GetObject(a_nIndex)->pParam[0])->SetDisableTimeTree(-1);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdUnhideObs3(int a_nIndex)
{
    Obs3Of(GetObject(a_nIndex)->pParam[0])->SetHideTimeTree(0);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdHideObs3(int a_nIndex)
{
    Obs3Of(GetObject(a_nIndex)->pParam[0])->SetHideTimeTree(-1);
    FreeObject(a_nIndex);
}

// Parameters: p[0] model key, p[1] location row, p[2] whether the height is taken too, p[3]
// duration. The goal is worked out once, on the first tick, so the move does not follow a
// character who walks on.
void QXBtlAffect::CmdMoveObs3(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t nFrame = FrameCount(p[3]);
    QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
    if (pObject->nTicks == 0) {
        const QXAffectLocation* pLoc = FindLocation(p[1]);
        ASSERT(pLoc != NULL);
        QXBChr* pChr = ModelAnchor(*pLoc, "pChr != NULL");
        if (pChr == nullptr) {
            FreeObject(a_nIndex);
            return;
        }
        const ORVVector3 vFrom = pObs3->GetPosition();
        const ORVVector3 vPoint = CalcLocation(*pLoc, pChr);
        // With the model at height 50 and a point of (10, 20, 0), p[2] equal to 1 gives the goal
        // (10, 20, 0); another value keeps the model's height and gives (10, 20, 50).
        const ORVVector3 vGoal = p[2] == 1 ? vPoint : ORVVector3(vPoint.x, vPoint.y, vFrom.z);
        NewTimeMover(pObject, vFrom)->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 vValue;
    // Without a value the model stays where it is. Nothing is freed on this path, as StepTimeMover
    // was given the index.
    if (StepTimeMover(a_nIndex, &vValue) == 0)
        return;
    pObs3->SetPosition(vValue);
    pObs3->TransformTree();
}

// Parameters: p[0] model key, p[1] to p[3] offset in x, y and z, p[4] duration. The mover yields
// an offset, which is added to a stored copy of the starting position.
void QXBtlAffect::CmdMoveObs3By(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t nFrame = FrameCount(p[4]);
    QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
    if (pObject->nTicks == 0) {
        auto* pMover = new QXRampMover(0, 0, 0, nullptr, m_pRemote.get(), kMoverKind);
        // clang-format off
        ASSERT(pMover != NULL);
        // clang-format on
        const auto fFrame = static_cast<float>(nFrame);
        // The increment is the offset divided by the frames: 60 over 30 frames gives 2.
        pMover->SetParams(static_cast<float>(p[1]) / fFrame, static_cast<float>(p[2]) / fFrame,
                          static_cast<float>(p[3]) / fFrame, nFrame, 0, 0, 0, 0, 0, 0, QXMOVER_ACCEL_ADD);
        pObject->temp1.pObject = pMover;
        // A copy is needed because GetPosition changes as soon as the model moves; adding the
        // offset to the current position would count earlier steps again.
        pObject->temp2.pObject = AddAlloc(QXAAT_VECTOR, std::make_unique<ORVVector3>(pObs3->GetPosition()), 1);
    }
    auto* pMover = pObject->temp1.Get<QXMover>();
    ASSERT(pMover != NULL);
    const auto* pvOrgVec = pObject->temp2.Get<ORVVector3>();
    ASSERT(pvOrgVec != NULL);
    // Tested before Process, so the position of the last step is already on the model when the
    // mover goes. Both pointers are cleared before FreeObject, so the slot keeps no address of a
    // deleted object.
    if (pMover->IsActive() == 0) {
        delete pMover;
        pObject->temp1.pObject = nullptr;
        RemoveAlloc(pObject->temp2.pObject);
        pObject->temp2.pObject = nullptr;
        FreeObject(a_nIndex);
        return;
    }
    pMover->Process();
    pObs3->SetPosition(*pvOrgVec + pMover->GetValue());
    pObs3->TransformTree();
}

// Parameters: p[0] model key, p[1] location row to face, p[2] duration. A StartFacing result of 0
// ends the command on its first tick.
void QXBtlAffect::CmdFaceObs3(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
    if (pObject->nTicks == 0) {
        const int32_t nFrame = FrameCount(p[2]);
        const QXAffectLocation* pLoc = FindLocation(p[1]);
        ASSERT(pLoc != NULL);
        QXBChr* pChr = ModelAnchor(*pLoc, "pChrs[ 0 ] != NULL");
        if (pChr == nullptr) {
            FreeObject(a_nIndex);
            return;
        }
        if (StartFacing(pObject, pObs3->GetPosition(), CalcLocation(*pLoc, pChr), pObs3->GetRotation().z, nFrame) ==
            0) {
            FreeObject(a_nIndex);
            return;
        }
    }
    ORVVector3 vValue;
    if (StepTimeMover(a_nIndex, &vValue) == 0)
        return;
    // Only z comes from the mover. Reading x and y again each tick keeps what other commands have
    // done to them.
    const ORVVector3 vRotation = pObs3->GetRotation();
    pObs3->SetRotationZXY(vRotation.x, vRotation.y, vValue.z);
    pObs3->TransformTree();
}

// Parameters: p[0] model key, p[1] axis, p[2] degrees, p[3] duration, p[4] direction, where 0
// turns the negative way.
void QXBtlAffect::CmdTurnObs3(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t axis = p[1];
    ASSERT(axis > -1 && axis < 3);
    const int32_t nFrame = FrameCount(p[3]);
    QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
    if (pObject->nTicks == 0) {
        const ORVVector3 vFrom = pObs3->GetRotation();
        // Negated as a float: the lowest word has no int negation.
        const float fDegrees = static_cast<float>(p[2]);
        // 90 degrees with p[4] at 0 gives about -1.5708 radians.
        const float fDelta = (p[4] != 0 ? fDegrees : -fDegrees) * kDegree;
        ORVVector3 vGoal = vFrom;
        // The axis numbers run backwards: 0 is z, 1 is y and 2 is x.
        if (axis == 0)
            vGoal.z += fDelta;
        else if (axis == 1)
            vGoal.y += fDelta;
        else
            vGoal.x += fDelta;
        NewTimeMover(pObject, vFrom)->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 v;
    if (StepTimeMover(a_nIndex, &v) == 0)
        return;
    // All three angles are written whichever axis turns; the axis decides which setter, and so
    // which rotation order, takes them.
    if (axis == 0)
        pObs3->SetRotationZXY(v.x, v.y, v.z);
    else if (axis == 1)
        pObs3->SetRotationZYX(v.x, v.y, v.z);
    else
        pObs3->SetRotation(v.x, v.y, v.z);
    pObs3->TransformTree();
}

// EffectStep works on an array of models, so the single model goes in as the address of a local
// pointer with a count of 1. A result of 1 means finished. CmdObs3Color works the same way.
void QXBtlAffect::CmdObs3Effect(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    QXObs3* pModel = Obs3Of(pObject->pParam[0])->m_pObs3.get();
    if (EffectStep(pObject, &pModel, 1) == 1)
        FreeObject(a_nIndex);
}

void QXBtlAffect::CmdObs3Color(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    QXObs3* pModel = Obs3Of(pObject->pParam[0])->m_pObs3.get();
    if (ColorStep(pObject, &pModel, 1) == 1)
        FreeObject(a_nIndex);
}

void QXBtlAffect::CmdScaleObs3(int a_nIndex)
{
    QXEventObject* pObject = GetObject(a_nIndex);
    const int32_t* p = pObject->pParam;
    const int32_t nFrame = FrameCount(p[2]);
    QXVObs3CountObj* pObs3 = Obs3Of(p[0]);
    if (pObject->nTicks == 0) {
        const ORVVector3 vScale = pObs3->GetScale();
        // p[1] is a percentage of the scale the model has now, not of its original size: 150 takes
        // 2.0 to 3.0, and 50 used twice leaves a quarter.
        const ORVVector3 vGoal = vScale * (static_cast<float>(p[1]) / 100.0f);
        NewTimeMover(pObject, vScale)->SetGoal(vGoal.x, vGoal.y, vGoal.z, nFrame, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 vValue;
    if (StepTimeMover(a_nIndex, &vValue) == 0)
        return;
    pObs3->SetScale(vValue);
    pObs3->TransformTree();
}
