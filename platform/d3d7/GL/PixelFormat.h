// Surface pixel formats of the layer and their conversion to and from 32-bit A8R8G8B8
// (internal).
#pragma once

#include <cstdint>

#include "platform/d3d7/d3dx7.h"

namespace d3d7 {

enum class PixelFormat {
    Unknown,
    R8G8B8,
    A8R8G8B8,
    X8R8G8B8,
    R5G6B5,
    X1R5G5B5,
    A1R5G5B5,
    A4R4G4B4,
    L8,
    A8L8,
    A8,
    Z16,
    Z24X8,  // 24 bits of depth in 32
    Z24S8,  // 24 bits of depth and 8 of stencil
};

int BytesPerPixel(PixelFormat format);
bool IsDepthFormat(PixelFormat format);
DDPIXELFORMAT DescribeFormat(PixelFormat format);
// Unknown when the description matches no format of the layer.
PixelFormat FormatFromDescription(const DDPIXELFORMAT& description);
PixelFormat FormatFromD3DX(D3DX_SURFACEFORMAT format);
D3DX_SURFACEFORMAT FormatToD3DX(PixelFormat format);
// The format of a display (and its render targets) of the given colour depth.
PixelFormat DisplayFormat(DWORD bits);

// One texel to A8R8G8B8. Alpha-only texels are white, luminance is grey; formats without
// alpha are opaque.
uint32_t TexelToArgb(PixelFormat format, const uint8_t* texel);
void ArgbToTexel(PixelFormat format, uint32_t argb, uint8_t* texel);
void RowToArgb(PixelFormat format, const uint8_t* src, uint32_t* dst, int count);
void RowFromArgb(PixelFormat format, const uint32_t* src, uint8_t* dst, int count);

}  // namespace d3d7
