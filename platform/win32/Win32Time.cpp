#include "platform/win32/Win32Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<ClockSource> g_pClockSource{nullptr};

uint64_t SteadyMilliseconds()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}
}  // namespace

uint32_t timeGetTime()
{
    return static_cast<uint32_t>(ClockMilliseconds());
}

uint64_t ClockMilliseconds()
{
    const ClockSource pSource = g_pClockSource.load();
    return pSource != nullptr ? pSource() : SteadyMilliseconds();
}

void Sleep(uint32_t a_dwMilliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(a_dwMilliseconds));
}

void SetClockSource(ClockSource a_pSource)
{
    g_pClockSource.store(a_pSource);
}
