/*
 * Writes a small room, model and character data set to a temporary folder, opens the engine's
 * file, renderer, object and data managers on it, and draws the result from above. SetUp builds
 * these layers from the bottom up and TearDown takes them down from the top, because the dealer
 * works through the globals set before it. Drawing goes through the shared render queue: the trees
 * fill it and ORVRender sends it to the renderer, so the queue is cleared before each pass.
 */
#include "tests/QXAlpha/Field/Actors/FieldRoomPixelSupport.h"

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

namespace {

constexpr float kScale = 0.8f / 100.0f;
constexpr int32_t kAnim = 9;
constexpr int32_t kShadowModel = 198;

}  // namespace

// Clip x from -1 to 1 spans 320 pixels: x 0 gives column 160, and x 50 gives 1.4 * 160 = 224.
int FieldRoomPixelTest::PixelX(float a_fX)
{
    return static_cast<int>((a_fX * kScale + 1) * 160);
}

// Rows count downward while y goes up, hence the minus: y 50 gives 0.6 * 120 = 72, above the
// middle row 120.
int FieldRoomPixelTest::PixelY(float a_fY)
{
    return static_cast<int>((1 - a_fY * kScale) * 120);
}

// The top byte is ignored and the other three must each reach 240, so slightly dimmed white still
// counts.
bool FieldRoomPixelTest::White(uint32_t a_dwColor)
{
    for (int nShift : {0, 8, 16})
        if (((a_dwColor >> nShift) & 0xFF) < 240)
            return false;
    return true;
}

void FieldRoomPixelTest::SetUp()
{
    D3DOrvelTest::SetUp();
    const std::filesystem::path& root = m_Temp.Path();
    datagen::WriteDemoRoom(root);
    datagen::WriteDemoWorld(root);
    datagen::WriteDataFile(root, "Ainim\\%04d.ani", kAnim, datagen::WriteAni(SlideAni({0, 0})));
    // The character: a box 16 wide around its origin; its shadow a small box.
    datagen::ModelFile body = datagen::BoxModel(8, -1);
    for (const uint32_t nAct : {QX_ACT_STAND, QX_ACT_WALK, 103})
        body.Acts.push_back(PlainAct(nAct, kAnim, 2, 4, 8));
    datagen::WriteDataFile(root, "3dOBS\\%04d.3do", kModel, datagen::WriteModel(body));
    datagen::ModelFile shadow = datagen::BoxModel(1, -1);
    shadow.Acts = {PlainAct(0, kAnim, 2, 4, 8)};
    datagen::WriteDataFile(root, "3dOBS\\%04d.3do", kShadowModel, datagen::WriteModel(shadow));
    datagen::Character chr;
    chr.strName = "Walker";
    chr.nAdvModel = 1;
    chr.Word = {3, 0, -1, -1, 0, 0};
    datagen::WriteDataFile(root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile({chr}));
    datagen::WriteDataFile(root, datagen::MODEL_TABLE_FILE, 1, datagen::EncodeModelTable({{0, kModel}}));

    ASSERT_EQ(ORVInitFile(root.c_str(), root.c_str()), 1);
    ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
    CreateObjManager(nullptr);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 10);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 10);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 10);
    g_pOM->InitObjSlotBrush(QXKIND_BRUSH, 4);
    SetDynamicMode(0);
    QXObs3::SetDefaultBlend();
    ORVClearRender();
    m_pDM = std::make_unique<QXDataManager>();
    g_pDM = m_pDM.get();
    m_pDealer = std::make_unique<TestFldDealer>(datagen::DEMO_ROOM_MAP);
}

void FieldRoomPixelTest::TearDown()
{
    m_pDealer.reset();
    g_pDM = nullptr;
    m_pDM.reset();
    // TearDown also runs after a failed ASSERT in SetUp, which can leave the object manager
    // unmade.
    if (g_pOM != nullptr) {
        g_pOM->DestroyObjSlotBrush();
        g_pOM->DestroyObjSlotObs3();
        g_pOM->DestroyObjSlotBoneAnim();
        g_pOM->DestroyObjSlotTexture();
    }
    DestroyObjManager();
    ORVClearRender();
    ORVOffFile();
    D3DOrvelTest::TearDown();
}

void FieldRoomPixelTest::DrawScene()
{
    ORVEL* o = m_pOrvel.get();
    o->orvViewport(0, 0, kClientWidth, kClientHeight);
    o->orvMatrixMode(GL_PROJECTION);
    o->orvLoadIdentity();
    // Depths from the middle of the range, so that a clip range from 0 or from -1 keeps the scene.
    o->orvTranslatef(0, 0, 0.5f);
    // Depth becomes 0.5 - z / 400: the floor at z 0 lies at 0.5 and a point at z 100 at 0.25, so
    // higher surfaces are nearer and cover lower ones.
    o->orvScalef(kScale, kScale, -1.0f / 400.0f);
    o->orvMatrixMode(GL_MODELVIEW);
    o->orvLoadIdentity();
    // As the field's world view sets it up: the nearer surface wins.
    o->orvEnable(GL_DEPTH_TEST);
    o->orvDepthFunc(GL_LEQUAL);
    o->orvClearColor(0, 0, 1, 1);
    o->orvClearDepth(1.0);
    o->orvClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ORVClearRender();
    ORVRegDisable(GL_CULL_FACE);
    ORVRegDisable(GL_LIGHTING);
    ORVRegColor4f(1, 1, 1, 1);
    m_pDealer->GetRemote()->RenderTree();
    ORVRender(o);
}

// Needs g_pWindowSystem, which the SetUp here does not set; the derived fixture has to.
BackBufferImage FieldRoomPixelTest::DrawSceneAndInterface()
{
    ORVEL* o = m_pOrvel.get();
    DrawScene();
    // Empties the queue of the scene just drawn, so the second ORVRender draws the interface
    // alone.
    ORVClearRender();
    QXWorld world;
    world.Apply();
    o->orvLoadIdentity();
    g_pWindowSystem->RenderTree();
    ORVRender(o);
    BackBufferImage image;
    EXPECT_TRUE(ReadBackBuffer(o, &image));
    return image;
}
