/*
 * Converts caller pixels in OpenGL layouts into the memory layouts of the matching Direct3D
 * texture formats. A single table links each supported internal format to its Direct3D format and
 * to the size of a caller texel. ConvertTexels looks up the row, then either borrows the caller's
 * memory when the bytes already match or builds a tightly packed copy, by packing to 16 bits or by
 * exchanging red and blue. SuitableTextureSize separately works out a square texture side within
 * the device limits.
 */
#include "OrvD3DDrv/D3DDrvTexels.h"

#include <cstddef>

#include "orvel/Renderer/ORVELEnums.h"

namespace {

struct FormatRow {
    ORVuint nInternalFormat;
    D3DX_SURFACEFORMAT Format;
    // Bytes per texel in the caller's memory, not in the texture: GL_RGB5 is read from 3 bytes and
    // stored in 2.
    int nSourceBytes;
};

constexpr FormatRow kFormats[] = {
    {GL_ALPHA8, D3DX_SF_A8, 1},        {GL_LUMINANCE8, D3DX_SF_L8, 1},  {GL_LUMINANCE8_ALPHA8, D3DX_SF_A8L8, 2},
    {GL_RGB5, D3DX_SF_R5G5B5, 3},      {GL_RGB8, D3DX_SF_R8G8B8, 3},    {GL_RGBA4, D3DX_SF_A4R4G4B4, 4},
    {GL_RGB5_A1, D3DX_SF_A1R5G5B5, 4}, {GL_RGBA8, D3DX_SF_A8R8G8B8, 4},
};

const FormatRow* RowOf(ORVuint a_nInternalFormat)
{
    for (const FormatRow& row : kFormats)
        if (row.nInternalFormat == a_nInternalFormat)
            return &row;
    return nullptr;
}

// Red, green, blue and alpha of one caller texel, red first or blue first.
struct Rgba {
    uint32_t r, g, b, a;
};

Rgba ReadTexel(const uint8_t* a_pTexel, bool a_bRedFirst, bool a_bAlpha)
{
    // The fourth byte is read only for 4-byte texels; for a 3-byte texel it would belong to the
    // next one or lie past the end of the block.
    const uint32_t a = a_bAlpha ? a_pTexel[3] : 0xFF;
    if (a_bRedFirst)
        return {a_pTexel[0], a_pTexel[1], a_pTexel[2], a};
    return {a_pTexel[2], a_pTexel[1], a_pTexel[0], a};
}

uint16_t PackRGB5(Rgba c)
{
    // Keeps the top five bits of each component and leaves bit 15 clear: red 255, green 128, blue
    // 0 gives 0x7C00 | 0x0200 = 0x7E00.
    return static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
}

uint16_t PackRGBA4(Rgba c)
{
    // Green's top four bits already sit where the result needs them, so a mask replaces the two
    // shifts. Red 0x12, green 0x34, blue 0x56, alpha 0x78 gives 0x7135.
    return static_cast<uint16_t>(((c.a >> 4) << 12) | ((c.r >> 4) << 8) | (c.g & 0xF0) | (c.b >> 4));
}

uint16_t PackRGB5A1(Rgba c)
{
    // Alpha shrinks to its top bit: 128 and above become 1, 127 and below become 0.
    return static_cast<uint16_t>(((c.a >> 7) << 15) | ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
}

// Every texel of the block into 16 bits, stored little-endian.
template <uint16_t (*Pack)(Rgba)>
void PackBlock(const uint8_t* a_pSource, size_t a_nSourcePitch, int a_nSourceBytes, bool a_bRedFirst, int a_nWidth,
               int a_nHeight, uint8_t* a_pOut)
{
    for (int y = 0; y < a_nHeight; ++y) {
        // Each row starts from the source pitch, which skips padding texels, while a_pOut runs on
        // without gaps between rows.
        const uint8_t* pIn = a_pSource + static_cast<size_t>(y) * a_nSourcePitch;
        for (int x = 0; x < a_nWidth; ++x, pIn += a_nSourceBytes, a_pOut += 2) {
            const uint16_t nTexel = Pack(ReadTexel(pIn, a_bRedFirst, a_nSourceBytes == 4));
            // Writing byte by byte fixes the order whatever the processor's own, and needs no
            // alignment of a_pOut.
            a_pOut[0] = static_cast<uint8_t>(nTexel);
            a_pOut[1] = static_cast<uint8_t>(nTexel >> 8);
        }
    }
}

// Red and blue exchanged in texels of 3 or 4 bytes.
void SwapRedBlue(const uint8_t* a_pSource, size_t a_nSourcePitch, int a_nBytes, int a_nWidth, int a_nHeight,
                 uint8_t* a_pOut)
{
    const size_t nRowBytes = static_cast<size_t>(a_nWidth) * a_nBytes;
    for (int y = 0; y < a_nHeight; ++y) {
        const uint8_t* pIn = a_pSource + static_cast<size_t>(y) * a_nSourcePitch;
        if (a_nBytes == 4) {
            for (size_t i = 0; i < nRowBytes; i += 4) {
                a_pOut[i] = pIn[i + 2];
                a_pOut[i + 1] = pIn[i + 1];
                a_pOut[i + 2] = pIn[i];
                a_pOut[i + 3] = pIn[i + 3];
            }
        } else {
            for (size_t i = 0; i < nRowBytes; i += 3) {
                a_pOut[i] = pIn[i + 2];
                a_pOut[i + 1] = pIn[i + 1];
                a_pOut[i + 2] = pIn[i];
            }
        }
        a_pOut += nRowBytes;
    }
}

}  // namespace

D3DX_SURFACEFORMAT TextureFormatOf(ORVuint a_nInternalFormat)
{
    const FormatRow* pRow = RowOf(a_nInternalFormat);
    return pRow != nullptr ? pRow->Format : D3DX_SF_UNKNOWN;
}

int SourceTexelBytes(ORVuint a_nInternalFormat)
{
    const FormatRow* pRow = RowOf(a_nInternalFormat);
    return pRow != nullptr ? pRow->nSourceBytes : 0;
}

D3DTexels ConvertTexels(ORVuint a_nInternalFormat, ORVenum a_nFormat, const void* a_pPixels, int a_nWidth,
                        int a_nHeight, int a_nRowTexels)
{
    D3DTexels texels;
    const FormatRow* pRow = RowOf(a_nInternalFormat);
    // Unsupported formats, null pixels, empty sizes and rows shorter than the width all give back
    // a result with no texels.
    if (pRow == nullptr || a_pPixels == nullptr || a_nWidth <= 0 || a_nHeight <= 0 || a_nRowTexels < a_nWidth)
        return texels;
    const auto* pSource = static_cast<const uint8_t*>(a_pPixels);
    const size_t nSourcePitch = static_cast<size_t>(a_nRowTexels) * pRow->nSourceBytes;
    // Direct3D's 24- and 32-bit formats lie blue first in memory, so blue-first input already
    // fits. GL_RGBA8 with any format but GL_RGBA is taken as blue first, and one- and two-byte
    // formats have no red and blue to exchange.
    const bool bUnchanged = (a_nInternalFormat == GL_RGB8 && a_nFormat == GL_BGR) ||
                            (a_nInternalFormat == GL_RGBA8 && a_nFormat != GL_RGBA) || pRow->nSourceBytes < 3;
    if (bUnchanged) {
        // Only the pointer is kept, so the caller's pixels must outlive the use of the result. The
        // pitch here still includes the row padding.
        texels.pBorrowed = pSource;
        texels.dwPitch = static_cast<DWORD>(nSourcePitch);
        return texels;
    }
    const int nOutBytes = a_nInternalFormat == GL_RGB8 ? 3 : a_nInternalFormat == GL_RGBA8 ? 4 : 2;
    // Sized for the visible width only. A GL_RGB8 block 3 wide in rows of 4 is read with a pitch
    // of 12 and written with a pitch of 9.
    texels.Converted.resize(static_cast<size_t>(a_nWidth) * a_nHeight * nOutBytes);
    uint8_t* pOut = texels.Converted.data();
    switch (a_nInternalFormat) {
    case GL_RGB5:
        PackBlock<PackRGB5>(pSource, nSourcePitch, 3, a_nFormat == GL_RGB, a_nWidth, a_nHeight, pOut);
        break;
    case GL_RGBA4:
        PackBlock<PackRGBA4>(pSource, nSourcePitch, 4, a_nFormat == GL_RGBA, a_nWidth, a_nHeight, pOut);
        break;
    case GL_RGB5_A1:
        PackBlock<PackRGB5A1>(pSource, nSourcePitch, 4, a_nFormat == GL_RGBA, a_nWidth, a_nHeight, pOut);
        break;
    default:  // RGB8 from GL_RGB, RGBA8 from GL_RGBA
        SwapRedBlue(pSource, nSourcePitch, nOutBytes, a_nWidth, a_nHeight, pOut);
        break;
    }
    texels.dwPitch = static_cast<DWORD>(a_nWidth) * static_cast<DWORD>(nOutBytes);
    return texels;
}

ORVuint SuitableTextureSize(ORVuint a_nWidth, ORVuint a_nHeight, DWORD a_dwMaxWidth, DWORD a_dwMaxHeight)
{
    const ORVuint nLarger = a_nWidth > a_nHeight ? a_nWidth : a_nHeight;
    ORVuint nSide = 1;
    // Rounds the larger side up to a power of two: 300 x 200 gives 512, and a limit of 256 then
    // cuts it to 256. The second condition stops at the top bit, since one more shift would make
    // nSide 0 and the loop endless. A 0 x 0 request gives 1 before the limits.
    while (nSide < nLarger && nSide < 0x80000000u)
        nSide <<= 1;
    if (nSide > a_dwMaxWidth)
        nSide = a_dwMaxWidth;
    if (nSide > a_dwMaxHeight)
        nSide = a_dwMaxHeight;
    return nSide;
}
