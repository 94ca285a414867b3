/*
 * Checks the geometry and light formulas behind the light maps with values small enough to work
 * out by hand. The first tests cover triangles, planes and segments, the middle ones the
 * projection to 2D and the mapping between texture coordinates, texels and points, and the last
 * ones falloff, spot cones and small helpers. The functions are called directly with plain values,
 * and the tests depend on no order among themselves.
 */
#include "QXAlpha/Engine/LightMaps/LightTerms.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const ORVVector3 kP0(0, 0, 0), kP1(4, 0, 0), kP2(0, 4, 0);

TEST(LightTermsTest, PointInTriangleKeepsEdgesAndCornersOut)
{
    struct Case {
        ORVVector3 q;
        int nExpected;
    };
    // Only (1, 1) lies strictly inside. (2, 2) sits on the slanted edge, where x + y = 4, and
    // counts as outside like the corners.
    const Case cases[] = {
        {{1, 1, 0}, 1}, {{0, 0, 0}, 0}, {{4, 0, 0}, 0}, {{2, 0, 0}, 0}, {{2, 2, 0}, 0}, {{3, 3, 0}, 0}, {{-1, 1, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInTriangle(kP0, kP1, kP2, c.q), c.nExpected) << c.q.x << "," << c.q.y;
    EXPECT_EQ(PointInTriangle(kP0, kP2, kP1, ORVVector3(1, 1, 0)), 1);  // either winding
}

TEST(LightTermsTest, PlanesAndNormalsOfATriangle)
{
    const ORVVector3 a(2, 0, 0), b(0, 4, 0), c(0, 0, 8);
    // The plane is held as one vector n with n.p = 1 for its points, here (1/2, 1/4, 1/8) from the
    // three axis crossings. A plane through the origin has no such vector.
    const ORVVector3 n = PlaneFromPoints(a, b, c);
    EXPECT_FLOAT_EQ(n.Dot(a), 1.0f);
    EXPECT_FLOAT_EQ(n.Dot(b), 1.0f);
    EXPECT_FLOAT_EQ(n.Dot(c), 1.0f);
    const ORVVector3 normal = TriangleNormal(kP0, kP1, kP2);
    EXPECT_FLOAT_EQ(normal.z, 1.0f);
    // The first argument is the line's direction and the second a point on it. From n.(0.5, 0.5,
    // 0) = 0.375 the line must climb 0.625 / 0.125 = 5 along z, so it hits at (0.5, 0.5, 5).
    const ORVVector3 hit = IntersectLinePlane(ORVVector3(0, 0, 1), ORVVector3(0.5f, 0.5f, 0), n);
    EXPECT_FLOAT_EQ(n.Dot(hit), 1.0f);
    EXPECT_FLOAT_EQ(hit.x, 0.5f);
}

TEST(LightTermsTest, SegmentCrossesATriangleOnlyBetweenItsEnds)
{
    // The triangle in the plane z = 2 (n = (0, 0, 0.5)).
    const ORVVector3 a(0, 0, 2), b(4, 0, 2), c(0, 4, 2), n(0, 0, 0.5f);
    EXPECT_EQ(SegmentCrossesTriangle(a, b, c, n, ORVVector3(1, 1, 5), ORVVector3(1, 1, 0)), 1);
    EXPECT_EQ(SegmentCrossesTriangle(a, b, c, n, ORVVector3(1, 1, 5), ORVVector3(1, 1, 3)), 0);  // stops short
    EXPECT_EQ(SegmentCrossesTriangle(a, b, c, n, ORVVector3(3, 3, 5), ORVVector3(3, 3, 0)), 0);  // passes beside
}

TEST(LightTermsTest, ProjectionDropsTheLargestNormalAxis)
{
    const ORVVector3 p0(1, 2, 3), p1(4, 5, 6), p2(7, 8, 9);
    struct Case {
        ORVVector3 n;
        QXLightPoint2D first;
    };
    // Dropping the axis where the normal is largest keeps the flattened triangle as big as
    // possible, so it cannot collapse to a line. The expected pair is what remains of p0 = (1, 2,
    // 3).
    const Case cases[] = {
        {{0.6f, 0.8f, 0.0f}, {1, 3}},   // y dropped
        {{0.7f, 0.0f, 0.7f}, {1, 2}},   // x and z tie: z dropped
        {{-0.9f, 0.1f, 0.1f}, {2, 3}},  // x dropped, by magnitude
    };
    for (const Case& c : cases) {
        QXLightPoint2D out[3];
        ProjectTriangle2D(p0, p1, p2, c.n, out);
        EXPECT_EQ(out[0].x, c.first.x);
        EXPECT_EQ(out[0].y, c.first.y);
    }
}

TEST(LightTermsTest, BoxesOfThreePoints)
{
    QXLightPoint2D p[3] = {{0.5f, 0.5f}, {3.7f, 1.0f}, {1.0f, 2.2f}};
    // The points span 3.2 in x but only 1.7 in y. The box is square, so its bottom is 3 although
    // the lowest point is at 2.2.
    const QXLightBox box = SquareBox2D(p);
    EXPECT_EQ(box.nLeft, 0);
    EXPECT_EQ(box.nTop, 0);
    EXPECT_EQ(box.nRight, 3);
    EXPECT_EQ(box.nBottom, 3);
    EXPECT_FLOAT_EQ(MaxExtent3(p), 3.2f);
    EXPECT_FLOAT_EQ(ExtentY3(p), 1.7f);
    // Works in place and divides both axes by the larger extent, 3.2, which keeps the proportions:
    // y ends at 1.7 / 3.2 instead of 1.
    NormalizeToBox(p);
    EXPECT_FLOAT_EQ(p[1].x, 1.0f);
    EXPECT_FLOAT_EQ(p[2].y, 1.7f / 3.2f);
    // Step 3 of 4 across 2..10 is 2 + 3 * 8 / 4 = 8, and step 1 of 2 down 4..8 is 4 + 4 / 2 = 6.
    const QXLightPoint2D g = GridPointInBox(3, 1, QXLightBox{2, 4, 10, 8}, 4, 2);
    EXPECT_FLOAT_EQ(g.x, 8.0f);
    EXPECT_FLOAT_EQ(g.y, 6.0f);
}

TEST(LightTermsTest, TextureCoordinatesMapOntoTheFace)
{
    const ORVVector3 a(1, 0, 5), b(3, 0, 5), c(1, 2, 7);
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    const ORVMatrix M = MakeUVMatrix(a, b, c, uv);
    // With these coordinates the point is a + u(b - a) + v(c - a), so (0.5, 0.5) gives (1 + 1, 1,
    // 5 + 1) = (2, 1, 6).
    const ORVVector3 mid = UVToPoint(M, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2.0f);
    EXPECT_FLOAT_EQ(mid.y, 1.0f);
    EXPECT_FLOAT_EQ(mid.z, 6.0f);
    EXPECT_FLOAT_EQ(UVToX(M, 1, 0), 3.0f);
    EXPECT_FLOAT_EQ(UVToY(M, 0, 1), 2.0f);
    EXPECT_FLOAT_EQ(UVToZ(M, 0, 0), 5.0f);
    EXPECT_FLOAT_EQ(UVToNormal(M, 0, 1).Length(), 1.0f);
    EXPECT_EQ(M.m[15], 1.0f);
    EXPECT_EQ(M.m[3], 0.0f);
}

TEST(LightTermsTest, TexelOfACoordinate)
{
    struct Case {
        float u, v;
        int32_t x, y;
    };
    // The texel is the coordinate times 14, cut to an integer: 0.999 gives 13.99, so 13, and
    // 0.0715 gives 1.001, so 1. There is no clamp: 1.0 gives 14, one past the last texel.
    const Case cases[] = {{0.999f, 0.5f, 13, 7}, {1.0f, 0.0f, 14, 0}, {0.0f, 0.07f, 0, 0}, {0.0715f, 0.93f, 1, 13}};
    for (const Case& c : cases) {
        int32_t x = -1, y = -1;
        UVToTexel(c.u, c.v, &x, &y);
        EXPECT_EQ(x, c.x) << c.u;
        EXPECT_EQ(y, c.y) << c.v;
    }
}

TEST(LightTermsTest, DistanceTerms)
{
    const ORVVector3 o(0, 0, 0);
    struct Case {
        float d;
        float fExpected;
    };
    // Light is full up to 2 and falls in a line towards 6, so distance 4 gives (6 - 4) / (6 - 2) =
    // 0.5. From 6 on the result is -1, which a caller must tell apart from a factor.
    const Case ranges[] = {{1, 1.0f}, {4, 0.5f}, {6, -1.0f}, {7, -1.0f}, {2, 1.0f}};
    for (const Case& c : ranges)
        EXPECT_FLOAT_EQ(RangeFalloff(o, ORVVector3(0, c.d, 0), 2, 6), c.fExpected) << c.d;
    // A negative start or end switches the range off, and the factor is 1 at any distance.
    EXPECT_EQ(RangeFalloff(o, ORVVector3(0, 100, 0), -1, 6), 1.0f);
    EXPECT_EQ(RangeFalloff(o, ORVVector3(0, 100, 0), 2, -1), 1.0f);
    EXPECT_FLOAT_EQ(InverseFalloff(o, ORVVector3(0, 4, 0), 2), 0.5f);
    EXPECT_FLOAT_EQ(InverseSquareFalloff(o, ORVVector3(0, 4, 0), 8), 0.5f);
    // Distance 0 gives 0 instead of a division by zero.
    EXPECT_EQ(InverseSquareFalloff(o, o, 8), 0.0f);
}

TEST(LightTermsTest, SpotFactorFadesBetweenTheCones)
{
    const ORVVector3 light(0, 0, 10);
    const ORVVector3 D(0, 0, 1);  // along p0 - p1: from the lit point back to the light
    struct Case {
        float fDegrees;
        float fExpected;
    };
    const float fCos45 = std::cos(45 * 3.1415925f / 180), fCos60 = std::cos(60 * 3.1415925f / 180),
                fCos30 = std::cos(30 * 3.1415925f / 180);
    // Both cone angles are measured from the axis. Between them the factor is linear in the
    // cosine, not in the angle: 45 degrees gives (0.707 - 0.5) / (0.866 - 0.5) = 0.566.
    const Case cases[] = {{0, 1.0f}, {45, (fCos45 - fCos60) / (fCos30 - fCos60)}, {70, 0.0f}};
    for (const Case& c : cases) {
        // The light is 10 above the plane z = 0, so a point tan(angle) * 10 from the axis is seen
        // at that angle.
        const float r = std::tan(c.fDegrees * 3.14159265f / 180) * 10;
        EXPECT_NEAR(SpotFactor(60, 30, light, ORVVector3(r, 0, 0), D), c.fExpected, 1e-4f) << c.fDegrees;
    }
    EXPECT_NEAR(SpotFactor(60, 30, light, ORVVector3(10, 0, 0), D), 0.566f, 1e-3f);
}

TEST(LightTermsTest, SmallTerms)
{
    const ORVVector3 n(0, 0, 1);
    EXPECT_FLOAT_EQ(LambertTerm(n, ORVVector3(0, 3, 3), ORVVector3(0, 0, 0)), std::sqrt(0.5f));
    EXPECT_EQ(DotPositive(n, ORVVector3(0, 1, 0.1f)), 1);
    EXPECT_EQ(DotPositive(n, ORVVector3(0, 1, 0)), 0);
    EXPECT_EQ(DotIsOne(n, ORVVector3(5, 5, 1)), 1);
    // Only the dot product is compared, without tolerance: (5, 5, 1) passes although it is not a
    // unit vector, while 0.999 fails.
    EXPECT_EQ(DotIsOne(n, ORVVector3(0, 0, 0.999f)), 0);
    EXPECT_EQ(PointsEqual(n, ORVVector3(0, 0, 1)), 1);
    // The value is the next float above 1, so the points are compared exactly.
    EXPECT_EQ(PointsEqual(n, ORVVector3(0, 0, 1.0000001f)), 0);
    const ORVVector3 m = MulComponents(ORVVector3(1, 2, 3), ORVVector3(4, 5, 6));
    EXPECT_EQ(m, ORVVector3(4, 10, 18));
    EXPECT_EQ(AddComponents(ORVVector3(1, 2, 3), ORVVector3(4, 5, 6)), ORVVector3(5, 7, 9));
    const int32_t a[3] = {1, 2, 3}, b[3] = {9, 8, 3}, c[3] = {4, 5, 6};
    // The triangles share index 3, but that counts only when the first two arguments are equal, as
    // the next check shows.
    EXPECT_EQ(SharesVertex(0, 0, a, b), 1);
    EXPECT_EQ(SharesVertex(0, 1, a, b), 0);
    EXPECT_EQ(SharesVertex(2, 2, a, c), 0);
    void* p = AllocArray(4, 8);
    ASSERT_NE(p, nullptr);
    FreeArray(p);
    // Count times size does not fit size_t, so null is expected rather than a block of the wrapped
    // size.
    EXPECT_EQ(AllocArray(SIZE_MAX / 2, 4), nullptr);
}

}  // namespace
