// A field character in the demo room, drawn by the Direct3D driver's renderer object through the
// level's tree and the render queue, seen straight down, and read back: the character shows where
// its location puts it, and moves there when its location changes.
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

namespace {

// The middle 200 x 200 of the room's floor onto clip space -0.8 .. 0.8; heights toward the viewer.
constexpr float kScale = 0.8f / 100.0f;
constexpr int32_t kAnim = 9;
constexpr int32_t kModel = 10;
constexpr int32_t kShadowModel = 198;

int PixelX(float a_fX)
{
    return static_cast<int>((a_fX * kScale + 1) * 160);
}
int PixelY(float a_fY)
{
    return static_cast<int>((1 - a_fY * kScale) * 120);
}
bool White(uint32_t a_dwColor)
{
    for (int nShift : {0, 8, 16})
        if (((a_dwColor >> nShift) & 0xFF) < 240)
            return false;
    return true;
}

class FieldChrPixelTest : public D3DOrvelTest {
protected:
    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        const std::filesystem::path& root = m_Temp.Path();
        datagen::WriteDemoRoom(root);
        datagen::WriteDemoWorld(root);
        datagen::WriteDataFile(root, "Ainim\\%04d.ani", kAnim, datagen::WriteAni(SlideAni({0, 0})));
        // The character: a box 16 wide around its origin; its shadow a small box.
        datagen::ModelFile body = datagen::BoxModel(8, -1);
        body.Acts = {PlainAct(QX_ACT_STAND, kAnim, 2, 4, 8)};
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
    void TearDown() override
    {
        m_pDealer.reset();
        g_pDM = nullptr;
        m_pDM.reset();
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
    // The scene from above: the level with its characters queued and drawn over blue.
    void Frame(BackBufferImage* a_pImage)
    {
        ORVEL* o = m_pOrvel.get();
        o->orvViewport(0, 0, kClientWidth, kClientHeight);
        o->orvMatrixMode(GL_PROJECTION);
        o->orvLoadIdentity();
        // Depths from the middle of the range, so that a clip range from 0 or from -1 keeps the scene.
        o->orvTranslatef(0, 0, 0.5f);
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
        ASSERT_TRUE(ReadBackBuffer(o, a_pImage));
    }

    TempDir m_Temp;
    std::unique_ptr<QXDataManager> m_pDM;
    std::unique_ptr<TestFldDealer> m_pDealer;
};

TEST_F(FieldChrPixelTest, TheCharacterShowsWhereItsLocationPutsIt)
{
    const ORVVector3 vHere(60, -40, 0);
    const ORVVector3 vThere(-50, 45, 0);
    BackBufferImage empty;
    Frame(&empty);
    for (const ORVVector3& v : {vHere, vThere})
        ASSERT_FALSE(White(empty.At(PixelX(v.x), PixelY(v.y)))) << std::hex << empty.At(PixelX(v.x), PixelY(v.y));

    m_pDealer->MakeSlots(1);
    QXFChr* pChr = m_pDealer->AddActor(0, 1, 0);
    pChr->SetLocation(vHere.x, vHere.y, vHere.z);
    pChr->TransformTree();
    BackBufferImage image;
    Frame(&image);
    EXPECT_TRUE(White(image.At(PixelX(vHere.x), PixelY(vHere.y))))
        << std::hex << image.At(PixelX(vHere.x), PixelY(vHere.y));
    // Its edges: 8 either way of the location, the floor 4 beyond.
    EXPECT_TRUE(White(image.At(PixelX(vHere.x + 6), PixelY(vHere.y - 6))));
    EXPECT_EQ(image.At(PixelX(vHere.x + 12), PixelY(vHere.y)), empty.At(PixelX(vHere.x + 12), PixelY(vHere.y)));
    EXPECT_EQ(image.At(PixelX(vThere.x), PixelY(vThere.y)), empty.At(PixelX(vThere.x), PixelY(vThere.y)));

    pChr->SetLocation(vThere.x, vThere.y, vThere.z);
    pChr->TransformTree();
    Frame(&image);
    EXPECT_TRUE(White(image.At(PixelX(vThere.x), PixelY(vThere.y))))
        << std::hex << image.At(PixelX(vThere.x), PixelY(vThere.y));
    EXPECT_EQ(image.At(PixelX(vHere.x), PixelY(vHere.y)), empty.At(PixelX(vHere.x), PixelY(vHere.y)));
}

}  // namespace
