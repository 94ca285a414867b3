// 4 x 4 matrix helpers in Direct3D's row-vector form (internal).
#pragma once

#include <array>
#include <cstring>

#include "platform/d3d7/d3d7defs.h"

namespace d3d7 {

inline D3DMATRIX Identity()
{
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
}

// a x b: a is applied first.
inline D3DMATRIX Multiply(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

// The 16 floats as OpenGL loads them: a row-vector matrix read as OpenGL's column-major one is the
// same transform.
inline std::array<float, 16> ToGL(const D3DMATRIX& m)
{
    std::array<float, 16> out;
    std::memcpy(out.data(), &m._11, sizeof out);
    return out;
}

}  // namespace d3d7
