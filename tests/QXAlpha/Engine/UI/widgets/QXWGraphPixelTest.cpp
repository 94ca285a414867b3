// A bar graph drawn by the Direct3D driver's renderer object and read back: the bar covers its
// share of the screen's region, from the region's top-left corner, and follows Update.
#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)
constexpr uint32_t kBar = 0xFF10C820u;         // (16, 200, 32)

class QXWGraphPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        const std::uint8_t corners[4][3] = {{16, 200, 32}, {16, 200, 32}, {16, 200, 32}, {16, 200, 32}};
        datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, 7, datagen::EncodeCornerColors(corners));
        // The screen's own region (10, 20) to (110, 36): 100 x 16 once the graph stands at its
        // offset (10, 20).
        datagen::ScreenLayout layout;
        layout.Pos[0] = 10;
        layout.Pos[1] = 20;
        layout.Size[0] = 110;
        layout.Size[1] = 36;
        layout.bRegion = true;
        datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, 12, datagen::EncodeScreen(layout));
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
    }

    void TearDown() override
    {
        m_pGraph.reset();
        ORVClearRender();
        ORVSetRoots("", "");
        D3DOrvelTest::TearDown();
    }

    // Screen pixels, y down, as the interface draws.
    BackBufferImage Draw()
    {
        LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight);
        return DrawInterfaceTree(m_pOrvel.get(), *m_pGraph);
    }

    TempDir m_Temp;
    std::unique_ptr<QXWGraph> m_pGraph;
};

TEST_F(QXWGraphPixelTest, TheBarCoversItsShareOfTheRegionFromTheTopLeft)
{
    m_pGraph = std::make_unique<QXWGraph>(12, 7, 0, 40, 30, nullptr, nullptr, 90);
    // Full at first: (50, 50) to (150, 66), a margin off the edges.
    const BackBufferImage full = Draw();
    ASSERT_EQ(full.nWidth, kClientWidth);
    EXPECT_EQ(full.CountOther(kBar, RECT{52, 52, 148, 64}), 0);
    EXPECT_EQ(full.CountOther(kBackground, RECT{0, 0, 320, 48}), 0);
    EXPECT_EQ(full.CountOther(kBackground, RECT{0, 68, 320, 240}), 0);
    EXPECT_EQ(full.CountOther(kBackground, RECT{0, 0, 48, 240}), 0);

    m_pGraph->SetFill(50, 50);
    m_pGraph->Update();
    const BackBufferImage half = Draw();
    // (50, 50) to (100, 58).
    EXPECT_EQ(half.CountOther(kBar, RECT{52, 52, 98, 56}), 0);
    EXPECT_EQ(half.CountOther(kBackground, RECT{102, 0, 320, 240}), 0);
    EXPECT_EQ(half.CountOther(kBackground, RECT{0, 60, 320, 240}), 0);
    EXPECT_EQ(half.CountOther(kBackground, RECT{0, 0, 320, 48}), 0);
}

}  // namespace
