/*
 * Stateless helpers for computing light on triangles. PlaneFromPoints yields the normal form that
 * IntersectLinePlane and SegmentCrossesTriangle expect, where dot(n, x) = 1 rather than n having
 * unit length. ProjectTriangle2D flattens a face to 2D corners, which the extent, box and
 * normalizing functions take. MakeUVMatrix builds the frame that the UVTo functions evaluate,
 * apart from UVToTexel, which needs only the map side. The falloff, spot and Lambert functions
 * each return a separate factor and leave combining them to the caller.
 */
#include "QXAlpha/Engine/LightMaps/LightTerms.h"

#include "QXAlpha/Engine/LightMaps/QXTexelGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The 3 x 3 matrix with these rows, as an affine transform without translation.
ORVMatrix RowsMatrix(const ORVVector3& a_r0, const ORVVector3& a_r1, const ORVVector3& a_r2)
{
    return ORVMatrix(a_r0.x, a_r0.y, a_r0.z, 0, a_r1.x, a_r1.y, a_r1.z, 0, a_r2.x, a_r2.y, a_r2.z, 0, 0, 0, 0, 1);
}

ORVVector3 Normalized(ORVVector3 a_v)
{
    a_v.Normalize();
    return a_v;
}

}  // namespace

int PointsEqual(const ORVVector3& a_p, const ORVVector3& a_q)
{
    return a_p == a_q ? 1 : 0;
}

// Crosses each edge with the vector from its start to the point; inside, all three products point
// the same way, whichever way the corners wind. For (0,0,0), (4,0,0), (0,4,0) and the point
// (1,1,0) their z values are 4, 8 and 4, so the result is 1. The point is taken to lie in the
// triangle's plane, which is not checked here.
int PointInTriangle(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2, const ORVVector3& a_q)
{
    const ORVVector3 c0 = (a_p1 - a_p0).Cross(a_q - a_p0);
    const ORVVector3 c1 = (a_p2 - a_p1).Cross(a_q - a_p1);
    const ORVVector3 c2 = (a_p0 - a_p2).Cross(a_q - a_p2);
    return c0.Dot(c1) > 0 && c0.Dot(c2) > 0 ? 1 : 0;
}

// The corner order sets the side the normal points to: swapping two corners flips it.
ORVVector3 TriangleNormal(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2)
{
    return Normalized((a_p1 - a_p0).Cross(a_p2 - a_p0));
}

ORVVector3 PlaneFromPoints(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2)
{
    // With the corners as rows, matrix * n = (1, 1, 1) states the three plane equations at once,
    // and the inverse solves them. Corners (2,0,0), (0,2,0), (0,0,2) give n = (0.5, 0.5, 0.5). A
    // plane through the origin has no such n, as its matrix cannot be inverted.
    return ~RowsMatrix(a_p0, a_p1, a_p2) * ORVVector3(1, 1, 1);
}

ORVVector3 IntersectLinePlane(const ORVVector3& a_d, const ORVVector3& a_p, const ORVVector3& a_n)
{
    // Solves dot(n, p + t d) = 1 for t. The direction may have any length but must not be parallel
    // to the plane, or the divisor is 0.
    return a_p + a_d * ((1 - a_n.Dot(a_p)) / a_n.Dot(a_d));
}

int SegmentCrossesTriangle(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2,
                           const ORVVector3& a_n, const ORVVector3& a_a, const ORVVector3& a_b)
{
    const ORVVector3 ab = a_a - a_b;
    const ORVVector3 X = a_b + ab * ((1 - a_n.Dot(a_b)) / a_n.Dot(ab));
    // Seen from X the two ends lie in opposite directions only when X is between them, which makes
    // the dot product negative. The negated test also rejects the infinities and NaN that come
    // from a segment parallel to the plane.
    if (!((a_b - X).Dot(a_a - X) < 0))
        return 0;
    return PointInTriangle(a_p0, a_p1, a_p2, X);
}

void ProjectTriangle2D(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2, const ORVVector3& a_n,
                       QXLightPoint2D a_Out[3])
{
    const float ax = std::fabs(a_n.x), ay = std::fabs(a_n.y), az = std::fabs(a_n.z);
    const float fMax = std::max({ax, ay, az});
    // fMax is a copy of one of the three values, so comparing with == is exact. Dropping the
    // largest component keeps the projection from collapsing to a line: a normal of (0, 0, 1)
    // keeps x and y.
    const int nDrop = az == fMax ? 2 : ay == fMax ? 1 : 0;
    const ORVVector3* corners[3] = {&a_p0, &a_p1, &a_p2};
    for (int i = 0; i < 3; ++i) {
        const ORVVector3& p = *corners[i];
        a_Out[i] = nDrop == 0   ? QXLightPoint2D{p.y, p.z}
                   : nDrop == 1 ? QXLightPoint2D{p.x, p.z}
                                : QXLightPoint2D{p.x, p.y};
    }
}

float MaxX3(const QXLightPoint2D a_p[3])
{
    return std::max({a_p[0].x, a_p[1].x, a_p[2].x});
}

float MinX3(const QXLightPoint2D a_p[3])
{
    return std::min({a_p[0].x, a_p[1].x, a_p[2].x});
}

float MaxY3(const QXLightPoint2D a_p[3])
{
    return std::max({a_p[0].y, a_p[1].y, a_p[2].y});
}

float MinY3(const QXLightPoint2D a_p[3])
{
    return std::min({a_p[0].y, a_p[1].y, a_p[2].y});
}

float ExtentX3(const QXLightPoint2D a_p[3])
{
    return MaxX3(a_p) - MinX3(a_p);
}

float ExtentY3(const QXLightPoint2D a_p[3])
{
    return MaxY3(a_p) - MinY3(a_p);
}

float MaxExtent3(const QXLightPoint2D a_p[3])
{
    const float fX = ExtentX3(a_p), fY = ExtentY3(a_p);
    return fX >= fY ? fX : fY;
}

QXLightBox SquareBox2D(const QXLightPoint2D a_p[3])
{
    // The larger extent serves both axes. Minimum (2.5, 1.2) with extents 3 and 5 gives left 2,
    // top 1, right 7, bottom 6; the casts round toward zero.
    const float L = MaxExtent3(a_p);
    QXLightBox box;
    box.nLeft = static_cast<int32_t>(MinX3(a_p));
    box.nTop = static_cast<int32_t>(MinY3(a_p));
    box.nRight = static_cast<int32_t>(L + static_cast<float>(box.nLeft));
    box.nBottom = static_cast<int32_t>(L + static_cast<float>(box.nTop));
    return box;
}

void NormalizeToBox(QXLightPoint2D a_p[3])
{
    // Taken before the loop, which overwrites the corners they come from. One divisor for both
    // axes keeps the triangle's shape: (2,1), (6,1), (2,3) become (0,0), (1,0), (0,0.5). L must
    // not be 0, so the corners may not all coincide.
    const float L = MaxExtent3(a_p);
    const float fMinX = MinX3(a_p), fMinY = MinY3(a_p);
    for (int i = 0; i < 3; ++i) {
        a_p[i].x = (a_p[i].x - fMinX) / L;
        a_p[i].y = (a_p[i].y - fMinY) / L;
    }
}

QXLightPoint2D GridPointInBox(int a_i, int a_j, const QXLightBox& a_Box, int a_nx, int a_ny)
{
    // Index 0 is the left edge and a_nx the right one: a box from 2 to 10 in 4 steps puts index 3
    // at 8. Both step counts must be non-zero.
    const float fStepX = static_cast<float>(a_Box.nRight - a_Box.nLeft) / static_cast<float>(a_nx);
    const float fStepY = static_cast<float>(a_Box.nBottom - a_Box.nTop) / static_cast<float>(a_ny);
    return {static_cast<float>(a_i) * fStepX + static_cast<float>(a_Box.nLeft),
            static_cast<float>(a_j) * fStepY + static_cast<float>(a_Box.nTop)};
}

ORVMatrix MakeUVMatrix(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2, const float a_fUV[6])
{
    // Each row (u, v, 1) times (A, B, C) gives that corner's value, so one inverse serves x, y and
    // z. The three (u, v) pairs must not lie on a line, or there is no inverse.
    const ORVMatrix inverse = ~RowsMatrix(ORVVector3(a_fUV[0], a_fUV[1], 1), ORVVector3(a_fUV[2], a_fUV[3], 1),
                                          ORVVector3(a_fUV[4], a_fUV[5], 1));
    // Per coordinate, (A, B, C) solves the three corners' values of that coordinate.
    const ORVVector3 X = inverse * ORVVector3(a_p0.x, a_p1.x, a_p2.x);
    const ORVVector3 Y = inverse * ORVVector3(a_p0.y, a_p1.y, a_p2.y);
    const ORVVector3 Z = inverse * ORVVector3(a_p0.z, a_p1.z, a_p2.z);
    // X holds the x parts of A, B and C, so stacking X, Y and Z as rows leaves the three vectors
    // in the columns that UVToPoint reads.
    return ORVMatrix(X.x, X.y, X.z, 0, Y.x, Y.y, Y.z, 0, Z.x, Z.y, Z.z, 0, 0, 0, 0, 1);
}

ORVVector3 UVToPoint(const ORVMatrix& a_M, float a_u, float a_v)
{
    return a_M.GetCol(0) * a_u + a_M.GetCol(1) * a_v + a_M.GetCol(2);
}

ORVVector3 UVToNormal(const ORVMatrix& a_M, float a_u, float a_v)
{
    // Suits a matrix made from corner normals instead of positions; a blend of unit vectors is
    // shorter than 1 and has to be normalized again.
    return Normalized(UVToPoint(a_M, a_u, a_v));
}

float UVToX(const ORVMatrix& a_M, float a_u, float a_v)
{
    return UVToPoint(a_M, a_u, a_v).x;
}

float UVToY(const ORVMatrix& a_M, float a_u, float a_v)
{
    return UVToPoint(a_M, a_u, a_v).y;
}

float UVToZ(const ORVMatrix& a_M, float a_u, float a_v)
{
    return UVToPoint(a_M, a_u, a_v).z;
}

void UVToTexel(float a_u, float a_v, int32_t* a_pX, int32_t* a_pY)
{
    *a_pX = static_cast<int32_t>(static_cast<float>(QXLIGHTMAP_SIDE) * a_u);
    *a_pY = static_cast<int32_t>(static_cast<float>(QXLIGHTMAP_SIDE) * a_v);
}

float InverseFalloff(const ORVVector3& a_p, const ORVVector3& a_q, float a_fIntensity)
{
    return a_fIntensity / (a_p - a_q).Length();
}

float InverseSquareFalloff(const ORVVector3& a_p, const ORVVector3& a_q, float a_fIntensity)
{
    const ORVVector3 d = a_p - a_q;
    const float fSquare = d.Dot(d);
    // Coincident points give 0 instead of a division by zero. At distance 2 an intensity of 8
    // gives 2, where InverseFalloff gives 4.
    return fSquare == 0 ? 0.0f : a_fIntensity / fSquare;
}

float RangeFalloff(const ORVVector3& a_p, const ORVVector3& a_q, float a_fStart, float a_fEnd)
{
    if (a_fStart == -1.0f || a_fEnd == -1.0f)
        return 1.0f;
    const float d = (a_p - a_q).Length();
    // A marker for out of range, not a weight: multiplied in, it would turn the light negative.
    if (d >= a_fEnd)
        return -1.0f;
    if (d < a_fStart)
        return 1.0f;
    // Both tests above leave start <= d < end, so the divisor is positive. Start 10, end 30 and
    // distance 20 give 0.5.
    return (a_fEnd - d) / (a_fEnd - a_fStart);
}

float SpotFactor(float a_fOuter, float a_fInner, const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_D)
{
    const ORVVector3 toPoint = a_p1 - a_p0;
    // Cosine of the angle off the axis. The minus sign means a_D points back toward the light:
    // with D (0, 1, 0), a point straight below the light gets 1. Neither vector may have zero
    // length.
    const float c = -toPoint.Dot(a_D) / (a_D.Length() * toPoint.Length());
    const float fPi = 3.1415925f;
    const float co = std::cos(a_fOuter * fPi / 180.0f);
    const float ci = std::cos(a_fInner * fPi / 180.0f);
    // A wider angle has a smaller cosine, so below co is outside the cone. Angles count from the
    // axis: outer 60 and inner 0 give co 0.5 and ci 1, and c = 0.75 yields 0.5.
    if (c < co)
        return 0.0f;
    if (c > ci)
        return 1.0f;
    return (c - co) / (ci - co);
}

float LambertTerm(const ORVVector3& a_n, const ORVVector3& a_p, const ORVVector3& a_q)
{
    // The direction runs from a_q to a_p, so a_q is the surface point. The result is not clamped
    // and is negative when a_p lies behind the surface; a_n has to be of unit length already.
    return a_n.Dot(Normalized(a_p - a_q));
}

int DotPositive(const ORVVector3& a_a, const ORVVector3& a_b)
{
    return a_a.Dot(a_b) > 0 ? 1 : 0;
}

int DotIsOne(const ORVVector3& a_a, const ORVVector3& a_b)
{
    // Exact comparison without tolerance, so a rounding error in the dot product gives 0.
    return a_a.Dot(a_b) == 1.0f ? 1 : 0;
}

ORVVector3 MulComponents(const ORVVector3& a_a, const ORVVector3& a_b)
{
    return {a_a.x * a_b.x, a_a.y * a_b.y, a_a.z * a_b.z};
}

ORVVector3 AddComponents(const ORVVector3& a_a, const ORVVector3& a_b)
{
    return a_a + a_b;
}

int SharesVertex(int32_t a_nMeshA, int32_t a_nMeshB, const int32_t a_A[3], const int32_t a_B[3])
{
    // Indices are compared only within one mesh; equal numbers from two meshes do not count as a
    // shared vertex.
    if (a_nMeshA != a_nMeshB)
        return 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (a_A[i] == a_B[j])
                return 1;
    return 0;
}

void* AllocArray(size_t a_nCount, size_t a_nSize)
{
    // Dividing avoids forming a product that could wrap round to a small size; the zero test
    // protects the division.
    if (a_nSize != 0 && a_nCount > SIZE_MAX / a_nSize)
        return nullptr;
    return std::malloc(a_nCount * a_nSize);
}

void FreeArray(void* a_p)
{
    std::free(a_p);
}
