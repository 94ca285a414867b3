// The battle menu drawn by the Direct3D driver's renderer object as the game's interface pass draws
// it, and read back: the command list shows while the player chooses a command and goes when the
// steering starts, while the TP graph and the Apocalypse gauge stay near the bottom-right corner; an
// ability the member cannot pay for shows dimmed, and the texts made after the list keep the font's
// colour of before; every list covers the battle's windows beneath it.
#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "tests/QXAlpha/Battle/Play/BattlePixelTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoLabels.h"
#include "tools/datagen/lib/Demo/DemoScreens.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr uint32_t kAttackColor = 0xFFE03010u;  // (224, 48, 16)
constexpr uint32_t kWaitColor = 0xFFE0E010u;    // (224, 224, 16)
constexpr uint32_t kGraphColor = 0xFF10C820u;   // (16, 200, 32): colour table 31
constexpr uint32_t kGaugeColor = 0xFFC010C0u;   // (192, 16, 192)

class BattleMenuPixelTest : public BattlePixelTest {
protected:
    BattleMenuPixelTest() : BattlePixelTest(640, 480, {Fighter()}) {}

    // A fighter with the attack and two abilities: Blast of two actions and Mend of one.
    static datagen::Character Fighter()
    {
        datagen::Character chr = BattleCharacter(0);
        chr.Ability = {1, 2, 3, -1, -1, -1, -1, -1, -1, -1};
        return chr;
    }

    void WriteScreen(int32_t a_nScreen, datagen::ScreenLayout a_Layout)
    {
        datagen::WriteDataFile(m_Temp.Path(), datagen::FRAME_DATA_FILE, a_nScreen, datagen::EncodeScreen(a_Layout));
    }
    static datagen::ScreenLayout Panel(int32_t a_nW, int32_t a_nH, int32_t a_nColorTable)
    {
        datagen::ScreenLayout layout;
        layout.Size[0] = a_nW;
        layout.Size[1] = a_nH;
        datagen::ScreenDecoration panel;
        panel.nKind = datagen::SCREEN_PANEL;
        panel.nColorTable = a_nColorTable;
        panel.nWidth = a_nW;
        panel.nHeight = a_nH;
        layout.Decorations = {panel};
        return layout;
    }
    // The list screen, 100 pixels down, room for the three commands in a row, each 60 x 20: the
    // attack red in both its looks, the abilities nothing, the wait yellow; the TP graph 100 x 10; the gauge of
    // count 2 a magenta square.
    void WriteData() override
    {
        WriteBattleMenuScreens(m_Temp.Path());
        const std::pair<int, std::array<std::uint8_t, 3>> colors[] = {
            {8, {224, 48, 16}}, {9, {224, 224, 16}}, {10, {192, 16, 192}}};
        for (const auto& [nTable, rgb] : colors) {
            const std::uint8_t corners[4][3] = {
                {rgb[0], rgb[1], rgb[2]}, {rgb[0], rgb[1], rgb[2]}, {rgb[0], rgb[1], rgb[2]}, {rgb[0], rgb[1], rgb[2]}};
            datagen::WriteDataFile(m_Temp.Path(), datagen::WINDI_DATA_FILE, nTable,
                                   datagen::EncodeCornerColors(corners));
        }
        datagen::ScreenLayout list;
        list.Pos[1] = 100;
        list.Size[0] = 200;
        list.Size[1] = 40;
        WriteScreen(56, list);
        // The attack, chosen when the list opens, shows its focus look: red too.
        WriteScreen(238, Panel(60, 20, 8));
        WriteScreen(239, Panel(60, 20, 8));
        datagen::ScreenLayout plain;
        plain.Size[0] = 60;
        plain.Size[1] = 20;
        WriteScreen(43, plain);
        WriteScreen(53, Panel(60, 20, 9));
        datagen::ScreenLayout graph;
        graph.Size[0] = 100;
        graph.Size[1] = 10;
        graph.bRegion = true;
        WriteScreen(58, graph);
        WriteScreen(260, Panel(40, 40, 10));
        // The ability rows one under another, wide enough for their texts.
        datagen::ScreenLayout row;
        row.Size[0] = 300;
        row.Size[1] = 32;
        WriteScreen(17, row);
        WriteScreen(20, row);
        std::vector<datagen::TargetRow> targets;
        std::vector<datagen::AbilityRow> abilities;
        const std::pair<const char*, int32_t> kinds[] = {{"Strike", 1}, {"Blast", 2}, {"Mend", 1}};
        for (const auto& [szName, nUseTP] : kinds) {
            datagen::TargetRow target;
            target.nID = static_cast<int32_t>(targets.size()) + 1;
            target.Word[8] = nUseTP;
            datagen::AbilityRow ability;
            ability.nID = target.nID;
            ability.strName = szName;
            ability.nTarget = target.nID;
            targets.push_back(target);
            abilities.push_back(ability);
        }
        datagen::WriteDataFile(m_Temp.Path(), datagen::TARGET_FILE, 0, datagen::EncodeTargetTable(targets));
        datagen::WriteDataFile(m_Temp.Path(), datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
        datagen::WriteDataFile(m_Temp.Path(), datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{56, 3}}));
    }
    BackBufferImage Draw() { return DrawWindowSystem(m_pOrvel.get()); }
    // The tables, the fighter of the character file acting, and the menu made for it.
    QXBtlMenu* MakeMenu()
    {
        m_pDM->ZDLQ_0();
        m_pDM->ZDLQ_1();
        m_pDM->ZDLQ_3();
        m_pBattle->SetCurActor(MakeChr(0, 1));
        return NewMenu();
    }
    // Another menu for the acting fighter.
    QXBtlMenu* NewMenu()
    {
        auto* pMenu = new QXBtlMenu(m_pBattle.get(), m_pBattle.get(), m_pWindowSystem.get(), QXBM_MAIN);
        pMenu->Create();
        m_pBattle->SetMainWnd(pMenu);
        return pMenu;
    }
    void TearDown() override
    {
        if (m_pBattle != nullptr) {
            m_pBattle->SetCurActor(nullptr);
            m_pBattle->SetMainWnd(nullptr);
        }
        BattlePixelTest::TearDown();
    }
};

TEST_F(BattleMenuPixelTest, TheCommandsShowOnlyWhileChosenAndTheGaugesStayInTheCorner)
{
    QXBtlMenu* pMenu = MakeMenu();
    pMenu->m_pTPGraph->Enable();
    pMenu->SetTPGraph(60);
    pMenu->ShowApocalypse(2);

    const RECT attack{1, 101, 58, 118}, wait{121, 101, 178, 118};
    const RECT graphFull{1, 1, 48, 9}, graphEmpty{52, 1, 98, 9};
    const RECT gauge{538, 358, 575, 395};
    struct TCase {
        int32_t nMode;
        bool bCommands;
    };
    for (const TCase& c : {TCase{QXBMENU_COMMAND, true}, TCase{QXBMENU_STEER, false}, TCase{QXBMENU_COMMAND, true},
                           TCase{QXBMENU_IDLE, false}}) {
        pMenu->SetMode(c.nMode);
        const BackBufferImage image = Draw();
        const std::string strAt = "mode " + std::to_string(c.nMode);
        ASSERT_EQ(image.nWidth, m_nClientWidth);
        if (c.bCommands) {
            EXPECT_EQ(image.CountOther(kAttackColor, attack), 0) << strAt;
            EXPECT_EQ(image.CountOther(kWaitColor, wait), 0) << strAt;
            EXPECT_EQ(image.CountOther(kBackground, RECT{61, 101, 118, 118}), 0) << strAt;
        } else {
            EXPECT_EQ(image.CountOther(kBackground, RECT{1, 101, 178, 118}), 0) << strAt;
        }
        // Sixty of 120 TP fill half the graph.
        EXPECT_EQ(image.CountOther(kGraphColor, graphFull), 0) << strAt;
        EXPECT_EQ(image.CountOther(kBackground, graphEmpty), 0) << strAt;
        EXPECT_EQ(image.CountOther(kGaugeColor, gauge), 0) << strAt;
        EXPECT_EQ(image.CountOther(kBackground, RECT{200, 200, 400, 300}), 0) << strAt;
    }
}

// With one action's TP left, the ability list shows Blast (two actions) with its text dimmed and
// Mend (one) in the plain white of a choice that can be made.
TEST_F(BattleMenuPixelTest, AnAbilityTheMemberCannotPayForShowsDimmed)
{
    QXBtlMenu* pMenu = MakeMenu();
    m_pBattle->GetCurActor()->SetTP(10);
    pMenu->SetMode(QXBMENU_COMMAND);
    pMenu->SetMode(QXBMENU_ABILITY);
    const BackBufferImage image = Draw();
    ASSERT_EQ(image.nWidth, m_nClientWidth);

    // The text's pixels of each row: near white, and the grey of a dimmed text.
    struct TText {
        int nWhite = 0, nGrey = 0;
    };
    std::map<int, TText> texts;
    for (const auto& pInfo : pMenu->m_pAbilityMenuCommand->GetItems()) {
        const QXWindow* pRow = pInfo->pWindow;
        const ORVVector3 v = pRow->GetWorldPos();
        TText& text = texts[pRow->m_ID];
        for (int y = static_cast<int>(v.y); y < static_cast<int>(v.y) + pRow->GetSize().sy; ++y) {
            for (int x = 0; x < image.nWidth; ++x) {
                const uint32_t c = image.At(x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                if (std::min({r, g, b}) >= 200)
                    ++text.nWhite;
                else if (std::max({r, g, b}) - std::min({r, g, b}) <= 12 && r >= 90 && r <= 130)
                    ++text.nGrey;
            }
        }
    }
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[QXBM_ABILITY_ROW + 1].nWhite, 0) << "Blast is dimmed";
    EXPECT_GT(texts[QXBM_ABILITY_ROW + 1].nGrey, 40) << "Blast is dimmed";
    EXPECT_GT(texts[QXBM_ABILITY_ROW + 2].nWhite, 40) << "Mend shows plain";
    EXPECT_EQ(texts[QXBM_ABILITY_ROW + 2].nGrey, 0) << "Mend shows plain";
}

// The font's colour is shared by every text made: a list whose last row is dimmed leaves it as it
// was before the list was filled, and a text made afterwards elsewhere is drawn in that colour.
TEST_F(BattleMenuPixelTest, ADimmedLastRowLeavesTheFontsColourAsItWasForTheTextsMadeAfter)
{
    // Mend (one action) first, Blast (two) last: the last row is dimmed.
    m_pDM->FindCharacter(0)->m_Ability[1] = 3;
    m_pDM->FindCharacter(0)->m_Ability[2] = 2;
    QXBtlMenu* pMenu = MakeMenu();
    m_pBattle->GetCurActor()->SetTP(10);
    // A colour of its own, neither the rows' white nor their grey.
    g_pOM->GetFontSystem()->SetColor(255, 230, 90);
    pMenu->SetMode(QXBMENU_COMMAND);
    pMenu->SetMode(QXBMENU_ABILITY);
    auto* pLabel = new QXWindow(17, 170, 400, pMenu, pMenu, QXBM_DECOR);
    pLabel->SetName("Save 1");
    const BackBufferImage image = Draw();
    ASSERT_EQ(image.nWidth, m_nClientWidth);

    int nYellow = 0, nOther = 0;
    const ORVVector3 v = pLabel->GetWorldPos();
    for (int y = static_cast<int>(v.y); y < static_cast<int>(v.y) + pLabel->GetSize().sy; ++y) {
        for (int x = static_cast<int>(v.x); x < static_cast<int>(v.x) + pLabel->GetSize().sx; ++x) {
            const uint32_t c = image.At(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            if (r >= 200 && g >= 180 && b <= 140)
                ++nYellow;
            else if (std::min({r, g, b}) >= 90)
                ++nOther;  // the white or the grey of a row, or any light colour but the one set
        }
    }
    EXPECT_GT(nYellow, 40) << "the text is not drawn in the colour set before the list";
    EXPECT_EQ(nOther, 0) << "the text is drawn in a row's colour";
}

// Every list the battle opens stands wholly in front of the battle's windows beneath it, however
// deep their pieces nest: the turn face and the Apocalypse gauge lie under the lists' panel, and the
// ability list is long enough for its rows to run on below the panel over the members' bars, their
// names and the acting one's HP. Inside the list the picture is the same whether those windows are
// there or not.
class BattleListCoverTest : public BattleMenuPixelTest {
protected:
    static constexpr RECT kPanel{0, 100, 640, 400};
    // Nine ability rows, 40 high: those that run on below the panel.
    static constexpr RECT kRowsBelow{0, 400, 300, 460};
    static constexpr int32_t kFaceScreen = 30;

    void SetUp() override
    {
        BattleMenuPixelTest::SetUp();
        // Room for the texts of nine rows in all their looks.
        for (int i = 0; i < 6; ++i)
            g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
    }
    void WriteData() override
    {
        BattleMenuPixelTest::WriteData();
        const std::filesystem::path& root = m_Temp.Path();
        datagen::WriteColors(root, 11, 0x102060);
        datagen::WriteColors(root, 12, 0x3A4E6A);
        datagen::WriteColors(root, 13, 0x20A040);
        // The lists' screen and the targeting list's: the panel, rows under one another in a list
        // that reaches the bottom.
        datagen::ScreenLayout list;
        list.Pos[1] = kPanel.top;
        list.Size[0] = kRowsBelow.right;
        list.Size[1] = 480 - kPanel.top;
        list.Decorations = {datagen::Panel(11, 0, 0, kPanel.right - kPanel.left, kPanel.bottom - kPanel.top)};
        WriteScreen(56, list);
        WriteScreen(22, list);
        WriteScreen(17, Panel(kRowsBelow.right, 40, 12));
        WriteScreen(20, Panel(kRowsBelow.right, 40, 12));
        // The bars along the bottom, each with its member's name in front of it, as the game's bars.
        for (const int32_t nScreen : {215, 177}) {
            datagen::ScreenLayout bar;
            bar.Pos[1] = 436;
            bar.Size[0] = 110;
            bar.Size[1] = 456;
            bar.bRegion = true;
            bar.Decorations = {datagen::Panel(12, 0, 0, 110, 40),
                               datagen::Label(root, datagen::DEMO_LABEL_BATTLE, "Kesta", 4, 0, -2)};
            WriteScreen(nScreen, bar);
        }
        datagen::ScreenLayout face = Panel(48, 48, 13);
        face.Decorations.push_back(datagen::Label(root, datagen::DEMO_LABEL_BATTLE + 1, "K", 8, 8, -1));
        WriteScreen(kFaceScreen, face);
    }
    // The windows beneath the lists: three bars, the turn face, the gauge.
    static void ShowBeneath(QXBtlMenu* a_pMenu, QXBChr* a_pChr)
    {
        for (const int32_t nKind : {0, 1, 0})
            a_pMenu->GetStrategyInfo()->AddEntry(nKind, a_pChr);
        a_pMenu->ShowTurnFace(kFaceScreen);
        a_pMenu->ShowApocalypse(2);
    }
    static void HideBeneath(QXBtlMenu* a_pMenu)
    {
        a_pMenu->GetStrategyInfo()->Clear();
        a_pMenu->HideTurnFace();
        a_pMenu->ShowApocalypse(-1);
    }
};

TEST_F(BattleListCoverTest, EachListCoversTheWindowsBeneathIt)
{
    struct Case {
        const char* szName;
        std::function<void(QXBtlMenu*)> Open;
        std::vector<RECT> Covered;
    };
    const Case cases[] = {
        {"command list", [](QXBtlMenu* a_pMenu) { a_pMenu->SetMode(QXBMENU_COMMAND); }, {kPanel}},
        {"ability list",
         [](QXBtlMenu* a_pMenu) {
             a_pMenu->SetMode(QXBMENU_COMMAND);
             a_pMenu->SetMode(QXBMENU_ABILITY);
         },
         {kPanel, kRowsBelow}},
        {"item list",
         [](QXBtlMenu* a_pMenu) {
             a_pMenu->SetMode(QXBMENU_COMMAND);
             a_pMenu->SetMode(QXBMENU_ITEM);
         },
         {kPanel}},
        {"targeting list",
         [](QXBtlMenu* a_pMenu) {
             a_pMenu->SetMode(QXBMENU_STEER);
             for (int i = 0; i < 3; ++i)
                 a_pMenu->AddTargetingEntry(260);
         },
         {kPanel}},
    };
    for (int32_t nSlot = 1; nSlot <= 9; ++nSlot)
        m_pDM->FindCharacter(0)->m_Ability[nSlot] = 2 + nSlot % 2;
    delete MakeMenu();
    QXBChr* pChr = m_pBattle->GetCurActor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QXBtlMenu* pMenu = NewMenu();
        ShowBeneath(pMenu, pChr);
        const BackBufferImage beneath = Draw();
        c.Open(pMenu);
        const BackBufferImage listed = Draw();
        HideBeneath(pMenu);
        const BackBufferImage bare = Draw();
        int nBeneath = 0, nListed = 0;
        for (const RECT& rect : c.Covered) {
            nBeneath += beneath.CountDifferent(bare, rect);
            nListed += listed.CountDifferent(bare, rect);
        }
        EXPECT_GT(nBeneath, 1000) << "nothing lies under the list";
        EXPECT_EQ(nListed, 0);
        m_pBattle->SetMainWnd(nullptr);
        delete pMenu;
    }
}

}  // namespace
