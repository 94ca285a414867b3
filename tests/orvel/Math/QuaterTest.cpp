#include "orvel/Math/ORVQuater.h"

#include "MathExpect.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <string>

namespace {

ORVQuater AboutX(float a_fAngle)
{
    return {std::sin(a_fAngle / 2), 0, 0, std::cos(a_fAngle / 2)};
}

ORVQuater AboutY(float a_fAngle)
{
    return {0, std::sin(a_fAngle / 2), 0, std::cos(a_fAngle / 2)};
}

ORVQuater AboutZ(float a_fAngle)
{
    return {0, 0, std::sin(a_fAngle / 2), std::cos(a_fAngle / 2)};
}

void ExpectFinite(const ORVQuater& a_rQ)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(std::isfinite(a_rQ(i))) << "component " << i;
}

TEST(ORVQuater, ComponentsAndArithmetic)
{
    const float aValues[] = {1, 2, 3, 4};
    ORVQuater q(aValues);
    EXPECT_EQ(q.x, 1.0f);
    EXPECT_EQ(q(3), 4.0f);  // w is stored last
    EXPECT_EQ(static_cast<float*>(q)[2], 3.0f);
    q(0) = 5.0f;
    EXPECT_EQ(q.x, 5.0f);

    const ORVQuater a(1, 2, 3, 4), b(0.5f, -1, 2, 0);
    EXPECT_EQ(a + b, ORVQuater(1.5f, 1, 5, 4));
    EXPECT_EQ(a - b, ORVQuater(0.5f, 3, 1, 4));
    EXPECT_EQ(a * 2.0f, ORVQuater(2, 4, 6, 8));
    EXPECT_EQ(a / 2.0f, ORVQuater(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(-a, ORVQuater(-1, -2, -3, -4));
    ORVQuater c = a;
    c *= 2.0f;
    c /= 4.0f;
    c += b;
    c -= b;
    EXPECT_EQ(c, a / 2.0f);
    const long nEqual = (a == ORVQuater(1, 2, 3, 4)), nDiffer = (a != ORVQuater(1, 2, 3, 4));
    EXPECT_EQ(nEqual, 1);
    EXPECT_EQ(nDiffer, 0);
    EXPECT_EQ(a == b, 0);
}

TEST(ORVQuater, HamiltonProduct)
{
    const ORVQuater i(1, 0, 0, 0), j(0, 1, 0, 0), k(0, 0, 1, 0);
    EXPECT_EQ(i * j, k);
    EXPECT_EQ(j * i, -k);
    EXPECT_EQ(i * i, ORVQuater(0, 0, 0, -1));

    // Products of quaternions compose like the products of their matrices.
    const ORVQuater a = AboutX(0.4f) * AboutY(-1.1f), b = AboutZ(2.0f);
    ExpectMatrixNear((a * b).GetMatrix(), a.GetMatrix() * b.GetMatrix());
    ORVQuater c = a;
    c *= b;
    EXPECT_EQ(c, a * b);
}

TEST(ORVQuater, DivisionByAnyNonZeroQuaternion)
{
    const ORVQuater a(0.3f, -0.2f, 0.5f, 0.7f), p(1, 2, -1, 3);
    ExpectQuatNear((a * p) / p, a);
    ORVQuater c = a * p;
    c /= p;
    ExpectQuatNear(c, a);
}

TEST(ORVQuater, GetMatrixAndSetQuatRoundTrip)
{
    const ORVQuater q = AboutZ(0.6f);
    ExpectMatrixNear(q.GetMatrix(), RotateZ(0.6f), 1e-6f);
    ExpectQuatNear(ORVQuater(RotateZ(0.6f)), q, 1e-6f);

    // Both paths of SetQuat: positive trace, then each largest diagonal element.
    const ORVMatrix rotations[] = {RotateX(0.3f) * RotateY(0.2f), RotateX(2.9f), RotateY(3.0f) * RotateZ(0.1f),
                                   RotateZ(-2.8f) * RotateX(0.2f), RotateX(1.9f) * RotateY(-2.2f) * RotateZ(0.7f)};
    for (const ORVMatrix& m : rotations) {
        const ORVQuater r(m);
        EXPECT_NEAR(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w, 1.0f, 1e-5f);
        ExpectMatrixNear(r.GetMatrix(), m);
    }
}

TEST(ORVQuater, SetQuatReadsOnlyTheRotationBlock)
{
    ORVMatrix m = Translate(5, 6, 7) * RotateZ(0.6f);
    m.m[3] = m.m[15] = 9.0f;
    ExpectQuatNear(ORVQuater(m), AboutZ(0.6f), 1e-6f);
}

// Half turns have trace -1; the largest diagonal element picks the positive component, and on a
// tie the lower index keeps it.
TEST(ORVQuater, SetQuatOfHalfTurns)
{
    const float h = std::sqrt(0.5f);
    struct Case {
        const char* szName;
        ORVMatrix m;
        ORVQuater expected;
    };
    const Case cases[] = {
        {"x", ORVMatrix(1, 0, 0, 0, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), {1, 0, 0, 0}},
        {"y", ORVMatrix(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), {0, 1, 0, 0}},
        {"z", ORVMatrix(-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), {0, 0, 1, 0}},
        {"x = -y tie keeps x", ORVMatrix(0, -1, 0, 0, -1, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1), {h, -h, 0, 0}},
        {"y = -z tie keeps y", ORVMatrix(-1, 0, 0, 0, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 1), {0, h, -h, 0}},
        {"x = -z tie keeps x", ORVMatrix(0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1), {h, 0, -h, 0}},
    };
    for (const Case& rCase : cases) {
        SCOPED_TRACE(rCase.szName);
        ExpectQuatNear(ORVQuater(rCase.m), rCase.expected, 1e-6f);
        ExpectMatrixNear(rCase.expected.GetMatrix(), rCase.m, 1e-6f);
    }
    // The float rotation by pi about x lands on the same quaternion.
    ExpectQuatNear(ORVQuater(RotateX(3.1415927f)), {1, 0, 0, 0}, 1e-6f);
}

TEST(ORVQuater, NormalizeKeepsZero)
{
    ORVQuater q(0, 3, 0, 4);
    q.Normalize();
    ExpectQuatNear(q, {0, 0.6f, 0, 0.8f}, 1e-7f);
    ORVQuater zero(0, 0, 0, 0);
    zero.Normalize();
    EXPECT_EQ(zero, ORVQuater(0, 0, 0, 0));
}

TEST(ORVQuater, SlerpTakesTheShorterArc)
{
    const ORVQuater a = AboutZ(0.2f), b = AboutZ(1.0f);
    ORVQuater q;
    q.ORVQuatSLERP(a, b, 0.25f);
    ExpectQuatNear(q, AboutZ(0.4f));
    q.ORVQuatSLERP(a, -b, 0.25f);  // the same rotation: the sign is turned back
    ExpectQuatNear(q, AboutZ(0.4f));
    q.ORVQuatSLERP(a, b, 0.0f);
    ExpectQuatNear(q, a, 1e-6f);
    q.ORVQuatSLERP(a, b, 1.0f);
    ExpectQuatNear(q, b, 1e-6f);

    const ORVQuater c(0.1f, -0.5f, 0.3f, std::sqrt(1.0f - 0.35f));
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        q.ORVQuatSLERP(c, -c, t);
        ExpectQuatNear(q, c, 1e-6f);
    }
}

TEST(ORVQuater, SlerpWithDotZeroKeepsTheSign)
{
    const ORVQuater a(0, 0, 0, 1);
    const float h = std::sqrt(0.5f);
    ORVQuater q;
    q.ORVQuatSLERP(a, ORVQuater(1, 0, 0, 0), 0.5f);
    ExpectQuatNear(q, {h, 0, 0, h}, 1e-6f);
    q.ORVQuatSLERP(a, ORVQuater(-1, 0, 0, 0), 0.5f);
    ExpectQuatNear(q, {-h, 0, 0, h}, 1e-6f);
}

TEST(ORVQuater, SlerpNoInvert)
{
    const ORVQuater a(0, 0, 0, 1);
    ORVQuater q;
    // a . b = 0.96: the normalised straight line, not the arc.
    q.ORVQuatSlerpNoInvert(a, ORVQuater(0.28f, 0, 0, 0.96f), 0.25f);
    const float fLength = std::sqrt(0.07f * 0.07f + 0.99f * 0.99f);
    ExpectQuatNear(q, {0.07f / fLength, 0, 0, 0.99f / fLength}, 1e-6f);
    ORVQuater lerp;
    lerp.ORVQuatLerp(a, ORVQuater(0.28f, 0, 0, 0.96f), 0.25f);
    ExpectQuatNear(q, lerp, 0.0f);

    // a . b = -0.5: the sign of b stays, so the long way round is taken.
    const ORVQuater b(std::sqrt(0.75f), 0, 0, -0.5f);
    q.ORVQuatSlerpNoInvert(a, b, 0.5f);
    ExpectQuatNear(q, {std::sqrt(0.75f), 0, 0, 0.5f});
    q.ORVQuatSlerpNoInvert(a, b, 0.0f);
    ExpectQuatNear(q, a);
    q.ORVQuatSlerpNoInvert(a, b, 1.0f);
    ExpectQuatNear(q, b);
}

TEST(ORVQuater, EulerAnglesApplyXThenYThenZ)
{
    ORVQuater q;
    q.ORVEulerToQuat(0.3f, -0.7f, 1.1f);
    ExpectQuatNear(q, AboutZ(1.1f) * AboutY(-0.7f) * AboutX(0.3f), 1e-6f);
    ExpectMatrixNear(q.GetMatrix(), RotateZ(1.1f) * RotateY(-0.7f) * RotateX(0.3f));
}

TEST(ORVQuater, ExpAndLog)
{
    ORVQuater q, r;
    q.ORVQuatLog(AboutY(1.2f));
    ExpectQuatNear(q, {0, 0.6f, 0, 0}, 1e-6f);
    r.ORVQuatExp(q);
    ExpectQuatNear(r, AboutY(1.2f), 1e-6f);
    r.ORVQuatExp(ORVQuater(0, 0, 0, 5));  // w is not read
    ExpectQuatNear(r, {0, 0, 0, 1}, 0.0f);
}

// Rounding lets w of a unit quaternion stray past 1; the logarithm stays finite.
TEST(ORVQuater, LogClampsW)
{
    const float aW[] = {1.0f, std::nextafter(1.0f, 2.0f), 1.001f, -1.0f, std::nextafter(-1.0f, -2.0f)};
    for (float fW : aW) {
        SCOPED_TRACE(fW);
        ORVQuater q;
        std::feclearexcept(FE_INVALID);
        q.ORVQuatLog(ORVQuater(1e-4f, 0, 0, fW));
        EXPECT_FALSE(std::fetestexcept(FE_INVALID));  // no acos outside its domain on the way
        ExpectFinite(q);
        EXPECT_EQ(q.w, 0.0f);
    }
    ORVQuater q;
    q.ORVQuatLog(ORVQuater(0, 0, 0, std::nextafter(1.0f, 2.0f)));
    ExpectQuatNear(q, {0, 0, 0, 0}, 0.0f);
}

TEST(ORVQuater, SquadAndSplineAtTheKeys)
{
    const ORVQuater q1 = AboutX(0.2f), q2 = AboutX(0.9f) * AboutZ(0.4f);
    const ORVQuater s1 = AboutY(0.5f), s2 = AboutZ(-0.3f);
    ORVQuater q;
    q.ORVQuatSquad(q1, q2, s1, s2, 0.0f);
    ExpectQuatNear(q, q1);
    q.ORVQuatSquad(q1, q2, s1, s2, 1.0f);
    ExpectQuatNear(q, q2);
}

// Between the keys the control quaternions pull with weight 2t(1 - t). All rotations are about x,
// far enough apart that every step is a true spherical one, so the results are exact angles.
TEST(ORVQuater, SquadBlendsKeysAndControlsByTwoTOneMinusT)
{
    struct TCase {
        float fKey1, fKey2, fControl1, fControl2, fT;
        float fAngle;
    };
    const TCase cases[] = {
        {0.0f, 0.0f, 0.8f, 0.8f, 0.5f, 0.4f},       // weight 0.5 toward the controls
        {0.0f, 0.0f, 0.8f, 0.8f, 0.25f, 0.3f},      // weight 0.375, not t
        {0.0f, 0.0f, 0.8f, 2.0f, 0.25f, 0.4125f},   // the controls at t: 1.1
        {0.0f, 1.0f, 2.0f, 2.0f, 0.5f, 1.25f},      // the keys at t: 0.5
        {0.0f, 1.0f, 2.0f, 2.0f, 0.25f, 0.90625f},  // 0.25 + 0.375 x (2 - 0.25)
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE("keys " + std::to_string(c.fKey1) + ", " + std::to_string(c.fKey2) + " controls " +
                     std::to_string(c.fControl1) + ", " + std::to_string(c.fControl2) + " at " + std::to_string(c.fT));
        ORVQuater q;
        q.ORVQuatSquad(AboutX(c.fKey1), AboutX(c.fKey2), AboutX(c.fControl1), AboutX(c.fControl2), c.fT);
        ExpectQuatNear(q, AboutX(c.fAngle));
    }
}

// The inner control point at a key: cur x exp(-(log(cur* x prev) + log(cur* x next)) / 4).
TEST(ORVQuater, SplineGivesTheInnerControlPoint)
{
    struct TCase {
        float fPrev, fCur, fNext;
        float fAngle;
    };
    const TCase cases[] = {
        {0.0f, 0.0f, 0.8f, -0.2f},  // a quarter of the half angle, away from the next key
        {0.8f, 0.0f, 0.0f, -0.2f},
        {0.0f, 0.6f, 1.6f, 0.5f},  // logs -0.3 and 0.5 about the current key
        {0.1f, 0.5f, 0.9f, 0.5f},  // evenly spaced: the key itself
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.fPrev) + ", " + std::to_string(c.fCur) + ", " + std::to_string(c.fNext));
        ORVQuater q;
        q.ORVQuatSpline(AboutX(c.fPrev), AboutX(c.fCur), AboutX(c.fNext));
        ExpectQuatNear(q, AboutX(c.fAngle));
    }
    // Off one axis the control point is still a unit quaternion.
    ORVQuater q;
    q.ORVQuatSpline(AboutZ(0.1f), AboutZ(0.5f), AboutZ(0.5f) * AboutX(0.4f));
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
}

struct AxisAngle {
    float ax, ay, az, fAngle;
};

void ExpectValue(const ORVQuater& a_rQ, const AxisAngle& a_rExpected, float a_fTolerance)
{
    AxisAngle got;
    a_rQ.ORVQuatGetValue(&got.ax, &got.ay, &got.az, &got.fAngle);
    EXPECT_NEAR(got.ax, a_rExpected.ax, a_fTolerance);
    EXPECT_NEAR(got.ay, a_rExpected.ay, a_fTolerance);
    EXPECT_NEAR(got.az, a_rExpected.az, a_fTolerance);
    EXPECT_NEAR(got.fAngle, a_rExpected.fAngle, a_fTolerance);
}

TEST(ORVQuater, GetValueGivesTheUnitAxisAndTheAngle)
{
    // The axis is divided by the length of (x, y, z), not by its square.
    const float fLength = std::sqrt(0.29f);
    ExpectValue(ORVQuater(0.2f, 0.3f, 0.4f, 0.8f), {0.2f / fLength, 0.3f / fLength, 0.4f / fLength, 1.2870022f}, 1e-5f);
    ExpectValue(ORVQuater(0.2f, 0.3f, 0.4f, 0.8f), {0.3714f, 0.5571f, 0.7428f, 1.2870f}, 1e-4f);
    ExpectValue(ORVQuater(0.0001f, 0, 0, 0.99f), {0, 0, 1, 0}, 0.0f);
    ExpectValue(AboutY(2.0f), {0, 1, 0, 2.0f}, 1e-6f);
    ExpectValue(ORVQuater(0.5f, 0, 0, std::nextafter(1.0f, 2.0f)), {1, 0, 0, 0}, 0.0f);
}

TEST(ORVQuater, SetValueBuildsTheRotation)
{
    ORVQuater q;
    q.ORVQuatSetValue(0, 0, 2, 0.6f);
    ExpectQuatNear(q, AboutZ(0.6f), 1e-7f);
    ExpectMatrixNear(q.GetMatrix(), RotateZ(0.6f), 1e-6f);

    const AxisAngle cases[] = {
        {1, 0, 0, 0.5f}, {0, -3, 0, 2.0f}, {1, 2, 2, 3.0f}, {-1, 1, 0.5f, 4.5f}, {1e-20f, 0, 0, 1.0f}};
    for (const AxisAngle& rCase : cases) {
        SCOPED_TRACE(rCase.fAngle);
        q.ORVQuatSetValue(rCase.ax, rCase.ay, rCase.az, rCase.fAngle);
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
        const double dLength =
            std::sqrt(double(rCase.ax) * rCase.ax + double(rCase.ay) * rCase.ay + double(rCase.az) * rCase.az);
        ExpectValue(q, {float(rCase.ax / dLength), float(rCase.ay / dLength), float(rCase.az / dLength), rCase.fAngle},
                    1e-5f);
    }
}

TEST(ORVQuater, SetValueOfAZeroAxisIsTheIdentity)
{
    ORVQuater q(1, 2, 3, 4);
    q.ORVQuatSetValue(0, 0, 0, 1.0f);
    EXPECT_EQ(q, ORVQuater(0, 0, 0, 1));
}

}  // namespace
