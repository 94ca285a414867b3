// The title on the screen sizes a player may choose, drawn by the Direct3D driver and read back: the
// layout of the screen's width (640 x 480 below 700 pixels, else 800 x 600) stands in the middle of
// the screen, its band, name, buttons and version label alike, and the player's clicks, made through
// the game window's input, land on the button and the slot list's row where they are drawn.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32Input.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/LabelStrokes.h"
#include "tests/support/SdlEventPusher.h"
#include "tools/datagen/lib/Demo/DemoTitle.h"

namespace {

struct TMode {
    int nWidth;
    int nHeight;
};

uint32_t Argb(uint32_t a_nRgb)
{
    return 0xFF000000u | a_nRgb;
}

// The smallest rectangle (right and bottom excluded) around the pixels inside a_Within that a_Match
// takes; empty (left = right) when none does.
template <class Match>
RECT Around(const BackBufferImage& a_rImage, RECT a_Within, Match a_Match)
{
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = std::max<int>(a_Within.top, 0); y < std::min<int>(a_Within.bottom, a_rImage.nHeight); ++y) {
        for (int x = std::max<int>(a_Within.left, 0); x < std::min<int>(a_Within.right, a_rImage.nWidth); ++x) {
            if (!a_Match(a_rImage.At(x, y)))
                continue;
            box = RECT{std::min<int>(box.left, x), std::min<int>(box.top, y), std::max<int>(box.right, x + 1),
                       std::max<int>(box.bottom, y + 1)};
        }
    }
    return box.left == INT_MAX ? RECT{0, 0, 0, 0} : box;
}

// The rectangles of one colour that stand apart from each other by rows of none, top first.
std::vector<RECT> Blocks(const BackBufferImage& a_rImage, uint32_t a_dwColor)
{
    const auto isColor = [a_dwColor](uint32_t a_dwPixel) { return static_cast<bool>(ColorNear(a_dwPixel, a_dwColor)); };
    std::vector<RECT> blocks;
    int nTop = -1;
    for (int y = 0; y <= a_rImage.nHeight; ++y) {
        const bool bRow =
            y < a_rImage.nHeight && Around(a_rImage, RECT{0, y, a_rImage.nWidth, y + 1}, isColor).right > 0;
        if (bRow && nTop < 0)
            nTop = y;
        if (!bRow && nTop >= 0) {
            blocks.push_back(Around(a_rImage, RECT{0, nTop, a_rImage.nWidth, y}, isColor));
            nTop = -1;
        }
    }
    return blocks;
}

class TitleModesTest : public D3DOrvelTest, public SdlEventPusher, public ::testing::WithParamInterface<TMode> {
protected:
    TitleModesTest() : D3DOrvelTest(GetParam().nWidth, GetParam().nHeight) {}

    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16), nullptr);
        NewWorld();
    }
    // A world of its own, with a save folder of its own.
    void NewWorld()
    {
        m_pWorld.reset();
        m_pWorld = std::make_unique<TitleWorld>(m_pOrvel.get(), Width(), Height());
        // The game takes its input from the window it draws on.
        g_CreateInfo.m_hWnd = m_hWnd;
        g_CreateInfo.m_nScreenMode = 0;
        g_bWindowClosed = 0;
        SetEventWindow(m_hWnd);
        PumpMessages();
        ResetInput();
    }
    void TearDown() override
    {
        m_pWorld.reset();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
            SetScancodeState(i, false);
        for (int nButton : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT})
            SetMouseButtonState(nButton, false);
        ResetInput();
        g_CreateInfo.m_hWnd = nullptr;
        D3DOrvelTest::TearDown();
    }

    static int Width() { return GetParam().nWidth; }
    static int Height() { return GetParam().nHeight; }
    static bool Wide() { return Width() >= 700; }
    // The layout's size and its top-left corner when it stands in the middle of the screen.
    static int LayoutWidth() { return Wide() ? 800 : 640; }
    static int LayoutHeight() { return Wide() ? 600 : 480; }
    static int Left() { return (Width() - LayoutWidth()) / 2; }
    static int Top() { return (Height() - LayoutHeight()) / 2; }

    // The title at its menu, the pointer resting in the top-left corner with its sprite hidden.
    void StartAtMenu()
    {
        m_pWorld->StartTitle(-1);
        ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_IDLE));
        RestPointer(1, 1);
    }
    void RestPointer(int a_nX, int a_nY)
    {
        PushMotion(a_nX, a_nY);
        ASSERT_EQ(PumpMessages(), 1);
        m_pWorld->Tick();
    }
    BackBufferImage Picture()
    {
        HideMouseCursor();
        m_pWorld->Title().DrawFrame();
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
        EXPECT_EQ(image.nWidth, Width());
        EXPECT_EQ(image.nHeight, Height());
        return image;
    }
    // A left click at (x, y) as the player makes it: the pointer comes there, the button goes down
    // and up; then a few ticks.
    void ClickAt(int a_nX, int a_nY)
    {
        RestPointer(a_nX, a_nY);
        PushButton(SDL_BUTTON_LEFT, true, a_nX, a_nY);
        PushButton(SDL_BUTTON_LEFT, false, a_nX, a_nY);
        ASSERT_EQ(PumpMessages(), 1);
        m_pWorld->Tick(3);
    }

    std::unique_ptr<TitleWorld> m_pWorld;
};

TEST_P(TitleModesTest, TheBandTheNameTheButtonsAndTheVersionStandInTheMiddleOfTheScreen)
{
    StartAtMenu();
    const BackBufferImage image = Picture();
    const uint32_t dwBoard = Argb(datagen::DEMO_TITLE_BOARD);
    const int nBandTop = Top() + LayoutHeight() / 4;
    const int nBandBottom = nBandTop + LayoutHeight() / 6;

    // The board above the band, the band across the layout with none of the board in it.
    EXPECT_EQ(image.CountOther(dwBoard, RECT{Left() + 10, Top() + 10, Left() + LayoutWidth() - 10, nBandTop - 2}), 0);
    const RECT band{Left() + 10, nBandTop + 2, Left() + LayoutWidth() - 10, nBandBottom - 2};
    EXPECT_EQ(image.CountOther(dwBoard, band), (band.right - band.left) * (band.bottom - band.top));

    // The game's name in the middle of the screen, on the band.
    const RECT name = Around(image, band, [](uint32_t a_dwPixel) { return IsStroke(a_dwPixel); });
    ASSERT_GT(name.right - name.left, 40);
    EXPECT_NEAR((name.left + name.right) / 2, Width() / 2, 3);
    EXPECT_NEAR((name.top + name.bottom) / 2, (nBandTop + nBandBottom) / 2, 3);

    // The four buttons one below the other in the middle of the screen, the column as far below
    // the layout's top as on a screen of the layout's own size.
    const std::vector<RECT> buttons = Blocks(image, Argb(datagen::DEMO_TITLE_BUTTON));
    ASSERT_EQ(buttons.size(), 4u);
    const int nFirstY = Wide() ? 362 : 292;
    const int nSpacing = Wide() ? 35 : 30;
    for (int nRow = 0; nRow < 4; ++nRow) {
        SCOPED_TRACE(nRow);
        const RECT& button = buttons[nRow];
        EXPECT_EQ(button.right - button.left, datagen::DEMO_TITLE_BUTTON_WIDTH);
        EXPECT_EQ(button.bottom - button.top, datagen::DEMO_TITLE_BUTTON_HEIGHT);
        EXPECT_NEAR((button.left + button.right) / 2, Width() / 2, 2);
        EXPECT_EQ(button.top, Top() + nFirstY + nRow * nSpacing);
    }

    // The version label at the layout's bottom-right corner, on the board.
    const RECT version = Around(image, RECT{0, 0, Width(), Height()}, [](uint32_t a_dwPixel) {
        return static_cast<bool>(ColorNear(a_dwPixel, Argb(0xA9926D), 24));
    });
    EXPECT_GE(version.left, Left() + LayoutWidth() - 54);
    EXPECT_GE(version.top, Top() + LayoutHeight() - 22);
    EXPECT_LE(version.right, Left() + LayoutWidth());
    EXPECT_LE(version.bottom, Top() + LayoutHeight());
    EXPECT_GT(version.right - version.left, 20);
}

// Clicked in the middle of the load button where it is drawn, the title opens its slot list, which
// stands in the middle of the screen; clicked in the middle of the saved slot's row where the row's
// text shows, the list asks whether to load that slot.
TEST_P(TitleModesTest, AClickWhereTheLoadButtonAndASlotsRowAreDrawnChoosesThem)
{
    m_pWorld->WriteSave(4, "Quarry", 655, 120000);
    StartAtMenu();
    const std::vector<RECT> buttons = Blocks(Picture(), Argb(datagen::DEMO_TITLE_BUTTON));
    ASSERT_EQ(buttons.size(), 4u);
    const RECT& load = buttons[1];
    ClickAt((load.left + load.right) / 2, (load.top + load.bottom) / 2);
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_SLOT_LIST, 60));

    RestPointer(1, 1);
    const BackBufferImage image = Picture();
    const RECT list = Around(image, RECT{0, 0, Width(), Height()}, [](uint32_t a_dwPixel) {
        return static_cast<bool>(ColorNear(a_dwPixel, Argb(datagen::DEMO_SLOT_LIST)));
    });
    EXPECT_EQ(list.right - list.left, 250);
    EXPECT_EQ(list.bottom - list.top, 405);
    EXPECT_NEAR((list.left + list.right) / 2, Width() / 2, 1);
    EXPECT_NEAR((list.top + list.bottom) / 2, Height() / 2, 1);

    const int nRowTop = list.top + QXSaveSlotRowY(4);
    const RECT row = Around(image, RECT{list.left, nRowTop, list.right, nRowTop + datagen::DEMO_SLOT_ROW_HEIGHT},
                            [](uint32_t a_dwPixel) { return IsStroke(a_dwPixel); });
    ASSERT_GT(row.right - row.left, 20) << "no text on the saved slot's row";
    ClickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2);
    EXPECT_NE(m_pWorld->Menu().GetConfirm(), nullptr);
    EXPECT_EQ(g_nTitleSlot, 4);
}

// The box that asks before a load covers the slot list wholly where it stands: inside the box the
// picture is the same whether the list holds its rows or none, though the rows' texts run under the
// box (slot 3's row under its question; with every slot saved, rows under its yes and no too). A
// right click inside the box then changes nothing: the box stays, the list waits, no load starts.
TEST_P(TitleModesTest, TheLoadBoxCoversTheSlotListsRowsAndIgnoresTheRightButton)
{
    struct Case {
        const char* szName;
        std::vector<int32_t> Slots;
    };
    std::vector<int32_t> all;
    for (int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot)
        all.push_back(nSlot);
    for (const Case& c : {Case{"slots 1 and 3", {1, 3}}, Case{"every slot", all}}) {
        SCOPED_TRACE(c.szName);
        NewWorld();
        for (const int32_t nSlot : c.Slots)
            m_pWorld->WriteSave(nSlot, "시작의 방", 17, 17 * 60 * 1000);
        StartAtMenu();
        m_pWorld->Click(m_pWorld->Menu().GetButton(QXOID_TITLE_LOAD));
        ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_SLOT_LIST, 60));
        QXWindow* pList = m_pWorld->Menu().GetSlotList();
        const RECT listRect{(Width() - 250) / 2, (Height() - 405) / 2, (Width() + 250) / 2, (Height() + 405) / 2};
        const int nRowTop = listRect.top + QXSaveSlotRowY(1);
        const RECT row = Around(Picture(), RECT{listRect.left, nRowTop, listRect.right, nRowTop + 22},
                                [](uint32_t a_dwPixel) { return IsStroke(a_dwPixel); });
        ASSERT_GT(row.right - row.left, 20) << "no text on slot 1's row";
        ClickAt((row.left + row.right) / 2, (row.top + row.bottom) / 2);
        ASSERT_NE(m_pWorld->Menu().GetConfirm(), nullptr);
        RestPointer(1, 1);

        const BackBufferImage boxed = Picture();
        const RECT box{(Width() - 180) / 2, (Height() - 80) / 2, (Width() + 180) / 2, (Height() + 80) / 2};
        // The box's edge shows where its corners are, so it is there to cover.
        EXPECT_TRUE(ColorNear(boxed.At(box.left, box.top), Argb(datagen::DEMO_SLOT_BOX_EDGE)));
        EXPECT_TRUE(ColorNear(boxed.At(box.right - 1, box.bottom - 1), Argb(datagen::DEMO_SLOT_BOX_EDGE)));

        // A right click in the middle of the box, as the player makes it.
        const int nX = (box.left + box.right) / 2;
        const int nY = box.top + 10;
        RestPointer(nX, nY);
        PushButton(SDL_BUTTON_RIGHT, true, nX, nY);
        PushButton(SDL_BUTTON_RIGHT, false, nX, nY);
        ASSERT_EQ(PumpMessages(), 1);
        m_pWorld->Tick(3);
        EXPECT_EQ(m_pWorld->Scene().GetState(), QXTS_SLOT_LIST);
        ASSERT_NE(m_pWorld->Menu().GetConfirm(), nullptr);
        EXPECT_EQ(m_pWorld->Menu().GetConfirm()->GetState(), QXWND_NORMAL);
        EXPECT_EQ(TakeNextJob().nJob, 0);
        RestPointer(1, 1);

        pList->DeleteChildren();
        const BackBufferImage bare = Picture();
        // The rows show beside the box, and nothing of them inside it.
        const int nInside = boxed.CountDifferent(bare, box);
        EXPECT_GT(boxed.CountDifferent(bare, listRect) - nInside, 100);
        EXPECT_EQ(nInside, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TitleModesTest,
                         ::testing::Values(TMode{640, 480}, TMode{800, 600}, TMode{1024, 768}, TMode{1280, 1024},
                                           TMode{1920, 1080}),
                         [](const ::testing::TestParamInfo<TMode>& a_rInfo) {
                             return std::to_string(a_rInfo.param.nWidth) + "x" + std::to_string(a_rInfo.param.nHeight);
                         });

}  // namespace
