// Entry of the title's job; stands in for the mode until it is built. The title leaves the
// free-run flag alone.
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobStandIn.h"

void QXTitleJobEntry(int32_t /*a_nNumber*/, void* /*a_pParam*/)
{
    RunEmptyModeJob();
}
