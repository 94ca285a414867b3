/*
 * Builds by hand what a battle needs to draw its interface into an image the tests can read, and
 * takes it down again. SetUp first writes the data files into the temporary directory, then opens
 * that directory as the game's file root, and only then brings up renderer, object manager, data
 * manager, window system and battle. Three of these are reached through globals, which SetUp and
 * TearDown keep in step with the objects. TearDown goes through them from the battle back to the
 * files. MakeChr fills the level that SetUp attached.
 */
#include "tests/QXAlpha/Battle/Play/BattlePixelTestSupport.h"

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

// Ties the animation file's name to both acts of the body, so the two must change together.
constexpr int32_t kAnim = 9;
constexpr int32_t kModel = 10;

}  // namespace

void BattlePixelTest::SetUp()
{
    D3DOrvelTest::SetUp();
    const std::filesystem::path& root = m_Temp.Path();
    // Every character wears the box in every costume of model table 2.
    datagen::WriteDataFile(root, "Ainim\\%04d.ani", kAnim, datagen::WriteAni(SlideAni({0, 0})));
    datagen::ModelFile body = datagen::BoxModel(8, -1);
    body.Acts = {PlainAct(0, kAnim, 2, 4, 8), PlainAct(QX_ACT_STAND, kAnim, 2, 4, 8)};
    for (int32_t nModel : {kModel, 198, 347, 348, 349})
        datagen::WriteDataFile(root, "3dOBS\\%04d.3do", nModel, datagen::WriteModel(body));
    datagen::WriteDataFile(root, datagen::MODEL_TABLE_FILE, 2, datagen::EncodeModelTable({{1, kModel}, {2, kModel}}));
    datagen::WriteDataFile(root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(m_Characters));
    WriteBattleScreens(root);
    WriteBattleFonts(root);
    WriteData();

    ASSERT_EQ(ORVInitFile(root.c_str(), root.c_str()), 1);
    ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
    // Kept so that TearDown can give the next test the size that stood before this one.
    m_SavedInfo = g_CreateInfo;
    g_CreateInfo.m_nWidth = m_nClientWidth;
    g_CreateInfo.m_nHeight = m_nClientHeight;
    CreateObjManager(nullptr);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 10);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 10);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 10);
    g_pOM->InitObjSlotFont(QXKIND_FONT, 40);
    g_pOM->InitObjSlotBgr(QXKIND_BGR, 10);
    g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 128, 16);
    SetDynamicMode(0);
    QXObs3::SetDefaultBlend();
    ORVClearRender();
    ORVRegDisable(GL_LIGHTING);
    m_pDM = std::make_unique<QXDataManager>();
    g_pDM = m_pDM.get();
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
    m_pBattle = std::make_unique<TestBattleDealer>();
    m_pBattle->SetLevel(new QXBLevel(-1, m_pBattle.get(), m_pBattle->GetRemote(), QXOID_FLEVEL));
}

void BattlePixelTest::TearDown()
{
    // The battle goes while windows, data and object slots still exist, since its objects refer to
    // them.
    m_pBattle.reset();
    // A failed ASSERT in SetUp still leads here, possibly before the window system or the object
    // manager was made.
    if (m_pWindowSystem != nullptr)
        m_pWindowSystem->DeleteChildren();
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    g_pDM = nullptr;
    m_pDM.reset();
    if (g_pOM != nullptr) {
        g_pOM->DestroyObjSlotBgr();
        g_pOM->DestroyObjSlotFont();
        g_pOM->ReleaseTSlotBuffers();
        g_pOM->DestroyObjSlotObs3();
        g_pOM->DestroyObjSlotBoneAnim();
        g_pOM->DestroyObjSlotTexture();
    }
    DestroyObjManager();
    ORVClearRender();
    ORVOffFile();
    g_CreateInfo = m_SavedInfo;
    D3DOrvelTest::TearDown();
}

// Needs the battle and level from SetUp. The tests only borrow the pointer and do not delete it.
QXBChr* BattlePixelTest::MakeChr(int32_t a_nChrID, int32_t a_nSerial)
{
    auto* pChr = new QXBChr(QXBT_PARTY, a_nSerial, a_nChrID, m_pBattle.get(), m_pBattle->GetLevel());
    m_pBattle->Place(pChr, a_nSerial);
    return pChr;
}
