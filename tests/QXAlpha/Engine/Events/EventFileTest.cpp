/*
 * Checks which plan files and saved states the event object accepts. Images come from the datagen
 * plan writer or are put together word by word, then go through a file into LoadPlans or Load.
 * Damaged images must throw and leave no plans behind; sound ones must bring back plans, switches
 * and timers. The hand-made images repeat the binary layout, so a change to the saved format has
 * to be made here too.
 */
#include "tests/QXAlpha/Engine/Events/EventTestSupport.h"
#include "tests/support/AssertionText.h"

#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

#include <fstream>

namespace {

// Lays each value out as four bytes, lowest first: 2 becomes 02 00 00 00. The cast to unsigned
// comes before the shift so that negative words such as -5 also split into their plain bit
// pattern.
std::vector<uint8_t> Words(std::initializer_list<int32_t> a_Words)
{
    std::vector<uint8_t> bytes;
    for (int32_t nWord : a_Words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(nWord) >> (8 * i)));
    return bytes;
}

}  // namespace

TEST_F(EventTest, PlanFilesThatDoNotHoldUpAreRefused)
{
    struct Case {
        const char* szWhat;
        std::vector<uint8_t> bytes;
        const char* szMessage;
    };
    // Two plans announced, one written: the second plan's first word is missing.
    std::vector<uint8_t> truncated = datagen::AssemblePlans("plan 0\nthen 0 0\n");
    // The plan count is the first word, lowest byte first, so this one byte turns 1 into 2.
    truncated[0] = 2;
    // The word images hold the plan count, then the first plan's run limit, If count and Then
    // count: {1, 0, 50, 0} is one plan claiming 50 Ifs with no bytes behind them. In the last case
    // the loop is indirect: plan 1 calls plan 2, whose second command calls plan 1.
    const Case cases[] = {
        {"plan count beyond the file", Words({1000000, 0, 0, 0}), "The plan count does not fit the file."},
        {"If count beyond the file", Words({1, 0, 50, 0}), "An If list does not fit the file."},
        {"Then count beyond the file", Words({1, 0, 0, 0x7fffffff}), "A Then list does not fit the file."},
        {"a plan missing", truncated, "The file ends inside a record."},
        {"top-level plan out of range", datagen::AssemblePlans("plan 0\nthen 0 2\nplan 0\n"),
         "A command names a plan outside the plan list."},
        {"negative top-level plan", datagen::AssemblePlans("plan 0\nthen 9 -1\nplan 0\n"),
         "A command names a plan outside the plan list."},
        {"subroutine out of range", datagen::AssemblePlans("plan 0\nthen 0 1\nplan 0\nthen 0 7\n"),
         "A command names a plan outside the plan list."},
        {"plan calls itself", datagen::AssemblePlans("plan 0\nthen 0 1\nplan 0\nthen 0 1\n"), "A plan calls itself."},
        {"plans call each other",
         datagen::AssemblePlans("plan 0\nthen 0 1\nplan 0\nthen 0 2\nplan 0\nthen 70 1 1\nthen 0 1\n"),
         "A plan calls itself."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        TestEvent event;
        CFILE* pFile = Cfopen(WriteFile("bad.bin", c.bytes).c_str(), "rb");
        std::vector<std::string> messages;
        // Caught by hand because the messages are compared below and the file must be closed after
        // a throw as well.
        try {
            event.LoadPlans(pFile);
        } catch (const SystemError& e) {
            messages = e.GetMessages();
        }
        Cfclose(pFile);
        // Stops the test before the two lookups below if a message is missing, which also covers a
        // load that did not throw.
        ASSERT_EQ(messages.size(), 2u);
        // rfind from position 0 can only match at the very start, so this is a prefix test.
        EXPECT_EQ(messages[0].rfind("Event Plan Error : ", 0), 0u);
        EXPECT_EQ(messages[1], c.szMessage);
        EXPECT_EQ(event.GetPlanCount(), 0);
        EXPECT_EQ(event.m_pPlan, nullptr);
    }
}

TEST_F(EventTest, PlansMayShareSubroutinesAndLeaveThemUnlisted)
{
    // Two plans call plan 3, which calls nothing; plan 4 is never listed: no loop.
    Load("plan 0\nthen 0 1\nthen 0 2\nplan 1\nthen 0 3\nplan 1\nthen 0 3\nplan 0\nthen 70 6 1\nplan 0\nthen 0 3\n");
    EXPECT_EQ(m_Event.GetPlanCount(), 5);
    Tick(1);
    // Plans 1 and 2 each call plan 3 once, and each call adds 1 to switch 6.
    EXPECT_EQ(m_Event.m_pSwitch[6], 2);
}

TEST_F(EventTest, StateRoundTripsAndAnEmptyPlanListStillReadsSwitchesAndTimers)
{
    TestEvent saved;
    // 30 switches, no action slots and 3 timers. The slot count has to be 0, because Save asserts
    // it, as the end of this test shows.
    saved.Create(30, 0, 3);
    CFILE* pPlans = Cfopen(WriteFile("plans.bin", datagen::AssemblePlans("plan 0\nthen 0 1\nplan 4\nif 100 2 1 0\n"
                                                                         "then 2 5\nthen 70 1 1\n"))
                               .c_str(),
                           "rb");
    saved.LoadPlans(pPlans);
    Cfclose(pPlans);
    saved.m_pSwitch[2] = 1;
    saved.m_pSwitch[29] = -7;
    saved.StartTimer(2);
    // One tick after the start, so timer 2 is saved with nTicks 1.
    saved.TickTimers();
    // The run state is set by hand, mostly to differing values, so that words read back in the
    // wrong order show up. The wait count 3 has to stay within the target 5, or Load would refuse
    // the file.
    QXEventPlan* pPlan = saved.GetPlan(1);
    pPlan->bRunning = 1;
    pPlan->nRunCount = 2;
    pPlan->nPC = 1;
    pPlan->nWaitTarget = 5;
    pPlan->nWaitCount = 3;
    pPlan->nStore1 = 11;
    pPlan->nStore2 = 12;

    const std::string strState = (m_Temp.Path() / "state.sav").string();
    CFILE* pOut = Cfopen(strState.c_str(), "wb");
    saved.Save(pOut);
    Cfclose(pOut);

    CFILE* pIn = Cfopen(strState.c_str(), "rb");
    m_Event.Load(pIn);
    Cfclose(pIn);
    ASSERT_EQ(m_Event.GetPlanCount(), 2);
    const QXEventPlan& plan = *m_Event.GetPlan(1);
    EXPECT_EQ(plan.nID, 1);
    EXPECT_EQ(plan.nMaxRun, 4);
    EXPECT_EQ(plan.nIf, 1);
    EXPECT_EQ(plan.pIf[0].nParam[0], 2);
    ASSERT_EQ(plan.nThen, 2);
    EXPECT_EQ(plan.pThen[1].nKind, 70);
    EXPECT_EQ((std::vector<int>{plan.nStore1, plan.bRunning, plan.nRunCount, plan.nPC, plan.nWaitTarget,
                                plan.nLiveObject, plan.nWaitCount, plan.nStore2}),
              (std::vector<int>{11, 1, 2, 1, 5, 0, 3, 12}));
    EXPECT_EQ(m_Event.GetRunningCount(), 1) << "the saved running plan counts";
    ASSERT_EQ(m_Event.m_nSwitch, 30);
    EXPECT_EQ(m_Event.m_pSwitch[29], -7);
    ASSERT_EQ(m_Event.m_nTimer, 3);
    EXPECT_EQ(m_Event.m_pTimer[2].bRunning, 1);
    EXPECT_EQ(m_Event.m_pTimer[2].nTicks, 1);

    // No plans: the switches and timers are read all the same.
    const std::string strEmpty = WriteFile("empty.sav", Words({0, 2, 5, 6, 1, 1, 9}));
    TestEvent empty;
    CFILE* pEmpty = Cfopen(strEmpty.c_str(), "rb");
    empty.Load(pEmpty);
    Cfclose(pEmpty);
    EXPECT_EQ(empty.GetPlanCount(), 0);
    ASSERT_EQ(empty.m_nSwitch, 2);
    EXPECT_EQ(empty.m_pSwitch[1], 6);
    ASSERT_EQ(empty.m_nTimer, 1);
    EXPECT_EQ(empty.m_pTimer[0].nTicks, 9);

    // A saved object must have no action slots.
    TestEvent busy;
    busy.Create(0, 5, 0);
    // Reopening the state file for writing empties it, which is fine here because m_Event has
    // already read it.
    CFILE* pBusy = Cfopen(strState.c_str(), "wb");
    EXPECT_EQ(FailedAssertion([&] { busy.Save(pBusy); }), "m_nObject == 0");
    Cfclose(pBusy);
}

TEST_F(EventTest, StateFilesThatDoNotHoldUpAreRefused)
{
    // One plan whose program counter lies past its two commands.
    std::vector<uint8_t> bytes = Words({1, 0, 0, 0, 2});
    const std::vector<uint8_t> items = datagen::WritePlanBlock({{0, {}, {{2, {1}}, {70, {1, 1}}}}});
    // A command takes 15 words, or 60 bytes, so the last 120 bytes are the two commands. The
    // block's own header is left out because the state header above replaces it.
    bytes.insert(bytes.end(), items.end() - 120, items.end());
    // Eight run-state words, of which the fourth is the program counter, 5; then no switches and
    // no timers.
    const std::vector<uint8_t> tail = Words({0, 1, 0, 5, 0, 0, 0, 0, 0, 0});
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    TestEvent event;
    CFILE* pFile = Cfopen(WriteFile("bad.sav", bytes).c_str(), "rb");
    EXPECT_THROW(event.Load(pFile), SystemError);
    Cfclose(pFile);
    EXPECT_EQ(event.GetPlanCount(), 0);
}

// Damaged run-state words of a saved plan: live actions (a saved object has none) or a timed wait
// that could never pass.
TEST_F(EventTest, StateFilesWithRunStatesThatCannotBeAreRefused)
{
    struct Case {
        const char* szWhat;
        int32_t nWaitTarget, nLive, nWaitCount;
        bool bRefused;
    };
    // A counter from 0 up to and including the target loads, so 5 of 5 passes and 6 of 5 does not.
    // The live action count must be exactly 0.
    const Case cases[] = {
        {"a wait counting", 5, 0, 3, false},
        {"a wait at its target", 5, 0, 5, false},
        {"live actions", 0, 1, 0, true},
        {"live actions below 0", 0, -1, 0, true},
        {"a negative target", -5, 0, 0, true},
        {"a negative counter", 5, 0, -2000000000, true},
        {"a counter past the target", 5, 0, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // Plan 0 lists plan 1, which waits at its first command (a wait of 5).
        std::vector<uint8_t> bytes = Words({2, 0, 0, 0, 1});
        const auto item = [&bytes](int32_t a_nKind, int32_t a_nWord) {
            // Kind, first parameter and 13 zero words make up the 15 words of a command.
            const std::vector<uint8_t> words = Words({a_nKind, a_nWord, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            bytes.insert(bytes.end(), words.begin(), words.end());
        };
        const auto append = [&bytes](const std::vector<uint8_t>& a_Words) {
            bytes.insert(bytes.end(), a_Words.begin(), a_Words.end());
        };
        item(0, 1);
        // Plan 0's run state is all zero, so a refusal can only come from plan 1.
        append(Words({0, 0, 0, 0, 0, 0, 0, 0}));
        // Plan 1's header: ID 1, run limit 0, no Ifs, two Thens.
        append(Words({1, 0, 0, 2}));
        item(2, 5);
        item(70, 1);
        // Run-state order: nStore1, bRunning, nRunCount, nPC, nWaitTarget, nLiveObject,
        // nWaitCount, nStore2. The plan is marked running at command 0.
        append(Words({0, 1, 0, 0, c.nWaitTarget, c.nLive, c.nWaitCount, 0}));
        append(Words({0, 0}));  // no switches, no timers
        TestEvent event;
        CFILE* pFile = Cfopen(WriteFile("run.sav", bytes).c_str(), "rb");
        if (c.bRefused) {
            EXPECT_THROW(event.Load(pFile), SystemError);
            EXPECT_EQ(event.GetPlanCount(), 0);
        } else {
            event.Load(pFile);
            EXPECT_EQ(event.GetPlan(1)->nWaitCount, c.nWaitCount);
        }
        Cfclose(pFile);
    }
}
