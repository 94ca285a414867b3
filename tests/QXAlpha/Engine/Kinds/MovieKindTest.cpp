// The screen movie and the placed movie over the object manager's movie records, on the recording
// renderer: loops, play states, what they draw and where.
#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"
#include "QXAlpha/Engine/Kinds/QXVMov3Obj.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/FakeGameClock.h"
#include "tests/support/QueuedDraws.h"
#include "tests/support/SteppedClock.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace {

constexpr uint32_t kColor = 0x30A0E0;
constexpr uint32_t kColors[] = {0xE03030, 0x30E030, 0x3030E0, 0xE0E030};
constexpr int32_t kFrames = 4;

// The game under the job manager's clock, as a field or battle job runs it, while one lives.
class ClockedGame {
public:
    ClockedGame() { ClearFreeRun(); }
    ~ClockedGame() { SetFreeRun(); }
    ClockedGame(const ClockedGame&) = delete;
    ClockedGame& operator=(const ClockedGame&) = delete;
};

class MovieObjTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        g_pMovieSystem = m_pSystem.get();
        ASSERT_EQ(m_pSystem->Init(), 1);
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
        WriteMovie(2, 25, kFrames);
        WriteMovie(3, 1, kFrames);                                            // a frame a second
        WriteMovie(4, 1, kFrames, {std::begin(kColors), std::end(kColors)});  // each frame its colour
        m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
        ResetRenderQueue();
    }
    void TearDown() override
    {
        m_pRoot.reset();
        ResetRenderQueue();
        if (g_pOM->ObjSlotMov()->IsInitialized())
            g_pOM->DestroyObjSlotMov();
        g_pMovieSystem = nullptr;
        ObjectsTest::TearDown();
    }
    void WriteMovie(int32_t a_nID, int a_nFrameRate, int a_nFrames, const std::vector<uint32_t>& a_Colors = {kColor})
    {
        datagen::MovieDesc desc;
        desc.nWidth = 64;
        desc.nHeight = 48;
        desc.nFrameRate = a_nFrameRate;
        desc.nFrames = a_nFrames;
        char szName[32];
        std::snprintf(szName, sizeof(szName), "Mov/%04d.BMC", a_nID);
        WriteLoose(Work(), szName, datagen::MakeMovie(desc, datagen::ColorPerSecond(a_Colors, a_nFrameRate)));
    }
    void RenderPass()
    {
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
    }
    static HBINK Bink(QXVMovieObj& a_rMovie) { return a_rMovie.m_pMovObj->pChannel->hBink; }
    // Processes until finished (at most 400 ticks); the runs are the first one and every return
    // from the last frame to the first.
    static int32_t RunsUntilFinished(QXVMovieObj& a_rMovie)
    {
        int32_t nRuns = 1;
        U32 nLast = Bink(a_rMovie)->FrameNum;
        for (int i = 0; i < 400 && !a_rMovie.IsFinished(); ++i) {
            a_rMovie.Process();
            const U32 nNow = Bink(a_rMovie)->FrameNum;
            if (nNow < nLast)
                ++nRuns;
            nLast = nNow;
        }
        return a_rMovie.IsFinished() ? nRuns : -1;
    }

    std::unique_ptr<QXMovieSystem> m_pSystem = std::make_unique<QXMovieSystem>();
    std::unique_ptr<QXVObject> m_pRoot;
};

TEST_F(MovieObjTest, LoopCountIsTheRunsAfterTheFirst)
{
    struct Case {
        bool bScreen;
        int32_t nLoop;
        int32_t nRuns;
    };
    for (const Case& c : {Case{false, 0, 1}, Case{false, 2, 3}, Case{true, 0, 1}, Case{true, 2, 3}}) {
        std::unique_ptr<QXVMovieObj> pMovie;
        if (c.bScreen)
            pMovie = std::make_unique<QXVMov2Obj>(0, 100, 0, 100, 2, c.nLoop, m_pRoot.get(), QXOID_MOVIE);
        else
            pMovie = std::make_unique<QXVMov3Obj>(2, c.nLoop, m_pRoot.get(), 1);
        pMovie->Play();
        EXPECT_EQ(RunsUntilFinished(*pMovie), c.nRuns) << (c.bScreen ? "screen" : "placed") << " loop " << c.nLoop;
        EXPECT_EQ(Bink(*pMovie)->FrameNum, static_cast<U32>(kFrames)) << "finished at its last frame";
        EXPECT_EQ(pMovie->GetLoopsPlayed(), c.nLoop);

        // Played again, it stands at its last frame with the loops used up: finished at once.
        pMovie->Play();
        EXPECT_EQ(pMovie->IsFinished(), 0);
        pMovie->Process();
        EXPECT_EQ(pMovie->IsFinished(), 1);
        EXPECT_EQ(Bink(*pMovie)->FrameNum, static_cast<U32>(kFrames));
    }
}

TEST_F(MovieObjTest, NeverPlayedMovieDrawsNothing)
{
    QXVMov2Obj screen(0, 100, 0, 100, 2, 0, m_pRoot.get(), QXOID_MOVIE);
    QXVMov3Obj placed(2, 0, m_pRoot.get(), 1);
    m_pRoot->ProcessTree();
    RenderPass();
    EXPECT_TRUE(QueuedDraws(false).empty());
    EXPECT_TRUE(QueuedDraws(true).empty());
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), 0u);
    EXPECT_EQ(Bink(screen)->LastFrameNum, 0u) << "nothing decoded";
}

TEST_F(MovieObjTest, ScreenMovieDrawsItsFrameStretchedOverTheScreenWithItsRenderValues)
{
    QXVMov2Obj screen(3, 60, 4, 70, 2, 0, m_pRoot.get(), QXOID_MOVIE);
    screen.Play();
    screen.Process();
    RenderPass();
    QXMovieImage* pImage = screen.m_pMovObj->pChannel->pImage;
    const uint8_t* pCentre = pImage->pPixels.get() + 24 * pImage->pitch + 32 * 3;
    EXPECT_NEAR(pCentre[0], kColor >> 16, 8);
    EXPECT_NEAR(pCentre[1], (kColor >> 8) & 0xFF, 8);
    EXPECT_NEAR(pCentre[2], kColor & 0xFF, 8);
    // One 64 x 64 tile, ten times as wide and high: 640 x 480 of the picture on the screen.
    EXPECT_FLOAT_EQ(pImage->pVertex[10], 640.0f);
    EXPECT_FLOAT_EQ(pImage->pVertex[6], 640.0f);
    std::vector<RENDERINFO> draws = QueuedDraws(false);
    const std::vector<RENDERINFO> blended = QueuedDraws(true);
    draws.insert(draws.end(), blended.begin(), blended.end());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].blend, 3u);
    EXPECT_EQ(draws[0].alphapercent, 60u);
    EXPECT_EQ(draws[0].effect, 4u);
    EXPECT_EQ(draws[0].effectpercent, 70u);

    // Paused and stopped movies keep showing their frame.
    for (int i = 0; i < 2; ++i) {
        if (i == 0)
            screen.Pause();
        else
            screen.Stop();
        EXPECT_EQ(screen.GetPlayState(), i == 0 ? QXMOV_PAUSED : QXMOV_STOPPED);
        const U32 nFrame = Bink(screen)->FrameNum;
        screen.Process();
        EXPECT_EQ(Bink(screen)->FrameNum, nFrame);
        ResetRenderQueue();
        RenderPass();
        EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 1u);
    }
    screen.SetHideTime(-1);
    ResetRenderQueue();
    RenderPass();
    EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 0u) << "hidden";
}

TEST_F(MovieObjTest, ScreenMovieWaitsInsideTheTickUntilItsFramesTime)
{
    QXVMov2Obj screen(0, 100, 0, 100, 3, 0, m_pRoot.get(), QXOID_MOVIE);
    screen.Play();
    const auto start = std::chrono::steady_clock::now();
    screen.Process();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    EXPECT_EQ(Bink(screen)->FrameNum, 1u) << "a frame a second: not yet time for the next";
}

// Ticks the game's manager runs, each processing the movie as a mode's tick does.
class MovieTickJob : public QXJob {
public:
    explicit MovieTickJob(QXVMovieObj* a_pMovie) : m_pMovie(a_pMovie) {}
    void Tick() override { m_pMovie->Process(); }

private:
    QXVMovieObj* m_pMovie;
};

// Under the job manager's pace (a field or battle job) and under the stepped clock (a title run free
// by a test), the tick paces the movie: a one-a-second movie holds its first frame through the 31
// ticks of 33 ms that its first second spans and shows the next on the tick after, however long
// the ticks took. The frames are counted on the game's clock, never timed.
TEST_F(MovieObjTest, ScreenMovieHoldsItsFrameThroughTheTicksOfItsTime)
{
    for (const bool bStepped : {false, true}) {
        SCOPED_TRACE(bStepped ? "running free under the stepped clock" : "paced by the job manager");
        FakeGameClock clock(1000);
        std::optional<ClockedGame> clocked;
        std::optional<SteppedClock> stepped;
        if (bStepped)
            stepped.emplace();
        else
            clocked.emplace();
        QXVMov2Obj screen(0, 100, 0, 100, 3, 0, m_pRoot.get(), QXOID_MOVIE);
        MovieTickJob job(&screen);
        QXJob* const hJob = g_JobManager.AddJob(33, &job);
        screen.Play();
        std::vector<U32> frames;
        for (int nTick = 0; nTick < 33; ++nTick) {
            if (bStepped) {
                g_JobManager.Update();
            } else {
                // The manager's own pace, without its wait: a tick's interval has passed.
                clock.Step(33);
                screen.Process();
            }
            frames.push_back(Bink(screen)->FrameNum);
        }
        g_JobManager.RemoveJob(hJob);
        std::vector<U32> expected(31, 1u);
        expected.insert(expected.end(), {2u, 2u});
        EXPECT_EQ(frames, expected);
    }
}

TEST_F(MovieObjTest, ScreenMovieCopiesAndUploadsEachFrameOnceHoweverManyTicksShowIt)
{
    const ClockedGame clocked;
    FakeGameClock clock(1000);
    QXVMov2Obj screen(0, 100, 0, 100, 4, 0, m_pRoot.get(), QXOID_MOVIE);
    screen.Play();
    QXMovieImage* pImage = screen.m_pMovObj->pChannel->pImage;
    const uint8_t* pCentre = pImage->pPixels.get() + 24 * pImage->pitch + 32 * 3;
    // Ticks of 250 ms: each frame of the one-a-second movie stands for four of them.
    std::vector<U32> shown;
    for (int nTick = 0; nTick < 12; ++nTick) {
        screen.Process();
        ResetRenderQueue();
        RenderPass();
        const U32 nFrame = Bink(screen)->LastFrameNum;
        if (shown.empty() || shown.back() != nFrame)
            shown.push_back(nFrame);
        ASSERT_GE(nFrame, 1u);
        const uint32_t nColor = kColors[nFrame - 1];
        EXPECT_NEAR(pCentre[0], nColor >> 16, 8) << "tick " << nTick;
        EXPECT_NEAR(pCentre[1], (nColor >> 8) & 0xFF, 8) << "tick " << nTick;
        EXPECT_NEAR(pCentre[2], nColor & 0xFF, 8) << "tick " << nTick;
        EXPECT_EQ(QueuedDraws(false).size() + QueuedDraws(true).size(), 1u) << "drawn every tick";
        clock.Step(250);
    }
    EXPECT_EQ(shown, (std::vector<U32>{1, 2, 3}));
    EXPECT_EQ(m_Orvel.CountOf("orvTexSubImage2D"), shown.size()) << "one upload of the one tile a frame";
}

TEST_F(MovieObjTest, PlacedMovieDecodesEveryTickAndDrawsUnscaledWhereItStands)
{
    QXVMov3Obj placed(3, 0, m_pRoot.get(), 1);
    placed.SetPosition(5, 6, 7);
    placed.Play();
    placed.Process();
    EXPECT_EQ(Bink(placed)->FrameNum, 2u) << "no waiting for the frame's time";
    QXMovieImage* pImage = placed.m_pMovObj->pChannel->pImage;
    EXPECT_EQ(pImage->dirty, 1);
    RenderPass();
    EXPECT_FLOAT_EQ(pImage->pVertex[10], 64.0f);
    std::vector<RENDERINFO> draws = QueuedDraws(false);
    const std::vector<RENDERINFO> blended = QueuedDraws(true);
    draws.insert(draws.end(), blended.begin(), blended.end());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_FLOAT_EQ(draws[0].matrix.m[12], 5.0f);
    EXPECT_FLOAT_EQ(draws[0].matrix.m[13], 6.0f);
    EXPECT_FLOAT_EQ(draws[0].matrix.m[14], 7.0f);
}

TEST_F(MovieObjTest, MovieWithoutImageFailsWhereItWouldDecode)
{
    class NamelessOrvel : public RecordingOrvel {
    public:
        void orvGenTextures(ORVsizei, ORVuint*) override {}
    } orvel;
    gOrvel = &orvel;
    {
        QXVMov3Obj placed(2, 0, m_pRoot.get(), 1);
        QXVMov2Obj screen(0, 100, 0, 100, 2, 0, m_pRoot.get(), QXOID_MOVIE);
        ASSERT_EQ(placed.m_pMovObj->pChannel->pImage, nullptr);
        placed.Play();
        EXPECT_EQ(FailedAssertion([&] { placed.Process(); }), "pImage != NULL");
        screen.Play();
        EXPECT_EQ(FailedAssertion([&] { screen.Render(); }), "pImage != NULL");
    }
    gOrvel = &m_Orvel;
}

}  // namespace
