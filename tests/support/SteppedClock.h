// While one lives, the game's jobs tick once a frame without waiting for the clock: a test that runs
// the game through its frames sees each tick take exactly what the test did before it, however
// slow or loaded the machine is. The game's clock goes on only by those ticks (a tick's interval
// each, QXJobManager::Update), so what keeps time by it keeps the ticks' pace however fast or slow
// the frames are; ticks run by hand, without Update, leave it standing. The clock is the process's
// own: at its end the guard leaves it as it found it, held when an outer holder holds it, and an
// assertion that leaves the test early leaves no clock held behind.
#pragma once

#include "QXAlpha/Kernel/System/QXJobManager.h"

class SteppedClock {
public:
    SteppedClock() : m_bWasStepped(QXJobManager::IsSteppedClock()) { QXJobManager::SetSteppedClock(1); }
    ~SteppedClock() { QXJobManager::SetSteppedClock(m_bWasStepped); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

private:
    int32_t m_bWasStepped;
};
