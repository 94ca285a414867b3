// The watchdog thread: ends the process at once (exit code 0, no shut-down) when Alt and Delete
// are held together, so that a game stuck in its frame loop can be left during development.
//
// On Windows the watchdog read the hardware key state and so caught any hang. Here it reads the
// window layer's key state, which the main thread's message pump publishes atomically: it sees
// the keys as of the last pump, so it catches a game that still pumps (a frame loop that never
// ends) but not one stuck without pumping.
#pragma once

#include <cstdint>

// Starts the thread when it is not running; without a thread the game runs on without it.
void StartWatchdog();
// Tells the thread to stop and joins it; it wakes at once, so this takes well under 100 ms.
void StopWatchdog();
int32_t IsWatchdogRunning();
