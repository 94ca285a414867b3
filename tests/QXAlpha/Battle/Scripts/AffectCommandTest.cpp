// The effect scripts' conditions and the commands of hits and script control: hits on the
// characters of a target kind, switches, child scripts and their nesting, the end of a script, an
// unknown command, and a parent script deleted while its child still runs.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <sstream>
#include <string>

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "tests/QXAlpha/Battle/Scripts/AffectTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

// The plan texts below name these scripts by bare number: "then 4 6" starts kChild and "then 4 5"
// starts kScript, so a changed constant needs changed texts.
constexpr int32_t kScript = 5;
constexpr int32_t kChild = 6;

class AffectCommandTest : public AffectTest {
protected:
    // A controller script of the plans, enabled; a_nTicks ticks of the scene follow.
    QXBtlAffect* Run(const std::string& a_strPlans, int a_nTicks, TestAffectChr* a_pOwner = nullptr)
    {
        WritePlans(kScript, a_strPlans);
        // The caller owns the returned script and deletes it, even after the script has ended and
        // left its list. When an assertion fails during a tick nothing is returned, and the script
        // has to be fetched from the list it was added to.
        QXBtlAffect* pAffect = Start(kScript, a_pOwner);
        EXPECT_EQ(pAffect->CreateObjects(), 1);
        pAffect->Enable();
        // With 0 ticks the script is enabled but none of its plans has run, which suits tests that
        // call its methods directly.
        for (int i = 0; i < a_nTicks; ++i)
            Tick();
        return pAffect;
    }

    // Three characters targeted by the caster (serials 2 to 4) and by the controller's command, one
    // friendly (serial 5) in both.
    TestAffectChr& MakeBattle()
    {
        TestAffectChr& caster = MakeHostChr(0, QXBT_PARTY, 1);
        MakeHostChr(1, QXBT_ENEMY, 2);
        MakeHostChr(2, QXBT_ENEMY, 3);
        MakeHostChr(3, QXBT_ENEMY, 4);
        MakeHostChr(1, QXBT_PARTY, 5);
        // Both commands get the same serials, so a script with an owner and one run by the
        // controller resolve a target kind against equal data and differ only in which kinds they
        // can answer.
        for (QXCommandWorkInfo* pCmd : {&caster.GetCommandWorkInfo(), &Dealer().Command}) {
            pCmd->nTarget = 3;
            for (int32_t i = 0; i < 3; ++i)
                pCmd->Target[i] = 2 + i;
            pCmd->Friendly[0] = 5;
            pCmd->nFriendly = 1;
        }
        return caster;
    }

    // The serial must belong to a character made by MakeHostChr: the cast relies on that type, and
    // a null from FindActor would be dereferenced.
    TestAffectChr& Actor(int32_t a_nSerial) { return static_cast<TestAffectChr&>(*Dealer().FindActor(a_nSerial)); }
};

QXEventCommand If(int32_t a_nKind, std::initializer_list<int32_t> a_Words)
{
    // Zeroed first, so parameters that are not given read as 0. The words are copied without a
    // bound and must fit into nParam.
    QXEventCommand item{};
    item.nKind = a_nKind;
    std::copy(a_Words.begin(), a_Words.end(), item.nParam);
    return item;
}

TEST_F(AffectCommandTest, ConditionsReadSwitchesAndTargetKinds)
{
    TestAffectChr& caster = MakeBattle();
    QXBtlAffect* pEnd = Run("plan 0\n", 0);
    QXBtlAffect* pMine = Run("plan 0\n", 0, &caster);
    // Different indices and values in the two sets of switches show which one a condition reads:
    // kind 100 finds the 5 in the script's switch 10, kind 101 the 3 in the event's switch 7.
    pEnd->m_pSwitch[10] = 5;
    g_pEvent->m_pSwitch[7] = 3;
    struct Case {
        QXBtlAffect* pAffect;
        QXEventCommand item;
        int nHolds;
    };
    // For kinds 100 and 101 the parameters are switch, operator and value. A switch out of range
    // or an unknown operator makes the condition fail quietly, whereas the switch commands assert
    // on a bad index. Kind 200 holds when the target kind names somebody; the command has one
    // friendly, so kind 11 fails.
    const Case cases[] = {
        {pEnd, If(0, {}), 1},
        {pEnd, If(100, {10, 0, 5}), 1},
        {pEnd, If(100, {10, 3, 4}), 1},
        {pEnd, If(100, {10, 5, 5}), 0},
        {pEnd, If(100, {10, 6, 5}), 0},  // no such operator
        {pEnd, If(100, {2000, 0, 0}), 0},
        {pEnd, If(100, {-1, 0, 0}), 0},
        {pEnd, If(101, {7, 0, 3}), 1},
        {pEnd, If(101, {7, 1, 3}), 0},
        {pEnd, If(101, {5000, 0, 0}), 0},
        {pEnd, If(200, {1}), 1},
        {pEnd, If(200, {QXBAT_TARGETS_BUT_FIRST}), 0},  // the controller cannot answer it
        {pMine, If(200, {QXBAT_TARGETS_BUT_FIRST}), 1},
        {pEnd, If(200, {11}), 0},  // a second friendly
        {pEnd, If(200, {17}), 0},
        {pEnd, If(99, {}), 0},
    };
    for (const Case& c : cases) {
        QXEventCommand item = c.item;
        EXPECT_EQ(c.pAffect->CheckIf(&item), c.nHolds) << item.nKind << " " << item.nParam[0] << " " << item.nParam[1];
    }
    QXEventCommand none = If(200, {QXBAT_NONE});
    // Asking for no target kind at all is an assertion, unlike kind 17, which merely does not
    // hold.
    EXPECT_EQ(FailedAssertion([&] { pEnd->CheckIf(&none); }), "target != QXBAT_NONE");
    // Condition 0 holds while timer 0 has counted nothing.
    QXEventCommand timer = If(0, {});
    // This condition is the same as the first row of the table, which held because the timer had
    // not run yet. One counted tick is enough to turn it false.
    pEnd->StartTimer(0);
    pEnd->TickTimers();
    EXPECT_EQ(pEnd->CheckIf(&timer), 0);
    delete pEnd;
    delete pMine;
}

TEST_F(AffectCommandTest, ComputedSwitchesDivideTowardZeroAndKeepTheirValueForNoQuotient)
{
    struct Case {
        int32_t nStart, nOp, nValue, nExpected;
    };
    // Operators 0 to 3 add, subtract, multiply and divide; operator 4 leaves the 5 as it was. -7 /
    // 2 gives -3, not -4, and 9 / 0 keeps 9. The last two rows overflow int32_t, which is
    // undefined in plain signed C++ arithmetic: INT_MAX + 1 has to wrap to INT_MIN, and INT_MIN /
    // -1 has to keep its value.
    const Case cases[] = {
        {-7, 3, 2, -3},
        {7, 3, -2, -3},
        {9, 3, 0, 9},
        {5, 0, 4, 9},
        {5, 1, 7, -2},
        {6, 2, -3, -18},
        {5, 4, 3, 5},
        {INT_MAX, 0, 1, INT_MIN},
        {INT_MIN, 3, -1, INT_MIN},
    };
    std::ostringstream plans;
    plans << "plan 0\nthen 0 1\nplan 1\n";
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Commands 100 and 101 set and compute the script's own switch, 102 and 103 do the same
        // for the event's. The nine cases use switches 10 to 18 and 30 to 38, so no case
        // overwrites another.
        plans << "then 100 " << 10 + i << " " << c.nStart << "\nthen 101 " << 10 + i << " " << c.nOp << " " << c.nValue
              << "\n";
        plans << "then 102 " << 30 + i << " " << c.nStart << "\nthen 103 " << 30 + i << " " << c.nOp << " " << c.nValue
              << "\n";
    }
    QXBtlAffect* pAffect = Run(plans.str(), 1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(pAffect->m_pSwitch[10 + i], cases[i].nExpected) << i;
        EXPECT_EQ(g_pEvent->m_pSwitch[30 + i], cases[i].nExpected) << i;
        // The script's switch of the same index stays 0, which shows that commands 102 and 103
        // wrote to the event alone.
        EXPECT_EQ(pAffect->m_pSwitch[30 + i], 0) << i;
    }
    delete pAffect;
}

TEST_F(AffectCommandTest, ARandomSwitchOfOneChoiceIsAlwaysZero)
{
    std::ostringstream plans;
    plans << "plan 0\nthen 0 1\nplan 1\n";
    // The 7 is written first so that a 0 afterwards proves the draw stored its result; an
    // untouched switch would be 0 as well.
    for (int i = 0; i < 20; ++i)
        plans << "then 100 " << i << " 7\nthen 104 " << i << " 1\n";
    // Forty draws from three choices must yield 0, 1 and 2 and nothing else. If the draws are
    // even, the chance of missing one value is about 3 x (2/3)^40, less than one in a million.
    for (int i = 20; i < 60; ++i)
        plans << "then 104 " << i << " 3\n";
    QXBtlAffect* pAffect = Run(plans.str(), 1);
    std::set<int32_t> drawn;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(pAffect->m_pSwitch[i], 0) << i;
    for (int i = 20; i < 60; ++i)
        drawn.insert(pAffect->m_pSwitch[i]);
    EXPECT_EQ(drawn, (std::set<int32_t>{0, 1, 2}));
    delete pAffect;
}

TEST_F(AffectCommandTest, SwitchCommandsRequireTheirSwitchAndAChoice)
{
    const std::pair<const char*, const char*> cases[] = {
        {"then 104 1 0", "nValue > 0"},
        {"then 104 2000 2", "nSwitch >= 0 && nSwitch < m_nSwitch"},
        {"then 100 -1 2", "nSwitch >= 0 && nSwitch < m_nSwitch"},
        {"then 101 2000 0 1", "nSwitch >= 0 && nSwitch < m_nSwitch"},
        {"then 102 2000 1", "nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch"},
        {"then 103 -5 0 1", "nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch"},
    };
    for (const auto& [szThen, szAssert] : cases) {
        QXBtlAffect* pAffect = nullptr;
        EXPECT_EQ(FailedAssertion([&] { pAffect = Run(std::string("plan 0\nthen 0 1\nplan 1\n") + szThen + "\n", 1); }),
                  szAssert)
            << szThen;
        // The failed assertion leaves Run before it returns, so pAffect is still null and the
        // script is reached through the controller's list.
        delete Dealer().List.Affects.back();
    }
}

TEST_F(AffectCommandTest, AHitSendsTheCastersRecordWithTheMethodToEveryCharacterOfTheKind)
{
    TestAffectChr& caster = MakeBattle();
    caster.MakeAttack(1, &caster.GetSendHit());
    // Set to a value other than the 5 in the plan, so the receivers' 5 can only come from the
    // command. The power is left alone and must arrive unchanged.
    caster.GetSendHit().nMethod = 2;
    const int32_t nPower = caster.GetSendHit().nPower;
    ASSERT_GT(nPower, 0);
    QXBtlAffect* pAffect = Run("plan 0\nthen 0 1\nplan 1\nthen 800 1 5\nthen 800 17 6\n", 1, &caster);
    for (int32_t nSerial : {2, 3, 4}) {
        EXPECT_EQ(Actor(nSerial).GetRecvHit().nMethod, 5) << nSerial;
        EXPECT_EQ(Actor(nSerial).GetRecvHit().nPower, nPower) << nSerial;
        EXPECT_EQ(Actor(nSerial).GetRecvHit().nAttacker, 1) << nSerial;
        EXPECT_EQ(Actor(nSerial).GetNextAction().nKind, QXBCA_HIT) << nSerial;
    }
    // Kind 17 names nobody: nothing is sent, not even the method.
    EXPECT_EQ(caster.GetSendHit().nMethod, 5);
    EXPECT_EQ(Actor(5).GetNextAction().nKind, QXFCA_NONE);
    EXPECT_EQ(pAffect->GetRunningCount(), 0);
    delete pAffect;

    // Kind 15 answers 0 characters and trips the assertion, while kind 17 above answers -1 and is
    // skipped. Methods 9 and -1 lie on either side of the allowed range.
    const std::pair<const char*, const char*> failures[] = {
        {"then 800 15 1", "nChr != 0"},
        {"then 800 2 9", "QXDM_SLASH <= method && QXDM_MAGIC >= method"},
        {"then 800 2 -1", "QXDM_SLASH <= method && QXDM_MAGIC >= method"},
    };
    for (const auto& [szThen, szAssert] : failures) {
        EXPECT_EQ(FailedAssertion([&] { Run(std::string("plan 0\nthen 0 1\nplan 1\n") + szThen + "\n", 1, &caster); }),
                  szAssert)
            << szThen;
        // A script with an owner is listed by that owner and not by the controller, so the one
        // left behind by the assertion is the last in the caster's list.
        delete caster.GetAffectList().back();
    }
}

TEST_F(AffectCommandTest, AHitInAControllerScriptIsSkippedWithAWarning)
{
    MakeBattle();
    MessageBoxRecorder boxes;
    QXBtlAffect* pAffect = Run("plan 0\nthen 0 1\nplan 1\nthen 800 1 3\nthen 8\n", 1);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Affect Hit Without Attacker"), std::string::npos);
    for (int32_t nSerial : {2, 3, 4})
        EXPECT_EQ(Actor(nSerial).GetNextAction().nKind, QXFCA_NONE) << nSerial;
    EXPECT_TRUE(Dealer().List.Affects.empty());  // it went on to its end
    // Reaching its end took the script off the list but did not free it.
    delete pAffect;
}

TEST_F(AffectCommandTest, AnUnknownCommandEndsItsActionWithOneWarning)
{
    MessageBoxRecorder boxes;
    // Command 999 counts as finished once it has warned, so the commands after it still run and
    // the 8 ends the script. Command 1, which waits for a child, passes at once here because there
    // is none.
    WritePlans(kScript, "plan 0\nthen 0 1\nplan 1\nthen 999\nthen 203\nthen 1\nthen 8\n");
    EXPECT_EQ(Play(Start(kScript)), 2);  // ready at once, then one tick runs it all
    EXPECT_TRUE(Dealer().List.Affects.empty());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Unknown Affect Command [ 999 ]"), std::string::npos);
}

TEST_F(AffectCommandTest, AChildScriptRunsForTheSameOwnerAndItsParentWaitsForIt)
{
    TestAffectChr& caster = MakeBattle();
    WritePlans(kChild, "plan 0\nthen 0 1\nplan 1\nthen 2 2\nthen 8\n");
    QXBtlAffect* pParent = Run("plan 0\nthen 0 1\nplan 1\nthen 4 6\nthen 1\nthen 8\n", 1, &caster);
    // The child was made, loaded and enabled in that tick; its plans start in the next one.
    ASSERT_EQ(caster.GetAffectList().size(), 2u);
    // Scripts are listed in the order they were started: the parent is entry 0, its child entry 1.
    QXBtlAffect* pChild = caster.GetAffectList()[1];
    EXPECT_EQ(pChild->m_pParent, pParent);
    EXPECT_EQ(pChild->m_pOwnerChr, &caster);
    EXPECT_EQ(pChild->GetNesting(), 1);
    EXPECT_EQ(pChild->IsEnabled(), 1);
    EXPECT_EQ(pChild->GetRunningCount(), 0);
    // The child's "then 2 2" sets the timing: its plans start in this tick, the next two are its
    // wait, and it ends in the one after those.
    Tick();
    EXPECT_EQ(pChild->GetRunningCount(), 1);
    Tick();
    Tick();
    EXPECT_EQ(caster.GetAffectList().size(), 2u);  // the child still waits
    Tick();
    // The child's end; the parent's command sees it in the same tick and lets it go.
    EXPECT_EQ(caster.GetAffectList(), std::vector<QXBtlAffect*>{pParent});
    EXPECT_EQ(pParent->FindChild(QXOID_BTLAFFECT), nullptr);
    Tick();
    // The parent needed one more tick after its child was gone, because its command 8 starts only
    // once command 1 has finished.
    EXPECT_TRUE(caster.GetAffectList().empty());
    delete pParent;
}

TEST_F(AffectCommandTest, AScriptThatEndsBeforeItsChildLastsUntilTheChildHasEnded)
{
    WritePlans(kChild, "plan 0\nthen 0 1\nplan 1\nthen 2 10\nthen 8\n");
    WritePlans(kScript, "plan 0\nthen 0 1\nplan 1\nthen 4 6\nthen 8\n");
    // Nothing in the parent's plans waits for the child, so Play would return 2 if the parent went
    // at its own end. The expected 14 is 1 + 1 + 1 + 10 + 1.
    QXBtlAffect* pParent = Start(kScript);
    // Ready at once, the parent's end and the child's start on the next tick, the child's plans
    // from the tick after, its wait of ten ticks and its end.
    EXPECT_EQ(Play(pParent), 14);
    EXPECT_EQ(Dealer().List.nAdded, 2);
}

TEST_F(AffectCommandTest, AScriptStartingItselfNestsEightDeepAndThenUnwinds)
{
    MessageBoxRecorder boxes;
    WritePlans(kScript, "plan 0\nthen 0 1\nplan 1\nthen 4 5\nthen 1\nthen 8\n");
    EXPECT_GT(Play(Start(kScript), 200), 0);
    // The first script has nesting 0 and the deepest MAX_NESTING, which makes one script more than
    // the constant. The deepest one's attempt to start another is refused with the single warning;
    // its wait then has no child to wait for, so it ends and each parent follows in turn.
    EXPECT_EQ(Dealer().List.nAdded, 1 + QXBtlAffect::MAX_NESTING);
    EXPECT_EQ(Dealer().List.nDeepest, QXBtlAffect::MAX_NESTING);
    EXPECT_TRUE(Dealer().List.Affects.empty());
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Nested Too Deep"), std::string::npos);
}

TEST_F(AffectCommandTest, AScriptStartingChildrenWithoutWaitingStopsAtSixtyFourPlayers)
{
    MessageBoxRecorder boxes;
    // The wait of 1000 ticks outlasts the 100 ticks run below, so no child ends and makes room for
    // another.
    WritePlans(kChild, "plan 0\nthen 0 1\nplan 1\nthen 2 1000\nthen 8\n");
    QXBtlAffect* pParent = Run("plan 0\nthen 0 1\nplan 0\nthen 4 6\n", 100);
    // The limit counts the parent along with its children, since the list holds both. The refusal
    // is reported once for the whole run.
    EXPECT_EQ(Dealer().List.Affects.size(), static_cast<size_t>(QXBtlAffect::MAX_FAMILY));
    EXPECT_EQ(pParent->GetFamilySize(), QXBtlAffect::MAX_FAMILY);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Too Many Affect Scripts [ 6 ]"), std::string::npos);
    // Deleting the parent takes its running children with it, which is why the list is empty
    // afterwards without any further delete.
    delete pParent;
    EXPECT_TRUE(Dealer().List.Affects.empty());
}

TEST_F(AffectCommandTest, AParentDeletedWhileItsChildRunsLeavesNoPointerToTheChild)
{
    datagen::EffectScript child;
    // The child gets a model because a model hangs on the level: the level's child count then
    // tells whether the child's objects were really released.
    child.Table(datagen::EFFECT_MODELS) = {{1, kBattleFigure}};
    child.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 2 1000\nthen 8\n");
    WriteScript(kChild, child);
    QXBLevel* pLevel = m_pDealer->GetLevel();
    // Taken before any owner exists. With an owner the count rises by 2, the owner itself and the
    // child's model, and falls back to 1 above this value; without one it goes from 1 above to
    // this value.
    const int nLevelChildren = pLevel->m_nChild;
    for (bool bOwner : {false, true}) {
        TestAffectChr* pOwner = bOwner ? &MakeHostChr(0, QXBT_PARTY, 1) : nullptr;
        // Returns a copy, so each call is a fresh snapshot of the list. bOwner is tested first
        // because pOwner is null in the controller's round.
        const auto Listed = [&] { return bOwner ? pOwner->GetAffectList() : Dealer().List.Affects; };
        // Three ticks: the first starts the child, the second starts its plans, and in the third
        // it is in its long wait.
        QXBtlAffect* pParent = Run("plan 0\nthen 0 1\nplan 1\nthen 4 6\nthen 1\nthen 8\n", 3, pOwner);
        ASSERT_EQ(Listed().size(), 2u);
        EXPECT_EQ(Listed()[1]->GetRunningCount(), 1);
        EXPECT_EQ(pLevel->m_nChild, nLevelChildren + (bOwner ? 2 : 1));
        // The owner gives up on the parent as the victory skip does: off the list, released, gone.
        if (bOwner)
            pOwner->RemoveAffect(pParent);
        else
            Dealer().List.Remove(pParent);
        pParent->ReleaseObjects();
        delete pParent;
        // Only the parent was taken off by hand, so an empty list means the child's entry went
        // along with the parent.
        EXPECT_TRUE(Listed().empty());
        EXPECT_EQ(pLevel->m_nChild, nLevelChildren + (bOwner ? 1 : 0));  // the child's model went too
        EXPECT_EQ(m_pDealer->FindChild(QXOID_BTLAFFECT), nullptr);
        if (pOwner != nullptr) {
            EXPECT_EQ(pOwner->FindChild(QXOID_BTLAFFECT), nullptr);
        }
        // Further ticks walk the scene and the lists again, and would reach the child if one of
        // them still held a pointer to it.
        Tick();
        Tick();
    }
}

}  // namespace
