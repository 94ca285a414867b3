/*
 * Keeps raw pointers in a doubly linked list whose positions are the nodes themselves. The list
 * owns its nodes but not the objects they point to, so a caller that owns those must delete them
 * itself before emptying the list. Single removals all end in RemoveAt, which mends the links, the
 * count and the cursor; the index methods move that shared cursor on each call.
 */
#include "QXAlpha/Kernel/Base/QXPtrList.h"

#include <cstdlib>

#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

QXPtrList::QXPtrList() : m_nCount(0), m_pHeadNode(NULL), m_pTailNode(NULL), m_pCursor(NULL) {}

QXPtrList::~QXPtrList()
{
    RemoveAll();
}

QXPtrNode* QXPtrList::NewNode(void* pPtr)
{
    // The node is raw memory with no constructor run, so every field is set by hand. It must be
    // released with free, not delete.
    QXPtrNode* pNode = static_cast<QXPtrNode*>(Cmalloc(sizeof(QXPtrNode)));
    ASSERT(pNode);
    pNode->pData = pPtr;
    pNode->pNext = NULL;
    pNode->pPrev = NULL;
    return pNode;
}

int QXPtrList::AddTail(void* pPtr)
{
    ASSERT(pPtr);
    QXPtrNode* pNode = NewNode(pPtr);
    pNode->pPrev = m_pTailNode;
    if (m_pTailNode)
        m_pTailNode->pNext = pNode;
    else
        m_pHeadNode = pNode;
    m_pTailNode = pNode;
    return ++m_nCount;
}

int QXPtrList::AddHead(void* pPtr)
{
    ASSERT(pPtr);
    QXPtrNode* pNode = NewNode(pPtr);
    pNode->pNext = m_pHeadNode;
    if (m_pHeadNode)
        m_pHeadNode->pPrev = pNode;
    else
        m_pTailNode = pNode;
    m_pHeadNode = pNode;
    return ++m_nCount;
}

int QXPtrList::InsertBefore(POSITION pos, void* pPtr)
{
    ASSERT(pPtr);
    ASSERT(pos);
    QXPtrNode* pNode = NewNode(pPtr);
    pNode->pNext = pos;
    pNode->pPrev = pos->pPrev;
    // A position without a predecessor is the head, so the new node becomes the head instead.
    if (pos->pPrev)
        pos->pPrev->pNext = pNode;
    else
        m_pHeadNode = pNode;
    pos->pPrev = pNode;
    return ++m_nCount;
}

int QXPtrList::InsertAfter(POSITION pos, void* pPtr)
{
    ASSERT(pPtr);
    ASSERT(pos);
    QXPtrNode* pNode = NewNode(pPtr);
    pNode->pPrev = pos;
    pNode->pNext = pos->pNext;
    if (pos->pNext)
        pos->pNext->pPrev = pNode;
    else
        m_pTailNode = pNode;
    pos->pNext = pNode;
    return ++m_nCount;
}

void* QXPtrList::GetNext(POSITION& pos) const
{
    ASSERT(pos);
    // The position moves on before the data is returned, so the caller may remove the node just
    // read. After the last node it is null, which ends the caller's loop.
    QXPtrNode* pNode = pos;
    pos = pNode->pNext;
    return pNode->pData;
}

void* QXPtrList::GetPrev(POSITION& pos) const
{
    ASSERT(pos);
    QXPtrNode* pNode = pos;
    pos = pNode->pPrev;
    return pNode->pData;
}

void* QXPtrList::GetAt(POSITION pos) const
{
    ASSERT(pos);
    return pos->pData;
}

void* QXPtrList::GetHead() const
{
    // Null means an empty list and nothing else, since the insert methods assert a non-null
    // pointer.
    return m_pHeadNode ? m_pHeadNode->pData : NULL;
}

void* QXPtrList::GetTail() const
{
    return m_pTailNode ? m_pTailNode->pData : NULL;
}

POSITION QXPtrList::Find(void* pPtr) const
{
    // With duplicates the one nearest the head is found, so Remove takes out one entry per call.
    for (QXPtrNode* pNode = m_pHeadNode; pNode; pNode = pNode->pNext)
        if (pNode->pData == pPtr)
            return pNode;
    return NULL;
}

int QXPtrList::RemoveAt(POSITION pos)
{
    ASSERT(pos != NULL);
    if (pos->pPrev)
        pos->pPrev->pNext = pos->pNext;
    else
        m_pHeadNode = pos->pNext;
    if (pos->pNext)
        pos->pNext->pPrev = pos->pPrev;
    else
        m_pTailNode = pos->pPrev;
    // The cursor must not be left on a freed node.
    if (m_pCursor == pos)
        m_pCursor = NULL;
    free(pos);
    return --m_nCount;
}

int QXPtrList::RemoveHead()
{
    // On an empty list the position is null and the assertion in RemoveAt fires.
    POSITION pos = GetHeadPosition();
    return RemoveAt(pos);
}

int QXPtrList::Remove(void* pPtr)
{
    POSITION pCur = Find(pPtr);
    ASSERT(pCur != NULL);
    return RemoveAt(pCur);
}

int QXPtrList::RemoveAll()
{
    QXPtrNode* pNode = m_pHeadNode;
    while (pNode) {
        // The next node is read before the free, as the link is gone afterwards.
        QXPtrNode* pNext = pNode->pNext;
        free(pNode);
        pNode = pNext;
    }
    m_nCount = 0;
    m_pHeadNode = NULL;
    m_pTailNode = NULL;
    m_pCursor = NULL;
    return 0;
}

void QXPtrList::WalkCursor(int nIndex)
{
    // Index 0 is the head, and index 2 takes two steps from it, so the cost grows with the index.
    ASSERT(nIndex >= 0 && nIndex < m_nCount);
    m_pCursor = m_pHeadNode;
    for (int i = 0; i < nIndex; ++i)
        m_pCursor = m_pCursor->pNext;
}

void* QXPtrList::GetAtIndex(int nIndex)
{
    WalkCursor(nIndex);
    return m_pCursor->pData;
}

int QXPtrList::RemoveAtIndex(int nIndex)
{
    WalkCursor(nIndex);
    // RemoveAt resets the cursor to null, as it stands on the freed node. Unlike RemoveAt, this
    // method returns 0 and not the remaining count.
    RemoveAt(m_pCursor);
    return 0;
}
