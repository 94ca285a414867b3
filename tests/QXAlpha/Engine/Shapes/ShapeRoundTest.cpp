/*
 * Checks circles and ellipses, then what can be done with an outline: walking part of it, picking
 * a random point and plotting it. A round shape has an exact rim, set by its radius or half-axes,
 * and a list of whole pixels that approximates it. The pixels can fall slightly off the rim, so
 * the tests hold them to looser bounds than the point tests. Moving or turning a shape has to
 * change both.
 */
#include "QXAlpha/Engine/Shapes/ShapeRound.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

QXShortPoint P(int32_t x, int32_t y)
{
    return MakeShortPoint(x, y);
}

std::vector<std::pair<int, int>> Outline(const QXShape& a_rShape)
{
    std::vector<std::pair<int, int>> points;
    for (int32_t i = 0; i < a_rShape.GetOutlineCount(); ++i)
        points.emplace_back(a_rShape.m_X[i], a_rShape.m_Y[i]);
    return points;
}

TEST(ShapeRoundTest, ACircleOfRadiusOne)
{
    const QXCircle circle(P(50, 60), 1);
    // At radius 1 the size is 1 although the edges are the centre minus and plus 1, so the width
    // can't be worked out from left and right.
    EXPECT_EQ(circle.m_nWidth, 1);
    EXPECT_EQ(circle.m_nHeight, 1);
    EXPECT_EQ(circle.m_nLeft, 49);
    EXPECT_EQ(circle.m_nRight, 51);
    EXPECT_EQ(circle.m_nTop, 59);
    EXPECT_EQ(circle.m_nBottom, 61);
    // An assertion, not an expectation, so that an empty outline ends the test before index 0 is
    // read.
    ASSERT_GT(circle.GetOutlineCount(), 0);
    EXPECT_EQ(circle.m_X[0], 50);
    EXPECT_EQ(circle.m_Y[0], 60);
}

TEST(ShapeRoundTest, ACircleOfRadiusFive)
{
    QXCircle circle(P(100, 100), 5);
    struct Case {
        int x, y, nContains, nOnOutline;
    };
    // Inside means strictly nearer than the radius. (104, 103) is 4 and 3 away, exactly 5, so it
    // is on the outline and not inside; (105, 101) is about 5.1 away and is neither.
    const Case cases[] = {
        {103, 103, 1, 0},  // 4.24 away
        {104, 103, 0, 1},  // exactly 5
        {105, 100, 0, 1}, {100, 100, 1, 0}, {105, 101, 0, 0}, {95, 100, 0, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(circle.Contains(P(c.x, c.y)), c.nContains) << c.x << ", " << c.y;
        EXPECT_EQ(circle.OnOutline(P(c.x, c.y)), c.nOnOutline) << c.x << ", " << c.y;
    }
    // The outline pixels reach x 94, one beyond the box's left edge of 95, so code that draws them
    // can't rely on the box for clipping.
    EXPECT_EQ(*std::min_element(circle.m_X.begin(), circle.m_X.end()), 94);
    EXPECT_EQ(*std::max_element(circle.m_X.begin(), circle.m_X.end()), 105);
    EXPECT_EQ(*std::min_element(circle.m_Y.begin(), circle.m_Y.end()), 96);
    EXPECT_EQ(*std::max_element(circle.m_Y.begin(), circle.m_Y.end()), 105);
    EXPECT_EQ(circle.m_nLeft, 95);
    EXPECT_EQ(circle.m_nBottom, 105);
    EXPECT_EQ(circle.GetOutlineCount() % 4, 0);
    // The middle row spans the whole width; row j is y = 96 + j.
    ASSERT_EQ(circle.m_Spans.left.size(), 9u);
    EXPECT_EQ(circle.m_Spans.left[4], 95);
    EXPECT_EQ(circle.m_Spans.right[4], 105);

    // A copy taken before the moves, so that each point can be compared with its shifted self: x
    // plus 7, y minus 3.
    const auto before = Outline(circle);
    circle.MoveX(7);
    circle.MoveY(-3);
    EXPECT_EQ(circle.m_Centre.x, 107);
    EXPECT_EQ(circle.m_Centre.y, 97);
    EXPECT_EQ(circle.m_nLeft, 102);
    EXPECT_EQ(circle.m_nTop, 92);
    EXPECT_EQ(circle.m_Spans.left[4], 102);
    // From the moved centre (107, 97) this is again 4 and 3 away, exactly the radius.
    EXPECT_EQ(circle.OnOutline(P(111, 100)), 1);
    const auto after = Outline(circle);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i], std::make_pair(before[i].first + 7, before[i].second - 3));

    const QXCircle none(P(0, 0), 0);
    EXPECT_EQ(none.GetOutlineCount(), 0);
}

TEST(ShapeRoundTest, AnEllipseIsAtLeastTwoPixelsEachWay)
{
    // The corners may come in either order: y 20 and 10 give top 10 and height 11. Equal x values
    // are widened to two columns, 10 and 11.
    const QXEllipse flat(10, 20, 10, 10);
    EXPECT_EQ(flat.m_nLeft, 10);
    EXPECT_EQ(flat.m_nRight, 11);
    EXPECT_EQ(flat.m_nWidth, 2);
    EXPECT_EQ(flat.m_nTop, 10);
    EXPECT_EQ(flat.m_nHeight, 11);
    EXPECT_GT(flat.GetOutlineCount(), 0);
}

TEST(ShapeRoundTest, EllipseTestsAndOutlinesWideAndTall)
{
    struct Case {
        int x0, y0, x1, y1;
    };
    for (const Case& c : {Case{0, 0, 20, 10}, Case{0, 0, 10, 20}}) {
        QXEllipse ellipse(c.x0, c.y0, c.x1, c.y1);
        const int cx = ellipse.m_Centre.x, cy = ellipse.m_Centre.y;
        EXPECT_EQ(cx, c.x1 / 2);
        EXPECT_EQ(cy, c.y1 / 2);
        // Half-axes in whole pixels: a width of 21 gives 10 and a height of 11 gives 5. The point
        // 9 across and 4 down from the centre is then outside, as 0.81 + 0.64 is more than 1.
        const int a = ellipse.m_nWidth / 2, b = ellipse.m_nHeight / 2;
        EXPECT_EQ(ellipse.Contains(P(cx, cy)), 1);
        EXPECT_EQ(ellipse.OnOutline(P(cx + a, cy)), 1);
        EXPECT_EQ(ellipse.Contains(P(cx + a, cy)), 0);
        EXPECT_EQ(ellipse.OnOutline(P(cx, cy - b)), 1);
        EXPECT_EQ(ellipse.Contains(P(cx + a - 1, cy)), 1);
        EXPECT_EQ(ellipse.Contains(P(cx + a - 1, cy + b - 1)), 0);
        // The outline is closed, each point next to the one before, and keeps near the rim.
        const int32_t n = ellipse.GetOutlineCount();
        for (int32_t i = 0; i < n; ++i) {
            // The remainder makes the last point's neighbour the first one, which is what proves
            // the outline closed.
            const QXShortPoint p = ellipse.GetOutlinePoint(i), q = ellipse.GetOutlinePoint((i + 1) % n);
            EXPECT_LE(std::abs(p.x - q.x), 1) << i;
            EXPECT_LE(std::abs(p.y - q.y), 1) << i;
            // The value is below 1 inside. At the end of a half-axis of 5, one pixel inwards is 16
            // / 25 = 0.64 and one outwards 36 / 25 = 1.44, so the bounds allow about a pixel of
            // error.
            const double fValue = ellipse.Value(p);
            EXPECT_GT(fValue, 0.6) << i;
            EXPECT_LT(fValue, 2.0) << i;
        }
        ellipse.MoveX(-4);
        // cx was copied before the move, so the shift has to be added here.
        EXPECT_EQ(ellipse.OnOutline(P(cx + a - 4, cy)), 1);
    }
}

TEST(ShapeRoundTest, ATurnedEllipseTurnsItsOutlineAndItsTests)
{
    const QXEllipse plain(0, 0, 20, 10);
    const QXEllipse turned(0, 0, 20, 10, 90);
    EXPECT_EQ(plain.Value(P(19, 5)) < 1, true);
    // (19, 5) is 9 from the centre. Along the long half-axis of 10 that is inside, but after the
    // quarter turn it lies along the short one of 5 and falls outside; (10, 14) does the reverse.
    EXPECT_EQ(turned.Value(P(19, 5)) < 1, false);
    EXPECT_EQ(turned.Value(P(10, 14)) < 1, true);
    // The outline's x 0 .. 19 and y 0 .. 11 turn about (10, 5) into y 15 .. -3 and x 5 .. 16.
    EXPECT_EQ(turned.m_nLeft, 5);
    EXPECT_EQ(turned.m_nRight, 16);
    EXPECT_EQ(turned.m_nTop, -3);
    EXPECT_EQ(turned.m_nBottom, 15);
    EXPECT_EQ(turned.GetOutlineCount(), plain.GetOutlineCount());
}

TEST(ShapeTest, SubOutlineWalksEitherWayAndWrapsRound)
{
    // A 9-point outline: the half circle's points are not needed, any kind does.
    QXCircle shape(P(0, 0), 3);
    // Each x equals its index, so the x values returned show which points were walked. Both arrays
    // need the same length because a point takes its x and y from one index.
    shape.m_X = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    shape.m_Y.assign(9, 0);
    struct Case {
        double from, to;
        int forward;
        std::vector<int> x;
    };
    // Share 0.25 falls on point 2 and 0.75 on point 6. Going forward from 6 to 2 passes the end
    // and wraps through 8 to 0. Both end points are included, except that a start and end on the
    // same point give an empty walk.
    const Case cases[] = {
        {0.75, 0.25, 1, {6, 7, 8, 0, 1, 2}},
        {0.25, 0.75, 1, {2, 3, 4, 5, 6}},
        {0.25, 0.75, 0, {2, 1, 0, 8, 7, 6}},
        {0.75, 0.25, 0, {6, 5, 4, 3, 2}},
        {0.5, 0.55, 1, {}},                           // both fall on point 4
        {-1.0, 2.0, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8}},  // shares beyond the ends are held at them
    };
    for (const Case& c : cases) {
        // Starts at -1 so that an empty walk must still write its count of 0.
        int32_t nCount = -1;
        const std::vector<QXShortPoint> points = shape.SubOutline(c.from, c.to, c.forward, &nCount);
        std::vector<int> x;
        for (const QXShortPoint& p : points)
            x.push_back(p.x);
        EXPECT_EQ(x, c.x) << c.from << " " << c.to << " " << c.forward;
        EXPECT_EQ(nCount, static_cast<int32_t>(c.x.size()));
    }
}

TEST(ShapeTest, ARandomOutlinePointDrawsOneNumber)
{
    const QXCircle circle(P(100, 100), 5);
    // The expected index is drawn first, then the same seed is set again so that the call sees the
    // same number. Seeding also resets the draw count, which is why it is 1 and not 2.
    SeedRand(3);
    const int32_t nIndex = Rand() % circle.GetOutlineCount();
    SeedRand(3);
    const QXShortPoint p = circle.RandomOutlinePoint();
    EXPECT_EQ(GetRandCount(), 1u);
    EXPECT_EQ(p.x, circle.m_X[nIndex]);
    EXPECT_EQ(p.y, circle.m_Y[nIndex]);
}

TEST(ShapeTest, PlottingWritesEachHalfOfTheOutlineInsideTheBufferOnly)
{
    constexpr int W = 12, H = 8;
    // Centred near the bottom edge, so part of the outline lies below the buffer.
    const QXCircle circle(P(6, 6), 4);
    std::vector<int16_t> buffer(W * H, 0);
    // The last argument picks the half: 1 plots the first half of the points, 0 the second.
    // Different values keep the halves apart in the buffer.
    circle.PlotOutline(buffer.data(), W, H, 1, 1);
    circle.PlotOutline(buffer.data(), W, H, 2, 0);
    const int32_t n = circle.GetOutlineCount();
    std::vector<int16_t> expected(W * H, 0);
    // Later points overwrite earlier ones here, matching the plotting order above if both halves
    // touch a pixel.
    for (int32_t i = 0; i < n; ++i) {
        const int x = circle.m_X[i], y = circle.m_Y[i];
        if (x >= 0 && x < W && y >= 0 && y < H)
            expected[y * W + x] = i < n / 2 ? 1 : 2;
    }
    EXPECT_EQ(buffer, expected);
    // Without these two checks, a half that lay wholly outside the buffer would go unnoticed.
    EXPECT_NE(std::count(buffer.begin(), buffer.end(), 1), 0);
    EXPECT_NE(std::count(buffer.begin(), buffer.end(), 2), 0);

    std::vector<int16_t> untouched(W * H, 0);
    const QXCircle away(P(-50, -50), 4);
    away.PlotOutline(untouched.data(), W, H, 3, 1);
    const QXCircle below(P(5, 100), 4);
    below.PlotOutline(untouched.data(), W, H, 3, 0);
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), 3), 0);
}

}  // namespace
