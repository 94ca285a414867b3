/*
 * Moves a field character by one physics step and holds the controls that feed it. The controls
 * write impulse, velocity and heading; Step turns the impulse into velocity, sweeps the location
 * through the dealer, then shows the result on the visual container. An impulse lasts for one
 * step, while velocity carries over as far as the sweeps leave it.
 */
#include <numbers>

#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "platform/pivrel/Exception.h"

namespace {

// How high a step the character climbs: lifted by this before its horizontal moves and dropped by
// it after them.
constexpr float kStepHeight = 15.0f;
constexpr float kDriveFactor = 30.0f;
constexpr float kTurnStep = 0.15f;
constexpr float kJumpImpulse = 300.0f;
constexpr float kPushImpulse = 20.0f;

// The vector turned about Z.
ORVVector3 TurnedZ(const ORVVector3& a_rV, float a_fAngle)
{
    ORVMatrix mTurn;
    mTurn.SetRotateZ(a_fAngle);
    return mTurn * a_rV;
}

}  // namespace

void QXFChr::Step()
{
    auto* pDealer = dynamic_cast<QXDealer*>(m_pDealer);
    ASSERT(pDealer != NULL);
    ApplyFriction();
    if (m_bGravity == 1)
        m_vImpulse += (g_vActorGravity + m_vFriction) * m_fTimeStep;
    m_vVelocity += m_vImpulse;

    // Each axis is swept on its own: a blocked axis stops while the others go on.
    m_vLocation = pDealer->SweepMove(m_vLocation, ORVVector3(0, 0, kStepHeight));
    // Kept aside because m_vVelocity is narrowed to one axis before each move.
    const ORVVector3 v = m_vVelocity;
    ORVVector3 vLeftX(0, 0, 0);
    ORVVector3 vLeftY(0, 0, 0);
    ORVVector3 vLeftZ(0, 0, 0);
    m_vVelocity = ORVVector3(v.x, 0, 0);
    const ORVVector3 vFreeX = MoveX(&vLeftX);
    MoveLocation(vFreeX.x, vFreeX.y, vFreeX.z);
    m_vVelocity = ORVVector3(0, v.y, 0);
    const ORVVector3 vFreeY = MoveY(&vLeftY);
    MoveLocation(vFreeY.x, vFreeY.y, vFreeY.z);
    // The drop undoes the lift: on a ledge 10 units high it ends after 5, with the character
    // standing on top.
    m_vLocation = pDealer->SweepMove(m_vLocation, ORVVector3(0, 0, -kStepHeight));
    m_vVelocity = ORVVector3(0, 0, v.z);
    const ORVVector3 vFreeZ = MoveZ(&vLeftZ);
    MoveLocation(vFreeZ.x, vFreeZ.y, vFreeZ.z);
    // The remainders of the three moves together are the velocity the next step starts from.
    m_vVelocity = vLeftX + vLeftY + vLeftZ;

    SetVisualPosition(m_vLocation.x, m_vLocation.y, m_vLocation.z);
    SetVisualRotation(m_vAngles.x, m_vAngles.y, m_vAngles.z);
    TransformTree();
    // Cleared so that a jump or push is not added again on the next step.
    m_vImpulse = ORVVector3(0, 0, 0);
}

void QXFChr::MoveForward()
{
    // The drive is 0.75 * 30 = 22.5 along the facing. Being assigned, it replaces a jump or push
    // made earlier in the same tick.
    m_vImpulse = m_vFacing * (GetMoveSpeed() * kDriveFactor);
    QXFChrAction run;
    run.nKind = QXFCA_RUN;
    SetAction(run);
}

void QXFChr::TurnAround()
{
    m_vAngles.z += std::numbers::pi_v<float>;
    // The container gets the new angle when Step next copies m_vAngles.
    UpdateFacing();
}

void QXFChr::TurnLeft()
{
    m_vAngles.z += kTurnStep;
    UpdateFacing();
    m_vVelocity = TurnedZ(m_vVelocity, kTurnStep);
    TransformTree();
}

void QXFChr::TurnRight()
{
    m_vAngles.z -= kTurnStep;
    UpdateFacing();
    m_vVelocity = TurnedZ(m_vVelocity, -kTurnStep);
    TransformTree();
}

void QXFChr::SetFacing(float a_fZ)
{
    // Taken before the base call changes the facing: it turns the velocity back to the character's
    // own frame, and the new heading then turns it out again.
    const ORVMatrix mInverse = ~m_mFacing;
    QXActorObj::SetFacing(a_fZ);
    m_vVelocity = TurnedZ(mInverse * m_vVelocity, a_fZ);
    TransformTree();
}

void QXFChr::FaceToward(float a_fDX, float a_fDY, float a_fDZ)
{
    FaceDirection(a_fDX, a_fDY, a_fDZ);
}

void QXFChr::JumpUp()
{
    m_vImpulse += ORVVector3(0, 0, kJumpImpulse);
}

void QXFChr::PushForward()
{
    m_vImpulse += m_vFacing * kPushImpulse;
}

void QXFChr::Stop()
{
    m_vImpulse = ORVVector3(0, 0, 0);
    // Both are cleared, since a leftover impulse would become velocity again in the next step.
    m_vVelocity = ORVVector3(0, 0, 0);
    QXFChrAction stand;
    stand.nKind = QXFCA_STAND;
    SetAction(stand);
}
