// End points at a distance from a start point: along a direction, a slope or an angle on integer
// points (a search for the first grid point at least that far), and exactly on double points.
// Angles are in half turns (1.0 is 180 degrees) from +x toward +y.
#pragma once

#include "QXAlpha/Engine/Shapes/QXShortPoint.h"

constexpr double QX_SHAPE_PI = 3.1415926535;

// Integer end points; a_nDistance must not be negative.
QXShortPoint StepAlongDirection(QXShortPoint a_Start, int16_t a_nDX, int16_t a_nDY, int16_t a_nDistance);
// Always toward increasing x (or y, for a steep slope).
QXShortPoint StepAlongSlope(QXShortPoint a_Start, double a_fSlope, int16_t a_nDistance);
QXShortPoint StepAlongAngle(QXShortPoint a_Start, double a_fAngle, int16_t a_nDistance);
QXShortPoint3 StepAlongDirection3(QXShortPoint3 a_Start, int16_t a_nDX, int16_t a_nDY, int16_t a_nDZ,
                                  int16_t a_nDistance);
// The angle reduced to 0 .. 2 half turns.
double ReduceHalfTurns(double a_fAngle);

QXDoublePoint EndPoint2D(double a_fX, double a_fY, double a_fDX, double a_fDY, double a_fDistance);
QXDoublePoint3 EndPoint3D(double a_fX, double a_fY, double a_fZ, double a_fDX, double a_fDY, double a_fDZ,
                          double a_fDistance);
// Toward increasing x along the slope.
QXDoublePoint PolarFromSlope(double a_fX, double a_fY, double a_fSlope, double a_fDistance);
QXDoublePoint PolarPoint(double a_fX, double a_fY, double a_fAngle, double a_fDistance);
