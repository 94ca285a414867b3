// A burst of battle particles drawn by the Direct3D driver's renderer object through the render
// queue and read back: the particles show their red flying sprite where the burst started, then,
// their life run out, their green destruction sprite in its place, and nothing once they have
// deleted themselves.
#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Particles/QXBEffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBackground = 0xFF2040A0u;  // the clear colour (32, 64, 160)
constexpr int32_t kFlying = 5;
constexpr int32_t kEnding = 6;
constexpr int32_t kRow = 12;

// A set of one act: one 16 x 16 frame of palette colour 1 (a_nRed, a_nGreen, 0) played a_nLength
// ticks.
datagen::ObsSet OneColourSet(uint8_t a_nRed, uint8_t a_nGreen, uint32_t a_nLength)
{
    datagen::ObsSet set;
    datagen::ObsSprite spr;
    spr.nKey = 0;
    spr.Palette[3] = a_nRed;
    spr.Palette[4] = a_nGreen;
    std::vector<std::uint8_t> indices(16 * 16, 1);
    spr.Frames.push_back(datagen::MakeObsFrame(0, 16, 16, indices, -8, -8));
    set.Sprites.push_back(spr);
    datagen::ObsAct act;
    act.Frames = {{0, 0}};
    act.nLength = a_nLength;
    act.Timed = {datagen::MakeObsEvent(0, 0, {0, 0})};
    set.Acts.push_back(act);
    return set;
}

// Flying sprite set kFlying for 3 ticks, then set kEnding once; speed 0, no gravity, no spread.
datagen::ParticleRow SpriteRow()
{
    datagen::ParticleRow row;
    row.nID = kRow;
    row.Word[0] = 0;  // creation: sprite
    row.Word[1] = kFlying;
    row.Word[3] = 0;  // destruction: sprite
    row.Word[4] = kEnding;
    row.Word[6] = 3;  // life
    return row;
}

class BattleParticlePixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        const std::filesystem::path& root = m_Temp.Path();
        datagen::WriteDataFile(root, datagen::OBS_FILE, kFlying, datagen::EncodeObs(OneColourSet(255, 0, 4)));
        datagen::WriteDataFile(root, datagen::OBS_FILE, kEnding, datagen::EncodeObs(OneColourSet(0, 255, 6)));
        datagen::WriteDataFile(root, datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable({SpriteRow()}));
        // The data manager reads its character file first.
        datagen::WriteDataFile(root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile({}));
        ASSERT_EQ(ORVInitFile(root.c_str(), root.c_str()), 1);
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 64);
        ORVClearRender();
        m_pDM = std::make_unique<QXDataManager>();
        g_pDM = m_pDM.get();
        m_pDM->LoadParticleTable();
    }

    void TearDown() override
    {
        m_pLevel.reset();
        g_pDM = nullptr;
        m_pDM.reset();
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

    // The level drawn from the front, the view centred on (10, 20, 5) from 40 units away.
    BackBufferImage Draw(QXWorld& a_rWorld, QXCamera& a_rCamera)
    {
        ORVEL* o = m_pOrvel.get();
        o->orvClearColor(32 / 255.0f, 64 / 255.0f, 160 / 255.0f, 1);
        o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ORVClearRender();
        o->orvMatrixMode(GL_MODELVIEW);
        o->orvLoadIdentity();
        m_pLevel->TransformTree();
        m_pLevel->RenderTree();
        a_rWorld.Apply();
        a_rCamera.Apply();
        ORVRender(o);
        BackBufferImage image;
        EXPECT_TRUE(ReadBackBuffer(o, &image));
        return image;
    }

    int Particles() const
    {
        int n = 0;
        for (QXGameObj2* p = m_pLevel->m_pChildHead; p != nullptr; p = p->m_pNext)
            n += p->m_ID == QXOID_BEFFECT ? 1 : 0;
        return n;
    }

    TempDir m_Temp;
    std::unique_ptr<QXDataManager> m_pDM;
    QXDealer m_Dealer{nullptr, nullptr, -1};
    std::unique_ptr<QXGameObj2> m_pLevel = std::make_unique<QXGameObj2>(nullptr, 27);
};

TEST_F(BattleParticlePixelTest, ABurstShowsItsFlyingLookThenItsEndingLookThenNothing)
{
    QXWorld world(kClientWidth, kClientHeight, 60.0, 1.0, 1000.0);
    world.InitRenderState();
    g_pWorld = &world;
    QXCamera camera(&world);
    g_pCamera = &camera;
    camera.SetUp(0, 0, 1);
    camera.SetEye(10, -20, 5);
    camera.SetTarget(10, 20, 5);

    QXEmitParticleBurst(kRow, 4, ORVVector3(10, 20, 5), &m_Dealer, m_pLevel.get());
    ASSERT_EQ(Particles(), 4);
    m_pLevel->ProcessTree();
    // 8 units 40 away under a 60-degree field of view: about 41 pixels square, centred.
    const RECT middle{145, 105, 175, 135};
    BackBufferImage image = Draw(world, camera);
    EXPECT_EQ(image.CountOther(kRed, middle), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{0, 0, 120, 240}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{200, 0, 320, 240}), 0);

    for (int i = 0; i < 3; ++i)
        m_pLevel->ProcessTree();
    image = Draw(world, camera);
    EXPECT_EQ(image.CountOther(kGreen, middle), 0);
    EXPECT_EQ(Particles(), 4);

    for (int i = 0; i < 20 && Particles() > 0; ++i)
        m_pLevel->ProcessTree();
    EXPECT_EQ(Particles(), 0);
    image = Draw(world, camera);
    EXPECT_EQ(image.CountOther(kBackground, RECT{0, 0, 320, 240}), 0);
}

}  // namespace
