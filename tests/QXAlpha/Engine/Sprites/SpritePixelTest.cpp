// A camera-facing sprite drawn by the Direct3D driver's renderer object through the render queue
// and read back: from the front, from above and from an oblique direction it shows its whole face
// upright at the middle of the screen (its top rows red above its bottom rows green), and the
// transparent key colour lets the background through.
#include <cstdint>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Models/ObsWriter.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBackground = 0xFF2040A0u;  // the clear colour (32, 64, 160)

// Set 5, act 0: one 32 x 32 frame, hot spot in its middle: rows 0 to 15 red, 16 to 31 green, but
// for a 4 x 4 hole of the key colour at the top left; a start event turns on the alpha test.
datagen::ObsSet PixelSet()
{
    datagen::ObsSet set;
    datagen::ObsSprite spr;
    spr.nKey = 0;
    spr.Palette[3] = 255;  // 1: red
    spr.Palette[7] = 255;  // 2: green
    spr.Palette[0] = 255;  // 0, the key: white but transparent
    spr.Palette[1] = spr.Palette[2] = 255;
    std::vector<std::uint8_t> indices(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            indices[static_cast<size_t>(y * 32 + x)] = x < 4 && y < 4 ? 0 : (y < 16 ? 1 : 2);
    spr.Frames.push_back(datagen::MakeObsFrame(0, 32, 32, indices, -16, -16));
    set.Sprites.push_back(spr);
    datagen::ObsAct act;
    act.Frames = {{0, 0}};
    act.nLength = 5;
    act.Start = {
        datagen::MakeObsEvent(3, 0, {static_cast<std::int16_t>(ORV_BLEND_ALPHATEST)})};  // the key drawn through
    act.Timed = {datagen::MakeObsEvent(0, 0, {0, 0})};
    set.Acts.push_back(act);
    return set;
}

struct Direction {
    const char* szName;
    float fX, fY, fZ;     // eye minus the sprite's position, 40 units away
    float fUx, fUy, fUz;  // up
};

class SpritePixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        ORVSetRoots("", (m_Temp.Path().string() + "/").c_str());
        datagen::WriteDataFile(m_Temp.Path(), datagen::OBS_FILE, 5, datagen::EncodeObs(PixelSet()));
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 64);
        ORVClearRender();
    }

    void TearDown() override
    {
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotObs2();
            g_pOM->ReleaseTSlotBuffers();
        }
        DestroyObjManager();
        ORVClearRender();
        ORVSetRoots("", "");
        g_pCamera = nullptr;
        g_pWorld = nullptr;
        D3DOrvelTest::TearDown();
    }

    TempDir m_Temp;
};

TEST_F(SpritePixelTest, TheSpriteShowsItsWholeFaceUprightFromEveryDirection)
{
    ORVEL* o = m_pOrvel.get();
    QXWorld world(kClientWidth, kClientHeight, 60.0, 1.0, 1000.0);
    world.InitRenderState();
    g_pWorld = &world;
    QXCamera camera(&world);
    g_pCamera = &camera;
    QXVObject root(nullptr, 323);
    auto* pSprite = new QXVObs2Obj(5, 0, &root, QXOID_VOBS2OBJ);
    pSprite->SetPosition(10, 20, 5);
    root.ProcessTree();

    const Direction directions[] = {
        {"front", 0, -40, 0, 0, 0, 1},
        {"above", 0, 0, 40, 0, 1, 0},
        {"oblique", 24, -20, 26.5f, 0, 0, 1},
    };
    for (const Direction& d : directions) {
        camera.SetUp(d.fUx, d.fUy, d.fUz);
        camera.SetEye(10 + d.fX, 20 + d.fY, 5 + d.fZ);
        camera.SetTarget(10, 20, 5);
        o->orvClearColor(32 / 255.0f, 64 / 255.0f, 160 / 255.0f, 1);
        o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Queued in the object's own space; the world view and the camera come before the queue is drawn.
        ORVClearRender();
        o->orvMatrixMode(GL_MODELVIEW);
        o->orvLoadIdentity();
        root.TransformTree();
        root.RenderTree();
        world.Apply();
        camera.Apply();
        ORVRender(o);
        BackBufferImage image;
        ASSERT_TRUE(ReadBackBuffer(o, &image));
        ASSERT_EQ(image.nWidth, kClientWidth);
        // 16 units 40 away under a 60-degree field of view: about 83 pixels square, centred.
        EXPECT_EQ(image.CountOther(kRed, RECT{132, 92, 192, 114}), 0) << d.szName;
        EXPECT_EQ(image.CountOther(kGreen, RECT{128, 126, 192, 154}), 0) << d.szName;
        // The key's corner shows the background; left and right of the sprite, the background.
        EXPECT_TRUE(ColorNear(image.At(122, 82), kBackground)) << d.szName << std::hex << image.At(122, 82);
        EXPECT_EQ(image.CountOther(kBackground, RECT{0, 0, 100, 240}), 0) << d.szName;
        EXPECT_EQ(image.CountOther(kBackground, RECT{220, 0, 320, 240}), 0) << d.szName;
    }
}

}  // namespace
