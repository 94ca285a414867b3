// A turn's course through the states: an actor that kills itself with its own act, the friends an
// act is made with, the undo of a walk, the status panel as the turn passes, and the AI's chance
// pick of a farther hostile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/QXAlpha/Battle/Commands/BattleCommandTestSupport.h"

namespace {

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

}  // namespace
