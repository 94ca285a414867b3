/*
 * Checks the point tests of box, circle and plain regions. Boxes and circles answer from their own
 * shape, while a plain region passes the question to the child regions hung under it. HitTest
 * takes a point and a radius; the box ignores the radius and the circle widens its bounds by it.
 */
#include "QXAlpha/Engine/Bsp/QXRegion.h"

#include "tests/support/AssertionText.h"

#include <gtest/gtest.h>

namespace {

struct PointCase {
    float x, y, z, r;
    int nInside;
};

TEST(RegionTest, ABoxIsAnUprightPrismWithTheToleranceOnItsSides)
{
    QXBoxRegion box(0, 0, 0, 10, 10, 5);
    EXPECT_EQ(box.m_ID, QXOID_BOX_REGION);
    const PointCase cases[] = {
        {5, 5, 100, 0, 1},                             // height is not tested
        {5, 5, -100, 0, 1},   {10.0005f, 5, 0, 0, 1},  // within 0.001 of the side
        {10.01f, 5, 0, 0, 0}, {-0.01f, 5, 0, 0, 0},   {5, 10.01f, 0, 0, 0},
        {5, -0.01f, 0, 0, 0}, {10.01f, 5, 0, 5, 0},  // the radius is not used
        {0, 0, 0, 0, 1},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(box.HitTest(c.x, c.y, c.z, c.r), c.nInside) << c.x << " " << c.y << " " << c.z;
}

TEST(RegionTest, TheBoxPlanesFaceOutwards)
{
    QXBoxRegion box(0, 0, 0, 10, 10, 5);
    // The order is part of the check: low and high x, low and high y, then top and bottom. Index 4
    // is thus the top, and z = 5 with an upward normal gives d = -5.
    const ORVVector3 normals[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box.m_Plane[i].GetNormal(), normals[i]) << i;
    EXPECT_FLOAT_EQ(box.m_Plane[4].m_fD, -5);
}

TEST(RegionTest, AnInvertedBoxContainsNothing)
{
    // Only the x limits are swapped, 10 down to 0, while y stays in order. The grid covers points
    // beyond both limits, on them and between them, since each could slip through a test of a
    // single side.
    QXBoxRegion box(10, 0, 0, 0, 10, 5);
    for (float x : {-20.0f, -0.001f, 0.0f, 5.0f, 10.0f, 10.001f, 20.0f})
        for (float y : {-20.0f, 0.0f, 5.0f, 10.0f, 20.0f})
            EXPECT_EQ(box.HitTest(x, y, 1, 0), 0) << x << " " << y;
}

TEST(RegionTest, ACircleWidensItsBoundsByTheRadius)
{
    QXCircleRegion circle(10, 10, 3);
    EXPECT_EQ(circle.m_ID, QXOID_CIRCLE_REGION);
    const PointCase cases[] = {
        {0, 10, 0, 0, 1},     {0, 10.5f, 0, 0, 0},
        {0, 10.5f, 0, 1, 1},  {0, 10.5f, 0, -1, 1},  // the radius counts by its size
        {0, -10, 0, 0, 1},    {10, 0, 0, 0, 1},
        {-10.5f, 0, 0, 0, 0}, {0, 0, 0, 0, 1},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(circle.HitTest(c.x, c.y, c.z, c.r), c.nInside) << c.x << " " << c.y << " " << c.r;
}

TEST(RegionTest, ACircleSeesTheHeightThroughItsNormalisation)
{
    // Lifted far above the ground, (7, 7) turns towards the x axis, and the y bound shrinks below 7.
    QXCircleRegion circle(10, 10, 3);
    EXPECT_EQ(circle.IsInside(7, 7, 0, 0), 1);
    EXPECT_EQ(circle.IsInside(7, 7, 100, 0), 0);
    // With different half-axes, 4 along x and 10 along y, a mix-up of the two would show: x = 4.5
    // is outside although y = 9.5 is inside.
    QXCircleRegion ellipse(4, 10, 3);
    EXPECT_EQ(ellipse.IsInside(3.9f, 0, 0, 0), 1);
    EXPECT_EQ(ellipse.IsInside(4.5f, 0, 0, 0), 0);
    EXPECT_EQ(ellipse.IsInside(0, 9.5f, 0, 0), 1);
}

TEST(RegionTest, APlainRegionAsksItsChildren)
{
    QXRegion region(nullptr, QXOID_REGION);
    // Without children there is nobody to say yes, so the answer is 0.
    EXPECT_EQ(region.HitTest(5, 5, 0, 0), 0);
    new QXBoxRegion(0, 0, 0, 10, 10, 5, &region);
    EXPECT_EQ(region.HitTest(5, 5, 0, 0), 1);
    EXPECT_EQ(region.HitTest(50, 5, 0, 0), 0);
    // The point (-2, 0) lies outside the box but within the circle's radius of 3, so one child's
    // yes is enough.
    new QXCircleRegion(3, 3, 1, &region);
    EXPECT_EQ(region.HitTest(-2, 0, 0, 0), 1);
}

TEST(RegionTest, AChildThatIsNoRegionIsAFailedPrecondition)
{
    QXRegion region(nullptr, QXOID_REGION);
    new QXGameObj2(&region, 16);
    EXPECT_NE(FailedAssertion([&] { region.HitTest(0, 0, 0, 0); }).find("QXOID_REGION_TAIL"), std::string::npos);
}

}  // namespace
