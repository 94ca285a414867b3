/*
 * Checks how an event object runs its plans and keeps its arrays. The plan tests write small
 * scripts as text, load them through the fixture and count ticks; marker actions add to switches,
 * so the switch values show which commands ran and when. Plan 0 is the root: its calls start other
 * plans and go straight on, while a call in another plan holds its caller until the subroutine
 * ends. The last two tests need no plans.
 */
#include "tests/QXAlpha/Engine/Events/EventTestSupport.h"
#include "tests/support/AssertionText.h"

TEST_F(EventTest, TimedWaitsArmCountAndPass)
{
    // The marker action (kind 70) runs in the tick after the wait has counted its ticks; a wait of
    // 0 or less passes in the same tick.
    struct Case {
        int nWait;
        int nTick;  // in which the marker runs
    };
    // A positive wait n puts the marker in tick n + 2: a wait of 3 is reached in tick 1 and the
    // marker runs in tick 5.
    for (const Case& c : {Case{1, 3}, Case{3, 5}, Case{0, 1}, Case{-4, 1}}) {
        SCOPED_TRACE(c.nWait);
        TestEvent& event = m_Event;
        // Load creates the arrays anew and Create asserts that none exist, so those of the
        // previous case must go first. The call list and tick number belong to TestEvent and are
        // reset by hand.
        event.Destroy();
        event.m_Calls.clear();
        event.m_nTick = 0;
        Load("plan 0\nthen 0 1\nplan 1\nthen 2 " + std::to_string(c.nWait) + "\nthen 70 5 1\n");
        Tick(8);
        EXPECT_EQ(FirstTickOf(TEST_DO_ADD), c.nTick);
        EXPECT_EQ(event.m_pSwitch[5], 1);
    }
}

TEST_F(EventTest, MaxRunsLimitsHowOftenAPlanRuns)
{
    // Plan 1 (max 2) and plan 2 (no limit) each add 1 to their switch per run.
    Load(
        "plan 0\nthen 0 1\nthen 0 2\n"
        "plan 2\nthen 70 1 1\n"
        "plan 0\nthen 70 2 1\n");
    // Plan 0 still reaches its second call once plan 1 has used up its two runs, so six ticks give
    // 2 and 6.
    Tick(6);
    EXPECT_EQ(m_Event.m_pSwitch[1], 2);
    EXPECT_EQ(m_Event.GetPlan(1)->nRunCount, 2);
    EXPECT_EQ(m_Event.m_pSwitch[2], 6) << "a plan without a limit runs again in each tick";
    EXPECT_EQ(m_Event.GetRunningCount(), 0);
}

TEST_F(EventTest, ConditionsAndTheEnabledFlagGateStartsOnly)
{
    // Plan 1 starts when switch 3 >= 2, then waits 2 ticks and adds to switch 4.
    Load(
        "plan 0\nthen 0 1\n"
        "plan 0\nif 100 3 2 4\nthen 2 2\nthen 70 4 1\n");
    Tick(2);
    EXPECT_FALSE(m_Event.GetPlan(1)->bRunning);
    m_Event.m_pSwitch[3] = 2;
    Tick(1);
    EXPECT_TRUE(m_Event.GetPlan(1)->bRunning);
    m_Event.m_bEnable = 0;
    // The plan started in tick 3, so its wait of 2 puts the marker in tick 6, the last of these
    // three.
    Tick(3);
    EXPECT_EQ(m_Event.m_pSwitch[4], 1) << "a running plan goes on while starts are off";
    Tick(3);
    EXPECT_EQ(m_Event.m_pSwitch[4], 1) << "no new start";
    m_Event.Enable();
    // Switch 3 still holds 2, so the plan starts in the first of these ticks and marks in the
    // fourth.
    Tick(4);
    EXPECT_EQ(m_Event.m_pSwitch[4], 2);
}

TEST_F(EventTest, SubroutinesWaitForTheirPlan)
{
    // Plan 1 calls plan 2, which waits for switch 9 == 1 and then waits 1 tick; plan 1 then marks.
    Load(
        "plan 0\nthen 0 1\n"
        "plan 1\nthen 0 2\nthen 70 8 1\n"
        "plan 0\nif 100 9 1 0\nthen 2 1\nthen 70 7 1\n");
    Tick(3);
    EXPECT_EQ(m_Event.m_pSwitch[8], 0) << "the call waits while the plan's conditions fail";
    m_Event.m_pSwitch[9] = 1;
    Tick(1);
    EXPECT_EQ(m_Event.m_pSwitch[7], 0);
    // Plan 2 started one tick ago; its wait of 1 puts its marker in its third tick, the last of
    // these.
    Tick(2);
    EXPECT_EQ(m_Event.m_pSwitch[7], 1);
    EXPECT_EQ(m_Event.m_pSwitch[8], 1) << "the caller goes on in the tick its subroutine ends";
}

TEST_F(EventTest, ACallOfAPlanAtItsMaxRunsWaitsForEver)
{
    Load(
        "plan 0\nthen 0 1\n"
        "plan 1\nthen 0 2\nthen 70 8 1\n"
        "plan 1\nthen 70 7 1\n");
    // Uses up plan 2's single run beforehand, so the call from plan 1 can never start it.
    m_Event.GetPlan(2)->nRunCount = 1;
    Tick(5);
    EXPECT_EQ(m_Event.m_pSwitch[8], 0);
    EXPECT_EQ(m_Event.m_pSwitch[7], 0);
    EXPECT_TRUE(m_Event.GetPlan(1)->bRunning);
}

TEST_F(EventTest, EndStopsThePlanAndKeepsTheFiredFlag)
{
    Load(
        "plan 0\nthen 0 1\n"
        "plan 1\nthen 70 1 1\nthen 3\nthen 70 2 1\n");
    // Starting the plan outside a tick lets the running count be seen before any command has run.
    EXPECT_EQ(m_Event.EvaluateAll(), 1);
    EXPECT_EQ(m_Event.GetRunningCount(), 1) << "a start through EvaluateAll is counted";
    Tick(1);
    EXPECT_EQ(m_Event.m_pSwitch[1], 1);
    EXPECT_EQ(m_Event.m_pSwitch[2], 0);
    EXPECT_EQ(m_Event.IsFired(), 1) << "an end command leaves the flag";
    EXPECT_EQ(m_Event.GetRunningCount(), 0);
    EXPECT_EQ(m_Event.GetPlan(1)->nRunCount, 1);
    EXPECT_EQ(m_Event.GetPlan(1)->nPC, 0);

    // Reaching the end of the list clears the flag.
    m_Event.Destroy();
    Load("plan 0\nthen 0 1\nplan 0\nthen 70 1 1\n");
    EXPECT_EQ(m_Event.EvaluateAll(), 1);
    Tick(1);
    EXPECT_EQ(m_Event.IsFired(), 0);
    EXPECT_EQ(m_Event.GetRunningCount(), 0);
}

TEST(QXEventCompare, Operators)
{
    struct Case {
        int nA, nB, nOp, nResult;
    };
    // Operators 2 and 4 hold for equal values, 3 and 5 do not; numbers outside 0 to 5 give 0.
    const Case cases[] = {{3, 5, 0, 0}, {5, 5, 0, 1}, {3, 5, 1, 1}, {5, 3, 1, 0}, {5, 5, 2, 1},
                          {3, 5, 2, 1}, {6, 5, 2, 0}, {6, 5, 3, 1}, {5, 5, 3, 0}, {5, 5, 4, 1},
                          {4, 5, 4, 0}, {3, 5, 5, 1}, {5, 5, 5, 0}, {3, 5, 6, 0}, {3, 5, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(QXEvent::Compare(c.nA, c.nB, c.nOp), c.nResult) << c.nA << " " << c.nB << " op " << c.nOp;
}

TEST(QXEventArrays, CreateAndTheirPreconditions)
{
    TestEvent event;
    event.Create(2000, 0, 0);
    EXPECT_EQ(event.m_nSwitch, 2000);
    EXPECT_EQ(event.m_nObject, 0);
    EXPECT_EQ(event.m_pObject, nullptr);
    EXPECT_EQ(FailedAssertion([&] { event.Create(5, 0, 0); }), "m_pSwitch == NULL");
    // A count of 0 leaves that array alone, so the switches of the first call survive beside the
    // new slots and timers. An unused slot has kind -1.
    event.Create(0, 3, 2);
    EXPECT_EQ(event.GetObject(2)->nKind, -1);
    EXPECT_EQ(FailedAssertion([&] { event.Create(0, 3, 0); }), "m_pObject == NULL");
    EXPECT_EQ(FailedAssertion([&] { event.Create(0, 0, 2); }), "m_pTimer == NULL");
    EXPECT_EQ(FailedAssertion([&] { event.ProcessPlans(); }), "m_pPlan != NULL");
    EXPECT_EQ(FailedAssertion([&] { event.Flush(); }), "m_pPlan != NULL");

    event.StartTimer(1);
    event.TickTimers();
    event.TickTimers();
    event.StopTimer(1);
    // Timer 1 is stopped by now, so this third tick is not counted.
    event.TickTimers();
    EXPECT_EQ(event.m_pTimer[1].nTicks, 2);
    EXPECT_EQ(event.m_pTimer[0].nTicks, 0);
    event.m_pSwitch[7] = 4;
    event.ClearSwitches();
    EXPECT_EQ(event.m_pSwitch[7], 0);
    event.Destroy();
    EXPECT_EQ(FailedAssertion([&] { event.StartTimer(0); }), "m_pTimer != NULL");
    EXPECT_EQ(FailedAssertion([&] { event.GetObject(0); }), "m_pObject != NULL");
}
