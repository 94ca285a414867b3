/*
 * Lowers the count of live objects whenever one is destroyed.
 */
#include "QXAlpha/Kernel/Base/QXObject.h"

int g_nObjectCount = 0;

QXObject::~QXObject()
{
    --g_nObjectCount;
}
