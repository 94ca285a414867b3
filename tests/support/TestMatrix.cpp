/*
 * Builds OpenGL-style transforms as plain values: each function returns a new matrix or vector and
 * touches no shared state. The builders compute in double and narrow to float as they store an
 * element. Elements 12 to 14 hold the translation, and 3, 7, 11 and 15 form the row that yields w.
 * Results are chained with MatMultiply and applied to points with MatTransform.
 */
#include "tests/support/TestMatrix.h"

#include <cmath>
#include <numbers>

TestMatrix MatIdentity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// With MatTranslate(1, 0, 0) as a_A and MatScale(2, 2, 2) as a_B, the point (1, 0, 0) goes to (3,
// 0, 0): doubled, then moved.
TestMatrix MatMultiply(const TestMatrix& a_A, const TestMatrix& a_B)
{
    TestMatrix m{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            double dSum = 0;
            for (int k = 0; k < 4; ++k)
                dSum += static_cast<double>(a_A[k * 4 + r]) * a_B[c * 4 + k];
            m[c * 4 + r] = static_cast<float>(dSum);
        }
    }
    return m;
}

TestMatrix MatTranslate(double a_dX, double a_dY, double a_dZ)
{
    TestMatrix m = MatIdentity();
    m[12] = static_cast<float>(a_dX);
    m[13] = static_cast<float>(a_dY);
    m[14] = static_cast<float>(a_dZ);
    return m;
}

TestMatrix MatScale(double a_dX, double a_dY, double a_dZ)
{
    TestMatrix m = MatIdentity();
    m[0] = static_cast<float>(a_dX);
    m[5] = static_cast<float>(a_dY);
    m[10] = static_cast<float>(a_dZ);
    return m;
}

TestMatrix MatRotate(double a_dDegrees, double a_dX, double a_dY, double a_dZ)
{
    const double dLength = std::sqrt(a_dX * a_dX + a_dY * a_dY + a_dZ * a_dZ);
    if (dLength == 0)
        return MatIdentity();
    const double x = a_dX / dLength, y = a_dY / dLength, z = a_dZ / dLength;
    const double dRad = a_dDegrees * std::numbers::pi / 180.0;
    const double c = std::cos(dRad), s = std::sin(dRad), t = 1 - c;
    // Each group of four is a column. For 90 degrees about z, c is about 0 and s is 1, so the
    // first column is about (0, 1, 0, 0) and x turns into y.
    const double v[16] = {
        t * x * x + c,
        t * x * y + s * z,
        t * x * z - s * y,
        0,
        t * x * y - s * z,
        t * y * y + c,
        t * y * z + s * x,
        0,
        t * x * z + s * y,
        t * y * z - s * x,
        t * z * z + c,
        0,
        0,
        0,
        0,
        1,
    };
    TestMatrix m{};
    for (int i = 0; i < 16; ++i)
        m[i] = static_cast<float>(v[i]);
    return m;
}

// Maps left, bottom and -near to -1 and right, top and -far to 1, so the bounds of a pair must
// differ. With left 0 and right 640, m[12] is -1 and x = 640 lands at 2 - 1 = 1.
TestMatrix MatOrtho(double a_dLeft, double a_dRight, double a_dBottom, double a_dTop, double a_dNear, double a_dFar)
{
    TestMatrix m = MatIdentity();
    m[0] = static_cast<float>(2 / (a_dRight - a_dLeft));
    m[5] = static_cast<float>(2 / (a_dTop - a_dBottom));
    m[10] = static_cast<float>(-2 / (a_dFar - a_dNear));
    m[12] = static_cast<float>(-(a_dRight + a_dLeft) / (a_dRight - a_dLeft));
    m[13] = static_cast<float>(-(a_dTop + a_dBottom) / (a_dTop - a_dBottom));
    m[14] = static_cast<float>(-(a_dFar + a_dNear) / (a_dFar - a_dNear));
    return m;
}

TestMatrix MatFrustum(double a_dLeft, double a_dRight, double a_dBottom, double a_dTop, double a_dNear, double a_dFar)
{
    TestMatrix m{};
    m[0] = static_cast<float>(2 * a_dNear / (a_dRight - a_dLeft));
    m[5] = static_cast<float>(2 * a_dNear / (a_dTop - a_dBottom));
    m[8] = static_cast<float>((a_dRight + a_dLeft) / (a_dRight - a_dLeft));
    m[9] = static_cast<float>((a_dTop + a_dBottom) / (a_dTop - a_dBottom));
    m[10] = static_cast<float>(-(a_dFar + a_dNear) / (a_dFar - a_dNear));
    // Makes w equal to -z. With near 1 and far 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1
    // and z = -3 gives 3 / 3, so depth runs from -1 to 1.
    m[11] = -1;
    m[14] = static_cast<float>(-2 * a_dFar * a_dNear / (a_dFar - a_dNear));
    return m;
}

TestMatrix MatPerspective(double a_dFovyDegrees, double a_dAspect, double a_dNear, double a_dFar)
{
    // Dividing by 360 takes half the angle in radians: 90 degrees gives the tangent of 45, so f is
    // about 1.
    const double f = 1 / std::tan(a_dFovyDegrees * std::numbers::pi / 360.0);
    TestMatrix m{};
    m[0] = static_cast<float>(f / a_dAspect);
    m[5] = static_cast<float>(f);
    m[10] = static_cast<float>((a_dFar + a_dNear) / (a_dNear - a_dFar));
    m[11] = -1;
    m[14] = static_cast<float>(2 * a_dFar * a_dNear / (a_dNear - a_dFar));
    return m;
}

TestMatrix MatLookAt(double a_dEyeX, double a_dEyeY, double a_dEyeZ, double a_dCenterX, double a_dCenterY,
                     double a_dCenterZ, double a_dUpX, double a_dUpY, double a_dUpZ)
{
    auto normalise = [](double v[3]) {
        const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (l != 0) {
            for (int i = 0; i < 3; ++i)
                v[i] /= l;
        }
    };
    auto cross = [](const double a[3], const double b[3], double out[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    double f[3] = {a_dCenterX - a_dEyeX, a_dCenterY - a_dEyeY, a_dCenterZ - a_dEyeZ};
    const double up[3] = {a_dUpX, a_dUpY, a_dUpZ};
    double s[3], u[3];
    normalise(f);
    cross(f, up, s);
    normalise(s);
    // Needs no normalising, as s and f are perpendicular unit vectors; an up parallel to the view
    // leaves s and u zero.
    cross(s, f, u);
    TestMatrix m = MatIdentity();
    // The axes fill the rows, f negated because the view looks down -z. From eye (0, 0, 5) towards
    // the origin with up (0, 1, 0) they form the identity, and the origin lands at (0, 0, -5).
    for (int i = 0; i < 3; ++i) {
        m[i * 4 + 0] = static_cast<float>(s[i]);
        m[i * 4 + 1] = static_cast<float>(u[i]);
        m[i * 4 + 2] = static_cast<float>(-f[i]);
    }
    return MatMultiply(m, MatTranslate(-a_dEyeX, -a_dEyeY, -a_dEyeZ));
}

std::array<float, 4> MatTransform(const TestMatrix& a_M, float a_fX, float a_fY, float a_fZ)
{
    std::array<float, 4> v{};
    for (int r = 0; r < 4; ++r)
        v[r] = a_M[r] * a_fX + a_M[4 + r] * a_fY + a_M[8 + r] * a_fZ + a_M[12 + r];
    return v;
}
