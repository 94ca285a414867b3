// The title's menu drawn by the Direct3D driver on a 640 x 480 window and read back: the back board,
// the four buttons in their column and the version label where the screen puts them.
#include <gtest/gtest.h>

#include <memory>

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

// The title's layouts start at 640 x 480; the driver is asked for the client's own size.
class TitlePixelTest : public D3DOrvelTest {
protected:
    TitlePixelTest() : D3DOrvelTest(kWidth, kHeight) {}

    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16), nullptr);
        m_pWorld = std::make_unique<TitleWorld>(m_pOrvel.get());
    }
    void TearDown() override
    {
        m_pWorld.reset();
        D3DOrvelTest::TearDown();
    }

    std::unique_ptr<TitleWorld> m_pWorld;
};

TEST_F(TitlePixelTest, BackBoardButtonsAndVersionStandWhereTheScreenPutsThem)
{
    m_pWorld->StartTitle(-1);
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_IDLE));
    m_pWorld->Title().DrawFrame();
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    ASSERT_EQ(image.nWidth, kWidth);
    ASSERT_EQ(image.nHeight, kHeight);

    const uint32_t dwBoard = Argb(datagen::DEMO_TITLE_BOARD);
    const uint32_t dwButton = Argb(datagen::DEMO_TITLE_BUTTON);
    // The board around the column, above and below the band.
    EXPECT_EQ(image.CountOther(dwBoard, RECT{20, 230, 240, 460}), 0);
    EXPECT_EQ(image.CountOther(dwBoard, RECT{400, 220, 620, 400}), 0);
    EXPECT_EQ(image.CountOther(dwBoard, RECT{20, 20, 620, 110}), 0);
    // The band is not the board.
    EXPECT_GT(image.CountOther(dwBoard, RECT{20, 130, 620, 190}), 500 * 50);
    for (int nRow = 0; nRow < 4; ++nRow) {
        SCOPED_TRACE(nRow);
        const int y = 292 + 30 * nRow;
        EXPECT_EQ(image.CountOther(dwButton, RECT{263, y + 2, 261 + datagen::DEMO_TITLE_BUTTON_WIDTH - 2,
                                                  y + datagen::DEMO_TITLE_BUTTON_HEIGHT - 2}),
                  0);
        // Board to the left and right of the button and in the gap below it.
        EXPECT_EQ(image.CountOther(dwBoard, RECT{250, y, 259, y + 20}), 0);
        EXPECT_EQ(image.CountOther(dwBoard, RECT{382, y, 392, y + 20}), 0);
        EXPECT_EQ(image.CountOther(dwBoard, RECT{263, y + 26, 377, y + 28}), 0);
    }
    // "v1.10a" in its colour at the bottom right corner, and nothing of it elsewhere in the row.
    int nLabel = 0;
    for (int y = kHeight - 22; y < kHeight; ++y)
        for (int x = kWidth - 54; x < kWidth; ++x)
            nLabel += ColorNear(image.At(x, y), Argb(0xA9926D), 24) ? 1 : 0;
    EXPECT_GT(nLabel, 20);
    EXPECT_EQ(image.CountOther(dwBoard, RECT{400, kHeight - 22, kWidth - 60, kHeight}), 0);
}

}  // namespace
