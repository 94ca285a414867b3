// Bounded waits on conditions. A test that waits for another thread, a device or a server polls
// what it waits for; the deadline is far beyond the wait's normal length, so that only a failure
// reaches it, however busy the machine is.
#pragma once

#include <functional>

// How long a wait may take before the test calls it a failure.
inline constexpr int kPatienceMs = 30000;

// Polls a_Done every few milliseconds for at most a_nMilliseconds; true when it turned true.
bool WaitFor(const std::function<bool()>& a_Done, int a_nMilliseconds = kPatienceMs);
