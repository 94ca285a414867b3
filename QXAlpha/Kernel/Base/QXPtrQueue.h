// First in, first out over the pointer list: push at the tail, pop at the head.
#pragma once

#include "QXAlpha/Kernel/Base/QXPtrList.h"

class QXPtrQueue : public QXPtrList {
public:
    // Returns the new count.
    int Push(void* a_pPtr);
    // The front element, removed; an empty queue fails the precondition.
    void* Pop();
    // Replaces the front element; returns the new count.
    int ReplaceFront(void* a_pPtr);
};
