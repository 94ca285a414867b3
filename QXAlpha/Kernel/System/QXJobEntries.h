// The entries of the job table; each mode defines its own beside its mode object.
#pragma once

#include <cstdint>

void QXTest1JobEntry(int32_t a_nNumber, void* a_pParam);       // 1: threaded-loading test
void QXEmptyJobEntry(int32_t a_nNumber, void* a_pParam);       // 2: returns at once
void QXFrameTestJobEntry(int32_t a_nNumber, void* a_pParam);   // 3: frame test
void QXUITestJobEntry(int32_t a_nNumber, void* a_pParam);      // 11: UI test
void QXChapterJobEntry(int32_t a_nNumber, void* a_pParam);     // 21: chapter prototype
void QXFieldJobEntry(int32_t a_nNumber, void* a_pParam);       // 31: field
void QXBattleJobEntry(int32_t a_nNumber, void* a_pParam);      // 41: battle
void QXBattleTestJobEntry(int32_t a_nNumber, void* a_pParam);  // 42: test battle from "Affect.dat"
void QXTitleJobEntry(int32_t a_nNumber, void* a_pParam);       // 51: title
