// The battle character's actions over the controller's sweeps: the pending action, runs to a point,
// the die and rest actions, the act that plays effect scripts for the character, the motions of the
// Apocalypse stance and the follow-up, and the turn and target marks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"

namespace {

using datagen::FloorBlock;
using datagen::WallBlock;

// Script numbers a dying character plays, 159 for an enemy and 160 for a party member; the death
// tests write their own short scripts under them.
constexpr int32_t kEnemyDeath = 159;
constexpr int32_t kPartyDeath = 160;
// Besides being a place, this serves as the zero vector: the unused target of StartAction and the
// velocity of a character at rest.
const ORVVector3 kOrigin{0, 0, 0};

class BattleActionTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        // Effect scripts set their switches on the event behind g_pEvent, and the tests read them
        // back there, so each test gets a fresh one before any script runs.
        m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pGlobal->Create(2000, 0, 0);
        g_pEvent = m_pGlobal.get();
    }
    void TearDown() override
    {
        // The base is torn down while the event still exists; then the pointer is cleared before
        // the object is freed, so g_pEvent does not point to a dead event.
        BattleDealerTest::TearDown();
        g_pEvent = nullptr;
        m_pGlobal.reset();
    }
    // A battle over a floor at height 0, walled off at y = 10 when asked.
    void MakeStage(bool a_bWall = false)
    {
        std::vector<datagen::SolidBlock> blocks{FloorBlock(0)};
        if (a_bWall)
            blocks.push_back(WallBlock({0, 10, 0}, {0, -1, 0}));
        // The tests add character 0 to the party and character 1 as an enemy.
        MakeBattle({BattleCharacter(0), BattleCharacter(1)}, blocks);
    }
    // A script that waits a_nTicks, sets global switch a_nSwitch to 1 and ends.
    void WriteWaitScript(int32_t a_nNumber, int a_nTicks, int a_nSwitch = 20)
    {
        datagen::EffectScript script;
        // WriteWaitScript(159, 70) yields a plan 1 of "then 2 70", "then 102 20 1" and "then 8".
        // The switch comes after the wait, so a switch still at 0 means the wait is not over, and
        // 1 means the script got to its end.
        script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 2 " + std::to_string(a_nTicks) +
                                           "\nthen 102 " + std::to_string(a_nSwitch) + " 1\nthen 8\n");
        datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, a_nNumber, datagen::EncodeEffectScript(script));
    }
    // Ticks until the character stands again, at most a_nMax; -1 when it still runs.
    int RunUntilStanding(TestBChr& a_rChr, int a_nMax)
    {
        for (int n = 1; n <= a_nMax; ++n) {
            // The tick comes before the check, so the smallest result is 1, and a stand that is
            // only pending does not count until a tick has taken it over.
            RunScene(1);
            if (a_rChr.GetActionKind() == QXFCA_STAND)
                return n;
        }
        return -1;
    }

    // The element bonuses won so far, all elements together.
    int32_t Bonus() const
    {
        // Summed over the elements, so a test can check the size of a drop without caring which
        // element it fell to.
        int32_t nSum = 0;
        for (int32_t nElement = 0; nElement < MAX_RUNEL_ELEMENT; ++nElement)
            nSum += m_pBattle->GetRunelBonus(nElement);
        return nSum;
    }

    std::unique_ptr<QXEvent> m_pGlobal;
};

TEST_F(BattleActionTest, TheLastActionStartedInATickIsTheOneTakenOver)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    chr.MoveTo({0, -50, 0});
    // Replaces the pending run before a tick has taken it over. Its target goes too: vTarget reads
    // (0, 0, 0) instead of (0, -50, 0), and the character never leaves the origin.
    chr.StartAction(QXBCA_PLAY_NEXT, -1, 4, 1, -1, -1, kOrigin);
    EXPECT_EQ(chr.GetNextAction().vTarget, kOrigin);  // nothing of the run is left
    RunScene(1);
    EXPECT_EQ(chr.GetActionKind(), QXBCA_PLAY_NEXT);
    EXPECT_EQ(chr.GetModel()->GetAct(), 4);
    // Taking an action over empties the pending one; otherwise it would start anew at the next
    // tick.
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_NONE);
    EXPECT_EQ(chr.GetLocation(), kOrigin);
}

TEST_F(BattleActionTest, ARunEndsStandingExactlyOnItsPoint)
{
    MakeStage();
    struct Case {
        const char* szName;
        ORVVector3 vTarget;
        int nMaxTicks;  // to stand again
    };
    // The first offset is about 0.07 long (0.05 on two axes), so the run counts as arrived almost
    // at once; the other two have to cover real distance.
    const Case cases[] = {
        {"within 0.1", {0.05f, 0.05f, 0}, 2},  // stands at the first tick after the start
        {"far", {0, -20, 0}, 60},
        {"sideways", {-15, 0, 0}, 60},
    };
    for (const Case& c : cases) {
        TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
        chr.MoveTo(c.vTarget);
        RunScene(1);
        EXPECT_EQ(chr.GetActionKind(), QXFCA_RUN) << c.szName;
        EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_RUN) << c.szName;
        const int nTicks = RunUntilStanding(chr, c.nMaxTicks);
        EXPECT_GT(nTicks, 0) << c.szName;
        // Compared exactly, not with a tolerance: the end of a run sets the location to the point
        // itself.
        EXPECT_EQ(chr.GetLocation(), c.vTarget) << c.szName;
        EXPECT_EQ(chr.GetVelocity(), kOrigin) << c.szName;
        // Place 1 is emptied before the delete, so the battle keeps no pointer to the freed
        // character and the next case can add its own there.
        m_pBattle->Place(nullptr, 1);
        delete &chr;
    }
}

TEST_F(BattleActionTest, ARunTowardAFarPointTurnsAndMovesTowardIt)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    chr.MoveTo({-30, 0, 0});
    // One tick takes the run over and the rest turn and move the character; a point 30 away is not
    // reached in that time.
    RunScene(5);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_RUN);
    EXPECT_NEAR(chr.GetDirection().x, -1.0f, 1e-4);
    EXPECT_LT(chr.GetLocation().x, -1.0f);
    EXPECT_NEAR(chr.GetLocation().y, 0.0f, 1e-3);
}

TEST_F(BattleActionTest, ARunPastItsPointStopsOnThePoint)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    chr.MoveTo({0, -20, 0});
    RunScene(4);
    ASSERT_EQ(chr.GetActionKind(), QXFCA_RUN);
    // Carried beyond the point in one tick: still moving, but the point lies behind.
    chr.SetLocation(0, -26, 0);
    // From y = -26 the point at y = -20 lies 6 behind the direction of travel. This one tick both
    // puts the character back on the point and queues the stand, which is why the pending action
    // is checked here and not the current one.
    RunScene(1);
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_STAND);
    EXPECT_EQ(chr.GetLocation(), ORVVector3(0, -20, 0));
}

TEST_F(BattleActionTest, ARunHeldUpByAWallIsSetOntoItsPoint)
{
    MakeStage(true);
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    const ORVVector3 vTarget{0, 40, 0};
    chr.MoveTo(vTarget);
    float fFarthest = 0.0f;
    int nTicks = 0;
    // Bounded so that a run that never ends fails the test instead of hanging it.
    for (; nTicks < 200 && chr.GetActionKind() != QXFCA_STAND; ++nTicks) {
        RunScene(1);
        // The tick that ends the run already puts the character at y = 40 while the run is still
        // the current action. Leaving out ticks with a pending action keeps that jump out of the
        // maximum.
        if (chr.GetActionKind() == QXFCA_RUN && chr.GetNextAction().nKind == QXFCA_NONE)  // on its way
            fFarthest = std::max(fFarthest, chr.GetLocation().y);
    }
    EXPECT_LT(nTicks, 200);
    // Also fails if the loop never ran or the run never got going, as fFarthest would then still
    // be 0.
    EXPECT_GT(fFarthest, 5.0f);
    EXPECT_LE(fFarthest, 10.0f);  // the wall held it
    // It is put where it was sent, beyond the wall.
    EXPECT_EQ(chr.GetLocation(), vTarget);
}

TEST_F(BattleActionTest, ADeathTurnsTheStatusAtTickFiftyAndTheCharacterGoesWithItsScript)
{
    MakeStage();
    // A wait of 70 outlasts tick 50, so the change of status can be seen apart from the end of the
    // script.
    WriteWaitScript(kEnemyDeath, 70);
    TestBChr& enemy = AddChr(1, QXBT_ENEMY, 2);
    enemy.Param().m_DropType = 1;
    enemy.StartAction(QXBCA_DIE, -1, -1, 1, -1, -1, kOrigin);
    RunScene(1);
    EXPECT_EQ(enemy.Sounds, std::vector<int32_t>{566});
    EXPECT_EQ(enemy.IsActing(), 1);
    // Stops with the action tick at 50 and the status still normal; the single tick after it
    // brings both the death and the drop.
    while (enemy.GetActionTick() < 50)
        RunScene(1);
    EXPECT_TRUE(enemy.IsStatus(QXBCS_NORMAL));
    EXPECT_EQ(Bonus(), 0);
    RunScene(1);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_EQ(Bonus(), kDropOne);
    // The script still runs: the character is still there.
    EXPECT_EQ(enemy.IsDisabled(), 0);
    EXPECT_EQ(g_pEvent->m_pSwitch[20], 0);
    // About 51 ticks have gone by, so 40 more reach well past the wait of 70.
    for (int n = 0; n < 40 && enemy.IsDisabled() == 0; ++n)
        RunScene(1);
    EXPECT_EQ(g_pEvent->m_pSwitch[20], 1);
    EXPECT_NE(enemy.IsDisabled(), 0);
    EXPECT_NE(enemy.IsHidden(), 0);
    EXPECT_EQ(enemy.IsActing(), 0);
    EXPECT_EQ(enemy.FindChild(QXOID_BTLAFFECT), nullptr);
    EXPECT_EQ(Bonus(), kDropOne);  // one drop only
}

TEST_F(BattleActionTest, ADeathScriptShorterThanTheWaitStillLeavesTheCharacterDeadWithItsDrop)
{
    MakeStage();
    WriteWaitScript(kEnemyDeath, 20);
    // A switch of its own, 21, tells the party member's script from the enemy's, which sets 20.
    WriteWaitScript(kPartyDeath, 20, 21);
    TestBChr& enemy = AddChr(1, QXBT_ENEMY, 2);
    TestBChr& member = AddChr(0, QXBT_PARTY, 1, {50, 0, 0});
    enemy.Param().m_DropType = 2;
    for (TestBChr* pChr : {&enemy, &member})
        pChr->StartAction(QXBCA_DIE, -1, -1, 1, -1, -1, kOrigin);
    int nTicks = 0;
    for (; nTicks < 60 && (enemy.IsDisabled() == 0 || member.IsDisabled() == 0); ++nTicks)
        RunScene(1);
    // Both were gone before tick 50, so their deaths and the drop came with the end of the script
    // and not with the timed change.
    EXPECT_LT(nTicks, 50);
    EXPECT_EQ(g_pEvent->m_pSwitch[20], 1);
    EXPECT_EQ(g_pEvent->m_pSwitch[21], 1);
    EXPECT_TRUE(enemy.IsDead());
    EXPECT_TRUE(member.IsDead());
    // The enemy's drop only, once.
    RunScene(60);
    EXPECT_EQ(Bonus(), kDropTwo);
}

TEST_F(BattleActionTest, AnAbilityActPlaysItsScriptWithTheCharactersOwnAttackAndThenStands)
{
    MakeStage();
    WriteWaitScript(kAbilityScript, 3);
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    chr.GetCommandWorkInfo().Key = 4;  // the character's own ability: a recovery
    // The battle hands out its command as const, so the cast is needed to give it another key.
    // With 1 here and 4 on the character, the ability 4 in the sent hit proves that the
    // character's own command was used.
    QXCommandWorkInfo& cmd = const_cast<QXCommandWorkInfo&>(m_pBattle->GetCommandWorkInfo());
    cmd.Key = 1;
    chr.BeginActing(QXBAM_ABILITY, -1);
    RunScene(1);
    QXBtlAffect* pAffect = chr.GetActingAffect();
    ASSERT_NE(pAffect, nullptr);
    EXPECT_EQ(chr.GetAffectList(), std::vector<QXBtlAffect*>{pAffect});
    EXPECT_EQ(pAffect->m_pOwnerChr, &chr);
    EXPECT_EQ(pAffect->IsEnabled(), 0);
    EXPECT_EQ(chr.GetSendHit().nAbility, 4);
    EXPECT_EQ(chr.GetSendHit().nKind, QXHIT_RECOVER);
    const int nTicks = RunUntilStanding(chr, 30);
    // The script alone waits 3 ticks, so standing any sooner would mean the act had not waited for
    // it.
    EXPECT_GT(nTicks, 3);
    EXPECT_EQ(g_pEvent->m_pSwitch[20], 1);
    EXPECT_EQ(chr.IsActing(), 0);
    EXPECT_EQ(chr.GetActingAffect(), nullptr);
    EXPECT_EQ(chr.IsAffectTerminate(), 1);
    EXPECT_EQ(chr.FindChild(QXOID_BTLAFFECT), nullptr);
}

TEST_F(BattleActionTest, ActingNeedsAScriptAndAnEmptyListBeforeADeath)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    // BeginActing takes the missing script number -1 without complaint; the assertion comes only
    // when Act runs.
    chr.BeginActing(QXBAM_SCRIPT, -1);
    EXPECT_EQ(FailedAssertion([&] { chr.Act(); }), "m_AffectActingID != -1");
    EXPECT_EQ(chr.IsAffectTerminate(), 1);
    chr.EndActing();
    // The character's own address fills the list as a mere pointer. It is not a real player, so it
    // has to be removed again before anything uses it as one.
    chr.AddAffect(reinterpret_cast<QXBtlAffect*>(&chr));  // a player at work
    chr.StartAction(QXBCA_DIE, -1, -1, 1, -1, -1, kOrigin);
    EXPECT_EQ(FailedAssertion([&] { chr.ProcessAction(); }), "IsAffectTerminate() == TRUE");
    chr.RemoveAffect(reinterpret_cast<QXBtlAffect*>(&chr));
    // The second removal of the same pointer must fail, since only a listed player can be removed.
    EXPECT_EQ(FailedAssertion([&] { chr.RemoveAffect(reinterpret_cast<QXBtlAffect*>(&chr)); }), "pos != NULL");
}

TEST_F(BattleActionTest, AFullApocalypseGaugeStandsInItsStance)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    chr.SetApocalypse(kApocalypseFull);
    chr.StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, kOrigin);
    RunScene(1);
    EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_APOCALYPSE);
    // One below full is no longer enough for the stance, but the gauge is read when a stand
    // begins, so the running motion stays until a new stand is started.
    chr.SetApocalypse(kApocalypseFull - 1);
    RunScene(1);
    EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_APOCALYPSE);  // until the next stand
    chr.StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, kOrigin);
    RunScene(1);
    EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_STAND);
}

TEST_F(BattleActionTest, APlayNextEndsInItsFollowUpOrInTheClosingMotion)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    // The hit act runs 8 ticks once.
    chr.StartAction(QXBCA_PLAY_NEXT, -1, 4, 1, -1, -1, kOrigin);
    RunScene(3);
    EXPECT_EQ(chr.GetModel()->GetAct(), 4);
    // With the 3 ticks before, 15 have passed, well beyond the 8 of the act. The closing motion
    // changes only the act; the action stays QXBCA_PLAY_NEXT.
    RunScene(12);
    EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_PLAY_DONE);
    EXPECT_EQ(chr.GetActionKind(), QXBCA_PLAY_NEXT);
    chr.StartAction(QXBCA_PLAY_NEXT, -1, 4, 1, -1, QXBACT_WALK, kOrigin);
    RunScene(12);
    EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_PLAY_DONE);  // no follow-up without its costume
    EXPECT_EQ(chr.GetActionKind(), QXBCA_PLAY_NEXT);
    // The last two values before the target are the follow-up's costume and act. Only with both
    // given does the action change to QXFCA_PLAY; the costume of -1 above left the walk unused.
    chr.StartAction(QXBCA_PLAY_NEXT, -1, 4, 1, chr.GetCostume(), QXBACT_WALK, kOrigin);
    RunScene(12);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_PLAY);
    EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_WALK);
}

TEST_F(BattleActionTest, AModelMotionRestartsItsActAlsoWhenItPlays)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    for (const bool bLoop : {false, true}) {
        chr.PlayMotion(4, -1);
        RunScene(5);
        const uint32_t nFrame = chr.GetModel()->m_pObs3->m_nFrame;
        // The later check for a smaller frame could not hold for an unsigned 0, so the motion must
        // have moved on first.
        ASSERT_GT(nFrame, 0u) << bLoop;
        chr.PlayMotion(4, -1);
        // No tick runs between the calls, so an equal frame shows that PlayMotion left the act
        // alone, and a smaller one below can only come from a restart.
        EXPECT_EQ(chr.GetModel()->m_pObs3->m_nFrame, nFrame) << bLoop;  // the plain one goes on
        if (bLoop)
            chr.PlayMotionLoopModel(4, -1);
        else
            chr.PlayMotionModel(4, -1);
        EXPECT_EQ(chr.GetModel()->GetAct(), 4) << bLoop;
        EXPECT_LT(chr.GetModel()->m_pObs3->m_nFrame, nFrame) << bLoop;
    }
}

// Which of the turn, friendly and enemy marks show over the character.
std::vector<int> MarksShown(const QXBChr& a_rChr)
{
    // The order is fixed as turn, friendly, enemy, with 1 for shown: {0, 1, 1} means both target
    // marks without the turn mark.
    return {a_rChr.GetTurnIcon()->IsHidden() == 0, a_rChr.GetFriendlyIcon()->IsHidden() == 0,
            a_rChr.GetEnemyIcon()->IsHidden() == 0};
}

TEST_F(BattleActionTest, TheMarksReplaceOneAnother)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    const auto Shown = [&] { return MarksShown(chr); };
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0}));
    // Spent first so that the refill by BeginTurn can be seen.
    chr.SpendTP(25);
    chr.BeginTurn();
    EXPECT_EQ(chr.GetTP(), chr.GetMaxTP());
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
    chr.ShowFriendlyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0}));
    // The replacing is one-sided: the enemy mark removes a friendly one, but a friendly mark shown
    // later joins the enemy mark. BeginTurn clears both.
    chr.ShowEnemyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1}));
    chr.ShowFriendlyIcon();  // an enemy mark stays
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 1}));
    chr.BeginTurn();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
    chr.EndTurn();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0}));
    chr.ShowEnemyIcon();
    chr.HideEnemyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0}));
}

// In its turn the character's turn mark gives way to a target mark over it and is back once none
// shows: an ability that marks its own actor leaves the arrow over it after.
TEST_F(BattleActionTest, InItsTurnTheTurnMarkComesBackWhenNoTargetMarkShows)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    const auto Shown = [&] { return MarksShown(chr); };
    chr.BeginTurn();
    chr.ShowFriendlyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 0}));
    chr.HideMarkIcons();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
    // Shown in this order both target marks are up, so hiding the friendly one must not yet bring
    // the turn mark back; that waits for the last of them to go.
    chr.ShowEnemyIcon();
    chr.ShowFriendlyIcon();
    chr.HideFriendlyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 1})) << "the enemy mark still stands in its place";
    chr.HideEnemyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{1, 0, 0}));
    chr.EndTurn();
    chr.ShowFriendlyIcon();
    chr.HideFriendlyIcon();
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0})) << "after its turn";
}

TEST_F(BattleActionTest, SteeringSetsTheImpulseAndStopStands)
{
    MakeStage();
    TestBChr& chr = AddChr(0, QXBT_PARTY, 1);
    // Steering has to take over from another action, here a rest, and not only from a stand.
    chr.StartAction(QXBCA_REST, -1, -1, 1, -1, -1, kOrigin);
    RunScene(1);
    // The input calls it every tick while the key is held.
    for (int n = 0; n < 3; ++n) {
        // Each call queues a run again although one is already going; the repeats must neither
        // break the run motion nor keep the character in place.
        chr.MoveForward();
        EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_RUN);
        RunScene(1);
        EXPECT_EQ(chr.GetModel()->GetAct(), QXBACT_RUN);
    }
    const float fMoved = (chr.GetLocation() - kOrigin).Length();
    EXPECT_GT(fMoved, 0.5f);
    chr.SetForwardSpeed(0.0f);
    chr.Stop();
    // Read without a tick in between: Stop clears the velocity at once, while the stand is only
    // pending and starts with the next tick.
    EXPECT_EQ(chr.GetVelocity(), kOrigin);
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_STAND);
}

}  // namespace
