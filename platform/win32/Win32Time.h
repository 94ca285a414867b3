// The millisecond clock and sleeps.
#pragma once

#include <cstdint>

// Milliseconds from a steady clock, as an unsigned 32-bit value that wraps after about 49 days;
// callers compare readings by unsigned subtraction, which stays right across the wrap.
uint32_t timeGetTime();

// Tests replace the clock with their own; null restores the steady clock.
using TimeSource = uint32_t (*)();
void SetTimeSource(TimeSource a_pSource);

// Gives up the processor for at least the given milliseconds; 0 only yields.
void Sleep(uint32_t a_dwMilliseconds);
