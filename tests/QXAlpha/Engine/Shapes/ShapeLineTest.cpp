/*
 * Checks straight lines built from two points, or from one point with a slope or an angle and a
 * distance. A line is held twice, as a list of pixels and as figures such as slope, intercepts,
 * ends and box, and moving it must change both. The tests alter one line in place and then read
 * both sides, so the checks after a change depend on the order of the calls. Y grows towards the
 * bottom edge.
 */
#include "QXAlpha/Engine/Shapes/QXLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

QXShortPoint P(int32_t x, int32_t y)
{
    return MakeShortPoint(x, y);
}

// Pairs let a whole outline be compared in one expectation, order included. A point is read from
// the same index of both coordinate arrays.
Points Outline(const QXShape& a_rShape)
{
    Points points;
    for (int32_t i = 0; i < a_rShape.GetOutlineCount(); ++i)
        points.emplace_back(a_rShape.m_X[i], a_rShape.m_Y[i]);
    return points;
}

TEST(ShapeLineTest, PixelsFromStartToEnd)
{
    struct Case {
        QXShortPoint a, b;
        int nType;
        Points points;
    };
    // Points run from the first end to the second, both included. The longer axis moves one pixel
    // at a time and the other is truncated: from (0, 10) to (2, 0), y 6 gives x 0.8, kept as 0,
    // and y 5 gives exactly 1.
    const Case cases[] = {
        {P(0, 0), P(0, 5), QXLINE_VERTICAL, {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}}},
        {P(5, 0), P(0, 0), QXLINE_HORIZONTAL, {{5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        {P(0, 10),
         P(2, 0),
         QXLINE_SLOPED,
         {{0, 10}, {0, 9}, {0, 8}, {0, 7}, {0, 6}, {1, 5}, {1, 4}, {1, 3}, {1, 2}, {1, 1}, {2, 0}}},
        {P(0, 0), P(6, 2), QXLINE_SLOPED, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}}},
        {P(6, 2), P(0, 0), QXLINE_SLOPED, {{6, 2}, {5, 1}, {4, 1}, {3, 1}, {2, 0}, {1, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const QXLine line(c.a, c.b);
        EXPECT_EQ(line.m_nType, c.nType);
        EXPECT_EQ(Outline(line), c.points) << c.a.x << ", " << c.a.y;
    }
    const QXLine steep(P(0, 10), P(2, 0));
    EXPECT_DOUBLE_EQ(steep.m_fSlope, -5);
    EXPECT_DOUBLE_EQ(steep.m_fYIntercept, 10);
    EXPECT_DOUBLE_EQ(steep.m_fXIntercept, 2);
    EXPECT_DOUBLE_EQ(steep.m_fLength, std::sqrt(104.0));
}

TEST(ShapeLineTest, FromASlopeOrAnAngle)
{
    // The argument order picks the constructor: a number before the point is a slope, one after it
    // an angle in half turns. Length 10 gives 11 pixels because both ends count.
    const QXLine flat(0.0, P(3, 4), 10);
    EXPECT_EQ(flat.m_nType, QXLINE_HORIZONTAL);
    EXPECT_EQ(flat.m_End.x, 13);
    EXPECT_EQ(flat.GetOutlineCount(), 11);

    const QXLine up(P(3, 4), 0.5, 10);
    EXPECT_EQ(up.m_nType, QXLINE_VERTICAL);
    EXPECT_EQ(up.m_End.y, 14);
    EXPECT_EQ(up.GetOutlineCount(), 11);
    // 3.5 half turns is a full turn plus 1.5, which points to smaller y: 4 - 10 = -6.
    const QXLine down(P(3, 4), 3.5, 10);
    EXPECT_EQ(down.m_End.y, -6);

    const QXLine diagonal(P(0, 0), 0.75, 10);
    EXPECT_EQ(diagonal.m_nType, QXLINE_SLOPED);
    EXPECT_EQ(diagonal.m_End.x, -7);
    EXPECT_EQ(diagonal.m_End.y, 8);
    EXPECT_EQ(diagonal.m_nLeft, -7);
    EXPECT_EQ(diagonal.m_nBottom, 8);

    const QXLine sloped(-1.0, P(0, 0), 10);
    EXPECT_EQ(sloped.m_End.x, -8);
    EXPECT_EQ(sloped.m_End.y, 8);
    EXPECT_DOUBLE_EQ(sloped.m_fSlope, -1);
}

TEST(ShapeLineTest, OnTheOutline)
{
    QXLine line(P(0, 3), P(9, 3));
    EXPECT_EQ(line.Contains(P(50, 50)), 1);  // a line keeps the base's answer
    EXPECT_EQ(line.OnOutline(P(4, 3)), 1);
    EXPECT_EQ(line.OnOutline(P(4, 4)), 0);
    EXPECT_EQ(line.OnOutline(P(10, 3)), 0);

    QXLine diagonal(P(0, 0), P(10, 10));
    EXPECT_EQ(diagonal.OnOutline(P(5, 5)), 1);
    EXPECT_EQ(diagonal.OnOutline(P(5, 0)), 0);
    // y = x becomes y = x - 5, so (5, 0), off the line a moment ago, is now on it.
    diagonal.MoveX(5);
    EXPECT_DOUBLE_EQ(diagonal.m_fYIntercept, -5);
    EXPECT_DOUBLE_EQ(diagonal.m_fXIntercept, 5);
    EXPECT_EQ(diagonal.OnOutline(P(5, 0)), 1);
    EXPECT_EQ(diagonal.m_Start.x, 5);
    EXPECT_EQ(diagonal.m_X.back(), 15);
    diagonal.MoveY(2);
    EXPECT_DOUBLE_EQ(diagonal.m_fYIntercept, -3);
    EXPECT_DOUBLE_EQ(diagonal.m_fXIntercept, 3);
    EXPECT_EQ(diagonal.OnOutline(P(5, 2)), 1);
    EXPECT_EQ(diagonal.m_nBottom, 12);
}

TEST(ShapeLineTest, FlippingAndTurning)
{
    QXLine line(P(0, 0), P(10, 5));
    // X is mirrored within 0 .. 10 and y stays, so the start goes to (10, 0) and the slope changes
    // sign. The outline still runs from start to end.
    line.FlipX();
    EXPECT_EQ(line.m_Start.x, 10);
    EXPECT_EQ(line.m_End.x, 0);
    EXPECT_DOUBLE_EQ(line.m_fSlope, -0.5);
    EXPECT_DOUBLE_EQ(line.m_fYIntercept, 5);
    EXPECT_EQ(line.OnOutline(P(0, 5)), 1);
    EXPECT_EQ(Outline(line).front(), std::make_pair(10, 0));
    EXPECT_EQ(Outline(line).back(), std::make_pair(0, 5));

    QXLine flat(P(0, 3), P(9, 3));
    flat.FlipY();  // straight lines stay as they are
    EXPECT_EQ(flat.m_Start.x, 0);
    // Row 3 with x 0 .. 9 becomes column 4 with ends at 3 - 5 = -2 and 3 + 5 = 8. The ends are 10
    // apart, and the outline holds 10 points, not 11.
    flat.Transpose();
    EXPECT_EQ(flat.m_nType, QXLINE_VERTICAL);
    EXPECT_EQ(flat.m_nWidth, 1);
    EXPECT_EQ(flat.m_nHeight, 10);
    EXPECT_EQ(flat.m_Start.x, 4);
    EXPECT_EQ(flat.m_Start.y, -2);
    EXPECT_EQ(flat.m_End.y, 8);
    EXPECT_EQ(flat.m_nTop, -2);
    EXPECT_EQ(flat.m_nBottom, 8);
    EXPECT_EQ(flat.GetOutlineCount(), 10);

    QXLine diagonal(P(0, 0), P(10, 10));
    diagonal.Rotate90();
    EXPECT_DOUBLE_EQ(diagonal.m_fSlope, -1);
    EXPECT_DOUBLE_EQ(diagonal.m_fYIntercept, 10);  // through the middle (5, 5)
    EXPECT_EQ(diagonal.m_Start.x, 0);
    EXPECT_EQ(diagonal.m_Start.y, 10);
    EXPECT_EQ(diagonal.m_End.x, 11);
    EXPECT_EQ(diagonal.m_End.y, -1);
    EXPECT_EQ(diagonal.m_nTop, -1);

    QXLine shallow(P(0, 0), P(8, 2));
    shallow.Transpose();
    // The slope is the inverse of 2 / 8. It can't be had from the new ends, since (3, -3) to (6,
    // 6) would give 9 / 3 = 3.
    EXPECT_DOUBLE_EQ(shallow.m_fSlope, 4);
    EXPECT_EQ(shallow.m_nWidth, 3);
    EXPECT_EQ(shallow.m_nHeight, 9);
    EXPECT_EQ(shallow.m_Start.x, 3);
    EXPECT_EQ(shallow.m_Start.y, -3);
    EXPECT_EQ(shallow.m_End.x, 6);
    EXPECT_EQ(shallow.m_End.y, 6);
}

}  // namespace
