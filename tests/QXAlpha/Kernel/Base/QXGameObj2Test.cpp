// Game-object tree: visiting orders of the passes, message delivery, linking preconditions,
// objects deleting themselves mid-pass, and ownership of the whole tree.
#include "tests/support/AssertionText.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "platform/pivrel/Exception.h"

namespace {

using Log = std::vector<std::string>;

// Records every hook it runs as "<hook> <name>"; OnMessage answers a set value.
class Recorder : public QXGameObj2 {
public:
    // A null parent makes a root. The default ID 100 differs from the 2 that ThreeChildren gives
    // its parent, which lets FindChild be tested by kind.
    Recorder(QXGameObj2* a_pParent, const char* a_szName, Log* a_pLog, int a_ID = 100)
        : QXGameObj2(a_pParent, a_ID), m_strName(a_szName), m_pLog(a_pLog)
    {}

    void Process() override { Note("Process"); }
    void Render() override { Note("Render"); }
    void Transform() override { Note("Transform"); }
    int DispatchMessage(int a_nMessage, int a_nA, int a_nB) override
    {
        // Noted before the base walks on, so a parent's "Dispatch" entry stands ahead of its
        // children's entries and its own "OnMessage" entry after them.
        Note("Dispatch");
        return QXGameObj2::DispatchMessage(a_nMessage, a_nA, a_nB);
    }
    int OnMessage(int a_nMessage, int a_nA, int a_nB) override
    {
        Note("OnMessage");
        m_nLastMessage = a_nMessage;
        m_nLastA = a_nA;
        m_nLastB = a_nB;
        return m_nAnswer;
    }
    // The sum shows in one number that code and both arguments arrived: 1, 10 and 100 give 111.
    // Nothing goes into the log here.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        m_pLastSender = a_pFrom;
        return a_nCode + a_nA + a_nB;
    }

    int m_nAnswer = 0;
    int m_nLastMessage = 0, m_nLastA = 0, m_nLastB = 0;
    QXGameObj2* m_pLastSender = nullptr;

protected:
    void Note(const char* a_szHook) { m_pLog->push_back(std::string(a_szHook) + " " + m_strName); }

    std::string m_strName;
    // Borrowed: the log must outlive every pass run on the recorder.
    Log* m_pLog;
};

// The children, from head to tail, with consistent sibling links and parent pointers.
std::vector<QXGameObj2*> Children(const QXGameObj2& a_Parent)
{
    std::vector<QXGameObj2*> children;
    QXGameObj2* pLast = nullptr;
    // Each node's back link must name the node visited just before it, null for the head. The
    // checks don't stop the walk, so the caller still gets the list to compare.
    for (QXGameObj2* p = a_Parent.m_pChildHead; p; p = p->m_pNext) {
        EXPECT_EQ(p->m_pPrevious, pLast);
        EXPECT_EQ(p->m_pParent, &a_Parent);
        children.push_back(p);
        pLast = p;
    }
    // pLast is still null when there was no child, so this also demands a null tail for an empty
    // list.
    EXPECT_EQ(a_Parent.m_pChildTail, pLast);
    EXPECT_EQ(a_Parent.m_nChild, static_cast<int>(children.size()));
    return children;
}

// A parent with children A, B, C constructed in this order: they lie C, B, A from the head.
struct ThreeChildren : ::testing::Test {
    // Declared first, so it exists before the recorders take its address and is destroyed after
    // them.
    Log log;
    Recorder parent{nullptr, "P", &log, 2};
    // Allocated with new and never deleted by the fixture: the parent's destructor deletes
    // whatever is still linked under it.
    Recorder* a = new Recorder(&parent, "A", &log);
    Recorder* b = new Recorder(&parent, "B", &log);
    Recorder* c = new Recorder(&parent, "C", &log);
};

TEST_F(ThreeChildren, NewestChildIsTheHead)
{
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{c, b, a}));
    EXPECT_EQ(parent.m_pParent, nullptr);
    EXPECT_EQ(parent.m_ID, 2);
}

TEST_F(ThreeChildren, PassesVisitInTheirFixedOrders)
{
    // Process runs the children from the head and the parent last. Render runs the parent first
    // and then the children from the tail, so the head is drawn last. Transform runs the parent
    // first, then the children from the head. A message goes to the children from the head before
    // the parent's own OnMessage.
    const struct {
        const char* name;
        std::function<void(QXGameObj2&)> pass;
        Log expected;
    } kPasses[] = {
        {"ProcessTree", [](QXGameObj2& o) { o.ProcessTree(); }, {"Process C", "Process B", "Process A", "Process P"}},
        {"RenderTree", [](QXGameObj2& o) { o.RenderTree(); }, {"Render P", "Render A", "Render B", "Render C"}},
        {"TransformTree",
         [](QXGameObj2& o) { o.TransformTree(); },
         {"Transform P", "Transform C", "Transform B", "Transform A"}},
        {"DispatchMessage",
         [](QXGameObj2& o) { o.DispatchMessage(1, 2, 3); },
         {"Dispatch P", "Dispatch C", "OnMessage C", "Dispatch B", "OnMessage B", "Dispatch A", "OnMessage A",
          "OnMessage P"}},
    };
    for (const auto& pass : kPasses) {
        SCOPED_TRACE(pass.name);
        // All passes write into the one log, so it has to be emptied or the next comparison would
        // see the earlier entries too.
        log.clear();
        pass.pass(parent);
        EXPECT_EQ(log, pass.expected);
    }
}

TEST_F(ThreeChildren, GrandchildrenAreVisitedWithinTheirParent)
{
    // B1 hangs under B, so its entry must stand next to B's: before it when processing, after it
    // when rendering, and never between other siblings.
    new Recorder(b, "B1", &log);
    parent.ProcessTree();
    EXPECT_EQ(log, (Log{"Process C", "Process B1", "Process B", "Process A", "Process P"}));
    log.clear();
    parent.RenderTree();
    EXPECT_EQ(log, (Log{"Render P", "Render A", "Render B", "Render B1", "Render C"}));
}

TEST(QXGameObj2, LeafPassesRunOnlyItsOwnHooks)
{
    Log log;
    Recorder leaf(nullptr, "L", &log);
    leaf.ProcessTree();
    leaf.RenderTree();
    leaf.TransformTree();
    leaf.m_nAnswer = 7;
    // The qualified call goes past Recorder's override, so no "Dispatch L" is logged, while
    // OnMessage inside it is still virtual. Without children the object's own answer, 7, comes
    // back unchanged.
    EXPECT_EQ(leaf.QXGameObj2::DispatchMessage(4, 5, 6), 7);
    EXPECT_EQ(log, (Log{"Process L", "Render L", "Transform L", "OnMessage L"}));
    EXPECT_EQ(leaf.m_nLastMessage, 4);
    EXPECT_EQ(leaf.m_nLastA, 5);
    EXPECT_EQ(leaf.m_nLastB, 6);

    // The base class's own handlers answer 0, so an object that overrides nothing never takes a
    // message.
    QXGameObj2 plain(nullptr, 0);
    EXPECT_EQ(plain.DispatchMessage(1, 2, 3), 0);
    EXPECT_EQ(plain.OnReceive(&plain, 1, 2, 3), 0);
}

TEST_F(ThreeChildren, FirstChildAnsweringOneTakesTheMessage)
{
    c->m_nAnswer = 2;  // any answer but 1 goes on
    b->m_nAnswer = 1;
    parent.m_nAnswer = 5;
    // C's 2 is passed over and B's 1 ends the walk: A and the parent are not asked, and the result
    // is 1 rather than the parent's 5.
    EXPECT_EQ(parent.DispatchMessage(9, 8, 7), 1);
    EXPECT_EQ(log, (Log{"Dispatch P", "Dispatch C", "OnMessage C", "Dispatch B", "OnMessage B"}));
    EXPECT_EQ(b->m_nLastMessage, 9);
    EXPECT_EQ(b->m_nLastA, 8);
    EXPECT_EQ(b->m_nLastB, 7);
}

TEST_F(ThreeChildren, ParentDecidesWhenNoChildAnswersOne)
{
    // The children answer 2, 0 and -1, none of them exactly 1. Their answers are dropped and the
    // parent's 5 is returned.
    c->m_nAnswer = 2;
    a->m_nAnswer = -1;
    parent.m_nAnswer = 5;
    EXPECT_EQ(parent.DispatchMessage(0, 0, 0), 5);
    EXPECT_EQ(log.back(), "OnMessage P");
}

TEST_F(ThreeChildren, FindChildReturnsTheNewestOfAKind)
{
    // The IDs are changed after linking, so the search has to read m_ID at the time of the call. A
    // and C now share 7, and C lies nearer the head; only B still has 100.
    a->m_ID = 7;
    c->m_ID = 7;
    EXPECT_EQ(parent.FindChild(7), c);
    EXPECT_EQ(parent.FindChild(100), b);
    EXPECT_EQ(parent.FindChild(2), nullptr);  // only direct children count
}

TEST_F(ThreeChildren, BringChildToFrontMakesItTheHead)
{
    // The result is the child count, which a move leaves at 3. A is the tail here, so the tail has
    // to pass to B.
    EXPECT_EQ(parent.BringChildToFront(a), 3);
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{a, c, b}));
    // Moving the child that is already the head must change neither links nor count.
    EXPECT_EQ(parent.BringChildToFront(a), 3);
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{a, c, b}));
    EXPECT_EQ(parent.BringChildToFront(b), 3);
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{b, a, c}));
    parent.RenderTree();
    EXPECT_EQ(log.back(), "Render B");  // drawn last, on top
}

TEST_F(ThreeChildren, RemoveAndAddChildMendLinks)
{
    // B lies in the middle, so C and A must be joined to each other. The child is unlinked, not
    // deleted, and its links are cleared, because AddChild refuses a child with a link still set.
    parent.RemoveChild(b);
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{c, a}));
    EXPECT_EQ(b->m_pParent, nullptr);
    EXPECT_EQ(b->m_pPrevious, nullptr);
    EXPECT_EQ(b->m_pNext, nullptr);
    // A second argument of 1 links at the tail, 0 at the head; the result is the new count.
    EXPECT_EQ(parent.AddChild(b, 1), 3);
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{c, a, b}));
    // From C, A, B this takes the head, then the tail, then the only child left, so each end of
    // the list is mended once. The test holds the three until they are linked again below, where
    // the parent takes them back.
    parent.RemoveChild(c);
    parent.RemoveChild(b);
    parent.RemoveChild(a);
    EXPECT_TRUE(Children(parent).empty());
    EXPECT_EQ(parent.m_pChildHead, nullptr);
    EXPECT_EQ(parent.AddChild(c, 1), 1);  // at the tail of an empty list
    EXPECT_EQ(parent.AddChild(a, 0), 2);
    EXPECT_EQ(parent.AddChild(b, 0), 3);
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{b, a, c}));
}

TEST_F(ThreeChildren, IsSelfOrAncestor)
{
    Recorder* b1 = new Recorder(b, "B1", &log);
    EXPECT_EQ(b1->IsSelfOrAncestor(b1), 1);
    EXPECT_EQ(b1->IsSelfOrAncestor(b), 1);
    EXPECT_EQ(b1->IsSelfOrAncestor(&parent), 1);
    // A is B's sibling, so it is not on the path from B1 up to the root.
    EXPECT_EQ(b1->IsSelfOrAncestor(a), 0);
    EXPECT_EQ(b->IsSelfOrAncestor(b1), 0);
    // Null is no ancestor, even though the walk up ends at the root's null parent.
    EXPECT_EQ(b->IsSelfOrAncestor(nullptr), 0);
}

TEST_F(ThreeChildren, SendToCallsTheTargetsOnReceive)
{
    EXPECT_EQ(a->SendTo(c, 1, 10, 100), 111);
    EXPECT_EQ(c->m_pLastSender, a);
    EXPECT_EQ(FailedAssertion([&] { a->SendTo(nullptr, 0, 0, 0); }), "a_pTo");
}

TEST(QXGameObj2, AddChildPreconditionsNameTheirExpression)
{
    QXGameObj2 parent(nullptr, 1);
    // With pOther at the head and pOld behind it, pOld has only its previous link set and pOther
    // only its next link. Each child therefore trips just one of the two link checks.
    QXGameObj2* pOld = new QXGameObj2(&parent, 1);
    QXGameObj2* pOther = new QXGameObj2(&parent, 1);  // linked: its previous link is set
    QXGameObj2 loose(nullptr, 1);
    QXGameObj2 emptyParent(nullptr, 1);

    // The failed assertion's text tells which check fired. A position other than 0 or 1 fails with
    // the text "NULL".
    const std::pair<std::string, std::function<void()>> kCases[] = {
        {"a_pChild", [&] { parent.AddChild(nullptr, 0); }},
        {"NULL", [&] { emptyParent.AddChild(&loose, 2); }},
        {"NULL", [&] { emptyParent.AddChild(&loose, -1); }},
        {"a_pChild->m_pPrevious == NULL", [&] { parent.AddChild(pOld, 0); }},
        {"a_pChild->m_pNext == NULL", [&] { parent.AddChild(pOther, 0); }},
        {"a_pChild->m_pPrevious == NULL", [&] { parent.AddChild(pOld, 1); }},
        {"a_pChild->m_pNext == NULL", [&] { parent.AddChild(pOther, 1); }},
    };
    for (const auto& [expression, call] : kCases) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(FailedAssertion(call), expression);
    }
    // A refused call must leave the list and the count as they were.
    EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{pOther, pOld}));
    EXPECT_EQ(emptyParent.m_nChild, 0);
}

// Broken bookkeeping of the parent itself, in the order the checks are made.
TEST(QXGameObj2, AddChildChecksTheParentsBookkeeping)
{
    QXGameObj2 child(nullptr, 1);
    QXGameObj2 sibling(nullptr, 1);
    // The last column is the position passed to AddChild: some checks belong to linking at the
    // head (0), others to linking at the tail (1). Each entry spoils just enough to reach its own
    // check.
    const struct {
        const char* expression;
        std::function<void(QXGameObj2&)> corrupt;
        int where;
    } kCases[] = {
        {"m_nChild >= 0", [](QXGameObj2& p) { p.m_nChild = -1; }, 0},
        {"m_nChild == 0", [](QXGameObj2& p) { p.m_nChild = 1; }, 0},
        {"m_pChildTail == NULL", [&](QXGameObj2& p) { p.m_pChildTail = &sibling; }, 0},
        {"m_nChild == 0", [](QXGameObj2& p) { p.m_nChild = 1; }, 1},
        {"m_nChild > 0", [&](QXGameObj2& p) { p.m_pChildHead = p.m_pChildTail = &sibling; }, 0},
        {"m_nChild > 0", [&](QXGameObj2& p) { p.m_pChildHead = p.m_pChildTail = &sibling; }, 1},
        {"m_pChildHead->m_pPrevious == NULL",
         [&](QXGameObj2& p) {
             // The list is otherwise a valid one of a single child, head and tail the same and
             // count 1, so the earlier checks pass and only the stray link fails.
             p.m_pChildHead = p.m_pChildTail = &sibling;
             p.m_nChild = 1;
             sibling.m_pPrevious = &child;
         },
         0},
        {"m_pChildTail->m_pNext == NULL",
         [&](QXGameObj2& p) {
             p.m_pChildHead = p.m_pChildTail = &sibling;
             p.m_nChild = 1;
             sibling.m_pNext = &child;
         },
         1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.expression);
        QXGameObj2 parent(nullptr, 1);
        c.corrupt(parent);
        EXPECT_EQ(FailedAssertion([&] { parent.AddChild(&child, c.where); }), c.expression);
        // Undo the corruption so that the destructor does not walk borrowed objects.
        parent.m_pChildHead = parent.m_pChildTail = nullptr;
        parent.m_nChild = 0;
        // The sibling is shared by all cases, so a link left set would carry over into the next
        // one.
        sibling.m_pPrevious = sibling.m_pNext = nullptr;
    }
}

// Deletes itself inside one chosen pass; it answers 0 to messages so that the walk goes on.
class SelfDeleter : public Recorder {
public:
    enum Pass { kProcess, kRender, kTransform, kDispatch };
    SelfDeleter(QXGameObj2* a_pParent, Log* a_pLog, Pass a_Pass) : Recorder(a_pParent, "X", a_pLog), m_Pass(a_Pass) {}

    // The whole tree pass is overridden, not just its hook, so the object is gone before the base
    // walk begins. The parent must not read the child's links after this call. The lambda names
    // Recorder's version, since a virtual call would come back here.
    void ProcessTree() override
    {
        Hook(kProcess, [this] { Recorder::ProcessTree(); });
    }
    void RenderTree() override
    {
        Hook(kRender, [this] { Recorder::RenderTree(); });
    }
    void TransformTree() override
    {
        Hook(kTransform, [this] { Recorder::TransformTree(); });
    }
    int DispatchMessage(int a_nMessage, int a_nA, int a_nB) override
    {
        // The object may be deleted once this returns, so the answer below is a constant and
        // touches no member.
        Hook(kDispatch, [&] { Recorder::DispatchMessage(a_nMessage, a_nA, a_nB); });
        return 0;
    }

private:
    // Runs the usual pass unless it is the chosen one. After the deletion no member may be used,
    // so callers do nothing more with the object.
    template <class F>
    void Hook(Pass a_Pass, F&& a_Default)
    {
        if (a_Pass != m_Pass)
            return a_Default();
        // Noted first, because the name and the log pointer go with the object.
        Note("Delete");
        delete this;
    }

    Pass m_Pass;
};

TEST(QXGameObj2, ChildDeletingItselfDoesNotBreakAnyPass)
{
    const struct {
        const char* name;
        SelfDeleter::Pass pass;
        std::function<void(QXGameObj2&)> run;
        Log expected;
    } kCases[] = {
        {"ProcessTree",
         SelfDeleter::kProcess,
         [](QXGameObj2& o) { o.ProcessTree(); },
         {"Process C", "Delete X", "Process A", "Process P"}},
        {"RenderTree",
         SelfDeleter::kRender,
         [](QXGameObj2& o) { o.RenderTree(); },
         {"Render P", "Render A", "Delete X", "Render C"}},
        {"TransformTree",
         SelfDeleter::kTransform,
         [](QXGameObj2& o) { o.TransformTree(); },
         {"Transform P", "Transform C", "Delete X", "Transform A"}},
        {"DispatchMessage",
         SelfDeleter::kDispatch,
         [](QXGameObj2& o) { o.DispatchMessage(0, 0, 0); },
         {"Dispatch P", "Dispatch C", "OnMessage C", "Delete X", "Dispatch A", "OnMessage A", "OnMessage P"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Counts are compared with the value at the start, so objects alive elsewhere don't
        // matter.
        const int nStart = g_nObjectCount;
        Log log;
        {
            Recorder parent(nullptr, "P", &log);
            Recorder* pA = new Recorder(&parent, "A", &log);
            // X is made between A and C, so the pass has to go on past it in either direction, and
            // A and C must end up joined to each other.
            new SelfDeleter(&parent, &log, c.pass);
            Recorder* pC = new Recorder(&parent, "C", &log);
            c.run(parent);
            EXPECT_EQ(log, c.expected);
            EXPECT_EQ(Children(parent), (std::vector<QXGameObj2*>{pC, pA}));
        }
        EXPECT_EQ(g_nObjectCount, nStart);
    }
}

// The game's own pattern: a spawned object removes itself from its processing.
class DiesInProcess : public Recorder {
public:
    using Recorder::Recorder;
    void Process() override
    {
        Note("Process");
        // Runs inside the base's own ProcessTree, which therefore must not touch the object after
        // Process returns.
        delete this;
    }
};

TEST(QXGameObj2, ChildDeletedByItsOwnProcessingDuringProcessTree)
{
    Log log;
    Recorder parent(nullptr, "P", &log);
    new Recorder(&parent, "A", &log);
    new DiesInProcess(&parent, "X", &log);
    // Y lies right before X, so two neighbours in a row vanish and the walk must still reach A and
    // the parent.
    new DiesInProcess(&parent, "Y", &log);
    parent.ProcessTree();
    EXPECT_EQ(log, (Log{"Process Y", "Process X", "Process A", "Process P"}));
    EXPECT_EQ(parent.m_nChild, 1);
}

// Counts its own destruction, to see the order in which a tree is torn down.
class Mortal : public QXGameObj2 {
public:
    Mortal(QXGameObj2* a_pParent, const char* a_szName, Log* a_pLog)
        : QXGameObj2(a_pParent, 0), m_strName(a_szName), m_pLog(a_pLog)
    {}
    // Written while the base part still exists, so a parent's name comes before those of the
    // children its base destructor deletes. The log must outlive the tree.
    ~Mortal() override { m_pLog->push_back(m_strName); }

private:
    std::string m_strName;
    Log* m_pLog;
};

TEST(QXGameObj2, DeletingARootDeletesItsWholeTree)
{
    const int nStart = g_nObjectCount;
    Log log;
    Mortal* pRoot = new Mortal(nullptr, "root", &log);
    Mortal* pA = new Mortal(pRoot, "A", &log);
    new Mortal(pA, "A1", &log);
    new Mortal(pA, "A2", &log);
    new Mortal(pRoot, "B", &log);
    EXPECT_EQ(g_nObjectCount, nStart + 5);
    delete pRoot;
    // A derived destructor runs before the base deletes the children; siblings go head first.
    EXPECT_EQ(log, (Log{"root", "B", "A", "A2", "A1"}));
    EXPECT_EQ(g_nObjectCount, nStart);
}

// Deletes the sibling it was given as it goes, as a player deletes its models under one level.
class TakesSibling : public QXGameObj2 {
public:
    TakesSibling(QXGameObj2* a_pParent, QXGameObj2* a_pSibling) : QXGameObj2(a_pParent, 0), m_pSibling(a_pSibling) {}
    // Runs before the base destructor, so the sibling leaves the parent's list while this object
    // is still in it. The sibling must still be alive, so this object has to be deleted first.
    ~TakesSibling() override { delete m_pSibling; }

private:
    QXGameObj2* m_pSibling;
};

TEST(QXGameObj2, AChildTakingItsNextSiblingWithItLeavesTheRestToBeDeleted)
{
    const int nStart = g_nObjectCount;
    Log log;
    Mortal* pRoot = new Mortal(nullptr, "root", &log);
    new Mortal(pRoot, "A", &log);
    Mortal* pB = new Mortal(pRoot, "B", &log);
    new TakesSibling(pRoot, pB);  // the head; B comes right after it
    new Mortal(pRoot, "C", &log);
    // The list is C, the taker, B, A. Deleting the taker also deletes B, so a next pointer saved
    // beforehand would dangle; the walk must go on to A from the list as it then stands. The taker
    // logs nothing, and the object count below covers it.
    delete pRoot;
    EXPECT_EQ(log, (Log{"root", "C", "B", "A"}));
    EXPECT_EQ(g_nObjectCount, nStart);
}

TEST(QXGameObj2, DeletingAChildDetachesIt)
{
    const int nStart = g_nObjectCount;
    {
        QXGameObj2 root(nullptr, 0);
        QXGameObj2* pA = new QXGameObj2(&root, 0);
        QXGameObj2* pB = new QXGameObj2(&root, 0);
        QXGameObj2* pC = new QXGameObj2(&root, 0);
        new QXGameObj2(pB, 0);
        // B takes its own child with it: of the five objects, the root, A and C remain.
        delete pB;
        EXPECT_EQ(Children(root), (std::vector<QXGameObj2*>{pC, pA}));
        EXPECT_EQ(g_nObjectCount, nStart + 3);
        // Only the children go. The root stays usable with an empty list and is the one object
        // still counted.
        root.DeleteChildren();
        EXPECT_TRUE(Children(root).empty());
        EXPECT_EQ(root.m_pChildHead, nullptr);
        EXPECT_EQ(g_nObjectCount, nStart + 1);
    }
    EXPECT_EQ(g_nObjectCount, nStart);
}

}  // namespace
