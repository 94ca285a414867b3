/*
 * Checks ORVVector3's arithmetic, products, length and normalisation against small results worked
 * by hand. Most comparisons are exact because floats hold these values without rounding;
 * normalisation, with results such as 0.6, allows a few units in the last place.
 */
#include "orvel/Math/ORVVector.h"

#include <gtest/gtest.h>

namespace {

TEST(ORVVector3, Arithmetic)
{
    const ORVVector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, ORVVector3(5, -3, 9));
    EXPECT_EQ(a - b, ORVVector3(-3, 7, -3));
    EXPECT_EQ(a * 2.0f, ORVVector3(2, 4, 6));
    EXPECT_EQ(ScaleVector(2.0f, a), a * 2.0f);
    EXPECT_EQ(a / 2.0f, ORVVector3(0.5f, 1, 1.5f));
    EXPECT_EQ(-a, ORVVector3(-1, -2, -3));
    ORVVector3 c = a;
    c += b;
    EXPECT_EQ(c, a + b);
    c -= b;
    EXPECT_EQ(c, a);
    EXPECT_NE(a, ORVVector3(1, 2, 3.0001f));
    EXPECT_FALSE(a != ORVVector3(1, 2, 3));
}

TEST(ORVVector3, DotCrossLength)
{
    const ORVVector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    EXPECT_EQ(x.Cross(y), z);  // right-handed
    EXPECT_EQ(y.Cross(z), x);
    EXPECT_EQ(z.Cross(x), y);
    // x is 2*6 - 3*5 = -3, y is 3*4 - 1*6 = 6, z is 1*5 - 2*4 = -3.
    EXPECT_EQ(ORVVector3(1, 2, 3).Cross(ORVVector3(4, 5, 6)), ORVVector3(-3, 6, -3));
    EXPECT_EQ(ORVVector3(1, 2, 3).Dot(ORVVector3(4, -5, 6)), 12.0f);
    EXPECT_EQ(ORVVector3(3, 0, 4).Length(), 5.0f);
}

TEST(ORVVector3, Normalize)
{
    struct Case {
        ORVVector3 input;
        ORVVector3 expected;
    };
    // The zero vector must not be divided by its length, which would give NaN. 1e-30 squared
    // underflows to 0 in a float.
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}},   {{0, -2, 0}, {0, -1, 0}},
        {{0, 0, 1e-9f}, {0, 0, 1e-9f}},  // too short: unchanged
        {{0, 0, 0}, {0, 0, 0}},         {{1e-30f, 0, 0}, {1e-30f, 0, 0}},
    };
    for (const Case& rCase : cases) {
        ORVVector3 v = rCase.input;
        v.Normalize();
        EXPECT_FLOAT_EQ(v.x, rCase.expected.x);
        EXPECT_FLOAT_EQ(v.y, rCase.expected.y);
        EXPECT_FLOAT_EQ(v.z, rCase.expected.z);
    }
}

}  // namespace
