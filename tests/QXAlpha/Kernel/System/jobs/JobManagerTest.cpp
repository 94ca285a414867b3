// Job manager: tick arithmetic against an injected clock, the wait, pausing, the measured rate,
// registration, the stepped clock and the next-job record.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/win32/Win32Time.h"
#include "tests/QXAlpha/Kernel/System/jobs/JobTestSupport.h"

namespace {

class JobTimerTest : public ::testing::Test {
protected:
    void SetUp() override { SetFreeRun(); }
    // A case that ends early leaves no clock held.
    void TearDown() override
    {
        SetFreeRun();
        QXJobManager::SetSteppedClock(0);
    }

    // Ticks that one Update runs with the clock at a_dwNow (and stopped there).
    int TicksAt(QXJobManager& a_Manager, CountingJob& a_Job, uint32_t a_dwNow)
    {
        TestClock::Set(a_dwNow);
        const int nBefore = a_Job.m_nTicks;
        a_Manager.Update();
        return a_Job.m_nTicks - nBefore;
    }

    TestClock m_Clock{1000};
};

struct TickCase {
    const char* szName;
    uint32_t dwStart;
    bool bFreeRun;
    std::vector<std::pair<uint32_t, int>> Updates;  // clock at the update, ticks expected
};

TEST_F(JobTimerTest, TicksFollowTheAccumulatedTime)
{
    const TickCase cases[] = {
        // 100 ms: three ticks, 1 ms kept; 32 ms more make one interval with it.
        {"100 ms", 1000, true, {{1100, 3}, {1132, 1}}},
        {"100 ms paced", 1000, false, {{1100, 3}}},
        // 200 ms: five ticks at most; the 35 ms beyond them are dropped too.
        {"200 ms", 1000, true, {{1200, 5}, {1232, 0}, {1233, 1}}},
        {"200 ms paced", 1000, false, {{1200, 5}}},
        // Free-run returns at once and does not tick under one interval; the time adds up.
        {"free-run under an interval", 1000, true, {{1010, 0}, {1020, 0}, {1033, 1}}},
        {"across the clock's wrap", 0xFFFFFFF0u, true, {{0xFFFFFFF0u + 100u, 3}, {0xFFFFFFF0u + 132u, 1}}},
    };
    for (const TickCase& c : cases) {
        SCOPED_TRACE(c.szName);
        TestClock::Set(c.dwStart);
        QXJobManager manager;
        CountingJob job;
        EXPECT_EQ(manager.AddJob(33, &job), &job);
        if (c.bFreeRun)
            SetFreeRun();
        else
            ClearFreeRun();
        for (const auto& [dwNow, nTicks] : c.Updates)
            EXPECT_EQ(TicksAt(manager, job, dwNow), nTicks) << "at " << dwNow;
        // The manager frees the record still registered.
    }
}

TEST_F(JobTimerTest, PacedUpdateWaitsForMoreThanOneInterval)
{
    QXJobManager manager;
    CountingJob job;
    manager.AddJob(33, &job);
    ClearFreeRun();
    TestClock::Set(1000, 1);
    manager.Update();
    EXPECT_EQ(job.m_nTicks, 1);
    EXPECT_GE(TestClock::s_dwNow, 1034u);
}

// Stays at 1000 for 20 ms of real time, then jumps past the interval; counts its readings.
uint64_t RealTimeGatedClock()
{
    using namespace std::chrono;
    static steady_clock::time_point s_Start;
    if (TestClock::s_nReads++ == 0)
        s_Start = steady_clock::now();
    return steady_clock::now() - s_Start < milliseconds(20) ? 1000u : 1034u;
}

TEST_F(JobTimerTest, WaitGivesUpTheProcessor)
{
    QXJobManager manager;
    CountingJob job;
    manager.AddJob(33, &job);
    ClearFreeRun();
    TestClock::s_nReads = 0;
    SetClockSource(&RealTimeGatedClock);
    manager.Update();
    SetClockSource(&TestClock::Read);
    EXPECT_EQ(job.m_nTicks, 1);
    // A spinning wait reads the clock hundreds of thousands of times in 20 ms.
    EXPECT_LT(TestClock::s_nReads, 1000);
}

TEST_F(JobTimerTest, PausedTimeIsLeftOut)
{
    QXJobManager manager;
    CountingJob job;
    QXJob* const hJob = manager.AddJob(33, &job);
    TestClock::Set(1010);
    manager.PauseTimer(hJob);
    EXPECT_EQ(TicksAt(manager, job, 1400), 0);  // a paused job is skipped
    TestClock::Set(1510);
    manager.ResumeTimer(hJob);
    EXPECT_EQ(TicksAt(manager, job, 1520), 0);  // 520 ms elapsed, 500 of them paused
    EXPECT_EQ(TicksAt(manager, job, 1533), 1);
}

TEST_F(JobTimerTest, EveryPauseBeforeAnUpdateIsLeftOut)
{
    QXJobManager manager;
    CountingJob job;
    QXJob* const hJob = manager.AddJob(33, &job);  // at 1000
    // Two pauses of 100 ms each: 253 ms elapsed, 53 of them running.
    for (const auto& [dwPause, dwResume] : {std::pair{1010u, 1110u}, std::pair{1120u, 1220u}}) {
        TestClock::Set(dwPause);
        manager.PauseTimer(hJob);
        TestClock::Set(dwResume);
        manager.ResumeTimer(hJob);
    }
    EXPECT_EQ(TicksAt(manager, job, 1253), 1);
    EXPECT_EQ(TicksAt(manager, job, 1265), 0) << "20 ms were kept, 12 more are not an interval";
    EXPECT_EQ(TicksAt(manager, job, 1266), 1);
}

TEST_F(JobTimerTest, ResetOfAPausedTimerLeavesItRunning)
{
    QXJobManager manager;
    CountingJob job;
    QXJob* const hJob = manager.AddJob(33, &job);
    TestClock::Set(1010);
    manager.PauseTimer(hJob);
    TestClock::Set(1500);
    manager.ResetTimer(hJob);
    EXPECT_EQ(TicksAt(manager, job, 1600), 3);
    EXPECT_EQ(FailedAssertion([&] { manager.ResumeTimer(hJob); }), "pInfo->bTimerStoped == TRUE");
    // Pausing and resuming afterwards leaves out only the 100 ms really paused (1 ms was kept).
    manager.PauseTimer(hJob);
    TestClock::Set(1700);
    manager.ResumeTimer(hJob);
    EXPECT_EQ(TicksAt(manager, job, 1731), 0);
    EXPECT_EQ(TicksAt(manager, job, 1732), 1);
}

TEST_F(JobTimerTest, SetIntervalResumesAndRestarts)
{
    QXJobManager manager;
    CountingJob job;
    QXJob* const hJob = manager.AddJob(33, &job);
    manager.PauseTimer(hJob);
    TestClock::Set(1200);
    manager.SetInterval(50, hJob);
    EXPECT_EQ(TicksAt(manager, job, 1300), 2);
}

TEST_F(JobTimerTest, FpsOfTheLastUpdate)
{
    QXJobManager manager;
    CountingJob job;
    QXJob* const hJob = manager.AddJob(33, &job);
    EXPECT_EQ(TicksAt(manager, job, 1000), 0);
    EXPECT_EQ(manager.GetFps(hJob), 0.0f);  // no time elapsed: no rate
    TicksAt(manager, job, 1020);
    EXPECT_FLOAT_EQ(manager.GetFps(hJob), 50.0f);
}

TEST_F(JobTimerTest, EveryRegisteredJobTicksUntilRemoved)
{
    QXJobManager manager;
    CountingJob first;
    CountingJob second;
    QXJob* const hFirst = manager.AddJob(33, &first);
    manager.AddJob(33, &second);
    TestClock::Set(1033);
    manager.Update();
    manager.RemoveJob(hFirst);
    TestClock::Set(1066);
    manager.Update();
    EXPECT_EQ(first.m_nTicks, 1);
    EXPECT_EQ(second.m_nTicks, 2);
    EXPECT_EQ(FailedAssertion([&] { manager.RemoveJob(hFirst); }), "\"Job Not Found\" == NULL");
}

// Notes the game's clock at each of its ticks.
class ClockReadingJob : public QXJob {
public:
    void Tick() override { m_Seen.push_back(timeGetTime()); }
    std::vector<uint32_t> m_Seen;
};

// Under the stepped clock each running job ticks once a frame, and the game's clock goes on by the
// longest of their intervals a frame and by nothing else, however long the frames took and in
// whichever order the jobs came; released, the clock runs on from there, and the first frame on it
// ticks each job for the time since its last stepped tick alone.
TEST_F(JobTimerTest, ASteppedClockGoesOnByTheTicksAloneHoweverLongTheFramesTake)
{
    struct TCase {
        const char* szOrder;
        uint32_t dwFirst, dwSecond;
    };
    for (const TCase& c : {TCase{"shorter first", 33, 50}, TCase{"longer first", 50, 33}}) {
        for (const uint32_t dwFrame : {0u, 400u}) {
            SCOPED_TRACE(::testing::Message() << c.szOrder << ", frames of " << dwFrame << " ms");
            TestClock::Set(1000);
            QXJobManager manager;
            ClockReadingJob first, second, paused;
            manager.AddJob(c.dwFirst, &first);
            manager.AddJob(c.dwSecond, &second);
            manager.PauseTimer(manager.AddJob(100, &paused));
            const uint32_t dwStart = timeGetTime();
            QXJobManager::SetSteppedClock(1);
            for (int i = 0; i < 3; ++i) {
                TestClock::Set(TestClock::s_dwNow + dwFrame);
                manager.Update();
            }
            EXPECT_EQ(first.m_Seen, (std::vector<uint32_t>{dwStart + 50, dwStart + 100, dwStart + 150}));
            EXPECT_EQ(second.m_Seen, first.m_Seen);
            EXPECT_TRUE(paused.m_Seen.empty());
            EXPECT_EQ(manager.GetTickMoment(), dwStart + 150);
            QXJobManager::SetSteppedClock(0);
            TestClock::Set(TestClock::s_dwNow + 5);
            EXPECT_EQ(timeGetTime(), dwStart + 155);
            // 50 ms since the last stepped tick: one tick of each, not the backlog since the start.
            TestClock::Set(TestClock::s_dwNow + 45);
            manager.Update();
            EXPECT_EQ(first.m_Seen.size(), 4u);
            EXPECT_EQ(second.m_Seen.size(), 4u);
            EXPECT_TRUE(paused.m_Seen.empty());
        }
    }
}

// The game's clock is one for the process: held, it steps every manager, a test's own as well as
// the game's, and a manager that comes and goes leaves it held. Held again, it stays where the ticks
// took it; one 0 releases it however often it was held, and a 0 for a running clock leaves it
// running where it is, so that the next update ticks for the time since the last tick alone.
TEST_F(JobTimerTest, TheSteppedClockStepsEveryManagerUntilOneZeroReleasesIt)
{
    TestClock::Set(1000);
    ClockReadingJob game;
    QXJob* const hGame = g_JobManager.AddJob(33, &game);
    QXJobManager::SetSteppedClock(1);
    g_JobManager.Update();
    {
        QXJobManager local;
        ClockReadingJob job;
        local.AddJob(50, &job);
        EXPECT_EQ(local.IsSteppedClock(), 1);
        local.Update();
        EXPECT_EQ(job.m_Seen, (std::vector<uint32_t>{1083}));
    }
    EXPECT_EQ(g_JobManager.IsSteppedClock(), 1);
    TestClock::Set(5000);
    QXJobManager::SetSteppedClock(1);
    EXPECT_EQ(timeGetTime(), 1083u);
    g_JobManager.Update();
    EXPECT_EQ(game.m_Seen, (std::vector<uint32_t>{1033, 1116}));

    QXJobManager::SetSteppedClock(0);
    EXPECT_EQ(g_JobManager.IsSteppedClock(), 0);
    EXPECT_EQ(timeGetTime(), 1116u);
    TestClock::Set(5020);
    QXJobManager::SetSteppedClock(0);
    EXPECT_EQ(timeGetTime(), 1136u);
    TestClock::Set(5033);
    g_JobManager.Update();
    EXPECT_EQ(game.m_Seen, (std::vector<uint32_t>{1033, 1116, 1149}));
    g_JobManager.RemoveJob(hGame);
}

// Only a manager that runs free on the real clock leaves the game unpaced: then a frame loop or a
// movie holds itself back by sleeping.
TEST_F(JobTimerTest, TheGameIsUnpacedOnlyRunningFreeOnTheRealClock)
{
    struct TCase {
        bool bFreeRun, bStepped;
        int32_t bUnpaced;
    };
    for (const TCase& c :
         {TCase{true, false, 1}, TCase{false, false, 0}, TCase{true, true, 0}, TCase{false, true, 0}}) {
        SCOPED_TRACE(::testing::Message() << "free-run " << c.bFreeRun << ", stepped " << c.bStepped);
        if (c.bFreeRun)
            SetFreeRun();
        else
            ClearFreeRun();
        QXJobManager::SetSteppedClock(c.bStepped ? 1 : 0);
        EXPECT_EQ(g_JobManager.IsUnpaced(), c.bUnpaced);
    }
}

TEST_F(JobTimerTest, PreconditionsOfTheTimerCalls)
{
    QXJobManager manager;
    CountingJob job;
    CountingJob stranger;
    QXJob* const hJob = manager.AddJob(33, &job);
    const std::string notFound = "\"Job Not Found\" == NULL";
    EXPECT_EQ(FailedAssertion([&] { manager.ResumeTimer(hJob); }), "pInfo->bTimerStoped == TRUE");
    manager.PauseTimer(hJob);
    EXPECT_EQ(FailedAssertion([&] { manager.PauseTimer(hJob); }), "pInfo->bTimerStoped == FALSE");
    EXPECT_EQ(FailedAssertion([&] { manager.RemoveJob(&stranger); }), notFound);
    EXPECT_EQ(FailedAssertion([&] { manager.GetFps(&stranger); }), notFound);
    EXPECT_EQ(FailedAssertion([&] { manager.SetInterval(33, &stranger); }), notFound);
    EXPECT_EQ(FailedAssertion([&] { manager.ResetTimer(&stranger); }), notFound);
    EXPECT_EQ(FailedAssertion([&] { manager.PauseTimer(&stranger); }), notFound);
}

// A parameter record that counts how many of its kind were freed.
struct CountedParam {
    explicit CountedParam(int a_nValue) : nValue(a_nValue) {}
    ~CountedParam() { ++s_nFreed; }
    int nValue;
    static inline int s_nFreed = 0;
};

TEST(JobManagerNextJob, OnlyTheLastRequestCountsAndTheParameterItReplacesIsFreed)
{
    CountedParam::s_nFreed = 0;
    {
        QXJobManager manager;
        EXPECT_EQ(manager.HasNextJob(), 0);
        manager.SetNextJob(41, 7, std::make_unique<CountedParam>(1));
        manager.SetNextJob(51, 2, std::make_unique<CountedParam>(2));
        EXPECT_EQ(CountedParam::s_nFreed, 1);
        EXPECT_EQ(manager.HasNextJob(), 1);
        int32_t JobID = 0;
        int32_t nNumber = 0;
        void* pParam = nullptr;
        manager.TakeNextJob(&JobID, &nNumber, &pParam);
        EXPECT_EQ(JobID, 51);
        EXPECT_EQ(nNumber, 2);
        // Taken, the parameter is the taker's.
        const std::unique_ptr<CountedParam> pTaken(static_cast<CountedParam*>(pParam));
        ASSERT_NE(pTaken, nullptr);
        EXPECT_EQ(pTaken->nValue, 2);
        EXPECT_EQ(CountedParam::s_nFreed, 1);
        EXPECT_EQ(manager.HasNextJob(), 0);

        // A request without a parameter replaces one with.
        manager.SetNextJob(31, 651, std::make_unique<CountedParam>(3));
        manager.SetNextJob(51, 2);
        EXPECT_EQ(CountedParam::s_nFreed, 2);
        // Taken with no place for it, the parameter is freed.
        manager.SetNextJob(31, 651, std::make_unique<CountedParam>(4));
        manager.TakeNextJob(&JobID, &nNumber, nullptr);
        EXPECT_EQ(JobID, 31);
        EXPECT_EQ(CountedParam::s_nFreed, 3);
        manager.TakeNextJob(&JobID, &nNumber, &pParam);
        EXPECT_EQ(JobID, 0);
        EXPECT_EQ(nNumber, 0);
        EXPECT_EQ(pParam, nullptr);
        // One still pending when the manager goes, goes with it.
        manager.SetNextJob(31, 651, std::make_unique<CountedParam>(5));
    }
    EXPECT_EQ(CountedParam::s_nFreed, 5);  // the taken one as well, by its taker
}

}  // namespace
