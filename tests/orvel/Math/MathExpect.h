// Comparisons shared by the math tests.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVQuater.h"

#include <gtest/gtest.h>

// Compares all sixteen stored values, bottom row included; a tolerance of 0 demands equal values.
inline void ExpectMatrixNear(const ORVMatrix& a_rActual, const ORVMatrix& a_rExpected, float a_fTolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a_rActual.m[i], a_rExpected.m[i], a_fTolerance) << "index " << i;
}

// Compares by component, so q and -q differ here although they stand for the same rotation.
inline void ExpectQuatNear(const ORVQuater& a_rActual, const ORVQuater& a_rExpected, float a_fTolerance = 1e-5f)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a_rActual(i), a_rExpected(i), a_fTolerance) << "component " << i;
}

// These builders return by value so that tests can chain them in one expression.
inline ORVMatrix Identity()
{
    ORVMatrix m;
    m.SetIdentity();
    return m;
}

inline ORVMatrix Translate(float a_fX, float a_fY, float a_fZ)
{
    ORVMatrix m;
    m.SetTranslate(a_fX, a_fY, a_fZ);
    return m;
}

inline ORVMatrix Scale(float a_fX, float a_fY, float a_fZ)
{
    ORVMatrix m;
    m.SetScale(a_fX, a_fY, a_fZ);
    return m;
}

// The angle is in radians; an integer argument becomes a float here and so does not reach the
// whole-degree overload.
inline ORVMatrix RotateX(float a_fAngle)
{
    ORVMatrix m;
    m.SetRotateX(a_fAngle);
    return m;
}

inline ORVMatrix RotateY(float a_fAngle)
{
    ORVMatrix m;
    m.SetRotateY(a_fAngle);
    return m;
}

inline ORVMatrix RotateZ(float a_fAngle)
{
    ORVMatrix m;
    m.SetRotateZ(a_fAngle);
    return m;
}
