// The battle's status panel drawn by the Direct3D driver's renderer object and read back: each bar
// fills its character's share of HP, and only the acting character's bar carries its HP text.
#include <memory>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tests/QXAlpha/Engine/UI/window/InterfacePixels.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"

namespace {

constexpr uint32_t kBackground = 0xFF4080C0u;  // the clear colour (64, 128, 192)
constexpr int32_t kAnim = 9;
constexpr int32_t kModel = 10;
// Character 3 has 120 HP; both wear the model in every costume of model table 2.
constexpr int32_t kWounded = 3;
constexpr int32_t kActing = 0;

class BattlePanelPixelTest : public D3DOrvelTest {
protected:
    BattlePanelPixelTest() : D3DOrvelTest(640, 480) {}

    void SetUp() override
    {
        D3DOrvelTest::SetUp();
        const std::filesystem::path& root = m_Temp.Path();
        datagen::WriteDataFile(root, "Ainim\\%04d.ani", kAnim, datagen::WriteAni(SlideAni({0, 0})));
        datagen::ModelFile body = datagen::BoxModel(8, -1);
        body.Acts = {PlainAct(0, kAnim, 2, 4, 8), PlainAct(QX_ACT_STAND, kAnim, 2, 4, 8)};
        for (int32_t nModel : {kModel, 198, 347, 348, 349})
            datagen::WriteDataFile(root, "3dOBS\\%04d.3do", nModel, datagen::WriteModel(body));
        datagen::WriteDataFile(root, datagen::MODEL_TABLE_FILE, 2,
                               datagen::EncodeModelTable({{1, kModel}, {2, kModel}}));
        datagen::Character wounded = BattleCharacter(kWounded);
        wounded.nHPBase = 24;
        datagen::WriteDataFile(root, datagen::CHAR_DATA_FILE, 0,
                               datagen::EncodeCharacterFile({BattleCharacter(kActing), wounded}));
        WriteBattleScreens(root);
        WriteBattleFonts(root);

        ASSERT_EQ(ORVInitFile(root.c_str(), root.c_str()), 1);
        ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = m_nClientWidth;
        g_CreateInfo.m_nHeight = m_nClientHeight;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 10);
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 10);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 10);
        g_pOM->InitObjSlotFont(QXKIND_FONT, 10);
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
    void TearDown() override
    {
        m_pBattle.reset();
        if (m_pWindowSystem != nullptr)
            m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_pDM = nullptr;
        m_pDM.reset();
        if (g_pOM != nullptr) {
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
    QXBChr* MakeChr(int32_t a_nChrID, int32_t a_nSerial)
    {
        auto* pChr = new QXBChr(QXBT_PARTY, a_nSerial, a_nChrID, m_pBattle.get(), m_pBattle->GetLevel());
        m_pBattle->Place(pChr, a_nSerial);
        return pChr;
    }

    TempDir m_Temp;
    std::unique_ptr<QXDataManager> m_pDM;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<TestBattleDealer> m_pBattle;
    ORVCreateInfo m_SavedInfo{};
};

TEST_F(BattlePanelPixelTest, EachBarFillsItsShareAndTheActingOneShowsItsHP)
{
    QXBChr* pWounded = MakeChr(kWounded, 1);
    QXBChr* pActing = MakeChr(kActing, 2);
    pWounded->SetHP(37);
    auto* pMenu = new QXWindow(-1, 0, 0, nullptr, m_pWindowSystem.get(), 246);
    auto* pPanel = new QXBtlStatusPanel(216, 0, 0, pMenu, pMenu, 42);
    pPanel->AddEntry(0, pWounded);
    pPanel->AddEntry(1, pActing);
    LoadScreenView(m_pOrvel.get(), m_nClientWidth, m_nClientHeight);
    const BackBufferImage image = DrawInterfaceTree(m_pOrvel.get(), *pMenu);
    ASSERT_EQ(image.nWidth, m_nClientWidth);

    // The wounded one's bar (screen 178, 178 wide, 20 high) fills 30 % of its width: 53 pixels.
    EXPECT_EQ(image.CountOther(kBarColor, RECT{1, 1, 52, 19}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{55, 1, 115, 19}), 0);
    // The acting one's bar (screen 215) is full from x 116 on.
    EXPECT_EQ(image.CountOther(kBarColor, RECT{117, 1, 330, 19}), 0);
    EXPECT_EQ(image.CountOther(kBackground, RECT{332, 1, 400, 19}), 0);
    // Its "%4d / %4d" stands at (28, 20) of the bar; the other bar has no text.
    EXPECT_GT(image.CountOther(kBackground, RECT{116 + 28, 20, 116 + 140, 40}), 20);
    EXPECT_EQ(image.CountOther(kBackground, RECT{28, 20, 110, 40}), 0);
}

}  // namespace
