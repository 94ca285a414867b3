// The field dealer's collision sweeps against block levels: straight moves sampled in tenths, and
// the bounce sweep of a body's hull points cut to the fraction they leave free.
#include <gtest/gtest.h>

#include <vector>

#include "tests/QXAlpha/Engine/Actors/ObserverTestSupport.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr int32_t kMap = 3;

using datagen::BoxBlock;
using datagen::FloorBlock;
using datagen::WallBlock;

class SweepTest : public FieldStageTest {
protected:
    // The dealer over a map of these blocks, asking a counting level.
    TestFldDealer& MakeDealer(const std::vector<datagen::SolidBlock>& a_Blocks)
    {
        WriteLevel(kMap, a_Blocks);
        m_pDealer = std::make_unique<TestFldDealer>(-1);
        m_pLevel = new CountingLevel<QXFLevel>(kMap, m_pDealer.get(), m_pDealer->GetRemote(), QXOID_FLEVEL);
        m_pDealer->ReplaceLevel(m_pLevel);
        return *m_pDealer;
    }
    void TearDown() override
    {
        m_pDealer.reset();
        FieldStageTest::TearDown();
    }

    std::unique_ptr<TestFldDealer> m_pDealer;
    CountingLevel<QXFLevel>* m_pLevel = nullptr;
};

TEST_F(SweepTest, AFreeMoveEndsAtItsEndWithoutSampling)
{
    TestFldDealer& dealer = MakeDealer({FloorBlock(0), WallBlock({40, 0, 0}, {-1, 0, 0})});
    EXPECT_EQ(dealer.SweepMove({0, 0, 5}, {30, 4, 0}), ORVVector3(30, 4, 5));
    EXPECT_EQ(m_pLevel->nSegments, 1);
    EXPECT_EQ(m_pLevel->nPoints, 0);
}

TEST_F(SweepTest, ABlockedMoveEndsAtTheLastFreeTenth)
{
    // The wall at x = 45 stops the move of 100 after the sample at 40.
    TestFldDealer& dealer = MakeDealer({FloorBlock(0), WallBlock({45, 0, 0}, {-1, 0, 0})});
    EXPECT_TRUE(VectorNear(dealer.SweepMove({0, 0, 5}, {100, 0, 0}), ORVVector3(40, 0, 5), 1e-4f));
    EXPECT_EQ(m_pLevel->nPoints, 6) << "samples 0 to 50";
    // Down onto the floor: the last sample above it.
    EXPECT_TRUE(VectorNear(dealer.SweepMove({0, 0, 15}, {0, 0, -20}), ORVVector3(0, 0, 1), 1e-4f));
}

TEST_F(SweepTest, AMoveStartingInSolidEndsAtItsStart)
{
    TestFldDealer& dealer = MakeDealer({FloorBlock(0)});
    EXPECT_EQ(dealer.SweepMove({3, 4, -5}, {30, 0, 10}), ORVVector3(3, 4, -5));
    EXPECT_EQ(m_pLevel->nPoints, 1);
}

TEST_F(SweepTest, ASolidSliverBetweenSamplesLetsTheMoveThrough)
{
    // Solid only from x = 42 to 48: the segment meets it, no sample lands in it, the move ends.
    TestFldDealer& dealer = MakeDealer({BoxBlock({42, -100, -100}, {48, 100, 100})});
    EXPECT_EQ(dealer.SweepMove({0, 0, 5}, {100, 0, 0}), ORVVector3(100, 0, 5));
    EXPECT_EQ(m_pLevel->nPoints, 11) << "eleven samples, the last at the end";
}

TEST_F(SweepTest, AHullPointInSolidStopsEverything)
{
    TestFldDealer& dealer = MakeDealer({FloorBlock(0)});
    const ORVVector3 points[] = {{0, 0, 5}, {0, 0, -1}, {0, 0, 8}};
    ORVVector3 vVelocity(100, 50, 0);
    ORVVector3 vOut(1, 2, 3);
    EXPECT_EQ(dealer.SweepMoveBounce(nullptr, points, 3, {0, 0, 0}, &vOut, &vVelocity, 0.5f, 0), ORVVector3(0, 0, 0));
    EXPECT_EQ(vVelocity, ORVVector3(0, 0, 0));
    EXPECT_EQ(vOut, ORVVector3(0, 0, 0));
    EXPECT_EQ(m_pLevel->nPoints, 2) << "nothing after the point in solid";
}

TEST_F(SweepTest, WithoutBounceAWallAtFortyPercentLeavesTheLastFreeHundredth)
{
    // A move of 100 x 0.03 = 3 from x = 0; the wall at 1.185 (39.5 %).
    TestFldDealer& dealer = MakeDealer({WallBlock({1.185f, 0, 0}, {-1, 0, 0})});
    ORVVector3 vVelocity(100, 0, 0);
    ORVVector3 vOut(7, 7, 7);
    const ORVVector3 vFree = dealer.SweepMoveBounce(nullptr, nullptr, 0, {0, 0, 0}, &vOut, &vVelocity, 0.0f, 0);
    EXPECT_TRUE(VectorNear(vFree, ORVVector3(39, 0, 0), 1e-3f));
    EXPECT_EQ(vOut, ORVVector3(0, 0, 0));
    EXPECT_EQ(vVelocity, ORVVector3(100, 0, 0)) << "the velocity itself stays";
}

TEST_F(SweepTest, TheOutVelocityIsMirroredAtTheHitPlaneTimesTheBounce)
{
    TestFldDealer& dealer = MakeDealer({WallBlock({2, 0, 0}, {-1, 0, 0})});
    ORVVector3 vVelocity(100, 40, 0);
    ORVVector3 vOut(0, 0, 0);
    const ORVVector3 vFree = dealer.SweepMoveBounce(nullptr, nullptr, 0, {0, 0, 0}, &vOut, &vVelocity, 0.5f, 0);
    EXPECT_TRUE(VectorNear(vOut, ORVVector3(-50, 20, 0), 1e-4f));
    // 2 of the move's 3 on x: free to 0.66.
    EXPECT_TRUE(VectorNear(vFree, ORVVector3(66, 26.4f, 0), 1e-3f));

    // Without a hit the velocity is kept whole; no out-velocity asked, none written.
    vVelocity = ORVVector3(-100, 40, 0);
    EXPECT_EQ(dealer.SweepMoveBounce(nullptr, nullptr, 0, {0, 0, 0}, &vOut, &vVelocity, 0.5f, 0),
              ORVVector3(-100, 40, 0));
    EXPECT_EQ(vOut, ORVVector3(-100, 40, 0));
    EXPECT_EQ(dealer.SweepMoveBounce(nullptr, nullptr, 0, {0, 0, 0}, nullptr, &vVelocity, 0.5f, 0),
              ORVVector3(-100, 40, 0));
}

TEST_F(SweepTest, EachPointSweepsOnlyAsFarAsThePointsBeforeLeftFree)
{
    // A move of 3 on x; point A is free for 30 % of it, point B for 60 %; the position itself
    // never meets the wall. Either order keeps the least free part.
    TestFldDealer& dealer = MakeDealer({WallBlock({20.9f, 0, 0}, {-1, 0, 0})});
    const ORVVector3 a(20, 0, 0);
    const ORVVector3 b(19.1f, 0, 0);
    for (const std::vector<ORVVector3>& points : {std::vector<ORVVector3>{a, b}, std::vector<ORVVector3>{b, a}}) {
        ORVVector3 vVelocity(100, 0, 0);
        const ORVVector3 vFree =
            dealer.SweepMoveBounce(nullptr, points.data(), 2, {0, 0, 0}, nullptr, &vVelocity, 0.0f, 0);
        EXPECT_TRUE(VectorNear(vFree, ORVVector3(30, 0, 0), 1e-3f)) << points[0].x;
    }
    // B alone goes further; the position alone all the way.
    ORVVector3 vVelocity(100, 0, 0);
    EXPECT_TRUE(VectorNear(dealer.SweepMoveBounce(nullptr, &b, 1, {0, 0, 0}, nullptr, &vVelocity, 0.0f, 0),
                           ORVVector3(60, 0, 0), 1e-3f));
    EXPECT_EQ(dealer.SweepMoveBounce(nullptr, nullptr, 0, {0, 0, 0}, nullptr, &vVelocity, 0.0f, 0),
              ORVVector3(100, 0, 0));
}

TEST_F(SweepTest, WithoutGroundEveryMoveIsFree)
{
    TestFldDealer dealer(-1);
    EXPECT_EQ(dealer.SweepMove({0, 0, 0}, {0, 0, -500}), ORVVector3(0, 0, -500));
    ORVVector3 vVelocity(0, 0, -1000);
    ORVVector3 vOut(0, 0, 0);
    const ORVVector3 point(0, 0, -10);
    EXPECT_EQ(dealer.SweepMoveBounce(nullptr, &point, 1, {0, 0, 0}, &vOut, &vVelocity, 0.0f, 0),
              ORVVector3(0, 0, -1000));
    EXPECT_EQ(vOut, ORVVector3(0, 0, -1000));
}

TEST_F(SweepTest, ADealerWithoutALevelCannotSweep)
{
    TestFldDealer dealer(-1);
    dealer.ReplaceLevel(nullptr);
    EXPECT_EQ(FailedAssertion([&] { dealer.SweepMove({0, 0, 0}, {1, 0, 0}); }), "m_pLevel != NULL");
}

}  // namespace
