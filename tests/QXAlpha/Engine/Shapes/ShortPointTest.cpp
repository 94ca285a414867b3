/*
 * Checks the arithmetic on points with 16-bit coordinates: packing, distances, cross products,
 * line and segment tests, and compass directions. Coordinates wrap at 16 bits, while distances and
 * positions on a line are doubles. Several functions return 1 or 0 for whether an answer exists
 * and pass the answer out through a pointer. The tests for random numbers set the seed again
 * before each draw they compare.
 */
#include "QXAlpha/Engine/Shapes/PointDirection.h"
#include "QXAlpha/Engine/Shapes/QXShortPoint.h"
#include "QXAlpha/Engine/Shapes/ShortLine.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

QXShortPoint P(int32_t x, int32_t y)
{
    return MakeShortPoint(x, y);
}

TEST(ShortPointTest, APointIsOneWordWithXLowAndEachCoordinateWrapsAlone)
{
    QXShortPoint p;
    // A negative x fills only the low half, FFFF, and leaves y's 2 intact in the high half.
    // Likewise 32768 wraps to -32768 below without carrying into y.
    p.Set(-1, 2);
    uint32_t nWord = 0;
    std::memcpy(&nWord, &p, 4);
    EXPECT_EQ(nWord, 0x0002FFFFu);
    p.Set(32768, 5);
    EXPECT_EQ(p.x, -32768);
    EXPECT_EQ(p.y, 5);

    QXShortPoint3 p3;
    p3.Set(1, -2, 70000);
    EXPECT_EQ(p3.z, 70000 - 65536);
    QXPoint q;
    q.Set(100000, -7);
    // This point type has wider coordinates, so 100000 survives.
    EXPECT_EQ(q.x, 100000);
    EXPECT_EQ(q.y, -7);
}

TEST(ShortPointTest, Distances)
{
    EXPECT_DOUBLE_EQ(ShortPointDistance(P(0, 0), P(3, 4)), 5.0);
    EXPECT_DOUBLE_EQ(ShortPointDistance(P(-3, 4), P(0, 0)), 5.0);
    EXPECT_DOUBLE_EQ(ShortPointDistance3(P(0, 0), 0, P(3, 4), 12), 13.0);
    EXPECT_DOUBLE_EQ(Distance2D({1, 1}, {4, 5}), 5.0);
    EXPECT_DOUBLE_EQ(Distance3D({1, 1, 1}, {3, 4, 7}), 7.0);
}

TEST(ShortPointTest, TheCrossProductKeepsEachComponentToSixteenBits)
{
    QXShortPoint3 u, v;
    u.Set(2, 3, 4);
    v.Set(5, 6, 7);
    const QXShortPoint3 c = ShortCross(u, v);
    EXPECT_EQ(c.x, 3 * 7 - 4 * 6);
    EXPECT_EQ(c.y, 4 * 5 - 2 * 7);
    EXPECT_EQ(c.z, 2 * 6 - 3 * 5);
    // 200 * 200 = 40000 doesn't fit a signed 16-bit component and wraps to -25536.
    u.Set(200, 0, 0);
    v.Set(0, 200, 0);
    EXPECT_EQ(ShortCross(u, v).z, 40000 - 65536);
}

TEST(ShortPointTest, RandomBelowZeroDrawsNothing)
{
    SeedRand(11);
    // Zero must be handled before any draw: a remainder by 0 is undefined, and a draw would shift
    // the numbers that later callers get.
    EXPECT_EQ(RandomBelow(0), 0);
    EXPECT_EQ(GetRandCount(), 0u);
    SeedRand(11);
    const int32_t nExpected = Rand() % 7;
    SeedRand(11);
    EXPECT_EQ(RandomBelow(7), nExpected);
    EXPECT_EQ(GetRandCount(), 1u);
}

TEST(ShortLineTest, LinesAtARowOrAColumn)
{
    double v = -1;
    EXPECT_EQ(LineXAtY(P(3, 0), P(3, 9), 5, &v), 1);
    EXPECT_EQ(v, 3);
    // v is reset to -1 to show that a failed call leaves it untouched. The line is level at y 4,
    // so it never reaches row 5.
    v = -1;
    EXPECT_EQ(LineXAtY(P(0, 4), P(9, 4), 5, &v), 0);
    EXPECT_EQ(v, -1);
    EXPECT_EQ(LineXAtY(P(0, 1), P(4, 9), 5, &v), 1);  // y = 2x + 1
    EXPECT_DOUBLE_EQ(v, 2);
    EXPECT_EQ(LineYAtX(P(0, 4), P(9, 4), 5, &v), 1);
    EXPECT_EQ(v, 4);
    EXPECT_EQ(LineYAtX(P(3, 0), P(3, 9), 5, &v), 0);
    EXPECT_EQ(LineYAtX(P(0, 1), P(4, 9), 3, &v), 1);
    EXPECT_DOUBLE_EQ(v, 7);
}

TEST(ShortLineTest, DistanceToALineIsSignedOnlyForSlopedLines)
{
    // For level and upright lines the result is the plain distance on either side. For the sloped
    // line y = x, a point with larger y gives a negative result, so a caller that wants only the
    // distance must drop the sign.
    EXPECT_DOUBLE_EQ(DistanceToLine(P(0, 5), P(0, 0), P(10, 0)), 5);
    EXPECT_DOUBLE_EQ(DistanceToLine(P(0, -5), P(0, 0), P(10, 0)), 5);
    EXPECT_DOUBLE_EQ(DistanceToLine(P(7, 1), P(3, 0), P(3, 9)), 4);
    EXPECT_DOUBLE_EQ(DistanceToLine(P(0, 5), P(0, 0), P(10, 10)), -5 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(DistanceToLine(P(5, 0), P(0, 0), P(10, 10)), 5 / std::sqrt(2.0));
}

TEST(ShortLineTest, IntersectionsAndSegments)
{
    struct Case {
        QXShortPoint a, b, c, d;
        int nMeet;
        QXShortPoint at;
        int nSegments;
    };
    // The lines extend without end for the first answer, while the last column asks about the
    // segments alone. The final pair meets at (2.5, 2.5), reported as (2, 2) because coordinates
    // are truncated.
    const Case cases[] = {
        {P(0, 0), P(10, 10), P(0, 10), P(10, 0), 1, P(5, 5), 1},
        {P(0, 0), P(10, 10), P(0, 5), P(10, 15), 0, P(0, 0), 0},  // parallel
        {P(3, 0), P(3, 9), P(5, 0), P(5, 9), 0, P(0, 0), 0},      // both vertical
        {P(3, 0), P(3, 9), P(0, 0), P(10, 5), 1, P(3, 1), 1},     // y 1.5 truncated
        {P(0, 0), P(10, 5), P(3, 0), P(3, 9), 1, P(3, 1), 1},
        {P(0, 0), P(2, 2), P(5, 0), P(6, -1), 1, P(2, 2), 0},  // meets outside the second segment
    };
    for (const Case& c : cases) {
        QXShortPoint at = P(-99, -99);
        EXPECT_EQ(IntersectLines(c.a, c.b, c.c, c.d, &at), c.nMeet);
        // The point is compared only when the lines meet; the (0, 0) in the other cases is a
        // filler.
        if (c.nMeet) {
            EXPECT_EQ(at.x, c.at.x);
            EXPECT_EQ(at.y, c.at.y);
        }
        EXPECT_EQ(SegmentsIntersect(c.a, c.b, c.c, c.d), c.nSegments);
    }
}

TEST(ShortLineTest, PointsStrictlyInsideATriangleOfEitherTurn)
{
    const QXShortPoint a = P(0, 0), b = P(10, 0), c = P(0, 10);
    // The corners may be listed in either turning order. Corners and sides don't count as inside,
    // unlike in QXTriangle's Contains.
    EXPECT_EQ(ShortPointInTriangle(P(2, 2), a, b, c), 1);
    EXPECT_EQ(ShortPointInTriangle(P(2, 2), a, c, b), 1);
    EXPECT_EQ(ShortPointInTriangle(P(0, 0), a, b, c), 0);
    EXPECT_EQ(ShortPointInTriangle(P(5, 0), a, b, c), 0);
    EXPECT_EQ(ShortPointInTriangle(P(5, 5), a, b, c), 0);
    EXPECT_EQ(ShortPointInTriangle(P(6, 6), a, b, c), 0);
}

TEST(PointDirectionTest, FourAndSixteenWays)
{
    struct Case {
        int x1, y1, n16;
    };
    // Seen from (100, 100), 0 is towards smaller y, 4 towards larger x, 8 towards larger y and 12
    // towards smaller x. A small lean is absorbed: 10 across and 50 up is still 0. The same point
    // gives 0.
    const Case cases16[] = {
        {110, 50, 0},  {200, 90, 4},  {200, 20, 2},  {300, 50, 3},  {130, 0, 1},   {300, 150, 5},
        {130, 200, 7}, {180, 180, 6}, {70, 200, 9},  {0, 130, 11},  {20, 180, 10}, {0, 70, 13},
        {70, 0, 15},   {20, 20, 14},  {100, 100, 0}, {100, 129, 8}, {71, 100, 12},
    };
    for (const Case& c : cases16)
        EXPECT_EQ(Direction16(100, 100, c.x1, c.y1), c.n16) << c.x1 << ", " << c.y1;

    // The numbering differs from the sixteen ways: 0 is smaller y, 1 smaller x, 2 larger y and 3
    // larger x. Equal offsets (5, 5) go to the x axis, while no offset at all gives 2.
    EXPECT_EQ(Direction4(0, 0, 5, 5), 3);
    EXPECT_EQ(Direction4(0, 0, 0, 0), 2);
    EXPECT_EQ(Direction4(0, 0, -5, 4), 1);
    EXPECT_EQ(Direction4(0, 0, 4, -5), 0);
    EXPECT_EQ(Direction4(0, 0, 4, 5), 2);
    // Coordinates are 16-bit: 65541 is 5.
    EXPECT_EQ(Direction4(0, 0, 65541, 0), 3);
}

}  // namespace
