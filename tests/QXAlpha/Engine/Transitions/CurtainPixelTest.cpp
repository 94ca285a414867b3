// A fade curtain drawn by the Direct3D driver's renderer object and read back: it covers the
// whole screen in the colour table's corners, lets the background through as it fades, draws
// while its window state is still disabled, and lies over the windows of its layer.
#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)
constexpr uint32_t kRed = 0xFFD82818u;         // (216, 40, 24)

class CurtainPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = kClientWidth;
        g_CreateInfo.m_nHeight = kClientHeight;
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
    }

    void TearDown() override
    {
        m_pCurtain.reset();
        ORVClearRender();
        ORVSetRoots("", "");
        g_CreateInfo = m_SavedInfo;
        D3DOrvelTest::TearDown();
    }

    void WriteColorTable(int a_nTable, const std::uint8_t (&a_Corners)[4][3])
    {
        datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, a_nTable,
                               datagen::EncodeCornerColors(a_Corners));
    }

    // Screen pixels, y down, as the interface draws.
    BackBufferImage Draw()
    {
        LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight);
        return DrawInterfaceTree(m_pOrvel.get(), *m_pCurtain);
    }

    TempDir m_Temp;
    ORVCreateInfo m_SavedInfo{};
    std::unique_ptr<QXFadeCurtain> m_pCurtain;
};

TEST_F(CurtainPixelTest, TheCurtainCoversTheScreenAndLetsTheBackgroundThroughAsItFades)
{
    const std::uint8_t red[4][3] = {{216, 40, 24}, {216, 40, 24}, {216, 40, 24}, {216, 40, 24}};
    WriteColorTable(8, red);
    m_pCurtain = std::make_unique<QXFadeInCurtain>(nullptr, 317);
    m_pCurtain->Start(3, 0, 8, 4, 0);
    EXPECT_EQ(Draw().CountOther(kBackground, RECT{0, 0, kClientWidth, kClientHeight}), 0)
        << "not drawn while the disable countdown runs";

    m_pCurtain->SetDisableTime(0);
    const BackBufferImage opaque = Draw();
    EXPECT_EQ(opaque.CountOther(kRed, RECT{0, 0, kClientWidth, kClientHeight}), 0) << "every pixel, edges included";

    m_pCurtain->ProcessTree();
    m_pCurtain->ProcessTree();
    ASSERT_EQ(m_pCurtain->GetPanel()->m_nAlphaPercent, 50u);
    const BackBufferImage half = Draw();
    const uint32_t kHalf = 0xFF000000u | ((216 + 64) / 2 << 16) | ((40 + 128) / 2 << 8) | ((24 + 192) / 2);
    EXPECT_TRUE(ColorNear(half.At(10, 10), kHalf, 10));
    EXPECT_TRUE(ColorNear(half.At(300, 200), kHalf, 10));

    m_pCurtain->ProcessTree();
    m_pCurtain->ProcessTree();
    ASSERT_EQ(m_pCurtain->GetPanel()->m_nAlphaPercent, 0u);
    EXPECT_EQ(Draw().CountOther(kBackground, RECT{0, 0, kClientWidth, kClientHeight}), 0);
}

TEST_F(CurtainPixelTest, TheCornersTakeTheirEntriesOfTheColourTable)
{
    const std::uint8_t corners[4][3] = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}, {250, 250, 250}};
    WriteColorTable(8, corners);
    m_pCurtain = std::make_unique<QXFadeOutCurtain>(3, 100, 8, 1, 0, nullptr, 317);
    m_pCurtain->SetDisableTime(0);
    m_pCurtain->ProcessTree();
    ASSERT_EQ(m_pCurtain->GetPanel()->m_nAlphaPercent, 100u);
    const BackBufferImage image = Draw();
    // Top left entry 0, top right entry 1, bottom left entry 2, bottom right entry 3.
    EXPECT_TRUE(ColorNear(image.At(0, 0), 0xFFF80000u, 12));
    EXPECT_TRUE(ColorNear(image.At(kClientWidth - 1, 0), 0xFF00F800u, 12));
    EXPECT_TRUE(ColorNear(image.At(0, kClientHeight - 1), 0xFF0000F8u, 12));
    EXPECT_TRUE(ColorNear(image.At(kClientWidth - 1, kClientHeight - 1), 0xFFF8F8F8u, 12));
}

// As a mode's interface pass draws: the world's projection, then the window system's tree. The
// windows beside a curtain under one parent window, at the depth bases the battle and the field
// give their curtains and screen fades: the curtain (-3) covers a window of its layer (0) and
// leaves one placed in front of it (-10).
TEST_F(CurtainPixelTest, ACurtainDarkensTheWindowsBesideItAndNotThoseInFrontOfIt)
{
    const std::uint8_t black[4][3] = {};
    WriteColorTable(8, black);
    const std::uint8_t red[4][3] = {{216, 40, 24}, {216, 40, 24}, {216, 40, 24}, {216, 40, 24}};
    WriteColorTable(9, red);
    datagen::ScreenLayout panel;
    panel.Size[0] = 100;
    panel.Size[1] = 60;
    datagen::ScreenDecoration box;
    box.nKind = datagen::SCREEN_PANEL;
    box.nColorTable = 9;
    box.nWidth = 100;
    box.nHeight = 60;
    panel.Decorations = {box};
    datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, 30, datagen::EncodeScreen(panel));

    QXWindowSystem windows;
    auto* pParent = new QXWindow(-1, 0, 0, nullptr, &windows, 246);
    new QXWindow(30, 20, 20, nullptr, pParent, 46);
    auto* pFront = new QXWindow(-1, 0, 0, nullptr, pParent, 46);
    pFront->SetDepthBase(-10);
    pFront->UpdateVisualPosition();
    new QXWindow(30, 160, 20, nullptr, pFront, 46);
    auto* pCurtain = new QXFadeOutCurtain(pParent, 317);
    pCurtain->SetDepthBase(-3);
    pCurtain->UpdateVisualPosition();
    pCurtain->Start(3, 70, 8, 1, 0);
    pCurtain->SetDisableTime(0);
    pCurtain->ProcessTree();
    pCurtain->ProcessTree();
    ASSERT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 70u);

    QXWorld world;
    world.InitRenderState();
    m_pOrvel->orvClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1);
    m_pOrvel->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world.Apply();
    ORVClearRender();
    m_pOrvel->orvLoadIdentity();
    windows.TransformTree();
    windows.RenderTree();
    ORVRender(m_pOrvel.get());
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    ASSERT_EQ(image.nWidth, kClientWidth);
    // Seventy percent black over the red panel beside the curtain and over the background.
    const uint32_t kDarkRed = 0xFF000000u | ((216 * 3 / 10) << 16) | ((40 * 3 / 10) << 8) | (24 * 3 / 10);
    const uint32_t kDarkBackground = 0xFF000000u | ((64 * 3 / 10) << 16) | ((128 * 3 / 10) << 8) | (192 * 3 / 10);
    EXPECT_TRUE(ColorNear(image.At(70, 50), kDarkRed, 10)) << std::hex << image.At(70, 50);
    EXPECT_TRUE(ColorNear(image.At(300, 200), kDarkBackground, 10)) << std::hex << image.At(300, 200);
    EXPECT_TRUE(ColorNear(image.At(210, 50), kRed, 10)) << std::hex << image.At(210, 50);
    windows.DeleteChildren();
}

}  // namespace
