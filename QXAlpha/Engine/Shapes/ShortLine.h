// Lines through two integer points: where they cross a row or a column, how far a point lies from
// them, where two of them meet, and whether a point lies inside a triangle. Slopes are doubles.
#pragma once

#include "QXAlpha/Engine/Shapes/QXShortPoint.h"

// The x of the line (a, b) at height y: 1, or 0 for a horizontal line (no single x).
int LineXAtY(QXShortPoint a_A, QXShortPoint a_B, double a_fY, double* a_pX);
// The y of the line (a, b) at x: 1, or 0 for a vertical line.
int LineYAtX(QXShortPoint a_A, QXShortPoint a_B, double a_fX, double* a_pY);
// Signed distance from the line (a, b); a vertical or horizontal line gives the plain distance.
double DistanceToLine(QXShortPoint a_P, QXShortPoint a_A, QXShortPoint a_B);
// Where the lines (a, b) and (c, d) meet, truncated: 1, or 0 when both are vertical or parallel.
int IntersectLines(QXShortPoint a_A, QXShortPoint a_B, QXShortPoint a_C, QXShortPoint a_D, QXShortPoint* a_pOut);
// 1 when the lines meet at a point inside both segments' x and y ranges (ends included).
int SegmentsIntersect(QXShortPoint a_A, QXShortPoint a_B, QXShortPoint a_C, QXShortPoint a_D);
// 1 when p lies strictly inside the triangle (either turn); corners and edges give 0.
int ShortPointInTriangle(QXShortPoint a_P, QXShortPoint a_A, QXShortPoint a_B, QXShortPoint a_C);
