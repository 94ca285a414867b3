// The title's menu drawn by the Direct3D driver on a 640 x 480 window and read back: the back board,
// the four buttons in their column and the version label where the screen puts them; and the field
// menu's save screen, which lists the same slots, with its rows and its box over the demo set.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/DriverTestSupport.h"
#include "tools/datagen/lib/Demo/DemoField.h"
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

    // The interface alone, as a mode draws it over its scene: in the world's view, cleared to black.
    BackBufferImage DrawInterface()
    {
        QXWorld world;
        world.InitRenderState();
        ClearScreen();
        ORVClearRender();
        world.Apply();
        gOrvel->orvLoadIdentity();
        g_pWindowSystem->RenderTree();
        gOrvel->orvColor4f(1, 1, 1, 1);
        ORVRender(gOrvel);
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        return image;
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

TEST_F(TitlePixelTest, SaveScreenShowsItsRowsAndTheBoxInFrontOfThem)
{
    // The field's screens of the demo set, and one save in slot 4.
    datagen::WriteDemoField(TitleWorld::Root());
    m_pWorld->WriteSave(4, "Quarry", 655, 120000);
    auto* pMenu = new QXFldMenu(nullptr, g_pWindowSystem, QXFM_MAIN);
    pMenu->Init();
    pMenu->FillSaveList();
    pMenu->SetMenuMode(QXFMM_SAVE);
    const BackBufferImage image = DrawInterface();
    ASSERT_EQ(image.nWidth, kWidth);

    const uint32_t dwBackground = 0xFF000000u;
    const uint32_t dwList = Argb(datagen::DEMO_SLOT_LIST);
    const uint32_t dwRow = Argb(datagen::DEMO_SLOT_ROW);
    // The screen stands at (195, 37), 250 x 405; the rows at x 220, 200 wide. (The mouse cursor
    // stands at the left.)
    EXPECT_EQ(image.CountOther(dwBackground, RECT{0, 0, 100, kHeight}), 0);
    EXPECT_EQ(image.CountOther(dwBackground, RECT{150, 0, 190, kHeight}), 0);
    EXPECT_EQ(image.CountOther(dwBackground, RECT{450, 0, kWidth, kHeight}), 0);
    EXPECT_EQ(image.CountOther(dwList, RECT{198, 40, 218, 438}), 0);
    EXPECT_EQ(image.CountOther(dwList, RECT{198, 40, 442, 106}), 0);
    for (int nSlot = 0; nSlot < 11; ++nSlot) {
        SCOPED_TRACE(nSlot);
        const int y = 37 + QXSaveSlotRowY(nSlot);
        // The right end of every row (the text, when the font shows it, stands at its left).
        EXPECT_EQ(image.CountOther(dwRow, RECT{390, y + 2, 418, y + 20}), 0);
        // The panel in the middle of the gap below the row.
        if (nSlot > 0 && nSlot < 10) {
            EXPECT_EQ(image.CountOther(dwList, RECT{222, y + 23, 418, y + 24}), 0);
        }
    }

    // The box of row 4, in the middle of the screen and in front of the rows, with yes and no.
    pMenu->OnReceive(pMenu->m_pSaveMenu->FindChild(83), QXMOUSE_LEFT + QXKS_RELEASED, 0, 0);
    ASSERT_NE(pMenu->m_pConfirmBox, nullptr);
    const BackBufferImage boxed = DrawInterface();
    const uint32_t dwButton = Argb(datagen::DEMO_TITLE_BUTTON);
    EXPECT_EQ(boxed.CountOther(dwButton, RECT{254, 252, 310, 270}), 0);
    EXPECT_EQ(boxed.CountOther(dwButton, RECT{332, 252, 388, 270}), 0);
    // Where row 4 runs under the box, the box shows; beside the box, the row.
    const int y4 = 37 + QXSaveSlotRowY(4);
    EXPECT_EQ(boxed.CountOther(dwList, RECT{232, y4 + 2, 250, y4 + 20}), 0);
    EXPECT_EQ(boxed.CountOther(dwRow, RECT{412, y4 + 2, 418, y4 + 20}), 0);
    EXPECT_EQ(boxed.CountOther(dwList, RECT{232, 202, 408, 248}), 0);
    delete pMenu;
}

// The menu stays out of sight until it fades in: a frame drawn before the first tick (the logo not
// started yet) shows none of the buttons, which are children of the menu and of its visual tree
// alike; once the menu waits they show.
TEST_F(TitlePixelTest, NoButtonShowsBeforeTheMenuFadesIn)
{
    const uint32_t dwButton = Argb(datagen::DEMO_TITLE_BUTTON);
    const RECT column{261, 292, 261 + datagen::DEMO_TITLE_BUTTON_WIDTH,
                      292 + 3 * 30 + datagen::DEMO_TITLE_BUTTON_HEIGHT};
    const auto buttonPixels = [&] {
        m_pWorld->Title().DrawFrame();
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        const int nArea = (column.right - column.left) * (column.bottom - column.top);
        return nArea - image.CountOther(dwButton, column);
    };
    m_pWorld->StartTitle(0);
    EXPECT_EQ(buttonPixels(), 0);
    m_pWorld->PressEsc();
    m_pWorld->PressEsc();
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_IDLE));
    EXPECT_GT(buttonPixels(), 1000);
}

}  // namespace
