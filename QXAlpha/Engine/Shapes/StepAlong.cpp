/*
 * Finds the point at a given distance from a start along a direction, slope or angle, in integer
 * and in double form. The integer functions settle the axis-parallel cases directly and send the
 * other planar ones to SearchAlongLine, which walks only toward increasing x or y; callers that
 * know the direction mirror the result through the start when it points the other way. Only the
 * ratio of a direction's parts counts, not their length. Angles are in half turns, so 0.5 points
 * along increasing y.
 */
#include "QXAlpha/Engine/Shapes/StepAlong.h"

#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The first point on the line through s of slope g, walking toward increasing y (steep) or x,
// whose truncated distance from s reaches d; the last one tried when none does. The walk starts
// at d / sqrt(2), where even a diagonal cannot have reached d yet.
QXShortPoint SearchAlongLine(QXShortPoint a_Start, double g, int16_t a_nDistance, bool* a_pSteep)
{
    ASSERT(a_nDistance >= 0);
    const double h = a_Start.y - a_Start.x * g;
    const int32_t e = TruncToInt(std::sqrt(2.0) * a_nDistance / 2);
    // Walking along the axis that changes faster keeps the other coordinate from moving more than
    // one unit a step.
    const bool bSteep = g <= -1 || g >= 1;
    *a_pSteep = bSteep;
    const int32_t nFrom = (bSteep ? a_Start.y : a_Start.x) + e;
    const int32_t nTo = (bSteep ? a_Start.y : a_Start.x) + a_nDistance;
    QXShortPoint candidate = a_Start;
    for (int32_t i = nFrom; i <= nTo; ++i) {
        if (bSteep)
            candidate.Set(TruncToInt((i - h) / g), i);
        else
            candidate.Set(i, TruncToInt(h + g * i));
        // From (0,0) with slope 0.75 and distance 10 the walk starts at x = 7: (7,5) is 8.6 away,
        // (8,6) is exactly 10 and is returned.
        if (TruncToInt(ShortPointDistance(candidate, a_Start)) >= a_nDistance)
            break;
    }
    return candidate;
}

QXShortPoint Mirror(QXShortPoint a_Point, QXShortPoint a_Start)
{
    return MakeShortPoint(2 * a_Start.x - a_Point.x, 2 * a_Start.y - a_Point.y);
}

int Sign(int32_t a_n)
{
    // 0 counts as positive, so callers test for it first.
    return a_n < 0 ? -1 : 1;
}

}  // namespace

QXShortPoint StepAlongDirection(QXShortPoint a_Start, int16_t a_nDX, int16_t a_nDY, int16_t a_nDistance)
{
    ASSERT(a_nDistance >= 0);
    if (a_nDX == 0 && a_nDY == 0)
        return a_Start;
    if (a_nDX == 0)
        return MakeShortPoint(a_Start.x, a_Start.y + Sign(a_nDY) * a_nDistance);
    if (a_nDY == 0)
        return MakeShortPoint(a_Start.x + Sign(a_nDX) * a_nDistance, a_Start.y);
    bool bSteep = false;
    const QXShortPoint end =
        SearchAlongLine(a_Start, static_cast<double>(a_nDY) / static_cast<double>(a_nDX), a_nDistance, &bSteep);
    // The slope is the same for a direction and its opposite, so the sign of the walked axis
    // decides: (-4,-3) searches like (4,3), and for distance 10 from (0,0) the result (8,6)
    // becomes (-8,-6).
    const bool bBackward = bSteep ? a_nDY < 0 : a_nDX < 0;
    return bBackward ? Mirror(end, a_Start) : end;
}

QXShortPoint StepAlongSlope(QXShortPoint a_Start, double a_fSlope, int16_t a_nDistance)
{
    ASSERT(a_nDistance >= 0);
    if (a_fSlope == 0)
        return MakeShortPoint(a_Start.x + a_nDistance, a_Start.y);
    bool bSteep = false;
    // A slope has no sense of direction, so the step goes toward increasing x, or toward
    // increasing y when steep; with slope -2, y grows and x shrinks.
    return SearchAlongLine(a_Start, a_fSlope, a_nDistance, &bSteep);
}

double ReduceHalfTurns(double a_fAngle)
{
    const double fWhole = std::trunc(a_fAngle);
    // Takes off whole turns of 2: 5.5 becomes 1.5, and -2.5 first becomes -0.5 and then 1.5 by the
    // step below.
    double c = a_fAngle - 2 * std::trunc(fWhole / 2);
    // A negative angle turns the other way round to the same direction.
    if (c < 0)
        c += 2;
    return c;
}

QXShortPoint StepAlongAngle(QXShortPoint a_Start, double a_fAngle, int16_t a_nDistance)
{
    ASSERT(a_nDistance >= 0);
    const double c = ReduceHalfTurns(a_fAngle);
    // The tangent has no finite value at a quarter and three quarters of a turn, so both are
    // answered without it.
    if (c == 0.5)
        return MakeShortPoint(a_Start.x, a_Start.y + a_nDistance);
    if (c == 1.5)
        return MakeShortPoint(a_Start.x, a_Start.y - a_nDistance);
    const double g = std::tan(c * QX_SHAPE_PI);
    if (g == 0)
        return MakeShortPoint(a_Start.x + (c == 0 ? a_nDistance : -a_nDistance), a_Start.y);
    bool bSteep = false;
    const QXShortPoint end = SearchAlongLine(a_Start, g, a_nDistance, &bSteep);
    // The search matches the angle up to 0.75 and again beyond 1.75; between them the direction
    // points toward decreasing x or y. The bounds lie just past those diagonals, so 0.75 itself is
    // not mirrored and 1.75 is, like the steep angles just below each.
    return c > 0.750001 && c < 1.750001 ? Mirror(end, a_Start) : end;
}

QXShortPoint3 StepAlongDirection3(QXShortPoint3 a_Start, int16_t a_nDX, int16_t a_nDY, int16_t a_nDZ,
                                  int16_t a_nDistance)
{
    ASSERT(a_nDistance >= 0);
    QXShortPoint3 end = a_Start;
    const int nNonZero = (a_nDX != 0) + (a_nDY != 0) + (a_nDZ != 0);
    if (nNonZero == 0)
        return end;
    if (nNonZero == 1) {
        if (a_nDZ != 0)
            end.z = static_cast<int16_t>(end.z + Sign(a_nDZ) * a_nDistance);
        else if (a_nDX != 0)
            end.x = static_cast<int16_t>(end.x + Sign(a_nDX) * a_nDistance);
        else
            end.y = static_cast<int16_t>(end.y + Sign(a_nDY) * a_nDistance);
        return end;
    }
    if (nNonZero == 2) {
        // The step in the plane of the two moving axes, in the pairs (y, z), (z, x) and (x, y).
        if (a_nDX == 0) {
            // The planar point carries y in its x and z in its y, so the results must be put back
            // in the same order.
            const QXShortPoint p = StepAlongDirection(MakeShortPoint(end.y, end.z), a_nDY, a_nDZ, a_nDistance);
            end.y = p.x;
            end.z = p.y;
        } else if (a_nDY == 0) {
            const QXShortPoint p = StepAlongDirection(MakeShortPoint(end.z, end.x), a_nDZ, a_nDX, a_nDistance);
            end.z = p.x;
            end.x = p.y;
        } else {
            const QXShortPoint p = StepAlongDirection(MakeShortPoint(end.x, end.y), a_nDX, a_nDY, a_nDistance);
            end.x = p.x;
            end.y = p.y;
        }
        return end;
    }
    const double m = std::max({std::abs(a_nDX), std::abs(a_nDY), std::abs(a_nDZ)});
    // Dividing by the largest part makes the longest axis move exactly 1 a step and the others at
    // most 1. For direction (2,1,2) and distance 9 from the origin, step 5 gives (5,2,5), 7.3
    // away, and step 6 gives (6,3,6), exactly 9.
    const double fStepX = a_nDX / m, fStepY = a_nDY / m, fStepZ = a_nDZ / m;
    double x = a_Start.x, y = a_Start.y, z = a_Start.z;
    const QXShortPoint start = MakeShortPoint(a_Start.x, a_Start.y);
    // The longest axis moves one unit a step, so the distance is reached within this many steps.
    for (int32_t nStep = 0; nStep <= 2 * a_nDistance + 2; ++nStep) {
        end.Set(TruncToInt(x), TruncToInt(y), TruncToInt(z));
        if (TruncToInt(ShortPointDistance3(MakeShortPoint(end.x, end.y), end.z, start, a_Start.z)) >= a_nDistance)
            break;
        // The fractions are carried in doubles and only the tested point is truncated, so slow
        // axes still advance.
        x += fStepX;
        y += fStepY;
        z += fStepZ;
    }
    return end;
}

QXDoublePoint EndPoint2D(double a_fX, double a_fY, double a_fDX, double a_fDY, double a_fDistance)
{
    if (a_fDX == 0 && a_fDY == 0)
        return {a_fX, a_fY};
    if (a_fDX != 0 && a_fDY != 0) {
        // Scales the direction to the wanted length: (3,4) with distance 10 gives t = 2 and a step
        // of (6,8). A negative distance goes backward, here and in the one-axis cases.
        const double t = a_fDistance / std::sqrt(a_fDX * a_fDX + a_fDY * a_fDY);
        return {a_fX + a_fDX * t, a_fY + a_fDY * t};
    }
    if (a_fDX != 0)
        return {a_fX + (a_fDX > 0 ? a_fDistance : -a_fDistance), a_fY};
    return {a_fX, a_fY + (a_fDY > 0 ? a_fDistance : -a_fDistance)};
}

QXDoublePoint3 EndPoint3D(double a_fX, double a_fY, double a_fZ, double a_fDX, double a_fDY, double a_fDZ,
                          double a_fDistance)
{
    const int nNonZero = (a_fDX != 0) + (a_fDY != 0) + (a_fDZ != 0);
    if (nNonZero == 3) {
        const double t = a_fDistance / std::sqrt(a_fDX * a_fDX + a_fDY * a_fDY + a_fDZ * a_fDZ);
        return {a_fX + a_fDX * t, a_fY + a_fDY * t, a_fZ + a_fDZ * t};
    }
    // At least one part is 0 from here on, so the step lies in a plane. All three being 0 also
    // comes this way, and EndPoint2D returns the start.
    if (a_fDZ == 0) {
        const QXDoublePoint p = EndPoint2D(a_fX, a_fY, a_fDX, a_fDY, a_fDistance);
        return {p.x, p.y, a_fZ};
    }
    if (a_fDY == 0) {
        const QXDoublePoint p = EndPoint2D(a_fX, a_fZ, a_fDX, a_fDZ, a_fDistance);
        return {p.x, a_fY, p.y};
    }
    const QXDoublePoint p = EndPoint2D(a_fY, a_fZ, a_fDY, a_fDZ, a_fDistance);
    return {a_fX, p.x, p.y};
}

QXDoublePoint PolarFromSlope(double a_fX, double a_fY, double a_fSlope, double a_fDistance)
{
    // The arc tangent stays within a quarter turn of the x axis, so a positive distance never
    // lowers x. For slope -2, x grows and y falls, the opposite of StepAlongSlope.
    const double t = std::atan(a_fSlope);
    return {a_fX + a_fDistance * std::cos(t), a_fY + a_fDistance * std::sin(t)};
}

QXDoublePoint PolarPoint(double a_fX, double a_fY, double a_fAngle, double a_fDistance)
{
    // Takes half turns like StepAlongAngle, but needs no reducing or special angles, as sine and
    // cosine are finite everywhere.
    const double t = a_fAngle * QX_SHAPE_PI;
    return {a_fX + a_fDistance * std::cos(t), a_fY + a_fDistance * std::sin(t)};
}
