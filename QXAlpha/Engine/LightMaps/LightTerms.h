// The geometric and lighting terms from which a lighting pass computes light-map texels: triangle
// and plane geometry, the affine map between a face's texture coordinates and its surface, and
// distance, range, spot and Lambert terms. All in single precision. Planes in the "n" form hold
// the points x with dot(n, x) = 1.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"

#include <cstddef>
#include <cstdint>

struct QXLightPoint2D {
    float x, y;
};

// A square box in whole units: left, top, right, bottom.
struct QXLightBox {
    int32_t nLeft, nTop, nRight, nBottom;
};

int PointsEqual(const ORVVector3& a_p, const ORVVector3& a_q);
// 1 strictly inside the triangle; a corner or a point on an edge is outside.
int PointInTriangle(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2, const ORVVector3& a_q);
ORVVector3 TriangleNormal(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2);
// n with dot(n, p) = 1 at the three corners.
ORVVector3 PlaneFromPoints(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2);
ORVVector3 IntersectLinePlane(const ORVVector3& a_d, const ORVVector3& a_p, const ORVVector3& a_n);
// 1 when the segment a-b crosses the plane strictly between its ends, inside the triangle.
int SegmentCrossesTriangle(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2,
                           const ORVVector3& a_n, const ORVVector3& a_a, const ORVVector3& a_b);
// The corners with the coordinate dropped in which the normal is largest (the last of tied ones).
void ProjectTriangle2D(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2, const ORVVector3& a_n,
                       QXLightPoint2D a_Out[3]);

float MaxX3(const QXLightPoint2D a_p[3]);
float MinX3(const QXLightPoint2D a_p[3]);
float MaxY3(const QXLightPoint2D a_p[3]);
float MinY3(const QXLightPoint2D a_p[3]);
float ExtentX3(const QXLightPoint2D a_p[3]);
float ExtentY3(const QXLightPoint2D a_p[3]);
float MaxExtent3(const QXLightPoint2D a_p[3]);
QXLightBox SquareBox2D(const QXLightPoint2D a_p[3]);
void NormalizeToBox(QXLightPoint2D a_p[3]);
QXLightPoint2D GridPointInBox(int a_i, int a_j, const QXLightBox& a_Box, int a_nx, int a_ny);

// The frame A, B, C with P(u, v) = A u + B v + C through the three corners: columns 0, 1, 2 of the
// matrix (fourth component 0), column 3 (0, 0, 0, 1).
ORVMatrix MakeUVMatrix(const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_p2, const float a_fUV[6]);
ORVVector3 UVToPoint(const ORVMatrix& a_M, float a_u, float a_v);
ORVVector3 UVToNormal(const ORVMatrix& a_M, float a_u, float a_v);
float UVToX(const ORVMatrix& a_M, float a_u, float a_v);
float UVToY(const ORVMatrix& a_M, float a_u, float a_v);
float UVToZ(const ORVMatrix& a_M, float a_u, float a_v);
// Column and row of the texel at (u, v); u or v of 1 lies off the map.
void UVToTexel(float a_u, float a_v, int32_t* a_pX, int32_t* a_pY);

float InverseFalloff(const ORVVector3& a_p, const ORVVector3& a_q, float a_fIntensity);
float InverseSquareFalloff(const ORVVector3& a_p, const ORVVector3& a_q, float a_fIntensity);
// 1 before the start, falling to 0 at the end, -1 at or past it; 1 everywhere when either is -1.
float RangeFalloff(const ORVVector3& a_p, const ORVVector3& a_q, float a_fStart, float a_fEnd);
// Cone angles in degrees; p0 the light, p1 the lit point, D the spot direction.
float SpotFactor(float a_fOuter, float a_fInner, const ORVVector3& a_p0, const ORVVector3& a_p1, const ORVVector3& a_D);
float LambertTerm(const ORVVector3& a_n, const ORVVector3& a_p, const ORVVector3& a_q);
int DotPositive(const ORVVector3& a_a, const ORVVector3& a_b);
int DotIsOne(const ORVVector3& a_a, const ORVVector3& a_b);
ORVVector3 MulComponents(const ORVVector3& a_a, const ORVVector3& a_b);
ORVVector3 AddComponents(const ORVVector3& a_a, const ORVVector3& a_b);
int SharesVertex(int32_t a_nMeshA, int32_t a_nMeshB, const int32_t a_A[3], const int32_t a_B[3]);

// Count x size bytes from the C heap, not zeroed; null when the size does not fit.
[[nodiscard]] void* AllocArray(size_t a_nCount, size_t a_nSize);
void FreeArray(void* a_p);
