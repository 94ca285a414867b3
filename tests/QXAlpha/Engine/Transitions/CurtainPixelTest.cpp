// A fade curtain drawn by the Direct3D driver's renderer object and read back: it covers the
// whole screen in the colour table's corners, lets the background through as it fades, and
// draws while its window state is still disabled.
#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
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

}  // namespace
