// A wandering character's talk line over the field, drawn by the Direct3D driver's renderer object
// and read back: the field's scene first (the demo room seen from above, with the player and the
// character), then the interface, where the talk line's screen definition puts its panel and text.
#include <memory>
#include <string>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Field/Actors/FieldRoomPixelSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoMenu.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"

namespace {

constexpr int32_t kNpcID = 40;
constexpr int32_t kLine = 11;
// The talk line's screen: a red panel 300 x 50 that its definition puts at (10, 400) of a 640 x 480
// screen, so at (10, 160) of the 320 x 240 one, kept to the bottom-left corner.
constexpr uint32_t kPanel = 0xFFD02020u;
constexpr RECT kLineRect{10, 160, 310, 210};

class TalkFldDealer : public TestFldDealer {
public:
    TalkFldDealer() : TestFldDealer(datagen::DEMO_ROOM_MAP) {}
    void MakeMenu()
    {
        m_pMainWnd = new QXFldMenu(this, g_pWindowSystem, QXFM_MAIN);
        m_pMainWnd->Init();
        CreateNpcTalk();
    }
};

class TalkPixelTest : public FieldRoomPixelTest {
protected:
    void SetUp() override
    {
        FieldRoomPixelTest::SetUp();
        const std::filesystem::path& root = m_Temp.Path();
        WriteScreens(root);
        const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
        datagen::WriteFontSet(root, 0, fonts);
        datagen::WriteFontSet(root, 1, fonts);
        for (int n : {3, 4})
            datagen::WriteDataFile(root, datagen::WINDI_DATA_FILE, n, datagen::EncodeWinDiData({}));
        datagen::WriteDataFile(root, datagen::OBS_FILE, 2, datagen::EncodeObs(TestSet()));
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = kClientWidth;
        g_CreateInfo.m_nHeight = kClientHeight;
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 100);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
        // The menu's sound options read the volumes.
        g_pSoundSystem = &m_Sound;
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        m_Event.Create(2000, 150, 10);
        g_pEvent = &m_Event;
        auto pDealer = std::make_unique<TalkFldDealer>();
        m_pTalkDealer = pDealer.get();
        m_pDealer = std::move(pDealer);
        m_pTalkDealer->MakeMenu();
    }
    void TearDown() override
    {
        m_pDealer.reset();
        g_pEvent = nullptr;
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        g_pSoundSystem = nullptr;
        m_pWindowSystem.reset();
        if (g_pOM != nullptr) {
            g_pOM->DestroyObjSlotFont();
            g_pOM->DestroyObjSlotObs2();
            g_pOM->ReleaseTSlotBuffers();
        }
        g_CreateInfo = m_SavedInfo;
        FieldRoomPixelTest::TearDown();
    }

    // The menu's screens show nothing; the talk line's is the red panel.
    static void WriteScreens(const std::filesystem::path& a_Root)
    {
        auto write = [&](int a_nScreen, const datagen::ScreenLayout& a_Layout) {
            datagen::WriteDataFile(a_Root, datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(a_Layout));
        };
        datagen::ScreenLayout plain;
        plain.Size[0] = 20;
        plain.Size[1] = 10;
        for (int nScreen : {55,  57,  16,  109, 112, 113, 114, 115, 116, 117, 118, 119, 130,
                            131, 132, 240, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129})
            write(nScreen, plain);
        for (int nScreen : datagen::DEMO_STATUS_SCREENS)
            write(nScreen, plain);
        const std::uint8_t red[4][3] = {{208, 32, 32}, {208, 32, 32}, {208, 32, 32}, {208, 32, 32}};
        datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, 7, datagen::EncodeCornerColors(red));
        datagen::ScreenLayout line;
        line.Pos[0] = 10;
        line.Pos[1] = 400;
        line.Size[0] = 300;
        line.Size[1] = 50;
        datagen::ScreenDecoration panel;
        panel.nKind = datagen::SCREEN_PANEL;
        panel.nColorTable = 7;
        panel.nWidth = 300;
        panel.nHeight = 50;
        line.Decorations = {panel};
        write(15, line);
    }

    ORVCreateInfo m_SavedInfo{};
    QXSoundSystem m_Sound;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    QXEvent m_Event{nullptr, nullptr, 6};
    TalkFldDealer* m_pTalkDealer = nullptr;
};

TEST_F(TalkPixelTest, ATalkLineShowsOverTheFieldWhereItsScreenPutsIt)
{
    QXFChr* pPlayer = m_pTalkDealer->AddPlayer(0, ORVVector3(0, 0, 0));
    pPlayer->TransformTree();
    QXFldInfo& rInfo = m_pTalkDealer->FieldInfo();
    rInfo.EncounterFreq = 5;
    rInfo.nObj = 1;
    rInfo.pObj = std::make_unique<QXFldObjInfo[]>(1);
    QXFldObjInfo& rNpc = rInfo.pObj[0];
    rNpc.ID = kNpcID;
    rNpc.FileID = kModel;
    rNpc.Kind = QXFOT_NPC;
    rNpc.Pos = ORVVector3(40, 0, 0);
    rNpc.Block[0] = -1;
    rNpc.Block[2] = kLine;
    rNpc.Block[3] = -1;
    rNpc.Block[4] = -1;
    m_pTalkDealer->CreateFieldObjects();
    const std::string strLine = Utf8ToCp949("안녕하세요");
    rInfo.PlayBook.nText = 1;
    rInfo.PlayBook.pText = std::make_unique<QXPlayText[]>(1);
    rInfo.PlayBook.pText[0] = QXPlayText{kLine, 0, 0};
    rInfo.PlayBook.nString = static_cast<int32_t>(strLine.size() + 1);
    rInfo.PlayBook.pString = std::make_unique<char[]>(strLine.size() + 1);
    std::copy(strLine.c_str(), strLine.c_str() + strLine.size() + 1, rInfo.PlayBook.pString.get());

    m_pTalkDealer->SetMode(2);
    const BackBufferImage before = DrawSceneAndInterface();
    m_pTalkDealer->ProcessPlay();
    m_pTalkDealer->OnReceive(m_pTalkDealer->GetMainWnd(), QXKEY_SPACE + QXKS_HELD, 0, 0);
    m_pTalkDealer->ProcessPlay();
    for (int i = 0; i < 200; ++i)
        g_pWindowSystem->ProcessTree();
    const BackBufferImage image = DrawSceneAndInterface();

    // The field shows around the line: the player and the character in white, the floor elsewhere.
    EXPECT_TRUE(White(image.At(PixelX(0), PixelY(0)))) << std::hex << image.At(PixelX(0), PixelY(0));
    EXPECT_TRUE(White(image.At(PixelX(40), PixelY(0)))) << std::hex << image.At(PixelX(40), PixelY(0));
    EXPECT_EQ(image.At(5, 60), before.At(5, 60));
    // The panel where the screen puts it, nothing of it above or left of it; the text on it.
    // (One pixel in from the edges, which the perspective view may round either way.)
    EXPECT_EQ(image.CountOther(kPanel, RECT{kLineRect.left + 1, 200, kLineRect.right - 1, kLineRect.bottom - 1}), 0);
    EXPECT_EQ(image.CountOther(kPanel, RECT{kLineRect.left + 1, kLineRect.top + 1, kLineRect.left + 4, 209}), 0);
    EXPECT_EQ(image.CountOther(kPanel, RECT{10, 150, 310, 158}), 300 * 8) << "above";
    EXPECT_EQ(image.CountOther(kPanel, RECT{0, 165, 8, 205}), 8 * 40) << "left";
    EXPECT_GT(image.CountOther(kPanel, RECT{kLineRect.left, kLineRect.top, kLineRect.right, 200}), 20)
        << "the typed line";
    EXPECT_EQ(before.CountOther(kPanel, kLineRect), 300 * 50) << "no panel before the line";
}

}  // namespace
