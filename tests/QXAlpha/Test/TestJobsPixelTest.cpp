// The development jobs drawn by the Direct3D driver on a 640 x 480 window and read back: the
// loading test's cube in its own colours on its axes, and the viewer's screen.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Test/QXFrameTest.h"
#include "QXAlpha/Test/QXTest1.h"
#include "tests/QXAlpha/Test/TestJobsSupport.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/DriverTestSupport.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

uint32_t Argb(uint32_t a_nRgb)
{
    return 0xFF000000u | a_nRgb;
}

int CountNear(const BackBufferImage& a_rImage, uint32_t a_dwColor, RECT a_Rect)
{
    int n = 0;
    for (int y = a_Rect.top; y < a_Rect.bottom; ++y)
        for (int x = a_Rect.left; x < a_Rect.right; ++x)
            n += ColorNear(a_rImage.At(x, y), a_dwColor, 24) ? 1 : 0;
    return n;
}

class TestJobsPixelTest : public D3DOrvelTest {
protected:
    TestJobsPixelTest() : D3DOrvelTest(kWidth, kHeight) {}

    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        WriteTestJobFiles();
        ASSERT_NE(MakeOrvel(16), nullptr);
        m_pWorld = std::make_unique<TitleWorld>(m_pOrvel.get());
    }
    void TearDown() override
    {
        m_pWorld.reset();
        D3DOrvelTest::TearDown();
    }

    // The first frame of a job set up with a_nValue, read back.
    template <class Job>
    BackBufferImage FirstFrame(int32_t a_nValue)
    {
        Job job;
        QXJob* const hJob = g_JobManager.AddJob(33, &job);
        job.Init(a_nValue);
        job.DrawFrame();
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        job.End();
        g_JobManager.RemoveJob(hJob);
        return image;
    }

    std::unique_ptr<TitleWorld> m_pWorld;
};

// The first frame looks along +y at the cube's -y face, lit by nothing but its own colour: the set-up
// enables no lighting. The X axis runs to the right in red, Z up in blue.
TEST_F(TestJobsPixelTest, TheLoadingTestDrawsTheCubeInItsColoursOnTheAxes)
{
    const BackBufferImage image = FirstFrame<QXTest1>(0);
    ASSERT_EQ(image.nWidth, kWidth);
    ASSERT_EQ(image.nHeight, kHeight);

    const uint32_t dwGreen = Argb(0x00FF00);
    EXPECT_EQ(image.CountOther(dwGreen, RECT{290, 210, 350, 270}), 0);
    // The face ends where a 30-unit cube 135 units away ends.
    EXPECT_EQ(CountNear(image, dwGreen, RECT{200, 100, 240, 140}), 0);
    EXPECT_GT(CountNear(image, Argb(0xFF0000), RECT{420, 232, 630, 248}), 150);
    EXPECT_EQ(CountNear(image, Argb(0xFF0000), RECT{20, 232, 220, 248}), 0);
    EXPECT_GT(CountNear(image, Argb(0x0000FF), RECT{312, 20, 328, 150}), 100);
}

TEST_F(TestJobsPixelTest, TheViewerDrawsTheScreenItIsGiven)
{
    const BackBufferImage image = FirstFrame<QXFrameTest>(209);
    ASSERT_EQ(image.nWidth, kWidth);
    ASSERT_EQ(image.nHeight, kHeight);
    const uint32_t dwBoard = Argb(datagen::DEMO_TITLE_BOARD);
    EXPECT_EQ(image.CountOther(dwBoard, RECT{20, 230, 240, 460}), 0);
    EXPECT_EQ(image.CountOther(dwBoard, RECT{400, 220, 620, 400}), 0);
}

}  // namespace
