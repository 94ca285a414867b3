#include "platform/win32/Win32Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<ClockSource> g_pClockSource{nullptr};
// Any thread may read the clock; only one holds, steps and releases it.
std::atomic<bool> g_bHeld{false};
std::atomic<uint64_t> g_nHeldNow{0};
// What a running clock adds to its source's reading: where a release left it.
std::atomic<uint64_t> g_nOffset{0};

uint64_t SteadyMilliseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

uint64_t SourceMilliseconds()
{
    const ClockSource pSource = g_pClockSource.load();
    return pSource != nullptr ? pSource() : SteadyMilliseconds();
}
}  // namespace

uint32_t timeGetTime()
{
    return static_cast<uint32_t>(ClockMilliseconds());
}

uint64_t ClockMilliseconds()
{
    if (g_bHeld.load())
        return g_nHeldNow.load();
    // Unsigned: an offset that stands for going back wraps, and the sum comes out right.
    return SourceMilliseconds() + g_nOffset.load();
}

void Sleep(uint32_t a_dwMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(a_dwMilliseconds));
}

void SetClockSource(ClockSource a_pSource)
{
    g_pClockSource.store(a_pSource);
    g_nOffset.store(0);
}

void HoldClock(bool a_bHold)
{
    if (a_bHold == g_bHeld.load())
        return;
    if (a_bHold) {
        g_nHeldNow.store(ClockMilliseconds());
        g_bHeld.store(true);
    } else {
        // The offset first: a reader that sees the clock running sees it run on from here.
        g_nOffset.store(g_nHeldNow.load() - SourceMilliseconds());
        g_bHeld.store(false);
    }
}

bool IsClockHeld()
{
    return g_bHeld.load();
}

void StepClock(uint32_t a_dwMilliseconds)
{
    if (g_bHeld.load())
        g_nHeldNow.fetch_add(a_dwMilliseconds);
}
