// Row-offset tables: entry i is where row i starts in a pixel buffer of the table's row step. The
// 2-D area shapes index the first by row.
#pragma once

#include <cstdint>

// The first table and its entry count; null and 0 until made.
extern int32_t* g_pRowTable;
extern int32_t g_nRowTable;
// The second table and its entry count.
extern int32_t* g_pRowTable2;
extern int32_t g_nRowTable2;

// Entry i = i x step for i below the count, both taken as 16-bit signed values; a count below 1
// makes an empty table. A table made again replaces the one before.
void MakeRowTable(int32_t a_nStep, int32_t a_nCount);
void FreeRowTable();
// The same from a 16-bit count and a 32-bit step.
void MakeRowTable2(int32_t a_nCount, int32_t a_nStep);
void FreeRowTable2();
