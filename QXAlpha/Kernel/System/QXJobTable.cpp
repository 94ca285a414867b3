/*
 * Maps job numbers to entry functions; the table starts out all null, so FillJobTable must run
 * before RunJob can find an entry.
 */
#include "QXAlpha/Kernel/System/QXJobTable.h"

#include "QXAlpha/Kernel/System/QXJobEntries.h"

JOBENTRY g_JobTable[MAX_JOB];

void FillJobTable()
{
    // Clearing first removes entries set before this call.
    for (JOBENTRY& pEntry : g_JobTable)
        pEntry = nullptr;
    g_JobTable[1] = QXTest1JobEntry;
    g_JobTable[2] = QXEmptyJobEntry;
    g_JobTable[3] = QXFrameTestJobEntry;
    g_JobTable[11] = QXUITestJobEntry;
    g_JobTable[21] = QXChapterJobEntry;
    g_JobTable[31] = QXFieldJobEntry;
    g_JobTable[41] = QXBattleJobEntry;
    g_JobTable[42] = QXBattleTestJobEntry;
    g_JobTable[51] = QXTitleJobEntry;
}
