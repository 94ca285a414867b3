/*
 * Checks how an end point is found from a start, a direction, slope or angle, and a distance. On
 * pixel points the search steps along the longer axis and stops at the first pixel at least the
 * distance away, so the end may overshoot. On double points the end is computed directly and lands
 * on the distance. Angles are in half turns.
 */
#include "QXAlpha/Engine/Shapes/StepAlong.h"
#include "platform/pivrel/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

QXShortPoint P(int32_t x, int32_t y)
{
    return MakeShortPoint(x, y);
}

std::pair<int, int> XY(QXShortPoint a_P)
{
    return {a_P.x, a_P.y};
}

TEST(StepAlongTest, AlongADirection)
{
    struct Case {
        QXShortPoint s;
        int16_t dx, dy, d;
        int ex, ey;
    };
    // Only the direction's proportions matter, not its length. For (-1, 3), y 9 gives (-3, 9),
    // 9.49 away, so the search goes on to (-3, 10), 10.44 away. A zero direction or a zero
    // distance gives back the start.
    const Case cases[] = {
        {P(10, 10), 0, -5, 7, 10, 3},  {P(10, 10), 5, 0, 7, 17, 10}, {P(10, 10), -5, 0, 7, 3, 10},
        {P(10, 10), 0, 0, 7, 10, 10},  {P(0, 0), 1, 1, 10, 8, 8},  // (7, 7) is 9.9 away, (8, 8) 11.3
        {P(0, 0), -1, -1, 10, -8, -8},                             // the mirror image
        {P(0, 0), -2, 1, 10, -10, 5},                              // shallow, mirrored because dx < 0
        {P(0, 0), -1, 3, 10, -3, 10},                              // steep: only a negative dy turns the search back
        {P(0, 0), 1, -3, 10, 3, -10},  {P(5, 5), 1, 3, 0, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XY(StepAlongDirection(c.s, c.dx, c.dy, c.d)), std::make_pair(c.ex, c.ey)) << c.dx << ", " << c.dy;
    // A negative distance is a caller's error and raises an assertion.
    EXPECT_THROW(StepAlongDirection(P(0, 0), 1, 1, -1), AssertionFailedException);
}

TEST(StepAlongTest, AlongASlopeNeverTurnsBack)
{
    EXPECT_EQ(XY(StepAlongSlope(P(3, 4), 0, 10)), std::make_pair(13, 4));
    // A slope can't say which way to go along the line. Slopes 0 and 0.5 go towards larger x,
    // while -1 goes towards larger y and so to smaller x.
    EXPECT_EQ(XY(StepAlongSlope(P(0, 0), -1, 10)), std::make_pair(-8, 8));
    EXPECT_EQ(XY(StepAlongSlope(P(0, 0), 0.5, 10)), std::make_pair(10, 5));
}

TEST(StepAlongTest, AlongAnAngleInHalfTurns)
{
    struct Case {
        double a;
        int ex, ey;
    };
    // 0.5 is a quarter turn towards larger y. 2.5 is the same after removing a full turn of 2, and
    // -0.5 points the same way as 1.5.
    const Case cases[] = {
        {0.0, 10, 0},   {0.5, 0, 10},  {2.5, 0, 10}, {1.5, 0, -10},
        {1.0, -10, 0},  {0.75, -7, 8}, {0.25, 8, 7},  // tan is just below 1 with this pi: shallow, and 7.99999 truncates to 7
        {-0.5, 0, -10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XY(StepAlongAngle(P(0, 0), c.a, 10)), std::make_pair(c.ex, c.ey)) << c.a;
    EXPECT_EQ(XY(StepAlongAngle(P(20, 30), 0.5, 10)), std::make_pair(20, 40));
    EXPECT_DOUBLE_EQ(ReduceHalfTurns(5.25), 1.25);
}

TEST(StepAlongTest, AlongAThreeDimensionalDirection)
{
    struct Case {
        int16_t dx, dy, dz, d;
        int ex, ey, ez;
    };
    // The expected ends include the start (1, 2, 3). For (2, 1, 1) and distance 5, four steps in x
    // give (4, 2, 2), 4.9 away; the fifth gives (5, 2, 2), so the end is (6, 4, 5).
    const Case cases[] = {
        {0, 0, 0, 5, 1, 2, 3},    {0, 0, -3, 5, 1, 2, -2}, {4, 0, 0, 5, 6, 2, 3},   {0, -1, 0, 5, 1, -3, 3},
        {0, 1, 1, 10, 1, 10, 11}, {2, 0, 1, 10, 11, 2, 8}, {1, 1, 0, 10, 9, 10, 3}, {2, 1, 1, 5, 6, 4, 5},
    };
    QXShortPoint3 start;
    start.Set(1, 2, 3);
    for (const Case& c : cases) {
        const QXShortPoint3 end = StepAlongDirection3(start, c.dx, c.dy, c.dz, c.d);
        EXPECT_EQ(end.x, c.ex) << c.dx << ", " << c.dy << ", " << c.dz;
        EXPECT_EQ(end.y, c.ey) << c.dx << ", " << c.dy << ", " << c.dz;
        EXPECT_EQ(end.z, c.ez) << c.dx << ", " << c.dy << ", " << c.dz;
    }
}

TEST(StepAlongTest, EndPointsOnDoublePoints)
{
    // The direction (3, 4) has length 5, so it is scaled by 10 / 5 = 2 to (6, 8) and added to (1,
    // 1).
    QXDoublePoint p = EndPoint2D(1, 1, 3, 4, 10);
    EXPECT_DOUBLE_EQ(p.x, 7);
    EXPECT_DOUBLE_EQ(p.y, 9);
    p = EndPoint2D(1, 1, -2, 0, 10);
    EXPECT_DOUBLE_EQ(p.x, -9);
    EXPECT_DOUBLE_EQ(p.y, 1);
    p = EndPoint2D(1, 1, 0, 0, 10);
    EXPECT_DOUBLE_EQ(p.x, 1);

    QXDoublePoint3 q = EndPoint3D(0, 0, 0, 1, 2, 2, 6);
    EXPECT_DOUBLE_EQ(q.x, 2);
    EXPECT_DOUBLE_EQ(q.y, 4);
    EXPECT_DOUBLE_EQ(q.z, 4);
    // An axis with no direction keeps its start value, here x 7, while the other two cover the
    // distance.
    q = EndPoint3D(7, 0, 0, 0, 3, 4, 5);
    EXPECT_DOUBLE_EQ(q.x, 7);
    EXPECT_DOUBLE_EQ(q.y, 3);
    EXPECT_DOUBLE_EQ(q.z, 4);
    q = EndPoint3D(0, 7, 0, 3, 0, -4, 5);
    EXPECT_DOUBLE_EQ(q.x, 3);
    EXPECT_DOUBLE_EQ(q.y, 7);
    EXPECT_DOUBLE_EQ(q.z, -4);
    q = EndPoint3D(1, 2, 3, 0, 0, -9, 5);
    EXPECT_DOUBLE_EQ(q.z, -2);
    EXPECT_DOUBLE_EQ(q.x, 1);

    // For slope -1 this goes towards larger x, the opposite way from StepAlongSlope, so the two
    // can't be swapped.
    p = PolarFromSlope(1, 1, -1, std::sqrt(2.0));
    EXPECT_NEAR(p.x, 2, 1e-12);
    EXPECT_NEAR(p.y, 0, 1e-12);
    // A tolerance is needed because pi is rounded, so the cosine of a quarter turn isn't exactly
    // 0.
    p = PolarPoint(1, 1, 0.5, 2);
    EXPECT_NEAR(p.x, 1, 1e-9);
    EXPECT_NEAR(p.y, 3, 1e-9);
    p = PolarPoint(0, 0, 1.0, 2);
    EXPECT_NEAR(p.x, -2, 1e-9);
}

}  // namespace
