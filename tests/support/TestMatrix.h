// 4x4 float matrices in OpenGL's column-major order (element of row r, column c at 4c + r) and the
// transforms of OpenGL 1.1 and its utility library, for test doubles that keep matrix stacks.
#pragma once

#include <array>

using TestMatrix = std::array<float, 16>;

TestMatrix MatIdentity();
TestMatrix MatMultiply(const TestMatrix& a_A, const TestMatrix& a_B);  // a_A * a_B: a_B applies first
TestMatrix MatTranslate(double a_dX, double a_dY, double a_dZ);
TestMatrix MatScale(double a_dX, double a_dY, double a_dZ);
TestMatrix MatRotate(double a_dDegrees, double a_dX, double a_dY, double a_dZ);  // right-handed, axis normalised
TestMatrix MatOrtho(double a_dLeft, double a_dRight, double a_dBottom, double a_dTop, double a_dNear, double a_dFar);
TestMatrix MatFrustum(double a_dLeft, double a_dRight, double a_dBottom, double a_dTop, double a_dNear, double a_dFar);
TestMatrix MatPerspective(double a_dFovyDegrees, double a_dAspect, double a_dNear, double a_dFar);
TestMatrix MatLookAt(double a_dEyeX, double a_dEyeY, double a_dEyeZ, double a_dCenterX, double a_dCenterY,
                     double a_dCenterZ, double a_dUpX, double a_dUpY, double a_dUpZ);

// The matrix applied to the point (x, y, z, 1); w is returned for projections.
std::array<float, 4> MatTransform(const TestMatrix& a_M, float a_fX, float a_fY, float a_fZ);
