// The job table: the entry of every game mode under its job number. A new mode adds its line to
// FillJobTable.
#pragma once

#include <cstdint>

// A job entry: the number (a data-file number) and the parameter record, or null.
using JOBENTRY = void (*)(int32_t a_nNumber, void* a_pParam);

constexpr int32_t MAX_JOB = 70;
// Empty slots are null.
extern JOBENTRY g_JobTable[MAX_JOB];
// Clears the table and sets the game's jobs.
void FillJobTable();
