/*
 * Maps queue operations onto the inherited list; Pop reads the head before RemoveHead, which
 * returns a count and not the element.
 */
#include "QXAlpha/Kernel/Base/QXPtrQueue.h"

#include "platform/pivrel/Exception.h"

int QXPtrQueue::Push(void* a_pPtr)
{
    ASSERT(a_pPtr != NULL);
    return AddTail(a_pPtr);
}

void* QXPtrQueue::Pop()
{
    void* pPtr = GetHead();
    ASSERT(pPtr != NULL);
    RemoveHead();
    return pPtr;
}

int QXPtrQueue::ReplaceFront(void* a_pPtr)
{
    ASSERT(a_pPtr != NULL);
    RemoveHead();
    return AddHead(a_pPtr);
}
