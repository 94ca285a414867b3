/*
 * Checks point tests on filled triangles and quadrilaterals, where a left and right limit per
 * pixel row marks the inside. Points on a side count both as inside and as on the outline. Moving
 * a shape has to carry its tests and its box along together.
 */
#include "QXAlpha/Engine/Shapes/ShapePolygon.h"

#include <gtest/gtest.h>

namespace {

QXShortPoint P(int32_t x, int32_t y)
{
    return MakeShortPoint(x, y);
}

TEST(ShapePolygonTest, ATriangle)
{
    QXTriangle triangle(P(0, 0), P(10, 0), P(0, 10));
    EXPECT_EQ(triangle.GetOutlineCount(), 0);
    EXPECT_EQ(triangle.m_nHeight, 11);
    struct Case {
        int x, y, nContains, nOnOutline;
    };
    // (9, 9) is within the box but beyond the slanted side x + y = 10, while (5, 5) lies on that
    // side and passes both tests. Rows -1 and 11 are just outside the 11 rows.
    const Case cases[] = {
        {2, 2, 1, 0},  {9, 9, 0, 0},  {5, 5, 1, 1},  {0, 5, 1, 1},  {10, 0, 1, 1},
        {2, 11, 0, 0}, {2, -1, 0, 0}, {-1, 2, 0, 0}, {0, 10, 1, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(triangle.Contains(P(c.x, c.y)), c.nContains) << c.x << ", " << c.y;
        EXPECT_EQ(triangle.OnOutline(P(c.x, c.y)), c.nOnOutline) << c.x << ", " << c.y;
    }
    triangle.MoveX(20);
    triangle.MoveY(-5);
    // (22, -3) is the old (2, 2), and (20, 0) below is the old (0, 5).
    EXPECT_EQ(triangle.Contains(P(22, -3)), 1);
    EXPECT_EQ(triangle.Contains(P(2, 2)), 0);
    EXPECT_EQ(triangle.OnOutline(P(20, 0)), 1);
    EXPECT_EQ(triangle.m_nLeft, 20);
    EXPECT_EQ(triangle.m_nTop, -5);
    EXPECT_EQ(triangle.m_Corner[1].x, 10);  // corners stay as made
}

TEST(ShapePolygonTest, AQuadrilateralBySidesP0P2P0P1P1P3P2P3)
{
    // p0 p1 along the top, p2 p3 along the bottom: the sides close the square.
    QXQuad quad(P(0, 0), P(10, 0), P(0, 10), P(10, 10));
    EXPECT_EQ(quad.Contains(P(5, 5)), 1);
    EXPECT_EQ(quad.Contains(P(10, 10)), 1);
    EXPECT_EQ(quad.Contains(P(11, 5)), 0);
    EXPECT_EQ(quad.Contains(P(5, -1)), 0);
    EXPECT_EQ(quad.OnOutline(P(0, 5)), 1);
    EXPECT_EQ(quad.OnOutline(P(10, 7)), 1);
    EXPECT_EQ(quad.OnOutline(P(5, 5)), 0);
    quad.MoveX(5);
    EXPECT_EQ(quad.Contains(P(14, 5)), 1);
    EXPECT_EQ(quad.Contains(P(2, 5)), 0);
    EXPECT_EQ(quad.OnOutline(P(15, 5)), 1);

    // A skewed quadrilateral: row spans follow the slanted sides.
    const QXQuad skew(P(0, 0), P(10, 0), P(10, 10), P(20, 10));
    // Row 5 runs from x 5, on the side p0 p2, to x 15, on the side p1 p3, so 12 is in while 3 and
    // 16 are out.
    EXPECT_EQ(skew.Contains(P(12, 5)), 1);
    EXPECT_EQ(skew.Contains(P(3, 5)), 0);
    EXPECT_EQ(skew.Contains(P(16, 5)), 0);
}

TEST(ShapePolygonTest, TallShapesHaveARowForEveryPixelRow)
{
    const QXQuad quad(P(0, 0), P(10, 0), P(0, 1500), P(10, 1500));
    // Rows 0 to 1500 are both included, hence 1501.
    EXPECT_EQ(quad.m_Spans.left.size(), 1501u);
    EXPECT_EQ(quad.Contains(P(5, 1400)), 1);
    EXPECT_EQ(quad.Contains(P(11, 1400)), 0);
    const QXTriangle triangle(P(0, 0), P(4000, 3000), P(0, 3000));
    // The slanted side is near x 3998 in row 2999 and near x 1333 in row 1000.
    EXPECT_EQ(triangle.Contains(P(100, 2999)), 1);
    EXPECT_EQ(triangle.Contains(P(3000, 1000)), 0);
}

}  // namespace
