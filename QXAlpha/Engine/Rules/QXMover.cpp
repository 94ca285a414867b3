/*
 * Moves a three-component value by a step on each unpaused tick. Process calls the virtual
 * Advance, which runs the virtual Step and then clamps the step, so a derived mover can replace
 * either part. The clamp follows the move: it limits what the next tick starts from, not the move
 * just made.
 */
#include "QXAlpha/Engine/Rules/QXMover.h"

QXMover::QXMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXRuleObject(a_pDealer, a_pParent, a_ID),
      m_bRunning(1),
      m_vStep(0, 0, 0),
      m_vAcceleration(0, 0, 0),
      m_nFlags(0),
      m_vLower(0, 0, 0),
      m_vUpper(0, 0, 0),
      m_vValue(a_fX, a_fY, a_fZ)
{}

void QXMover::Process()
{
    QXRuleObject::Process();
    if (IsPaused())
        return;
    Advance();
}

void QXMover::GetValue(float& a_rX, float& a_rY, float& a_rZ) const
{
    a_rX = m_vValue.x;
    a_rY = m_vValue.y;
    a_rZ = m_vValue.z;
}

int32_t QXMover::IsDone()
{
    // The base mover is done at once: Advance makes one step and stops.
    return 1;
}

void QXMover::Accelerate()
{
    if (m_nFlags & QXMOVER_ACCEL_MULTIPLY) {
        m_vStep.x *= m_vAcceleration.x;
        m_vStep.y *= m_vAcceleration.y;
        m_vStep.z *= m_vAcceleration.z;
    } else if (m_nFlags & QXMOVER_ACCEL_ADD) {
        m_vStep += m_vAcceleration;
    }
}

void QXMover::ClampStep()
{
    float* pStep[3] = {&m_vStep.x, &m_vStep.y, &m_vStep.z};
    const float lower[3] = {m_vLower.x, m_vLower.y, m_vLower.z};
    const float upper[3] = {m_vUpper.x, m_vUpper.y, m_vUpper.z};
    for (int i = 0; i < 3; ++i) {
        if (*pStep[i] < lower[i])
            *pStep[i] = lower[i];
        if (*pStep[i] > upper[i])
            *pStep[i] = upper[i];
    }
}

void QXMover::Step()
{
    Accelerate();
    m_vStep = FilterValue(m_vStep);
    m_vValue += m_vStep;
}

ORVVector3 QXMover::FilterValue(const ORVVector3& a_rStep)
{
    return a_rStep;
}

void QXMover::Advance()
{
    if (m_bRunning == 0)
        return;
    Step();
    ClampStep();
    if (IsDone())
        m_bRunning = 0;
}

QXAccelMover::QXAccelMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXMover(a_fX, a_fY, a_fZ, a_pDealer, a_pParent, a_ID), m_vIncrement(0, 0, 0), m_nFramesLeft(0)
{}

void QXAccelMover::SetParams(float a_fIncX, float a_fIncY, float a_fIncZ, int32_t a_nFrames, float a_fStepX,
                             float a_fStepY, float a_fStepZ, float a_fAccX, float a_fAccY, float a_fAccZ,
                             int32_t a_nFlags)
{
    m_vIncrement = ORVVector3(a_fIncX, a_fIncY, a_fIncZ);
    m_nFramesLeft = a_nFrames;
    m_vStep = ORVVector3(a_fStepX, a_fStepY, a_fStepZ);
    m_vAcceleration = ORVVector3(a_fAccX, a_fAccY, a_fAccZ);
    m_nFlags = a_nFlags;
}

void QXAccelMover::Step()
{
    // The increment goes in before the acceleration rule. With flag 4, acceleration 2, step 0 and
    // increment 3 the value moves by 6; limits of 0 then clear the step.
    m_vStep += m_vIncrement;
    QXMover::Step();
}

void QXAccelMover::Advance()
{
    // Counted before the step: with 3 frames the third call still moves the value, then clears the
    // flag. A count of 0 or less also moves once.
    --m_nFramesLeft;
    Step();
    ClampStep();
    if (m_nFramesLeft <= 0)
        m_bRunning = 0;
}
