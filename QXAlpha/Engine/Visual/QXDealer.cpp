/*
 * Runs the tick of a scene's root: three countdowns, then a frame counter that stands still under
 * a pause or disable count. The notify handler and both sweeps give neutral answers for derived
 * dealers to override.
 */
#include "QXAlpha/Engine/Visual/QXDealer.h"

#include "QXAlpha/Engine/Base/Countdown.h"

QXDealer::QXDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID)
    : QXGameObj2(a_pParent, a_ID),
      m_bFinished(0),
      m_pJob(a_pJob),
      m_nHideCount(0),
      m_nDisableCount(0),
      m_nPauseCount(0),
      m_nFrame(0)
{
    SetFinished();
}

QXDealer::~QXDealer() = default;

void QXDealer::Process()
{
    // The countdowns run before the pause test, so a count that reaches 0 on this tick no longer
    // holds the frame counter back.
    CountDownFrames(m_nHideCount);
    CountDownFrames(m_nPauseCount);
    CountDownFrames(m_nDisableCount);
    if (IsPaused())
        return;
    ++m_nFrame;
}

int QXDealer::OnNotify(int, int, int, int, int)
{
    return 0;
}

ORVVector3 QXDealer::SweepMoveBounce(QXActorObj*, const ORVVector3*, int32_t, ORVVector3, ORVVector3*, ORVVector3*,
                                     float, int32_t)
{
    return ORVVector3(0, 0, 0);
}

ORVVector3 QXDealer::SweepMove(ORVVector3, ORVVector3)
{
    return ORVVector3(0, 0, 0);
}
