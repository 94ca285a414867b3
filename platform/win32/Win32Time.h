// The millisecond clock and sleeps.
#pragma once

#include <cstdint>

// Milliseconds of a steady clock, as an unsigned 32-bit value that wraps after about 49.7 days;
// callers subtract readings in unsigned 32-bit arithmetic, which stays right across the wrap.
uint32_t timeGetTime();
// The same clock unwrapped: milliseconds as 64 bits. Movies keep their pace by it, so that whatever
// steps the game's clock steps them too.
uint64_t ClockMilliseconds();

// Suspends the calling thread for at least the given milliseconds.
void Sleep(uint32_t a_dwMilliseconds);

// Tests replace the clock with their own (milliseconds, any epoch); null restores the steady clock.
// Either way the clock then reads its source as it is.
using ClockSource = uint64_t (*)();
void SetClockSource(ClockSource a_pSource);

// While the clock is held it stands still but for StepClock, whatever time passes: what steps it
// decides how much time every reader sees go by. Released, it runs on from where it stood at its
// source's pace, so that no reader sees it go back. Holding a held clock, releasing a running one
// and stepping a running one do nothing.
void HoldClock(bool a_bHold);
bool IsClockHeld();
void StepClock(uint32_t a_dwMilliseconds);
