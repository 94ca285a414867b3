/*
 * Links game objects into a tree and runs the frame passes and message delivery over it. Each node
 * keeps its children in a doubly linked list with a count, and AddChild and RemoveChild are the
 * two places that change those links. The constructor and destructor go through them, so creating
 * or deleting an object updates its parent's list by itself. The passes recurse through the
 * virtual tree methods, while SendTo skips the tree and calls one target directly.
 */
#include "QXAlpha/Kernel/Base/QXGameObj2.h"

#include <cstddef>

#include "platform/pivrel/Exception.h"

QXGameObj2::QXGameObj2(QXGameObj2* a_pParent, int a_ID)
    : m_ID(a_ID),
      m_pParent(a_pParent),
      m_pPrevious(NULL),
      m_pNext(NULL),
      m_nChild(0),
      m_pChildHead(NULL),
      m_pChildTail(NULL)
{
    // The sibling links are already null here, as AddChild asserts when the list is not empty.
    if (a_pParent)
        a_pParent->AddChild(this, 0);
}

QXGameObj2::~QXGameObj2()
{
    // Derived destructors have finished by now, so children must not count on the derived part of
    // their parent while they are deleted.
    DeleteChildren();
    if (m_pParent)
        m_pParent->RemoveChild(this);
}

void QXGameObj2::Process() {}
void QXGameObj2::Render() {}
void QXGameObj2::Transform() {}

// In every pass the sibling is taken before the child's call: the child may delete itself.

void QXGameObj2::ProcessTree()
{
    // A child added at the head during the pass is not visited until the next one. The called
    // child may go, but its next sibling must survive the call, since pNext already points to it.
    QXGameObj2* pChild = m_pChildHead;
    while (pChild) {
        QXGameObj2* pNext = pChild->m_pNext;
        pChild->ProcessTree();
        pChild = pNext;
    }
    Process();
}

void QXGameObj2::RenderTree()
{
    QXGameObj2* pChild = m_pChildTail;
    Render();
    while (pChild) {
        QXGameObj2* pPrevious = pChild->m_pPrevious;
        pChild->RenderTree();
        pChild = pPrevious;
    }
}

void QXGameObj2::TransformTree()
{
    Transform();
    QXGameObj2* pChild = m_pChildHead;
    while (pChild) {
        QXGameObj2* pNext = pChild->m_pNext;
        pChild->TransformTree();
        pChild = pNext;
    }
}

int QXGameObj2::DispatchMessage(int a_nMessage, int a_nA, int a_nB)
{
    QXGameObj2* pChild = m_pChildHead;
    while (pChild) {
        QXGameObj2* pNext = pChild->m_pNext;
        // Each child asks its own children first, so the deepest handler gets the message before
        // its ancestors. A result such as 2 does not stop the search.
        if (pChild->DispatchMessage(a_nMessage, a_nA, a_nB) == 1)
            return 1;
        pChild = pNext;
    }
    return OnMessage(a_nMessage, a_nA, a_nB);
}

int QXGameObj2::OnMessage(int, int, int)
{
    return 0;
}

int QXGameObj2::OnReceive(QXGameObj2*, int, QXMsgArg, QXMsgArg)
{
    return 0;
}

int QXGameObj2::AddChild(QXGameObj2* a_pChild, int a_nWhere)
{
    ASSERT(a_pChild);
    ASSERT(m_nChild >= 0);
    // With children B, A from head to tail, adding C at 0 gives C, B, A, and at 1 gives B, A, C.
    if (a_nWhere == 0) {
        if (m_pChildHead == NULL) {
            ASSERT(m_nChild == 0);
            ASSERT(m_pChildTail == NULL);
            m_pChildHead = a_pChild;
            m_pChildTail = a_pChild;
        } else {
            ASSERT(m_nChild > 0);
            ASSERT(a_pChild->m_pPrevious == NULL);
            ASSERT(a_pChild->m_pNext == NULL);
            ASSERT(m_pChildHead->m_pPrevious == NULL);
            a_pChild->m_pNext = m_pChildHead;
            m_pChildHead->m_pPrevious = a_pChild;
            m_pChildHead = a_pChild;
        }
    } else if (a_nWhere == 1) {
        if (m_pChildTail == NULL) {
            ASSERT(m_nChild == 0);
            m_pChildHead = a_pChild;
            m_pChildTail = a_pChild;
        } else {
            ASSERT(m_nChild > 0);
            ASSERT(a_pChild->m_pPrevious == NULL);
            ASSERT(a_pChild->m_pNext == NULL);
            ASSERT(m_pChildTail->m_pNext == NULL);
            a_pChild->m_pPrevious = m_pChildTail;
            m_pChildTail->m_pNext = a_pChild;
            m_pChildTail = a_pChild;
        }
    } else {
        ASSERT(NULL);
    }
    a_pChild->m_pParent = this;
    return ++m_nChild;
}

void QXGameObj2::RemoveChild(QXGameObj2* a_pChild)
{
    if (a_pChild->m_pPrevious)
        a_pChild->m_pPrevious->m_pNext = a_pChild->m_pNext;
    else
        m_pChildHead = a_pChild->m_pNext;
    if (a_pChild->m_pNext)
        a_pChild->m_pNext->m_pPrevious = a_pChild->m_pPrevious;
    else
        m_pChildTail = a_pChild->m_pPrevious;
    // The cleared links let the child be added again, and the null parent keeps its destructor
    // from detaching it a second time.
    a_pChild->m_pPrevious = NULL;
    a_pChild->m_pNext = NULL;
    a_pChild->m_pParent = NULL;
    --m_nChild;
}

QXGameObj2* QXGameObj2::FindChild(int a_ID)
{
    for (QXGameObj2* pChild = m_pChildHead; pChild; pChild = pChild->m_pNext)
        if (pChild->m_ID == a_ID)
            return pChild;
    return NULL;
}

void QXGameObj2::DeleteChildren()
{
    // Always the current head: a child's destructor detaches it, and may take a sibling with it
    // (an object may delete what it made beside itself).
    while (m_pChildHead)
        delete m_pChildHead;
}

int QXGameObj2::IsSelfOrAncestor(QXGameObj2* a_pObj)
{
    // The walk starts at this object itself, so passing the object its own address gives 1; a null
    // argument gives 0.
    for (QXGameObj2* pObj = this; pObj; pObj = pObj->m_pParent)
        if (pObj == a_pObj)
            return 1;
    return 0;
}

int QXGameObj2::BringChildToFront(QXGameObj2* a_pChild)
{
    // The child must be detached first, because AddChild expects null sibling links. The count
    // drops by one and comes back.
    RemoveChild(a_pChild);
    return AddChild(a_pChild, 0);
}

int QXGameObj2::SendTo(QXGameObj2* a_pTo, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    ASSERT(a_pTo);
    return a_pTo->OnReceive(this, a_nCode, a_nA, a_nB);
}
