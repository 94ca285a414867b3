/*
 * Turns clock time into callback calls at a fixed interval, with all state in one global record.
 * SetFrameTimer must come after InitFrameTimer, which clears the interval, and before the first
 * update, because it sets the time the first step is measured from. Each update waits, adds the
 * scaled time without pauses to an accumulator and spends it in whole intervals.
 */
#include "QXAlpha/Kernel/System/QXFrameTimer.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <thread>

#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/win32/Win32Time.h"

namespace {

constexpr int kMaxCallsPerUpdate = 5;
constexpr std::chrono::microseconds kWaitStep{100};

struct TFrameTimer {
    uint32_t dwInterval = 0;
    FRAMETIMERPROC pCallback = nullptr;
    uint32_t dwNow = 0;
    uint32_t dwLastTime = 0;
    uint32_t dwAccTime = 0;
    int32_t bPaused = 0;
    uint32_t dwPauseStart = 0;
    uint32_t dwPausedTime = 0;
    float fTimeScale = 1.0f;
    float fRate = 0.0f;
    uint32_t dwTotal = 0;
};

TFrameTimer g_FrameTimer;

}  // namespace

void InitFrameTimer()
{
    TFrameTimer& t = g_FrameTimer;
    t.dwNow = timeGetTime();
    t.dwTotal = 0;
    SeedRand(static_cast<uint32_t>(std::time(nullptr)));
    t.dwInterval = 0;
    t.bPaused = 0;
    t.fTimeScale = 1.0f;
}

void SetFrameTimer(uint32_t a_dwInterval, FRAMETIMERPROC a_pCallback)
{
    g_FrameTimer.dwInterval = a_dwInterval;
    g_FrameTimer.pCallback = a_pCallback;
    ResetFrameTimer();
}

void ResetFrameTimer()
{
    TFrameTimer& t = g_FrameTimer;
    t.dwLastTime = timeGetTime();
    t.dwPauseStart = 0;
    t.dwPausedTime = 0;
    t.dwAccTime = 0;
}

uint32_t UpdateFrameTimer()
{
    TFrameTimer& t = g_FrameTimer;
    // Unsigned arithmetic throughout, so the wait and the step stay right across the clock's wrap.
    t.dwNow = timeGetTime();
    // Paused time is added on the right, not subtracted on the left, where it could go below zero.
    // With interval 40 and 5 left over, 35 ms still waits and 36 ms goes on.
    while (t.dwNow - t.dwLastTime + t.dwAccTime <= t.dwInterval + t.dwPausedTime && g_bFreeRun == 0) {
        std::this_thread::sleep_for(kWaitStep);
        t.dwNow = timeGetTime();
    }

    const uint32_t dwElapsed = t.dwNow - t.dwLastTime;
    // A pause that began before the last update may be longer than this step; it takes the step
    // to 0, never below.
    const uint32_t dwRunning = dwElapsed > t.dwPausedTime ? dwElapsed - t.dwPausedTime : 0;
    const float fStep = static_cast<float>(dwRunning) * t.fTimeScale;
    // Converting a float of 2^32 or more to uint32_t is undefined, hence the cap.
    t.dwAccTime += fStep < 4294967296.0f ? static_cast<uint32_t>(fStep) : UINT32_MAX;
    t.dwPausedTime = 0;
    t.fRate = dwElapsed != 0 ? 1000.0f / static_cast<float>(dwElapsed) : 0.0f;

    int nCalls = 0;
    // With interval 40 and 130 accumulated this makes three calls and keeps 10 for the next
    // update.
    while (nCalls < kMaxCallsPerUpdate && t.dwAccTime >= t.dwInterval) {
        if (t.pCallback != nullptr)
            t.pCallback();
        t.dwAccTime -= t.dwInterval;
        ++nCalls;
    }
    // A frame longer than five intervals loses the time beyond them.
    if (nCalls == kMaxCallsPerUpdate)
        t.dwAccTime = 0;

    t.dwLastTime = t.dwNow;
    // The total includes paused time, unlike the accumulator.
    t.dwTotal += dwElapsed;
    return t.dwTotal;
}

void PauseFrameTimer()
{
    if (g_FrameTimer.bPaused)
        return;
    g_FrameTimer.dwPauseStart = timeGetTime();
    g_FrameTimer.bPaused = 1;
}

void ResumeFrameTimer()
{
    if (!g_FrameTimer.bPaused)
        return;
    // Added up, because several pauses may fall between two updates.
    g_FrameTimer.dwPausedTime += timeGetTime() - g_FrameTimer.dwPauseStart;
    g_FrameTimer.bPaused = 0;
}

void StopFrameTimer()
{
    g_FrameTimer.dwInterval = 0;
}
