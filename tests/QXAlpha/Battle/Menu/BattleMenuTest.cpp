// The battle menu: its windows and where they stand on each screen size, the windows each mode
// shows, the ability rows of the acting character, and what it tells its owner of its children's
// codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/support/AssertionText.h"
#include "platform/win32/Win32Input.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

// Builds a battle menu for one acting character and checks which windows each mode shows and which
// messages reach the menu's owner. Input goes in by SetMode, by OnReceive called as a child would
// call it, or by the mouse and key handlers; results are read from the mode, the child windows and
// the messages MenuOwner recorded. Screen size, key counts, cursor and window system are globals,
// so the fixture or the test puts back what it changed. Windows replaced by a mode change stay
// alive until the menu's next Process, which matters wherever children are counted or old pointers
// compared.
constexpr int32_t kFourTP2 = 11;   // "Fire", two actions of TP
constexpr int32_t kLongName = 12;  // a name that fills its whole field, no TP
constexpr int32_t kWind = 13;      // "Wind", two actions
constexpr int32_t kTooDear = 14;   // a targeting row of four actions
// Goes into value row 56. An acting character whose Apocalypse count reaches it gets the full
// gauge's attack images. Four is already more than the menu accepts and ends the game.
constexpr int32_t kFullGauge = 3;
// Takes all 64 bytes of the name field and leaves no room for a terminator, so the row's text has
// to stop at the field's end by itself.
const std::string kLong(64, 'L');

// Records what the menu tells its owner; a test may answer a message at once, as the battle's
// commands do.
class MenuOwner : public QXGameObj2 {
public:
    MenuOwner() : QXGameObj2(nullptr, 1000) {}
    // Records the message before answering it, so that messages caused by the answer come later in
    // Heard. Heard and Senders grow together, one entry each per message. An answer may change the
    // menu's mode while the row that sent the message is still in its own handler.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        Heard.push_back({a_nCode, static_cast<int>(a_nA), static_cast<int>(a_nB)});
        Senders.push_back(a_pFrom);
        if (Answer)
            Answer(a_nCode, static_cast<int>(a_nA));
        return 0;
    }
    std::vector<std::array<int, 3>> Heard;
    std::vector<QXGameObj2*> Senders;
    std::function<void(int, int)> Answer;
};

// The screen a window was built from: its width.
int32_t ScreenOf(const QXFrame* a_pWnd)
{
    // This works because the stage's screens are as wide as their numbers. It does not hold for a
    // screen a test writes with another width, such as screen 56 in the right-button test.
    return a_pWnd->GetSize().sx;
}

std::string TextOf(const QXVFont2Obj* a_pText)
{
    return a_pText->GetFontObj()->pString.get();
}

// The fixture's window system is the parent of the menus, so a test may leave its menu to
// TearDown. Tests that need several menus in turn delete each one themselves.
class BattleMenuTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        // SetScreen overwrites the global screen size, which later tests also see; TearDown puts
        // this copy back.
        m_SavedInfo = g_CreateInfo;
        SetScreen(640, 480);
        WriteBattleMenuScreens(Work());
        WriteBattleFonts(Work());
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        // Room for every row text of a few fillings, the longest in several pieces.
        g_pOM->CreateTSlotBuffer(1024, 1024, 256, 16);
        MakeBattle({BattleCharacter(0), BattleCharacter(1)});
        // Comes after MakeBattle, because it replaces the ability and target rows that belong to
        // the battle's characters.
        WriteTables(kFullGauge);
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        m_pActing = &AddChr(0, QXBT_PARTY, 1);
        // Slot 0 is the attack, which gets no row in the ability list. The gap at slot 3 shows
        // that a row's key is 270 plus its slot and not its place in the list: slots 1, 2 and 4
        // give 271, 272 and 274.
        const int32_t abilities[] = {1, kFourTP2, kLongName, -1, kWind, -1, -1, -1, -1, -1};
        for (int32_t nSlot = 0; nSlot < 10; ++nSlot)
            m_pActing->Param().SetAbilitySlot(nSlot, abilities[nSlot]);
        m_pBattle->SetCurActor(m_pActing);
    }
    void TearDown() override
    {
        // The order matters: the menus are deleted while the battle, the window system and the
        // font slots still exist, and the font slots go only after the row texts that use them.
        m_pBattle->SetCurActor(nullptr);
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_pOM->DestroyObjSlotFont();
        g_CreateInfo = m_SavedInfo;
        BattleDealerTest::TearDown();
    }
    // Call this before making a menu, since the corner windows are placed from these sizes.
    static void SetScreen(int32_t a_nW, int32_t a_nH)
    {
        g_CreateInfo.m_nWidth = a_nW;
        g_CreateInfo.m_nHeight = a_nH;
    }
    // The menu's own ability, targeting and value rows in place of the characters' ones.
    void WriteTables(int32_t a_nFullGauge)
    {
        std::vector<datagen::TargetRow> targets(3);
        for (int32_t i = 0; i < 3; ++i) {
            targets[i].nID = 200 + i;
            // Row 200 costs two actions, 201 none and 202 four, which is one more than filling the
            // ability list accepts.
            targets[i].Word[8] = i == 0 ? 2 : i == 1 ? 0 : 4;  // word 9: UseTP
        }
        std::vector<datagen::AbilityRow> abilities(5);
        const std::pair<const char*, int32_t> rows[] = {
            {"Hit", 201}, {"Fire", 200}, {kLong.c_str(), 201}, {"Wind", 200}, {"Dear", 202}};
        for (int32_t i = 0; i < 5; ++i) {
            // Gives the ids 1, 11, 12, 13 and 14, in step with the names and target rows of the
            // table above.
            abilities[i].nID = i == 0 ? 1 : kFourTP2 + i - 1;
            abilities[i].strName = rows[i].first;
            abilities[i].nTarget = rows[i].second;
        }
        datagen::WriteDataFile(Work(), datagen::TARGET_FILE, 0, datagen::EncodeTargetTable(targets));
        datagen::WriteDataFile(Work(), datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
        datagen::WriteDataFile(Work(), datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{56, a_nFullGauge}}));
        // The tables already in memory are dropped first, so that the loads below take the rows
        // just written.
        m_pDM->FreeTargetTable();
        m_pDM->FreeAbilityTable();
        m_pDM->FreeValueTable();
        m_pDM->ZDLQ_0();
        m_pDM->ZDLQ_1();
        m_pDM->ZDLQ_3();
    }
    // The menu belongs to the window system it is made under, not to the caller. Its owner is the
    // recorder while the battle is passed separately, so a choice is recorded and the battle does
    // not act on it. Create must follow, as it makes the child windows.
    QXBtlMenu* MakeMenu()
    {
        auto* pMenu = new QXBtlMenu(m_pBattle.get(), &m_Owner, m_pWindowSystem.get(), QXBM_MAIN);
        pMenu->Create();
        return pMenu;
    }
    // The item keys of a list in layout order.
    static std::vector<int> Keys(const QXWList* a_pList)
    {
        std::vector<int> keys;
        for (const auto& pInfo : a_pList->GetItems())
            keys.push_back(pInfo->pWindow->m_ID);
        return keys;
    }
    // The menu's children of a channel.
    static std::vector<QXWindow*> ChildrenOf(const QXBtlMenu* a_pMenu, int a_nChannel)
    {
        // Counts windows that a mode change has replaced but the next Process has not yet removed,
        // so call Process before relying on the number. The cast needs the channel to hold windows
        // alone.
        std::vector<QXWindow*> out;
        for (QXGameObj2* p = a_pMenu->m_pChildHead; p != nullptr; p = p->m_pNext) {
            if (p->m_ID == a_nChannel)
                out.push_back(static_cast<QXWindow*>(p));
        }
        return out;
    }
    // A focused window counts as shown too; disabled is the one state that does not.
    static bool Shown(const QXWindow* a_pWnd) { return a_pWnd->GetState() != QXWND_DISABLED; }

    MenuOwner m_Owner;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    TestBChr* m_pActing = nullptr;
    ORVCreateInfo m_SavedInfo{};
};

TEST_F(BattleMenuTest, CreateMakesEveryWindowAndEndsIdle)
{
    QXBtlMenu* pMenu = MakeMenu();
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_IDLE);
    EXPECT_EQ(pMenu->GetOwner(), &m_Owner);
    EXPECT_EQ(pMenu->m_pParent, m_pWindowSystem.get());
    EXPECT_EQ(pMenu->GetApocalypseCount(), -1);

    // The input catchers hear the mouse on the whole screen, and only the event window shows.
    for (QXWindow* pWnd : {pMenu->m_pTargetingMenu, pMenu->m_pResultMenu, static_cast<QXWindow*>(pMenu->m_pMenuCommand),
                           static_cast<QXWindow*>(pMenu->m_pAbilityMenuCommand)}) {
        EXPECT_TRUE(pWnd->IsWholeScreen()) << pWnd->m_ID;
        EXPECT_FALSE(Shown(pWnd)) << pWnd->m_ID;
    }
    EXPECT_EQ(ScreenOf(pMenu->m_pTargetingMenu), 57);
    EXPECT_EQ(pMenu->m_pTargetingSeqList->m_pParent, pMenu->m_pTargetingMenu);
    EXPECT_EQ(ScreenOf(pMenu->m_pTargetingSeqList), 22);
    EXPECT_TRUE(Shown(pMenu->m_pEventMenu));
    EXPECT_EQ(ScreenOf(pMenu->m_pEventMenu), 55);
    EXPECT_EQ(pMenu->m_pSystemMenu->IsOpen(), 0);
    EXPECT_EQ(pMenu->m_pItemMenuCommand->IsOpen(), 0);
    EXPECT_TRUE(pMenu->m_pItemMenuCommand->GetRegions().empty());
    EXPECT_FALSE(pMenu->m_pItemMenuCommand->IsWholeScreen());
    EXPECT_EQ(Keys(pMenu->m_pMenuCommand), (std::vector<int>{261, 262, 267}));
    EXPECT_EQ(pMenu->m_pMenuCommand->IsOpen(), 0);
    EXPECT_FALSE(Shown(pMenu->m_pTPGraph));
    EXPECT_EQ(pMenu->m_pStrategyInfo->m_ID, QXBM_STATUS);
    EXPECT_EQ(ScreenOf(pMenu->m_pStrategyInfo), 216);
    // The bottom frame and the eleven decorations, only the frame shown.
    std::vector<int32_t> shown, hidden;
    for (QXWindow* pWnd : ChildrenOf(pMenu, QXBM_DECOR))
        (Shown(pWnd) ? shown : hidden).push_back(ScreenOf(pWnd));
    // Sorted so that the comparison covers which screens are there and not the order in which the
    // children hang.
    std::sort(hidden.begin(), hidden.end());
    EXPECT_EQ(shown, std::vector<int32_t>{100});
    EXPECT_EQ(hidden, (std::vector<int32_t>{25, 26, 27, 28, 29, 30, 40, 139, 140, 141, 142}));
}

TEST_F(BattleMenuTest, TheCornerWindowsFollowTheScreenAndWideScreensTakeTheWideFrame)
{
    // The shifts are the screen size less 640 x 480: 800 x 600 gives 160 and 120, which puts the
    // turn face at (743, 426). A smaller screen gives negative shifts, which are not cut off at
    // zero.
    struct TCase {
        int32_t nW, nH, nFrame, nDX, nDY;
    };
    for (const TCase& c : {TCase{640, 480, 100, 0, 0}, TCase{800, 600, 206, 160, 120}, TCase{1024, 768, 206, 384, 288},
                           TCase{320, 240, 100, -320, -240}}) {
        SetScreen(c.nW, c.nH);
        QXBtlMenu* pMenu = MakeMenu();
        const std::string strAt = std::to_string(c.nW) + " x " + std::to_string(c.nH);
        const auto at = [](const QXRuleObject* a_pObj) {
            const ORVVector3 v = a_pObj->GetVisualPosition();
            return std::array{static_cast<int>(v.x), static_cast<int>(v.y)};
        };
        EXPECT_EQ(at(pMenu->m_pTPGraph), (std::array{c.nDX, c.nDY})) << strAt;
        pMenu->ShowTurnFace(43);
        EXPECT_EQ(at(pMenu->m_pTurnFace), (std::array{583 + c.nDX, 306 + c.nDY})) << strAt;
        pMenu->ShowApocalypse(1);
        EXPECT_EQ(at(pMenu->m_pApocalypse), (std::array{537 + c.nDX, 357 + c.nDY})) << strAt;
        // The system menu is the exception: it keeps its place whatever the screen size.
        EXPECT_EQ(at(pMenu->m_pSystemMenu), (std::array{450, 280})) << strAt;
        // The frame of the layout, at the bottom-left corner; not the other one.
        std::vector<const QXWindow*> frames;
        for (const QXWindow* pWnd : ChildrenOf(pMenu, QXBM_DECOR)) {
            if (ScreenOf(pWnd) == 100 || ScreenOf(pWnd) == 206)
                frames.push_back(pWnd);
        }
        ASSERT_EQ(frames.size(), 1u) << strAt;
        EXPECT_EQ(ScreenOf(frames.front()), c.nFrame) << strAt;
        EXPECT_EQ(at(frames.front()), (std::array{0, c.nDY})) << strAt;
        delete pMenu;
    }
}

TEST(BattleMenuDeathTest, AFullGaugeBeyondWhatTheGaugeShowsEndsTheGame)
{
    // In this style the death statement runs in a freshly started copy of the test program, so
    // what it needs has to be set up inside the statement itself.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A fixture that can be made by hand inside the death statement. TestBody is pure virtual in
    // the test base class and needs a body, though it is not run here. The plain TEST around it
    // keeps the parent process from building a stage.
    struct Fixture : BattleMenuTest {
        void TestBody() override {}
        void Make()
        {
            SetUp();
            // SetUp has already loaded the accepted value 3, so the table is written and loaded
            // again with 4 before the menu is made.
            WriteTables(4);
            MakeMenu();
        }
    };
    EXPECT_EXIT(
        {
            Fixture fixture;
            fixture.Make();
        },
        testing::ExitedWithCode(1), "Apocalypse gauge full value \\[ 4 \\]");
}

TEST_F(BattleMenuTest, TheAbilityRowsAreTheFilledSlotsAfterTheAttack)
{
    QXBtlMenu* pMenu = MakeMenu();
    // Opening the commands already fills the ability list, before the ability mode shows it.
    pMenu->SetMode(QXBMENU_COMMAND);
    QXWListScroll* pList = pMenu->m_pAbilityMenuCommand;
    ASSERT_EQ(Keys(pList), (std::vector<int>{271, 272, 274}));
    // "%20s - %dTP": a short name right-aligned in 20, a full field of 64 bytes whole; one blank
    // before the cost.
    std::vector<std::string> texts;
    for (const auto& pInfo : pList->GetItems())
        texts.push_back(TextOf(pInfo->pWindow->GetNameObj()));
    EXPECT_EQ(texts, (std::vector<std::string>{std::string(16, ' ') + "Fire - 2TP", kLong + " - 0TP",
                                               std::string(16, ' ') + "Wind - 2TP"}));
    // The texts of the row and of its focus image stand 20 right and 12 down of where a plain
    // named row puts them.
    QXWList reference(56, 0, 0, nullptr, nullptr, 1);
    // A row outside the menu, with the same screens 17 and 20, gives the place a text gets by
    // default. Measuring against it checks the menu's own shift without fixing absolute positions.
    reference.AddNamedItem("x", 17, 20, -1, 1, QXBUTTON_NORMAL);
    const QXWListItem* pPlain = reference.GetItems().front()->pWindow;
    const QXWListItem* pRow = pList->GetItems().front()->pWindow;
    for (auto [pMoved, pRef] :
         {std::pair<const QXFrame*, const QXFrame*>{pRow, pPlain}, {pRow->m_pFocusWindow, pPlain->m_pFocusWindow}}) {
        const ORVVector3 v = pMoved->GetNameObj()->GetPosition() - pRef->GetNameObj()->GetPosition();
        EXPECT_EQ((std::array{v.x, v.y}), (std::array{20.0f, 12.0f}));
    }
    EXPECT_EQ(pRow->m_pPushWindow, nullptr);

    // Choosing the third row tells the owner the ability key and the row.
    pMenu->SetMode(QXBMENU_ABILITY);
    m_Owner.Heard.clear();
    pList->Select(274);
    pList->Choose();
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{71, 262, 274}}));
    // The owner sees the menu as the sender, not the list inside it, so it need not know the
    // menu's children.
    EXPECT_EQ(m_Owner.Senders.back(), pMenu);
}

TEST_F(BattleMenuTest, AbilityRowsNeedAnActingCharacterAndAtMostThreeActionsOfTP)
{
    QXBtlMenu* pMenu = MakeMenu();
    // The slot is changed after the menu was made and is still noticed, because the slots are read
    // each time the list is filled. As it is the last slot, filling has to get through the earlier
    // ones first.
    m_pActing->Param().m_Ability[9] = kTooDear;
    EXPECT_EQ(FailedAssertion([&] { pMenu->SetMode(QXBMENU_COMMAND); }),
              "pTarget->UseTP >= 0 && pTarget->UseTP <= MAX_ACTION_COUNT");
    m_pBattle->SetCurActor(nullptr);
    EXPECT_EQ(FailedAssertion([&] { pMenu->FillAbilityMenu(); }), "m_pBtlDealer->m_pCurActor != NULL");
}

TEST_F(BattleMenuTest, EachModeShowsItsWindows)
{
    QXBtlMenu* pMenu = MakeMenu();
    // The cases run in order on one menu, since what is shown also depends on the mode before:
    // mode 2 keeps the ability list that mode 5 opened, and the item list opened by mode 6 stays
    // open through the cases after it.
    struct TCase {
        int32_t nMode;
        bool bSteer, bCommand, bAbility, bItem;
        size_t nRows;
    };
    // Mode 2 changes nothing but the number; mode 3 hides what the others show; the victory's
    // mode 7 gives the result window the focus for the rest of the battle.
    for (const TCase& c : {TCase{4, false, true, false, false, 3}, TCase{5, false, false, true, false, 3},
                           TCase{2, false, false, true, false, 3}, TCase{4, false, true, false, false, 3},
                           TCase{6, false, false, false, true, 3}, TCase{1, true, false, false, true, 0},
                           TCase{3, false, false, false, true, 0}, TCase{0, false, false, false, true, 0},
                           TCase{7, false, false, false, true, 0}}) {
        pMenu->SetMode(c.nMode);
        const std::string strAt = "mode " + std::to_string(c.nMode);
        EXPECT_EQ(pMenu->GetMode(), c.nMode);
        EXPECT_EQ(Shown(pMenu->m_pTargetingMenu), c.bSteer) << strAt;
        EXPECT_EQ(pMenu->m_pTargetingMenu->GetState() == QXWND_FOCUSED, c.bSteer) << strAt;
        EXPECT_EQ(Shown(pMenu->m_pMenuCommand), c.bCommand) << strAt;
        EXPECT_EQ(pMenu->m_pMenuCommand->IsOpen() != 0, c.bCommand) << strAt;
        EXPECT_EQ(Shown(pMenu->m_pAbilityMenuCommand), c.bAbility) << strAt;
        EXPECT_EQ(pMenu->m_pAbilityMenuCommand->IsOpen() != 0, c.bAbility) << strAt;
        EXPECT_EQ(pMenu->m_pItemMenuCommand->IsOpen() != 0, c.bItem) << strAt;
        EXPECT_FALSE(Shown(pMenu->m_pSystemMenu)) << strAt;
        EXPECT_EQ(pMenu->m_pResultMenu->GetState() == QXWND_FOCUSED, c.nMode == 7) << strAt;
        // Rows are counted apart from whether the list shows: mode 4 has three rows in a list
        // still hidden, and steering, mode 1, leaves none.
        EXPECT_EQ(pMenu->m_pAbilityMenuCommand->GetItems().size(), c.nRows) << strAt;
    }
}

TEST_F(BattleMenuTest, TheCommandListPassesItsChoicesOnAndOpensTheLists)
{
    QXBtlMenu* pMenu = MakeMenu();
    struct TCase {
        int nCode, nA;
        std::vector<std::array<int, 3>> heard;
        int32_t nMode;
    };
    // A chosen key is passed on with code 71, but 260 and 268 on either side of the commands are
    // dropped. Code 64 reaches the owner as the cancel code 72, just as 72 itself does. Cancelling
    // leaves the menu in mode 4: going back to steering is the owner's decision. Keys 262 and 264
    // also open their lists, modes 5 and 6.
    const std::vector<TCase> cases = {
        {71, 261, {{71, 261, 0}}, 4},
        {71, 262, {{71, 262, 0}}, 5},
        {71, 264, {{71, 264, 0}}, 6},
        {71, 263, {{71, 263, 0}}, 4},
        {71, 267, {{71, 267, 0}}, 4},
        {71, 260, {}, 4},
        {71, 268, {}, 4},
        {72, 0, {{72, 0, 0}}, 4},
        {64, 0, {{72, 0, 0}}, 4},
        {31, 0, {{31, 0, 0}}, 4},
        {19, 0, {}, 4},
    };
    for (const TCase& c : cases) {
        // Set again for each case, because a case before it may have opened another list.
        pMenu->SetMode(QXBMENU_COMMAND);
        m_Owner.Heard.clear();
        pMenu->OnReceive(pMenu->m_pMenuCommand, c.nCode, c.nA, 0);
        const std::string strAt = std::to_string(c.nCode) + " " + std::to_string(c.nA);
        EXPECT_EQ(m_Owner.Heard, c.heard) << strAt;
        EXPECT_EQ(pMenu->GetMode(), c.nMode) << strAt;
    }
    // Releasing the right button over the list itself cancels it for the owner.
    pMenu->SetMode(QXBMENU_COMMAND);
    m_Owner.Heard.clear();
    pMenu->m_pMenuCommand->OnMouseRightReleased();
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{72, 0, 0}}));
}

// The right button goes back from wherever the pointer is: from the commands to steering, from the
// abilities to the commands, and in steering its release reaches the controller, which opens the
// commands. The lists stand where their screen puts their rows, away from the corner: further down
// than right, and further right than down.
TEST_F(BattleMenuTest, TheRightButtonGoesBackWhereverThePointerIs)
{
    // Clears the whole key array so that the right button's release, count -1, is the one event in
    // it, and gives the cursor the same place before and now so that it has not moved. Heard is
    // emptied last, just before the menu handles the mouse.
    const auto releaseRightAt = [&](QXBtlMenu* a_pMenu, int32_t a_nX, int32_t a_nY) {
        std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
        g_KeyCount[VK_RBUTTON] = -1;
        g_CursorPos = g_PrevCursorPos = POINT{a_nX, a_nY};
        m_Owner.Heard.clear();
        a_pMenu->DispatchMouse();
    };
    // Steering may pass on other mouse codes as well, so this looks for one code among them,
    // whereas the command list has to give exactly one message.
    const auto heardCode = [&](int a_nCode) {
        return std::any_of(m_Owner.Heard.begin(), m_Owner.Heard.end(),
                           [a_nCode](const std::array<int, 3>& a_Heard) { return a_Heard[0] == a_nCode; });
    };
    for (const auto& [nListX, nListY] : {std::pair{24, 120}, std::pair{300, 40}}) {
        SCOPED_TRACE("the lists at (" + std::to_string(nListX) + ", " + std::to_string(nListY) + ")");
        datagen::ScreenLayout list;
        list.Pos[0] = nListX;
        list.Pos[1] = nListY;
        list.Size[0] = 200;
        list.Size[1] = 240;
        // Written before the menu is made, because the lists take their place from this screen
        // when they are created.
        datagen::WriteDataFile(Work(), datagen::FRAME_DATA_FILE, 56, datagen::EncodeScreen(list));
        QXBtlMenu* pMenu = MakeMenu();
        // For the list at (24, 120) the last three points are (34, 60), (12, 130) and (100, 130);
        // for (300, 40) they are (310, 20), (150, 50) and (376, 50). The first two of these lie
        // outside the list's own rectangle, the third inside it.
        const struct {
            const char* szWhere;
            int32_t nX, nY;
        } points[] = {
            {"the top left corner", 0, 0},
            {"the top right corner", 639, 0},
            {"the bottom left corner", 0, 479},
            {"the bottom right corner", 639, 479},
            {"above the list", nListX + 10, nListY / 2},
            {"left of the list", nListX / 2, nListY + 10},
            {"the list's first row", nListX + 76, nListY + 10},
        };
        for (const auto& point : points) {
            SCOPED_TRACE(point.szWhere);
            pMenu->SetMode(QXBMENU_STEER);
            releaseRightAt(pMenu, point.nX, point.nY);
            EXPECT_TRUE(heardCode(QXMOUSE_RIGHT + QXKS_RELEASED)) << "steering";
            pMenu->SetMode(QXBMENU_COMMAND);
            releaseRightAt(pMenu, point.nX, point.nY);
            EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{72, 0, 0}})) << "the command list";
            pMenu->SetMode(QXBMENU_ABILITY);
            releaseRightAt(pMenu, point.nX, point.nY);
            // Checked by the mode, because going back from the abilities is the menu's own doing
            // and the owner is not told of it.
            EXPECT_EQ(pMenu->GetMode(), QXBMENU_COMMAND) << "the ability list";
        }
        delete pMenu;
    }
    // The key counts are global; without this the release would still be there for the next test.
    std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
}

// The lists hear the whole screen wherever they stand: one moved after it was made still goes
// back at the screen's corners and no longer at the points beyond them.
TEST_F(BattleMenuTest, AListThatMovesStillHearsTheWholeScreen)
{
    QXBtlMenu* pMenu = MakeMenu();
    pMenu->SetMode(QXBMENU_COMMAND);
    for (const auto& [fX, fY] : {std::pair{200.0f, 150.0f}, std::pair{-60.0f, -30.0f}}) {
        SCOPED_TRACE("the command list at (" + std::to_string(fX) + ", " + std::to_string(fY) + ")");
        pMenu->m_pMenuCommand->SetVisualPosition(fX, fY, 0);
        // Carries the new position through the list's children before the mouse is handled.
        pMenu->m_pMenuCommand->TransformTree();
        // The screen's edge belongs to it: (640, 480) is heard, while 641 and -1, one step beyond,
        // are not. The list's own position must not shift these limits.
        for (const auto& [nX, nY, bHeard] : {std::tuple{0, 0, true}, std::tuple{640, 480, true},
                                             std::tuple{641, 240, false}, std::tuple{320, -1, false}}) {
            std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
            g_KeyCount[VK_RBUTTON] = -1;
            g_CursorPos = g_PrevCursorPos = POINT{nX, nY};
            m_Owner.Heard.clear();
            pMenu->DispatchMouse();
            const std::vector<std::array<int, 3>> back = {{72, 0, 0}};
            EXPECT_EQ(m_Owner.Heard == back, bHeard) << nX << ", " << nY;
            // Needed beside the check above, which would let some other message pass at a point
            // beyond the screen.
            EXPECT_EQ(m_Owner.Heard.empty(), !bHeard) << nX << ", " << nY;
        }
    }
    std::memset(g_KeyCount, 0, sizeof(g_KeyCount));
}

// The lists open with their first row chosen and holding the keys, so that the list's keys work
// without the pointer: down moves on, space chooses, D goes back.
TEST_F(BattleMenuTest, TheListsOpenOnTheirFirstRowAndTakeTheKeys)
{
    QXBtlMenu* pMenu = MakeMenu();
    pMenu->SetMode(QXBMENU_STEER);
    pMenu->SetMode(QXBMENU_COMMAND);
    // Looks the row up afresh at each use, because a mode change can replace the list and its rows
    // and leave a kept pointer stale.
    const auto item = [&](const QXWList* a_pList, int a_nKey) {
        const QXWListInfo* pInfo = a_pList->FindInfoByType(a_nKey);
        return pInfo != nullptr ? pInfo->pWindow : nullptr;
    };
    ASSERT_EQ(pMenu->m_pMenuCommand->GetSelectedId(), QXBM_KEY_ATTACK);
    EXPECT_EQ(item(pMenu->m_pMenuCommand, QXBM_KEY_ATTACK)->GetState(), QXWND_FOCUSED);
    item(pMenu->m_pMenuCommand, QXBM_KEY_ATTACK)->OnArrowDownPressed();
    EXPECT_EQ(pMenu->m_pMenuCommand->GetSelectedId(), QXBM_KEY_ABILITY);
    EXPECT_EQ(item(pMenu->m_pMenuCommand, QXBM_KEY_ABILITY)->GetState(), QXWND_FOCUSED);
    m_Owner.Heard.clear();
    // The choice does two things: the owner hears the key, and the menu itself goes on to the
    // ability list.
    item(pMenu->m_pMenuCommand, QXBM_KEY_ABILITY)->OnSpaceReleased();
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{71, QXBM_KEY_ABILITY, 0}}));
    ASSERT_EQ(pMenu->GetMode(), QXBMENU_ABILITY);
    // The ability list: its first row holds the keys; down and space choose the second.
    ASSERT_EQ(pMenu->m_pAbilityMenuCommand->GetSelectedId(), 271);
    EXPECT_EQ(item(pMenu->m_pAbilityMenuCommand, 271)->GetState(), QXWND_FOCUSED);
    item(pMenu->m_pAbilityMenuCommand, 271)->OnArrowDownPressed();
    m_Owner.Heard.clear();
    item(pMenu->m_pAbilityMenuCommand, 272)->OnSpaceReleased();
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{71, QXBM_KEY_ABILITY, 272}}));
    // D goes back from the ability list to the commands, and from the commands to steering.
    pMenu->SetMode(QXBMENU_COMMAND);
    // Going by way of the commands fills the ability list anew, so its first row holds the choice
    // again after 272 was chosen.
    pMenu->SetMode(QXBMENU_ABILITY);
    item(pMenu->m_pAbilityMenuCommand, 271)->OnKeyDReleased();
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_COMMAND);
    m_Owner.Heard.clear();
    item(pMenu->m_pMenuCommand, QXBM_KEY_ATTACK)->OnKeyDReleased();
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{72, 0, 0}}));
}

TEST_F(BattleMenuTest, CancellingTheAbilityListRebuildsTheCommandListForTheGauge)
{
    QXBtlMenu* pMenu = MakeMenu();
    pMenu->SetMode(QXBMENU_COMMAND);
    EXPECT_EQ(ScreenOf(pMenu->m_pMenuCommand->FindInfoByType(261)->pWindow), 238);
    pMenu->SetMode(QXBMENU_ABILITY);
    // Kept for comparison and not read through. The old list stays alive until the next Process,
    // so its replacement cannot be given the same address.
    const QXWList* pOld = pMenu->m_pMenuCommand;
    // Fills the gauge while the ability list is open, so the command list made earlier still has
    // the ordinary attack image, 238. Going back has to make a new list to show the full gauge's
    // image, 47.
    m_pActing->SetApocalypse(kFullGauge);
    m_Owner.Heard.clear();
    pMenu->m_pAbilityMenuCommand->Cancel();
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_COMMAND);
    // Cancelling the ability list stays inside the menu, unlike cancelling the command list, which
    // the owner hears as 72.
    EXPECT_TRUE(m_Owner.Heard.empty());
    EXPECT_NE(pMenu->m_pMenuCommand, pOld);
    EXPECT_TRUE(Shown(pMenu->m_pMenuCommand));
    EXPECT_EQ(Keys(pMenu->m_pMenuCommand), (std::vector<int>{261, 262, 267}));
    // The full gauge's attack images.
    EXPECT_EQ(ScreenOf(pMenu->m_pMenuCommand->FindInfoByType(261)->pWindow), 47);
    EXPECT_EQ(ScreenOf(pMenu->m_pMenuCommand->FindInfoByType(262)->pWindow), 43);
    EXPECT_EQ(Keys(pMenu->m_pAbilityMenuCommand), (std::vector<int>{271, 272, 274}));
    // The old list went with the mode change: one command list is left.
    pMenu->Process();
    EXPECT_EQ(ChildrenOf(pMenu, QXBM_COMMAND).size(), 1u);
    EXPECT_EQ(ChildrenOf(pMenu, QXBM_ABILITY).size(), 1u);
}

TEST_F(BattleMenuTest, TheOtherChildrenPassOnOnlyTheirOwnCodes)
{
    QXBtlMenu* pMenu = MakeMenu();
    const std::set<int> steering = {1,  5,  9,  12, 13, 16, 17, 19, 21, 24, 27, 28, 31, 36,
                                    40, 41, 42, 43, 44, 48, 52, 56, 57, 59, 60, 61, 64, 66};
    struct TCase {
        QXWindow* pFrom;
        std::set<int> passed;
    };
    for (const TCase& c :
         {TCase{pMenu->m_pTargetingMenu, steering}, TCase{pMenu->m_pResultMenu, {19, 60}},
          TCase{pMenu->m_pEventMenu, {}}, TCase{pMenu->m_pTargetingSeqList, {}}, TCase{pMenu->m_pTPGraph, {}}}) {
        std::set<int> passed;
        // Tries each code from 0 to 80 and collects those that get through, so a code passed on by
        // mistake fails just as a missing one does. Codes 71 and 72 are left out, being the lists'
        // choose and cancel.
        for (int nCode = 0; nCode <= 80; ++nCode) {
            if (nCode == 71 || nCode == 72)
                continue;
            m_Owner.Heard.clear();
            pMenu->OnReceive(c.pFrom, nCode, 5, 6);
            if (!m_Owner.Heard.empty()) {
                passed.insert(nCode);
                // The arguments 5 and 6 are not handed on: the owner hears the code with two
                // zeros.
                EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{nCode, 0, 0}}));
            }
        }
        EXPECT_EQ(passed, c.passed) << c.pFrom->m_ID;
    }
    // The item list: rows strictly between 292 and 313; cancelling goes back to the commands.
    pMenu->SetMode(QXBMENU_ITEM);
    m_Owner.Heard.clear();
    for (int nKey : {292, 293, 312, 313})
        pMenu->OnReceive(pMenu->m_pItemMenuCommand, 71, nKey, 0);
    // The two keys inside the limits arrive as the second argument, with the item command's key
    // 264 in front; 292 and 313 are dropped.
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{71, 264, 293}, {71, 264, 312}}));
    pMenu->OnReceive(pMenu->m_pItemMenuCommand, 72, 0, 0);
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_COMMAND);
    // The ability list: rows strictly between 269 and 290.
    m_Owner.Heard.clear();
    for (int nKey : {269, 270, 289, 290})
        pMenu->OnReceive(pMenu->m_pAbilityMenuCommand, 71, nKey, 0);
    EXPECT_EQ(m_Owner.Heard, (std::vector<std::array<int, 3>>{{71, 262, 270}, {71, 262, 289}}));
    // The system menu's entry 259 resumes the steering; another does nothing.
    pMenu->SetMode(QXBMENU_SYSTEM);
    pMenu->OnReceive(pMenu->m_pSystemMenu, 71, 258, 0);
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_SYSTEM);
    pMenu->OnReceive(pMenu->m_pSystemMenu, 71, 259, 0);
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_STEER);
    // Still just the two ability choices from above: the menu dealt with the system menu's entries
    // without telling the owner.
    EXPECT_TRUE(m_Owner.Heard.size() == 2u);
}

TEST_F(BattleMenuTest, TheGaugeWindowIsMadeOncePerCount)
{
    QXBtlMenu* pMenu = MakeMenu();
    // The number of children before a gauge exists; the checks below expect one more while a gauge
    // shows and this number again once it is gone.
    const int32_t nChildren = pMenu->m_nChild;
    pMenu->ShowApocalypse(2);
    const QXWindow* pShown = pMenu->m_pApocalypse;
    ASSERT_NE(pShown, nullptr);
    EXPECT_EQ(ScreenOf(pShown), 260);
    EXPECT_TRUE(Shown(pShown));
    pMenu->ShowApocalypse(2);
    EXPECT_EQ(pMenu->m_pApocalypse, pShown);
    EXPECT_EQ(pMenu->m_nChild, nChildren + 1);
    for (int32_t nCount : {0, 3}) {
        pMenu->ShowApocalypse(nCount);
        // The screen is 258 plus the count: 0 gives 258 and 3 gives 261.
        EXPECT_EQ(ScreenOf(pMenu->m_pApocalypse), 258 + nCount);
        // Here the old window is gone at once, without a Process in between, so the number of
        // children does not grow as the count changes.
        EXPECT_EQ(pMenu->m_nChild, nChildren + 1);
    }
    pMenu->ShowApocalypse(-1);
    EXPECT_EQ(pMenu->m_pApocalypse, nullptr);
    EXPECT_EQ(pMenu->GetApocalypseCount(), -1);
    EXPECT_EQ(pMenu->m_nChild, nChildren);
}

TEST(BattleMenuDeathTest, AGaugeCountBeyondThreeEndsTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Fixture : BattleMenuTest {
        void TestBody() override {}
        void Show(int32_t a_nCount)
        {
            SetUp();
            MakeMenu()->ShowApocalypse(a_nCount);
        }
    };
    // The accepted counts run from -1, which takes the gauge away, to 3; these are the nearest
    // values on either side.
    for (int32_t nCount : {4, -2}) {
        EXPECT_EXIT(
            {
                Fixture fixture;
                fixture.Show(nCount);
            },
            testing::ExitedWithCode(1), "Unknown Apocalypse Count \\[ " + std::to_string(nCount) + " \\]");
    }
}

TEST_F(BattleMenuTest, TheTPGraphShowsItsShareOf120)
{
    QXBtlMenu* pMenu = MakeMenu();
    // The fill is the share in percent, 30 * 100 / 120 = 25, held between 0 and 100: 150 would
    // give 125 and shows 100, and -5 shows 0.
    for (auto [nTP, nFill] : {std::pair{60, 50}, {120, 100}, {30, 25}, {0, 0}, {150, 100}, {-5, 0}}) {
        pMenu->SetTPGraph(nTP);
        EXPECT_EQ(pMenu->m_pTPGraph->GetFillX(), nFill) << nTP;
        // The height stays full, so the graph shrinks along x alone.
        EXPECT_EQ(pMenu->m_pTPGraph->GetFillY(), 100) << nTP;
    }
}

TEST_F(BattleMenuTest, TheTurnFaceShowsOnceAndTheTargetEntriesComeAndGo)
{
    QXBtlMenu* pMenu = MakeMenu();
    pMenu->ShowTurnFace(43);
    ASSERT_NE(pMenu->m_pTurnFace, nullptr);
    EXPECT_TRUE(pMenu->m_pTurnFace->GetRegions().empty());
    EXPECT_TRUE(Shown(pMenu->m_pTurnFace));
    // A second face is refused while one is there, so whoever shows the next face has to hide the
    // last one first.
    EXPECT_EQ(FailedAssertion([&] { pMenu->ShowTurnFace(44); }), "m_pTurnFace == NULL");
    pMenu->HideTurnFace();
    EXPECT_EQ(pMenu->m_pTurnFace, nullptr);
    pMenu->ShowTurnFace(44);
    EXPECT_EQ(ScreenOf(pMenu->m_pTurnFace), 44);

    pMenu->AddTargetingEntry(43);
    pMenu->AddTargetingEntry(53);
    const auto& entries = pMenu->m_pTargetingSeqList->GetItems();
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& pInfo : entries) {
        // The entries share one id, so a single entry cannot be found by it; the screen width
        // tells them apart here. With no regions and no focus image they are there to be looked
        // at, not chosen.
        EXPECT_EQ(pInfo->pWindow->m_ID, 46);
        EXPECT_TRUE(pInfo->pWindow->GetRegions().empty());
        EXPECT_EQ(pInfo->pWindow->m_pFocusWindow, nullptr);
    }
    EXPECT_EQ(ScreenOf(entries.back()->pWindow), 53);
    pMenu->ClearTargetingSeq();
    EXPECT_TRUE(pMenu->m_pTargetingSeqList->GetItems().empty());
}

TEST_F(BattleMenuTest, ARowClickedIntoAModeChangeOutlivesItsHandling)
{
    QXBtlMenu* pMenu = MakeMenu();
    // The owner answers an ability at once by steering, and the attack by the command list again:
    // both drop the windows whose row is still handling the click.
    m_Owner.Answer = [pMenu](int a_nCode, int a_nA) {
        if (a_nCode == 71 && a_nA == QXBM_KEY_ABILITY)
            pMenu->SetMode(QXBMENU_STEER);
        if (a_nCode == 71 && a_nA == QXBM_KEY_ATTACK)
            pMenu->SetMode(QXBMENU_COMMAND);
    };
    pMenu->SetMode(QXBMENU_COMMAND);
    pMenu->SetMode(QXBMENU_ABILITY);
    QXWListItem* pRow = pMenu->m_pAbilityMenuCommand->FindInfoByType(272)->pWindow;
    // The press runs from the row through the list and the menu to the owner, whose answer sets
    // steering and empties the list, and then returns through the row's own handler. Deleting the
    // row at once would leave that handler running on freed memory.
    pRow->OnMouseLeftPressed();
    EXPECT_EQ(m_Owner.Heard.back(), (std::array{71, 262, 272}));
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_STEER);
    // The row has left the list already, although the object itself lives on until the next
    // Process.
    EXPECT_TRUE(pMenu->m_pAbilityMenuCommand->GetItems().empty());

    pMenu->SetMode(QXBMENU_COMMAND);
    QXWListItem* pAttack = pMenu->m_pMenuCommand->FindInfoByType(261)->pWindow;
    pAttack->OnMouseLeftPressed();
    EXPECT_EQ(m_Owner.Heard.back(), (std::array{71, 261, 0}));
    // The old row is still allocated here, so a different address does prove that the row was
    // replaced.
    EXPECT_NE(pMenu->m_pMenuCommand->FindInfoByType(261)->pWindow, pAttack);

    // The replaced windows go at the menu's next tick.
    pMenu->Process();
    EXPECT_EQ(ChildrenOf(pMenu, QXBM_COMMAND).size(), 1u);
    EXPECT_EQ(ChildrenOf(pMenu, QXBM_ABILITY).size(), 1u);
    EXPECT_EQ(ChildrenOf(pMenu, QXBM_ITEM).size(), 1u);
}

TEST_F(BattleMenuTest, TheControllerSwitchesItsMenuAndReadsTheMenusMode)
{
    // Here the battle is the owner as well, so the menu's messages reach the real controller
    // instead of the recorder.
    auto* pMenu = new QXBtlMenu(m_pBattle.get(), m_pBattle.get(), m_pWindowSystem.get(), QXBM_MAIN);
    pMenu->Create();
    m_pBattle->SetMainWnd(pMenu);
    EXPECT_EQ(m_pBattle->GetMenu(), pMenu);
    m_pBattle->BeginEvent();
    m_pBattle->UpdateState();
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_EVENT);
    pMenu->SetMode(QXBMENU_SYSTEM);
    pMenu->OnReceive(pMenu->m_pSystemMenu, 71, 259, 0);
    // The menu changed its mode by itself on entry 259, and the controller answers with the new
    // one, so it has no outdated copy of its own.
    EXPECT_EQ(m_pBattle->GetMenuMode(), QXBMENU_STEER);
    // Unhooks the menu before TearDown deletes it, so that the battle is not left with a pointer
    // to a deleted window.
    m_pBattle->SetMainWnd(nullptr);
}

TEST_F(BattleMenuTest, EachTurnShowsItsActorsFaceAndTheTPGraphAndItsEndTheGaugeNoMore)
{
    auto* pMenu = new QXBtlMenu(m_pBattle.get(), m_pBattle.get(), m_pWindowSystem.get(), QXBM_MAIN);
    pMenu->Create();
    m_pBattle->SetMainWnd(pMenu);
    // SetUp made a character the acting one; clearing it lets NextActor choose from the start.
    m_pBattle->SetCurActor(nullptr);
    TestBChr& other = AddChr(1, QXBT_PARTY, 2);
    m_pActing->Param().m_TurnFace = 43;
    other.Param().m_TurnFace = 53;
    // Two characters take turns, so the third turn comes back to the first one's face.
    for (int32_t nFace : {43, 53, 43}) {
        ASSERT_TRUE(m_pBattle->NextActor());
        ASSERT_NE(pMenu->m_pTurnFace, nullptr);
        EXPECT_EQ(ScreenOf(pMenu->m_pTurnFace), nFace);
        // 1 + 11 + 1 = 13: the face of the turn before must be gone by now, or the count would
        // grow with each turn.
        EXPECT_EQ(ChildrenOf(pMenu, QXBM_DECOR).size(), 13u) << "the frame, eleven decorations and one face";
        EXPECT_TRUE(Shown(pMenu->m_pTPGraph));
    }
    pMenu->ShowApocalypse(2);
    m_pBattle->SetState(QXBS_TURN_END);
    m_pBattle->UpdateState();
    EXPECT_EQ(pMenu->m_pApocalypse, nullptr);
    EXPECT_EQ(pMenu->GetMode(), QXBMENU_IDLE);
    // With nobody left to act there is no face and no graph.
    m_pActing->SetStatus(QXBCS_DEAD);
    other.SetStatus(QXBCS_DEAD);
    EXPECT_FALSE(m_pBattle->NextActor());
    EXPECT_EQ(pMenu->m_pTurnFace, nullptr);
    EXPECT_FALSE(Shown(pMenu->m_pTPGraph));
    m_pBattle->SetMainWnd(nullptr);
}

}  // namespace
