// Where each element of a flexible-vertex-format vertex lies (internal).
#pragma once

#include "platform/d3d7/d3d7defs.h"

namespace d3d7 {

struct VertexLayout {
    bool valid = false;
    bool transformed = false;  // D3DFVF_XYZRHW: x, y, z, 1/w in screen space
    int stride = 0;
    int normal = -1;  // byte offsets, -1 when absent
    int diffuse = -1;
    int specular = -1;
    int texCount = 0;
    int texOffset[8] = {};
    int texSize[8] = {};  // floats per set, 1 to 4
};

// Order: position (and blend weights), normal, reserved word, diffuse, specular, texture sets.
VertexLayout LayoutOf(DWORD fvf);

}  // namespace d3d7
