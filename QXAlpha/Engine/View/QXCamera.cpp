/*
 * Turns a position, a local direction, a distance and three angles into a view matrix. Update
 * derives the direction vectors, LookAt has the renderer build the matrix and reads it back, and
 * BuildFrustum takes the screen's up direction from the result, so they must run in that order.
 * The movers shift the position along vectors left by the last rebuild.
 */
#include "QXAlpha/Engine/View/QXCamera.h"

#include <cmath>

#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"

QXCamera* g_pCamera = nullptr;

namespace {

// A quarter turn as a 32-bit float: the steepest pitch.
constexpr float kMaxPitch = 1.5707964f;

}  // namespace

QXCamera::QXCamera(QXWorld* a_pWorld)
    : m_pWorld(a_pWorld),
      m_vPosition(0, 0, 0),
      m_vTarget(0, 0, 0),
      m_vLocalDirection(0, 0, 0),
      m_vOffset(0, 0, 0),
      m_vSide(0, 0, 0),
      m_vTurnedUp(0, 0, 0),
      m_vFront(0, 0, 0),
      m_vUp(0, 0, 1),
      m_vFrustumSide(0, 0, 0),
      m_vAngle(0, 0, 0),
      m_fDistance(0.0f),
      m_bDirty(1)
{
    m_mView.SetIdentity();
}

void QXCamera::Set(float a_fX, float a_fY, float a_fZ, float a_fDirX, float a_fDirY, float a_fDirZ, float a_fDistance)
{
    m_vPosition = ORVVector3(a_fX, a_fY, a_fZ);
    m_vLocalDirection = ORVVector3(a_fDirX, a_fDirY, a_fDirZ);
    m_fDistance = a_fDistance;
    Update();
}

void QXCamera::Update()
{
    ORVMatrix mTurn;
    ORVMatrix mFactor;
    mTurn.SetRotateZ(m_vAngle.z);
    mFactor.SetRotateX(m_vAngle.x);
    mTurn *= mFactor;
    mFactor.SetRotateY(m_vAngle.y);
    mTurn *= mFactor;

    m_vOffset = mTurn * m_vLocalDirection;
    m_vFront = m_vOffset;
    m_vOffset = m_vOffset * m_fDistance;
    m_vTurnedUp = mTurn * ORVVector3(0, 0, 1);
    // Taken before BuildFrustum can replace m_vFront. A turned up of (0, 0, 1) and a front of (0,
    // 1, 0) give (-1, 0, 0), so a positive MoveSide then goes toward negative X.
    m_vSide = m_vTurnedUp.Cross(m_vFront);
    m_vTarget = m_vPosition + m_vOffset;

    // With position (0, 0, 0), turned direction (0, 1, 0) and distance 10 the eye is (0, -10, 0),
    // while m_vTarget is (0, 10, 0).
    LookAt(m_vPosition - m_vOffset, m_vPosition);
    BuildFrustum();
    m_bDirty = 0;
}

void QXCamera::SetEye(float a_fX, float a_fY, float a_fZ)
{
    m_vPosition = ORVVector3(a_fX, a_fY, a_fZ);
    m_bDirty = 1;
}

void QXCamera::SetUp(float a_fX, float a_fY, float a_fZ)
{
    m_vUp = ORVVector3(a_fX, a_fY, a_fZ);
    m_bDirty = 1;
}

void QXCamera::SetTarget(float a_fX, float a_fY, float a_fZ)
{
    m_vTarget = ORVVector3(a_fX, a_fY, a_fZ);
    // Here the position is the eye itself; a later Update puts the eye behind it again and
    // overwrites this target.
    LookAt(m_vPosition, m_vTarget);
    BuildFrustum();
    m_bDirty = 0;
}

void QXCamera::LookAt(const ORVVector3& a_rEye, const ORVVector3& a_rCenter)
{
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvPushMatrix();
    // Identity first, so that the matrix read back holds the view alone; push and pop preserve the
    // caller's model-view matrix.
    gOrvel->orvLoadIdentity();
    gOrvel->orvLookAt(a_rEye.x, a_rEye.y, a_rEye.z, a_rCenter.x, a_rCenter.y, a_rCenter.z, m_vUp.x, m_vUp.y, m_vUp.z);
    GetModelViewMatrix(m_mView.m);
    gOrvel->orvPopMatrix();
}

void QXCamera::Apply()
{
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvMultMatrixf(m_mView.m);
}

void QXCamera::ApplyMatrix(const ORVMatrix& a_rMatrix)
{
    if (m_bDirty == 1)
        Update();
    gOrvel->orvMatrixMode(GL_MODELVIEW);
    gOrvel->orvMultMatrixf(a_rMatrix.m);
}

void QXCamera::Rotate(float a_fPitch, float, float a_fZ)
{
    const float fOldPitch = m_vAngle.x;
    m_vAngle.x -= a_fPitch;
    m_vAngle.z -= a_fZ;
    // The old pitch returns, not the limit: 1.5 with a_fPitch -0.2 would become 1.7, so it stays
    // 1.5.
    if (std::fabs(m_vAngle.x) > kMaxPitch)
        m_vAngle.x = fOldPitch;
    m_bDirty = 1;
}

void QXCamera::MoveForward(float a_fD)
{
    // With a world, BuildFrustum has left the screen's up direction in m_vFront and the step
    // follows that; without one it follows the turned direction.
    m_vPosition += m_vFront * a_fD;
    m_bDirty = 1;
}

void QXCamera::MoveBackward(float a_fD)
{
    m_vPosition -= m_vFront * a_fD;
    m_bDirty = 1;
}

void QXCamera::MoveSide(float a_fD)
{
    m_vPosition += m_vSide * a_fD;
    m_bDirty = 1;
}

void QXCamera::MoveSideBack(float a_fD)
{
    m_vPosition -= m_vSide * a_fD;
    m_bDirty = 1;
}

// Only the front and the frustum side are kept: no part of the game reads frustum corners.
void QXCamera::BuildFrustum()
{
    if (m_pWorld == nullptr)
        return;
    ORVVector3 vDirection = m_vTarget - m_vPosition;
    vDirection.Normalize();
    ORVMatrix mRotation = m_mView;
    mRotation.m[12] = mRotation.m[13] = mRotation.m[14] = 0.0f;
    // The screen's up direction in world coordinates.
    m_vFront = (~mRotation) * ORVVector3(0, 1, 0);
    m_vFrustumSide = m_vFront.Cross(vDirection);
}
