// Node of the game-object tree. A parent owns its children and deletes them; the per-frame passes
// and the delivery of input messages walk the tree in fixed orders the whole game relies on.
// The head of a child list is the newest child.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXObject.h"

// The arguments of a message between game objects: pointer-sized, since some messages carry the
// address of a record (a hit on a battle character).
using QXMsgArg = intptr_t;

class QXGameObj2 : public QXObject {
public:
    // With a parent, the new object is linked at the head of the parent's children at once.
    QXGameObj2(QXGameObj2* a_pParent, int a_ID);
    // Deletes the children, then detaches from the parent.
    ~QXGameObj2() override;

    QXGameObj2(const QXGameObj2&) = delete;
    QXGameObj2& operator=(const QXGameObj2&) = delete;

    virtual void Process();
    // Children from head to tail, then own Process. A child may delete itself meanwhile.
    virtual void ProcessTree();
    virtual void Render();
    // Own Render, then children from tail to head: the newest child is drawn last, on top.
    virtual void RenderTree();
    virtual void Transform();
    // Own Transform, then children from head to tail.
    virtual void TransformTree();
    // Children from head to tail; the first returning exactly 1 takes the message and 1 is
    // returned. Otherwise own OnMessage decides.
    virtual int DispatchMessage(int a_nMessage, int a_nA, int a_nB);
    virtual int OnMessage(int a_nMessage, int a_nA, int a_nB);
    virtual int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB);

    // a_nWhere: 0 links at the head, 1 at the tail. Returns the new child count.
    int AddChild(QXGameObj2* a_pChild, int a_nWhere);
    // a_pChild must be a child of this object.
    void RemoveChild(QXGameObj2* a_pChild);
    // Newest direct child of that kind, or null.
    QXGameObj2* FindChild(int a_ID);
    void DeleteChildren();
    // 1 when a_pObj is this object or one of its ancestors, else 0.
    int IsSelfOrAncestor(QXGameObj2* a_pObj);
    // Makes the child the head: drawn last, offered messages first. Returns the child count.
    int BringChildToFront(QXGameObj2* a_pChild);
    // The target's OnReceive with this object as sender.
    int SendTo(QXGameObj2* a_pTo, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB);

    int m_ID;  // kind of object, fixed at construction
    QXGameObj2* m_pParent;
    QXGameObj2* m_pPrevious;  // toward the head of the parent's children
    QXGameObj2* m_pNext;      // toward the tail
    int m_nChild;
    QXGameObj2* m_pChildHead;  // newest child
    QXGameObj2* m_pChildTail;  // oldest child
};
