/*
 * Gives the compass tests a dealer with a menu and event window, the screen files for its frames,
 * and a temporary screen size. The fixtures write the screens and set g_pWindowSystem before they
 * make the dealer, whose constructor hangs the menu there. They drop the dealer before that window
 * system goes.
 */
#include "tests/QXAlpha/Field/Play/CompassTestSupport.h"

#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kScreenEvent = 55;
constexpr int32_t kPanelColors = 7;

}  // namespace

CompassFldDealer::CompassFldDealer() : TestFldDealer(-1)
{
    m_pMainWnd = new QXFldMenu(this, g_pWindowSystem, 66);
    m_pMainWnd->m_pEventMenu = new QXWindow(kScreenEvent, 0, 0, m_pMainWnd, m_pMainWnd, 69);
}

CompassFldDealer::~CompassFldDealer()
{
    // DestroyCompass asserts that there is a dial, and a test may have destroyed the compass
    // already or never made one.
    if (m_pCompassPlane != nullptr)
        DestroyCompass();
    delete m_pEventPicture;
    delete m_pMainWnd;
}

void CompassFldDealer::DropMenu()
{
    delete m_pMainWnd;
    // The destructor deletes this pointer again, which is harmless only once it is null; EventMenu
    // must not be called after this.
    m_pMainWnd = nullptr;
}

QXFrame* CompassFldDealer::EventMenu() const
{
    return m_pMainWnd->m_pEventMenu;
}

QXGameObj2* CompassFldDealer::MainWnd() const
{
    return m_pMainWnd;
}

void WriteCompassScreens(const std::filesystem::path& a_rRoot)
{
    const std::uint8_t corners[4][3] = {{16, 200, 32}, {16, 200, 32}, {16, 200, 32}, {16, 200, 32}};
    datagen::WriteDataFile(a_rRoot, datagen::WINDI_DATA_FILE, kPanelColors, datagen::EncodeCornerColors(corners));
    datagen::ScreenLayout layout;
    layout.Size[0] = 100;
    layout.Size[1] = 40;
    // These four are encoded before the panel joins the layout, so only the loading screen,
    // written last, carries it.
    for (int32_t nScreen : {kScreenDial, kScreenNeedle, kScreenLink, kScreenEvent})
        datagen::WriteDataFile(a_rRoot, datagen::FRAME_DATA_FILE, nScreen, datagen::EncodeScreen(layout));
    datagen::ScreenDecoration panel;
    panel.nKind = datagen::SCREEN_PANEL;
    panel.nColorTable = kPanelColors;
    panel.nWidth = 100;
    panel.nHeight = 40;
    layout.Decorations = {panel};
    datagen::WriteDataFile(a_rRoot, datagen::FRAME_DATA_FILE, kScreenLoading, datagen::EncodeScreen(layout));
}

// The old size is saved before the body overwrites it, so guards nest: an 800 x 600 one inside a
// 640 x 480 one gives back 640 x 480.
ScreenSizeGuard::ScreenSizeGuard(int32_t a_nWidth, int32_t a_nHeight)
    : m_nWidth(g_CreateInfo.m_nWidth), m_nHeight(g_CreateInfo.m_nHeight)
{
    g_CreateInfo.m_nWidth = a_nWidth;
    g_CreateInfo.m_nHeight = a_nHeight;
}

ScreenSizeGuard::~ScreenSizeGuard()
{
    g_CreateInfo.m_nWidth = m_nWidth;
    g_CreateInfo.m_nHeight = m_nHeight;
}
