// The title's menu drawn by the Direct3D driver on a 640 x 480 window and read back: the back board,
// the four buttons in their column and the version label where the screen puts them; and the field
// menu's save screen, which lists the same slots, with its rows and its box over the demo set.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Text.h"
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

    // The field menu over the demo set's field screens, with a save in slot 4; the window system
    // owns it.
    QXFldMenu* MakeFieldMenu()
    {
        datagen::WriteDemoField(TitleWorld::Root());
        m_pWorld->WriteSave(4, "Quarry", 655, 120000);
        auto* pMenu = new QXFldMenu(nullptr, g_pWindowSystem, QXFM_MAIN);
        pMenu->Init();
        return pMenu;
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
    // Each button's label in white in its middle, the button's colour at both ends; no two labels
    // alike.
    std::vector<std::vector<bool>> labels;
    for (int nRow = 0; nRow < 4; ++nRow) {
        SCOPED_TRACE(nRow);
        const int y = 292 + 30 * nRow;
        const int nRight = 261 + datagen::DEMO_TITLE_BUTTON_WIDTH;
        EXPECT_EQ(image.CountOther(dwButton, RECT{263, y + 2, 280, y + datagen::DEMO_TITLE_BUTTON_HEIGHT - 2}), 0);
        EXPECT_EQ(
            image.CountOther(dwButton, RECT{nRight - 16, y + 2, nRight - 2, y + datagen::DEMO_TITLE_BUTTON_HEIGHT - 2}),
            0);
        std::vector<bool> label;
        for (int ly = y; ly < y + datagen::DEMO_TITLE_BUTTON_HEIGHT; ++ly)
            for (int lx = 261; lx < nRight; ++lx)
                label.push_back(image.At(lx, ly) == 0xFFFFFFFFu);
        EXPECT_GT(std::count(label.begin(), label.end(), true), 20);
        for (const std::vector<bool>& other : labels)
            EXPECT_NE(label, other);
        labels.push_back(label);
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
    QXFldMenu* pMenu = MakeFieldMenu();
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
    // Its top holds its title and the automatic save's label on the left; the panel on the right.
    EXPECT_EQ(image.CountOther(dwList, RECT{360, 40, 442, 106}), 0);
    EXPECT_GT(image.CountOther(dwList, RECT{220, 40, 360, 106}), 40);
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
    for (const RECT& answer : {RECT{252, 250, 312, 272}, RECT{330, 250, 390, 272}}) {
        const int nArea = (answer.right - answer.left) * (answer.bottom - answer.top);
        EXPECT_LT(boxed.CountOther(dwButton, answer), nArea / 2);
        EXPECT_GT(nArea - boxed.CountOther(0xFFFFFFFFu, answer), 10);
    }
    // Where row 4 runs under the box, the box shows; beside the box, the row. On the box's left,
    // beside its question and its buttons, its own panel from top to bottom over the list and the
    // rows.
    const int y4 = 37 + QXSaveSlotRowY(4);
    EXPECT_EQ(boxed.CountOther(dwRow, RECT{412, y4 + 2, 418, y4 + 20}), 0);
    EXPECT_EQ(boxed.CountOther(Argb(datagen::DEMO_SLOT_BOX), RECT{232, 202, 250, 278}), 0);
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

// Each sound option's knob travels its whole track: at volume 0 it stands at the track's left
// end, at 100 at its right end, at 50 in its middle. The sound screen stands at (195, 140), its
// rows 68, 93 and 118 below its top.
TEST_F(TitlePixelTest, TheSoundKnobsTravelTheirWholeTracks)
{
    const int32_t volumes[3] = {0, 100, 50};
    g_pSoundSystem->SetBgmVolume(volumes[0]);
    g_pSoundSystem->SetEffectVolume(volumes[1]);
    g_pSoundSystem->SetVoiceVolume(volumes[2]);
    QXFldMenu* pMenu = MakeFieldMenu();
    pMenu->SetMenuMode(QXFMM_SOUND);
    const BackBufferImage image = DrawInterface();
    const uint32_t dwTrack = Argb(datagen::DEMO_SOUND_TRACK);
    const uint32_t dwKnob = Argb(datagen::DEMO_SOUND_KNOB);
    for (int nRow = 0; nRow < 3; ++nRow) {
        SCOPED_TRACE(nRow);
        const int y = 140 + 68 + 25 * nRow + datagen::DEMO_SLOT_ROW_HEIGHT / 2;
        int nTrackLeft = kWidth, nTrackRight = -1, nKnobLeft = kWidth, nKnobRight = -1;
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t dwPixel = image.At(x, y);
            if (dwPixel == dwTrack || dwPixel == dwKnob) {
                nTrackLeft = std::min(nTrackLeft, x);
                nTrackRight = std::max(nTrackRight, x);
            }
            if (dwPixel == dwKnob) {
                nKnobLeft = std::min(nKnobLeft, x);
                nKnobRight = std::max(nKnobRight, x);
            }
        }
        ASSERT_LE(nKnobLeft, nKnobRight) << "no knob";
        const int nTravel = nTrackRight - nTrackLeft - (nKnobRight - nKnobLeft);
        EXPECT_NEAR(nKnobLeft - nTrackLeft, nTravel * volumes[nRow] / 100, 2);
    }
    delete pMenu;
}

// Both load lists, the field menu's and the title's, show a row for each slot that holds a save
// (here slot 4: its text) and the bare list at the place of each other slot.
TEST_F(TitlePixelTest, TheLoadListsShowRowsOnlyForTheSlotsThatHoldASave)
{
    const auto expectRowsOfSlotFour = [](const BackBufferImage& a_rImage) {
        for (int nSlot = 0; nSlot < 11; ++nSlot) {
            SCOPED_TRACE(nSlot);
            const int y = 37 + QXSaveSlotRowY(nSlot);
            const int nOther = a_rImage.CountOther(Argb(datagen::DEMO_SLOT_LIST), RECT{220, y, 420, y + 22});
            if (nSlot == 4) {
                EXPECT_GT(nOther, 40);
            } else {
                EXPECT_EQ(nOther, 0);
            }
        }
    };
    QXFldMenu* pMenu = MakeFieldMenu();
    pMenu->FillLoadList();
    pMenu->SetMenuMode(QXFMM_LOAD);
    {
        SCOPED_TRACE("the field menu's load screen");
        expectRowsOfSlotFour(DrawInterface());
    }
    delete pMenu;

    SCOPED_TRACE("the title's list");
    m_pWorld->StartTitle(-1);
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_IDLE));
    m_pWorld->Click(m_pWorld->Menu().GetButton(QXOID_TITLE_LOAD));
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_SLOT_LIST));
    m_pWorld->Title().DrawFrame();
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    expectRowsOfSlotFour(image);
}

// The load screen's box stands out from the list behind it: its own panel where it covers the
// list's empty part, none of the rows showing through it.
TEST_F(TitlePixelTest, TheLoadBoxShowsItsOwnPanelOverTheList)
{
    QXFldMenu* pMenu = MakeFieldMenu();
    pMenu->FillLoadList();
    pMenu->SetMenuMode(QXFMM_LOAD);
    pMenu->OnReceive(pMenu->m_pLoadMenu->FindChild(QXFM_LOAD_ROW + 4), QXMOUSE_LEFT + QXKS_RELEASED, 0, 0);
    ASSERT_NE(pMenu->m_pConfirmBox, nullptr);
    const BackBufferImage image = DrawInterface();
    // The box at (230, 200), 180 x 80; above its buttons, and on the left where row 4 runs under it.
    const RECT top{232, 202, 408, 246};
    const int nArea = (top.right - top.left) * (top.bottom - top.top);
    EXPECT_GT(image.CountOther(Argb(datagen::DEMO_SLOT_LIST), top), nArea / 2);
    const int y4 = 37 + QXSaveSlotRowY(4);
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_SLOT_ROW), RECT{232, y4 + 2, 250, y4 + 20}), 18 * 18);
    delete pMenu;
}

// The title's box that asks before a load stands in front of its slot list: its edge and its panel
// where it covers the list and the row of slot 4, none of the list showing through. The list stands
// at (195, 37), the box at (230, 200), 180 x 80.
TEST_F(TitlePixelTest, TheTitlesLoadBoxStandsInFrontOfTheSlotList)
{
    m_pWorld->WriteSave(4, "Quarry", 655, 120000);
    m_pWorld->StartTitle(-1);
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_IDLE));
    m_pWorld->Click(m_pWorld->Menu().GetButton(QXOID_TITLE_LOAD));
    ASSERT_TRUE(m_pWorld->TickUntilState(QXTS_SLOT_LIST));
    m_pWorld->Click(m_pWorld->Menu().GetSlotList()->FindChild(QXOID_TITLE_SLOT_ITEM + 4));
    ASSERT_NE(m_pWorld->Menu().GetConfirm(), nullptr);
    m_pWorld->Title().DrawFrame();
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    const int y4 = 37 + QXSaveSlotRowY(4);
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_SLOT_BOX_EDGE), RECT{230, 202, 232, 278}), 0);
    EXPECT_EQ(image.CountOther(Argb(datagen::DEMO_SLOT_BOX), RECT{233, y4, 250, y4 + 22}), 0);
}

// The field's boxes that open over a window full of text stand wholly in front of it: inside the
// box the picture is the same whether the window beneath holds its text or none, though that text
// runs on beside the box. The save and load screens with every slot saved (their rows' texts under
// the box's question, yes and no), and the event's question and yes/no box over a text box of the
// event window, typed out in full.
TEST_F(TitlePixelTest, TheFieldsBoxesCoverTheWindowsTheyOpenOver)
{
    struct Opened {
        QXWindow* pBeneath;  // what is emptied to see the box alone
        RECT Box;
    };
    const std::string strText = Utf8ToCp949(
        "시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 "
        "(0:17) 시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 (0:17) 시작의 방 (0:17)");
    // A text box of the event window, as the stage's text commands make it, typed out in full.
    const auto textBox = [&](QXFldMenu* a_pMenu, int32_t a_nX, int32_t a_nY, int32_t a_nW, int32_t a_nH) {
        QXWindow* pEvent = a_pMenu->m_pEventMenu;
        auto* pText = new QXTalkBox2(strText.c_str(), -1, -1, 114, a_nX, a_nY, a_nW, a_nH, pEvent, pEvent, 62);
        for (int i = 0; i < 2000 && pText->IsWaiting() == 0; ++i)
            g_pWindowSystem->ProcessTree();
        EXPECT_EQ(pText->IsWaiting(), 1);
        return pText;
    };
    const auto screenBox = [](QXFldMenu* a_pMenu, QXWindow* a_pScreen, int a_nRow) {
        a_pMenu->OnReceive(a_pScreen->FindChild(a_nRow), QXMOUSE_LEFT + QXKS_RELEASED, 0, 0);
        EXPECT_NE(a_pMenu->m_pConfirmBox, nullptr);
        return Opened{a_pScreen, RECT{230, 200, 410, 280}};
    };
    struct Case {
        const char* szName;
        std::function<Opened(QXFldMenu*)> Open;
    };
    const Case cases[] = {
        {"save screen",
         [&](QXFldMenu* a_pMenu) {
             a_pMenu->FillSaveList();
             a_pMenu->SetMenuMode(QXFMM_SAVE);
             return screenBox(a_pMenu, a_pMenu->m_pSaveMenu, QXFM_SAVE_ROW + 1);
         }},
        {"load screen",
         [&](QXFldMenu* a_pMenu) {
             a_pMenu->FillLoadList();
             a_pMenu->SetMenuMode(QXFMM_LOAD);
             return screenBox(a_pMenu, a_pMenu->m_pLoadMenu, QXFM_LOAD_ROW + 1);
         }},
        {"the event's question",
         [&](QXFldMenu* a_pMenu) {
             a_pMenu->SetMenuMode(QXFMM_EVENT);
             textBox(a_pMenu, 0, 0, 420, 160);
             QXWChoiceBox* pBox = a_pMenu->OpenChoiceBox(Utf8ToCp949("어느 쪽?").c_str());
             for (const char* szChoice : {"예", "아니오", "모르겠다"})
                 pBox->AddChoice(Utf8ToCp949(szChoice).c_str(), 107, 108, -1, 237 + pBox->GetCount());
             for (int i = 0; i < 2000 && pBox->GetPhase() != QXWCB_CHOOSING; ++i)
                 g_pWindowSystem->ProcessTree();
             EXPECT_EQ(pBox->GetPhase(), QXWCB_CHOOSING);
             return Opened{a_pMenu->m_pEventMenu, RECT{0, 0, 240, 120}};
         }},
        {"the event's yes/no box",
         [&](QXFldMenu* a_pMenu) {
             a_pMenu->SetMenuMode(QXFMM_EVENT);
             textBox(a_pMenu, 150, 170, 340, 140);
             a_pMenu->OpenYesNoBox();
             return Opened{a_pMenu->m_pEventMenu, RECT{230, 200, 410, 280}};
         }},
    };
    datagen::WriteDemoField(TitleWorld::Root());
    for (int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot)
        m_pWorld->WriteSave(nSlot, "시작의 방", 17, 17 * 60 * 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        auto* pMenu = new QXFldMenu(nullptr, g_pWindowSystem, QXFM_MAIN);
        pMenu->Init();
        const Opened opened = c.Open(pMenu);
        const BackBufferImage boxed = DrawInterface();
        // Everything the window beneath holds goes: what stays is the box over the bare window.
        opened.pBeneath->DeleteChildren();
        const BackBufferImage bare = DrawInterface();
        const int nInside = boxed.CountDifferent(bare, opened.Box);
        EXPECT_GT(boxed.CountDifferent(bare, RECT{0, 0, kWidth, kHeight}) - nInside, 100)
            << "the text beneath shows beside the box";
        EXPECT_EQ(nInside, 0);
        delete pMenu;
    }
}

}  // namespace
