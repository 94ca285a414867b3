// The loading frame drawn by the Direct3D driver's renderer object: queued in the very drawing that
// shows it, in place of what was queued before, near the bottom-right corner.
#include <memory>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/QXAlpha/Field/Play/CompassTestSupport.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)
constexpr uint32_t kPanel = 0xFF10C820u;       // the loading screen's panel (16, 200, 32)

class LoadingFramePixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        WriteCompassScreens(m_Temp.Path());
        CreateObjManager(nullptr);
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
    }
    void TearDown() override
    {
        m_pDealer.reset();
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        D3DOrvelTest::TearDown();
    }

    TempDir m_Temp;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<CompassFldDealer> m_pDealer;
};

TEST_F(LoadingFramePixelTest, TheLoadingFrameIsQueuedAloneInTheDrawingThatShowsIt)
{
    // A 480 x 240 screen puts the frame at (115, 85); its panel is 100 x 40.
    ScreenSizeGuard screen(480, 240);
    m_pDealer = std::make_unique<CompassFldDealer>();
    LoadScreenView(m_pOrvel.get(), kClientWidth, kClientHeight);
    m_pOrvel->orvClearColor(64 / 255.0f, 128 / 255.0f, 192 / 255.0f, 1);
    m_pOrvel->orvClearDepth(1.0);
    // Queued before it: another panel at the top-left, which the loading frame's drawing drops.
    QXFrame before(0, 0, kScreenLoading, nullptr, 45);
    before.TransformTree();
    before.RenderTree();

    m_pDealer->ShowLoadingFrame();
    ORVRender(m_pOrvel.get());
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    ASSERT_EQ(image.nWidth, kClientWidth);
    EXPECT_EQ(image.CountOther(kPanel, RECT{118, 88, 212, 122}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{0, 0, 110, 80}), 0) << "what was queued before is gone";
    EXPECT_EQ(image.CountOther(kBackground, RECT{220, 0, 320, 240}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{0, 130, 320, 240}), 0);
}

}  // namespace
