/*
 * Runs a strolling character as a small state machine ticked by Process: stopped, walking or
 * resting. Place has to come first, because it makes the time mover that Process and TurnAway
 * assert. StopAndPlay and TurnAway switch the wander flag that Process reads, while the mover
 * holds the current goal and supplies the position copied to the visual container. Headings come
 * from Heading, which both strolling and FaceToward use.
 */
#include "QXAlpha/Field/Actors/QXFActiveChr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Actors/QXFShadow.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kMoverTypeID = 4;
constexpr float kWalkSpeed = 0.9f;
constexpr int32_t kStrollChance = 40;
// Goal offsets run from -1.00 to +0.99 radii.
constexpr int32_t kStrollSpread = 200;

// The heading that looks along (x, y) from above, heading 0 facing -Y; false for a vertical or
// zero direction.
bool Heading(const ORVVector3& a_rD, float& a_rAngle)
{
    if (a_rD.x == 0.0f && a_rD.y == 0.0f)
        return false;
    // Rounding can push the quotient just past 1, where acos would give NaN, hence the clamp.
    const float fCos = std::clamp(-a_rD.y / std::sqrt(a_rD.x * a_rD.x + a_rD.y * a_rD.y), -1.0f, 1.0f);
    // acos covers only 0 to pi, so the sign of x picks the side: (1, 0) gives +pi/2 and (-1, 0)
    // gives -pi/2.
    a_rAngle = a_rD.x < 0.0f ? -std::acos(fCos) : std::acos(fCos);
    return true;
}

float StrollOffset(float a_fRadius)
{
    // With a radius of 50, a remainder of 0 gives -50 and 199 gives +49.5.
    return static_cast<float>(Rand() % kStrollSpread - kStrollSpread / 2) * 0.01f * a_fRadius;
}

}  // namespace

QXFActiveChr::QXFActiveChr(int32_t a_nObjID, int32_t a_nModel, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXFActiveObjBase(a_nObjID, a_pDealer, a_pParent, a_ID),
      m_vHome(0, 0, 0),
      m_vRotation(0, 0, 0),
      m_fRadius(0),
      m_bWander(1)
{
    m_pVChr = std::make_unique<QXVObs3Obj>(a_nModel, QX_ACT_STAND, m_pVObject.get(), QXOID_VOBS3);
    ASSERT(m_pVChr != NULL);
    m_pVChr->SetOwner(this);
    QXFAddShadow(m_pVObject.get());
}

QXFActiveChr::~QXFActiveChr() = default;

void QXFActiveChr::Place(float a_fRadius, float a_fX, float a_fY, float a_fZ, float a_fRX, float a_fRY, float a_fRZ)
{
    m_fRadius = a_fRadius;
    m_vHome = ORVVector3(a_fX, a_fY, a_fZ);
    m_vRotation = ORVVector3(a_fRX, a_fRY, a_fRZ);
    SetVisualPositionVec(m_vHome);
    SetVisualRotationVec(m_vRotation);
    TransformTree();
    m_pMover = std::make_unique<QXTimeMover>(a_fX, a_fY, a_fZ, nullptr, nullptr, kMoverTypeID);
    ASSERT(m_pMover != NULL);
    // At rest from the start, so the first tick may pick a stroll instead of finishing a move.
    m_pMover->Stop();
}

void QXFActiveChr::Process()
{
    QXRuleObject::Process();
    if (IsPaused())
        return;
    ASSERT(m_pMover != NULL);
    if (m_bWander == 0) {
        // A stroll cut short ends where the character stands once it resumes.
        m_pMover->SetGoalPoint(GetVisualPosition());
        return;
    }
    // The tick that ends a walk still returns here; the next one goes back to standing.
    if (m_pMover->IsActive()) {
        m_pMover->Advance();
        SetVisualPositionVec(m_pMover->GetValue());
        TransformTree();
        return;
    }
    m_bWalkingOff = 0;
    if (m_pVChr->GetAct() != QX_ACT_STAND)
        m_pVChr->SetAct(QX_ACT_STAND);
    if (Rand() % kStrollChance != 0)
        return;
    // Goals are measured from home, not from the current position, so repeated strolls cannot
    // drift away.
    ORVVector3 vGoal = m_vHome;
    vGoal.x += StrollOffset(m_fRadius);
    vGoal.y += StrollOffset(m_fRadius);
    WalkTo(vGoal);
    float fHeading = 0.0f;
    // A goal right at the current position has no heading, and the character keeps standing.
    if (Heading(vGoal - GetVisualPosition(), fHeading)) {
        SetVisualRotation(0, 0, fHeading);
        m_pVChr->SetAct(QX_ACT_WALK);
    }
}

void QXFActiveChr::WalkTo(const ORVVector3& a_rGoal)
{
    m_pMover->SetMotion(a_rGoal.x, a_rGoal.y, a_rGoal.z, kWalkSpeed, 0.0f, QXMOVER_ACCEL_ADD);
}

void QXFActiveChr::StopAndPlay(int32_t a_nAct)
{
    m_bWander = 0;
    m_bWalkingOff = 0;
    if (a_nAct == QX_ACT_STAND && m_pVChr->GetAct() == QX_ACT_STAND)
        return;
    m_pVChr->SetAct(a_nAct);
}

void QXFActiveChr::TurnAway()
{
    ASSERT(m_pMover != NULL);
    m_bWander = 1;
    const float fHeading = GetVisualRotation().z;
    SetVisualRotation(0, 0, fHeading + std::numbers::pi_v<float>);
    TransformTree();
    ORVMatrix mTurn;
    mTurn.SetRotateZ(fHeading);
    // Heading 0 faces -Y, so +Y turned by the old heading points behind the character, which is
    // straight ahead after the half turn.
    WalkTo(mTurn * ORVVector3(0, m_fRadius, 0) + GetVisualPosition());
    m_pVChr->SetAct(QX_ACT_WALK);
    m_bWalkingOff = 1;
}

void QXFActiveChr::FaceToward(float a_fX, float a_fY, float a_fZ)
{
    float fHeading = 0.0f;
    if (Heading(ORVVector3(a_fX, a_fY, a_fZ) - GetVisualPosition(), fHeading))
        SetVisualRotation(0, 0, fHeading);
    TransformTree();
}
