// The battle character's life on the map: construction with its marks, water it never splashes,
// the messages that deliver an attack and bring a hit, the hit action, death drops and who blocks
// a move.
#include <gtest/gtest.h>

#include <vector>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "tests/QXAlpha/Battle/Actors/BattleChrTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Battle characters are driven through a test dealer, by messages from a plain model object or by
// direct calls, and judged by what they leave behind. A delivered hit only queues an action; Run
// then advances the ticks that carry it out, so tests read GetNextAction before Run, and HP,
// popups, sounds and particles after it. The dealer records popups, particles and bonuses and each
// character its own sounds, so a test with several rounds clears them in between. The drop tests
// seed the shared random generator once to foresee its draws and again before the call under test.
int32_t ModelOf(const QXVObs3Obj* a_pObj)
{
    return a_pObj->m_pObs3->m_pObs3Obj->nKey;
}

class BattleChrLife : public BattleChrTest {
protected:
    void SetUp() override
    {
        BattleChrTest::SetUp();
        // The base set-up has to run first. MakeChr's first argument picks one of these two
        // records, and its third becomes the serial by which attacks name the character.
        MakeTables({BattleCharacter(0), BattleCharacter(1)});
    }
};

TEST_F(BattleChrLife, ACharacterStandsWithItsThreeMarksHiddenOverItsHead)
{
    // Changed in the record before the character is made: current TP is taken from the record,
    // while HP starts at the maximum.
    m_pDM->FindCharacter(0)->m_CurTP = 17;
    TestBChr& chr = MakeChr(0, QXBT_GUEST, 4);
    EXPECT_EQ(chr.m_ID, QXOID_BCHR);
    EXPECT_EQ(chr.m_pParent, m_pDealer->GetLevel());
    EXPECT_EQ(chr.GetStartTeam(), QXBT_GUEST);
    EXPECT_EQ(chr.GetTP(), 17);
    EXPECT_EQ(chr.GetHP(), chr.GetMaxHP());
    EXPECT_TRUE(chr.IsAlive());
    EXPECT_TRUE(chr.IsStatus(QXBCS_NORMAL));
    // Each mark is paired with the number of the model it must show.
    const std::pair<QXVObs3Obj*, int32_t> marks[] = {
        {chr.GetTurnIcon(), 348}, {chr.GetFriendlyIcon(), 347}, {chr.GetEnemyIcon(), 349}};
    for (auto [pMark, nModel] : marks) {
        ASSERT_NE(pMark, nullptr);
        EXPECT_EQ(ModelOf(pMark), nModel);
        EXPECT_EQ(pMark->m_pParent, chr.GetVObject());
        EXPECT_EQ(pMark->GetAct(), 0);
        // The mark sits 10 above the head, relative to the character's own visual object, which is
        // its parent.
        EXPECT_EQ(pMark->GetPosition(), ORVVector3(0, 0, 60));  // head at 50 for height class 3
        EXPECT_EQ(pMark->GetScale(), ORVVector3(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(pMark->GetHideTime(), -1);
    }
    // Built directly instead of through MakeChr, so nothing has given it a serial yet and it must
    // read -1.
    QXBChr fresh(QXBT_PARTY, 1, 1, m_pDealer.get(), nullptr);
    EXPECT_EQ(fresh.GetSerial(), -1);
}

TEST_F(BattleChrLife, TheCostumeFollowsTheCharacterDetail)
{
    // The detail is a global setting that outlives this test, so it is put back at the end. The
    // checks in between are EXPECTs, which do not return early and skip that.
    const int32_t nSaved = GetCharDetail();
    for (auto [nDetail, nCostume] : {std::pair{0, 2}, {1, 1}}) {
        SetCharDetail(nDetail);
        TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
        EXPECT_EQ(chr.GetCostume(), nCostume) << nDetail;
        // The costume is looked at on a character made after the setting changed, so each round
        // makes a new one and frees it before serial 1 is used again.
        delete &chr;
    }
    SetCharDetail(nSaved);
}

// This is a plain TEST, not a TEST_F: the failing construction ends the process, so the whole
// fixture is built inside the death statement and lives only in the child process.
TEST(BattleChrDeathTest, ACharacterWithoutMaxTPEndsTheGameNamingIt)
{
    // The threadsafe style runs the test program anew for the child instead of only forking, so
    // threads of the parent cannot leave it with locks held.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An empty TestBody is needed because the one in testing::Test is pure virtual and this object
    // is created by hand.
    struct Fixture : BattleChrTest {
        void TestBody() override {}
        void Make()
        {
            // GoogleTest calls SetUp only for tests it runs itself, so it is called here before
            // the tables are made.
            SetUp();
            datagen::Character chr = BattleCharacter(6);
            chr.nMaxTP = 0;
            MakeTables({chr});
            MakeChr(6, QXBT_ENEMY, 1);
        }
    };
    EXPECT_EXIT(
        {
            Fixture fixture;
            fixture.Make();
        },
        testing::ExitedWithCode(1), "Battle character 6 has no max TP");
}

// Reaching the final check already proves half of this: the move went through without a field
// dealer. The other half is that the visual object ends up at the character's location.
TEST_F(BattleChrLife, MovingNeverSplashesWater)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    chr.SetLocation(40, -20, 5);
    // The field character's splash would ask a field dealer, which a battle has not.
    chr.TransformTree();
    EXPECT_EQ(chr.GetVObject()->GetPosition(), ORVVector3(40, -20, 5));
}

// The attacker prepares its hit, the command names the targets by serial, and the deliver message
// passes the hit on. Nothing is run, so the target has the hit and a queued action but has not
// lost HP.
TEST_F(BattleChrLife, ADeliveredAttackReachesTheFirstTargetAsAHit)
{
    TestBChr& attacker = MakeChr(0, QXBT_PARTY, 1);
    TestBChr& target = MakeChr(1, QXBT_ENEMY, 7);
    attacker.MakeAttack(1, &attacker.GetSendHit());
    // Serial 7 is the target made above, not a position in a list.
    m_pDealer->Command.Target[0] = 7;
    m_pDealer->Command.nTarget = 1;
    QXGameObj2 model(nullptr, QXOID_VOBS3);
    EXPECT_EQ(model.SendTo(&attacker, QX_MSG_DELIVER, 3, 0), 0);
    // The method comes from the message argument, whereas attacker and power come from the
    // prepared hit. Power is 30 because ability 1 uses strength: (0 arm stones + 10) x 3.
    EXPECT_EQ(target.GetRecvHit().nMethod, 3);
    EXPECT_EQ(target.GetRecvHit().nAttacker, 1);
    EXPECT_EQ(target.GetRecvHit().nPower, 30);
    EXPECT_EQ(target.GetNextAction().nKind, QXBCA_HIT);
    EXPECT_EQ(target.GetNextAction().nLoop, 1);
    // Delivering leaves the attacker's own next action alone.
    EXPECT_EQ(attacker.GetNextAction().nKind, QXFCA_NONE);
}

// Nothing may be queued when the target count is 0, when the serial belongs to nobody, or when the
// hit comes from the dealer. The same hit from a model object is then accepted, which shows that
// the sender made the difference.
TEST_F(BattleChrLife, AnAttackWithoutTargetOrFromTheDealerDeliversNothing)
{
    TestBChr& attacker = MakeChr(0, QXBT_PARTY, 1);
    TestBChr& target = MakeChr(1, QXBT_ENEMY, 7);
    QXGameObj2 model(nullptr, QXOID_VOBS3);
    EXPECT_EQ(model.SendTo(&attacker, QX_MSG_DELIVER, 3, 0), 0);  // no targets
    m_pDealer->Command.Target[0] = 9;                             // an empty slot
    m_pDealer->Command.nTarget = 1;
    EXPECT_EQ(model.SendTo(&attacker, QX_MSG_DELIVER, 3, 0), 0);
    EXPECT_EQ(target.GetNextAction().nKind, QXFCA_NONE);
    QXHitInfo hit;
    // The hit travels as a pointer cast to the message argument, so it has to be alive while the
    // message is handled.
    EXPECT_EQ(m_pDealer->SendTo(&target, QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&hit), 0), 0);
    EXPECT_EQ(target.GetNextAction().nKind, QXFCA_NONE);
    EXPECT_EQ(model.SendTo(&target, QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&hit), 0), 1);
    EXPECT_EQ(target.GetNextAction().nKind, QXBCA_HIT);
    EXPECT_EQ(model.SendTo(&target, 1026, 0, 0), 0);
}

TEST_F(BattleChrLife, ADamagingHitHurtsTurnsToTheAttackerAndStandsAfterItsMotion)
{
    // The attacker stands 100 along +y from the target at the origin, so facing it means a
    // direction of y = 1.
    TestBChr& attacker = MakeChr(0, QXBT_PARTY, 1, {0, 100, 0});
    TestBChr& target = MakeChr(1, QXBT_ENEMY, 2, {0, 0, 0});
    QXHitInfo hit;
    attacker.MakeAttack(1, &hit);  // 30 against AC 10
    QXGameObj2 model(nullptr, QXOID_VOBS3);
    const int32_t nHP = target.GetHP();
    model.SendTo(&target, QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&hit), 0);
    Run(1);
    EXPECT_EQ(target.GetActionKind(), QXBCA_HIT);
    // Power 30 less armour class 10 takes 20 HP, and the popup shows the same 20.
    EXPECT_EQ(target.GetHP(), nHP - 20);
    EXPECT_NEAR(target.GetDirection().y, 1.0f, 1e-4);
    EXPECT_EQ(target.GetModel()->GetAct(), 4);
    EXPECT_EQ(target.Sounds, std::vector<int32_t>{358});
    ASSERT_EQ(m_pDealer->Popups.size(), 1u);
    EXPECT_EQ(m_pDealer->Popups[0].nKind, 0);
    EXPECT_EQ(m_pDealer->Popups[0].pChr, &target);
    EXPECT_EQ(m_pDealer->Popups[0].nValue, 20);
    // Particle number and count of each burst, in the order they must be started. All four run
    // from the attacker's position to a point 50 above the target's.
    const std::pair<int32_t, int32_t> bursts[] = {{12, 20}, {12, 5}, {13, 10}, {14, 10}};
    ASSERT_EQ(m_pDealer->Particles.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m_pDealer->Particles[i].nParticle, bursts[i].first);
        EXPECT_EQ(m_pDealer->Particles[i].nCount, bursts[i].second);
        EXPECT_EQ(m_pDealer->Particles[i].vFrom, ORVVector3(0, 100, 0));
        EXPECT_EQ(m_pDealer->Particles[i].vTo, ORVVector3(0, 0, 50));
    }
    // The hit motion runs once (8 ticks), then the character stands.
    Run(20);
    EXPECT_EQ(target.GetActionKind(), QXFCA_STAND);
    // HP and popup count are unchanged after twenty more ticks: the hit is applied once, on its
    // first tick, and not again while its motion plays.
    EXPECT_EQ(target.GetHP(), nHP - 20);
    EXPECT_EQ(m_pDealer->Popups.size(), 1u);
}

TEST_F(BattleChrLife, ARecoveryHitHealsUpToTheMaximumAndShowsTheHPItGaveBack)
{
    TestBChr& healer = MakeChr(0, QXBT_PARTY, 1);
    TestBChr& target = MakeChr(1, QXBT_PARTY, 2);
    QXHitInfo hit;
    healer.MakeAttack(4, &hit);  // 50 of recovery
    // The hit is built once and sent in every round, so only the target's missing HP differs.
    QXGameObj2 model(nullptr, QXOID_VOBS3);
    // Short of the maximum by more than the heal, by less, and not at all.
    for (const auto& [nShort, nGiven] : {std::pair{80, 50}, {10, 10}, {0, 0}}) {
        SCOPED_TRACE(nShort);
        // With a maximum of 500, a shortage of 80 starts at 420 and ends at 470, while a shortage
        // of 10 starts at 490 and stops at 500. The popup shows 50 and then 10, the HP really
        // gained. At full HP it still appears, with 0.
        target.SetHP(target.GetMaxHP() - nShort);
        target.Sounds.clear();
        m_pDealer->Popups.clear();
        model.SendTo(&target, QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&hit), 0);
        Run(1);
        EXPECT_EQ(target.GetHP(), target.GetMaxHP() - nShort + nGiven);
        EXPECT_EQ(target.Sounds, std::vector<int32_t>{221});
        ASSERT_EQ(m_pDealer->Popups.size(), 1u);
        EXPECT_EQ(m_pDealer->Popups[0].nKind, 1);
        EXPECT_EQ(m_pDealer->Popups[0].nValue, nGiven);
        Run(20);  // the hit is over
    }
    EXPECT_TRUE(m_pDealer->Particles.empty());
    // A fallen character takes no recovery.
    target.SetHP(0);
    model.SendTo(&target, QX_MSG_HIT, reinterpret_cast<QXMsgArg>(&hit), 0);
    // Sending the hit to a fallen character raises nothing yet; the assertion fails on the tick
    // that carries the hit out.
    EXPECT_EQ(FailedAssertion([&] { Run(1); }), "nCurHP > 0");
}

// The numbers the game's generator gives after the seed.
std::vector<int32_t> Draws(uint32_t a_nSeed, int a_nCount)
{
    // Seeding also sets the draw count back to zero. The draws made here move the generator on, so
    // a caller who wants them repeated must seed again.
    SeedRand(a_nSeed);
    std::vector<int32_t> draws;
    for (int i = 0; i < a_nCount; ++i)
        draws.push_back(Rand());
    return draws;
}

TEST_F(BattleChrLife, ARestThatHealsHoldsThirtyTicksAndOneThatCannotEndsAtOnce)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    chr.StartAction(QXBCA_REST, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
    Run(1);
    // One tick is enough to queue standing when there is nothing to heal.
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_STAND);  // full HP
    chr.SetHP(1);
    chr.StartAction(QXBCA_REST, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
    Run(1);
    EXPECT_GT(chr.GetHP(), 1);
    EXPECT_EQ(m_pDealer->Popups.size(), 1u);
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_NONE);
    // With the tick above this makes thirty, all still in the rest; the thirty-first queues
    // standing.
    Run(29);
    EXPECT_EQ(chr.GetActionKind(), QXBCA_REST);
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_NONE);
    Run(1);
    EXPECT_EQ(chr.GetNextAction().nKind, QXFCA_STAND);
}

// The expected bonuses are rebuilt from the raw draws, so the test fixes how many draws each drop
// type takes and what each one decides, as well as the result.
TEST_F(BattleChrLife, EnemiesDropElementBonusesByTheirDropTypeInDrawOrder)
{
    TestBChr& enemy = MakeChr(0, QXBT_ENEMY, 1);
    bool bDropped[6] = {};
    bool bKept[6] = {};
    // Sixty seeds give the one-in-two and one-in-ten chances room to go both ways, which is
    // checked after the loop.
    for (uint32_t nSeed = 1; nSeed <= 60; ++nSeed) {
        for (uint8_t nType = 0; nType <= 5; ++nType) {
            SCOPED_TRACE(testing::Message() << "type " << int(nType) << " seed " << nSeed);
            enemy.Param().m_DropType = nType;
            // Three is the largest number of draws a type uses.
            const std::vector<int32_t> d = Draws(nSeed, 3);
            m_pDealer->Bonuses.clear();
            enemy.Sounds.clear();
            SeedRand(nSeed);
            enemy.DropRunel();
            std::vector<std::array<int32_t, 2>> expected;
            uint32_t nDraws = 1;
            switch (nType) {
            // Type 0 drops on an even first draw; the second gives the amount, 1 to 6, and the
            // third the element, 0 to 6. Draws of 8, 10 and 15 give element 1 and amount 5.
            case 0:
                nDraws = d[0] % 2 == 0 ? 3 : 1;
                if (d[0] % 2 == 0)
                    expected.push_back({d[2] % 7, d[1] % 6 + 1});
                break;
            // Type 4 drops only when the first draw is a multiple of ten, and the second draw then
            // picks the element.
            case 4:
                nDraws = d[0] % 10 == 0 ? 2 : 1;
                if (d[0] % 10 == 0)
                    expected.push_back({d[1] % 7, kDropRare});
                break;
            default: {
                // The remaining types always drop and draw only for the element. The table is
                // indexed by type; its zeros at 0 and 4 are never read, as those types have their
                // own cases.
                const int32_t nAmounts[] = {0, kDropOne, kDropTwo, kDropOne, 0, kDropFive};
                expected.push_back({d[0] % 7, nAmounts[nType]});
            }
            }
            EXPECT_EQ(m_pDealer->Bonuses, expected);
            // The count matters as much as the values: one draw more or less would shift every
            // later random result of the game.
            EXPECT_EQ(GetRandCount(), nDraws);
            EXPECT_EQ(enemy.Sounds.size(), expected.size());
            (expected.empty() ? bKept : bDropped)[nType] = true;
        }
    }
    // Both outcomes of the chances were seen.
    EXPECT_TRUE(bDropped[0] && bKept[0] && bDropped[4] && bKept[4]);
    enemy.Param().m_DropType = 6;
    EXPECT_EQ(FailedAssertion([&] { enemy.DropRunel(); }), "0");
}

TEST_F(BattleChrLife, ThePartySideDropsNothingAndAnEmptySpreadGivesNothing)
{
    // Both sides must return before drawing, so the count stays at the zero left by the seeding,
    // even with type 1, which always drops for an enemy.
    for (int32_t nTeam : {QXBT_PARTY, QXBT_GUEST}) {
        TestBChr& chr = MakeChr(0, nTeam, 1);
        chr.Param().m_DropType = 1;
        SeedRand(1);
        chr.DropRunel();
        EXPECT_EQ(GetRandCount(), 0u);
        delete &chr;
    }
    EXPECT_TRUE(m_pDealer->Bonuses.empty());

    // The old dealer goes first, then the tables are made anew with a spread of 0.
    m_pDealer.reset();
    MakeTables({BattleCharacter(0)}, 9, 3, 0);
    TestBChr& enemy = MakeChr(0, QXBT_ENEMY, 1);
    // Type 0 drops on an even first draw only, so several seeds are tried.
    enemy.Param().m_DropType = 0;
    for (uint32_t nSeed = 1; nSeed <= 10; ++nSeed) {
        SeedRand(nSeed);
        enemy.DropRunel();
    }
    EXPECT_TRUE(m_pDealer->Bonuses.empty());
    EXPECT_TRUE(enemy.Sounds.empty());
}

TEST_F(BattleChrLife, OnlyABattleCharacterIsBlockedAndOnlyCloserThanThirty)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1, {100, 100, 0});
    TestBChr& mover = MakeChr(1, QXBT_ENEMY, 2);
    QXGameObj2 other(nullptr, 23);
    // The point passed in is what counts, not where the mover stands: here it is 29.9 away.
    EXPECT_TRUE(chr.BlocksMove(&mover, ORVVector3(129.9f, 100, 0)));
    EXPECT_TRUE(chr.BlocksMove(&mover, ORVVector3(100, 100, 29)));
    EXPECT_FALSE(chr.BlocksMove(&mover, ORVVector3(130, 100, 0)));
    // Offsets of 18 and 24 give 324 + 576 = 900, the square of 30. The limit itself does not
    // block.
    EXPECT_FALSE(chr.BlocksMove(&mover, ORVVector3(118, 124, 0)));  // exactly 30
    // Even the very same point is free for an object that is no battle character.
    EXPECT_FALSE(chr.BlocksMove(&other, ORVVector3(100, 100, 0)));
}

}  // namespace
