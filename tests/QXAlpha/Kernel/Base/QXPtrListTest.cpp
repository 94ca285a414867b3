// Pointer list and queue: every operation is followed by a full check of count, ends and links.
#include "tests/support/AssertionText.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "QXAlpha/Kernel/Base/QXPtrQueue.h"
#include "platform/pivrel/Cmalloc.h"
#include "platform/pivrel/Exception.h"

// Makes the next node allocation fail, so that the allocation-failure precondition can be seen.
static bool s_bFailNextAlloc = false;

// Stands in for the allocator the list takes its nodes from. The flag works once: the call that
// finds it set clears it and returns null, and the next call allocates normally. A test therefore
// has to set it again before each operation that is meant to fail.
void* Cmalloc(size_t a_nSize)
{
    if (s_bFailNextAlloc) {
        // Cleared before returning, so that one request fails and neither the rest of the test nor
        // a later one inherits the failure.
        s_bFailNextAlloc = false;
        return nullptr;
    }
    return malloc(a_nSize);
}

namespace {

// Only the addresses of these elements are used as list items; their values are not read.
int g_Items[8];
// Valid for 0 to 7. P(0) is a real address, not null, so it passes the list's null check like the
// other items.
void* P(int i)
{
    return &g_Items[i];
}

// Expression text of the precondition that the call fails, or "" when it passes.
// The list holds exactly a_Expected from head to tail, with consistent links both ways.
void ExpectList(const QXPtrList& a_List, const std::vector<int>& a_Expected)
{
    // ASSERT leaves only this function, not the test that called it: after a wrong count the
    // caller goes on with its next step.
    ASSERT_EQ(a_List.GetCount(), static_cast<int>(a_Expected.size()));
    POSITION pHead = a_List.GetHeadPosition();
    POSITION pTail = a_List.GetTailPosition();
    // An empty list answers GetHead and GetTail with null instead of asserting, unlike RemoveHead.
    if (a_Expected.empty()) {
        EXPECT_EQ(pHead, nullptr);
        EXPECT_EQ(pTail, nullptr);
        EXPECT_EQ(a_List.GetHead(), nullptr);
        EXPECT_EQ(a_List.GetTail(), nullptr);
        return;
    }
    ASSERT_NE(pHead, nullptr);
    ASSERT_NE(pTail, nullptr);
    EXPECT_EQ(pHead->pPrev, nullptr);
    EXPECT_EQ(pTail->pNext, nullptr);
    EXPECT_EQ(a_List.GetHead(), P(a_Expected.front()));
    EXPECT_EQ(a_List.GetTail(), P(a_Expected.back()));

    // GetNext returns the item at pos and moves pos on, so the node has to be saved in pLast
    // before the call. For {5, 2} the first node's pPrev must be null and the second's the node of
    // 5; the walk ends with pos null and pLast on the tail.
    POSITION pos = pHead;
    POSITION pLast = nullptr;
    for (int i : a_Expected) {
        ASSERT_NE(pos, nullptr);
        EXPECT_EQ(pos->pPrev, pLast);
        pLast = pos;
        EXPECT_EQ(a_List.GetNext(pos), P(i));
    }
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(pLast, pTail);

    // The same items are read back from the tail, so GetPrev is tested as well as the pPrev links
    // compared above.
    pos = pTail;
    for (auto it = a_Expected.rbegin(); it != a_Expected.rend(); ++it)
        EXPECT_EQ(a_List.GetPrev(pos), P(*it));
    EXPECT_EQ(pos, nullptr);
}

TEST(QXPtrList, StartsEmpty)
{
    QXPtrList list;
    ExpectList(list, {});
}

// Each step applies one operation, checks its result and then the whole list.
struct ListStep {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing; their items come
    // from P.
    int (*op)(QXPtrList&);
    // Adding and inserting return the new count, and Remove, RemoveHead, RemoveAt and RemoveAll
    // the count that is left. RemoveAtIndex returns 0 in these steps even while items remain.
    int result;
    std::vector<int> after;
};

// The steps share one list, so each starts from the contents the one before it left, and a step
// added or moved changes the expectations of those after it. The duplicate shows which item Remove
// takes: from {3, 0, 5, 1, 6, 2, 4, 0} it drops the 0 at index 1 and leaves the one at the tail.
const ListStep kSteps[] = {
    {"AddTail 1", [](QXPtrList& l) { return l.AddTail(P(1)); }, 1, {1}},
    {"AddTail 2", [](QXPtrList& l) { return l.AddTail(P(2)); }, 2, {1, 2}},
    {"AddHead 0", [](QXPtrList& l) { return l.AddHead(P(0)); }, 3, {0, 1, 2}},
    {"InsertBefore head", [](QXPtrList& l) { return l.InsertBefore(l.GetHeadPosition(), P(3)); }, 4, {3, 0, 1, 2}},
    {"InsertAfter tail", [](QXPtrList& l) { return l.InsertAfter(l.GetTailPosition(), P(4)); }, 5, {3, 0, 1, 2, 4}},
    {"InsertBefore middle", [](QXPtrList& l) { return l.InsertBefore(l.Find(P(1)), P(5)); }, 6, {3, 0, 5, 1, 2, 4}},
    {"InsertAfter middle", [](QXPtrList& l) { return l.InsertAfter(l.Find(P(1)), P(6)); }, 7, {3, 0, 5, 1, 6, 2, 4}},
    {"AddTail duplicate", [](QXPtrList& l) { return l.AddTail(P(0)); }, 8, {3, 0, 5, 1, 6, 2, 4, 0}},
    {"Remove first of duplicates", [](QXPtrList& l) { return l.Remove(P(0)); }, 7, {3, 5, 1, 6, 2, 4, 0}},
    {"RemoveHead", [](QXPtrList& l) { return l.RemoveHead(); }, 6, {5, 1, 6, 2, 4, 0}},
    {"RemoveAt tail", [](QXPtrList& l) { return l.RemoveAt(l.GetTailPosition()); }, 5, {5, 1, 6, 2, 4}},
    {"RemoveAt middle", [](QXPtrList& l) { return l.RemoveAt(l.Find(P(6))); }, 4, {5, 1, 2, 4}},
    {"RemoveAtIndex middle", [](QXPtrList& l) { return l.RemoveAtIndex(1); }, 0, {5, 2, 4}},
    {"RemoveAtIndex last", [](QXPtrList& l) { return l.RemoveAtIndex(2); }, 0, {5, 2}},
    {"RemoveAll", [](QXPtrList& l) { return l.RemoveAll(); }, 0, {}},
    {"AddHead into empty", [](QXPtrList& l) { return l.AddHead(P(7)); }, 1, {7}},
    {"Remove only element", [](QXPtrList& l) { return l.Remove(P(7)); }, 0, {}},
};

TEST(QXPtrList, OperationsKeepLinksConsistent)
{
    QXPtrList list;
    for (const ListStep& step : kSteps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.op(list), step.result);
        ExpectList(list, step.after);
    }
}

TEST(QXPtrList, RemovingTheOnlyElementEmptiesTheList)
{
    // Taking out the last node has to reset head and tail together, whichever call does it. Each
    // remover gets a new list with one item, so none depends on another's result.
    const std::pair<const char*, int (*)(QXPtrList&)> kRemovers[] = {
        {"RemoveAt", [](QXPtrList& l) { return l.RemoveAt(l.GetHeadPosition()); }},
        {"RemoveHead", [](QXPtrList& l) { return l.RemoveHead(); }},
        {"Remove", [](QXPtrList& l) { return l.Remove(P(1)); }},
        {"RemoveAtIndex", [](QXPtrList& l) { return l.RemoveAtIndex(0); }},
        {"RemoveAll", [](QXPtrList& l) { return l.RemoveAll(); }},
    };
    for (const auto& [name, remove] : kRemovers) {
        SCOPED_TRACE(name);
        QXPtrList list;
        list.AddTail(P(1));
        EXPECT_EQ(remove(list), 0);
        ExpectList(list, {});
    }
}

TEST(QXPtrList, GetAtIndexWalksFromTheHead)
{
    QXPtrList list;
    for (int i = 0; i < 4; ++i)
        list.AddTail(P(i));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetAtIndex(i), P(i));
    // Find gives a position, which GetAt turns back into the item.
    EXPECT_EQ(list.GetAt(list.Find(P(2))), P(2));
    // A missing item gives a null position without an assertion, whereas Remove asserts when it
    // cannot find its item.
    EXPECT_EQ(list.Find(P(5)), nullptr);
}

TEST(QXPtrList, RemovingTheElementJustReturnedKeepsTheWalkGoing)
{
    QXPtrList list;
    for (int i = 0; i < 5; ++i)
        list.AddTail(P(i));
    std::vector<void*> seen;
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        // The node is remembered before GetNext moves pos past it. Removing pCur then leaves pos
        // on a node that is still in the list, or null after the tail.
        POSITION pCur = pos;
        void* pItem = list.GetNext(pos);
        seen.push_back(pItem);
        // One item from the middle and the last one: after P(4) is removed pos is already null and
        // the loop ends.
        if (pItem == P(1) || pItem == P(4))
            list.RemoveAt(pCur);
    }
    EXPECT_EQ(seen, (std::vector<void*>{P(0), P(1), P(2), P(3), P(4)}));
    ExpectList(list, {0, 2, 3});
}

TEST(QXPtrList, BrokenPreconditionsNameTheirExpression)
{
    QXPtrList empty;
    QXPtrList list;
    list.AddTail(P(1));
    list.AddTail(P(2));
    // GetNext and GetPrev change the position they are given, so they need a variable rather than
    // a literal null.
    POSITION pNull = nullptr;
    // Each case pairs the expected expression text with a call that breaks it. InsertBefore with
    // both arguments null reports pPtr, so the item is checked before the position. The list holds
    // two items, which makes 2 the first index past the end.
    const std::pair<std::string, std::function<void()>> kCases[] = {
        {"pPtr", [&] { list.AddTail(nullptr); }},
        {"pPtr", [&] { list.AddHead(nullptr); }},
        {"pPtr", [&] { list.InsertBefore(nullptr, nullptr); }},
        {"pos", [&] { list.InsertBefore(nullptr, P(3)); }},
        {"pos", [&] { list.InsertAfter(nullptr, P(3)); }},
        {"pos", [&] { list.GetNext(pNull); }},
        {"pos", [&] { list.GetPrev(pNull); }},
        {"pos != NULL", [&] { empty.RemoveHead(); }},
        {"pos != NULL", [&] { list.RemoveAt(nullptr); }},
        {"pCur != NULL", [&] { list.Remove(P(3)); }},
        {"nIndex >= 0 && nIndex < m_nCount", [&] { list.GetAtIndex(2); }},
        {"nIndex >= 0 && nIndex < m_nCount", [&] { list.GetAtIndex(-1); }},
        {"nIndex >= 0 && nIndex < m_nCount", [&] { list.RemoveAtIndex(2); }},
        {"nIndex >= 0 && nIndex < m_nCount", [&] { empty.RemoveAtIndex(0); }},
    };
    for (const auto& [expression, call] : kCases) {
        SCOPED_TRACE(expression);
        EXPECT_EQ(FailedAssertion(call), expression);
    }
    // Nothing was changed by the failed calls.
    ExpectList(list, {1, 2});
    ExpectList(empty, {});
}

TEST(QXPtrList, AssertionCarriesTheListSourceFile)
{
    QXPtrList list;
    try {
        list.RemoveHead();
        // Reached only if RemoveHead returns normally on the empty list.
        FAIL() << "no assertion";
    } catch (const AssertionFailedException& e) {
        // Only the file name is searched for, since the directory in front of it can differ
        // between builds.
        EXPECT_NE(e.GetFile().find("QXPtrList.cpp"), std::string::npos) << e.GetFile();
        EXPECT_GT(e.GetLine(), 0);
    }
}

TEST(QXPtrList, FailedNodeAllocationAssertsAndLeavesTheListAlone)
{
    QXPtrList list;
    list.AddTail(P(1));
    // Armed after the first AddTail, so that its node is allocated normally and the list has
    // contents to preserve.
    s_bFailNextAlloc = true;
    EXPECT_EQ(FailedAssertion([&] { list.AddTail(P(2)); }), "pNode");
    s_bFailNextAlloc = true;
    EXPECT_EQ(FailedAssertion([&] { list.InsertAfter(list.GetHeadPosition(), P(2)); }), "pNode");
    ExpectList(list, {1});
}

TEST(QXPtrList, DestructorReleasesRemainingNodes)
{
    // Leak detection of the sanitizer build fails the run if the nodes stay allocated.
    QXPtrList list;
    // There is nothing to expect here: the destructor at the end of the scope is what is being
    // tested.
    list.AddTail(P(1));
    list.AddTail(P(2));
}

TEST(QXPtrQueue, FirstInFirstOut)
{
    QXPtrQueue queue;
    EXPECT_EQ(queue.Push(P(1)), 1);
    EXPECT_EQ(queue.Push(P(2)), 2);
    EXPECT_EQ(queue.Push(P(3)), 3);
    EXPECT_EQ(queue.Pop(), P(1));
    // The front item is exchanged and the count stays the same: {2, 3} becomes {4, 3}, so 4 is
    // popped next and 3 after it.
    EXPECT_EQ(queue.ReplaceFront(P(4)), 2);
    EXPECT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.Pop(), P(4));
    EXPECT_EQ(queue.Pop(), P(3));
    // The queue is accepted as a list here, so its ends get the same check.
    ExpectList(queue, {});
}

TEST(QXPtrQueue, BrokenPreconditionsNameTheirExpression)
{
    QXPtrQueue queue;
    EXPECT_EQ(FailedAssertion([&] { queue.Pop(); }), "pPtr != NULL");
    EXPECT_EQ(FailedAssertion([&] { queue.Push(nullptr); }), "a_pPtr != NULL");
    // On the same empty queue a null item reports the argument and a valid item reports the
    // missing front, so the argument is checked first.
    EXPECT_EQ(FailedAssertion([&] { queue.ReplaceFront(nullptr); }), "a_pPtr != NULL");
    EXPECT_EQ(FailedAssertion([&] { queue.ReplaceFront(P(1)); }), "pos != NULL");
    ExpectList(queue, {});
}

}  // namespace
