// References to tree objects that may delete themselves.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Transitions/QXWeakRef.h"
#include "QXAlpha/Kernel/Base/QXGameObj2.h"

namespace {

// Deletes itself at its first Process, as a finished one-shot does.
class SelfDeleting : public QXGameObj2 {
public:
    using QXGameObj2::QXGameObj2;
    // Nothing may use the object after this, and the tree walk that called it has to go on without
    // reading the child again.
    void Process() override { delete this; }
};

TEST(WeakRefTest, AReferenceReadsNullOnceItsObjectDeletedItselfAndStaysSetUntilReset)
{
    QXWeakRef<SelfDeleting> empty;
    EXPECT_TRUE(empty == NULL);
    EXPECT_EQ(empty.Get(), nullptr);

    QXGameObj2 root(nullptr, 1);
    // QXWatched wraps the kind and supplies GetWeakRef, so the kind itself needs no code for it.
    auto* pObj = new QXWatched<SelfDeleting>(&root, 2);
    QXWeakRef<SelfDeleting> ref = pObj->GetWeakRef();
    QXWeakRef<SelfDeleting> copy = ref;
    EXPECT_EQ(ref.Get(), pObj);
    EXPECT_TRUE(ref != NULL);

    root.ProcessTree();
    EXPECT_EQ(root.m_nChild, 0);
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(copy.Get(), nullptr);
    EXPECT_TRUE(ref != NULL) << "taken, though its object is gone";
    ref.Reset();
    EXPECT_TRUE(ref == NULL);
    EXPECT_TRUE(copy != NULL);
}

// Looks at a reference to itself from its own destructor.
class Checking : public QXGameObj2 {
public:
    using QXGameObj2::QXGameObj2;
    // Base destructors run last, so by now the QXWatched part around this object has been
    // destroyed; it must have cleared the references before this body runs.
    ~Checking() override { *m_pSeen = m_pRef->Get(); }
    const QXWeakRef<Checking>* m_pRef = nullptr;
    Checking** m_pSeen = nullptr;
};

TEST(WeakRefTest, AReferenceReadsNullWhileItsKindIsBeingDestroyed)
{
    QXWeakRef<Checking> ref;
    auto* pObj = new QXWatched<Checking>(nullptr, 3);
    ref = pObj->GetWeakRef();
    // Starts out set, so a null afterwards can only have been written by the destructor.
    Checking* pSeen = pObj;
    pObj->m_pRef = &ref;
    pObj->m_pSeen = &pSeen;
    delete pObj;
    EXPECT_EQ(pSeen, nullptr);
}

}  // namespace
