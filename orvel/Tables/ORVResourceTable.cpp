#include "orvel/Tables/ORVResourceTable.h"

#include "platform/pivrel/Exception.h"

// A bad handle is reported as the mesh source's, whose get, reference and release operations
// check it.
static const char* const kMeshSource = "orvel/Tables/ORVMesh.cpp";

void ORVCheckHandle(bool a_bInRange, bool a_bFilled, const ORVTableTexts& a_Texts)
{
    if (!a_bInRange)
        RaiseAssertionFailedException(a_Texts.szSizeCheck, kMeshSource, __LINE__);
    if (!a_bFilled)
        RaiseAssertionFailedException(a_Texts.szSlotCheck, kMeshSource, __LINE__);
}
