// While one lives, the game's jobs tick once a frame without waiting for the clock: a test that runs
// the game through its frames sees each tick take exactly what the test did before it, however
// slow or loaded the machine is.
#pragma once

#include "QXAlpha/Kernel/System/QXJobManager.h"

class SteppedClock {
public:
    SteppedClock() { g_JobManager.SetSteppedClock(1); }
    ~SteppedClock() { g_JobManager.SetSteppedClock(0); }
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;
};
