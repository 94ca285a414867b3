// Model objects drawn by the Direct3D driver's renderer object through the render queue and read
// back, seen straight down an orthographic projection: a skinned cube cross-fading between two
// acts that hold it at different places, and the weapon trail of a static box sweeping across.
#include <memory>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kScale = 0.8f / 60.0f;  // x and y of -60 .. 60 onto clip space -0.8 .. 0.8
constexpr uint32_t kBlue = 0xFF0000FF;

int PixelX(float a_fX)
{
    return static_cast<int>((a_fX * kScale + 1) * 160);
}
int PixelY(float a_fY)
{
    return static_cast<int>((1 - a_fY * kScale) * 120);
}
uint8_t Channel(uint32_t a_dwColor, int a_nShift)
{
    return static_cast<uint8_t>(a_dwColor >> a_nShift);
}

class ModelObjPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_EQ(ORVInitFile(m_Temp.Path().c_str(), m_Temp.Path().c_str()), 1);
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 10);
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 10);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 10);
        SetDynamicMode(0);
        QXObs3::SetDefaultBlend();
        ORVClearRender();
        m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
    }
    void TearDown() override
    {
        m_pRoot.reset();
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotObs3();
            g_pOM->DestroyObjSlotBoneAnim();
            g_pOM->DestroyObjSlotTexture();
        }
        DestroyObjManager();
        ORVClearRender();
        ORVOffFile();
        D3DOrvelTest::TearDown();
    }
    void Write(const std::string& a_strName, const std::vector<uint8_t>& a_Bytes)
    {
        std::filesystem::create_directories((m_Temp.Path() / a_strName).parent_path());
        FILE* pFile = std::fopen((m_Temp.Path() / a_strName).c_str(), "wb");
        ASSERT_NE(pFile, nullptr);
        std::fwrite(a_Bytes.data(), 1, a_Bytes.size(), pFile);
        std::fclose(pFile);
    }
    // One frame: the tree's matrices, the queue filled by the model and drawn over blue.
    void Frame(QXVObs3Obj& a_rModel, bool a_bDraw)
    {
        ORVEL* o = m_pOrvel.get();
        o->orvViewport(0, 0, kClientWidth, kClientHeight);
        o->orvMatrixMode(GL_PROJECTION);
        o->orvLoadIdentity();
        o->orvScalef(kScale, kScale, -kScale);
        o->orvMatrixMode(GL_MODELVIEW);
        o->orvLoadIdentity();
        a_rModel.TransformTree();
        ORVClearRender();
        ORVRegDisable(GL_LIGHTING);
        ORVRegDisable(GL_CULL_FACE);
        ORVRegColor4f(1, 1, 1, 1);
        a_rModel.RenderTree();
        if (!a_bDraw)
            return;
        o->orvClearColor(0, 0, 1, 1);
        o->orvClearDepth(1.0);
        o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ORVRender(o);
    }

    TempDir m_Temp;
    std::unique_ptr<QXVObject> m_pRoot;
};

// Act 10 holds the cube at x -40, act 20 at x 40. Right after the change the cube still shows at
// -40; half way through the eased blend it is between; after the blend at 40.
TEST_F(ModelObjPixelTest, SkinnedModelCrossFadesBetweenActs)
{
    Write("Ainim/0001.ani", datagen::WriteAni(SlideAni({-40, -40})));
    Write("Ainim/0002.ani", datagen::WriteAni(SlideAni({40, 40})));
    datagen::ModelFile file = CubeModel(10);
    file.Acts = {PlainAct(10, 1, 2, 4, 8), PlainAct(20, 2, 2, 4, 8)};
    Write("3dOBS/0001.3do", datagen::WriteModel(file));
    QXVObs3Obj model(1, 10, m_pRoot.get(), QXOID_VOBS3);

    const auto white = [](uint32_t a_dwColor) {
        return Channel(a_dwColor, 16) > 200 && Channel(a_dwColor, 8) > 200 && Channel(a_dwColor, 0) > 200;
    };
    const int y = PixelY(0);
    BackBufferImage image;
    Frame(model, true);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_TRUE(white(image.At(PixelX(-40), y))) << std::hex << image.At(PixelX(-40), y);
    EXPECT_TRUE(ColorNear(image.At(PixelX(40), y), kBlue));

    model.SetAct(20);  // the blend counter is at 24 after the change's tick
    Frame(model, true);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_TRUE(white(image.At(PixelX(-37), y))) << std::hex << image.At(PixelX(-37), y);

    // Undrawn ticks: the blend still starts from the pose drawn last (every drawn pose becomes the
    // next one's start, so drawing each tick fades faster).
    for (int i = 0; i < 11; ++i)
        model.Process();
    // 13 ticks left: weight (13/25)^1.5 = 0.375 of the old pose (x -35.2), the cube at x 11.8.
    Frame(model, true);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_TRUE(white(image.At(PixelX(12), y))) << std::hex << image.At(PixelX(12), y);
    EXPECT_TRUE(ColorNear(image.At(PixelX(-40), y), kBlue));
    EXPECT_TRUE(ColorNear(image.At(PixelX(40), y), kBlue));

    for (int i = 0; i < 20; ++i)
        model.Process();
    Frame(model, true);
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    EXPECT_TRUE(white(image.At(PixelX(40), y))) << std::hex << image.At(PixelX(40), y);
    EXPECT_TRUE(ColorNear(image.At(PixelX(12), y), kBlue));
}

// A box of half side 4 with a trail from its centre to 30 above it, switched on by its act, swept
// from x -40 to 40: the trail paints red where the blade passed, above the box, and nothing ahead
// of its start.
TEST_F(ModelObjPixelTest, StaticModelLeavesATrailWhereItPassed)
{
    Write("Ainim/0001.ani", datagen::WriteAni(SlideAni({0, 0})));
    datagen::ModelFile file = datagen::BoxModel(4, -1);
    datagen::ModelAct act = PlainAct(10, 1, 2, 4, 8);
    datagen::ModelEvent trail = Event(0, 4, {1, 0x0000FF, 0x0000FF});
    trail.Place = {0, 0, 0, 0, 30000, 0};
    act.Events = {trail, Event(0, 5, {0})};
    file.Acts = {act};
    Write("3dOBS/0001.3do", datagen::WriteModel(file));
    QXVObs3Obj model(1, 10, m_pRoot.get(), QXOID_VOBS3);

    for (int i = 0; i <= 8; ++i) {
        model.SetPosition(-40.0f + 10.0f * static_cast<float>(i), 0, 0);
        model.Process();
        Frame(model, i == 8);
    }
    BackBufferImage image;
    ASSERT_TRUE(ReadBackBuffer(m_pOrvel.get(), &image));
    // Red blended over the blue background where the blade passed.
    const uint32_t dwPassed = image.At(PixelX(0), PixelY(20));
    EXPECT_GT(Channel(dwPassed, 16), 100) << std::hex << dwPassed;
    EXPECT_LT(Channel(dwPassed, 8), 40) << std::hex << dwPassed;
    EXPECT_TRUE(ColorNear(image.At(PixelX(-55), PixelY(20)), kBlue)) << std::hex << image.At(PixelX(-55), PixelY(20));
    EXPECT_TRUE(ColorNear(image.At(PixelX(0), PixelY(45)), kBlue)) << std::hex << image.At(PixelX(0), PixelY(45));
}

}  // namespace
