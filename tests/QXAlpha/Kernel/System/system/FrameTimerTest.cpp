#include "QXAlpha/Kernel/System/QXFrameTimer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/win32/Win32Time.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

std::atomic<uint64_t> g_nClock{1000};
int g_nCalls = 0;

uint64_t FakeClock()
{
    return g_nClock.load();
}

// Every reading moves the clock on by 1 ms, so a wait for the interval ends by itself.
uint64_t RunningClock()
{
    return g_nClock.fetch_add(1);
}

void CountCall()
{
    ++g_nCalls;
}

class SystemFrameTimer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bFreeRun = g_bFreeRun;
        g_bFreeRun = 1;
        g_nClock = 1000;
        g_nCalls = 0;
        SetClockSource(&FakeClock);
        InitFrameTimer();
        SetFrameTimer(10, &CountCall);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        g_bFreeRun = m_bFreeRun;
    }
    int32_t m_bFreeRun = 1;
};

TEST_F(SystemFrameTimer, CallsFollowTheElapsedTimeUpToFivePerUpdate)
{
    struct TStep {
        uint32_t dwAdvance;
        int nCalls;
        uint32_t dwTotal;
    };
    const TStep steps[] = {
        {100, 5, 100},  // ten intervals: five calls, the rest dropped
        {25, 2, 125},   // 5 ms left over
        {5, 1, 130},
        {3, 0, 133},
    };
    for (const TStep& step : steps) {
        g_nClock += step.dwAdvance;
        g_nCalls = 0;
        EXPECT_EQ(UpdateFrameTimer(), step.dwTotal);
        EXPECT_EQ(g_nCalls, step.nCalls) << "after " << step.dwAdvance << " ms";
    }
}

TEST_F(SystemFrameTimer, PausedTimeIsLeftOutOfTheNextStep)
{
    PauseFrameTimer();
    g_nClock += 50;
    PauseFrameTimer();  // a second pause changes nothing
    ResumeFrameTimer();
    g_nClock += 10;
    EXPECT_EQ(UpdateFrameTimer(), 60u);
    EXPECT_EQ(g_nCalls, 1);
    // The pause was left out of that step only: the next 10 ms are one interval.
    g_nClock += 10;
    g_nCalls = 0;
    EXPECT_EQ(UpdateFrameTimer(), 70u);
    EXPECT_EQ(g_nCalls, 1);
}

TEST_F(SystemFrameTimer, APauseAcrossAnUpdateNeverTurnsTheStepNegative)
{
    PauseFrameTimer();
    g_nClock += 40;
    UpdateFrameTimer();
    g_nClock += 5;
    ResumeFrameTimer();  // 45 ms paused, only 5 of them since the last update
    g_nCalls = 0;
    UpdateFrameTimer();
    EXPECT_EQ(g_nCalls, 0);
}

TEST_F(SystemFrameTimer, StoppedTimerCallsFiveTimesAnUpdate)
{
    StopFrameTimer();
    UpdateFrameTimer();
    EXPECT_EQ(g_nCalls, 5);
}

TEST_F(SystemFrameTimer, WithoutFreeRunTheUpdateWaitsForTheInterval)
{
    SetClockSource(&RunningClock);
    ResetFrameTimer();
    g_bFreeRun = 0;
    const uint32_t dwTotal = UpdateFrameTimer();
    EXPECT_GT(dwTotal, 10u);
    EXPECT_EQ(g_nCalls, 1);
}

TEST_F(SystemFrameTimer, ResetStartsFromNowWithNothingAccumulated)
{
    g_nClock += 8;
    ResetFrameTimer();
    g_nClock += 8;
    EXPECT_EQ(UpdateFrameTimer(), 8u);
    EXPECT_EQ(g_nCalls, 0);
}

}  // namespace
