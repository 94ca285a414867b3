#include "platform/pivrel/Cmalloc.h"

#include <cstdlib>

void* Cmalloc(size_t a_nSize)
{
    // malloc(0) may return null; a zero-byte request still gets a block that free accepts.
    return std::malloc(a_nSize == 0 ? 1 : a_nSize);
}
