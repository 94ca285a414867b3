#include "platform/win32/Win32Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {
std::atomic<TimeSource> g_pTimeSource{nullptr};
}

uint32_t timeGetTime()
{
    if (const TimeSource pSource = g_pTimeSource.load())
        return pSource();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SetTimeSource(TimeSource a_pSource)
{
    g_pTimeSource.store(a_pSource);
}

void Sleep(uint32_t a_dwMilliseconds)
{
    if (a_dwMilliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(a_dwMilliseconds));
}
