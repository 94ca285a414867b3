// Entry of the field's job; stands in for the mode until it is built.
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXJobStandIn.h"

void QXFieldJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    ClearFreeRun();
    RunEmptyModeJob();
}
