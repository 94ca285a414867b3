/*
 * Moves a body through the world one tick at a time and keeps its facing matrix and vector in step
 * with its three angles. In a tick, friction, gravity and the pending impulse go into the
 * velocity, the dealer's sweep cuts it axis by axis and then as a whole, and what is left free
 * moves the location. Turns and looks end in SetFacing, which rebuilds the facing; code that
 * writes m_vAngles directly must call UpdateFacing itself.
 */
#include "QXAlpha/Engine/Actors/QXActorObj.h"

#include <algorithm>
#include <cmath>

#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "platform/pivrel/Exception.h"

const ORVVector3 g_vActorGravity(0.0f, 0.0f, -0.981f);

namespace {

// A move of one tick is the velocity times this.
constexpr float kTickMove = 0.03f;
constexpr float kFrictionFactor = -0.002f;
constexpr float kDriveSpeed = 3.0f;
constexpr float kTurnStep = 0.1f;
constexpr int32_t kProbeCapacity = 8;
constexpr float kTwoPi = 6.2831855f;
// Shorter horizontal offsets have no direction worth turning to.
constexpr float kMinHorizontal = 0.0001f;

// The facing angle that looks along (x, y): 0 faces -Y, a quarter turn faces +X. False when the
// offset is too short to give a direction.
bool FacingAngle(float a_fX, float a_fY, float& a_rAngle)
{
    const float fLength = std::sqrt(a_fX * a_fX + a_fY * a_fY);
    // Written as a negation so that a NaN length fails too.
    if (!(fLength > kMinHorizontal))
        return false;
    const float fCos = std::clamp(-a_fY / fLength, -1.0f, 1.0f);
    const float fAngle = std::acos(fCos);
    // acos covers only half a turn, so the sign of x picks the side: (1, 0) gives 1.571, (-1, 0)
    // gives 6.283 - 1.571 = 4.712.
    a_rAngle = a_fX >= 0.0f ? fAngle : kTwoPi - fAngle;
    return true;
}

}  // namespace

QXActorObj::QXActorObj(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXRuleObject(a_pDealer, a_pParent, a_ID),
      m_vBaseForward(0, -1, 0),
      m_vAngles(0, 0, 0),
      m_vFacing(0, -1, 0),
      m_vLocation(0, 0, 0),
      m_vFriction(0, 0, 0),
      m_vImpulse(0, 0, 0),
      m_vVelocity(0, 0, 0),
      m_fBounce(0.5f),
      m_nOption2(0),
      m_fTimeStep(100.0f),
      m_nSweepOption(0),
      m_bGravity(1),
      m_vDrive(0, 0, 0)
{
    // The initializer list leaves out m_mFacing; this builds it from the zero angles.
    UpdateFacing();
}

void QXActorObj::Process()
{
    QXRuleObject::Process();
    if (IsPaused())
        return;
    PhysicsStep();
}

void QXActorObj::Transform()
{
    SetVisualPosition(m_vLocation.x, m_vLocation.y, m_vLocation.z);
    SetVisualRotation(m_vAngles.x, m_vAngles.y, m_vAngles.z);
    QXRuleObject::Transform();
}

int QXActorObj::OnReceive(QXGameObj2*, int, QXMsgArg, QXMsgArg)
{
    return 0;
}

void QXActorObj::UpdateFacing()
{
    ORVMatrix mRotation;
    m_mFacing.SetIdentity();
    mRotation.SetRotateZ(m_vAngles.z);
    m_mFacing *= mRotation;
    mRotation.SetRotateX(m_vAngles.x);
    m_mFacing *= mRotation;
    mRotation.SetRotateY(m_vAngles.y);
    m_mFacing *= mRotation;
    m_vFacing = m_mFacing * m_vBaseForward;
}

void QXActorObj::PhysicsStep()
{
    ApplyFriction();
    // Friction enters here as well, so an actor without gravity is not slowed. At time step 100 it
    // takes a fifth of the velocity: 10 loses 2.
    if (m_bGravity == 1)
        m_vImpulse += (g_vActorGravity + m_vFriction) * m_fTimeStep;
    m_vVelocity += m_vImpulse;

    ORVVector3 vOutX(0, 0, 0);
    ORVVector3 vOutY(0, 0, 0);
    ORVVector3 vOutZ(0, 0, 0);
    const ORVVector3 vFreeX = MoveX(&vOutX);
    const ORVVector3 vFreeY = MoveY(&vOutY);
    const ORVVector3 vFreeZ = MoveZ(&vOutZ);
    // SweepAll reads m_vVelocity, so for that call it holds the joined free parts: axes that are
    // free one by one may be blocked together. The velocity kept for the next tick is the sum of
    // the axis sweeps' outputs.
    m_vVelocity = ORVVector3(vFreeX.x, vFreeY.y, vFreeZ.z);
    const ORVVector3 vFree = SweepAll();
    m_vVelocity = vOutX + vOutY + vOutZ;
    m_vLocation += vFree * kTickMove;

    SetVisualPosition(m_vLocation.x, m_vLocation.y, m_vLocation.z);
    SetVisualRotation(m_vAngles.x, m_vAngles.y, m_vAngles.z);
    TransformTree();
    m_vImpulse = ORVVector3(0, 0, 0);
}

ORVVector3 QXActorObj::Sweep(const ORVVector3& a_rMove, ORVVector3* a_pOut)
{
    QXDealer* pDealer = dynamic_cast<QXDealer*>(m_pDealer);
    ASSERT(pDealer != NULL);
    ORVVector3 probes[kProbeCapacity];
    const int32_t nProbes = std::clamp(GetProbePoints(probes, kProbeCapacity), 0, kProbeCapacity);
    // SweepAll passes m_vVelocity itself as a_rMove; the copy keeps the dealer's pointer off it.
    ORVVector3 vMove = a_rMove;
    return pDealer->SweepMoveBounce(this, probes, nProbes, m_vLocation, a_pOut, &vMove, m_fBounce, m_nSweepOption);
}

void QXActorObj::MoveForward()
{
    m_vDrive = m_vFacing * kDriveSpeed;
}

void QXActorObj::MoveBackward()
{
    m_vDrive = -m_vFacing * kDriveSpeed;
}

void QXActorObj::TurnPlus()
{
    // The angle is not wrapped: 6.2 becomes 6.3, past a full turn.
    SetFacing(m_vAngles.z + kTurnStep);
}

void QXActorObj::TurnMinus()
{
    SetFacing(m_vAngles.z - kTurnStep);
}

void QXActorObj::SetFacing(float a_fZ)
{
    m_vAngles.z = a_fZ;
    UpdateFacing();
    TransformTree();
}

void QXActorObj::SetAngleX(float a_fX)
{
    m_vAngles.x = a_fX;
    UpdateFacing();
    TransformTree();
}

void QXActorObj::SetAngleY(float a_fY)
{
    m_vAngles.y = a_fY;
    UpdateFacing();
    TransformTree();
}

void QXActorObj::ApplyFriction()
{
    m_vFriction = m_vVelocity * kFrictionFactor;
}

int32_t QXActorObj::GetProbePoints(ORVVector3*, int32_t)
{
    return 0;
}

void QXActorObj::MoveLocation(float a_fX, float a_fY, float a_fZ)
{
    // No sweep here: the move is taken whole, whatever stands in the way.
    m_vLocation += ORVVector3(a_fX, a_fY, a_fZ) * kTickMove;
}

void QXActorObj::LookAt(float a_fX, float a_fY, float a_fZ)
{
    const ORVVector3 vOffset = ORVVector3(a_fX, a_fY, a_fZ) - m_vLocation;
    float fAngle = 0.0f;
    if (FacingAngle(vOffset.x, vOffset.y, fAngle))
        SetFacing(fAngle);
}

void QXActorObj::FaceDirection(float a_fX, float a_fY, float)
{
    float fAngle = 0.0f;
    if (FacingAngle(a_fX, a_fY, fAngle))
        SetFacing(fAngle);
}

void QXActorObj::LookAtActor(const QXActorObj* a_pActor)
{
    ASSERT(a_pActor != NULL);
    LookAt(a_pActor->m_vLocation.x, a_pActor->m_vLocation.y, a_pActor->m_vLocation.z);
}
