// The field menu drawn by the Direct3D driver's renderer object and read back: each menu mode
// shows its own screens and hides the others.
#include <cstdint>
#include <memory>
#include <string>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

// Renders the field menu into a back buffer and judges it by exact pixel colours. The fixture
// writes small screen files into a temporary folder, points the engine's file root there and sets
// up the global object manager, window system and sound system that the menu code works with. The
// test then keeps one menu, switches its mode several times, and draws and samples the image after
// each switch. Setup has to finish before the menu is created, and teardown undoes the global
// state so that later tests start from their own.
constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)
// Panel colours of the system menu's screen and of the save screen.
constexpr uint32_t kSystemColor = 0xFF10C820u;  // (16, 200, 32)
constexpr uint32_t kSaveColor = 0xFFE03010u;    // (224, 48, 16)

class MenuPixelTest : public D3DOrvelTest {
protected:
    // The base fixture runs first because MakeOrvel and the later engine calls build on what it
    // prepares. g_CreateInfo is copied before its size is overwritten, since TearDown puts that
    // copy back.
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = kClientWidth;
        g_CreateInfo.m_nHeight = kClientHeight;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 16);
        g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
        WriteScreens();
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        g_pSoundSystem = &m_Sound;
    }

    // The window system's children are deleted while g_pWindowSystem still points at it. The
    // global is cleared before the object is freed, so it never dangles. The object manager's
    // slots are released before the manager itself, and the base fixture goes last, mirroring
    // SetUp.
    void TearDown() override
    {
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_pSoundSystem = nullptr;
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotObs2();
            g_pOM->ReleaseTSlotBuffers();
        }
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        g_CreateInfo = m_SavedInfo;
        D3DOrvelTest::TearDown();
    }

    // Colour table 0 means no panel: the screen file still exists with its size but carries no
    // decoration. Any other number adds one panel covering the whole screen, so a 100 x 60 screen
    // gets a 100 x 60 panel.
    void WritePanelScreen(int a_nScreen, int a_nWidth, int a_nHeight, int a_nColorTable)
    {
        datagen::ScreenLayout layout;
        layout.Size[0] = a_nWidth;
        layout.Size[1] = a_nHeight;
        if (a_nColorTable != 0) {
            datagen::ScreenDecoration panel;
            panel.nKind = datagen::SCREEN_PANEL;
            panel.nColorTable = a_nColorTable;
            panel.nWidth = a_nWidth;
            panel.nHeight = a_nHeight;
            layout.Decorations = {panel};
        }
        datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(layout));
    }

    // The system menu's screen (16) is a green 100 x 60 panel, the save screen (112) a red one of
    // its full 250 x 405; every other screen shows nothing.
    void WriteScreens()
    {
        // All four corners hold the same colour, so blending between them cannot change it and the
        // test can compare exact values. The entry numbers 7 and 8 must match the colour tables
        // passed to WritePanelScreen below.
        const std::uint8_t green[4][3] = {{16, 200, 32}, {16, 200, 32}, {16, 200, 32}, {16, 200, 32}};
        const std::uint8_t red[4][3] = {{224, 48, 16}, {224, 48, 16}, {224, 48, 16}, {224, 48, 16}};
        datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, 7, datagen::EncodeCornerColors(green));
        datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, 8, datagen::EncodeCornerColors(red));
        WritePanelScreen(16, 100, 60, 7);
        WritePanelScreen(112, 250, 405, 8);
        for (int nScreen : {55, 57, 109, 130, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 114, 131, 132})
            WritePanelScreen(nScreen, 20, 10, 0);
        // The status screen's pieces.
        for (int nScreen : datagen::DEMO_STATUS_SCREENS)
            WritePanelScreen(nScreen, 20, 10, 0);
        datagen::WriteDataFile(m_Temp.Path(), datagen::OBS_FILE, 2, datagen::EncodeObs(TestSet()));
    }

    BackBufferImage Draw(QXFldMenu& a_rMenu)
    {
        LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight);
        return DrawInterfaceTree(m_pOrvel.get(), a_rMenu);
    }

    TempDir m_Temp;
    QXSoundSystem m_Sound;  // the sound options' sliders read its volumes
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    ORVCreateInfo m_SavedInfo{};
};

TEST_F(MenuPixelTest, EachModeShowsOnlyItsScreens)
{
    // One menu serves all the cases, so a screen left over from the previous mode would show up in
    // the next image.
    auto* pMenu = new QXFldMenu(nullptr, m_pWindowSystem.get(), QXFM_MAIN);
    pMenu->Init();
    // On 320 x 240 the system menu stands at (123, 45); the save screen at (35, -82), reaching
    // below the screen.
    const RECT system{126, 48, 220, 102};
    // Both rectangles lie inside their panels. The system panel covers x 123 to 223 and y 45 to
    // 105, so its sample starts 3 pixels in. The save sample ends at x 120 and y 40, clear of the
    // system panel, which lets it read as background in mode 3.
    const RECT save{38, 0, 120, 40};
    struct TCase {
        int32_t nMode;
        bool bSystem;
        bool bSave;
    };
    // Mode 1 comes again after mode 4 to prove that the save screen disappears once it has been
    // shown.
    for (const TCase& c : {TCase{1, false, false}, TCase{3, true, false}, TCase{4, false, true}, TCase{1, false, false},
                           TCase{0, false, false}}) {
        pMenu->SetMenuMode(c.nMode);
        const BackBufferImage image = Draw(*pMenu);
        const std::string strAt = "mode " + std::to_string(c.nMode);
        ASSERT_EQ(image.nWidth, kClientWidth);
        // The save panel spans x 35 to 285 and the full height of the view, so it also covers the
        // system sample; only the save sample is compared here.
        if (c.bSave) {
            EXPECT_EQ(image.CountOther(kSaveColor, save), 0) << strAt;
        } else if (c.bSystem) {
            EXPECT_EQ(image.CountOther(kSystemColor, system), 0) << strAt;
            EXPECT_EQ(image.CountOther(kBackground, save), 0) << strAt;
        } else {
            EXPECT_EQ(image.CountOther(kBackground, system), 0) << strAt;
            EXPECT_EQ(image.CountOther(kBackground, save), 0) << strAt;
        }
        // Left of both, the background always shows.
        EXPECT_EQ(image.CountOther(kBackground, RECT{0, 150, 30, 240}), 0) << strAt;
    }
}

}  // namespace
