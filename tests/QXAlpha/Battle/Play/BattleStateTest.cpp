// The battle's turn order and state machine: who acts in which round, the states of one turn, the
// battle-event nesting and a battle with nobody left to act; the battle jobs of a field without a
// battle stage.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "platform/win32/Win32Time.h"
#include "tests/support/SteppedClock.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"

namespace {

// Drives a battle by hand through its dealer and checks the slots, states, parameters and warning
// boxes it leaves. Each fixture builds a battle with MakeBattle, fills the slots with AddChr or
// CreateActors, then calls the step under test directly. State tests usually set a state, tick
// with RunUntil, and hand over a command or an ended act before the next UpdateState. Other
// fixtures check how actors are placed from stage, group file and party, what WriteBack puts into
// the global party data, and which job follows a test battle. Actor slots are counted from 1, so
// the number of slots in use is one more than the actors.
class BattleStateTest : public BattleDealerTest {
protected:
    // Actors in slots 1 up with these m_WTP values, teams as given (enemy when none).
    void MakeActors(const std::vector<int32_t>& a_WTP, const std::vector<int32_t>& a_Teams = {})
    {
        // One character per actor, with ids from 0, so the actor in slot n is character n - 1.
        std::vector<datagen::Character> characters;
        for (int32_t nID = 0; nID < static_cast<int32_t>(a_WTP.size()); ++nID)
            characters.push_back(BattleCharacter(nID));
        MakeBattle(characters);
        // One more than the actors, because slot 0 takes none: three actors need four slots in
        // use.
        m_pBattle->SetSlotsInUse(static_cast<int32_t>(a_WTP.size()) + 1);
        for (int32_t i = 0; i < static_cast<int32_t>(a_WTP.size()); ++i) {
            // A team list shorter than the WTP list leaves the remaining actors as enemies, so {1,
            // 1} with one team given makes the second an enemy.
            const int32_t nTeam = i < static_cast<int32_t>(a_Teams.size()) ? a_Teams[i] : QXBT_ENEMY;
            TestBChr& chr = AddChr(i, nTeam, i + 1);
            chr.Param().m_WTP = a_WTP[i];
            chr.StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));  // as the set-up places them
            chr.ProcessAction();
        }
    }
    // The cast holds because the slots here are filled by AddChr, which makes a TestBChr. The slot
    // must be filled, since the result is dereferenced without a check.
    TestBChr& Actor(int32_t a_nSerial) { return static_cast<TestBChr&>(*m_pBattle->FindActor(a_nSerial)); }
    // The slots given the turn by a_nCalls calls, grouped by round.
    std::vector<std::vector<int32_t>> Turns(int a_nCalls)
    {
        // The outer index is the round and the inner lists keep the order of the turns.
        std::vector<std::vector<int32_t>> rounds;
        for (int i = 0; i < a_nCalls; ++i) {
            EXPECT_TRUE(m_pBattle->NextActor());
            const int32_t nRound = m_pBattle->GetRound();
            // The search may pass several rounds in one call, so the list grows to the round
            // reached; a round nobody acted in stays as an empty list.
            if (static_cast<int32_t>(rounds.size()) <= nRound)
                rounds.resize(nRound + 1);
            rounds[nRound].push_back(m_pBattle->GetCurActorNo());
            // The current actor and its slot number must stay in step after each call.
            EXPECT_EQ(m_pBattle->GetCurActor(), m_pBattle->FindActor(m_pBattle->GetCurActorNo()));
        }
        return rounds;
    }
    // Ticks of the scene and the state machine until the state is reached; false after a_nMax.
    bool RunUntil(int32_t a_nState, int a_nMax = 200)
    {
        // The state is tested before each tick, so a state already reached returns at once without
        // moving the battle. To see a state come round again, the battle must first have left it.
        for (int i = 0; i < a_nMax; ++i) {
            if (m_pBattle->GetState() == a_nState)
                return true;
            // The scene runs ahead of the state machine, so UpdateState sees what the actors did
            // in the same tick.
            RunScene(1);
            m_pBattle->UpdateState();
        }
        // The last tick has not been tested inside the loop, so it is judged here.
        return m_pBattle->GetState() == a_nState;
    }
};

TEST_F(BattleStateTest, RoundsGiveTheTurnToEveryActorWhoseWTPDividesThem)
{
    MakeActors({1, 2, 3});
    // Round 0 is divisible by every WTP and gives all three a turn. WTP 2 comes back in rounds 2
    // and 4, WTP 3 in round 3. The turns add up to 3 + 1 + 2 + 2 + 2 + 1 = 11, the number of calls
    // made below.
    const std::vector<std::vector<int32_t>> expected{{1, 2, 3}, {1}, {1, 2}, {1, 3}, {1, 2}, {1}};
    EXPECT_EQ(Turns(11), expected);
}

TEST_F(BattleStateTest, ARoundNobodyActsInIsPassedWithinOneCall)
{
    // With both at WTP 2, round 1 has no actor. The third call must therefore run on to round 2
    // and return slot 1, not fail or stop in an empty round.
    MakeActors({2, 2});
    EXPECT_EQ(Turns(2), (std::vector<std::vector<int32_t>>{{1, 2}}));
    ASSERT_TRUE(m_pBattle->NextActor());
    EXPECT_EQ(m_pBattle->GetRound(), 2);
    EXPECT_EQ(m_pBattle->GetCurActorNo(), 1);
}

TEST_F(BattleStateTest, DeadActorsAndEmptySlotsAreSkippedAndTheLastLiveActorTakesEveryTurn)
{
    MakeActors({1, 1, 1});
    Actor(1).SetStatus(QXBCS_DEAD);
    Actor(3).SetStatus(QXBCS_DEAD);
    // One turn per round is left, so three calls reach three rounds. Slot 2 acts each time, with a
    // dead actor on either side of it.
    EXPECT_EQ(Turns(3), (std::vector<std::vector<int32_t>>{{2}, {2}, {2}}));
}

TEST_F(BattleStateTest, ALiveActorWithoutWTPFailsTheSearch)
{
    MakeActors({1, 0});
    // The first call gives slot 1 its turn; the second reaches slot 2, whose WTP of 0 could not
    // divide a round, and stops at the assertion.
    EXPECT_EQ(FailedAssertion([&] { Turns(2); }), "m_pActors[i]->m_ChrParam.m_WTP > 0");
}

TEST_F(BattleStateTest, WithNobodyAliveTheNextActorStateWaitsWithoutAnActor)
{
    MakeActors({1, 2});
    Actor(1).SetStatus(QXBCS_DEAD);
    Actor(2).SetStatus(QXBCS_DEAD);
    // With no live actor, no later round would bring a turn either, so the search has to give up
    // with false and clear the current actor instead of counting rounds for ever.
    EXPECT_FALSE(m_pBattle->NextActor());
    EXPECT_EQ(m_pBattle->GetCurActor(), nullptr);
    EXPECT_EQ(m_pBattle->GetCurActorNo(), 0);
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    for (int i = 0; i < 5; ++i)
        m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_NEXT_ACTOR);
    // Still at step 0, the state repeats its search on each update without moving on.
    EXPECT_EQ(m_pBattle->GetStep(), 0);
    // An event can still take over and end the battle.
    m_pBattle->BeginEvent();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_EVENT);
}

TEST_F(BattleStateTest, EventSequencesNestAndOnlyTheOutermostEndResumesTheBattle)
{
    MakeActors({1});
    // Any state an event can interrupt would do. The battle does not come back to it: the last end
    // goes to the search for the next actor.
    m_pBattle->SetState(QXBS_PLAYER);
    m_pBattle->BeginEvent();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_EVENT);
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetMenuMode(), QXBMM_EVENT);
    // The depth runs 1, 2, 1, 0 over this test. After the inner end it is still 1, so the update
    // must leave the event state alone.
    m_pBattle->BeginEvent();
    m_pBattle->EndEvent();
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_EVENT);
    m_pBattle->EndEvent();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_NEXT_ACTOR);
    EXPECT_EQ(m_pBattle->GetStep(), 0);
}

// An end without its beginning (the event's data at fault) warns once and leaves no debt behind:
// the next sequence still holds the battle.
TEST_F(BattleStateTest, AnEventEndWithoutItsBeginningWarnsOnceAndTheNextSequenceStillHolds)
{
    MakeActors({1});
    MessageBoxRecorder boxes;
    m_pBattle->SetState(QXBS_PLAYER);
    m_pBattle->EndEvent();
    // The second stray end adds no box. If the stray ends were counted below zero, the beginning
    // that follows would not bring the depth back up to one and the battle would not be held.
    m_pBattle->EndEvent();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_PLAYER);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    m_pBattle->BeginEvent();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_EVENT);
    m_pBattle->EndEvent();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_NEXT_ACTOR);
    // A properly paired sequence in between does not rearm the warning, so this stray end is
    // silent too.
    m_pBattle->EndEvent();
    EXPECT_EQ(RecordedBoxes().size(), 1u);
}

TEST_F(BattleStateTest, AnUnknownStateOnlyWarns)
{
    MakeActors({1});
    MessageBoxRecorder boxes;
    // A known state is set first, so that a refused value can be seen to leave it in place.
    m_pBattle->SetState(QXBS_REST);
    for (int32_t nBad : {0, 2, 13, 16}) {
        m_pBattle->SetState(nBad);
        EXPECT_EQ(m_pBattle->GetState(), QXBS_REST) << nBad;
    }
    ASSERT_EQ(RecordedBoxes().size(), 4u);
    // The boxes come in the order of the values tried, so the second one, index 1, names state 2.
    EXPECT_NE(RecordedBoxes()[1].strText.find("Unknown Battle State [ 2 ]"), std::string::npos);
}

TEST_F(BattleStateTest, APlayerWaitRestsAndPassesTheTurnToTheNextActor)
{
    MakeActors({1, 1}, {QXBT_PARTY, QXBT_ENEMY});
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    EXPECT_EQ(m_pBattle->GetCurActorNo(), 1);
    EXPECT_EQ(Actor(1).GetTP(), Actor(1).GetMaxTP());  // refilled at the turn start
    EXPECT_EQ(m_pBattle->GetCommand().Key, Actor(1).GetFirstAbility());
    // Step 0 of the player state opens the input and moves on to step 1, where a command is waited
    // for.
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetMenuMode(), QXBMM_INPUT);
    // A pending state equal to the current one changes nothing.
    m_pBattle->SetPendingState(QXBS_PLAYER);
    m_pBattle->UpdateState();
    // Had the pending state been taken as a change, the state would have been entered anew and the
    // step would be back at 0 or the menu opened twice.
    EXPECT_EQ(m_pBattle->GetStep(), 1);
    m_pBattle->ClearPendingState();
    m_pBattle->GetCommand().Type = QXCWT_WAIT;
    // The type must be filled in before the command is marked ready, because the next update acts
    // on it.
    m_pBattle->SetCommandReady();
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_REST);
    // The rest ends the turn; the enemy's stand-in decision waits, so the turn comes back round.
    ASSERT_TRUE(RunUntil(QXBS_AI));
    EXPECT_EQ(m_pBattle->GetCurActorNo(), 2);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    EXPECT_EQ(m_pBattle->GetCurActorNo(), 1);
    // Slots 1 and 2 both have WTP 1 and used up round 0, so the second turn of slot 1 falls in
    // round 1.
    EXPECT_EQ(m_pBattle->GetRound(), 1);
}

TEST_F(BattleStateTest, ACommandOfAnUnknownTypeFailsTheInput)
{
    MakeActors({1}, {QXBT_PARTY});
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    // Gets past step 0 first; the command is read in the step after it.
    m_pBattle->UpdateState();
    m_pBattle->GetCommand().Type = QXCWT_NONE;
    m_pBattle->SetCommandReady();
    // The text is that of an assertion on a plain 0, the branch for a type the input does not
    // know.
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->UpdateState(); }), "0");
}

TEST_F(BattleStateTest, DefeatingTheEnemiesTakesTheirHPAndGoesToTheirDeaths)
{
    MakeActors({1, 1, 1}, {QXBT_PARTY, QXBT_ENEMY, QXBT_GUEST});
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    m_pBattle->UpdateState();
    // The request is only noted here; the next update carries it out. It spares the party and the
    // guest, and the deaths state then deals with those left without HP.
    m_pBattle->SetDefeatEnemies(1);
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_DEATHS);
    EXPECT_EQ(m_pBattle->IsRangeShown(), 0);
    EXPECT_LE(Actor(2).GetHP(), 0);
    EXPECT_GT(Actor(1).GetHP(), 0);
    EXPECT_GT(Actor(3).GetHP(), 0);
}

TEST_F(BattleStateTest, AnActorHeldInAnotherActionIsMadeToStandAfterTheActWaitedLongEnough)
{
    MakeActors({1, 1}, {QXBT_PARTY, QXBT_ENEMY});
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    MessageBoxRecorder boxes;
    // The second actor is put in an action other than standing. No scene ticks follow, so it
    // cannot finish that action by itself and the act has to wait for it.
    Actor(2).StartAction(QXBCA_REST, -1, -1, -1, -1, -1, ORVVector3(0, 0, 0));
    Actor(2).ProcessAction();
    m_pBattle->SetState(QXBS_ACT);
    m_pBattle->UpdateState();  // step 0 starts the act
    Actor(1).EndActing();      // the act itself has ended
    // The wait is exact: after kStandTimeout - 1 updates the act still holds, and the next one
    // makes the actor stand, warns with its slot number and goes on. The update for step 0 above
    // is not part of the count.
    for (int32_t i = 0; i < QXBtlDealer::kStandTimeout - 1; ++i)
        m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_ACT);
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_DEATHS);
    EXPECT_EQ(Actor(2).GetActionKind(), QXFCA_STAND);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("[ 2 ]"), std::string::npos);
}

// The battle's event weighs its plans at the end of an act, before the deaths it caused.
class CountingEvent : public QXEvent {
public:
    CountingEvent() : QXEvent(nullptr, nullptr, 7) {}
    int EvaluateAll() override
    {
        ++nEvaluations;
        return 0;
    }
    int nEvaluations = 0;
};

TEST_F(BattleStateTest, TheEventWeighsItsPlansWhenTheActEndsAndAgainAfterTheDeaths)
{
    MakeActors({1, 1}, {QXBT_PARTY, QXBT_ENEMY});
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    // Attached only once the player state is reached, so nothing that happened on the way there is
    // counted.
    CountingEvent event;
    m_pBattle->SetEvent(&event);
    m_pBattle->SetState(QXBS_ACT);
    m_pBattle->UpdateState();  // step 0 starts the act
    Actor(1).EndActing();      // the act itself has ended
    EXPECT_EQ(event.nEvaluations, 0);
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_DEATHS);
    EXPECT_EQ(event.nEvaluations, 1);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    // The way through the deaths, the turn end and the other actor's turn adds exactly one
    // evaluation to the one made at the end of the act.
    EXPECT_EQ(event.nEvaluations, 2);
    // The event is a local of this test while the battle belongs to the fixture and lives on, so
    // the battle must let go of it before the scope ends.
    m_pBattle->SetEvent(nullptr);
}

TEST_F(BattleStateTest, TheTurnMarkIsHiddenWhenTheTurnEnds)
{
    MakeActors({1, 1}, {QXBT_PARTY, QXBT_ENEMY});
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunUntil(QXBS_PLAYER));
    EXPECT_EQ(Actor(1).GetTurnIcon()->IsHidden(), 0);
    m_pBattle->UpdateState();
    m_pBattle->GetCommand().Type = QXCWT_WAIT;
    m_pBattle->SetCommandReady();
    ASSERT_TRUE(RunUntil(QXBS_TURN_END));
    // Reaching the turn end is not enough: its own update hides the mark and hands over to the
    // next actor.
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_NEXT_ACTOR);
    EXPECT_EQ(Actor(1).GetTurnIcon()->IsHidden(), 1);
    ASSERT_TRUE(RunUntil(QXBS_AI));
    EXPECT_EQ(Actor(1).GetTurnIcon()->IsHidden(), 1);
    EXPECT_EQ(Actor(2).GetTurnIcon()->IsHidden(), 0);
}

// Checks how CreateActors fills the slots. Tests choose the start positions, stage actors and
// group file through the helpers, then compare the resulting table of teams and character ids.
class BattleActorsTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        std::vector<datagen::Character> characters;
        // Ids 0 to 11 cover the party (1 and 2), the monsters of the group files (5 to 8) and the
        // stage actors (9 to 11).
        for (int32_t nID = 0; nID < 12; ++nID)
            characters.push_back(BattleCharacter(nID));
        MakeBattle(characters);
        QXPartyData& party = m_pBattle->Party();
        // Cleared to -1, since 0 is a real character id and a real member number.
        for (int32_t& nID : party.m_ActorID)
            nID = -1;
        for (int32_t& nMember : party.m_BtlActor)
            nMember = -1;
        // Members 0 and 1 are characters 1 and 2; the battle order names member 1, a gap, member 0.
        party.m_ActorID[0] = 1;
        party.m_ActorID[1] = 2;
        party.m_BtlActor[0] = 1;
        // Entry 1 keeps its -1 as the gap. Read in order, the entries give character 2 first and
        // then character 1, which is the order the tables below expect.
        party.m_BtlActor[2] = 0;
    }
    // Start positions: a_nFriendly friendly ones at x 100, 110... and a_nEnemy enemy ones at x
    // 200, 210..., each heading 0.5 about z.
    void Positions(int32_t a_nFriendly, int32_t a_nEnemy)
    {
        QXFldInfo& stage = m_pBattle->Stage();
        stage.nObj = a_nFriendly + a_nEnemy;
        stage.pObj = std::make_unique<QXFldObjInfo[]>(stage.nObj);
        for (int32_t i = 0; i < stage.nObj; ++i) {
            const bool bFriendly = i < a_nFriendly;
            stage.pObj[i].Kind = bFriendly ? QXFOT_FRIENDLY_START : QXFOT_ENEMY_START;
            // Each side counts from its own start: with two friendly and four enemy positions,
            // objects 0 and 1 stand at x 100 and 110, objects 2 to 5 at 200 to 230.
            stage.pObj[i].Pos = ORVVector3(bFriendly ? 100.0f + 10 * i : 200.0f + 10 * (i - a_nFriendly), 0, 0);
            stage.pObj[i].Rot = ORVVector3(0, 0, 0.5f);
        }
    }
    // Stage actors with these team words, characters 9, 10, 11..., keys 500, 501...
    void StageActors(const std::vector<int16_t>& a_Words)
    {
        QXFldInfo& stage = m_pBattle->Stage();
        stage.nActor = static_cast<int32_t>(a_Words.size());
        stage.pActor = std::make_unique<QXFldActorInfo[]>(stage.nActor);
        for (int32_t i = 0; i < stage.nActor; ++i) {
            stage.pActor[i].ActorID = 500 + i;
            stage.pActor[i].CharID = 9 + i;
            stage.pActor[i].Pos = ORVVector3(0, 50.0f * i, 0);
            // This word chooses the side: 0 makes an enemy, 1 a guest and 2 a party actor.
            stage.pActor[i].Block[2] = a_Words[i];
        }
    }
    void Group(const std::array<int32_t, 8>& a_Ids)
    {
        // Written as group 4, so a test has to pass Param(4) for it to be read.
        datagen::WriteDataFile(Work(), datagen::MONSTER_GROUP_FILE, 4, datagen::EncodeMonsterGroup(a_Ids));
    }
    // Team and character id of every filled slot from 1 up.
    std::vector<std::pair<int32_t, int32_t>> Table()
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (int32_t i = 1; i < m_pBattle->GetActorCount(); ++i) {
            QXBChr* pChr = m_pBattle->FindActor(i);
            if (pChr == nullptr)
                continue;
            // An actor's serial must equal the slot it is found in, as lookups go by that number.
            EXPECT_EQ(pChr->GetSerial(), i);
            out.emplace_back(pChr->GetTeam(), pChr->GetChrID());
        }
        return out;
    }
    static QXBattleParam Param(int32_t a_nGroup)
    {
        QXBattleParam param;
        param.nMonsterGroup = a_nGroup;
        return param;
    }
};

TEST_F(BattleActorsTest, StageActorsFightOnTheSideOfTheirTeamWord)
{
    Positions(0, 0);
    StageActors({0, 1, 2});
    m_pBattle->CreateActors(nullptr);
    // Three stage actors and two battle members make the table; a party actor keeps the members out.
    EXPECT_EQ(m_pBattle->GetActorCount(), 6);
    EXPECT_EQ(Table(), (std::vector<std::pair<int32_t, int32_t>>{{QXBT_ENEMY, 9}, {QXBT_GUEST, 10}, {QXBT_PARTY, 11}}));
    EXPECT_EQ(m_pBattle->FindActor(2)->GetActorID(), 501);
    EXPECT_FLOAT_EQ(m_pBattle->FindActor(3)->GetLocation().y, 100.0f);
}

TEST_F(BattleActorsTest, GroupGapsTakeNoPositionAndOnlyTheFirstFiveEntriesAreRead)
{
    Positions(2, 4);
    // The first five entries are -1, 5, -1, 6, 7, and the three 8s lie beyond them. Monsters 5, 6
    // and 7 take the positions at x 200, 210 and 220; had the gaps used positions, 6 would stand
    // at 230.
    Group({-1, 5, -1, 6, 7, 8, 8, 8});
    const QXBattleParam param = Param(4);
    m_pBattle->CreateActors(&param);
    EXPECT_EQ(Table(), (std::vector<std::pair<int32_t, int32_t>>{
                           {QXBT_ENEMY, 5}, {QXBT_ENEMY, 6}, {QXBT_ENEMY, 7}, {QXBT_PARTY, 2}, {QXBT_PARTY, 1}}));
    EXPECT_FLOAT_EQ(m_pBattle->FindActor(2)->GetLocation().x, 210.0f);
    // The gap in the battle order takes no position either: character 1, third in the order,
    // stands on the second friendly start.
    EXPECT_FLOAT_EQ(m_pBattle->FindActor(5)->GetLocation().x, 110.0f);
    EXPECT_NEAR(m_pBattle->FindActor(5)->GetDirection().x, std::sin(0.5f), 1e-4f);  // the heading applied
}

TEST_F(BattleActorsTest, EnemiesAndMembersBeyondTheStartPositionsAreLeftOutWithAWarning)
{
    // One start too few on each side: monster 7 finds none after 5 and 6, and character 1 finds
    // none after character 2.
    Positions(1, 2);
    Group({5, 6, 7, -1, -1, -1, -1, -1});
    const QXBattleParam param = Param(4);
    MessageBoxRecorder boxes;
    m_pBattle->CreateActors(&param);
    EXPECT_EQ(Table(), (std::vector<std::pair<int32_t, int32_t>>{{QXBT_ENEMY, 5}, {QXBT_ENEMY, 6}, {QXBT_PARTY, 2}}));
    ASSERT_EQ(RecordedBoxes().size(), 2u);
    // Enemies are placed before the party, so the warning about monster 7 comes first.
    EXPECT_NE(RecordedBoxes()[0].strText.find("[ 7 ]"), std::string::npos);
    EXPECT_NE(RecordedBoxes()[1].strText.find("[ 1 ]"), std::string::npos);
}

TEST_F(BattleActorsTest, NoGroupWithoutAParameterOrWithGroupMinusOne)
{
    Positions(2, 2);
    Group({5, 6, -1, -1, -1, -1, -1, -1});
    for (const bool bParam : {false, true}) {
        SCOPED_TRACE(bParam);
        // Empties the table between the passes, so the second result owes nothing to the first.
        m_pBattle->DeleteActors();
        const QXBattleParam param = Param(-1);
        m_pBattle->CreateActors(bParam ? &param : nullptr);
        EXPECT_EQ(Table(), (std::vector<std::pair<int32_t, int32_t>>{{QXBT_PARTY, 2}, {QXBT_PARTY, 1}}));
    }
}

// A battle order entry naming a member slot that holds no character, or no slot at all, makes no
// party actor; the members it does name still fight.
TEST_F(BattleActorsTest, OrderEntriesNamingNoMemberMakeNoActor)
{
    // Four friendly starts, one per order entry, so an actor left out cannot be put down to a lack
    // of positions.
    Positions(4, 0);
    QXPartyData& party = m_pBattle->Party();
    party.m_BtlActor[1] = 3;     // an empty member slot
    party.m_BtlActor[3] = 1000;  // past the member slots
    m_pBattle->CreateActors(nullptr);
    EXPECT_EQ(Table(), (std::vector<std::pair<int32_t, int32_t>>{{QXBT_PARTY, 2}, {QXBT_PARTY, 1}}));
}

// Checks what WriteBack carries from the battle's actors and its party copy into the global game
// data.
class BattleEndTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        std::vector<datagen::Character> characters;
        for (int32_t nID : {0, 1, 3, 7, 20})
            characters.push_back(BattleCharacter(nID));
        MakeBattle(characters);
        // The battle works on its own copy of the party, which has to match the global one before
        // the battle, or the write-back would store a different party.
        m_pBattle->Party() = g_pDM->m_PartyData;
    }
    // Reads the character held by the global data, not the battle actor made from it.
    const QXChrParam& Stored(int32_t a_nID) { return *g_pDM->FindCharacter(a_nID); }
};

TEST_F(BattleEndTest, TheWriteBackStoresMembersAndId20WithAFullGaugeEmptied)
{
    m_pBattle->SetSlotsInUse(5);
    // A full gauge is stored as 0, while one point less is kept as it is; the next actor covers
    // that boundary.
    AddChr(0, QXBT_PARTY, 1).SetApocalypse(kApocalypseFull);
    AddChr(1, QXBT_PARTY, 2).SetApocalypse(kApocalypseFull - 1);
    AddChr(20, QXBT_ENEMY, 3).SetHP(7);
    // On the party's side in battle but not a member, so its 9 HP must not reach the stored
    // character.
    AddChr(7, QXBT_PARTY, 4).SetHP(9);
    m_pBattle->FindActor(1)->SetHP(12);
    // Copied before the write-back, because Stored gives a reference that would show the new
    // value.
    const int32_t nOutsiderHP = Stored(7).m_CurHP;
    m_pBattle->WriteBack();
    EXPECT_EQ(Stored(0).m_ApocalypseGauge, 0);
    EXPECT_EQ(Stored(0).m_CurHP, 12);
    EXPECT_EQ(Stored(1).m_ApocalypseGauge, kApocalypseFull - 1);
    EXPECT_EQ(Stored(20).m_CurHP, 7);
    EXPECT_EQ(Stored(7).m_CurHP, nOutsiderHP);
}

TEST_F(BattleEndTest, AGuestKeepsItsStoredHPBaseOverTenBattles)
{
    // The battle varies a guest's HP base. Writing the varied value back would make each battle
    // start from the last one's result and drift, so the stored base is compared after every
    // battle.
    const int32_t nBase = Stored(3).m_HPBase;
    bool bSpread = false;
    for (int nBattle = 0; nBattle < 10; ++nBattle) {
        m_pBattle->SetSlotsInUse(2);
        TestBChr& guest = AddChr(3, QXBT_GUEST, 1);
        // It is enough that one of the ten battles differs; a single spread might happen to leave
        // the base unchanged.
        bSpread = bSpread || guest.GetChrParam().m_HPBase != nBase;
        m_pBattle->WriteBack();
        EXPECT_EQ(Stored(3).m_HPBase, nBase) << nBattle;
        m_pBattle->DeleteActors();
    }
    EXPECT_TRUE(bSpread);  // the battle itself fought with the spread
}

TEST_F(BattleEndTest, TheWriteBackAddsThePlayTimeAndTheWonBonusesOnlyWhenApplied)
{
    // Only slot 0 is in use, so no actor takes part and just the party data is at stake.
    m_pBattle->SetSlotsInUse(1);
    m_pBattle->Party().m_PlayTime = 5000;
    m_pBattle->Party().m_RunelPool[2] = 4;
    // Puts the start two seconds back: 5000 + 2000 gives the 7000 expected at least. The upper
    // bound is loose to allow for a slow run.
    m_pBattle->SetPlayStart(timeGetTime() - 2000);
    m_pBattle->AddRunelBonus(2, 3);
    m_pBattle->AddRunelBonus(6, 1);
    m_pBattle->ApplyRunelBonus();
    m_pBattle->ClearRunelBonus();
    // Applied once, the bonus makes 4 + 3 = 7 in pool 2. After the clearing this second call has
    // nothing to add; otherwise the pool would hold 10.
    m_pBattle->ApplyRunelBonus();
    m_pBattle->WriteBack();
    EXPECT_GE(g_pDM->m_PartyData.m_PlayTime, 7000);
    EXPECT_LT(g_pDM->m_PartyData.m_PlayTime, 60000);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[2], 7);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[6], 1);
    EXPECT_EQ(m_pBattle->GetRunelBonus(2), 0);
}

TEST_F(BattleEndTest, ThePlayTimeAndThePoolsStopAtTheirMostInTheWriteBack)
{
    // Fault mended: a victory's stones took a pool past its most, and the game wrote a save it
    // refused; the play time was counted in the battle's own arithmetic, not the block's stop.
    m_pBattle->SetSlotsInUse(1);
    // Only 10 short of the largest value, so the two seconds played would overflow a plain sum.
    m_pBattle->Party().m_PlayTime = INT32_MAX - 10;
    m_pBattle->Party().m_RunelPool[0] = QX_MAX_RUNEL_POOL;
    // Room for 5 and a bonus of 9: the pool fills up and the rest is dropped.
    m_pBattle->Party().m_RunelPool[1] = QX_MAX_RUNEL_POOL - 5;
    m_pBattle->Party().m_RunelPool[2] = 4;
    m_pBattle->SetPlayStart(timeGetTime() - 2000);
    m_pBattle->AddRunelBonus(0, 9);
    m_pBattle->AddRunelBonus(1, 9);
    m_pBattle->AddRunelBonus(2, INT32_MAX);
    // Two bonuses of the largest value, so the running bonus itself must not wrap round before it
    // is added to the pool.
    m_pBattle->AddRunelBonus(2, INT32_MAX);
    m_pBattle->ApplyRunelBonus();
    m_pBattle->WriteBack();
    EXPECT_EQ(g_pDM->m_PartyData.m_PlayTime, INT32_MAX);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[0], QX_MAX_RUNEL_POOL);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[1], QX_MAX_RUNEL_POOL);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[2], QX_MAX_RUNEL_POOL);
}

}  // namespace

namespace {

// The battle jobs of a field that lists no battle (stage -1): the test battle's file is read, and
// the game goes back to the field named by the battle's parameter.
class BattleJobTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        // The party file's members are characters the game has.
        MakeBattle({BattleCharacter(0), BattleCharacter(4), BattleCharacter(2)});
        datagen::Party party;
        party.ActorID = {4, 2, -1, -1, -1, -1, -1};
        // The order is the reverse of the member list: member 1, character 2, comes first.
        party.BtlActor = {1, 0, -1, -1};
        datagen::WriteDataFile(Work(), datagen::PARTY_FILE, 7, datagen::EncodePartyFile(party));
    }
    void TearDown() override
    {
        int32_t nJob = 0;
        int32_t nNumber = 0;
        void* pParam = nullptr;
        // Takes a job a test may have left behind. Its parameter belongs to whoever takes it and
        // has to be deleted as the type it was made with; with nothing left, the null pointer is
        // harmless to delete.
        g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
        delete static_cast<QXFieldParam*>(pParam);
        // The flag is global and the test battle leaves it at 0, so it is set again for the tests
        // that follow.
        SetFreeRun();
        BattleDealerTest::TearDown();
    }
    // The next job's number and field parameter.
    std::pair<int32_t, std::unique_ptr<QXFieldParam>> TakeFieldJob()
    {
        int32_t nJob = 0;
        // Starts at -1, so that a number never filled in is not taken for field 0.
        int32_t nNumber = -1;
        void* pParam = nullptr;
        g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
        EXPECT_EQ(nJob, 31);
        // The caller becomes the owner of the parameter, so TearDown finds no job to free.
        return {nNumber, std::unique_ptr<QXFieldParam>(static_cast<QXFieldParam*>(pParam))};
    }

    SteppedClock m_Clock;
};

TEST_F(BattleJobTest, TheTestBattleLoadsThePartyOfItsFileAndKeepsAGivenParameter)
{
    // The 7 is the number of the party file written in SetUp, which is how characters 4 and 2 come
    // to be members.
    datagen::WriteDataFile(Work(), datagen::AFFECT_FILE, 0, datagen::EncodeAffectFile(7, 9, 4));
    auto* pParam = new QXBattleParam;
    pParam->MapID = 3;
    pParam->nMonsterGroup = -1;
    pParam->nFromField = 651;
    pParam->vPosition = ORVVector3(10, 20, 30);
    // With stage -1 no battle is played and the return job is queued by the time the call comes
    // back. The test neither frees the parameter nor uses it afterwards.
    QXBattleTestJobEntry(-1, pParam);

    EXPECT_EQ(g_pDM->m_PartyData.m_ActorID[0], 4);
    EXPECT_EQ(g_pDM->m_PartyData.m_ActorID[1], 2);
    EXPECT_EQ(g_pDM->m_PartyData.m_BtlActor[0], 1);
    const auto [nField, pField] = TakeFieldJob();
    // The field to return to becomes the job's number, while the position travels in the new field
    // parameter.
    EXPECT_EQ(nField, 651);
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->nKind, QXFPK_BATTLE);
    EXPECT_FLOAT_EQ(pField->vPosition.y, 20);
}

TEST_F(BattleJobTest, TheTestBattleWithoutAParameterReturnsToFieldZero)
{
    datagen::WriteDataFile(Work(), datagen::AFFECT_FILE, 0, datagen::EncodeAffectFile(7, 9, 4));
    // Set beforehand, so that the 0 found afterwards must come from the job.
    SetFreeRun();
    QXBattleTestJobEntry(-1, nullptr);
    EXPECT_EQ(g_bFreeRun, 0);
    EXPECT_EQ(g_pDM->m_PartyData.m_ActorID[0], 4);
    const auto [nField, pField] = TakeFieldJob();
    // With no parameter the return goes to field 0 at the origin, still with a field parameter for
    // the job to carry.
    EXPECT_EQ(nField, 0);
    ASSERT_NE(pField, nullptr);
    EXPECT_FLOAT_EQ(pField->vPosition.x, 0);
}

TEST_F(BattleJobTest, AMissingTestBattleFileIsTheFileLayersOpenError)
{
    // The test battle's file is deliberately not written here. The error has to come out of the
    // job entry, and a call that returns normally is itself a failure.
    try {
        QXBattleTestJobEntry(-1, nullptr);
        ADD_FAILURE() << "no error";
    } catch (const SystemError& e) {
        EXPECT_NE(std::string(e.what()).find("File Open Error : Affect.dat"), std::string::npos) << e.what();
    }
    // The error came before a return was arranged, so no job is queued.
    EXPECT_EQ(g_JobManager.HasNextJob(), 0);
}

}  // namespace
