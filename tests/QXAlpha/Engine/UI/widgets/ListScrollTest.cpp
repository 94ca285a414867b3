// The scrolling list: its buttons, the scroll offset, the thumb and scrolling with the selection.
#include <vector>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "tests/QXAlpha/Engine/UI/widgets/ListTestSupport.h"

namespace {

// Codes the tests pass to OnReceive: the first with a scroll button as the sender, the other two
// with a list item.
constexpr int kLeftReleased = 60;
constexpr int kDownPressed = 15;
constexpr int kUpPressed = 11;

class ListScrollTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // Box screens for the list's buttons, written before any list is made. The expected thumb
        // positions count on the 16-high ones: the thumb starts at 16 and ends at 100 - 16 = 84.
        WriteBox(33, 12, 16);
        WriteBox(36, 12, 16);
        WriteBox(34, 12, 16);
        WriteBox(37, 12, 16);
        WriteBox(35, 12, 8);
    }
    // A scrolling list a_nWidth x a_nHeight with a_nCount full-width items a_nItemHeight high.
    QXWListScroll* MakeScroll(int a_nWidth, int a_nHeight, int a_nCount, int a_nItemHeight)
    {
        WriteBox(10, a_nWidth, a_nHeight);
        auto* pList = new QXWListScroll(10, 0, 0, &m_Owner, m_pWindowSystem.get(), 61);
        // A full-width item always wraps, so item i stands at y i * a_nItemHeight and the content
        // is a_nCount * a_nItemHeight high.
        AddItems(pList, std::vector<std::pair<int, int>>(static_cast<size_t>(a_nCount), {a_nWidth, a_nItemHeight}));
        return pList;
    }
    // The release is handed to the list directly, without the mouse dispatch, so a click can be
    // sent for a closed button too.
    static void ClickDown(QXWListScroll* a_pList)
    {
        a_pList->OnReceive(a_pList->GetScrollDownButton(), kLeftReleased, 0, 0);
    }
    static void ClickUp(QXWListScroll* a_pList)
    {
        a_pList->OnReceive(a_pList->GetScrollUpButton(), kLeftReleased, 0, 0);
    }
    static int ScrollY(const QXWListScroll* a_pList) { return a_pList->GetScrollOffset().y; }
    static std::vector<int> ButtonsOpen(const QXWListScroll* a_pList)
    {
        return {a_pList->GetScrollUpButton()->IsOpen(), a_pList->GetScrollDownButton()->IsOpen(),
                a_pList->GetScrollPointButton()->IsOpen()};
    }
};

TEST_F(ListScrollTest, TheButtonsStartClosedAtTheRightEdge)
{
    WriteBox(10, 100, 60);
    // Built here rather than by MakeScroll, so nothing has been added and the buttons are seen as
    // the constructor leaves them.
    auto* pList = new QXWListScroll(10, 0, 0, &m_Owner, m_pWindowSystem.get(), 61);
    EXPECT_EQ(ButtonsOpen(pList), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PositionOf(pList->GetScrollUpButton()), std::make_pair(100, 0));
    EXPECT_EQ(PositionOf(pList->GetScrollDownButton()), std::make_pair(100, 60));
    // The thumb starts under the up button.
    EXPECT_EQ(PositionOf(pList->GetScrollPointButton()), std::make_pair(100, 16));
    for (QXButton* pButton :
         {pList->GetScrollUpButton(), pList->GetScrollDownButton(), pList->GetScrollPointButton()}) {
        // The three share one id, so the id cannot tell which button sent a code.
        EXPECT_EQ(pButton->m_ID, 47);
        EXPECT_EQ(pButton->GetOwner(), pList);
        EXPECT_EQ(pButton->m_pParent, pList);
    }
    EXPECT_EQ(pList->GetScrollUpButton()->m_pFocusWindow != nullptr, true);
    EXPECT_EQ(pList->GetScrollPointButton()->m_pFocusWindow, nullptr);
}

TEST_F(ListScrollTest, TheDownButtonScrollsOneItemAtATimeUpToTheEndOfTheContent)
{
    // Five rows of 20 in a list 50 high: the content ends 50 further down.
    QXWListScroll* pList = MakeScroll(100, 50, 5, 20);
    EXPECT_EQ(ButtonsOpen(pList), (std::vector<int>{1, 1, 1}));
    std::vector<int> offsets;
    // An offset of -60 would pass the end at 50 - 100 = -50, so the third click stops there and
    // the fourth changes nothing.
    for (int i = 0; i < 4; ++i) {
        ClickDown(pList);
        offsets.push_back(ScrollY(pList));
    }
    EXPECT_EQ(offsets, (std::vector<int>{-20, -40, -50, -50}));
    // The items moved with the offset; the first two left the list and closed.
    EXPECT_EQ(PositionOf(Item(pList, 0)), std::make_pair(0, -50));
    // The rows now stand at -50, -30, -10, 10 and 30; the third still shows its lower 10.
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{0, 0, 1, 1, 1}));
    offsets.clear();
    for (int i = 0; i < 4; ++i) {
        ClickUp(pList);
        offsets.push_back(ScrollY(pList));
    }
    // -50 + 20 = -30, -10, then 0 (one item height would pass the top), and 0 again.
    EXPECT_EQ(offsets, (std::vector<int>{-30, -10, 0, 0}));
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{1, 1, 1, 0, 0}));
}

TEST_F(ListScrollTest, TheThumbMovesAlongTheTrackWithTheOffset)
{
    // H 100, content 300, up button 16 high.
    QXWListScroll* pList = MakeScroll(100, 100, 15, 20);
    ASSERT_EQ(pList->GetLayoutExtent().y, 300);
    EXPECT_EQ(PositionOf(pList->GetScrollPointButton()), std::make_pair(100, 16));
    for (int i = 0; i < 5; ++i)
        ClickDown(pList);
    ASSERT_EQ(ScrollY(pList), -100);
    // (100 - 32) / 200 x 100 + 16
    EXPECT_FLOAT_EQ(pList->GetScrollPointButton()->GetVisualPosition().y, 50.0f);
    // Read as floats because PositionOf cuts the fraction: (100 - 32) / 200 is not exact in
    // binary, and a result just under 50 would read as 49.
    EXPECT_FLOAT_EQ(pList->GetScrollPointButton()->GetVisualPosition().x, 100.0f);
    for (int i = 0; i < 10; ++i)
        ClickDown(pList);
    ASSERT_EQ(ScrollY(pList), -200);
    // The bottom of the track: H minus the down button's height.
    EXPECT_FLOAT_EQ(pList->GetScrollPointButton()->GetVisualPosition().y, 84.0f);
}

TEST_F(ListScrollTest, AListWhoseContentFitsShowsNoButtonsAndIgnoresTheirClicks)
{
    // 5 x 20 = 100 is exactly the list's height, the largest content that needs no scrolling.
    QXWListScroll* pList = MakeScroll(100, 100, 5, 20);
    EXPECT_EQ(ButtonsOpen(pList), (std::vector<int>{0, 0, 0}));
    pList->Select(101);
    ClickDown(pList);
    ClickUp(pList);
    EXPECT_EQ(ScrollY(pList), 0);
    EXPECT_EQ(pList->GetSelectedId(), 101);
    EXPECT_EQ(PositionOf(Item(pList, 0)), std::make_pair(0, 0));
}

TEST_F(ListScrollTest, RemovingItemsUntilTheContentFitsHidesTheButtons)
{
    QXWListScroll* pList = MakeScroll(100, 50, 4, 20);
    EXPECT_EQ(ButtonsOpen(pList), (std::vector<int>{1, 1, 1}));
    // The content goes from 80 to 60, still more than 50, and then to 40, which fits.
    pList->RemoveItemByType(103);
    pList->RemoveItemByType(102);
    EXPECT_EQ(ButtonsOpen(pList), (std::vector<int>{0, 0, 0}));
}

TEST_F(ListScrollTest, TheSelectionScrollsTheListWhenItLeavesTheView)
{
    QXWListScroll* pList = MakeScroll(100, 50, 5, 20);
    pList->Select(100);
    // Rows at 0, 20 and 40 show (40 overlaps); the fourth row at 60 does not.
    pList->OnReceive(Item(pList, 0), kDownPressed, 0, 0);
    pList->OnReceive(Item(pList, 1), kDownPressed, 0, 0);
    EXPECT_EQ(ScrollY(pList), 0);
    EXPECT_EQ(pList->GetSelectedId(), 102);
    // The fourth row is at 60, outside the 50-high list. One row's scroll brings it to 40, where
    // it overlaps the view; it need not show in full.
    pList->OnReceive(Item(pList, 2), kDownPressed, 0, 0);
    EXPECT_EQ(ScrollY(pList), -20);
    EXPECT_EQ(pList->GetSelectedId(), 103);
    EXPECT_EQ(Item(pList, 3)->IsOpen(), 1);
    EXPECT_EQ(Item(pList, 3)->IsHovered(), 1);
    // Back up: item 0 now lies above the list.
    pList->OnReceive(Item(pList, 3), kUpPressed, 0, 0);
    // Items 102 and 101 stand at 20 and 0 under the offset of -20, so neither move scrolls.
    pList->OnReceive(Item(pList, 2), kUpPressed, 0, 0);
    EXPECT_EQ(ScrollY(pList), -20);
    // Item 100 is at -20 and ends at 0, which only touches the view and counts as outside.
    pList->OnReceive(Item(pList, 1), kUpPressed, 0, 0);
    EXPECT_EQ(ScrollY(pList), 0);
    EXPECT_EQ(pList->GetSelectedId(), 100);
    // No wrap at the top.
    pList->OnReceive(Item(pList, 0), kUpPressed, 0, 0);
    EXPECT_EQ(pList->GetSelectedId(), 100);
}

TEST_F(ListScrollTest, OpenListOpensTheListAndLaysItOut)
{
    QXWListScroll* pList = MakeScroll(100, 50, 5, 20);
    pList->CloseAll();
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{0, 0, 0, 0, 0}));
    // The layout opens only the rows that overlap the list, at 0, 20 and 40; those at 60 and 80
    // stay closed.
    pList->OpenList();
    EXPECT_EQ(pList->IsOpen(), 1);
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(pList->GetOrigin().x, 0);
    EXPECT_EQ(pList->GetOrigin().y, 0);
}

TEST_F(ListScrollTest, DeletingTheListDeletesItsButtonsAndItems)
{
    QXWListScroll* pList = MakeScroll(100, 50, 5, 20);
    // Selecting gives an item the focus, so the delete below has to take it off the focus list as
    // well.
    pList->Select(104);
    delete pList;
    EXPECT_EQ(m_pWindowSystem->m_nChild, 0);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);
}

}  // namespace
