/*
 * Walks the vertex elements in memory order, advancing a running byte offset past each one
 * present. Early returns leave valid false, possibly with some fields already filled, so callers
 * must check it first.
 */
#include "platform/d3d7/GL/VertexLayout.h"

namespace d3d7 {

VertexLayout LayoutOf(DWORD fvf)
{
    VertexLayout layout;
    const DWORD position = fvf & D3DFVF_POSITION_MASK;
    int offset = 0;
    if (position == D3DFVF_XYZ) {
        offset = 12;
    } else if (position == D3DFVF_XYZRHW) {
        offset = 16;
        layout.transformed = true;
    } else if (position >= 0x6) {
        // Each blend weight adds one float: 0x6 gives 16 bytes, 0xE gives 32.
        offset = 12 + 4 * static_cast<int>((position - 0x4) / 2);  // XYZB1 .. XYZB5
    } else {
        return layout;
    }
    if (fvf & D3DFVF_NORMAL) {
        if (layout.transformed)
            return layout;
        layout.normal = offset;
        offset += 12;
    }
    if (fvf & D3DFVF_RESERVED1)
        offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        layout.diffuse = offset;
        offset += 4;
    }
    if (fvf & D3DFVF_SPECULAR) {
        layout.specular = offset;
        offset += 4;
    }
    layout.texCount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
    // Larger counts would overrun the eight-entry arrays.
    if (layout.texCount > 8)
        return layout;
    // Indexed by each set's two-bit size code; code 0 means two floats.
    static constexpr int kSizes[4] = {2, 3, 4, 1};
    for (int i = 0; i < layout.texCount; ++i) {
        layout.texSize[i] = kSizes[(fvf >> (16 + 2 * i)) & 3];
        layout.texOffset[i] = offset;
        offset += 4 * layout.texSize[i];
    }
    layout.stride = offset;
    layout.valid = true;
    return layout;
}

}  // namespace d3d7
