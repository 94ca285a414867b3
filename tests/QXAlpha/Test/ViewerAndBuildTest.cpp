// The screen viewer and the BSP-build test on the recording renderer, and every development job's
// entry run as the job loop runs it, with the main window already closed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Test/QXFrameTest.h"
#include "QXAlpha/Test/QXFrameTestScene.h"
#include "QXAlpha/Test/QXUITest.h"
#include "QXAlpha/Test/QXUITestScene.h"
#include "tests/QXAlpha/Test/TestJobsSupport.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/RecordingOrvel.h"

namespace {

// Gives each test the input files, a fresh world and no built tree. The tests register their jobs
// themselves and change process-wide flags, which TearDown puts back, so a test that stops at a
// failed ASSERT does not pass its flags on to the next.
class DevJobTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestJobFiles();
        // Removed here as well as in TearDown, so that a file left by a run that was cut short
        // cannot satisfy the existence checks.
        RemoveBuiltGid();
        m_pWorld = std::make_unique<TitleWorld>(&m_Orvel);
    }
    void TearDown() override
    {
        g_bWindowClosed = 0;
        SetFreeRun();
        m_pWorld.reset();
        RemoveBuiltGid();
    }

    static std::filesystem::path BuiltGid() { return TitleWorld::Root() / QX_UITEST_GID; }

    RecordingOrvel m_Orvel;
    std::unique_ptr<TitleWorld> m_pWorld;
};

TEST_F(DevJobTest, TheViewerShowsTheScreenItIsGivenUnderTheWindowSystem)
{
    // The title's back boards: 640 x 480 and 800 x 600.
    for (const auto& [nScreen, nWidth] : {std::pair{209, 640}, std::pair{210, 800}}) {
        SCOPED_TRACE(nScreen);
        QXFrameTest job;
        QXJob* const hJob = g_JobManager.AddJob(33, &job);
        job.Init(nScreen);
        QXFrame* const pFrame = job.GetScene()->GetFrame();
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame->m_pParent, g_pWindowSystem);
        EXPECT_EQ(pFrame->m_ID, QXOID_FRAME_TEST);
        EXPECT_EQ(pFrame->GetSize().sx, nWidth);
        EXPECT_EQ(job.GetScene()->IsFinished(), 0);
        ASSERT_NE(g_pCamera, nullptr);
        EXPECT_FLOAT_EQ(g_pCamera->GetPosition().y, -600.0f);
        job.Tick();
        job.DrawFrame();
        job.End();
        g_JobManager.RemoveJob(hJob);
        // End has to take the frame out of the window system and clear the global camera and
        // world; the second round, with screen 210, starts from that state.
        EXPECT_EQ(g_pWindowSystem->FindChild(QXOID_FRAME_TEST), nullptr);
        EXPECT_EQ(g_pCamera, nullptr);
        EXPECT_EQ(g_pWorld, nullptr);
    }
}

// The tree the job writes classifies space as the scene's own tree does: the room's inside free,
// the space around it solid.
TEST_F(DevJobTest, TheBuildTestWritesTheTreeOfTheSceneItsNumberNames)
{
    QXUITest job;
    QXJob* const hJob = g_JobManager.AddJob(33, &job);
    // Init alone builds and writes the tree: the file is expected before any tick or frame.
    job.Init(kTestScene);
    ASSERT_TRUE(std::filesystem::exists(BuiltGid()));
    EXPECT_EQ(job.GetScene()->IsFinished(), 0);

    // One tree is read back from the file the job wrote, the other is built directly from the
    // scene, so a difference points at the job's build or at writing and reading.
    QXBSPTree written(&m_Orvel, QX_UITEST_GID);
    QXBSPTree expected(&m_Orvel);
    expected.BuildFromScene(TestScenePath().c_str());
    ASSERT_EQ(written.m_SubLevels.size(), 1u);
    EXPECT_EQ(written.m_SubLevels[0]->nFaceCount, expected.m_SubLevels[0]->nFaceCount);
    // The centre's answer serves as the reference, so the test needs no fixed value for free or
    // solid. The two points after it lie at 100, well beyond the walls at 50.
    const int nInside = written.TestPoint(0, 0, 0);
    EXPECT_NE(written.TestPoint(0, 0, 2 * kRoomHalf), nInside);
    EXPECT_NE(written.TestPoint(2 * kRoomHalf, 0, 0), nInside);
    // Runs from -75 to 75 in steps of 12.5, 13 values an axis and 169 points in all. The steps are
    // exact in floating point, so points at -50 and 50 fall right on the walls, where both trees
    // must still agree. The height of 10 stays clear of floor and ceiling.
    for (float x = -1.5f * kRoomHalf; x <= 1.5f * kRoomHalf; x += kRoomHalf / 4)
        for (float z = -1.5f * kRoomHalf; z <= 1.5f * kRoomHalf; z += kRoomHalf / 4)
            EXPECT_EQ(written.TestPoint(x, 10, z), expected.TestPoint(x, 10, z)) << x << ", " << z;
    written.Release();
    expected.Release();

    // Its tick turns the angle and wraps it after a full turn.
    for (int i = 0; i < 100; ++i) {
        job.Tick();
        // A full turn plus one step of 0.08 and a little for rounding, about 6.363. A hundred such
        // steps without a wrap would reach 8 and fail here.
        ASSERT_LE(job.GetScene()->GetAngle(), 2.0f * 3.14159265f + 0.08f + 1e-4f);
    }
    EXPECT_GT(job.GetScene()->GetAngle(), 0.0f);
    m_Orvel.ClearCalls();
    job.DrawFrame();
    EXPECT_EQ(m_Orvel.CallsOf("BackOut").size(), 2u);
    job.End();
    g_JobManager.RemoveJob(hJob);
}

TEST_F(DevJobTest, TheBuildTestWithoutAFileNumberSaysSoAndEnds)
{
    testing::internal::CaptureStderr();
    // The window counts as open, so the entry has to return because the number is missing and not
    // because the loop saw a closed window.
    g_bWindowClosed = 0;
    QXUITestJobEntry(-1, nullptr);
    const std::string strDebug = testing::internal::GetCapturedStderr();
    EXPECT_NE(strDebug.find("/file:"), std::string::npos) << strDebug;
    EXPECT_FALSE(std::filesystem::exists(BuiltGid()));
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(DevJobTest, AMissingSceneIsTheFileLayersOpenError)
{
    QXUITest job;
    // Scene 8 is one that WriteTestJobFiles does not write. The job is never registered, so there
    // is nothing to remove after the throw.
    EXPECT_THROW(job.Init(kTestScene + 1), SystemError);
    EXPECT_FALSE(std::filesystem::exists(BuiltGid()));
}

// Every entry registers its job, runs one frame with the window closed, unregisters and names no
// next job; only the chapter leaves the free-running ticks.
TEST_F(DevJobTest, EveryEntryRunsItsJobUntilTheWindowCloses)
{
    struct EntryCase {
        const char* szName;
        void (*pEntry)(int32_t, void*);
        int32_t nValue;
        int32_t bFreeRunAfter;
    };
    const EntryCase cases[] = {
        {"threaded loading", QXTest1JobEntry, 0, 1},    {"empty", QXEmptyJobEntry, 0, 1},
        {"screen viewer", QXFrameTestJobEntry, 209, 1}, {"BSP build", QXUITestJobEntry, kTestScene, 1},
        {"chapter", QXChapterJobEntry, 0, 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // Every case starts from free-running ticks, so a 0 afterwards can only come from the
        // entry just run.
        SetFreeRun();
        // Must be set before the call, since the entry returns only once its loop finds the window
        // closed.
        g_bWindowClosed = 1;
        c.pEntry(c.nValue, nullptr);
        g_bWindowClosed = 0;
        EXPECT_EQ(g_bFreeRun, c.bFreeRunAfter);
        EXPECT_FALSE(g_JobManager.HasNextJob());
        EXPECT_EQ(g_pWindowSystem->FindChild(QXOID_FRAME_TEST), nullptr);
    }
    // SetUp removed this file, so it shows that the BSP build's entry passed its number on and did
    // the work.
    EXPECT_TRUE(std::filesystem::exists(BuiltGid()));
}

}  // namespace
