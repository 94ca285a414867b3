// Rotation quaternion: x, y, z, then the scalar w. The interpolation members write their
// result into this quaternion.
#pragma once

#include "orvel/Math/ORVMatrix.h"

#include <type_traits>

class ORVQuater {
public:
    float x, y, z, w;

    ORVQuater() {}  // left uninitialised on purpose, like the other math types
    ORVQuater(float a_fX, float a_fY, float a_fZ, float a_fW) : x(a_fX), y(a_fY), z(a_fZ), w(a_fW) {}
    ORVQuater(const float* a_pValues);
    ORVQuater(ORVMatrix a_M);  // SetQuat

    operator float*() { return &x; }
    operator const float*() const { return &x; }
    // Component 0 to 3: x, y, z, w.
    float& operator()(int a_nIndex) { return (&x)[a_nIndex]; }
    float operator()(int a_nIndex) const { return (&x)[a_nIndex]; }

    ORVQuater& operator+=(const ORVQuater& a_rB);
    ORVQuater& operator-=(const ORVQuater& a_rB);
    ORVQuater operator+(const ORVQuater& a_rB) const;
    ORVQuater operator-(const ORVQuater& a_rB) const;
    ORVQuater& operator*=(const float& a_rS);
    ORVQuater& operator/=(const float& a_rS);
    ORVQuater operator*(float a_fS) const;
    ORVQuater operator/(float a_fS) const;
    ORVQuater operator-() const;
    long operator==(const ORVQuater& a_rB) const;
    long operator!=(const ORVQuater& a_rB) const;

    // Hamilton product this x b.
    ORVQuater operator*(const ORVQuater& a_rB) const;
    ORVQuater& operator*=(const ORVQuater& a_rB);
    // this x p^-1.
    ORVQuater operator/(const ORVQuater& a_rP) const;
    ORVQuater& operator/=(const ORVQuater& a_rP);

    // Rotation of the 3x3 block of m.
    void SetQuat(ORVMatrix a_M);
    // Rotation matrix of this quaternion as it stands (not normalised first).
    ORVMatrix GetMatrix() const;
    void Normalize();

    // Spherical interpolation on the shorter arc (a and b unit quaternions).
    void ORVQuatSLERP(ORVQuater a_A, ORVQuater a_B, float a_fT);
    // Spherical interpolation that keeps the sign of b; near-parallel pairs are lerped.
    void ORVQuatSlerpNoInvert(const ORVQuater& a_rA, const ORVQuater& a_rB, float a_fT);
    void ORVQuatLerp(const ORVQuater& a_rA, const ORVQuater& a_rB, float a_fT);
    void ORVQuatSquad(const ORVQuater& a_rQ1, const ORVQuater& a_rQ2, const ORVQuater& a_rS1, const ORVQuater& a_rS2,
                      float a_fT);
    // Inner control quaternion of a spline key at cur.
    void ORVQuatSpline(const ORVQuater& a_rPrev, const ORVQuater& a_rCur, const ORVQuater& a_rNext);
    void ORVQuatExp(const ORVQuater& a_rA);
    void ORVQuatLog(const ORVQuater& a_rA);
    // Rotation about x, then y, then z (matrix Rz * Ry * Rx).
    void ORVEulerToQuat(float a_fX, float a_fY, float a_fZ);
    // Unit axis and angle in radians; (0, 0, 1) and 0 for a rotation too small to have an axis.
    void ORVQuatGetValue(float* a_pAxisX, float* a_pAxisY, float* a_pAxisZ, float* a_pAngle) const;
    // Any non-zero axis; a zero axis gives the identity.
    void ORVQuatSetValue(float a_fAxisX, float a_fAxisY, float a_fAxisZ, float a_fAngle);
};

static_assert(sizeof(ORVQuater) == 4 * sizeof(float) && std::is_standard_layout_v<ORVQuater>);
static_assert(std::is_trivially_copyable_v<ORVQuater>);
