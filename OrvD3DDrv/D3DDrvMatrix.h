// 4 x 4 matrices of the renderer interface in Direct3D's row-vector form: the 16 floats in
// OpenGL's column order are read as Direct3D's rows, so a x b applies a first.
#pragma once

#include <cmath>

#include "platform/d3d7/d3d7defs.h"

inline D3DMATRIX IdentityMatrix()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

inline D3DMATRIX MultiplyMatrices(const D3DMATRIX& a_First, const D3DMATRIX& a_Second)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a_First.m[i][k] * a_Second.m[k][j];
    return r;
}

// OpenGL's rotation of a_fRadians about the axis (normalised; no rotation about a zero axis).
inline D3DMATRIX RotationMatrix(float a_fRadians, float a_fX, float a_fY, float a_fZ)
{
    const float fLength = std::sqrt(a_fX * a_fX + a_fY * a_fY + a_fZ * a_fZ);
    if (fLength == 0.0f)
        return IdentityMatrix();
    const float x = a_fX / fLength, y = a_fY / fLength, z = a_fZ / fLength;
    const float c = std::cos(a_fRadians), s = std::sin(a_fRadians), t = 1.0f - c;
    D3DMATRIX m = IdentityMatrix();
    // Rows of Direct3D's form are the columns of OpenGL's.
    m._11 = x * x * t + c;
    m._12 = y * x * t + z * s;
    m._13 = x * z * t - y * s;
    m._21 = x * y * t - z * s;
    m._22 = y * y * t + c;
    m._23 = y * z * t + x * s;
    m._31 = x * z * t + y * s;
    m._32 = y * z * t - x * s;
    m._33 = z * z * t + c;
    return m;
}
