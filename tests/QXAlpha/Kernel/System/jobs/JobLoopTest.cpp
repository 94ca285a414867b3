// The job table, the command line, the job loop and GameMain's handling of failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Startup/QXSystemStartup.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/QXAlphaEntry.h"
#include "QXAlpha/QXCommandLine.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Time.h"
#include "tests/QXAlpha/Kernel/System/jobs/JobTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RegistryStoreTest.h"

namespace {

std::vector<std::string> g_Shown;  // texts of the exceptions shown
std::vector<std::string> g_Calls;  // "<id> <number> <param>" of each test entry run

bool RecordShown(const char* /*a_szTitle*/, const char* a_szText)
{
    g_Shown.emplace_back(a_szText);
    return true;
}

// The test jobs' parameter: a letter, which each job takes and frees.
std::unique_ptr<char> Param(char a_chName)
{
    return std::make_unique<char>(a_chName);
}

void Record(int a_JobID, int32_t a_nNumber, void* a_pParam)
{
    const std::unique_ptr<char> pParam(static_cast<char*>(a_pParam));
    g_Calls.push_back(std::to_string(a_JobID) + " " + std::to_string(a_nNumber) + " " +
                      (pParam != nullptr ? std::string(1, *pParam) : "null"));
}

// Test jobs: 60 names 61 with parameter A; 61 names nothing; 62 asks twice (C, then B for 63);
// 63 names nothing; 64 names the empty slot 5; 65 throws.
void Job60(int32_t n, void* p)
{
    Record(60, n, p);
    g_JobManager.SetNextJob(61, 7, Param('A'));
}
void Job61(int32_t n, void* p)
{
    Record(61, n, p);
}
void Job62(int32_t n, void* p)
{
    Record(62, n, p);
    g_JobManager.SetNextJob(60, 1, Param('C'));
    g_JobManager.SetNextJob(63, 2, Param('B'));
}
void Job63(int32_t n, void* p)
{
    Record(63, n, p);
}
void Job64(int32_t n, void* p)
{
    Record(64, n, p);
    g_JobManager.SetNextJob(5, 0);
}
void Job65(int32_t, void*)
{
    throw SystemError("job failed");
}
void Job0(int32_t n, void* p)
{
    Record(0, n, p);
}

// The loop is tested here without the engine layer and its data files (see tests/QXAlpha/Engine).
int g_nEngineStarts = 0;
int g_nEngineStops = 0;
void StartEngine()
{
    ++g_nEngineStarts;
}
void StopEngine()
{
    ++g_nEngineStops;
}

class JobLoopTest : public RegistryStoreTest {
protected:
    void SetUp() override
    {
        std::copy(std::begin(g_JobTable), std::end(g_JobTable), m_SavedTable);
        std::fill(std::begin(g_JobTable), std::end(g_JobTable), nullptr);
        g_Shown.clear();
        g_Calls.clear();
        SetExceptionShower(&RecordShown);
        SetFreeRun();
        g_EngineCalls = QXEngineCalls{&StartEngine, &StopEngine};
        g_nEngineStarts = 0;
        g_nEngineStops = 0;
        // GameMain reads and writes the settings: in a store of the test's own.
        RegistryStoreTest::SetUp();
    }
    void TearDown() override
    {
        int32_t JobID = 0;
        int32_t nNumber = 0;
        g_JobManager.TakeNextJob(&JobID, &nNumber, nullptr);
        SetExceptionShower(nullptr);
        SetClockSource(nullptr);
        g_EngineCalls = QXEngineCalls{nullptr, nullptr};
        SetFreeRun();
        std::copy(std::begin(m_SavedTable), std::end(m_SavedTable), g_JobTable);
        RegistryStoreTest::TearDown();
    }

    MessageBoxRecorder m_Boxes;
    JOBENTRY m_SavedTable[MAX_JOB];
};

TEST(JobCommandLine, OptionsAreReadAsDecimalNumbers)
{
    struct Case {
        const char* szCommandLine;
        int32_t nFile;
        int32_t nJob;
    };
    const Case cases[] = {
        {nullptr, -1, 0},
        {"", -1, 0},
        {"/job:31 /file:651", 651, 31},
        {"/file:abc", 0, 0},
        {"/job:", -1, 0},
        {"/job: 7", -1, 7},  // white space before the number, as "%d" reads
        {"/job:-3 /file:+4", 4, -3},
        {"/job:12abc", -1, 12},
        {"/job:3 /job:4 /file:1 /file:2", 1, 3},  // the first occurrence counts
        {"/JOB:3 /File:2", -1, 0},
        {"/job:99999999999 /file:-99999999999", INT32_MIN, INT32_MAX},
        {"/job:--5", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCommandLine ? c.szCommandLine : "(null)");
        EXPECT_EQ(ParseFileOption(c.szCommandLine), c.nFile);
        EXPECT_EQ(ParseJobOption(c.szCommandLine), c.nJob);
    }
}

TEST_F(JobLoopTest, TableHoldsTheGameJobs)
{
    FillJobTable();
    const std::set<int> ids = {1, 2, 3, 11, 21, 31, 41, 42, 51};
    for (int i = 0; i < MAX_JOB; ++i)
        EXPECT_EQ(g_JobTable[i] != nullptr, ids.count(i) == 1) << "job " << i;
}

TEST_F(JobLoopTest, EntriesRunTheirJobAndClearFreeRunWhereTheTableSays)
{
    FillJobTable();
    // The field (31), the title (51), the battle of a stage and the test battle of its file (41 and
    // 42) and the development jobs (1, 3, 11, 21) stand on the engine layer or the data: their
    // entries are tested with their modes. A battle of no stage (-1) goes nowhere without a
    // parameter.
    const std::set<int> clearing = {41};
    for (int id : {2, 41}) {
        SCOPED_TRACE(id);
        SetFreeRun();
        g_JobTable[id](id == 41 ? -1 : 0, nullptr);
        EXPECT_EQ(g_bFreeRun, clearing.count(id) ? 0 : 1);
        EXPECT_EQ(g_JobManager.HasNextJob(), 0);
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(JobLoopTest, LoopFollowsTheNamedSuccessorsAndStops)
{
    g_JobTable[60] = Job60;
    g_JobTable[61] = Job61;
    RunJobLoop(60, 651);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"60 651 null", "61 7 A"}));
    EXPECT_EQ(g_JobManager.HasNextJob(), 0);
    // The engine layer around the whole loop, once.
    EXPECT_EQ(g_nEngineStarts, 1);
    EXPECT_EQ(g_nEngineStops, 1);
}

TEST_F(JobLoopTest, OnlyTheLastSuccessorCounts)
{
    g_JobTable[60] = Job60;
    g_JobTable[62] = Job62;
    g_JobTable[63] = Job63;
    RunJobLoop(62, -1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"62 -1 null", "63 2 B"}));
}

TEST_F(JobLoopTest, NoJobIdRunsNoJob)
{
    g_JobTable[0] = Job0;
    RunJobLoop(0, -1);
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_EQ(g_nEngineStarts, 1);
    EXPECT_EQ(g_nEngineStops, 1);
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(JobLoopTest, EmptySlotIsReportedAndEndsTheLoop)
{
    g_JobTable[64] = Job64;
    RunJobLoop(64, 0);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"64 0 null"}));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].strText, "Specified Job is not defined");
    EXPECT_EQ(RecordedBoxes()[0].strCaption, "Kesta Runel");
}

TEST_F(JobLoopTest, RunJobChecksTheIdAndReportsEmptySlots)
{
    g_JobTable[61] = Job61;
    EXPECT_EQ(g_JobManager.RunJob(61, 3, Param('B').release()), 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"61 3 B"}));
    EXPECT_EQ(g_JobManager.RunJob(5, 0, nullptr), 0);
    EXPECT_EQ(RecordedBoxes().size(), 1u);
    for (int id : {-1, MAX_JOB})
        EXPECT_EQ(FailedAssertion([&] { g_JobManager.RunJob(id, 0, nullptr); }), "a_JobID >= 0 && a_JobID < MAX_JOB");
}

TEST_F(JobLoopTest, ExceptionFromAJobLeavesTheLoop)
{
    g_JobTable[65] = Job65;
    EXPECT_THROW(RunJobLoop(65, 0), SystemError);
}

TEST_F(JobLoopTest, GameMainRunsTheCommandLinesJob)
{
    struct Case {
        const char* szCommandLine;
        size_t nBoxes;
        const char* szShown;  // part of the exception text shown, or null for none
        int32_t bFreeRunAfter;
    };
    const Case cases[] = {
        {nullptr, 0, nullptr, 1},
        {"", 0, nullptr, 1},  // no job at all
        {"/file:3", 0, nullptr, 1},
        {"/job:2", 0, nullptr, 1},
        {"/job:42 /file:-1", 0, "Affect.dat", 0},  // the test battle's entry ran (no file of it here)
        {"/job:5", 1, nullptr, 1},
        {"/job:70", 0, "a_JobID >= 0 && a_JobID < MAX_JOB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szCommandLine ? c.szCommandLine : "(null)");
        RecordedBoxes().clear();
        g_Shown.clear();
        SetFreeRun();
        // A failure that ends the run is the launcher's exit status.
        EXPECT_EQ(GameMain(0, nullptr, c.szCommandLine, 0), c.szShown != nullptr ? 1 : 0);
        EXPECT_EQ(RecordedBoxes().size(), c.nBoxes);
        for (const TRecordedBox& box : RecordedBoxes()) {
            EXPECT_EQ(box.strText, "Specified Job is not defined");
            EXPECT_EQ(box.strCaption, "Kesta Runel");
        }
        if (c.szShown == nullptr) {
            EXPECT_TRUE(g_Shown.empty());
        } else {
            ASSERT_EQ(g_Shown.size(), 1u);
            EXPECT_NE(g_Shown[0].find(c.szShown), std::string::npos) << g_Shown[0];
        }
        EXPECT_EQ(g_bFreeRun, c.bFreeRunAfter);
        if (c.szShown != nullptr)
            TermSystem();  // the run ended without shutting the system down
    }
}

// A clock that fails: the first thing a job does that reads it is registering its mode.
int g_nClockFailure = 0;
uint64_t FailingClock()
{
    switch (g_nClockFailure) {
    case 0:
        throw SystemError("clock failed");
    case 1:
        throw std::runtime_error("boom");
    default:
        throw 42;
    }
}

TEST_F(JobLoopTest, GameMainShowsWhateverAJobThrows)
{
    const char* const texts[] = {"clock failed", "Unexpected exception: boom", "Unexpected exception of unknown type"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(texts[i]);
        g_Shown.clear();
        g_nClockFailure = i;
        SetClockSource(&FailingClock);
        EXPECT_EQ(GameMain(0, nullptr, "/job:1", 0), 1);
        SetClockSource(nullptr);
        TermSystem();  // the run ended without shutting the system down
        ASSERT_EQ(g_Shown.size(), 1u);
        EXPECT_EQ(g_Shown[0], texts[i]);
    }
    // The mode that failed to register is gone with its record: an update has nothing to tick.
    g_JobManager.Update();
}

}  // namespace
