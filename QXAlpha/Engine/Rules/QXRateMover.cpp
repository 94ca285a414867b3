#include "QXAlpha/Engine/Rules/QXRateMover.h"

#include "platform/pivrel/Exception.h"

namespace {

// The farthest the linear approach moves in one tick.
constexpr float kMaxLinearStep = 2.0f;

}  // namespace

QXRateMover::QXRateMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXMover(a_fX, a_fY, a_fZ, a_pDealer, a_pParent, a_ID), m_fRate(0), m_vGoal(0, 0, 0)
{}

void QXRateMover::SetGoal(float a_fX, float a_fY, float a_fZ, float a_fRate)
{
    ASSERT(a_fRate > 0.0f);
    m_bRunning = 1;
    m_vGoal = ORVVector3(a_fX, a_fY, a_fZ);
    m_fRate = a_fRate;
}

void QXRateMover::Step()
{
    ORVVector3 vDelta = m_vGoal - m_vValue;
    const float fLength = vDelta.Length();
    vDelta.Normalize();
    m_vStep = vDelta * (fLength / m_fRate);
    m_vStep = FilterValue(m_vStep);
    m_vValue += m_vStep;
}

ORVVector3 QXRateMover::FilterValue(const ORVVector3& a_rStep)
{
    ORVVector3 vDelta = m_vGoal - m_vValue;
    const float fDistance = vDelta.Length();
    if (fDistance >= m_fRate)
        return a_rStep;
    // The last stretch is the remainder itself, not the direction scaled back by its length: the
    // rounding of that product could leave the value a hair short and the mover running for ever.
    if (fDistance <= kMaxLinearStep)
        return vDelta;
    vDelta.Normalize();
    return vDelta * kMaxLinearStep;
}

void QXRateMover::Advance()
{
    Step();
    if (m_vValue == m_vGoal)
        m_bRunning = 0;
}
