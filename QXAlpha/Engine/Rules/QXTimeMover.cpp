/*
 * Carries a value along a straight line to a goal, tick by tick. SetGoal turns a time into a speed
 * and passes it to SetMotion, which aims step and acceleration; Advance then calls Step until the
 * value equals the goal. The path mover shares that step but, on reaching a point, takes the next
 * one as goal and aims again.
 */
#include "QXAlpha/Engine/Rules/QXTimeMover.h"

#include <algorithm>

#include "platform/pivrel/Exception.h"

QXTimeMover::QXTimeMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXMover(a_fX, a_fY, a_fZ, a_pDealer, a_pParent, a_ID), m_fAccelMagnitude(0), m_fSpeed(0), m_vGoal(0, 0, 0)
{}

void QXTimeMover::SetGoal(float a_fX, float a_fY, float a_fZ, int32_t a_nTime, float a_fAcceleration, int32_t a_nFlags)
{
    ASSERT(a_nTime > 0);
    // A distance of 30 in 10 ticks gives a speed of 3; a time of 0 would divide by zero.
    const float fSpeed = (ORVVector3(a_fX, a_fY, a_fZ) - m_vValue).Length() / static_cast<float>(a_nTime);
    SetMotion(a_fX, a_fY, a_fZ, fSpeed, a_fAcceleration, a_nFlags);
}

void QXTimeMover::SetMotion(float a_fX, float a_fY, float a_fZ, float a_fSpeed, float a_fAcceleration, int32_t a_nFlags)
{
    m_bRunning = 1;
    m_vGoal = ORVVector3(a_fX, a_fY, a_fZ);
    AimAtGoal(a_fSpeed, a_fAcceleration);
    m_nFlags = a_nFlags;
    m_fSpeed = a_fSpeed;
    m_fAccelMagnitude = a_fAcceleration;
}

void QXTimeMover::AimAtGoal(float a_fSpeed, float a_fAcceleration)
{
    ORVVector3 vDirection = m_vGoal - m_vValue;
    vDirection.Normalize();
    m_vStep = vDirection * a_fSpeed;
    m_vAcceleration = vDirection * a_fAcceleration;
}

void QXTimeMover::Step()
{
    Accelerate();
    // Tenths of the step are tried in turn; the first that reaches or passes the goal lands on it.
    const ORVVector3 vStart = m_vValue;
    ORVVector3 vBack = vStart - m_vGoal;
    vBack.Normalize();
    ORVVector3 vResult = vStart;
    // Ten additions of 0.1 come out just under 1.0, so the last try still runs, and the cast to
    // float makes it the full step.
    for (double dT = 0.0; dT <= 1.0; dT += 0.1) {
        const ORVVector3 vTry = vStart + m_vStep * static_cast<float>(dT);
        ORVVector3 vAhead = m_vGoal - vTry;
        vAhead.Normalize();
        // The product changes sign once the try passes the goal: from 8 to goal 10 with step 3,
        // 0.6 gives 9.8, still short, and 0.7 gives 10.1, so the value becomes 10.
        if (vAhead.Dot(vBack) >= 0.0f) {
            vResult = m_vGoal;
            break;
        }
        vResult = vTry;
    }
    m_vValue = vResult;
}

void QXTimeMover::Advance()
{
    if (m_bRunning == 0)
        return;
    Step();
    // Exact comparison works because Step assigns the goal itself on landing.
    if (m_vValue == m_vGoal)
        m_bRunning = 0;
}

QXPathMover::QXPathMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXTimeMover(a_fX, a_fY, a_fZ, a_pDealer, a_pParent, a_ID), m_nCount(0), m_nMode(0), m_nCurrent(0)
{}

void QXPathMover::SetPath(int32_t a_nCount, const ORVVector3* a_pPoints, int32_t a_nMode, float a_fSpeed,
                          float a_fAcceleration, int32_t a_nFlags)
{
    // The first point becomes the goal at once: an empty path has none.
    ASSERT(a_nCount > 0 && a_pPoints != NULL);
    m_pvTarget = std::make_unique<ORVVector3[]>(static_cast<size_t>(a_nCount));
    std::copy(a_pPoints, a_pPoints + a_nCount, m_pvTarget.get());
    m_nCount = a_nCount;
    m_bRunning = 1;
    m_nCurrent = 0;
    m_fSpeed = a_fSpeed;
    m_fAccelMagnitude = a_fAcceleration;
    m_nMode = a_nMode;
    m_nFlags = a_nFlags;
    m_vGoal = m_pvTarget[0];
    AimAtGoal(a_fSpeed, a_fAcceleration);
}

void QXPathMover::Advance()
{
    if (m_bRunning == 0)
        return;
    Step();
    if (m_vValue != m_vGoal)
        return;
    // What is left of the step at a point is dropped; the next stretch begins on the next tick.
    ++m_nCurrent;
    if (m_nCurrent >= m_nCount) {
        m_bRunning = 0;
        return;
    }
    m_vGoal = m_pvTarget[m_nCurrent];
    if (m_nMode == 1)
        AimAtGoal(m_vStep.Length(), m_vAcceleration.Length());
    else
        AimAtGoal(m_fSpeed, m_fAccelMagnitude);
}
