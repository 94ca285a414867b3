// Field commands that make characters act out a scene: motions, walks, runs, slides and glides to
// field objects, steps along the facing, turns, and creating, deleting, hiding and pausing them.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QXAlpha/Engine/Rules/QXMover.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "platform/pivrel/Exception.h"

namespace {

// The event movers made here all share this id, so they are told apart by the pointer in their
// action's temp1, not by id.
constexpr int QXOID_EVENT_MOVER = 4;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
// One degree in radians: 90 degrees times this is about 1.5708.
constexpr float kDegree = 0.017453292f;

void Stand(QXFChr* a_pChr)
{
    a_pChr->SetActionParams(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
}

// The heading brought into -pi to pi.
float NormalizeHeading(float a_fHeading)
{
    // The loops bring the angle within one full turn of zero, then a single correction is enough.
    // A heading of 10.0 becomes 3.717 in the loop and -2.566 after it; exactly pi or -pi is left
    // alone.
    while (a_fHeading > kTwoPi)
        a_fHeading -= kTwoPi;
    while (a_fHeading < -kTwoPi)
        a_fHeading += kTwoPi;
    if (a_fHeading > kPi)
        a_fHeading -= kTwoPi;
    if (a_fHeading < -kPi)
        a_fHeading += kTwoPi;
    return a_fHeading;
}

}  // namespace

QXFChr* QXFldEvent::ScriptCharacter(int32_t a_nID)
{
    // Null means the id names no field character, which the caller has to handle. An id in the
    // field range whose actor does not exist is an error in the data and fails the assertion
    // instead.
    if (a_nID < QXV_FIELD_OBJ_BASE)
        return nullptr;
    QXFChr* pChr = m_pFldDealer->FindActor(a_nID - QXV_FIELD_OBJ_BASE);
    ASSERT(pChr != NULL);
    return pChr;
}

QXFldObjInfo* QXFldEvent::ObjectRecord(int32_t a_nID)
{
    QXFldObjInfo* pObj = m_pFldDealer->FindObjectData(a_nID);
    ASSERT(pObj != NULL);
    return pObj;
}

int32_t QXFldEvent::Frames(int32_t a_nWord)
{
    // Widened first: the largest stored word would wrap to a negative count. Its count, one past
    // the int range, is taken as the largest one there is.
    const int64_t nFrame = static_cast<int64_t>(a_nWord) + 1;
    // A word of -1 gives 0 and fails here, so callers may divide by the count: word 0 gives 1
    // frame, word 59 gives 60.
    ASSERT(nFrame > 0);
    return static_cast<int32_t>(std::min<int64_t>(nFrame, INT32_MAX));
}

ORVVector3 QXFldEvent::ObjectGoal(int32_t a_nObjID, int32_t a_nMode, const QXFChr* a_pChr)
{
    const QXFldObjInfo* pObj = ObjectRecord(a_nObjID);
    // Only exactly 1 selects the object's own height. In other modes the character's height is
    // read once, when the mover is set up, and does not follow later changes.
    if (a_nMode == 1)
        return pObj->Pos;
    return ORVVector3(pObj->Pos.x, pObj->Pos.y, a_pChr->GetLocation().z);
}

QXMover* QXFldEvent::StartTimeMover(QXEventObject* a_pObj, const ORVVector3& a_vStart)
{
    // The mover has no goal yet; the caller must give it one with SetGoal or SetMotion. Callers
    // cast the result back to QXTimeMover, which holds only as long as this makes that type. Call
    // it once per action, on tick 0, since temp1 is overwritten without deleting what it held.
    auto* pMover = new QXTimeMover(a_vStart.x, a_vStart.y, a_vStart.z, nullptr, m_pRemote.get(), QXOID_EVENT_MOVER);
    a_pObj->temp1.pObject = pMover;
    return pMover;
}

void QXFldEvent::StartGoalMover(QXEventObject* a_pObj, const ORVVector3& a_vStart, const ORVVector3& a_vGoal,
                                int32_t a_nFrame)
{
    auto* pMover = static_cast<QXTimeMover*>(StartTimeMover(a_pObj, a_vStart));
    pMover->SetGoal(a_vGoal.x, a_vGoal.y, a_vGoal.z, a_nFrame, 0.0f, QXMOVER_ACCEL_ADD);
}

QXMover* QXFldEvent::StartStepMover(QXEventObject* a_pObj, const ORVVector3& a_vStart, const ORVVector3& a_vStep,
                                    int32_t a_nFrame)
{
    auto* pMover = new QXAccelMover(a_vStart.x, a_vStart.y, a_vStart.z, nullptr, m_pRemote.get(), QXOID_EVENT_MOVER);
    pMover->SetParams(a_vStep.x, a_vStep.y, a_vStep.z, a_nFrame, 0, 0, 0, 0, 0, 0, QXMOVER_ACCEL_ADD);
    a_pObj->temp1.pObject = pMover;
    return pMover;
}

// Callers must return at once on 0: the slot is already freed and *a_pValue has not been written.
int QXFldEvent::StepMover(int a_nIndex, ORVVector3* a_pValue, QXFChr* a_pStand)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    auto* pMover = pObj->temp1.Get<QXMover>();
    ASSERT(pMover != NULL);
    // Activity is tested before the step, so the step on which the mover stops still answers 1 and
    // its last value is applied. The call after that finds it stopped and ends the command.
    if (pMover->IsActive() == 1) {
        pMover->Process();
        *a_pValue = pMover->GetValue();
        return 1;
    }
    delete pMover;
    // Cleared before the slot is freed, so that the action never holds a pointer to the deleted
    // mover.
    pObj->temp1.pObject = nullptr;
    if (a_pStand != nullptr)
        Stand(a_pStand);
    FreeObject(a_nIndex);
    return 0;
}

void QXFldEvent::PlayMotionThen(int a_nIndex, int32_t a_bFreeze)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    // The motion is started once; from then on every call only watches the character's action and
    // keeps the slot while it is QXFCA_PLAY_THEN. The command therefore also ends when something
    // else gives the character another action.
    if (pObj->nTicks == 0) {
        // Undoes what earlier commands may have left behind: PlayMotionAndFreeze leaves the pause
        // time at -1 and CreateCharacter the disable time at -1.
        pChr->SetPauseTime(0);
        pChr->SetHideTime(0);
        pChr->SetDisableTime(0);
        // Frozen, the character stands still after the motion: no follow-up.
        const int32_t nNextCostume = a_bFreeze != 0 ? -1 : Word(pObj, 5);
        const int32_t nNextMotion = a_bFreeze != 0 ? -1 : Word(pObj, 4);
        pChr->SetActionParams(QXFCA_PLAY_THEN, Word(pObj, 3), Word(pObj, 2), Word(pObj, 6), nNextCostume, nNextMotion,
                              ORVVector3(0, 0, 0));
    }
    if (pChr->GetActionKind() == QXFCA_PLAY_THEN)
        return;
    // Set only after the motion is over; pausing any earlier would stop the motion this command is
    // waiting for.
    if (a_bFreeze != 0)
        pChr->SetPauseTime(-1);
    FreeObject(a_nIndex);
}

void QXFldEvent::PlayMotion(int a_nIndex)
{
    PlayMotionThen(a_nIndex, 0);
}

void QXFldEvent::PlayMotionAndFreeze(int a_nIndex)
{
    PlayMotionThen(a_nIndex, 1);
}

void QXFldEvent::GoToObject(int a_nIndex, float a_fSpeed, int32_t a_nAction, int32_t a_bWholeValue)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    // The first call only sets up; the mover steps from the second on.
    if (pObj->nTicks == 0) {
        // Two positions are needed: the goal may be levelled to the character's height by word 3,
        // while the character turns toward the object's real position.
        const ORVVector3 vGoal = ObjectGoal(Word(pObj, 2), Word(pObj, 3), pChr);
        const ORVVector3 vTarget = ObjectRecord(Word(pObj, 2))->Pos;
        pChr->LookAt(vTarget.x, vTarget.y, vTarget.z);
        auto* pMover = static_cast<QXTimeMover*>(StartTimeMover(pObj, pChr->GetLocation()));
        // Walks, runs and glides give the mover a speed; SlideToObject gives a frame count
        // instead, so its pace depends on the distance.
        pMover->SetMotion(vGoal.x, vGoal.y, vGoal.z, a_fSpeed, 0.0f, QXMOVER_ACCEL_ADD);
        pChr->SetActionParams(a_nAction, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        return;
    }
    ORVVector3 vValue;
    // Passing the character makes it stand on arrival; otherwise it would keep the walk or run
    // action set on the first call.
    if (StepMover(a_nIndex, &vValue, pChr) == 0)
        return;
    // Walking keeps the height the physics step gives; running holds the one it started at.
    const float fZ = a_bWholeValue != 0 ? vValue.z : pChr->GetLocation().z;
    pChr->SetLocation(vValue.x, vValue.y, fZ);
}

void QXFldEvent::WalkToObject(int a_nIndex)
{
    GoToObject(a_nIndex, 1.0f, QXFCA_WALK, 0);
}

// Four times the walking speed, with the height taken from the mover too. With 1 in word 3 a run
// therefore travels to the object's height, while a walk drops that part of the value.
void QXFldEvent::RunToObject(int a_nIndex)
{
    GoToObject(a_nIndex, 4.0f, QXFCA_RUN, 1);
}

void QXFldEvent::SlideToObject(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    // Read before StepMover, because the mode is needed after the last step, when the slot has
    // already been freed.
    const int32_t nMode = Word(pObj, 3);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 4));
        const ORVVector3 vGoal = ObjectGoal(Word(pObj, 2), nMode >= 1 ? 1 : 0, pChr);
        // Below 1 the slide stays at the starting height with gravity on. From 1 up it heads for
        // the object's own height, so gravity is switched off and any speed left over is cleared,
        // or they would pull against the mover.
        if (nMode >= 1) {
            pChr->DisableGravity();
            pChr->SetVelocity(0, 0, 0);
        }
        StartGoalMover(pObj, pChr->GetLocation(), vGoal, nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0) {
        // Mode 2 leaves gravity off after the slide, so the character can stay in the air; the
        // other modes switch it on.
        if (nMode != 2)
            pChr->EnableGravity();
        return;
    }
    pChr->SetLocation(vValue.x, vValue.y, vValue.z);
}

void QXFldEvent::MoveAlongFacing(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    if (pObj->nTicks == 0) {
        // Word 2 counts tens of units and the step is its share for one frame: 30 with a word 3 of
        // 59 is 300 units over 60 frames, 5 a frame. A negative word moves the character backward.
        // The facing is read only here, so a later turn does not bend the path.
        const int32_t nFrame = Frames(Word(pObj, 3));
        // The facing vector is the facing matrix applied to (0, -1, 0).
        const ORVVector3 vStep =
            pChr->GetFacingVector() * (10.0f * static_cast<float>(Word(pObj, 2)) / static_cast<float>(nFrame));
        StartStepMover(pObj, pChr->GetLocation(), vStep, nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, pChr) == 0)
        return;
    pChr->SetLocation(vValue.x, vValue.y, vValue.z);
}

void QXFldEvent::TurnToTarget(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 3));
        // Word 2 is tried as an actor id first, without QXV_FIELD_OBJ_BASE, and only then as an
        // object id. Where both exist the actor wins.
        const QXFChr* pTarget = m_pFldDealer->FindActor(Word(pObj, 2));
        const ORVVector3 vTarget = pTarget != nullptr ? pTarget->GetLocation() : ObjectRecord(Word(pObj, 2))->Pos;
        float fHeading = pChr->GetAngles().z;
        const float fGoal = TurnGoal(pChr->GetLocation(), vTarget, &fHeading, Word(pObj, 4));
        // TurnGoal has brought the heading into -pi to pi and chosen the goal to match, so the
        // character and the mover must both start from that value, not from the old angle.
        pChr->SetFacing(fHeading);
        StartGoalMover(pObj, ORVVector3(0, 0, fHeading), ORVVector3(0, 0, fGoal), nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    pChr->SetFacing(vValue.z);
}

// Angle 0 faces along -y and rises toward +x, matching the facing vector, so a target straight
// along +x has the angle 1.5708. Height plays no part, and the two points must differ in x or y,
// or the division would have no meaning.
float QXFldEvent::TurnGoal(const ORVVector3& a_vFrom, const ORVVector3& a_vTo, float* a_pHeading, int32_t a_nDirection)
{
    const ORVVector3 v2 = a_vTo - a_vFrom;
    // clang-format off
    ASSERT(( v2.x*v2.x + v2.y*v2.y ) > .0000001f);
    // clang-format on
    float fTarget = std::acos(-v2.y / std::sqrt(v2.x * v2.x + v2.y * v2.y));
    // acos only gives 0 to pi; the sign of x tells which side the target is on.
    if (v2.x < 0)
        fTarget = -fTarget;
    const float fHeading = NormalizeHeading(*a_pHeading);
    *a_pHeading = fHeading;
    // The goal may lie outside -pi to pi on purpose, since the mover runs straight from heading to
    // goal and the difference sets the direction. From 2.0 to a target at 1.5708, rising gives
    // 7.854, the long way round, and falling gives 1.5708. A heading equal to the target gets a
    // full turn either way.
    if (a_nDirection != 0)
        return fHeading >= fTarget ? fTarget + kTwoPi : fTarget;
    return fHeading > fTarget ? fTarget : fTarget - kTwoPi;
}

void QXFldEvent::TurnByAngle(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 3));
        const float fHeading = pChr->GetAngles().z;
        // Word 2 is in degrees, and word 4 adds it when not 0, else subtracts it. The goal is not
        // normalized, so 720 makes two whole turns. With 90 and a word 3 of 29 the character turns
        // 1.5708 radians in 30 frames.
        const float fTurn = static_cast<float>(Word(pObj, 2)) * kDegree;
        const float fGoal = Word(pObj, 4) != 0 ? fHeading + fTurn : fHeading - fTurn;
        StartGoalMover(pObj, ORVVector3(0, 0, fHeading), ORVVector3(0, 0, fGoal), nFrame);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    pChr->SetFacing(vValue.z);
}

namespace {

// The records of 211 to 214 must name a field character.
void CheckFileID(int32_t fileID)
{
    // This check is what lets the callers use ScriptCharacter's result without a null test, since
    // it answers null only for ids below the base.
    ASSERT(fileID >= QXV_FIELD_OBJ_BASE);
}

}  // namespace

void QXFldEvent::CreateCharacter(int a_nIndex)
{
    const int32_t nID = Word(GetObject(a_nIndex), 1);
    CheckFileID(nID);
    // The actor must be made before ScriptCharacter looks it up, as a missing actor fails the
    // assertion there.
    m_pFldDealer->CreateActor(nID - QXV_FIELD_OBJ_BASE);
    QXFChr* pChr = ScriptCharacter(nID);
    // The new character starts disabled and stays so until a command sets the time back to 0, as
    // EnableCharacter and the motion commands do.
    pChr->SetDisableTime(-1);
    pChr->TransformTree();
    FreeObject(a_nIndex);
}

void QXFldEvent::DeleteCharacter(int a_nIndex)
{
    const int32_t nID = Word(GetObject(a_nIndex), 1);
    CheckFileID(nID);
    // The dealer's actor ids start below the script's, so the base comes off first. The actor is
    // not looked up here, unlike in the commands around this one.
    m_pFldDealer->DeleteActor(nID - QXV_FIELD_OBJ_BASE);
    FreeObject(a_nIndex);
}

void QXFldEvent::DisableCharacter(int a_nIndex)
{
    const int32_t nID = Word(GetObject(a_nIndex), 1);
    CheckFileID(nID);
    ScriptCharacter(nID)->SetDisableTime(-1);
    FreeObject(a_nIndex);
}

void QXFldEvent::EnableCharacter(int a_nIndex)
{
    const int32_t nID = Word(GetObject(a_nIndex), 1);
    CheckFileID(nID);
    ScriptCharacter(nID)->SetDisableTime(0);
    FreeObject(a_nIndex);
}

void QXFldEvent::SetCharacterPause(int a_nIndex, int32_t a_nTime)
{
    QXFChr* pChr = ActingCharacter(a_nIndex);
    // The slot is freed only on this path; without a character ActingCharacter has already dealt
    // with the command. A time of -1 pauses until something sets 0.
    if (pChr != nullptr) {
        pChr->SetPauseTime(a_nTime);
        FreeObject(a_nIndex);
    }
}

void QXFldEvent::PauseCharacter(int a_nIndex)
{
    SetCharacterPause(a_nIndex, -1);
}

void QXFldEvent::ResumeCharacter(int a_nIndex)
{
    SetCharacterPause(a_nIndex, 0);
}

void QXFldEvent::GlideTo(int a_nIndex, float a_fSpeed)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    // Unlike GoToObject this neither turns the character nor changes its action, takes the height
    // from the mover in every mode, and makes its first step on the same call as the set-up.
    if (pObj->nTicks == 0) {
        const ORVVector3 vGoal = ObjectGoal(Word(pObj, 2), Word(pObj, 3), pChr);
        auto* pMover = static_cast<QXTimeMover*>(StartTimeMover(pObj, pChr->GetLocation()));
        pMover->SetMotion(vGoal.x, vGoal.y, vGoal.z, a_fSpeed, 0.0f, QXMOVER_ACCEL_ADD);
    }
    ORVVector3 vValue;
    if (StepMover(a_nIndex, &vValue, nullptr) == 0)
        return;
    pChr->SetLocation(vValue.x, vValue.y, vValue.z);
}

void QXFldEvent::GlideToObject(int a_nIndex)
{
    GlideTo(a_nIndex, 1.0f);
}

void QXFldEvent::GlideFastToObject(int a_nIndex)
{
    GlideTo(a_nIndex, 4.0f);
}

void QXFldEvent::StepAlongFacing(int a_nIndex, float a_fStep)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    // No mover is used; the tick count alone ends the command. A word 2 of 9 gives 10 frames:
    // ticks 0 to 9 each move the character and tick 10 frees the slot, 10 steps in all.
    if (pObj->nTicks >= Frames(Word(pObj, 2))) {
        FreeObject(a_nIndex);
        return;
    }
    // The facing is read on every call, so a turn running at the same time curves the path,
    // whereas MoveAlongFacing keeps the direction it started with.
    const ORVVector3 vAt = pChr->GetLocation() + pChr->GetFacingVector() * a_fStep;
    pChr->SetLocation(vAt.x, vAt.y, vAt.z);
}

void QXFldEvent::StepForward(int a_nIndex)
{
    StepAlongFacing(a_nIndex, 1.0f);
}

void QXFldEvent::StepForwardFast(int a_nIndex)
{
    StepAlongFacing(a_nIndex, 4.0f);
}
