// A turn's course through the states: an actor that kills itself with its own act, the friends an
// act is made with, the undo of a walk, the status panel as the turn passes, and the AI's chance
// pick of a farther hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Battle/Commands/BattleCommandTestSupport.h"

namespace {

constexpr int kEscReleased = 40;
constexpr int kNineReleased = 52;

// The party side's death script: waits the ticks given and ends.
void WriteDeathScript(const std::filesystem::path& a_Root, int32_t a_nTicks)
{
    datagen::EffectScript death;
    death.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 2 " + std::to_string(a_nTicks) + "\nthen 8\n");
    datagen::WriteDataFile(a_Root, datagen::EFFECT_SCRIPT_FILE, 160, datagen::EncodeEffectScript(death));
}

TEST_F(BattleCommandTest, AnActorKilledByItsOwnActEndsItsTurnAndStaysDead)
{
    // A death script that ends before the character is declared dead (tick 50), and one that runs past it.
    for (const int32_t nDeathTicks : {10, 80}) {
        SCOPED_TRACE(nDeathTicks);
        // The guest's only ability hits every friend in reach, itself first.
        MakeCommandBattle(2, {{0, {kHeal}}, {1, {kStrike}}});
        WriteDeathScript(Work(), nDeathTicks);
        TestBChr& guest = Put(0, QXBT_GUEST, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -100, 0});
        guest.SetHP(1);
        m_pCmd->SetState(QXBS_NEXT_ACTOR);
        bool bDeaths = false;
        const bool bPassed = RunStates(
            [&] {
                bDeaths = bDeaths || m_pBattle->GetState() == QXBS_DEATHS;
                return bDeaths && m_pBattle->GetState() == QXBS_NEXT_ACTOR;
            },
            300);
        ASSERT_TRUE(bPassed) << "stuck in state " << m_pBattle->GetState();
        EXPECT_FALSE(guest.IsAlive());
        EXPECT_LE(guest.GetHP(), 0);
        EXPECT_EQ(guest.GetTurnIcon()->IsHidden(), 1);
        // The death script plays to its end: the corpse is neither healed nor stood up.
        RunScene(nDeathTicks + 10);
        EXPECT_LE(guest.GetHP(), 0);
        EXPECT_EQ(guest.GetDisableTime(), -1);
        EndBattle();
    }
}

// An act whose script hides its own actor for good: the act is over once the script has ended, and
// the turn runs to its end without waiting on actions the hidden actor can no longer take.
TEST_F(BattleCommandTest, AnActorItsOwnActHidesForGoodStillEndsItsTurn)
{
    MakeCommandBattle(2);
    datagen::EffectScript vanish;
    vanish.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 213 0\nthen 8\n");
    datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, kHitScript, datagen::EncodeEffectScript(vanish));
    TestBChr& guest = Put(0, QXBT_GUEST, {0, 0, 0});
    TestBChr& enemy = Put(1, QXBT_ENEMY, {0, -12, 0});
    m_pCmd->SetState(QXBS_NEXT_ACTOR);
    bool bActed = false;
    const bool bPassed = RunStates(
        [&] {
            bActed = bActed || m_pBattle->GetState() == QXBS_ACT;
            return bActed && m_pBattle->GetCurActor() == &enemy;
        },
        600);
    ASSERT_TRUE(bPassed) << "stuck in state " << m_pBattle->GetState();
    EXPECT_EQ(guest.GetDisableTime(), -1);
    EXPECT_TRUE(guest.IsAlive());
    EXPECT_EQ(guest.GetTP(), 0) << "its turn went on until its TP was spent";
}

TEST_F(BattleCommandTest, TheActsFriendlyListHoldsTheOtherLiveFriendsNearestFirst)
{
    MakeCommandBattle(6);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    Put(1, QXBT_ENEMY, {0, -10, 0});
    Put(2, QXBT_ENEMY, {0, 8, 0});
    Put(3, QXBT_PARTY, {0, 40, 0});
    Put(4, QXBT_GUEST, {0, 20, 0});
    Put(5, QXBT_PARTY, {0, 5, 0}).SetStatus(QXBCS_DEAD);
    BeginTurn(chr);
    PressAt({0});
    const QXCommandWorkInfo& cmd = m_pBattle->GetCommand();
    ASSERT_GT(cmd.nTarget, 0);
    EXPECT_EQ(std::vector<int32_t>(cmd.Friendly, cmd.Friendly + cmd.nFriendly), (std::vector<int32_t>{5, 4}));
    EXPECT_EQ(cmd.Friendly[cmd.nFriendly], -1);
}

TEST_F(BattleCommandTest, EscPutsTheMemberBackWhereItsTurnBegan)
{
    MakeCommandBattle(2);
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    Put(1, QXBT_ENEMY, {0, -40, 0});
    auto inInput = [&] { return m_pBattle->GetState() == QXBS_PLAYER && m_pBattle->GetStep() == 1; };
    m_pCmd->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunStates(inInput, 100));
    const ORVVector3 vStart = chr.GetLocation();
    chr.SetLocation(vStart.x + 12, vStart.y - 7, vStart.z);
    m_pBattle->OnKey(nullptr, kEscReleased, 0, 0);
    m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_CANCEL_MOVE);
    ASSERT_TRUE(RunStates(inInput, 10));
    EXPECT_EQ(chr.GetLocation(), vStart);
    EXPECT_EQ(m_pBattle->GetCurActor(), &chr);
}

// Key 9 takes every live enemy's HP to 0: they die at once, as after an act, so that a battle
// whose enemy side is beaten ends; the member goes on with its turn, and the key kills nobody else.
TEST_F(BattleCommandTest, KeyNineKillsTheLiveEnemiesAndTheMemberGoesOnWithItsTurn)
{
    MakeCommandBattle(4);
    TestBChr& member = Put(0, QXBT_PARTY, {0, 0, 0});
    TestBChr& enemy = Put(1, QXBT_ENEMY, {0, -100, 0});
    TestBChr& other = Put(2, QXBT_ENEMY, {60, -100, 0});
    TestBChr& guest = Put(3, QXBT_GUEST, {60, 0, 0});
    other.SetHP(5);
    guest.SetHP(7);
    auto inInput = [&] { return m_pBattle->GetState() == QXBS_PLAYER && m_pBattle->GetStep() == 1; };
    m_pCmd->SetState(QXBS_NEXT_ACTOR);
    ASSERT_TRUE(RunStates(inInput, 100));
    ASSERT_EQ(m_pBattle->GetCurActor(), &member);
    m_pBattle->OnKey(nullptr, kNineReleased, 0, 0);
    bool bDeaths = false;
    const bool bPassed = RunStates(
        [&] {
            bDeaths = bDeaths || m_pBattle->GetState() == QXBS_DEATHS;
            return bDeaths && inInput();
        },
        300);
    ASSERT_TRUE(bPassed) << "stuck in state " << m_pBattle->GetState();
    EXPECT_FALSE(enemy.IsAlive());
    EXPECT_FALSE(other.IsAlive());
    EXPECT_EQ(member.GetHP(), member.GetMaxHP());
    EXPECT_EQ(guest.GetHP(), 7);
    EXPECT_TRUE(guest.IsAlive());
    EXPECT_EQ(m_pBattle->GetCurActor(), &member);
    // With no enemy left the key takes nothing more, and the turn is not ended for it.
    RunStates([] { return false; }, 5);
    EXPECT_TRUE(inInput());
}

TEST_F(BattleCommandTest, EachNewTurnFlagsItsActorOnTheStatusPanel)
{
    MakeCommandBattle(3);
    m_Menu.pPanel = new QXBtlStatusPanel(216, 0, 0, m_pMenuWnd, m_pMenuWnd, 42);
    TestBChr& first = Put(0, QXBT_PARTY, {-20, 0, 0});
    Put(1, QXBT_ENEMY, {0, -40, 0});
    TestBChr& third = Put(2, QXBT_PARTY, {20, 0, 0});
    // Flags of the panel's entries by turn: the enemy's turn flags nobody.
    const std::vector<std::vector<int>> flags{{1, 0}, {0, 0}, {0, 1}};
    for (size_t nTurn = 0; nTurn < flags.size(); ++nTurn) {
        ASSERT_TRUE(m_pBattle->NextActor());
        ASSERT_EQ(m_Menu.pPanel->GetEntryCount(), 2) << nTurn;
        EXPECT_EQ(m_Menu.pPanel->GetEntry(0).pChr, &first);
        EXPECT_EQ(m_Menu.pPanel->GetEntry(1).pChr, &third);
        for (int32_t i = 0; i < 2; ++i)
            EXPECT_EQ(m_Menu.pPanel->GetEntry(i).nKind, flags[nTurn][static_cast<size_t>(i)]) << nTurn;
    }
}

// The AI walks toward the nearest hostile but for a one-in-ten draw of the game's generator for each
// hostile that is not nearer.
TEST_F(BattleCommandTest, TheAIsPickOfAFartherHostileFollowsTheGamesGenerator)
{
    MakeCommandBattle(4);
    TestBChr& chr = Put(0, QXBT_ENEMY, {0, 0, 0});
    // In slot order: the nearest, then two farther ones, each in its own direction.
    const std::vector<ORVVector3> hostiles{{100, 0, 0}, {0, 120, 0}, {-140, 0, 0}};
    for (int32_t i = 0; i < 3; ++i)
        Put(i + 1, QXBT_PARTY, hostiles[static_cast<size_t>(i)]);
    m_pBattle->SetCurActor(&chr);
    // A seed for every pick: two draws, one for each farther hostile.
    std::vector<int32_t> seeds(3, -1);
    for (int32_t nSeed = 1; nSeed < 5000; ++nSeed) {
        SeedRand(static_cast<uint32_t>(nSeed));
        const bool bSecond = Rand() % 10 == 0;
        const bool bThird = Rand() % 10 == 0;
        int32_t& rSeed = seeds[bThird ? 2 : bSecond ? 1 : 0];
        rSeed = rSeed == -1 ? nSeed : rSeed;
    }
    const ORVVector3 vAt = chr.GetLocation();
    for (size_t nPick = 0; nPick < 3; ++nPick) {
        SCOPED_TRACE(nPick);
        ASSERT_NE(seeds[nPick], -1);
        SeedRand(static_cast<uint32_t>(seeds[nPick]));
        QXCommandWorkInfo info;
        ASSERT_TRUE(m_pBattle->GetAI()->ChooseMove(info));
        EXPECT_EQ(GetRandCount(), 2u);
        ORVVector3 vWay = info.MoveTo - vAt;
        vWay.Normalize();
        ORVVector3 vGoal = hostiles[nPick] + ORVVector3(0, 0, kAboveFloor) - vAt;
        vGoal.Normalize();
        EXPECT_NEAR(vWay.x, vGoal.x, 1e-3f);
        EXPECT_NEAR(vWay.y, vGoal.y, 1e-3f);
    }
}

}  // namespace
