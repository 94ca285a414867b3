// The battle controller's actor lookups and its collision sweeps: the field's straight sweep kept
// inside the move range, and the step sweep that keeps the current actor in its range, lets battle
// characters block one another and bounces off the level.
#include <gtest/gtest.h>

#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/QXAlpha/Engine/Actors/ObserverTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

using datagen::BoxBlock;
using datagen::WallBlock;

class BattleLookupTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        MakeBattle({BattleCharacter(0), BattleCharacter(1), BattleCharacter(2)});
    }
};

TEST_F(BattleLookupTest, GetActorNeedsAFilledSlotInUse)
{
    m_pBattle->SetSlotsInUse(5);
    TestBChr& chr = AddChr(1, QXBT_PARTY, 3);
    EXPECT_EQ(m_pBattle->GetActor(3), &chr);
    EXPECT_EQ(m_pBattle->FindActor(3), &chr);
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->GetActor(2); }), "m_pActors[ a_No ] != NULL");
    for (int32_t nSerial : {0, 5, -1, 64}) {
        EXPECT_EQ(FailedAssertion([&] { m_pBattle->GetActor(nSerial); }), "a_No > 0 && a_No < m_nActors") << nSerial;
        EXPECT_EQ(m_pBattle->FindActor(nSerial), nullptr) << nSerial;
    }
    EXPECT_EQ(m_pBattle->FindActor(2), nullptr);
}

TEST_F(BattleLookupTest, TheFirstSlotOfACharacterIdIsFoundDeadOrAlive)
{
    m_pBattle->SetSlotsInUse(6);
    TestBChr& late = AddChr(2, QXBT_ENEMY, 4);
    TestBChr& early = AddChr(2, QXBT_ENEMY, 2);
    TestBChr& other = AddChr(0, QXBT_PARTY, 1);
    early.SetStatus(QXBCS_DEAD);
    EXPECT_EQ(m_pBattle->FindActorByChrID(2), &early);
    EXPECT_EQ(m_pBattle->FindActorByChrID(0), &other);
    EXPECT_EQ(m_pBattle->FindActorByChrID(1), nullptr);
    // Slots past those in use are not searched.
    m_pBattle->SetSlotsInUse(4);
    m_pBattle->Place(nullptr, 2);
    EXPECT_EQ(m_pBattle->FindActorByChrID(2), nullptr);
    m_pBattle->Place(&early, 2);
    m_pBattle->Place(&late, 4);
}

TEST_F(BattleLookupTest, AFreeSlotIsTheFirstEmptyOneInUse)
{
    m_pBattle->SetSlotsInUse(4);
    EXPECT_EQ(m_pBattle->FindFreeSlot(), 1);
    AddChr(0, QXBT_PARTY, 1);
    AddChr(1, QXBT_PARTY, 3);
    EXPECT_EQ(m_pBattle->FindFreeSlot(), 2);
    AddChr(2, QXBT_PARTY, 2);
    EXPECT_EQ(m_pBattle->FindFreeSlot(), -1);
}

TEST_F(BattleLookupTest, ElementBonusesAddUp)
{
    m_pBattle->AddRunelBonus(2, 5);
    m_pBattle->AddRunelBonus(2, 7);
    m_pBattle->AddRunelBonus(6, 1);
    EXPECT_EQ(m_pBattle->GetRunelBonus(2), 12);
    EXPECT_EQ(m_pBattle->GetRunelBonus(6), 1);
    EXPECT_EQ(m_pBattle->GetRunelBonus(0), 0);
    for (int32_t nElement : {-1, 7})
        EXPECT_EQ(FailedAssertion([&] { m_pBattle->AddRunelBonus(nElement, 1); }),
                  "a_nElement >= 0 && a_nElement < MAX_RUNEL_ELEMENT")
            << nElement;
}

class BattleSweepTest : public BattleDealerTest {
protected:
    // The controller over these blocks with two characters: the mover (serial 1, the current
    // actor) at the origin and another one (serial 2) far away.
    void MakeSweep(const std::vector<datagen::SolidBlock>& a_Blocks)
    {
        MakeBattle({BattleCharacter(0), BattleCharacter(1)}, a_Blocks);
        m_pMover = &AddChr(0, QXBT_PARTY, 1);
        m_pOther = &AddChr(1, QXBT_ENEMY, 2, {1000, 0, 0});
        m_pBattle->SetCurActor(m_pMover);
    }
    // The mover's move range: a circle of a_nTiles tiles around the origin.
    void AttachMoveRange(int32_t a_nTiles)
    {
        m_pBLevel->AttachRange(m_pMover, 0, 0, 0, m_pMover, QXBRK_MOVE, QXBRS_CIRCLE, a_nTiles, 0);
    }
    ORVVector3 Step(QXActorObj* a_pActor, ORVVector3 a_vVelocity, ORVVector3* a_pBounce, float a_fBounce = 0.5f,
                    ORVVector3 a_vStart = {0, 0, 0})
    {
        return m_pBattle->SweepMoveBounce(a_pActor, nullptr, 0, a_vStart, a_pBounce, &a_vVelocity, a_fBounce, 0);
    }

    TestBChr* m_pMover = nullptr;
    TestBChr* m_pOther = nullptr;
};

TEST_F(BattleSweepTest, AStraightMoveWhoseWayIsFreeIsNeverCutAtTheRange)
{
    MakeSweep({WallBlock({500, 0, 0}, {-1, 0, 0})});
    AttachMoveRange(3);
    EXPECT_EQ(m_pBattle->SweepMove({0, 0, 5}, {100, 0, 0}), ORVVector3(100, 0, 5));
    EXPECT_EQ(m_pBLevel->nPoints, 0);
}

TEST_F(BattleSweepTest, ABlockedStraightMoveStopsAtTheLastSampleInsideTheRangeAndFreeOfTheLevel)
{
    MakeSweep({WallBlock({85, 0, 0}, {-1, 0, 0})});
    // No range: the wall at 85 stops the move of 90 after the sample at 81.
    EXPECT_TRUE(VectorNear(m_pBattle->SweepMove({0, 0, 5}, {90, 0, 0}), ORVVector3(81, 0, 5), 1e-3f));
    // A range of 30 around the origin stops it after the sample at 27.
    AttachMoveRange(3);
    EXPECT_TRUE(VectorNear(m_pBattle->SweepMove({0, 0, 5}, {90, 0, 0}), ORVVector3(27, 0, 5), 1e-3f));
    // A start outside the range stays where it is.
    EXPECT_EQ(m_pBattle->SweepMove({40, 0, 5}, {90, 0, 0}), ORVVector3(40, 0, 5));
}

TEST_F(BattleSweepTest, TheStraightSweepTakesElevenSamplesInDoublePrecision)
{
    // Solid only from x = 42 to 48: the segment meets it, no sample lands in it. Added up in double
    // precision the tenths reach 0.9999999999999999, an eleventh sample just short of the end; in
    // single precision they would pass 1.0 after ten.
    MakeSweep({BoxBlock({42, -100, -100}, {48, 100, 100})});
    EXPECT_EQ(m_pBattle->SweepMove({0, 0, 5}, {100, 0, 0}), ORVVector3(100, 0, 5));
    EXPECT_EQ(m_pBLevel->nPoints, 11);
}

TEST_F(BattleSweepTest, TheCurrentActorsStepLeavingItsRangeIsRefusedWhole)
{
    MakeSweep({WallBlock({500, 0, 0}, {-1, 0, 0})});
    AttachMoveRange(3);
    // 1500 x 0.03 = 45: the end lies outside the range of 30.
    ORVVector3 vBounce(7, 7, 7);
    EXPECT_EQ(Step(m_pMover, {1500, 0, 0}, &vBounce), ORVVector3(0, 0, 0));
    EXPECT_EQ(vBounce, ORVVector3(0, 0, 0));
    EXPECT_EQ(Step(m_pMover, {1500, 0, 0}, nullptr), ORVVector3(0, 0, 0));
    // Ending inside it, the step is whole, the bounce the velocity itself.
    EXPECT_EQ(Step(m_pMover, {500, 0, 0}, &vBounce), ORVVector3(500, 0, 0));
    EXPECT_EQ(vBounce, ORVVector3(500, 0, 0));
    // Any other mover is not held by the range.
    EXPECT_EQ(Step(m_pOther, {1500, 0, 0}, &vBounce), ORVVector3(1500, 0, 0));
    m_pBattle->SetCurActor(nullptr);
    EXPECT_EQ(Step(m_pMover, {1500, 0, 0}, &vBounce), ORVVector3(1500, 0, 0));
}

TEST_F(BattleSweepTest, AStepBlockedAtItsFirstProbeBouncesMirroredTimesTheElasticity)
{
    // A wall at x = 0.2: the first tenth of any of these steps reaches past it.
    MakeSweep({WallBlock({0.2f, 0, 0}, {-1, 0, 0})});
    struct TCase {
        ORVVector3 vVelocity;
        float fElasticity;
        ORVVector3 vBounce;
    };
    for (const TCase& c : {TCase{{100, 40, 0}, 0.5f, {-50, 20, 0}}, TCase{{200, 80, 0}, 0.5f, {-100, 40, 0}},
                           TCase{{100, 40, 0}, 0.25f, {-25, 10, 0}}}) {
        ORVVector3 vBounce(7, 7, 7);
        EXPECT_EQ(Step(m_pMover, c.vVelocity, &vBounce, c.fElasticity), ORVVector3(0, 0, 0)) << c.vVelocity.x;
        EXPECT_TRUE(VectorNear(vBounce, c.vBounce, 1e-4f)) << c.vVelocity.x << " " << c.fElasticity;
    }
}

TEST_F(BattleSweepTest, ABlockedStepIsCutToTheLastFreeTenth)
{
    // A move of 3 on x; the wall at 2 meets the probe at 0.7 first.
    MakeSweep({WallBlock({2, 0, 0}, {-1, 0, 0})});
    ORVVector3 vBounce;
    EXPECT_TRUE(VectorNear(Step(m_pMover, {100, 40, 0}, &vBounce), ORVVector3(60, 24, 0), 1e-3f));
    EXPECT_TRUE(VectorNear(vBounce, ORVVector3(-50, 20, 0), 1e-4f));
}

TEST_F(BattleSweepTest, AStepBlockedOnlyAtItsEndByTheLevelIsAnsweredWholeAfterNineProbes)
{
    // The wall at 2.95 lies beyond the probe at 0.9 (2.7) of a move of 3. The probes are tenths
    // added up in single precision: 0.1f ten times is just above 1.0, so there are nine of them.
    MakeSweep({WallBlock({2.95f, 0, 0}, {-1, 0, 0})});
    m_pBLevel->nSegments = 0;
    ORVVector3 vBounce(7, 7, 7);
    EXPECT_EQ(Step(m_pMover, {100, 0, 0}, &vBounce), ORVVector3(100, 0, 0));
    EXPECT_EQ(vBounce, ORVVector3(0, 0, 0));
    EXPECT_EQ(m_pBLevel->nSegments, 1 + 9) << "the whole step, then nine probes";
}

TEST_F(BattleSweepTest, AnotherShownBattleCharacterBlocksWithinThirty)
{
    MakeSweep({WallBlock({500, 0, 0}, {-1, 0, 0})});
    // The other stands at 50; a step of 30 from the origin ends 20 from it. The probe at 0.7 (21)
    // is the first closer than 30: the step is cut to 0.6. The level hit nothing, so the bounce is
    // the velocity times the elasticity.
    m_pOther->SetLocation(50, 0, 0);
    ORVVector3 vBounce;
    EXPECT_TRUE(VectorNear(Step(m_pMover, {1000, 0, 0}, &vBounce), ORVVector3(600, 0, 0), 1e-2f));
    EXPECT_TRUE(VectorNear(vBounce, ORVVector3(500, 0, 0), 1e-3f));
    // A hidden character blocks nobody.
    m_pOther->SetHideTime(-1);
    EXPECT_EQ(Step(m_pMover, {1000, 0, 0}, &vBounce), ORVVector3(1000, 0, 0));
    m_pOther->SetHideTime(0);
    // A mover that is not a battle character is never blocked by characters.
    QXActorObj particle(m_pBattle.get(), nullptr, 30);
    EXPECT_EQ(Step(&particle, {1000, 0, 0}, &vBounce), ORVVector3(1000, 0, 0));
    EXPECT_FALSE(m_pBattle->IsMoveBlocked(&particle, {30, 0, 0}, {0, 0, 0}, {30, 0, 0}));
    EXPECT_TRUE(m_pBattle->IsMoveBlocked(m_pMover, {30, 0, 0}, {0, 0, 0}, {30, 0, 0}));
    // A character never blocks itself.
    EXPECT_FALSE(m_pBattle->IsMoveBlocked(m_pOther, {0, 0, 0}, {50, 0, 0}, {50, 1, 0}));
}

TEST_F(BattleSweepTest, AStepEndingCloseToACharacterWhileItsLastProbeIsNotIsAnsweredWhole)
{
    MakeSweep({WallBlock({500, 0, 0}, {-1, 0, 0})});
    // The end (30) lies 29 from the other at 59; the probe at 0.9 (27) lies 32 from it.
    m_pOther->SetLocation(59, 0, 0);
    ORVVector3 vBounce(7, 7, 7);
    EXPECT_EQ(Step(m_pMover, {1000, 0, 0}, &vBounce), ORVVector3(1000, 0, 0));
    EXPECT_EQ(vBounce, ORVVector3(0, 0, 0));
}

TEST_F(BattleSweepTest, AControllerWithoutALevelCannotSweep)
{
    MakeSweep({});
    m_pBattle->SetLevel(nullptr);
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->SweepMove({0, 0, 0}, {1, 0, 0}); }), "m_pLevel != NULL");
    m_pBattle->SetLevel(m_pBLevel);
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->SweepMoveBounce(m_pMover, nullptr, 0, {}, nullptr, nullptr, 0, 0); }),
              "a_pVelocity != NULL");
}

}  // namespace
