/*
 * Answers questions about lines through integer points by slope and intercept in doubles. Vertical
 * lines have no slope, so they are sorted out before Slope is called. SegmentsIntersect builds on
 * IntersectLines, and the triangle test uses only the signs of cross products.
 */
#include "QXAlpha/Engine/Shapes/ShortLine.h"

#include <algorithm>
#include <cmath>

namespace {

double Slope(QXShortPoint a_A, QXShortPoint a_B)
{
    return static_cast<double>(a_A.y - a_B.y) / static_cast<double>(a_A.x - a_B.x);
}

bool Within(int32_t a_nValue, int32_t a_nEnd1, int32_t a_nEnd2)
{
    return std::min(a_nEnd1, a_nEnd2) <= a_nValue && a_nValue <= std::max(a_nEnd1, a_nEnd2);
}

// The z of (p - a, 0) x (b - a, 0), differences and product kept to 16 bits.
int16_t TurnZ(QXShortPoint a_P, QXShortPoint a_A, QXShortPoint a_B)
{
    QXShortPoint3 u, v;
    u.Set(a_P.x - a_A.x, a_P.y - a_A.y, 0);
    v.Set(a_B.x - a_A.x, a_B.y - a_A.y, 0);
    return ShortCross(u, v).z;
}

}  // namespace

int LineXAtY(QXShortPoint a_A, QXShortPoint a_B, double a_fY, double* a_pX)
{
    // Tested before the horizontal case, so two equal points give their x and 1 rather than 0.
    if (a_A.x == a_B.x) {
        *a_pX = a_A.x;
        return 1;
    }
    if (a_A.y == a_B.y)
        return 0;
    const double m = Slope(a_A, a_B);
    *a_pX = (a_fY - (a_A.y - a_A.x * m)) / m;
    return 1;
}

int LineYAtX(QXShortPoint a_A, QXShortPoint a_B, double a_fX, double* a_pY)
{
    if (a_A.y == a_B.y) {
        *a_pY = a_A.y;
        return 1;
    }
    if (a_A.x == a_B.x)
        return 0;
    const double m = Slope(a_A, a_B);
    *a_pY = m * a_fX + (a_A.y - a_A.x * m);
    return 1;
}

double DistanceToLine(QXShortPoint a_P, QXShortPoint a_A, QXShortPoint a_B)
{
    if (a_A.x == a_B.x)
        return std::abs(a_P.x - a_A.x);
    if (a_A.y == a_B.y)
        return std::abs(a_P.y - a_A.y);
    const double m = Slope(a_A, a_B);
    const double k = a_A.y - a_A.x * m;
    // Positive when p has a smaller y than the line at its x: for the line (0,0)-(4,4), point
    // (2,0) gives 1.41 and (0,2) gives -1.41.
    return (m * a_P.x - a_P.y + k) / std::sqrt(m * m + 1);
}

int IntersectLines(QXShortPoint a_A, QXShortPoint a_B, QXShortPoint a_C, QXShortPoint a_D, QXShortPoint* a_pOut)
{
    const bool bFirstVertical = a_A.x == a_B.x, bSecondVertical = a_C.x == a_D.x;
    if (bFirstVertical && bSecondVertical)
        return 0;
    double y = 0;
    if (bFirstVertical) {
        // The result needs no check, since the second line is known not to be vertical.
        LineYAtX(a_C, a_D, a_A.x, &y);
        a_pOut->Set(a_A.x, TruncToInt(y));
        return 1;
    }
    if (bSecondVertical) {
        LineYAtX(a_A, a_B, a_C.x, &y);
        a_pOut->Set(a_C.x, TruncToInt(y));
        return 1;
    }
    const double m1 = Slope(a_A, a_B), m2 = Slope(a_C, a_D);
    if (m1 == m2)
        return 0;
    const double k1 = a_A.y - a_A.x * m1, k2 = a_C.y - a_C.x * m2;
    const int32_t x = TruncToInt((k2 - k1) / (m1 - m2));
    // y is taken on the first line at the already truncated x. When 0 is returned, the output
    // point is left as it was.
    a_pOut->Set(x, TruncToInt(m1 * x + k1));
    return 1;
}

int SegmentsIntersect(QXShortPoint a_A, QXShortPoint a_B, QXShortPoint a_C, QXShortPoint a_D)
{
    QXShortPoint p;
    // Segments lying on one line also end here with 0, even if they overlap.
    if (!IntersectLines(a_A, a_B, a_C, a_D, &p))
        return 0;
    return Within(p.x, a_A.x, a_B.x) && Within(p.y, a_A.y, a_B.y) && Within(p.x, a_C.x, a_D.x) &&
                   Within(p.y, a_C.y, a_D.y)
               ? 1
               : 0;
}

int ShortPointInTriangle(QXShortPoint a_P, QXShortPoint a_A, QXShortPoint a_B, QXShortPoint a_C)
{
    // The signs are sure to hold while all coordinate differences stay within 127, since 2 * 127 *
    // 127 = 32258 still fits 16 bits.
    const int16_t z1 = TurnZ(a_P, a_A, a_B), z2 = TurnZ(a_P, a_B, a_C), z3 = TurnZ(a_P, a_C, a_A);
    return (z1 > 0 && z2 > 0 && z3 > 0) || (z1 < 0 && z2 < 0 && z3 < 0) ? 1 : 0;
}
