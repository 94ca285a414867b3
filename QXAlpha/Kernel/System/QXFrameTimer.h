// The global frame timer: calls one callback at a fixed interval of timeGetTime milliseconds,
// stepped like the job manager's jobs (waits for the interval unless free-run is on, at most five
// calls per update, further backlog dropped). Main thread only.
#pragma once

#include <cstdint>

using FRAMETIMERPROC = void (*)();

// Resets the state (interval 0, running, time scale 1) and seeds the random numbers with the
// calendar time.
void InitFrameTimer();
// The interval in ms and the callback (may be null); restarts the timer.
void SetFrameTimer(uint32_t a_dwInterval, FRAMETIMERPROC a_pCallback);
// Restarts from now with nothing accumulated and nothing paused.
void ResetFrameTimer();
// Once a frame: waits for the interval (unless free-run), runs the callback as often as the
// elapsed time asks (at most five times) and returns the total elapsed ms.
uint32_t UpdateFrameTimer();
void PauseFrameTimer();
// The time spent paused is left out of the next step.
void ResumeFrameTimer();
// Interval 0: each update then calls the callback five times.
void StopFrameTimer();
