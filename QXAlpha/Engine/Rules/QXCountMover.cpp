#include "QXAlpha/Engine/Rules/QXCountMover.h"

#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cmath>

QXCountMover::QXCountMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID)
    : QXMover(a_fX, a_fY, a_fZ, a_pDealer, a_pParent, a_ID),
      m_pTable(nullptr),
      m_nCount(0),
      m_nIndex(0),
      m_nRuns(0),
      m_nRunsDone(0),
      m_fInitialAcceleration(0),
      m_fInitialStep(0),
      m_bKeepSpeed(0),
      m_bPingPong(0),
      m_nDirection(1),
      m_bLegDone(0),
      m_nSourceX(0),
      m_nSourceY(0),
      m_nSourceZ(0)
{}

void QXCountMover::SetParams(int32_t a_nCount, const QXCountPair* a_pTable, float a_fStep, float a_fAcceleration,
                             int32_t a_nFlags, int32_t a_nRuns, int32_t a_bKeepSpeed, int32_t a_bPingPong,
                             int32_t a_nSourceX, int32_t a_nSourceY, int32_t a_nSourceZ)
{
    // Every step reads the record at the index, which stays inside 0 to count - 1.
    ASSERT(a_nCount > 0 && a_pTable != NULL);
    m_nCount = a_nCount;
    m_pTable = a_pTable;
    m_nIndex = 0;
    m_vLower = ORVVector3(0, 0, 0);
    m_vUpper = ORVVector3(static_cast<float>(a_nCount), 0, 0);
    m_vStep = ORVVector3(a_fStep, 0, 0);
    m_vAcceleration = ORVVector3(a_fAcceleration, 0, 0);
    m_fInitialStep = a_fStep;
    m_fInitialAcceleration = a_fAcceleration;
    m_nFlags = a_nFlags;
    m_nRuns = a_nRuns;
    m_nRunsDone = 0;
    m_bKeepSpeed = a_bKeepSpeed;
    m_bPingPong = a_bPingPong;
    m_nDirection = 1;
    m_bLegDone = 0;
    m_nSourceX = a_nSourceX;
    m_nSourceY = a_nSourceY;
    m_nSourceZ = a_nSourceZ;
}

int32_t QXCountMover::IsDone()
{
    return m_nDirection == 1 ? m_nIndex == m_nCount - 1 : m_nIndex == 0;
}

float QXCountMover::Source(int32_t a_nSource, float a_fCurrent) const
{
    if (a_nSource == QXCOUNT_SOURCE_FIRST)
        return static_cast<float>(m_pTable[m_nIndex].nFirst);
    if (a_nSource == QXCOUNT_SOURCE_SECOND)
        return static_cast<float>(m_pTable[m_nIndex].nSecond);
    return a_fCurrent;
}

void QXCountMover::Step()
{
    Accelerate();
    // The index moves no further than the table is long: a step grown past that (a multiplying
    // acceleration runs away) is cut there before it becomes a whole number, and one that is no
    // number at all moves nothing.
    const float fLimit = static_cast<float>(m_nCount);
    const float fStep = std::isnan(m_vStep.x) ? 0.0f : std::clamp(m_vStep.x, -fLimit, fLimit);
    m_nIndex += static_cast<int32_t>(fStep);
    // Both ends, whatever the direction: an acceleration against the direction of travel turns the
    // step round, and the index must still name a record of the table.
    if (m_nIndex >= m_nCount)
        m_nIndex = m_nCount - 1;
    if (m_nIndex < 0)
        m_nIndex = 0;
    m_vValue.x = Source(m_nSourceX, m_vValue.x);
    m_vValue.y = Source(m_nSourceY, m_vValue.y);
    m_vValue.z = Source(m_nSourceZ, m_vValue.z);
}

void QXCountMover::NextLeg()
{
    const bool bForward = m_nDirection == 1;
    if (m_bPingPong == 1) {
        if (m_bKeepSpeed == 1)
            m_vStep.x = -m_vStep.x;
        else
            m_vStep.x = bForward ? -m_fInitialStep : m_fInitialStep;
        m_vAcceleration.x = bForward ? -m_fInitialAcceleration : m_fInitialAcceleration;
        m_nDirection = bForward ? 0 : 1;
        return;
    }
    if (m_bKeepSpeed != 1) {
        m_vStep.x = m_fInitialStep;
        m_vAcceleration.x = m_fInitialAcceleration;
    }
    m_nIndex = 0;
}

void QXCountMover::Advance()
{
    if (m_bRunning == 0)
        return;
    if (m_bLegDone == 1) {
        if (m_nRunsDone >= m_nRuns) {
            m_bRunning = 0;
            return;
        }
        m_bLegDone = 0;
        ++m_nRunsDone;
        NextLeg();
    }
    Step();
    if (IsDone())
        m_bLegDone = 1;
}
