/*
 * Fills two independent tables of row offsets. Each is owned by a file-local pointer, while the
 * global pointer and count only show it; Make and Free change all three together so that they
 * agree.
 */
#include "QXAlpha/Engine/Shapes/QXRowTable.h"

#include <memory>

int32_t* g_pRowTable = nullptr;
int32_t g_nRowTable = 0;
int32_t* g_pRowTable2 = nullptr;
int32_t g_nRowTable2 = 0;

namespace {

// The storage behind the two published pointers.
std::unique_ptr<int32_t[]> s_pRowTable;
std::unique_ptr<int32_t[]> s_pRowTable2;

void Free(std::unique_ptr<int32_t[]>& a_rpOwned, int32_t*& a_rpTable, int32_t& a_rnCount)
{
    a_rpOwned.reset();
    a_rpTable = nullptr;
    a_rnCount = 0;
}

void Make(std::unique_ptr<int32_t[]>& a_rpOwned, int32_t*& a_rpTable, int32_t& a_rnCount, int32_t a_nCount,
          int32_t a_nStep)
{
    // The old table goes first, so a count below 1 leaves null and 0 instead of stale offsets.
    Free(a_rpOwned, a_rpTable, a_rnCount);
    if (a_nCount < 1)
        return;
    a_rpOwned = std::make_unique<int32_t[]>(a_nCount);
    for (int32_t i = 0; i < a_nCount; ++i)
        a_rpOwned[i] = static_cast<int32_t>(int64_t{i} * a_nStep);  // a huge step wraps as 32-bit offsets do
    a_rpTable = a_rpOwned.get();
    a_rnCount = a_nCount;
}

}  // namespace

void MakeRowTable(int32_t a_nStep, int32_t a_nCount)
{
    // Cut to 16 bits, a count of 40000 becomes -25536 and the table stays empty.
    Make(s_pRowTable, g_pRowTable, g_nRowTable, static_cast<int16_t>(a_nCount), static_cast<int16_t>(a_nStep));
}

void FreeRowTable()
{
    Free(s_pRowTable, g_pRowTable, g_nRowTable);
}

void MakeRowTable2(int32_t a_nCount, int32_t a_nStep)
{
    Make(s_pRowTable2, g_pRowTable2, g_nRowTable2, static_cast<int16_t>(a_nCount), a_nStep);
}

void FreeRowTable2()
{
    Free(s_pRowTable2, g_pRowTable2, g_nRowTable2);
}
