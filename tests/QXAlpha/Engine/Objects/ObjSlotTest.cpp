// The slot table of one kind on its own: holders, copies, the free routines and the lookups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjSlot.h"
#include "tests/support/AssertionText.h"

namespace {

struct TRecord {
    int32_t nKey = 0;
    int32_t nData = 0;
};

class ObjSlotTest : public ::testing::Test {
protected:
    ObjSlotTest()
        : m_Table([this](TRecord* p) { m_Freed.push_back("obj " + std::to_string(p->nKey)); },
                  [this](TRecord* p) { m_Freed.push_back("copy " + std::to_string(p->nKey)); })
    {
        m_Table.Init(3, 4);
    }

    // What a kind's load does: the slot's record for the first holder, a copy for the others.
    TRecord* Take(int32_t a_nKey)
    {
        const int32_t nSlot = m_Table.GetObjSlot(a_nKey);
        TRecord* pObj = m_Table.SlotObj(nSlot);
        if (m_Table.IsShared(nSlot))
            return m_Table.AdoptCopy(std::make_unique<TRecord>(*pObj));
        pObj->nData = a_nKey * 10 + 1;
        return pObj;
    }

    QXObjSlot<TRecord> m_Table;
    std::vector<std::string> m_Freed;
};

TEST_F(ObjSlotTest, SecondHolderGetsACopyThatOutlivesTheFirst)
{
    TRecord* pFirst = Take(7);
    TRecord* pSecond = Take(7);
    EXPECT_EQ(pFirst, m_Table.SlotObj(0));
    EXPECT_NE(pSecond, pFirst);
    EXPECT_EQ(m_Table.GetRef(0), 2u);
    EXPECT_EQ(m_Table.IsShared(0), 1);
    m_Table.PutObjSlot(pFirst);
    EXPECT_EQ(m_Table.GetRef(0), 1u);
    EXPECT_EQ(m_Table.IsShared(0), 0);
    EXPECT_TRUE(m_Freed.empty());
    EXPECT_EQ(pSecond->nData, 71);
    m_Table.PutObjSlot(pSecond);
    EXPECT_EQ(m_Freed, (std::vector<std::string>{"copy 7", "obj 7"}));
    EXPECT_EQ(m_Table.GetRef(0), 0u);
    EXPECT_EQ(m_Table.GetCopyCount(), 0u);
}

TEST_F(ObjSlotTest, ReloadTakesTheLowestFreeSlot)
{
    TRecord* p5 = Take(5);
    TRecord* p6 = Take(6);
    m_Table.PutObjSlot(p5);
    TRecord* p8 = Take(8);
    EXPECT_EQ(p8, m_Table.SlotObj(0));  // 5's old slot
    m_Table.PutObjSlot(p6);
    TRecord* pAgain = Take(5);
    EXPECT_EQ(pAgain, m_Table.SlotObj(1));  // not its former slot 0, which 8 holds
    EXPECT_EQ(pAgain->nKey, 5);
}

TEST_F(ObjSlotTest, KeyZeroIsAResourceLikeAnyOther)
{
    // Slots never used have key 0 too; only the count tells a held 0 from a free slot.
    TRecord* pZero = Take(0);
    EXPECT_EQ(pZero, m_Table.SlotObj(0));
    TRecord* pCopy = Take(0);
    EXPECT_EQ(m_Table.GetRef(0), 2u);
    EXPECT_EQ(m_Table.GetRef(1), 0u);
    m_Table.PutObjSlot(pCopy);
    m_Table.PutObjSlot(pZero);
    EXPECT_EQ(m_Freed, (std::vector<std::string>{"copy 0", "obj 0"}));
}

TEST_F(ObjSlotTest, GiveBackMatchesOnlySlotsInUse)
{
    // A kind that keys its records itself (after GetObjFreeSlot) can hold key 9 in slot 1 while
    // slot 0, freed, still shows the stale key 9. Giving slot 1's record back must reach slot 1.
    TRecord* pOld = Take(9);
    const int32_t nSlot = m_Table.GetObjFreeSlot();
    ASSERT_EQ(nSlot, 1);
    m_Table.SlotObj(nSlot)->nKey = 9;
    m_Table.PutObjSlot(pOld);
    EXPECT_EQ(m_Table.SlotObj(0)->nKey, 9);
    m_Freed.clear();
    m_Table.PutObjSlot(m_Table.SlotObj(nSlot));
    EXPECT_EQ(m_Table.GetRef(0), 0u);
    EXPECT_EQ(m_Table.GetRef(1), 0u);
    EXPECT_EQ(m_Freed, (std::vector<std::string>{"obj 9"}));
}

TEST_F(ObjSlotTest, DestroyGivesEveryUsedSlotBackOnce)
{
    Take(1);
    Take(1);
    Take(2);
    m_Table.Destroy();
    // Slot 0 had two holders: counted down once, so its data stay; slot 1 is freed. The copy of
    // the second holder goes with its own free routine first.
    EXPECT_EQ(m_Freed, (std::vector<std::string>{"copy 1", "obj 2"}));
    EXPECT_EQ(m_Table.GetCopyCount(), 0u);
    EXPECT_FALSE(m_Table.IsInitialized());
    m_Table.Init(3, 2);  // the table can be sized again
    EXPECT_EQ(m_Table.GetSlotCount(), 2u);
}

TEST_F(ObjSlotTest, FreeSlotIsTheFirstWithNoHolder)
{
    Take(1);
    EXPECT_EQ(m_Table.GetObjFreeSlot(), 1);
    EXPECT_EQ(m_Table.GetObjFreeSlot(), 2);
    EXPECT_EQ(m_Table.GetRef(1), 1u);
    EXPECT_EQ(m_Table.SlotObj(1)->nKey, 0);  // the key is not written
}

TEST_F(ObjSlotTest, PreconditionsNameTheirExpression)
{
    EXPECT_EQ(FailedAssertion([&] { m_Table.Init(3, 4); }), "m_pObjSlot == NULL");
    EXPECT_EQ(FailedAssertion([&] { m_Table.SlotObj(-1); }), "a_nSlot >= 0");
    EXPECT_EQ(FailedAssertion([&] { m_Table.SlotObj(4); }), "static_cast<uint32_t>(a_nSlot) < m_nObjSlot");
    EXPECT_EQ(FailedAssertion([&] { m_Table.IsShared(4); }), "static_cast<uint32_t>(a_nSlot) < m_nObjSlot");
    QXObjSlot<TRecord> empty(nullptr, nullptr);
    EXPECT_EQ(FailedAssertion([&] { empty.Init(3, 0); }), "a_nSlot > 0");
}

using ObjSlotDeathTest = ObjSlotTest;

TEST_F(ObjSlotDeathTest, RunningOutOfSlotsIsCritical)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int32_t key = 10; key < 14; ++key)
        Take(key);
    EXPECT_EXIT(Take(14), ::testing::ExitedWithCode(1), "Object Slot Not Found! - GetObjSlot\\[ 3 \\]");
    EXPECT_EXIT(m_Table.GetObjFreeSlot(), ::testing::ExitedWithCode(1),
                "Object Slot Not Found! - GetObjFreeSlot\\[ 3 \\]");
    TRecord stranger{99, 0};
    EXPECT_EXIT(m_Table.PutObjSlot(&stranger), ::testing::ExitedWithCode(1),
                "Object Slot Not Found! - PutObjSlot\\[ 3 \\]");
}

}  // namespace
