/*
 * Makes 16-bit points, cuts doubles down to integers without undefined results, and measures
 * distances and cross products. The distance functions take their differences in int or double, so
 * points at opposite ends of the 16-bit range do not wrap; only values stored back into a point
 * do.
 */
#include "QXAlpha/Engine/Shapes/QXShortPoint.h"

#include "QXAlpha/Kernel/Base/QXRandom.h"

#include <cmath>
#include <limits>

QXShortPoint MakeShortPoint(int32_t a_nX, int32_t a_nY)
{
    QXShortPoint point;
    point.Set(a_nX, a_nY);
    return point;
}

int32_t TruncToInt(double a_fValue)
{
    // NaN compares false with both ends, so without this test it would reach the cast, which is
    // undefined for it.
    if (std::isnan(a_fValue))
        return 0;
    if (a_fValue <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (a_fValue >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(a_fValue);
}

int32_t RandomBelow(int32_t a_n)
{
    if (a_n == 0)
        return 0;
    return Rand() % a_n;
}

double ShortPointDistance(QXShortPoint a_P, QXShortPoint a_Q)
{
    const double fDX = a_P.x - a_Q.x;
    const double fDY = a_P.y - a_Q.y;
    return std::sqrt(fDX * fDX + fDY * fDY);
}

double ShortPointDistance3(QXShortPoint a_P, int16_t a_nPZ, QXShortPoint a_Q, int16_t a_nQZ)
{
    const double fPlane = ShortPointDistance(a_P, a_Q);
    const double fDZ = a_nPZ - a_nQZ;
    return std::sqrt(fPlane * fPlane + fDZ * fDZ);
}

double Distance2D(const QXDoublePoint& a_rP, const QXDoublePoint& a_rQ)
{
    const double fDX = a_rP.x - a_rQ.x, fDY = a_rP.y - a_rQ.y;
    return std::sqrt(fDX * fDX + fDY * fDY);
}

double Distance3D(const QXDoublePoint3& a_rP, const QXDoublePoint3& a_rQ)
{
    const double fDX = a_rP.x - a_rQ.x, fDY = a_rP.y - a_rQ.y, fDZ = a_rP.z - a_rQ.z;
    return std::sqrt(fDX * fDX + fDY * fDY + fDZ * fDZ);
}

QXShortPoint3 ShortCross(const QXShortPoint3& a_rU, const QXShortPoint3& a_rV)
{
    QXShortPoint3 cross;
    // The products are formed in 32 bits and cut to 16 by Set, so a large one can change sign: 200
    // * 200 = 40000 is kept as -25536.
    cross.Set(a_rU.y * a_rV.z - a_rU.z * a_rV.y, a_rU.z * a_rV.x - a_rU.x * a_rV.z, a_rU.x * a_rV.y - a_rU.y * a_rV.x);
    return cross;
}
