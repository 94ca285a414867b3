// The list's selection, choice and cancel, driven by its items' codes and by the window dispatch, on
// samples set directly and on samples the game takes of its window.
#include <vector>

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "tests/QXAlpha/Engine/UI/widgets/ListTestSupport.h"
#include "tests/support/GameWindowInput.h"

namespace {

constexpr int kUpPressed = 11;
constexpr int kDownPressed = 15;
constexpr int kSpaceReleased = 20;
constexpr int kDReleased = 24;
constexpr int kLeftPressed = 59;
constexpr int kRightReleased = 64;
constexpr int kMouseMove = 66;
constexpr int kChosen = 71;
constexpr int kCancelled = 72;

class ListSelectTest : public ListTest {
protected:
    // Three 40 x 20 items with ids 100, 101, 102 in a list 100 x 100.
    QXWList* MakeThree(int a_nKind = 0)
    {
        QXWList* pList = MakeList(100, 100);
        AddItems(pList, {{40, 20}, {40, 20}, {40, 20}}, a_nKind);
        return pList;
    }
    // What the list answers to a code from that sender.
    static int Send(QXWList* a_pList, QXGameObj2* a_pFrom, int a_nCode)
    {
        return a_pList->OnReceive(a_pFrom, a_nCode, 0, 0);
    }
};

TEST_F(ListSelectTest, ArrowsMoveTheSelectionWithoutWrapping)
{
    QXWList* pList = MakeThree();
    pList->Select(100);
    const struct {
        int nCode;
        int nSelected;
    } steps[] = {
        {kUpPressed, 100},                                              // the first item: nothing before it
        {kDownPressed, 101}, {kDownPressed, 102}, {kDownPressed, 102},  // the last item: nothing after it
        {kUpPressed, 101},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Send(pList, pList->GetSelectedItem(), step.nCode), 1);
        EXPECT_EQ(pList->GetSelectedId(), step.nSelected) << "after code " << step.nCode;
        EXPECT_EQ(pList->GetSelectedItem()->m_ID, step.nSelected);
    }
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(ListSelectTest, SelectingHighlightsTheItemAndGivesItTheFocus)
{
    QXWList* pList = MakeThree();
    pList->Select(101);
    QXWListItem* pSecond = Item(pList, 1);
    EXPECT_EQ(pSecond->IsHovered(), 1);
    EXPECT_EQ(pSecond->GetState(), QXWND_FOCUSED);
    ASSERT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 1);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetTail(), pSecond);
    pList->Select(102);
    EXPECT_EQ(pSecond->IsHovered(), 0);
    EXPECT_EQ(pSecond->GetState(), QXWND_NORMAL);
    EXPECT_EQ(Item(pList, 2)->IsHovered(), 1);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetTail(), Item(pList, 2));
    // The list itself never joins the focus list.
    EXPECT_EQ(m_pWindowSystem->m_FocusList.Find(pList), nullptr);
}

TEST_F(ListSelectTest, OtherKindsOfItemArePressedWhileSelected)
{
    QXWList* pList = MakeThree(2);
    pList->Select(100);
    EXPECT_EQ(Item(pList, 0)->IsPressed(), 1);
    pList->Select(101);
    EXPECT_EQ(Item(pList, 0)->IsPressed(), 0);
    EXPECT_EQ(Item(pList, 1)->IsPressed(), 1);
}

TEST_F(ListSelectTest, AFocusedListHighlightsWithoutMovingTheFocus)
{
    QXWList* pList = MakeThree();
    pList->SetState(QXWND_FOCUSED);
    pList->Select(100);
    EXPECT_EQ(Item(pList, 0)->IsHovered(), 1);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);
}

TEST_F(ListSelectTest, SelectingAnUnknownIdChangesNothing)
{
    QXWList* pList = MakeThree();
    pList->Select(101);
    pList->Select(555);
    EXPECT_EQ(pList->GetSelectedId(), 101);
    EXPECT_EQ(Item(pList, 1)->IsHovered(), 1);
}

TEST_F(ListSelectTest, LeftPressOnAnItemSelectsAndChoosesItAtOnce)
{
    QXWList* pList = MakeThree();
    pList->Select(100);
    EXPECT_EQ(Send(pList, Item(pList, 2), kLeftPressed), 1);
    EXPECT_EQ(pList->GetSelectedId(), 102);
    ASSERT_EQ(m_Owner.m_Codes.size(), 1u);
    EXPECT_EQ(m_Owner.m_Codes[0].nCode, kChosen);
    EXPECT_EQ(m_Owner.m_Codes[0].nA, 102);
    EXPECT_EQ(m_Owner.m_Codes[0].pFrom, pList);
}

TEST_F(ListSelectTest, SpaceChoosesTheSelectedItemAndPointerMovesSelect)
{
    QXWList* pList = MakeThree();
    EXPECT_EQ(Send(pList, Item(pList, 1), kMouseMove), 1);
    EXPECT_EQ(pList->GetSelectedId(), 101);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
    EXPECT_EQ(Send(pList, Item(pList, 1), kSpaceReleased), 1);
    ASSERT_EQ(m_Owner.m_Codes.size(), 1u);
    EXPECT_EQ(m_Owner.m_Codes[0].nCode, kChosen);
    EXPECT_EQ(m_Owner.m_Codes[0].nA, 101);
}

TEST_F(ListSelectTest, ChooseWithoutASelectionSendsNothing)
{
    QXWList* pList = MakeThree();
    pList->Choose();
    EXPECT_EQ(Send(pList, Item(pList, 0), kSpaceReleased), 1);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(ListSelectTest, EveryCancelCodeClosesTheListAndSends72)
{
    for (int nCode : {kDReleased, kRightReleased, kCancelled}) {
        QXWList* pList = MakeThree();
        pList->Select(101);
        EXPECT_EQ(Send(pList, Item(pList, 0), nCode), 1);
        EXPECT_EQ(m_Owner.Take(), std::vector<int>{kCancelled}) << nCode;
        EXPECT_EQ(pList->IsOpen(), 0);
        EXPECT_EQ(OpenFlags(pList), (std::vector<int>{0, 0, 0}));
        // The id goes; the highlighted item stays highlighted.
        EXPECT_EQ(pList->GetSelectedId(), -1);
        EXPECT_EQ(Item(pList, 1)->IsHovered(), 1);
        delete pList;
    }
}

TEST_F(ListSelectTest, AMessageFromAWindowThatIsNotAnItemGoesToTheWindowBase)
{
    QXWList* pList = MakeThree();
    pList->Select(101);
    QXWindow stranger(-1, 0, 0, nullptr, nullptr, 100);
    for (int nCode : {kDownPressed, kLeftPressed, kDReleased, kSpaceReleased}) {
        EXPECT_EQ(Send(pList, &stranger, nCode), 0) << nCode;
        EXPECT_EQ(Send(pList, nullptr, nCode), 0) << nCode;
    }
    EXPECT_EQ(pList->GetSelectedId(), 101);
    EXPECT_EQ(pList->IsOpen(), 1);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
    // Codes the list does not act on, from its own item, are the base's too.
    EXPECT_EQ(Send(pList, Item(pList, 1), kDownPressed + 1), 0);
}

TEST_F(ListSelectTest, AddingOrRemovingAnItemDropsTheSelection)
{
    QXWList* pList = MakeThree();
    pList->Select(101);
    AddItems(pList, {{40, 20}});
    EXPECT_EQ(pList->GetSelectedId(), -1);
    EXPECT_EQ(pList->GetSelectedItem(), nullptr);
    // The item keeps its highlight until it is selected and left again.
    EXPECT_EQ(Item(pList, 1)->IsHovered(), 1);
    pList->Select(101);
    pList->Select(100);
    EXPECT_EQ(Item(pList, 1)->IsHovered(), 0);
    pList->RemoveItemByType(103);
    EXPECT_EQ(pList->GetSelectedId(), -1);
}

TEST_F(ListSelectTest, SetFocusOnTheListGivesTheFocusBackToTheSelectedItem)
{
    QXWList* pList = MakeThree();
    pList->SetFocus();
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);
    pList->Select(102);
    QXWindow other(-1, 0, 0, nullptr, m_pWindowSystem.get(), 50);
    other.SetFocus();
    EXPECT_EQ(Item(pList, 2)->GetState(), QXWND_NORMAL);
    pList->SetFocus();
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetTail(), Item(pList, 2));
    EXPECT_EQ(Item(pList, 2)->GetState(), QXWND_FOCUSED);
    EXPECT_EQ(Item(pList, 2)->IsHovered(), 1);
    EXPECT_EQ(pList->GetSelectedId(), 102);
}

// Records what a parent hears.
class ParentRecorder : public QXWindow {
public:
    ParentRecorder(QXGameObj2* a_pParent) : QXWindow(-1, 0, 0, nullptr, a_pParent, 50) {}
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        m_Heard.push_back({a_pFrom, a_nCode});
        return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
    }
    std::vector<std::pair<QXGameObj2*, int>> m_Heard;
};

TEST_F(ListSelectTest, LosingTheFocusTellsTheParentAndLeavesTheListsState)
{
    auto* pParent = new ParentRecorder(m_pWindowSystem.get());
    WriteBox(10, 100, 100);
    auto* pList = new QXWList(10, 0, 0, &m_Owner, pParent, 60);
    pList->SetState(QXWND_FOCUSED);
    pList->OnKillFocus();
    ASSERT_EQ(pParent->m_Heard.size(), 1u);
    EXPECT_EQ(pParent->m_Heard[0].first, pList);
    EXPECT_EQ(pParent->m_Heard[0].second, 74);
    EXPECT_EQ(pList->GetState(), QXWND_FOCUSED);
    EXPECT_EQ(pParent->GetState(), QXWND_NORMAL);
}

TEST_F(ListSelectTest, TheFocusedItemTakesTheKeysAndTheListMovesTheSelection)
{
    QXWList* pList = MakeThree();
    pList->Select(100);
    constexpr int kDown = 0x28;
    constexpr int kSpace = 0x20;
    SetInput({{{kDown, 1}}});
    EXPECT_EQ(pList->DispatchKeys(), 1);
    EXPECT_EQ(pList->GetSelectedId(), 101);
    SetInput({{{kSpace, -1}}});
    EXPECT_EQ(pList->DispatchKeys(), 1);
    ASSERT_EQ(m_Owner.m_Codes.size(), 1u);
    EXPECT_EQ(m_Owner.m_Codes[0].nCode, kChosen);
    EXPECT_EQ(m_Owner.m_Codes[0].nA, 101);
}

TEST_F(ListSelectTest, ALeftClickOnAnItemThroughTheMouseDispatchChoosesIt)
{
    QXWList* pList = MakeList(200, 100);
    WriteBoxScreen(m_Temp.Path(), 20, 40, 20, true);
    for (int nId : {100, 101, 102})
        pList->AddItem(20, -1, -1, nId, 0);
    // The frame pass places the items' regions.
    pList->TransformTree();
    constexpr int kLeftButton = 0x01;
    SetInput({{{kLeftButton, 1}}, 50, 10, 45, 10});
    EXPECT_EQ(pList->DispatchMouse(), 1);
    EXPECT_EQ(pList->GetSelectedId(), 101);
    ASSERT_EQ(m_Owner.m_Codes.size(), 1u);
    EXPECT_EQ(m_Owner.m_Codes[0].nCode, kChosen);
    EXPECT_EQ(m_Owner.m_Codes[0].nA, 101);
}

TEST_F(ListSelectTest, DeletingAListWithAFocusedItemLeavesTheWindowSystemClean)
{
    QXWList* pList = MakeThree();
    pList->Select(102);
    ASSERT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 1);
    delete pList;
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);
    EXPECT_EQ(m_pWindowSystem->m_nChild, 0);
}

// The keys as the game samples them, so that a key held while the selection moves (the focus goes
// to the next row) is held back as the kernel holds it back.
class ListSampledSelectTest : public ListSelectTest, public GameWindowInput {
protected:
    void SetUp() override
    {
        ListSelectTest::SetUp();
        OpenGameWindow();
    }
    void TearDown() override
    {
        CloseGameWindow();
        ListSelectTest::TearDown();
    }
    // The ids the owner heard chosen, in order; its codes forgotten.
    std::vector<int> TakeChosen()
    {
        std::vector<int> chosen;
        for (const CodeRecorder::Code& code : m_Owner.m_Codes)
            if (code.nCode == kChosen)
                chosen.push_back(code.nA);
        m_Owner.m_Codes.clear();
        return chosen;
    }
};

// Space pressed in the same sample as the down arrow is the next row's, and its release chooses
// that row; pressed a sample earlier, it was held while the selection moved and chooses nothing
// until pressed again.
TEST_F(ListSampledSelectTest, SpacePressedWithTheDownArrowChoosesTheRowItMovedTo)
{
    struct TCase {
        const char* szWhat;
        int nSpaceBefore;  // samples space went down before the down arrow
        std::vector<int> Chosen;
    };
    const TCase cases[] = {
        {"together", 0, {101}},
        {"space a sample earlier", 1, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        QXWList* pList = MakeThree();
        pList->Select(100);
        PushKey(SDL_SCANCODE_SPACE, true);
        for (int i = 0; i < c.nSpaceBefore; ++i) {
            TakeSample();
            pList->DispatchKeys();
        }
        PushKey(SDL_SCANCODE_DOWN, true);
        TakeSample();
        pList->DispatchKeys();
        EXPECT_EQ(pList->GetSelectedId(), 101);
        PushKey(SDL_SCANCODE_DOWN, false);
        TakeSample();
        pList->DispatchKeys();
        PushKey(SDL_SCANCODE_SPACE, false);
        TakeSample();
        pList->DispatchKeys();
        EXPECT_EQ(TakeChosen(), c.Chosen);
        delete pList;
        TakeSample();
    }
}

// A row clicked with a quick flick of the mouse: the button goes down and comes up over the row and
// the pointer moves on, all before one sample. The row under the press is chosen, wherever the
// pointer stands when the samples are read; a press that was not over a row chooses none.
TEST_F(ListSampledSelectTest, ARowClickedAsThePointerMovesOnIsChosen)
{
    struct TCase {
        const char* szWhat;
        int nPressX;           // the press and the release, at y 10
        int nLeaveX, nLeaveY;  // where the pointer went after
        std::vector<int> Chosen;
    };
    // Rows 40 wide at x 0, 40 and 80 of a list 200 x 100.
    const TCase cases[] = {
        {"the second row, then off the list", 50, 400, 300, {101}},
        {"the third row, then over the first", 90, 5, 10, {102}},
        {"the first row, then below the rows", 10, 10, 60, {100}},
        {"the list beside the rows, then over a row", 150, 50, 10, {}},
    };
    WriteBoxScreen(m_Temp.Path(), 20, 40, 20, true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        QXWList* pList = MakeList(200, 100);
        for (int nId : {100, 101, 102})
            pList->AddItem(20, -1, -1, nId, 0);
        pList->TransformTree();
        PushMotion(c.nPressX, 10);
        PushButton(SDL_BUTTON_LEFT, true, c.nPressX, 10);
        PushButton(SDL_BUTTON_LEFT, false, c.nPressX, 10);
        PushMotion(c.nLeaveX, c.nLeaveY);
        ASSERT_EQ(PumpMessages(), 1);
        for (int nSample = 0; nSample < 3; ++nSample) {
            UpdateInput();
            pList->DispatchMouse();
        }
        EXPECT_EQ(TakeChosen(), c.Chosen);
        delete pList;
        TakeSample();
    }
}

}  // namespace
