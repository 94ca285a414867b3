// The list's flow layout: where items go, when a row wraps, which items show.
#include <utility>
#include <vector>

#include "tests/QXAlpha/Engine/UI/widgets/ListTestSupport.h"

namespace {

using ListLayoutTest = ListTest;
using Sizes = std::vector<std::pair<int, int>>;
using Points = std::vector<std::pair<int, int>>;

// One row of the table below: the list's width, the view offset set before anything is added, the
// item sizes in adding order and the positions expected in that same order. Sizes and Points are
// the same type, so the compiler would not notice the two swapped.
struct FlowCase {
    const char* pName;
    int nWidth;
    int nViewX, nViewY;
    Sizes Items;
    Points Expected;
};

TEST_F(ListLayoutTest, ItemsFlowLeftToRightAndWrapBelowEverythingPlaced)
{
    // An item wraps when offset + cursor + width reaches the list's width. In the first case the
    // second item gives 0 + 40 + 40 = 80 and fits, the third 0 + 80 + 40 = 120 and wraps. A wrap
    // while nothing is placed yet leaves y at 0, which is why a full-width first item still stands
    // at the top.
    const FlowCase cases[] = {
        {"three 40-wide items in 100: the third wraps",
         100,
         0,
         0,
         {{40, 20}, {40, 20}, {40, 20}},
         {{0, 0}, {40, 0}, {0, 20}}},
        {"an item as wide as the list has the row to itself",
         100,
         0,
         0,
         {{100, 15}, {30, 20}, {30, 20}},
         {{0, 0}, {0, 15}, {30, 15}}},
        {"cursor + w = W wraps", 100, 0, 0, {{60, 20}, {40, 20}}, {{0, 0}, {0, 20}}},
        {"cursor + w = W - 1 fits", 100, 0, 0, {{60, 20}, {39, 20}}, {{0, 0}, {60, 0}}},
        {"a new row starts under the tallest item so far",
         100,
         0,
         0,
         {{40, 30}, {40, 10}, {40, 10}},
         {{0, 0}, {40, 0}, {0, 30}}},
        {"the view offset moves every item", 100, 8, 20, {{40, 20}, {40, 20}, {40, 20}}, {{8, 20}, {48, 20}, {8, 40}}},
        // 48 + 55 passes 100 although the cursor (40) + 55 would not.
        {"the fit test counts the view offset", 100, 8, 20, {{40, 20}, {55, 20}}, {{8, 20}, {8, 40}}},
        // The fit test counts the offset, the cursor does not: 95 + 8 passes the right edge at 103.
        {"an item wider than the list less the offset overhangs", 100, 8, 20, {{95, 20}, {10, 20}}, {{8, 20}, {8, 40}}},
    };
    for (const FlowCase& c : cases) {
        QXWList* pList = MakeList(c.nWidth, 200);
        pList->SetViewOffset(c.nViewX, c.nViewY);
        // Adding an item lays the list out, so the offset has to be set first; set afterwards, it
        // would not show in the positions until another layout.
        AddItems(pList, c.Items);
        EXPECT_EQ(Positions(pList), c.Expected) << c.pName;
        delete pList;
    }
}

TEST_F(ListLayoutTest, TheOverhangingItemRunsPastTheListsRightEdgeAndStaysOpen)
{
    QXWList* pList = MakeList(100, 100);
    pList->SetViewOffset(8, 0);
    AddItems(pList, {{95, 20}});
    const QXWListItem* pItem = Item(pList, 0);
    // The item stands at the offset, 8, and ends at 8 + 95 = 103, three past the list's width. It
    // still overlaps the list, so it stays open.
    EXPECT_EQ(PositionOf(pItem).first + pItem->GetSize().sx, 103);
    EXPECT_EQ(pItem->IsOpen(), 1);
    // The raw cursor passed the item; the offset never counts in the extent.
    EXPECT_EQ(pList->GetLayoutCursor().x, 95);
    EXPECT_EQ(pList->GetLayoutExtent().x, 95);
}

TEST_F(ListLayoutTest, ExtentFollowsTheRightAndBottomEdgesReached)
{
    QXWList* pList = MakeList(100, 200);
    AddItems(pList, {{40, 30}, {50, 10}, {100, 25}});
    // The first row ends at 40 + 50 = 90. The 100-wide item wraps to a row of its own and does not
    // raise the extent to 100.
    EXPECT_EQ(pList->GetLayoutExtent().x, 90);
    // The full-width item moved the cursor to its own bottom: 30 + 25.
    EXPECT_EQ(pList->GetLayoutExtent().y, 55);
    EXPECT_EQ(pList->GetLayoutCursor().x, 0);
    EXPECT_EQ(pList->GetLayoutCursor().y, 55);
}

TEST_F(ListLayoutTest, ItemsOverlappingTheListAreOpenAndThoseBelowAreClosed)
{
    QXWList* pList = MakeList(100, 50);
    // Rows at y 0, 49 (one pixel inside the bottom edge), 59 (outside).
    AddItems(pList, {{100, 49}, {100, 10}, {100, 10}});
    EXPECT_EQ(Positions(pList), (Points{{0, 0}, {0, 49}, {0, 59}}));
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(pList->IsItemVisible(Item(pList, 1)), 1);
    EXPECT_EQ(pList->IsItemVisible(Item(pList, 2)), 0);
}

TEST_F(ListLayoutTest, AnItemLeftOfOrAboveTheListIsVisibleOnlyWhileItOverlaps)
{
    QXWList* pList = MakeList(100, 50);
    AddItems(pList, {{20, 10}});
    QXWListItem* pItem = Item(pList, 0);
    // The item is 20 x 10 in a list of 100 x 50. At x -19 its right edge is at 1 and overlaps; at
    // -20 the edge is at 0, and touching is not overlapping. The last case leaves 0.1 of overlap
    // and fails if the position is rounded to -20.
    const struct {
        float fX, fY;
        int nVisible;
    } cases[] = {{-19.0f, 0.0f, 1}, {-20.0f, 0.0f, 0}, {0.0f, -9.0f, 1}, {0.0f, -10.0f, 0},
                 {99.0f, 49.0f, 1}, {100.0f, 0.0f, 0}, {0.0f, 50.0f, 0}, {-19.9f, 0.0f, 1}};
    for (const auto& c : cases) {
        pItem->SetVisualPosition(c.fX, c.fY, 0.0f);
        EXPECT_EQ(pList->IsItemVisible(pItem), c.nVisible) << c.fX << ", " << c.fY;
    }
}

TEST_F(ListLayoutTest, ItemsOfAClosedListStayClosedUntilItOpensAgain)
{
    QXWList* pList = MakeList(100, 50);
    pList->Close();
    // Both items would overlap the list, yet the layout that adding runs must not open them while
    // the list itself is closed.
    AddItems(pList, {{40, 20}, {40, 20}});
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{0, 0}));
    pList->OpenAll();
    EXPECT_EQ(pList->IsOpen(), 1);
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{1, 1}));
    pList->CloseAll();
    EXPECT_EQ(pList->IsOpen(), 0);
    EXPECT_EQ(OpenFlags(pList), (std::vector<int>{0, 0}));
}

TEST_F(ListLayoutTest, AViewOffsetTakesEffectAtTheNextLayout)
{
    QXWList* pList = MakeList(100, 50);
    AddItems(pList, {{40, 20}});
    pList->SetViewOffset(8, 20);
    EXPECT_EQ(Positions(pList), (Points{{0, 0}}));
    pList->Layout();
    EXPECT_EQ(Positions(pList), (Points{{8, 20}}));
}

TEST_F(ListLayoutTest, RemovingAnItemClosesTheGap)
{
    QXWList* pList = MakeList(100, 200);
    AddItems(pList, {{40, 20}, {40, 20}, {40, 20}});
    // The key is copied out first, because the entry it is read from goes away with the item.
    const intptr_t nKey = pList->GetItems()[0]->nKey;
    ASSERT_NE(pList->FindInfo(nKey), nullptr);
    EXPECT_EQ(pList->FindInfo(nKey)->pWindow->m_ID, 100);
    pList->RemoveItem(nKey);
    EXPECT_EQ(pList->GetCount(), 2);
    EXPECT_EQ(pList->FindInfo(nKey), nullptr);
    // The second item moves from (40, 0) to (0, 0) and the third from the second row, (0, 20), up
    // to (40, 0).
    EXPECT_EQ(Positions(pList), (Points{{0, 0}, {40, 0}}));
    pList->RemoveItemByType(102);
    ASSERT_EQ(pList->GetCount(), 1);
    EXPECT_EQ(Item(pList, 0)->m_ID, 101);
    // Neither an unknown key nor an unknown id removes anything.
    pList->RemoveItem(nKey);
    pList->RemoveItemByType(555);
    EXPECT_EQ(pList->GetCount(), 1);
    pList->ClearItems();
    EXPECT_EQ(pList->GetCount(), 0);
    EXPECT_EQ(pList->m_nChild, 0);
    EXPECT_EQ(pList->GetLayoutExtent().y, 0);
}

TEST_F(ListLayoutTest, KeysAreUniqueAndTypeSearchesTakeTheFirstMatch)
{
    QXWList* pList = MakeList(100, 200);
    WriteBox(30, 40, 20);
    const intptr_t nFirst = pList->AddItem(30, -1, -1, 7, 0);
    const intptr_t nSecond = pList->AddItem(30, -1, -1, 7, 0);
    // Same screen and same id twice: only the key tells these two items apart.
    EXPECT_NE(nFirst, nSecond);
    EXPECT_EQ(pList->FindInfoByType(7)->nKey, nFirst);
    EXPECT_EQ(pList->FindInfoByType(8), nullptr);
    pList->RemoveItemByType(7);
    ASSERT_EQ(pList->GetCount(), 1);
    EXPECT_EQ(pList->GetItems()[0]->nKey, nSecond);
}

TEST_F(ListLayoutTest, ItemsAreListItemsOwnedAndParentedByTheList)
{
    QXWList* pList = MakeList(100, 200);
    AddItems(pList, {{40, 20}});
    QXWListItem* pItem = Item(pList, 0);
    EXPECT_EQ(pItem->m_pParent, pList);
    // The list is the items' owner as well as their parent, so the codes they send reach its
    // OnReceive.
    EXPECT_EQ(pItem->GetOwner(), pList);
    EXPECT_EQ(pList->HasItemWindow(pItem), 1);
    EXPECT_EQ(pList->HasItemWindow(pList), 0);
    EXPECT_EQ(pList->HasItemWindow(nullptr), 0);
}

}  // namespace
