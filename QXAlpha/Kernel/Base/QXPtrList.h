// Doubly linked list of untyped, non-null pointers: the collection used all over the game library.
// The list never owns what its elements point to.
#pragma once

#include <cstddef>

// One element; allocated with Cmalloc, released with free.
struct QXPtrNode {
    void* pData;
    QXPtrNode* pNext;
    QXPtrNode* pPrev;
};

// A position is the address of a node, null for none; it stays valid until its node is removed.
typedef QXPtrNode* POSITION;

class QXPtrList {
public:
    QXPtrList();
    // Releases the nodes left in the list (never the elements).
    virtual ~QXPtrList();

    // Nodes are owned by one list; a shallow copy would free them twice.
    QXPtrList(const QXPtrList&) = delete;
    QXPtrList& operator=(const QXPtrList&) = delete;

    // Each returns the new count.
    int AddTail(void* pPtr);
    int AddHead(void* pPtr);
    int InsertBefore(POSITION pos, void* pPtr);
    int InsertAfter(POSITION pos, void* pPtr);

    POSITION GetHeadPosition() const { return m_pHeadNode; }
    POSITION GetTailPosition() const { return m_pTailNode; }
    // The element at pos; pos moves to the next (previous) node, null past the end.
    void* GetNext(POSITION& pos) const;
    void* GetPrev(POSITION& pos) const;
    void* GetAt(POSITION pos) const;
    void* GetHead() const;
    void* GetTail() const;
    int GetCount() const { return m_nCount; }
    // First node from the head that holds pPtr, or null.
    POSITION Find(void* pPtr) const;

    // Each returns the new count (RemoveAll and RemoveAtIndex return 0).
    int RemoveAt(POSITION pos);
    int RemoveHead();
    int Remove(void* pPtr);
    int RemoveAll();

    // Walks the cursor nIndex steps from the head; nIndex lies in 0 to count - 1.
    void* GetAtIndex(int nIndex);
    int RemoveAtIndex(int nIndex);

protected:
    int m_nCount;
    QXPtrNode* m_pHeadNode;
    QXPtrNode* m_pTailNode;
    QXPtrNode* m_pCursor;  // node reached by the last index walk

private:
    static QXPtrNode* NewNode(void* pPtr);
    void WalkCursor(int nIndex);
};
