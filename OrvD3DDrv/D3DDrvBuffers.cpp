/*
 * Turns a flexible vertex format code into byte offsets and a stride, then uses that layout to
 * point Direct3D's strided streams into one interleaved block of vertices.
 */
#include "OrvD3DDrv/D3DDrvBuffers.h"

bool LayoutOfVertexFormat(uint32_t a_dwFormat, D3DVertexLayout* a_pLayout)
{
    D3DVertexLayout layout;
    // Elements are packed in a fixed order. Position, normal, diffuse and one two-float texture
    // set give offsets 0, 12, 24 and 28 and a stride of 36; a transformed position takes 16 bytes
    // instead of 12.
    int32_t nOffset = 16;
    if (a_dwFormat & D3DFVF_XYZ) {
        nOffset = 12;
        if (a_dwFormat & D3DFVF_NORMAL) {
            layout.nNormalOffset = nOffset;
            nOffset += 12;
        }
    } else {
        layout.bTransformed = 1;
    }
    if (a_dwFormat & D3DFVF_DIFFUSE) {
        layout.nDiffuseOffset = nOffset;
        nOffset += 4;
    }
    layout.nTexSets = static_cast<int32_t>((a_dwFormat >> 8) & 15);
    // The field can hold up to 15, so this check must come before the loop that fills the
    // four-entry arrays. On failure *a_pLayout is left untouched.
    if (layout.nTexSets > D3DDRV_MAX_TEXTURE_SETS)
        return false;
    // The size codes of the flexible vertex format: 0 two floats, 1 three, 2 four, 3 one.
    static constexpr int32_t kSizes[4] = {2, 3, 4, 1};
    for (int32_t i = 0; i < layout.nTexSets; ++i) {
        // Each set has a two-bit size code from bit 16 up, so set 1 is read from bits 18 and 19.
        layout.nTexSize[i] = kSizes[(a_dwFormat >> (16 + 2 * i)) & 3];
        layout.nTexOffset[i] = nOffset;
        nOffset += 4 * layout.nTexSize[i];
    }
    layout.nStride = nOffset;
    *a_pLayout = layout;
    return true;
}

D3DDRAWPRIMITIVESTRIDEDDATA D3DVertexBuffer::Streams(int a_nSets) const
{
    D3DDRAWPRIMITIVESTRIDEDDATA streams{};
    uint8_t* const pBase = pData.get();
    if (pBase == nullptr)
        return streams;
    // The elements are interleaved, so every stream steps by the whole vertex size.
    const DWORD dwStride = static_cast<DWORD>(Layout.nStride);
    streams.position = {pBase, dwStride};
    if (!Layout.bTransformed && Layout.nNormalOffset != 0)
        streams.normal = {pBase + Layout.nNormalOffset, dwStride};
    if (Layout.nDiffuseOffset != 0)
        streams.diffuse = {pBase + Layout.nDiffuseOffset, dwStride};
    // Asking for 3 sets of a layout with 2 fills two streams; the third stays null.
    for (int i = 0; i < a_nSets && i < Layout.nTexSets; ++i)
        streams.textureCoords[i] = {pBase + Layout.nTexOffset[i], dwStride};
    return streams;
}
