// The OpenGL internal formats the driver uploads, the Direct3D texture format each becomes, and
// the caller's texels brought into that format.
#pragma once

#include <cstdint>
#include <vector>

#include "orvel/Renderer/ORVELTypes.h"
#include "platform/d3d7/d3dx7.h"

// The D3DX format of an internal format; D3DX_SF_UNKNOWN for the formats the driver does not take.
D3DX_SURFACEFORMAT TextureFormatOf(ORVuint a_nInternalFormat);

// Texels ready for the loader: either the caller's own memory or a converted copy, with the pitch
// of their rows in bytes.
struct D3DTexels {
    const void* pBorrowed = nullptr;
    std::vector<uint8_t> Converted;
    DWORD dwPitch = 0;

    const void* Data() const { return Converted.empty() ? pBorrowed : Converted.data(); }
};

// a_nWidth x a_nHeight texels of an upload of a_nInternalFormat from a_pPixels, whose rows hold
// a_nRowTexels texels each (at least a_nWidth), laid out as the internal format's D3DX format:
// RGB5 and RGB8 read 3 bytes a texel, red first for GL_RGB; RGBA4, RGB5_A1 and RGBA8 read 4 bytes,
// red first for GL_RGBA; the rest are used as they are. Null data for an unsupported format.
D3DTexels ConvertTexels(ORVuint a_nInternalFormat, ORVenum a_nFormat, const void* a_pPixels, int a_nWidth,
                        int a_nHeight, int a_nRowTexels);

// Bytes one caller texel of an internal format takes; 0 for an unsupported format.
int SourceTexelBytes(ORVuint a_nInternalFormat);

// The side of a square texture that holds a picture: the smallest power of two not below the
// larger side (1 for sides of 0 or 1), cut to the largest width and then to the largest height.
ORVuint SuitableTextureSize(ORVuint a_nWidth, ORVuint a_nHeight, DWORD a_dwMaxWidth, DWORD a_dwMaxHeight);
