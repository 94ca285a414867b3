// The battle's commands: move ranges and walking costs, targeting lists and marks, the act key with
// its combo and Apocalypse windows, the AI's decisions, and AI battles run through the state machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "tests/QXAlpha/Battle/Commands/BattleCommandTestSupport.h"

namespace {

// TP 10 and 11 pin the rounding: 3 x 10 / 30 is exactly 1 tile, while 3 x 11 / 30 = 1.1 already
// gives 2. With Dex 100 and TP 14, 5 x 14 / 30 = 2.33 gives 3.
TEST_F(BattleCommandTest, TheMoveRangeShrinksWithTheTPSpentToTheNextWholeTile)
{
    struct Case {
        int32_t nDex, nTP, nTiles;
    };
    // Dex / 20 tiles at full TP, ceil(tiles x TP / max TP) below it.
    const Case cases[] = {{60, 30, 3}, {60, 15, 2}, {60, 10, 1}, {60, 11, 2}, {100, 14, 3}, {100, 30, 5}};
    MakeCommandBattle(1);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    for (const Case& c : cases) {
        chr.Param().m_Dex = c.nDex;
        // The range of the previous case has to go, or the count of one below would not hold.
        m_pBLevel->ClearRanges();
        m_pBattle->SetCurActor(&chr);
        m_pBattle->ClearCommand();
        chr.SetTP(c.nTP);
        m_pBattle->ShowMoveRange();
        ASSERT_EQ(m_pBLevel->GetRangeCount(), 1);
        EXPECT_EQ(m_pBLevel->GetRange(0).nKey, QXBRK_MOVE);
        EXPECT_EQ(m_pBLevel->GetRange(0).nTiles, c.nTiles) << "Dex " << c.nDex << " TP " << c.nTP;
        EXPECT_EQ(m_pBattle->IsRangeShown(), 1);
    }
}

// The walking cost comes from the distance to where the turn began, not from the path walked.
// Going out to 25 and back to 0 therefore restores the full graph, the ready state and the marked
// enemy.
TEST_F(BattleCommandTest, WalkingBackToTheOriginCostsNothingAgain)
{
    MakeCommandBattle(2);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    TestBChr& enemy = Put(1, QXBT_ENEMY, {0, -20, 0});
    BeginTurn(chr);
    EXPECT_EQ(m_Menu.TPGraph.back(), 100);
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), &enemy);
    // 15 units are two tiles of the three a full TP buys: two actions of the three.
    chr.SetLocation(15, 0, kAboveFloor);
    // The position is set directly, so the targeting has to be rebuilt by hand before the graph
    // and the target are read again.
    m_pBattle->BuildTargeting();
    EXPECT_EQ(m_Menu.TPGraph.back(), 33);
    EXPECT_EQ(m_pBattle->IsTargetingReady(), 1);
    // Three tiles: the whole TP, nothing left for the act.
    chr.SetLocation(25, 0, kAboveFloor);
    m_pBattle->BuildTargeting();
    EXPECT_EQ(m_Menu.TPGraph.back(), 0);
    EXPECT_EQ(m_pBattle->IsTargetingReady(), 0);
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), nullptr);
    chr.SetLocation(0, 0, kAboveFloor);
    m_pBattle->BuildTargeting();
    EXPECT_EQ(m_Menu.TPGraph.back(), 100);
    EXPECT_EQ(m_pBattle->IsTargetingReady(), 1);
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), &enemy);
}

TEST_F(BattleCommandTest, CandidatesAreListedNearestFirstAndEqualDistancesKeepSlotOrder)
{
    MakeCommandBattle(5);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    // Serials are the Put index plus one. Serial 4 stands 10 units away and comes first; 2 and 3
    // tie at 20. Swapping their sides in the second round shows that the tie is settled by slot
    // and not by position.
    for (const float fSide : {1.0f, -1.0f}) {
        Put(1, QXBT_ENEMY, {20 * fSide, 0, 0});
        Put(2, QXBT_ENEMY, {-20 * fSide, 0, 0});
        Put(3, QXBT_ENEMY, {0, 10, 0});
        Put(4, QXBT_PARTY, {0, -12, 0});  // a friend: not hostile
        m_pBLevel->AttachRange(&chr, 0, 0, 0, &chr, QXBRK_ABILITY, QXBRS_CIRCLE, 3, 0);
        QXBChr* found[QX_BTL_MAX_ACTOR] = {};
        const int32_t n = m_pBattle->FindTargetsInArea(&chr, QXBRK_ABILITY, QXBRS_CIRCLE, found, QX_BTL_MAX_ACTOR);
        EXPECT_EQ(Serials({found, found + std::max(n, 0)}), (std::vector<int32_t>{4, 2, 3})) << fSide;
        // Three candidates do not fit in two places. The answer is -1 and not a shortened list,
        // which is also why the count above is held at 0 or more before it is used as a length.
        EXPECT_EQ(m_pBattle->FindTargetsInArea(&chr, QXBRK_ABILITY, QXBRS_CIRCLE, found, 2), -1);
        m_pBLevel->ClearRanges();
        for (int32_t nSerial = 2; nSerial <= 5; ++nSerial) {
            // The slot is emptied after the delete because FindActor is what supplies the pointer.
            // Left filled, it would hand out a dead character in the next round.
            delete m_pBattle->FindActor(nSerial);
            m_pBattle->Place(nullptr, nSerial);
        }
    }
}

TEST_F(BattleCommandTest, AFriendlyAbilityListsTheActorFirstAndNoHostile)
{
    MakeCommandBattle(4, {{0, {kHeal}}});
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    BeginTurn(chr);
    // With nobody else placed, the actor is its own candidate.
    EXPECT_EQ(Serials(m_pBattle->GetTargetingList()), std::vector<int32_t>{1});
    EXPECT_EQ(chr.GetFriendlyIcon()->IsHidden(), 0);
    m_pBLevel->ClearRanges();
    Put(1, QXBT_ENEMY, {0, 5, 0});
    Put(2, QXBT_GUEST, {0, -15, 0});
    Put(3, QXBT_PARTY, {10, 0, 0});
    BeginTurn(chr);
    // The order is by distance: the actor at 0, serial 4 at 10, serial 3 at 15. The enemy is
    // nearer than both at 5 units and still stays out.
    EXPECT_EQ(Serials(m_pBattle->GetTargetingList()), (std::vector<int32_t>{1, 4, 3}));
    // This ability leaves no single target marked, so the list alone says who is meant. The faces
    // below follow the list's order, 40 plus the serial less one.
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), nullptr);
    EXPECT_EQ(m_Menu.Faces, (std::vector<int32_t>{40, 43, 42}));
}

TEST_F(BattleCommandTest, TabCyclesTheMarkedTargetThroughTheListAndBack)
{
    MakeCommandBattle(4);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    TestBChr& a = Put(1, QXBT_ENEMY, {0, -10, 0});
    BeginTurn(chr);
    m_pBattle->OnKey(nullptr, kTab, 0, 0);
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), &a) << "one target: nothing changes";
    m_pBLevel->ClearRanges();
    TestBChr& b = Put(2, QXBT_ENEMY, {15, 0, 0});
    TestBChr& c = Put(3, QXBT_ENEMY, {0, 20, 0});
    BeginTurn(chr);
    // Distances are 10, 15 and 20, so the list runs a, b, c and the third Tab wraps to a. Each
    // pass checks first and presses afterwards, which makes the first entry the target marked by
    // BeginTurn itself.
    const std::vector<QXBChr*> order{&a, &b, &c, &a};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(m_pBattle->GetCurTargetActor(), order[i]) << i;
        // Exactly one icon may show at a time: marking the next target has to hide the icon of the
        // one before.
        for (QXBChr* pChr : {&a, &b, &c})
            EXPECT_EQ(pChr->GetEnemyIcon()->IsHidden() == 0, pChr == order[i]) << i;
        m_pBattle->OnKey(nullptr, kTab, 0, 0);
    }
}

TEST_F(BattleCommandTest, ASingleTargetAbilityAfterAnAllTargetOneMarksItsTarget)
{
    MakeCommandBattle(3, {{0, {kBlast, kStrike}}});
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    TestBChr& a = Put(1, QXBT_ENEMY, {0, -10, 0});
    Put(2, QXBT_ENEMY, {15, 0, 0});
    BeginTurn(chr);
    // The blast is the first ability and marks nobody, so a mark seen later can only come from the
    // change of ability.
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), nullptr);
    // The ability list's row of slot 1: the same candidates, now one to mark.
    m_pBattle->OnAbilityChoice(nullptr, 71, 262, 271);
    // The choice merely asks for a state, and no states run here, so the two steps that take over
    // the new ability are called directly, setup before targeting.
    m_pBattle->SetupAbility();
    m_pBattle->BuildTargeting();
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), &a);
    m_pBattle->OnKey(nullptr, kSpace, 0, 0);
    // Two enemies are in the list, but the command takes just the marked one, serial 2.
    EXPECT_EQ(m_pBattle->GetCommand().nTarget, 1);
    EXPECT_EQ(m_pBattle->GetCommand().Target[0], 2);
}

// The second press is the one that varies: 12 can still lead to the perfect link, 14 lands without
// it, and 15 is already refused. Each action costs 10 of the 30 TP, so the links leave 20, 10 or
// 0.
TEST_F(BattleCommandTest, ComboPressesLandOnlyInsideTheirWindows)
{
    struct Case {
        std::vector<int32_t> Presses;
        // The perfect sound counts once for a whole combo and not per press: two presses at 0 and
        // 12 give none.
        int32_t nLanded, nRefused, nPerfect;
        int32_t nKey;  // the ability executed
        int32_t nTPLeft;
    };
    const Case cases[] = {
        // All three inside the perfect windows: link 3 for the whole TP.
        {{0, 12, 21}, 3, 0, 1, kLink3, 0},
        // Inside the wide windows, not the perfect ones: link 2.
        {{0, 14, 21}, 3, 0, 0, kLink2, 10},
        // The second press is late: it misses, the combo fails with the first ability.
        {{0, 16, 21}, 1, 1, 0, kStrike, 20},
        // The first tick after the second press's window is late too; the third lands unmarked.
        {{0, 15, 21}, 1, 1, 0, kStrike, 20},
        // A missing third press: the window times out, link 1.
        {{0, 12}, 2, 0, 0, kLink1, 20},
    };
    for (const Case& c : cases) {
        MakeCommandBattle(2);
        TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -10, 0});
        BeginTurn(chr);
        PressAt(c.Presses);
        const std::string strAt = "presses at " + std::to_string(c.Presses[1]);
        EXPECT_EQ(Count(567), c.nLanded) << strAt;
        EXPECT_EQ(Count(568), c.nRefused) << strAt;
        EXPECT_EQ(Count(569), c.nPerfect) << strAt;
        // The tick of a press is kept even when the press was refused or came after the combo had
        // failed. Only a press that was never made reads -1.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(m_pBattle->GetComboTime(static_cast<int32_t>(i)), i < c.Presses.size() ? c.Presses[i] : -1);
        // The link replaces the key to execute while the base key keeps the ability it grew from.
        // AfterAction relies on that difference to return to the plain ability.
        EXPECT_EQ(m_pBattle->GetCommand().Key, c.nKey) << strAt;
        EXPECT_EQ(m_pBattle->GetCommand().BaseKey, kStrike) << strAt;
        EXPECT_EQ(m_pBattle->GetCommand().nTarget, 1) << strAt;
        EXPECT_EQ(chr.GetTP(), c.nTPLeft) << strAt;
        m_pBattle->AfterAction();
        EXPECT_EQ(m_pBattle->GetCommand().Key, kStrike);
        EXPECT_EQ(m_pBattle->IsComboActive(), 0);
        // Each case builds its own battle, so no TP, press times or sounds carry over into the
        // next one.
        EndBattle();
    }
}

TEST_F(BattleCommandTest, ActKeyWithoutAnAbilityIsRefusedWithTheMissSound)
{
    MakeCommandBattle(2, {{0, {}}});
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    Put(1, QXBT_ENEMY, {0, -10, 0});
    BeginTurn(chr);
    EXPECT_EQ(m_pBattle->GetCommand().Key, -1);
    // An enemy is in reach and the targeting is ready, so the refusal below can only be due to the
    // missing ability.
    EXPECT_EQ(m_pBattle->IsTargetingReady(), 1);
    m_pBattle->OnKey(nullptr, kSpace, 0, 0);
    // The whole sound list is compared: the press must not sound as landed as well as refused.
    EXPECT_EQ(m_pCmd->Sounds, std::vector<int32_t>{568});
    EXPECT_EQ(chr.GetTP(), 30);
}

TEST_F(ApocalypseTest, TheLastPressAtTheLateMarginKeepsGradeThreeAndOneTickLaterGivesTwo)
{
    // With every grade-2 window granting a bonus, only grade 3 executes at once.
    struct Case {
        int32_t nLast;
        bool bBonus;
    };
    // The two cases are one tick apart, the last tick of grade 3 and the first of grade 2. The
    // chance of 100 turns the second into a granted bonus, which makes the grade visible.
    for (const Case c :
         {Case{kApocalypseLimit - kApocalypseLate, false}, Case{kApocalypseLimit - kApocalypseLate + 1, true}}) {
        TestBChr& chr = Start(100);
        PressAt({0, 5, 10, c.nLast});
        if (c.bBonus) {
            EXPECT_EQ(Count(581), 1) << c.nLast;
            EXPECT_EQ(m_pBattle->IsBonusRetry(), 1);
            // A granted bonus puts the execution off: no targets are set and the TP is still
            // whole.
            EXPECT_EQ(m_pBattle->GetCommand().nTarget, 0);
            EXPECT_EQ(chr.GetTP(), 30);
        } else {
            EXPECT_EQ(Count(581), 0) << c.nLast;
            EXPECT_EQ(Count(578), 1);
            EXPECT_EQ(m_pBattle->GetCommand().Key, kApocalypse);
            EXPECT_EQ(m_pBattle->GetCommand().BaseKey, kCharge);
            // Executing spends one action, 10 TP, but at this point the gauge has not been
            // touched.
            EXPECT_EQ(chr.GetApocalypse(), kFullGauge);
            EXPECT_EQ(chr.GetTP(), 20);
        }
        EXPECT_EQ(Count(576), 4);
        EndBattle();
    }
}

TEST_F(ApocalypseTest, ABonusChanceOfZeroNeverGrantsAWindow)
{
    TestBChr& chr = Start(0);
    // The lowest draw against a chance of zero. If a draw equal to the chance counted as a hit, a
    // window would be granted here.
    m_pCmd->nBonusDraw = 0;
    PressAt({0, 5, 10, kApocalypseLimit - 1});
    EXPECT_EQ(Count(581), 0);
    EXPECT_EQ(m_pBattle->IsBonusRetry(), 0);
    // A grade-2 finish without a bonus executes at once, as grade 3 does, for one action.
    EXPECT_EQ(m_pBattle->GetCommand().Key, kApocalypse);
    EXPECT_EQ(chr.GetTP(), 20);
}

TEST_F(ApocalypseTest, AGrantedBonusWindowReopensAfterItsDelay)
{
    Start(100);
    PressAt({0, 5, 10, kApocalypseLimit - 1});
    ASSERT_EQ(m_pBattle->IsBonusRetry(), 1);
    // Seven ticks leave the window closed and the eighth opens it, so the delay is pinned from
    // both sides.
    for (int i = 0; i < 7; ++i)
        m_pBattle->TickKeyWindows();
    EXPECT_EQ(m_pBattle->IsApocalypseActive(), 0);
    m_pBattle->TickKeyWindows();
    EXPECT_EQ(m_pBattle->IsApocalypseActive(), 1);
    // The presses account for four of these sounds; the fifth comes with the reopening, as no key
    // was pressed since.
    EXPECT_EQ(Count(576), 5);
}

// Pressing stops after the second press, so the window runs out. The command falls back to the
// charge ability, and both gauge and TP drop to zero. Free TP does not soften this penalty.
TEST_F(ApocalypseTest, AMissingPressTakesAllTPEvenWithFreeTP)
{
    for (const bool bFree : {false, true}) {
        TestBChr& chr = Start(0);
        if (bFree)
            m_pBattle->OnKey(nullptr, 48, 0, 0);
        EXPECT_EQ(m_pBattle->IsFreeTP(), bFree ? 1 : 0);
        PressAt({0, 5});
        EXPECT_EQ(Count(580), 1) << bFree;
        EXPECT_EQ(m_pBattle->GetCommand().Key, kCharge);
        EXPECT_EQ(chr.GetApocalypse(), 0);
        EXPECT_EQ(m_Menu.Gauge, 0);
        EXPECT_EQ(chr.GetTP(), 0);
        EndBattle();
    }
}

// The keys' changes of a record the game's rule takes are made, at the ends too, and no refusal
// sounds: the rule weighs no element value, so it has none to refuse.
TEST_F(BattleCommandTest, ElementKeysStayWithinZeroAndTheLargestElementValue)
{
    MakeCommandBattle(1);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    // No faces and no footsteps: the fixture has no files for them.
    chr.Param().m_TalkFace = chr.Param().m_TurnFace = -1;
    chr.Param().m_Word[QX_CHAR_WORD_WALK] = chr.Param().m_Word[QX_CHAR_WORD_WALK + 1] = -1;
    // A precondition of the whole check: the record has to be one the rule accepts before the keys
    // are tried.
    ASSERT_EQ(QXFindChrFault(chr.GetChrParam()), QXCHR_USABLE);
    m_pBattle->SetCurActor(&chr);
    chr.SetElement(0, 30);
    chr.SetElement(1, 32740);
    // One press adds 50 to each element: 30 becomes 80, 0 becomes 50, and 32740 would pass the top
    // and stops at 32767.
    m_pBattle->OnKey(nullptr, kSixUp, 0, 0);
    EXPECT_EQ(chr.GetElement(0), 80);
    EXPECT_EQ(chr.GetElement(1), 32767);
    EXPECT_EQ(chr.GetElement(2), 50);
    EXPECT_EQ(Count(568), 0);
    // Two presses take off 50 each. Element 0 goes 80, 30, 0 and element 1 goes 32767, 32717,
    // 32667, while element 2 is at 0 after the first and must not go below it.
    m_pBattle->OnKey(nullptr, kSevenUp, 0, 0);
    m_pBattle->OnKey(nullptr, kSevenUp, 0, 0);
    EXPECT_EQ(chr.GetElement(0), 0);
    EXPECT_EQ(chr.GetElement(1), 32667);
    EXPECT_EQ(chr.GetElement(2), 0);
    EXPECT_EQ(Count(568), 0);
}

// At exactly 180 units the member is out of reach and the actor waits; at 179 it is reachable and
// the actor walks towards it, hence the positive x.
TEST_F(BattleCommandTest, AHostileCountsOnlyStrictlyInsideTheActorsReach)
{
    MakeCommandBattle(2);
    TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
    TestBChr& member = Put(1, QXBT_PARTY, {180, 0, 0});  // Dex 60: 3 tiles of 60 units
    m_pBattle->SetCurActor(&chr);
    QXBtlAI& ai = *m_pBattle->GetAI();
    EXPECT_FALSE(ai.FindReachable());
    QXCommandWorkInfo info;
    ai.Decide(info);
    EXPECT_EQ(info.Type, QXCWT_WAIT);
    member.SetLocation(179, 0, kAboveFloor);
    EXPECT_TRUE(ai.FindReachable());
    ai.Decide(info);
    EXPECT_EQ(info.Type, QXCWT_MOVE);
    EXPECT_GT(info.MoveTo.x, 0.0f);
}

// A later ability has to win on both counts. In the second case the later one is dearer but
// weaker, so the first stays; with 10 TP the two-action one drops out for its price.
TEST_F(BattleCommandTest, TheAIPrefersALaterAbilityOnlyWhenStrongerAndDearer)
{
    struct Case {
        std::vector<int32_t> Abilities;
        int32_t nTP;
        int32_t nChosen;
    };
    const Case cases[] = {
        {{kWeak1, kStrong2}, 30, kStrong2},
        {{kStrong1, kWeak2}, 30, kStrong1},
        {{kWeak1, kStrong2}, 10, kWeak1},  // the dearer one is not affordable
        {{kFree}, 0, kFree},               // no cost, even without TP
        {{kWeak1}, 0, -1},
    };
    for (const Case& c : cases) {
        MakeCommandBattle(2, {{0, c.Abilities}});
        TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
        Put(1, QXBT_PARTY, {0, -10, 0});
        m_pBattle->SetCurActor(&chr);
        // Walking is charged from the saved position. Saving it here makes the walk zero, so the
        // TP set next is all available for the ability.
        chr.SavePosition();
        chr.SetTP(c.nTP);
        QXCommandWorkInfo info;
        info.Key = -1;
        EXPECT_EQ(m_pBattle->GetAI()->ChooseAbility(info), c.nChosen != -1);
        EXPECT_EQ(info.Key, c.nChosen) << c.Abilities[0] << " TP " << c.nTP;
        // Ranges laid out while weighing the abilities must not stay on the level after the
        // choice.
        EXPECT_EQ(m_pBLevel->GetRangeCount(), 0);
        EndBattle();
    }
}

TEST_F(BattleCommandTest, AnAIActorBoxedInWaits)
{
    MakeCommandBattle(3);
    TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
    Put(1, QXBT_PARTY, {100, 0, 0});
    Put(2, QXBT_ENEMY, {0, 20, 0});  // closer than 30 to every step
    m_pBattle->SetCurActor(&chr);
    QXCommandWorkInfo info;
    // The member at 100 units is within the reach of 180, so the wait does not come from a lack of
    // enemies. It comes from every step being blocked by the ally.
    EXPECT_TRUE(m_pBattle->GetAI()->FindReachable());
    EXPECT_FALSE(m_pBattle->GetAI()->ChooseMove(info));
    m_pBattle->GetAI()->Decide(info);
    EXPECT_EQ(info.Type, QXCWT_WAIT);
}

TEST_F(BattleCommandTest, AnAIActorInsideItsRangeStepsBackToItsEdge)
{
    MakeCommandBattle(2, {{0, {kHeavy}}});
    TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
    Put(1, QXBT_PARTY, {0, -40, 0});
    m_pBattle->SetCurActor(&chr);
    chr.SavePosition();
    chr.SetTP(20);  // too little for the ability's three actions
    QXCommandWorkInfo info;
    m_pBattle->GetAI()->Decide(info);
    EXPECT_EQ(info.Type, QXCWT_MOVE);
    // The actor moves directly away from the member: from 40 units apart to 20 - (-40) = 60, with
    // x unchanged.
    EXPECT_NEAR(info.MoveTo.y, 20.0f, 0.01f);
    EXPECT_NEAR(info.MoveTo.x, 0.0f, 0.01f);
}

// An AI actor's turn through the states: it must end (state 4) within the bound.
class AITurnTest : public BattleCommandTest {
protected:
    // Jumps straight into the AI state, so the caller has to prepare what a turn's start would:
    // first command, saved position and BeginTurn. The result is false when 200 steps pass without
    // the turn ending.
    bool TurnEnds(TestBChr& a_rChr)
    {
        m_pBattle->SetCurActor(&a_rChr);
        m_pCmd->SetState(QXBS_AI);
        return RunStates([&] { return m_pBattle->GetState() == QXBS_TURN_END; }, 200);
    }
};

TEST_F(AITurnTest, AnAITurnWithAMaxTPOtherThanThirtyEnds)
{
    // At max TP 20 an action step is 6.67 TP: three steps fit the TP, thirty TP do not.
    MakeCommandBattle(2, {{0, {kHeavy}}});
    TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
    TestBChr& member = Put(1, QXBT_PARTY, {0, -25, 0});
    // Lowered before BeginTurn, so the turn starts under the new maximum.
    chr.Param().m_MaxTP = 20;
    m_pBattle->SetCurActor(&chr);
    m_pBattle->SetFirstCommand();
    chr.SavePosition();
    chr.BeginTurn();
    EXPECT_TRUE(TurnEnds(chr));
    // The turn has to end without the ability having hurt the member.
    EXPECT_EQ(member.GetHP(), member.GetMaxHP());
}

TEST_F(AITurnTest, AnAITurnAfterItsActMovedItEnds)
{
    // The act left the actor 25 units from where its turn saved it: the walk costs three actions.
    MakeCommandBattle(2, {{0, {kStrike}}});
    TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
    Put(1, QXBT_PARTY, {25, -10, 0});
    m_pBattle->SetCurActor(&chr);
    m_pBattle->SetFirstCommand();
    chr.SavePosition();
    chr.BeginTurn();
    // The TP left covers two actions, but the 25 units from the saved position already count as
    // three. Nothing remains for the strike, although the member is only 10 units away.
    chr.SetTP(20);
    chr.SetLocation(25, 0, kAboveFloor);
    // Confirms the awkward starting point: with an affordable strike the turn could end in the
    // ordinary way and prove nothing.
    EXPECT_FALSE(m_pBattle->GetAI()->CanPayAbility(kStrike));
    EXPECT_TRUE(TurnEnds(chr));
}

TEST_F(BattleCommandTest, TwoAISidesFightASeededBattleToItsEnd)
{
    // Seeded before the battle is made, so random draws during its setup are fixed as well.
    SeedRand(66);
    MakeCommandBattle(4, {{0, {kStrike, kBlast}}, {1, {kStrike}}, {2, {kStrike, kBlast}}, {3, {kStrike}}});
    // Guests on the party's side against enemies, all commanded by the AI.
    Put(0, QXBT_GUEST, {-40, 60, 0});
    Put(1, QXBT_GUEST, {40, 60, 0});
    Put(2, QXBT_ENEMY, {-40, -60, 0});
    Put(3, QXBT_ENEMY, {40, -60, 0});
    m_pCmd->SetState(QXBS_NEXT_ACTOR);
    // True when nobody alive is left on the given side; guests count with the party. The pointer
    // is not checked, so all four slots must stay filled, including those of the fallen.
    auto sideDown = [&](bool a_bPartySide) {
        for (int32_t nSerial = 1; nSerial <= 4; ++nSerial) {
            QXBChr* pChr = m_pBattle->FindActor(nSerial);
            if (pChr->IsAlive() && pChr->IsPartySide() == a_bPartySide)
                return false;
        }
        return true;
    };
    int32_t nActs = 0;
    int32_t nLastState = 0;
    const bool bEnded = RunStates(
        [&] {
            // Counts entries into the act state, not the steps spent in it. The last state has to
            // be updated after this comparison, or no entry would ever be seen.
            if (m_pBattle->GetState() == QXBS_ACT && nLastState != QXBS_ACT)
                ++nActs;
            nLastState = m_pBattle->GetState();
            return sideDown(true) || sideDown(false);
        },
        20000);
    EXPECT_TRUE(bEnded);
    EXPECT_GT(nActs, 2);
}

// The enemy behind is as near as the first one in front, 12 units, so it is left out for its
// direction and not its distance. The mark goes to the nearest listed enemy, while the command
// takes the entire list.
TEST_F(BattleCommandTest, ABoxMarksTheNearestInFrontYetTheActHitsEveryListedOne)
{
    MakeCommandBattle(5, {{0, {kSweep}}});
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});  // facing -y
    TestBChr& a = Put(1, QXBT_ENEMY, {0, -12, 0});
    TestBChr& b = Put(2, QXBT_ENEMY, {5, -30, 0});
    Put(3, QXBT_ENEMY, {0, 12, 0});    // behind
    Put(4, QXBT_ENEMY, {40, -20, 0});  // beside the box
    BeginTurn(chr);
    EXPECT_EQ(Serials(m_pBattle->GetTargetingList()), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), &a);
    EXPECT_EQ(b.GetEnemyIcon()->IsHidden(), 1);
    PressAt({0});  // the first ability: its combo window runs out
    const QXCommandWorkInfo& cmd = m_pBattle->GetCommand();
    EXPECT_EQ(std::vector<int32_t>(cmd.Target, cmd.Target + cmd.nTarget), (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(chr.GetTP(), 20);
}

TEST_F(BattleCommandTest, TheCommandAndAbilityListsSetTheActOrTheWait)
{
    MakeCommandBattle(2, {{0, {kStrike, -1, -1, -1, -1, kBlast}}});
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    Put(1, QXBT_ENEMY, {0, -10, 0});
    BeginTurn(chr);
    // Row 275 is the ability of slot 5.
    m_pBattle->OnAbilityChoice(nullptr, 71, 262, 275);
    EXPECT_EQ(m_pBattle->GetCommand().Key, kBlast);
    EXPECT_EQ(m_pBattle->GetPendingState(), QXBS_PLAYER);
    // Row numbers start at 270 for slot 0, so 272 is slot 2, which is empty here, and 290 lies
    // outside the ability rows. Both stop on an assertion.
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->OnAbilityChoice(nullptr, 71, 262, 272); }), "key != -1");
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->OnAbilityChoice(nullptr, 71, 262, 290); }),
              "QXOID_BCAM_HEAD < a_Param2 && QXOID_BCAM_TAIL > a_Param2");
    // Cleared so that the state read next is the one OnCommand asks for and not a leftover of the
    // ability choice.
    m_pBattle->ClearPendingState();
    m_pBattle->OnCommand(nullptr, 71, 261, 0);
    // The act entry returns to the first ability, replacing the blast chosen from the list.
    EXPECT_EQ(m_pBattle->GetCommand().Key, kStrike);
    EXPECT_EQ(m_pBattle->GetPendingState(), QXBS_PLAYER);
    m_pBattle->OnCommand(nullptr, 71, 267, 0);
    EXPECT_EQ(m_pBattle->GetCommand().Type, QXCWT_WAIT);
    // Esc undoes a walk only.
    m_pBattle->ClearPendingState();
    m_pBattle->OnKey(nullptr, 40, 0, 0);
    // The actor still stands where its turn began, so there is no walk to undo and no state is
    // requested. Five units are enough to change that.
    EXPECT_EQ(m_pBattle->GetPendingState(), 0);
    chr.SetLocation(5, 0, kAboveFloor);
    m_pBattle->OnKey(nullptr, 40, 0, 0);
    EXPECT_EQ(m_pBattle->GetPendingState(), QXBS_CANCEL_MOVE);
}

// A row of the ability list the actor cannot pay for, after the walk so far, is refused with the miss
// sound: the command and the list stay (no state is asked for), and no TP is spent. Free TP pays for
// anything.
TEST_F(BattleCommandTest, AnAbilityTheActorCannotPayForIsRefusedWithTheMissSound)
{
    constexpr int kEightUp = 48;
    struct TCase {
        const char* szWhat;
        int32_t nSpent;
        float fWalk;
        int32_t nRow;
        bool bFree, bTaken;
    };
    // An action is 10 TP, and a walk of 5 units already counts as a full tile. Full TP less that
    // walk therefore leaves two actions, too few for the three-action ability.
    const TCase cases[] = {
        {"three actions with full TP", 0, 0, 272, false, true},
        {"three actions with two left", 10, 0, 272, false, false},
        {"three actions after a walk", 0, 5, 272, false, false},
        {"two actions with two left", 10, 0, 271, false, true},
        {"two actions with one left", 20, 0, 271, false, false},
        {"three actions with none left, TP free", 30, 5, 272, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        MakeCommandBattle(2, {{0, {kStrike, kStrong2, kHeavy}}});
        TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -10, 0});
        BeginTurn(chr);
        if (c.bFree)
            m_pBattle->OnKey(nullptr, kEightUp, 0, 0);
        // Spending works even while TP is free: the last case really stands at 0 TP and is
        // accepted all the same.
        chr.SpendTP(c.nSpent);
        chr.SetLocation(c.fWalk, 0, kAboveFloor);
        const int32_t nAbility = c.nRow == 272 ? kHeavy : kStrong2;
        EXPECT_EQ(m_pBattle->CanAfford(nAbility), c.bTaken);
        m_pBattle->ClearPendingState();
        // Drops what the turn's start and the key may have sounded, since the complete list is
        // compared below.
        m_pCmd->Sounds.clear();
        m_pBattle->OnAbilityChoice(nullptr, 71, 262, c.nRow);
        EXPECT_EQ(m_pBattle->GetCommand().Key, c.bTaken ? nAbility : kStrike);
        EXPECT_EQ(m_pBattle->GetPendingState(), c.bTaken ? QXBS_PLAYER : 0);
        EXPECT_EQ(m_pCmd->Sounds, c.bTaken ? std::vector<int32_t>{} : std::vector<int32_t>{568});
        // Choosing an ability costs nothing yet, whether it is taken or refused.
        EXPECT_EQ(chr.GetTP(), 30 - c.nSpent);
        EndBattle();
    }
}

// The controller's own kinds (the test dealer answers its scripts with a stand-in).
TEST_F(BattleCommandTest, TheControllersTargetKindsReadItsCommand)
{
    MakeCommandBattle(5);
    for (int32_t nID = 0; nID < 5; ++nID)
        Put(nID, nID < 2 ? QXBT_PARTY : QXBT_ENEMY, {20.0f * static_cast<float>(nID), 0, 0});
    const int32_t targets[] = {3, 4};
    // Listed against slot order, so that an answer of 2, 1 shows the command's own order being
    // kept.
    const int32_t friends[] = {2, 1};
    m_pBattle->SetActCommand(kStrike, kStrike, {0, 0, 0}, {0, -1, 0}, targets, 2, friends, 2);
    struct Case {
        int32_t nKind, nMax, nAnswer;
        std::vector<int32_t> Serials;
    };
    // Kinds 1 and 13 both give a whole list but treat a short buffer differently: kind 1 cuts its
    // targets to the maximum, while kind 13 answers -1. Kinds 2 and 3 pick the first and second
    // target, 10 and 11 the first and second friend, and 12 fails as there is no third.
    const Case cases[] = {
        {0, 4, 1, {2}},     {0, 0, -1, {}},  {1, 4, 2, {3, 4}}, {1, 1, 1, {3}},  {2, 4, 1, {3}},
        {3, 4, 1, {4}},     {5, 4, -1, {}},  {10, 4, 1, {2}},   {11, 4, 1, {1}}, {12, 4, -1, {}},
        {13, 4, 2, {2, 1}}, {13, 1, -1, {}}, {14, 1, 1, {2}},   {15, 4, 0, {}},  {16, 4, -1, {}},
    };
    for (const Case& c : cases) {
        QXBChr* found[4] = {};
        const int32_t nAnswer = m_pBattle->QXBtlDealer::GetTargets(c.nKind, found, c.nMax);
        EXPECT_EQ(nAnswer, c.nAnswer) << c.nKind << " max " << c.nMax;
        // The pointers are read only when the count is the expected one; with fewer found, the
        // rest of the array would still be null.
        if (c.nAnswer > 0 && nAnswer == c.nAnswer) {
            EXPECT_EQ(Serials({found, found + c.nAnswer}), c.Serials) << c.nKind;
        }
    }
    m_pBattle->SetActCommand(kStrike, kStrike, {0, 0, 0}, {0, -1, 0}, nullptr, 0, nullptr, 0);
    QXBChr* found[4] = {};
    // With an empty command these kinds assert, where an absent third friend merely gave -1.
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->QXBtlDealer::GetTargets(2, found, 4); }),
              "m_CommandWorkInfo.nTarget > 0");
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->QXBtlDealer::GetTargets(13, found, 4); }),
              "m_CommandWorkInfo.nFriendly > 0");
}

TEST_F(BattleCommandTest, APlayersTurnActsThroughTheStatesAndEndsWithAWait)
{
    MakeCommandBattle(2);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    TestBChr& enemy = Put(1, QXBT_ENEMY, {0, -12, 0});
    chr.SetApocalypse(0);
    m_pCmd->SetState(QXBS_NEXT_ACTOR);
    // Waits for step 1 as well as the state, so that targeting and ranges are in place before they
    // are read.
    ASSERT_TRUE(RunStates([&] { return m_pBattle->GetState() == QXBS_PLAYER && m_pBattle->GetStep() == 1; }, 50));
    EXPECT_EQ(m_pBattle->GetCurActor(), &chr);
    EXPECT_EQ(m_pBattle->GetMenuMode(), QXBMM_INPUT);
    EXPECT_EQ(m_pBattle->GetCurTargetActor(), &enemy);
    ASSERT_GT(m_pBLevel->GetRangeCount(), 0);
    // The first ability's combo window runs out with one press: the ability itself.
    m_pBattle->OnKey(nullptr, kSpace, 0, 0);
    ASSERT_TRUE(RunStates([&] { return m_pBattle->GetState() == QXBS_ACT && m_pBattle->GetStep() == 1; }, 50));
    EXPECT_EQ(m_pBLevel->GetRangeCount(), 0);
    // The actor carries its own copy of the command's contents by now, and this is what its act
    // goes by.
    EXPECT_EQ(chr.GetCommandWorkInfo().Key, kStrike);
    EXPECT_EQ(chr.GetCommandWorkInfo().Target[0], 2);
    // TP is left after the strike, so control returns to the player. The ability is kept for the
    // next act, but the old target is cleared and the move range shrinks to 3 x 20 / 30 = 2 tiles.
    ASSERT_TRUE(RunStates([&] { return m_pBattle->GetState() == QXBS_PLAYER && m_pBattle->GetStep() == 1; }, 200));
    EXPECT_LT(enemy.GetHP(), enemy.GetMaxHP());
    EXPECT_EQ(chr.GetTP(), 20);
    EXPECT_EQ(m_pBattle->IsComboActive(), 0);
    EXPECT_EQ(m_pBattle->GetCommand().Key, kStrike);
    EXPECT_EQ(m_pBattle->GetCommand().nTarget, 0);
    EXPECT_EQ(m_pBLevel->GetRange(0).nTiles, 2) << "two thirds of the TP left";
    m_pBattle->OnKey(nullptr, 24, 0, 0);  // D: wait
    // The wait ends the turn with 20 TP unspent, and the ranges and the menu's gauge are put away
    // with it.
    ASSERT_TRUE(RunStates([&] { return m_pBattle->GetState() == QXBS_NEXT_ACTOR; }, 200));
    EXPECT_EQ(m_pBLevel->GetRangeCount(), 0);
    EXPECT_EQ(m_Menu.Gauge, -1);
}

// With the fonts the acting character's bar writes its HP with.
using StatusPanelTest = BattleCommandTest;

TEST_F(StatusPanelTest, TheStatusPanelListsTheLivePartySideWithTheCurrentActorFlagged)
{
    MakeCommandBattle(4);
    m_Menu.pPanel = new QXBtlStatusPanel(216, 0, 0, m_pMenuWnd, m_pMenuWnd, 42);
    Put(0, QXBT_ENEMY, {-60, 0, 0});
    TestBChr& member = Put(1, QXBT_PARTY, {-20, 0, 0});
    TestBChr& guest = Put(2, QXBT_GUEST, {20, 0, 0});
    TestBChr& fallen = Put(3, QXBT_PARTY, {60, 0, 0});
    fallen.SetStatus(QXBCS_DEAD);
    m_pBattle->SetCurActor(&guest);
    m_pBattle->UpdateStatusPanel();
    // Two of four remain: the enemy is on the other side and the fallen member is dead. The guest
    // is listed like a party member.
    ASSERT_EQ(m_Menu.pPanel->GetEntryCount(), 2);
    EXPECT_EQ(m_Menu.pPanel->GetEntry(0).pChr, &member);
    EXPECT_EQ(m_Menu.pPanel->GetEntry(0).nKind, 0);
    EXPECT_EQ(m_Menu.pPanel->GetEntry(1).pChr, &guest);
    EXPECT_EQ(m_Menu.pPanel->GetEntry(1).nKind, 1);
    // Changing the actor moves the flag to the other entry while the list and its order stay the
    // same.
    m_pBattle->SetCurActor(&member);
    m_pBattle->UpdateStatusPanel();
    ASSERT_EQ(m_Menu.pPanel->GetEntryCount(), 2);
    EXPECT_EQ(m_Menu.pPanel->GetEntry(0).nKind, 1);
    EXPECT_EQ(m_Menu.pPanel->GetEntry(1).nKind, 0);
}

}  // namespace
