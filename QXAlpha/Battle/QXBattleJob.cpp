// Entries of the battle's jobs; they stand in for the mode until it is built.
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXJobStandIn.h"

void QXBattleJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    ClearFreeRun();
    RunEmptyModeJob();
}

void QXBattleTestJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    ClearFreeRun();
    RunEmptyModeJob();
}
