#include "orvel/Files/ORVFile.h"
#include "tests/QXAlpha/Engine/Events/EventTestSupport.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

#include <algorithm>
#include <memory>
#include <string>

TEST_F(EventTest, ANewActionRunsTwiceInItsFirstTick)
{
    Load("plan 1\nthen 0 1\nplan 1\nthen 50 3\n");
    Tick(4);
    std::vector<std::pair<int, int>> calls;  // tick, ticks of the slot
    for (const ActionCall& call : m_Event.m_Calls)
        calls.push_back({call.nTick, call.nTicks});
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_EQ(m_Event.GetObject(0)->nKind, -1) << "freed at its call with ticks 3";
    EXPECT_EQ(m_Event.GetPlan(1)->nLiveObject, 0);
}

TEST_F(EventTest, AFullPoolDropsTheStartAndThePlanGoesOn)
{
    // 150 starts of a never-ending action, then a marker: the pool holds 149.
    std::string strPlans = "plan 0\nthen 0 1\nplan 1\n";
    for (int i = 0; i < 150; ++i)
        strPlans += "then 60\n";
    strPlans += "then 3\n";
    Load(strPlans);
    Tick(1);
    EXPECT_EQ(m_Event.GetPlan(1)->nLiveObject, 149);
    EXPECT_EQ(m_Event.GetObject(148)->nKind, TEST_DO_FOREVER);
    EXPECT_EQ(m_Event.GetObject(149)->nKind, -1) << "the spare slot stays free";
    EXPECT_EQ(m_Event.GetPlan(1)->nRunCount, 1) << "the plan reached its end";
    EXPECT_EQ(std::count_if(m_Event.m_Calls.begin(), m_Event.m_Calls.end(),
                            [](const ActionCall& a_Call) { return a_Call.nSlot == 149; }),
              0);
}

TEST_F(EventTest, AWaitForActionsPassesTheTickAfterTheyFreeThemselves)
{
    struct Case {
        int nFreeAt;  // the action frees itself at its call with these ticks
        int nMarker;  // the tick in which the plan's next command runs
    };
    // At ticks 0 (start), 1 (same tick) and 2 (next tick); the wait passes one tick later, except
    // for an action that is gone before the wait is reached.
    for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(c.nFreeAt);
        m_Event.Destroy();
        m_Event.m_Calls.clear();
        m_Event.m_nTick = 0;
        Load("plan 0\nthen 0 1\nplan 1\nthen 50 " + std::to_string(c.nFreeAt) + "\nthen 1\nthen 70 3 1\n");
        Tick(4);
        EXPECT_EQ(FirstTickOf(TEST_DO_ADD), c.nMarker);
    }
}

TEST_F(EventTest, ActionsOutliveAnEndedPlan)
{
    Load("plan 1\nthen 0 1\nplan 1\nthen 50 3\nthen 3\n");
    Tick(1);
    EXPECT_EQ(m_Event.GetPlan(1)->nRunCount, 1);
    EXPECT_EQ(m_Event.GetObject(0)->nKind, TEST_DO_FINITE) << "the end leaves the action running";
    Tick(2);
    EXPECT_EQ(m_Event.GetObject(0)->nKind, -1);
    EXPECT_EQ(m_Event.GetPlan(1)->nLiveObject, 0);
}

TEST_F(EventTest, FreeingAFreeSlotCountsNothingOff)
{
    Load("plan 0\nthen 0 1\nplan 1\nthen 60\nthen 60\n");
    Tick(1);
    m_Event.FreeObject(0);
    m_Event.FreeObject(0);
    EXPECT_EQ(m_Event.GetPlan(1)->nLiveObject, 1);
}

// Slots never used belong to no plan: freeing one counts nothing off plan 0.
TEST_F(EventTest, FreeingANeverUsedSlotCountsNothingOffPlanZero)
{
    Load("plan 0\nthen 0 1\nplan 1\nthen 60\n");
    m_Event.GetPlan(0)->nLiveObject = 0;
    EXPECT_EQ(m_Event.GetObject(5)->nPlan, -1);
    m_Event.FreeObject(5);
    EXPECT_EQ(m_Event.GetPlan(0)->nLiveObject, 0);
    EXPECT_EQ(m_Event.GetPlan(1)->nLiveObject, 0);
}

TEST_F(EventTest, FlushRunsTheOwnerWithWaitsPassingAtOnce)
{
    QXGameObj2 owner(nullptr, 0);
    auto* pEvent = new TestEvent(&owner, &owner);
    pEvent->Create(2000, 150, 10);
    CFILE* pFile = Cfopen(WriteFile("flush.bin", datagen::AssemblePlans("plan 0\nthen 0 1\nplan 1\nthen 2 500\n"
                                                                        "then 50 2\nthen 1\nthen 70 4 1\n"))
                              .c_str(),
                          "rb");
    pEvent->LoadPlans(pFile);
    Cfclose(pFile);
    owner.ProcessTree();
    EXPECT_EQ(pEvent->GetRunningCount(), 1);
    pEvent->Flush();
    EXPECT_EQ(pEvent->GetRunningCount(), 0);
    EXPECT_EQ(pEvent->m_pSwitch[4], 1);
    EXPECT_EQ(pEvent->GetSkipWait(), 0);
    EXPECT_LT(pEvent->m_Calls.size(), 10u) << "a handful of ticks, not 500";
}

// A flush passes a wait that was counting; the plan's next run waits its whole time again.
TEST_F(EventTest, AFlushedWaitLeavesNothingToTheNextRun)
{
    // Plan 1 waits 5 ticks, then adds 1 to switch 3; it starts again whenever it has ended.
    Load("plan 0\nthen 0 1\nplan 0\nthen 2 5\nthen 70 3 1\n");
    Tick(3);  // armed in tick 1, counted in ticks 2 and 3
    m_Event.Flush();
    EXPECT_EQ(m_Event.m_pSwitch[3], 1);
    EXPECT_EQ(m_Event.GetRunningCount(), 0);
    // Armed again in tick 4, counted in ticks 5 to 9: the marker runs in tick 10.
    m_Event.m_Calls.clear();
    Tick(7);
    EXPECT_EQ(FirstTickOf(TEST_DO_ADD), 10);
}

TEST_F(EventTest, FlushGivesUpOnAPlanThatNeverEnds)
{
    Load("plan 0\nthen 0 1\nplan 1\nthen 60\nthen 1\n");
    Tick(1);
    m_Event.Flush();  // no owner: the object runs itself
    EXPECT_EQ(m_Event.GetRunningCount(), 1);
    EXPECT_EQ(m_Event.GetObject(0)->nTicks, 2 + QXEvent::MAX_FLUSH_TICKS);
    EXPECT_EQ(m_Event.GetSkipWait(), 0);
}

TEST_F(EventTest, ATakenSlotStartsWithEmptyWorkWords)
{
    Load("plan 0\nthen 3\n");
    int nSlot = m_Event.AllocObject(TEST_DO_FOREVER, 0, nullptr);
    QXEventObject* pObject = m_Event.GetObject(nSlot);
    int nMarker = 0;
    pObject->temp1.pObject = &nMarker;
    pObject->temp2.nValue = -5;
    pObject->temp3.fValue = 0.25f;
    pObject->temp4.nValue = intptr_t{1} << 40;  // a pointer-sized number keeps all its bits
    EXPECT_EQ(pObject->temp1.Get<int>(), &nMarker);
    EXPECT_EQ(pObject->temp4.nValue, intptr_t{1} << 40);
    m_Event.FreeObject(nSlot);

    ASSERT_EQ(m_Event.AllocObject(TEST_DO_FINITE, 0, nullptr), nSlot);
    for (const QXEventWord* pWord : {&pObject->temp1, &pObject->temp2, &pObject->temp3, &pObject->temp4}) {
        EXPECT_EQ(pWord->pObject, nullptr);
        EXPECT_EQ(pWord->nValue, 0);
        EXPECT_EQ(pWord->fValue, 0.0f);
    }
}

namespace {

// Counts its deletions.
struct Counted {
    explicit Counted(int* a_pDeleted) : pDeleted(a_pDeleted) {}
    ~Counted() { ++*pDeleted; }
    int* pDeleted;
};

}  // namespace

TEST_F(EventTest, AnObjectAWordOwnsGoesWithItsActionOrWithTheActions)
{
    Load("plan 0\nthen 3\n");
    int nDeleted = 0;
    int nMarker = 0;
    const int nSlot = m_Event.AllocObject(TEST_DO_FOREVER, 0, nullptr);
    QXEventObject* pObject = m_Event.GetObject(nSlot);
    Counted* pOwned = pObject->temp2.Own(std::make_unique<Counted>(&nDeleted));
    EXPECT_EQ(pObject->temp2.Get<Counted>(), pOwned);
    EXPECT_TRUE(pObject->temp2.OwnsObject());
    pObject->temp3.pObject = &nMarker;  // only borrowed: freeing leaves it alone
    m_Event.FreeObject(nSlot);
    EXPECT_EQ(nDeleted, 1);
    EXPECT_EQ(pObject->temp2.pObject, nullptr);
    EXPECT_EQ(pObject->temp3.pObject, &nMarker);
    m_Event.FreeObject(nSlot);  // a free slot has nothing left to delete
    EXPECT_EQ(nDeleted, 1);

    // Actions still running when the event object lets its actions go.
    for (int i = 0; i < 2; ++i) {
        const int nLive = m_Event.AllocObject(TEST_DO_FOREVER, 0, nullptr);
        m_Event.GetObject(nLive)->temp4.Own(std::make_unique<Counted>(&nDeleted));
    }
    m_Event.Destroy();
    EXPECT_EQ(nDeleted, 3);
}
