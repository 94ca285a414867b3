// The driver's own vertex and index buffers: records in system memory, reached by handles 1 to
// 1024, drawn with the device's strided and indexed calls.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/d3d7/d3d7.h"

constexpr int D3DDRV_MAX_BUFFERS = 1024;
constexpr int D3DDRV_MAX_TEXTURE_SETS = 4;

struct D3DDrvFree {
    void operator()(void* a_p) const { std::free(a_p); }
};

// Where each element of a vertex lies. Only the position, the normal, the diffuse colour and the
// texture sets take room; other flags of the format take none.
struct D3DVertexLayout {
    int32_t nStride = 0;
    int32_t bTransformed = 0;  // no D3DFVF_XYZ: the position is the 16-byte transformed one
    int32_t nTexSets = 0;
    int32_t nTexSize[D3DDRV_MAX_TEXTURE_SETS] = {};  // floats per coordinate set, 1 to 4
    int32_t nNormalOffset = 0;                       // 0 when there is no normal
    int32_t nDiffuseOffset = 0;                      // 0 when there is no colour
    int32_t nTexOffset[D3DDRV_MAX_TEXTURE_SETS] = {};
};

// False for a format with more texture sets than the driver keeps.
bool LayoutOfVertexFormat(uint32_t a_dwFormat, D3DVertexLayout* a_pLayout);

struct D3DVertexBuffer {
    uint32_t dwFormat = 0;
    int32_t nCount = 0;
    D3DVertexLayout Layout;
    std::unique_ptr<uint8_t, D3DDrvFree> pData;  // nCount x stride bytes, null when empty

    // The streams of the vertices with the first a_nSets texture sets.
    D3DDRAWPRIMITIVESTRIDEDDATA Streams(int a_nSets) const;
};

struct D3DIndexBuffer {
    uint32_t nType = 0;
    int32_t nCount = 0;
    int32_t nElementSize = 2;
    std::unique_ptr<uint16_t, D3DDrvFree> pData;  // nCount indices, null when empty
};
