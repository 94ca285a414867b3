// The two row-offset tables.
#include "QXAlpha/Engine/Shapes/QXRowTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int32_t> Entries(const int32_t* a_pTable, int32_t a_nCount)
{
    // A null table gives an empty list whatever the count, so a table that is not there can be
    // compared too.
    return a_pTable == nullptr ? std::vector<int32_t>{} : std::vector<int32_t>(a_pTable, a_pTable + a_nCount);
}

TEST(RowTable, EntriesAreRowTimesStep)
{
    MakeRowTable(640, 4);
    EXPECT_EQ(Entries(g_pRowTable, g_nRowTable), (std::vector<int32_t>{0, 640, 1280, 1920}));
    MakeRowTable(3, 2);  // made again: replaced
    EXPECT_EQ(Entries(g_pRowTable, g_nRowTable), (std::vector<int32_t>{0, 3}));
    FreeRowTable();
    EXPECT_EQ(g_pRowTable, nullptr);
    EXPECT_EQ(g_nRowTable, 0);
}

TEST(RowTable, TheFirstTakesSixteenBitValues)
{
    MakeRowTable(0x10000 + 5, 0x10000 + 3);  // both narrowed: step 5, count 3
    EXPECT_EQ(Entries(g_pRowTable, g_nRowTable), (std::vector<int32_t>{0, 5, 10}));
    MakeRowTable(5, 0x8000);  // count -32768: empty
    // The table made before is not kept: an empty count leaves null and 0.
    EXPECT_EQ(g_pRowTable, nullptr);
    EXPECT_EQ(g_nRowTable, 0);
    // A negative step is kept as it is, row 2 giving 2 * -2 = -4.
    MakeRowTable(-2, 3);
    EXPECT_EQ(Entries(g_pRowTable, g_nRowTable), (std::vector<int32_t>{0, -2, -4}));
    FreeRowTable();
}

TEST(RowTable, TheSecondTakesAThirtyTwoBitStep)
{
    // The arguments are the other way round from MakeRowTable: here the count comes first and the
    // step second. The step of 100000 would not fit in sixteen bits.
    MakeRowTable2(3, 100000);
    EXPECT_EQ(Entries(g_pRowTable2, g_nRowTable2), (std::vector<int32_t>{0, 100000, 200000}));
    MakeRowTable2(0x10000 + 2, 7);  // the count is narrowed
    EXPECT_EQ(Entries(g_pRowTable2, g_nRowTable2), (std::vector<int32_t>{0, 7}));
    MakeRowTable2(0, 7);
    EXPECT_EQ(g_pRowTable2, nullptr);
    FreeRowTable2();
    FreeRowTable2();  // twice does nothing
    EXPECT_EQ(g_nRowTable2, 0);
}

}  // namespace
