#include "orvel/Tables/ORVResourceTable.h"

#include "platform/pivrel/Exception.h"

void ORVCheckHandle(bool a_bInRange, bool a_bFilled, const ORVTableTexts& a_Texts)
{
    if (!a_bInRange)
        RaiseAssertionFailedException(a_Texts.szSizeCheck, __FILE__, __LINE__);
    if (!a_bFilled)
        RaiseAssertionFailedException(a_Texts.szSlotCheck, __FILE__, __LINE__);
}
