/*
 * Drives each kind of mover from its start value to its stop and checks the value and the active
 * flag on the way. A test builds a mover at a start point, gives it a goal, path or parameters,
 * then ticks it through ProcessTree, which also observes the pause count, or through Advance
 * directly. Goals are compared exactly, because a mover must end on the goal itself and not on a
 * rounded sum of steps. Wrong parameters are checked by the text of the assertion they trip.
 */
#include "QXAlpha/Engine/Rules/QXMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "QXAlpha/Engine/Rules/QXRateMover.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "tests/support/AssertionText.h"

namespace {

// The value after each of a_nTicks ticks through the tree's processing.
template <class M>
std::vector<ORVVector3> Ticks(M& a_rMover, int a_nTicks)
{
    std::vector<ORVVector3> values;
    // Ticking goes on after the mover has stopped, so the result has a_nTicks entries and the last
    // ones may repeat.
    for (int i = 0; i < a_nTicks; ++i) {
        a_rMover.ProcessTree();
        values.push_back(a_rMover.GetValue());
    }
    return values;
}

TEST(MoverTest, ABaseMoverStopsAfterItsFirstTick)
{
    // The base class has no motion of its own: one tick clears the active flag and leaves the
    // start value as it was.
    QXMover mover(1, 2, 3, nullptr, nullptr, 4);
    EXPECT_EQ(mover.IsActive(), 1);
    mover.ProcessTree();
    EXPECT_EQ(mover.IsActive(), 0);
    EXPECT_EQ(mover.GetValue(), ORVVector3(1, 2, 3));
    float x = 0, y = 0, z = 0;
    mover.GetValue(x, y, z);
    EXPECT_EQ(ORVVector3(x, y, z), ORVVector3(1, 2, 3));
}

TEST(MoverTest, ATimeMoverCoversTheDistanceInTheGivenTicksAndStopsOnTheGoal)
{
    QXTimeMover mover(0, 0, 0, nullptr, nullptr, 4);
    // Ten units in 4 ticks make a step of 2.5. The flag drops in the same tick that reaches 10,
    // and the fifth tick changes nothing.
    mover.SetGoal(10, 0, 0, 4, 0, 0);
    std::vector<int32_t> active;
    std::vector<float> xs;
    for (int i = 0; i < 5; ++i) {
        mover.ProcessTree();
        xs.push_back(mover.GetValue().x);
        active.push_back(mover.IsActive());
    }
    EXPECT_EQ(xs, (std::vector<float>{2.5f, 5.0f, 7.5f, 10.0f, 10.0f}));
    EXPECT_EQ(active, (std::vector<int32_t>{1, 1, 1, 0, 0}));
}

TEST(MoverTest, ATimeMoverLandsExactlyOnAGoalItWouldPass)
{
    struct Case {
        ORVVector3 goal;
        float fSpeed;
    };
    // Each speed exceeds the distance to its goal: 5 against 3, 50 against about 5.5, 1 against
    // about 0.17. The first tick must therefore put the value on the goal, equal to the last bit.
    for (const Case& c : {Case{{3, 0, 0}, 5.0f}, Case{{-3.3f, 4.4f, 0.7f}, 50.0f}, Case{{0.1f, 0.1f, 0.1f}, 1.0f}}) {
        QXTimeMover mover(0, 0, 0, nullptr, nullptr, 4);
        mover.SetMotion(c.goal.x, c.goal.y, c.goal.z, c.fSpeed, 0, 0);
        mover.ProcessTree();
        EXPECT_EQ(mover.GetValue(), c.goal);
        EXPECT_EQ(mover.IsActive(), 0);
    }
}

// Acceleration is applied before the move. Adding gives speeds 3, 5, 7 and so 3, 8, 15;
// multiplying gives 2, 4, 8 and so 2, 6, 14. With both flags set multiplying wins, and with
// neither the speed stays 1.
TEST(MoverTest, TimeMoverAccelerationAddsOrMultiplies)
{
    struct Case {
        int32_t nFlags;
        std::vector<float> xs;
    };
    // Speed 1 and acceleration 2 along x toward a far goal.
    for (const Case& c : {Case{QXMOVER_ACCEL_ADD, {3, 8, 15}}, Case{QXMOVER_ACCEL_MULTIPLY, {2, 6, 14}},
                          Case{QXMOVER_ACCEL_MULTIPLY | QXMOVER_ACCEL_ADD, {2, 6, 14}}, Case{0, {1, 2, 3}}}) {
        SCOPED_TRACE(c.nFlags);
        QXTimeMover mover(0, 0, 0, nullptr, nullptr, 4);
        mover.SetMotion(1000, 0, 0, 1.0f, 2.0f, c.nFlags);
        std::vector<float> xs;
        for (const ORVVector3& v : Ticks(mover, 3))
            xs.push_back(v.x);
        EXPECT_EQ(xs, c.xs);
    }
}

// The distance is spread over a_nTime ticks, so a count of zero or below gives no usable step and
// is refused.
TEST(MoverTest, ATimeMoverWithoutTicksIsAFailedPrecondition)
{
    QXTimeMover mover(0, 0, 0, nullptr, nullptr, 4);
    EXPECT_EQ(FailedAssertion([&] { mover.SetGoal(10, 0, 0, 0); }), "a_nTime > 0");
    EXPECT_EQ(FailedAssertion([&] { mover.SetGoal(10, 0, 0, -2); }), "a_nTime > 0");
}

TEST(MoverTest, APausedMoverHoldsItsValue)
{
    QXTimeMover mover(0, 0, 0, nullptr, nullptr, 4);
    mover.SetGoal(0, 0, 8, 4);
    // A count of 3 holds the mover for two ticks. The next two ticks then move 8 / 4 = 2 each,
    // which gives 4.
    mover.SetPauseTime(3);
    Ticks(mover, 2);
    EXPECT_EQ(mover.GetValue(), ORVVector3(0, 0, 0));
    Ticks(mover, 2);
    EXPECT_EQ(mover.GetValue(), ORVVector3(0, 0, 4));
}

TEST(MoverTest, ARateMoverTakesAFractionThenGoesOnAtTwoUnitsAndStopsOnTheGoal)
{
    QXRateMover mover(0, 0, 0, nullptr, nullptr, 4);
    // A rate of 4 takes a quarter of what is left each tick: 25, then 18.75, and so on.
    mover.SetGoal(100, 0, 0, 4.0f);
    std::vector<float> moves;
    float fPrevious = 0;
    // The limit of 40 ends the loop should the mover fail to stop; the count of 14 below would
    // then fail.
    for (int i = 0; i < 40 && mover.IsActive(); ++i) {
        mover.ProcessTree();
        moves.push_back(mover.GetValue().x - fPrevious);
        fPrevious = mover.GetValue().x;
    }
    ASSERT_EQ(moves.size(), 14u);
    EXPECT_FLOAT_EQ(moves[0], 25.0f);
    EXPECT_FLOAT_EQ(moves[1], 18.75f);
    // The twelfth move, about 1.06, is still a quarter of the rest. About 3.17 remains, whose
    // quarter would be 0.79, so the mover goes 2 units instead and covers the last 1.17 in the
    // fourteenth tick.
    EXPECT_NEAR(moves[11], 100.0 * 0.25 * std::pow(0.75, 11.0), 1e-5);
    EXPECT_FLOAT_EQ(moves[12], 2.0f);
    EXPECT_NEAR(moves[13], 100.0 * std::pow(0.75, 12.0) - 2.0, 1e-4);
    EXPECT_EQ(mover.GetValue(), ORVVector3(100, 0, 0));
}

TEST(MoverTest, ARateMoverEndsExactlyOnSmallAndDiagonalGoals)
{
    // The first goal is about 0.17 away, less than one two-unit step; the second is about 33 away
    // on a slant. Both must be met exactly despite the odd start value.
    for (const ORVVector3& goal : {ORVVector3(0.1f, 0.1f, 0.1f), ORVVector3(-30.7f, 12.1f, 5.3f)}) {
        QXRateMover mover(0.0003f, 0, 0, nullptr, nullptr, 4);
        mover.SetGoal(goal.x, goal.y, goal.z, 10.0f);
        int nTicks = 0;
        while (mover.IsActive() && nTicks < 500) {
            mover.ProcessTree();
            ++nTicks;
        }
        EXPECT_EQ(mover.IsActive(), 0);
        EXPECT_EQ(mover.GetValue(), goal);
    }
}

TEST(MoverTest, ARateMoverAtItsGoalStopsAfterOneTick)
{
    QXRateMover mover(5, 5, 5, nullptr, nullptr, 4);
    // With no distance left there is no direction to move in; the exact comparison below would
    // also fail on a NaN.
    mover.SetGoal(5, 5, 5, 3.0f);
    mover.ProcessTree();
    EXPECT_EQ(mover.IsActive(), 0);
    EXPECT_EQ(mover.GetValue(), ORVVector3(5, 5, 5));
}

TEST(MoverTest, ARateOfAHalfOrLessSwingsAcrossTheGoal)
{
    // At 0.5 each tick moves twice the remaining distance: 0, 20, 0, 20, ... and never stops.
    QXRateMover half(0, 0, 0, nullptr, nullptr, 4);
    half.SetGoal(10, 0, 0, 0.5f);
    std::vector<float> xs;
    for (const ORVVector3& v : Ticks(half, 4))
        xs.push_back(v.x);
    EXPECT_EQ(xs, (std::vector<float>{20, 0, 20, 0}));
    EXPECT_EQ(half.IsActive(), 1);

    // Below it the swing grows.
    QXRateMover less(0, 0, 0, nullptr, nullptr, 4);
    less.SetGoal(10, 0, 0, 0.25f);
    // At 0.25 each tick moves four times the remaining distance: x goes 40, -80, 280, so the gap
    // to the goal triples from 10 to 30, 90 and 270.
    Ticks(less, 3);
    EXPECT_GT(std::fabs(less.GetValue().x - 10), 100.0f);
}

// The remaining distance is divided by the rate: zero has no quotient, and a negative rate would
// lead away from the goal.
TEST(MoverTest, ARateMustBeAboveZero)
{
    QXRateMover mover(0, 0, 0, nullptr, nullptr, 4);
    EXPECT_EQ(FailedAssertion([&] { mover.SetGoal(1, 0, 0, 0.0f); }), "a_fRate > 0.0f");
    EXPECT_EQ(FailedAssertion([&] { mover.SetGoal(1, 0, 0, -1.0f); }), "a_fRate > 0.0f");
}

TEST(MoverTest, AnAcceleratingMoverStopsAfterItsFramesYetKeepsMovingWhenCalled)
{
    QXAccelMover mover(0, 0, 0, nullptr, nullptr, 4);
    mover.SetParams(1, 0, 0, 3, 5, 0, 0, 0.5f, 0, 0, QXMOVER_ACCEL_ADD);
    std::vector<float> xs;
    std::vector<int32_t> active;
    for (int i = 0; i < 3; ++i) {
        mover.Advance();
        xs.push_back(mover.GetValue().x);
        active.push_back(mover.IsActive());
    }
    // First tick: initial step 5 + increment 1 + acceleration 0.5; then the clamp zeroes the step.
    EXPECT_EQ(xs, (std::vector<float>{6.5f, 8.0f, 9.5f}));
    EXPECT_EQ(active, (std::vector<int32_t>{1, 1, 0}));
    // Advance does not look at the active flag: the value moves another 1.5 and the frame count
    // passes from 0 to -1.
    mover.Advance();
    EXPECT_FLOAT_EQ(mover.GetValue().x, 11.0f);
    EXPECT_EQ(mover.GetFramesLeft(), -1);
}

TEST(MoverTest, APathMoverTurnsAtEachPointAndStopsOnTheLast)
{
    struct Case {
        int32_t nMode;
        std::vector<ORVVector3> values;
    };
    // Speed 1, acceleration 1 added per tick: the stretch to (4, 0, 0) ends at step 3; mode 1 goes on
    // with that speed, any other mode starts again from 1.
    const ORVVector3 points[2] = {{4, 0, 0}, {4, 9, 0}};
    // Mode 0 moves 2, then 3 cut short at x = 4, then restarts with 2, 3, 4 up to y = 9. Mode 1
    // continues with 4 and then 5, so it needs one tick less. What is cut off at a point is not
    // carried into the next stretch.
    for (const Case& c : {Case{0, {{2, 0, 0}, {4, 0, 0}, {4, 2, 0}, {4, 5, 0}, {4, 9, 0}}},
                          Case{1, {{2, 0, 0}, {4, 0, 0}, {4, 4, 0}, {4, 9, 0}}}}) {
        SCOPED_TRACE(c.nMode);
        QXPathMover mover(0, 0, 0, nullptr, nullptr, 4);
        mover.SetPath(2, points, c.nMode, 1.0f, 1.0f, QXMOVER_ACCEL_ADD);
        const std::vector<ORVVector3> values = Ticks(mover, static_cast<int>(c.values.size()));
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(mover.IsActive(), 0);
        // After the last point the index equals the number of points, and a further tick leaves
        // the value there.
        EXPECT_EQ(mover.GetCurrentPoint(), 2);
        Ticks(mover, 1);
        EXPECT_EQ(mover.GetValue(), ORVVector3(4, 9, 0));
    }
}

TEST(MoverTest, APathMoverCopiesItsPointsAndNeedsOne)
{
    QXPathMover mover(0, 0, 0, nullptr, nullptr, 4);
    std::vector<ORVVector3> points{{0, 3, 0}};
    mover.SetPath(1, points.data(), 0, 3.0f);
    // Changing the caller's array after SetPath must not move the goal: the mover still arrives at
    // y = 3 in one tick of speed 3.
    points[0] = ORVVector3(100, 100, 100);
    Ticks(mover, 1);
    EXPECT_EQ(mover.GetValue(), ORVVector3(0, 3, 0));
    EXPECT_EQ(mover.IsActive(), 0);
    EXPECT_EQ(FailedAssertion([&] { mover.SetPath(0, points.data(), 0, 1.0f); }), "a_nCount > 0 && a_pPoints != NULL");
    EXPECT_EQ(FailedAssertion([&] { mover.SetPath(2, nullptr, 0, 1.0f); }), "a_nCount > 0 && a_pPoints != NULL");
}

}  // namespace
