// The battle level: range areas and their markers, the move and reach questions, tiles and the TP
// price of a move.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "tests/QXAlpha/Battle/Level/BattleStageTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Attaches range areas to one actor on a battle level and asks the level which points they hold,
// what markers they show and what a move costs. An area goes in through Attach, is read back with
// GetRange, and its marker is found among the children of the actor's visual object. Areas pile up
// within a test until RemoveRange or ClearRanges takes them away, so the counts depend on the
// order of calls. The distance and price questions are static and need no area.
class BattleLevelTest : public BattleStageTest {
protected:
    void SetUp() override
    {
        BattleStageTest::SetUp();
        m_pLevel = std::make_unique<QXBLevel>(-1, nullptr, nullptr, QXOID_FLEVEL);
        m_pActor = std::make_unique<QXRuleObject>(nullptr, nullptr, 30);
    }
    void TearDown() override
    {
        // The level goes before the actor, because its areas were attached to that actor and their
        // markers hang under the actor's visual object.
        m_pLevel.reset();
        m_pActor.reset();
        BattleStageTest::TearDown();
    }
    // A null holder stands for the actor itself, so a null holder cannot reach the level this way;
    // the test of that refusal calls AttachRange directly.
    void Attach(int32_t a_nKey, int32_t a_nKind, int32_t a_nTiles, float a_fX = 0, float a_fY = 0, int32_t a_bShow = 0,
                QXRuleObject* a_pHolder = nullptr)
    {
        m_pLevel->AttachRange(m_pActor.get(), a_fX, a_fY, 0, a_pHolder != nullptr ? a_pHolder : m_pActor.get(), a_nKey,
                              a_nKind, a_nTiles, a_bShow);
    }
    int32_t MarkerCount() const { return m_pActor->GetVObject()->m_nChild; }

    std::unique_ptr<QXBLevel> m_pLevel;
    std::unique_ptr<QXRuleObject> m_pActor;
};

TEST_F(BattleLevelTest, WithoutAreasEveryPointIsInsideAndNoKeyIsInRange)
{
    // With no areas the two questions answer in opposite ways: IsInsideRanges wants no move area
    // to exclude the point, while IsInRange wants at least one area of the key to hold it.
    EXPECT_EQ(m_pLevel->IsInsideRanges(1000, -1000, 0), 1);
    for (int32_t nKey : {0, 1, 3})
        EXPECT_EQ(m_pLevel->IsInRange(nKey, 0, 0, 0, 0), 0) << nKey;
}

TEST_F(BattleLevelTest, MoveAreasLimitPointsRelativeToTheirCentreAndAbilityAreasNever)
{
    Attach(QXBRK_MOVE, QXBRS_CIRCLE, 3, 100, 50);  // radius 30 around (100, 50)
    Attach(QXBRK_ABILITY, QXBRS_CIRCLE, 1, 0, 0);
    Attach(QXBRK_ABILITY_ONE, QXBRS_CIRCLE, 1, 0, 0);
    EXPECT_EQ(m_pLevel->IsInsideRanges(120, 50, 0), 1);
    EXPECT_EQ(m_pLevel->IsInsideRanges(100, 79, 0), 1);
    EXPECT_EQ(m_pLevel->IsInsideRanges(100, 81, 0), 0);
    EXPECT_EQ(m_pLevel->IsInsideRanges(0, 0, 0), 0);  // the ability areas' centre, outside the move area
    // Every move area must hold the point.
    Attach(QXBRK_MOVE, QXBRS_CIRCLE2, 2, 130, 50);
    EXPECT_EQ(m_pLevel->IsInsideRanges(120, 50, 0), 1);
    // The point lies 5 from the first centre but 35 from the second, whose radius is 20, so one
    // area refusing is enough.
    EXPECT_EQ(m_pLevel->IsInsideRanges(95, 50, 0), 0);
}

TEST_F(BattleLevelTest, InRangeTestsThePointAsPassedAgainstAnyAreaOfTheKey)
{
    Attach(QXBRK_ABILITY, QXBRS_CIRCLE, 2, 500, 500);  // radius 20, its centre not applied
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY, 15, 0, 0, 0), 1);
    // This is the area's own centre, yet it fails: measured from the origin it is about 707 away,
    // far beyond 20.
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY, 500, 500, 0, 0), 0);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, 15, 0, 0, 0), 0);
    // A box reaches 10 t + 5 along y and 25 either side along x.
    Attach(QXBRK_ABILITY_ONE, QXBRS_BOX, 4);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, 24, 44, 0, 0), 1);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, 24, 46, 0, 0), 0);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, 26, 10, 0, 0), 0);
    // The box also reaches a little behind the origin: y = -4 is in and y = -6 below is out.
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, -24, -4, 0, 0), 1);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, 0, -6, 0, 0), 0);
}

TEST_F(BattleLevelTest, AnAreaWithoutShapeIsInRangeEverywhere)
{
    Attach(QXBRK_ABILITY, QXBRS_NONE, 1, 0, 0, 1);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY, 99999, -99999, 50, 3), 1);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY_ONE, 0, 0, 0, 0), 0);
    EXPECT_EQ(MarkerCount(), 0);  // nothing to show
}

TEST_F(BattleLevelTest, KeysOtherThanZeroOneAndThreeAreRefused)
{
    for (int32_t nKey : {2, 4, -1})
        EXPECT_EQ(FailedAssertion([&] { Attach(nKey, QXBRS_CIRCLE, 1); }), "0") << nKey;
    EXPECT_EQ(m_pLevel->GetRangeCount(), 0);
    EXPECT_EQ(FailedAssertion([&] { m_pLevel->AttachRange(nullptr, 0, 0, 0, m_pActor.get(), 0, 0, 1, 0); }),
              "a_pActor != NULL");
    EXPECT_EQ(FailedAssertion([&] { m_pLevel->AttachRange(m_pActor.get(), 0, 0, 0, nullptr, 0, 0, 1, 0); }),
              "a_pAttach != NULL");
}

TEST_F(BattleLevelTest, RemoveRangeTakesEveryAreaOfTheKeyWithItsMarker)
{
    Attach(QXBRK_ABILITY, QXBRS_CIRCLE, 1, 0, 0, 1);
    // The move area stands between the two ability areas, so the removal has to go on past an area
    // it keeps, which then moves up to index 0.
    Attach(QXBRK_MOVE, QXBRS_CIRCLE, 1, 0, 0, 1);
    Attach(QXBRK_ABILITY, QXBRS_BOX, 1, 0, 0, 1);
    EXPECT_EQ(MarkerCount(), 3);
    m_pLevel->RemoveRange(QXBRK_ABILITY);
    ASSERT_EQ(m_pLevel->GetRangeCount(), 1);
    EXPECT_EQ(m_pLevel->GetRange(0).nKey, QXBRK_MOVE);
    EXPECT_EQ(MarkerCount(), 1);
    EXPECT_EQ(m_pLevel->IsInRange(QXBRK_ABILITY, 0, 0, 0, 0), 0);
    m_pLevel->ClearRanges();
    EXPECT_EQ(m_pLevel->GetRangeCount(), 0);
    EXPECT_EQ(MarkerCount(), 0);
}

TEST_F(BattleLevelTest, MarkersTakeTheirModelPlaceAndScaleFromKindAndKey)
{
    struct Case {
        int32_t nKey, nKind;
        int32_t nModel;
        ORVVector3 vAt, vScale, vScale2;
    };
    // The tile count passed to Attach below, as a float for the expected scales: 2 t = 6 for a
    // circle and t + 0.5 = 3.5 along y for a box.
    const float t = 3;
    const ORVVector3 one(1, 1, 1);
    // Key 0 puts the marker at the given centre, the other keys at (0, 0, 22). The move circle,
    // model 335, takes its size in the second scale and leaves the first at one; the other markers
    // do the reverse.
    const Case cases[] = {
        {0, 0, 335, {7, 8, 1}, one, {2 * t, 2 * t, 1}},  {1, 0, 337, {0, 0, 22}, {2 * t, 2 * t, 1}, one},
        {3, 0, 338, {0, 0, 22}, {2 * t, 2 * t, 1}, one}, {0, 1, 337, {7, 8, 1}, {2 * t, 2 * t, 1}, one},
        {1, 1, 337, {0, 0, 22}, {2 * t, 2 * t, 1}, one}, {3, 1, 338, {0, 0, 22}, {2 * t, 2 * t, 1}, one},
        {0, 2, 331, {7, 8, 1}, {5, t + 0.5f, 1}, one},   {3, 2, 331, {0, 0, 22}, {5, t + 0.5f, 1}, one},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.nKey << " kind " << c.nKind);
        Attach(c.nKey, c.nKind, 3, 7, 8, 1);
        // Areas of earlier cases are still attached, so the one just made is the last.
        const QXBRangeInfo& info = m_pLevel->GetRange(m_pLevel->GetRangeCount() - 1);
        ASSERT_NE(info.pMarker, nullptr);
        EXPECT_EQ(info.pMarker->m_pParent, m_pActor->GetVObject());
        EXPECT_EQ(info.pMarker->m_pObs3->m_pObs3Obj->nKey, c.nModel);
        EXPECT_EQ(info.pMarker->GetAct(), 0);
        EXPECT_EQ(info.pMarker->GetPosition(), c.vAt);
        EXPECT_EQ(info.pMarker->GetScale(), c.vScale);
        EXPECT_EQ(info.pMarker->GetScale2(), c.vScale2);
        // Only the move circle carries the ring.
        EXPECT_EQ(info.pMarker->m_nChild, c.nModel == 335 ? 1 : 0);
        EXPECT_EQ(info.vCenter, ORVVector3(7, 8, 0));
    }
}

TEST_F(BattleLevelTest, TheMoveCircleHasItsRingAsAChildOfModel350)
{
    Attach(QXBRK_MOVE, QXBRS_CIRCLE, 2, 0, 0, 1, m_pActor.get());
    const QXBRangeInfo& info = m_pLevel->GetRange(0);
    ASSERT_NE(info.pMarker->m_pChildHead, nullptr);
    auto* pRing = static_cast<QXVObs3Obj*>(info.pMarker->m_pChildHead);
    EXPECT_EQ(pRing->m_pObs3->m_pObs3Obj->nKey, 350);
    EXPECT_EQ(pRing->GetAct(), 0);
}

TEST_F(BattleLevelTest, TilesAreStartedTenUnitsOfHorizontalDistance)
{
    struct Case {
        ORVVector3 vTo;
        int32_t nTiles;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0}, {{20, 0, 0}, 2}, {{20.01f, 0, 0}, 3}, {{0, 20, 500}, 2}, {{12, 16, 0}, 2}, {{0, 0.5f, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QXBLevel::GetTileDistanceCeil(ORVVector3(0, 0, -30), c.vTo), c.nTiles) << c.vTo.x << "," << c.vTo.y;
        // Despite its name GetMoveTiles gives a TP price. Dex 60 makes a range of 3 tiles, so 30
        // TP come to 10 for each started tile.
        EXPECT_EQ(QXBLevel::GetMoveTiles(ORVVector3(0, 0, -30), c.vTo, 30, 60), c.nTiles * 10);
    }
    EXPECT_FLOAT_EQ(QXBLevel::GetTileDistance(ORVVector3(1, 1, 0), ORVVector3(13, 17, 9)), 2.0f);
}

TEST_F(BattleLevelTest, AMovePricesEveryStartedTileAtMaxTPOverTheRangeTiles)
{
    struct Case {
        float fDistance;
        int32_t nMaxTP, nDex, nCost;
    };
    const Case cases[] = {
        {25, 30, 60, 30},                    // 3 tiles of a 3-tile range
        {25, 30, 79, 30},                    // Dex rounds down to 3 tiles of range
        {25, 30, 40, 45},                    // 3 tiles at 15 each
        {10, 50, 60, 17},                    // 50 / 3 = 16.67, raised
        {0, 30, 60, 0},   {25, 30, 10, 90},  // Dex below 20 still has one tile of range
        {25, 30, 0, 90},
    };
    for (const Case& c : cases) {
        // The price is not capped at the maximum TP: with Dex 40 the range is 2 tiles, each costs
        // 30 / 2 = 15, and three started tiles cost 45 out of 30.
        EXPECT_EQ(QXBLevel::GetMoveTiles(ORVVector3(0, 0, 0), ORVVector3(0, c.fDistance, 3), c.nMaxTP, c.nDex), c.nCost)
            << c.fDistance << " " << c.nMaxTP << " " << c.nDex;
    }
    EXPECT_EQ(QXBLevel::GetMoveRangeTiles(60), 3);
    EXPECT_EQ(QXBLevel::GetMoveRangeTiles(39), 1);
    // 10 / 20 would round down to 0; the lower limit of one tile also keeps the price from being
    // divided by zero.
    EXPECT_EQ(QXBLevel::GetMoveRangeTiles(10), 1);
}

}  // namespace
