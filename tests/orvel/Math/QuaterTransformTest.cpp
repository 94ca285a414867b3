/*
 * Checks interpolation between two poses at both ends and at points between them. QuaternionSLERP
 * yields the rotation alone, ORVQuatErp1 adds a straight-line translation, and ORVQuatErp2 also
 * takes a reference pose and its inverse to cope with scale.
 */
#include "orvel/Math/ORVQuaterTransform.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

namespace {

// Translation is the leftmost factor, so it reaches the last column unrotated.
const ORVMatrix kA = Translate(1, 2, 3) * RotateX(0.4f) * RotateZ(-0.9f);
const ORVMatrix kB = Translate(-5, 0.5f, 8) * RotateY(1.3f) * RotateZ(0.2f);

TEST(QuaternionSLERP, RotationOnly)
{
    ExpectMatrixNear(QuaternionSLERP(kA, kB, 0.0f), RotateX(0.4f) * RotateZ(-0.9f));
    ExpectMatrixNear(QuaternionSLERP(kA, kB, 1.0f), RotateY(1.3f) * RotateZ(0.2f));
    // The angle is 0.2 + 0.25 * 0.8 = 0.4, and the second pose's translation is dropped.
    ExpectMatrixNear(QuaternionSLERP(RotateZ(0.2f), Translate(4, 4, 4) * RotateZ(1.0f), 0.25f), RotateZ(0.4f));
}

TEST(ORVQuatErp1, GoesFromAToB)
{
    ExpectMatrixNear(ORVQuatErp1(kA, kB, 0.0f), kA);
    ExpectMatrixNear(ORVQuatErp1(kA, kB, 1.0f), kB);
    ExpectMatrixNear(ORVQuatErp1(Translate(0, 0, 2) * RotateZ(0.2f), Translate(4, -2, 0) * RotateZ(1.0f), 0.5f),
                     Translate(2, -1, 1) * RotateZ(0.6f));
    // Both functions must agree exactly, not just within rounding.
    for (float t : {0.0f, 0.3f, 1.0f})
        ExpectMatrixNear(QuaternionSLERPnTrans(kA, kB, t), ORVQuatErp1(kA, kB, t), 0.0f);
}

// Poses that carry a scale: the rotation is interpolated relative to the first pose.
TEST(ORVQuatErp2, GoesFromKeyToKeyForScaledPoses)
{
    const ORVMatrix first = Translate(0.5f, -1, 2) * RotateY(0.3f) * Scale(1, 2, 0.5f);
    const ORVMatrix inverseFirst = ~first;
    // Each key is a rigid motion times first, so multiplying by the inverse on the right cancels
    // the scale and leaves a pure rotation to interpolate.
    const ORVMatrix a = Translate(3, 1, 0) * RotateX(0.5f) * first;
    const ORVMatrix b = Translate(-1, 4, 2) * RotateZ(-0.8f) * first;
    ExpectMatrixNear(ORVQuatErp2(first, inverseFirst, a, b, 0.0f), a);
    ExpectMatrixNear(ORVQuatErp2(first, inverseFirst, a, b, 1.0f), b);

    const ORVMatrix c = Translate(2, 0, 0) * RotateZ(0.2f) * first;
    const ORVMatrix d = Translate(4, 2, 0) * RotateZ(1.0f) * first;
    ORVMatrix middle = RotateZ(0.6f) * first;
    // Elements 12 to 14 are the translation column.
    for (int i = 12; i < 15; ++i)
        middle.m[i] = (c.m[i] + d.m[i]) / 2;  // the translation goes in a straight line
    ExpectMatrixNear(ORVQuatErp2(first, inverseFirst, c, d, 0.5f), middle);
}

}  // namespace
