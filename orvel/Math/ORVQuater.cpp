/*
 * Converts rotations between quaternions, matrices, Euler angles and an axis with an angle, and
 * blends them for animation. The conversions and the logarithm count on unit quaternions, yet only
 * Normalize and ORVQuatLerp rescale a result, so rounding drift from long chains of products stays
 * until one of them is called. ORVQuatSpline builds control quaternions through ORVQuatLog and
 * ORVQuatExp, and ORVQuatSquad blends keys and controls with three calls of ORVQuatSlerpNoInvert.
 */
#include "orvel/Math/ORVQuater.h"

#include <algorithm>
#include <cmath>

namespace {

// For unit quaternions this is the cosine of half the angle between the two rotations; of a
// quaternion with itself, the squared length.
inline float Dot4(const ORVQuater& a_rA, const ORVQuater& a_rB)
{
    return a_rA.x * a_rB.x + a_rA.y * a_rB.y + a_rA.z * a_rB.z + a_rA.w * a_rB.w;
}

// Equals the inverse only at unit length.
inline ORVQuater Conjugate(const ORVQuater& a_rA)
{
    return {-a_rA.x, -a_rA.y, -a_rA.z, a_rA.w};
}

// acos defined on the whole line: rounding lets a unit quaternion's w stray past 1.
inline float SafeAcos(float a_fValue)
{
    return std::acos(std::clamp(a_fValue, -1.0f, 1.0f));
}

}  // namespace

ORVQuater::ORVQuater(const float* a_pValues) : x(a_pValues[0]), y(a_pValues[1]), z(a_pValues[2]), w(a_pValues[3]) {}

ORVQuater::ORVQuater(ORVMatrix a_M)
{
    SetQuat(a_M);
}

ORVQuater& ORVQuater::operator+=(const ORVQuater& a_rB)
{
    x += a_rB.x;
    y += a_rB.y;
    z += a_rB.z;
    w += a_rB.w;
    return *this;
}

ORVQuater& ORVQuater::operator-=(const ORVQuater& a_rB)
{
    x -= a_rB.x;
    y -= a_rB.y;
    z -= a_rB.z;
    w -= a_rB.w;
    return *this;
}

ORVQuater ORVQuater::operator+(const ORVQuater& a_rB) const
{
    return {x + a_rB.x, y + a_rB.y, z + a_rB.z, w + a_rB.w};
}

ORVQuater ORVQuater::operator-(const ORVQuater& a_rB) const
{
    return {x - a_rB.x, y - a_rB.y, z - a_rB.z, w - a_rB.w};
}

ORVQuater& ORVQuater::operator*=(const float& a_rS)
{
    x *= a_rS;
    y *= a_rS;
    z *= a_rS;
    w *= a_rS;
    return *this;
}

ORVQuater& ORVQuater::operator/=(const float& a_rS)
{
    x /= a_rS;
    y /= a_rS;
    z /= a_rS;
    w /= a_rS;
    return *this;
}

ORVQuater ORVQuater::operator*(float a_fS) const
{
    return {x * a_fS, y * a_fS, z * a_fS, w * a_fS};
}

ORVQuater ORVQuater::operator/(float a_fS) const
{
    return {x / a_fS, y / a_fS, z / a_fS, w / a_fS};
}

ORVQuater ORVQuater::operator-() const
{
    return {-x, -y, -z, -w};
}

// Exact, component by component: q and -q differ here although they are the same rotation, and a
// NaN makes a quaternion unequal to itself.
long ORVQuater::operator==(const ORVQuater& a_rB) const
{
    return x == a_rB.x && y == a_rB.y && z == a_rB.z && w == a_rB.w ? 1 : 0;
}

long ORVQuater::operator!=(const ORVQuater& a_rB) const
{
    return *this == a_rB ? 0 : 1;
}

// GetMatrix turns this product into the matrix product in the same order, so b's rotation is
// applied first.
ORVQuater ORVQuater::operator*(const ORVQuater& a_rB) const
{
    const ORVQuater& a = *this;
    const ORVQuater& b = a_rB;
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

ORVQuater& ORVQuater::operator*=(const ORVQuater& a_rB)
{
    *this = *this * a_rB;
    return *this;
}

// Dividing the conjugate by the squared length gives the inverse for a p of any length but 0.
ORVQuater ORVQuater::operator/(const ORVQuater& a_rP) const
{
    return *this * (Conjugate(a_rP) / Dot4(a_rP, a_rP));
}

ORVQuater& ORVQuater::operator/=(const ORVQuater& a_rP)
{
    *this = *this / a_rP;
    return *this;
}

// The 3x3 block must be a pure rotation, since scale is not removed here. The square root yields
// twice one component; the others come from sums or differences of mirrored elements over four
// times that component.
void ORVQuater::SetQuat(ORVMatrix a_M)
{
    const ORVMatrix& a = a_M;
    const float fTrace = a(0, 0) + a(1, 1) + a(2, 2);
    if (fTrace > 0.0f) {
        // The trace is 4w² - 1, so s is 2w. The identity has trace 3: s = 2, w = 1.
        float s = std::sqrt(fTrace + 1.0f);
        w = s / 2.0f;
        s = 0.5f / s;
        x = (a(2, 1) - a(1, 2)) * s;
        y = (a(0, 2) - a(2, 0)) * s;
        z = (a(1, 0) - a(0, 1)) * s;
        return;
    }
    // Largest diagonal element; on a tie the lower index stays.
    int i = 0;
    if (a(1, 1) > a(0, 0))
        i = 1;
    if (a(2, 2) > a(i, i))
        i = 2;
    // Cyclic order (i = 1 gives j = 2, k = 0) gives the difference for w the right sign.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    // Taking the largest diagonal element keeps s at 1 or more, well away from a division by zero.
    // Half a turn about x has the diagonal (1, -1, -1): s = sqrt(4) = 2, x = 1, w = 0.
    float s = std::sqrt(a(i, i) - (a(j, j) + a(k, k)) + 1.0f);
    float* pXYZ = &x;
    pXYZ[i] = s / 2.0f;
    s = 0.5f / s;
    w = (a(k, j) - a(j, k)) * s;
    pXYZ[j] = (a(j, i) + a(i, j)) * s;
    pXYZ[k] = (a(k, i) + a(i, k)) * s;
}

ORVMatrix ORVQuater::GetMatrix() const
{
    ORVMatrix result;
    // Fills the fourth row and column, which the assignments below do not touch.
    result.SetIdentity();
    result(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    result(0, 1) = 2.0f * (x * y - w * z);
    result(0, 2) = 2.0f * (x * z + w * y);
    result(1, 0) = 2.0f * (x * y + w * z);
    result(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    result(1, 2) = 2.0f * (y * z - w * x);
    result(2, 0) = 2.0f * (x * z - w * y);
    result(2, 1) = 2.0f * (y * z + w * x);
    result(2, 2) = 1.0f - 2.0f * (x * x + y * y);
    return result;
}

void ORVQuater::Normalize()
{
    const float fNorm = std::sqrt(Dot4(*this, *this));
    // A zero quaternion stays zero instead of turning into NaNs.
    if (fNorm > 0.0f)
        *this /= fNorm;
}

void ORVQuater::ORVQuatSLERP(ORVQuater a_A, ORVQuater a_B, float a_fT)
{
    float fCos = Dot4(a_A, a_B);
    // Since -b is the same rotation as b, flipping it here picks the shorter arc.
    if (fCos < 0.0f) {
        fCos = -fCos;
        a_B = -a_B;
    }
    float fWeightA, fWeightB;
    // Near 1 the divisor fSin would vanish. A cosine rounded past 1 also takes the linear branch,
    // which keeps acos within its domain.
    if (1.0 - fCos > 1e-6) {
        const float fTheta = std::acos(fCos);
        const float fSin = std::sin(fTheta);
        // With fCos = 0.5 and t = 0.5, fTheta is 60 degrees and both weights are sin 30 / sin 60,
        // about 0.577.
        fWeightA = std::sin((1.0f - a_fT) * fTheta) / fSin;
        fWeightB = std::sin(a_fT * fTheta) / fSin;
    } else {
        // Nearly the same rotation: the arc is a straight line.
        fWeightA = 1.0f - a_fT;
        fWeightB = a_fT;
    }
    *this = a_A * fWeightA + a_B * fWeightB;
}

void ORVQuater::ORVQuatSlerpNoInvert(const ORVQuater& a_rA, const ORVQuater& a_rB, float a_fT)
{
    const float fCos = Dot4(a_rA, a_rB);
    // sin(fTheta) is the divisor below and nears 0 at both ends; within these limits it stays
    // above 0.31.
    if (fCos <= -0.95f || fCos >= 0.95f) {
        ORVQuatLerp(a_rA, a_rB, a_fT);
        return;
    }
    const float fTheta = std::acos(fCos);
    *this = (a_rA * std::sin((1.0f - a_fT) * fTheta) + a_rB * std::sin(a_fT * fTheta)) / std::sin(fTheta);
}

void ORVQuater::ORVQuatLerp(const ORVQuater& a_rA, const ORVQuater& a_rB, float a_fT)
{
    *this = a_rA + (a_rB - a_rA) * a_fT;
    Normalize();
}

void ORVQuater::ORVQuatSquad(const ORVQuater& a_rQ1, const ORVQuater& a_rQ2, const ORVQuater& a_rS1,
                             const ORVQuater& a_rS2, float a_fT)
{
    ORVQuater outer, inner;
    outer.ORVQuatSlerpNoInvert(a_rQ1, a_rQ2, a_fT);
    inner.ORVQuatSlerpNoInvert(a_rS1, a_rS2, a_fT);
    // The weight is 0 at t = 0 and t = 1, so the curve meets Q1 and Q2 exactly there, and peaks at
    // 0.5 halfway.
    ORVQuatSlerpNoInvert(outer, inner, 2.0f * a_fT * (1.0f - a_fT));
}

void ORVQuater::ORVQuatSpline(const ORVQuater& a_rPrev, const ORVQuater& a_rCur, const ORVQuater& a_rNext)
{
    // Stands in for the inverse, so cur must have unit length. If the neighbours lie symmetrically
    // about cur, their logarithms cancel and the result is cur itself.
    const ORVQuater inverse = Conjugate(a_rCur);
    ORVQuater logPrev, logNext, power;
    logPrev.ORVQuatLog(inverse * a_rPrev);
    logNext.ORVQuatLog(inverse * a_rNext);
    power.ORVQuatExp((logPrev + logNext) / -4.0f);
    *this = a_rCur * power;
}

void ORVQuater::ORVQuatExp(const ORVQuater& a_rA)
{
    // The vector's length is half the rotation angle, and the input's w is ignored: (0, 0, pi/2)
    // gives z = 1, w = 0.
    const float fTheta = std::sqrt(a_rA.x * a_rA.x + a_rA.y * a_rA.y + a_rA.z * a_rA.z);
    w = std::cos(fTheta);
    if (fTheta > 0.0f) {
        const float fScale = std::sin(fTheta) / fTheta;
        x = a_rA.x * fScale;
        y = a_rA.y * fScale;
        z = a_rA.z * fScale;
    } else {
        x = y = z = 0.0f;
    }
}

void ORVQuater::ORVQuatLog(const ORVQuater& a_rA)
{
    const float fTheta = SafeAcos(a_rA.w);
    const float fSin = std::sin(fTheta);
    w = 0.0f;
    // For w = 1 the angle and its sine are both 0, and the quotient would be NaN.
    if (fSin > 0.0f) {
        const float fScale = fTheta / fSin;
        x = a_rA.x * fScale;
        y = a_rA.y * fScale;
        z = a_rA.z * fScale;
    } else {
        x = y = z = 0.0f;
    }
}

void ORVQuater::ORVEulerToQuat(float a_fX, float a_fY, float a_fZ)
{
    const float cx = std::cos(a_fX / 2.0f), sx = std::sin(a_fX / 2.0f);
    const float cy = std::cos(a_fY / 2.0f), sy = std::sin(a_fY / 2.0f);
    const float cz = std::cos(a_fZ / 2.0f), sz = std::sin(a_fZ / 2.0f);
    // The product qz * qy * qx written out with half angles in radians.
    w = cx * cy * cz + sx * sy * sz;
    x = sx * cy * cz - cx * sy * sz;
    y = cx * sy * cz + sx * cy * sz;
    z = cx * cy * sz - sx * sy * cz;
}

void ORVQuater::ORVQuatGetValue(float* a_pAxisX, float* a_pAxisY, float* a_pAxisZ, float* a_pAngle) const
{
    const float fLengthSq = x * x + y * y + z * z;
    // The limit is on the squared length, so a vector part up to 0.001 long, a turn of about 0.002
    // radians, counts as none.
    if (fLengthSq > 1e-6) {
        const float fLength = std::sqrt(fLengthSq);
        *a_pAxisX = x / fLength;
        *a_pAxisY = y / fLength;
        *a_pAxisZ = z / fLength;
        *a_pAngle = 2.0f * SafeAcos(w);
    } else {
        *a_pAxisX = 0.0f;
        *a_pAxisY = 0.0f;
        *a_pAxisZ = 1.0f;
        *a_pAngle = 0.0f;
    }
}

void ORVQuater::ORVQuatSetValue(float a_fAxisX, float a_fAxisY, float a_fAxisZ, float a_fAngle)
{
    // In double, so that a tiny but non-zero axis still has a direction.
    const double dLength =
        std::sqrt(static_cast<double>(a_fAxisX) * a_fAxisX + static_cast<double>(a_fAxisY) * a_fAxisY +
                  static_cast<double>(a_fAxisZ) * a_fAxisZ);
    // Written as a negation so that a NaN length also ends up here.
    if (!(dLength > 0.0)) {
        // No axis, no rotation.
        x = y = z = 0.0f;
        w = 1.0f;
        return;
    }
    // Dividing by the length lets the axis have any scale: (0, 0, 2) with angle pi gives a scale
    // of 0.5 and z = 1.
    const double dScale = std::sin(a_fAngle / 2.0f) / dLength;
    x = static_cast<float>(a_fAxisX * dScale);
    y = static_cast<float>(a_fAxisY * dScale);
    z = static_cast<float>(a_fAxisZ * dScale);
    w = std::cos(a_fAngle / 2.0f);
}
