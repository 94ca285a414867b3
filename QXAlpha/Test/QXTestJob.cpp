// Entries of the development jobs. All but the empty job stand in for their modes.
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobStandIn.h"

void QXTest1JobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    RunEmptyModeJob();
}

void QXEmptyJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/) {}

void QXFrameTestJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    RunEmptyModeJob();
}

void QXUITestJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    RunEmptyModeJob();
}
