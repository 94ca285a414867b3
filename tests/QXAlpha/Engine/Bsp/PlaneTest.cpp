/*
 * Checks how a plane is made from three points, how it sorts points into front, back and on, and
 * where it cuts a segment. The tolerance of 0.001 belongs to the plane itself, so both bounds
 * count as on.
 */
#include "QXAlpha/Engine/Bsp/QXPlane.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QXPlane kFloor(nullptr, {0, 0, 0}, {10, 0, 0}, {0, 10, 0});

TEST(PlaneTest, ThreeCounterClockwisePointsFaceTheViewer)
{
    const QXPlane plane(nullptr, {0, 0, 2}, {0, 4, 2}, {0, 0, 7});  // counter-clockwise seen from +x
    EXPECT_EQ(plane.GetNormal(), ORVVector3(1, 0, 0));
    EXPECT_FLOAT_EQ(plane.m_fD, 0);
    const QXPlane raised(nullptr, {0, 0, 3}, {10, 0, 3}, {0, 10, 3});
    EXPECT_EQ(raised.GetNormal(), ORVVector3(0, 0, 1));
    EXPECT_FLOAT_EQ(raised.m_fD, -3);
}

TEST(PlaneTest, PointsOnALineGiveAZeroNormal)
{
    // The edges are parallel, so their cross product is zero and no direction can be normalised.
    // With a zero normal the distance no longer depends on the point, and even a far one counts as
    // on the plane.
    const QXPlane plane(nullptr, {1, 1, 1}, {2, 2, 2}, {3, 3, 3});
    EXPECT_EQ(plane.GetNormal(), ORVVector3(0, 0, 0));
    EXPECT_EQ(plane.Classify({100, -5, 7}), QXPLANE_ON);
}

TEST(PlaneTest, ClassifyCountsTheToleranceBoundsAsOnThePlane)
{
    struct Case {
        float z;
        int nSide;
    };
    // nextafter gives the very next float beyond each bound, which pins the comparison down to the
    // last bit.
    const Case cases[] = {
        {0.0f, QXPLANE_ON},
        {0.001f, QXPLANE_ON},
        {-0.001f, QXPLANE_ON},
        {0.0009f, QXPLANE_ON},
        {std::nextafter(0.001f, 1.0f), QXPLANE_FRONT},
        {std::nextafter(-0.001f, -1.0f), QXPLANE_BACK},
        {0.0011f, QXPLANE_FRONT},
        {-0.0011f, QXPLANE_BACK},
        {-50.0f, QXPLANE_BACK},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kFloor.Classify({3, 4, c.z}), c.nSide) << "z = " << c.z;
}

TEST(PlaneTest, IntersectSegmentFindsTheCrossing)
{
    const QXPlane plane(nullptr, {0, 0, 2}, {10, 0, 2}, {0, 10, 2});
    // The ends lie 4 in front of and 4 behind z = 2, so the crossing is halfway: (3, 2, 2).
    const ORVVector3 hit = plane.IntersectSegment({1, 2, 6}, {5, 2, -2});
    EXPECT_FLOAT_EQ(hit.x, 3);
    EXPECT_FLOAT_EQ(hit.y, 2);
    EXPECT_FLOAT_EQ(hit.z, 2);
}

}  // namespace
