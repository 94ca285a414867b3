// Uploads into the texture of the current name: whole pictures with and without mip-maps,
// rectangles, the 32 x 1 texture of a one-dimensional upload; the textures the back buffer is
// copied into.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "OrvD3DDrv/D3DDrvTexels.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// The rectangle the back buffer gives D3dCopyToTexture.
constexpr RECT kCopySource = {0, 224, 256, 480};
// The same side as kCopySource, which runs from 224 to 480 and so is 256 high, so D3dCopyToTexture
// copies into these textures without stretching.
constexpr DWORD kDummySide = 256;
constexpr DWORD kOneDimensionSide = 32;

// A colour of 0 to 1 as a byte, truncated; values outside, and NaN, are held to the ends.
uint8_t FloatByte(float a_fValue)
{
    const float fScaled = a_fValue * 255.0f;
    // Written as a negated comparison so that NaN, for which every comparison is false, ends here
    // too. Converting NaN or a value outside a byte's range would be undefined, hence both ends
    // are settled before the cast.
    if (!(fScaled > 0.0f))
        return 0;
    return fScaled >= 255.0f ? 255 : static_cast<uint8_t>(fScaled);
}

}  // namespace

void D3DOrvel::orvPixelStorei(ORVenum pname, ORVint param)
{
    // Counted in texels, not bytes. 0 means that rows are as wide as the picture; orvTexSubImage2D
    // reads the value for GL_RGB data.
    if (pname == GL_UNPACK_ROW_LENGTH && param >= 0)
        m_nUnpackRowLength = param;
}

// The new texture takes the name's place only once it holds the picture, so a failed upload
// leaves the name as it was and a replaced texture is let go.
int D3DOrvel::UploadTexture(ORVint a_nInternalFormat, ORVsizei a_nWidth, ORVsizei a_nHeight, ORVenum a_nFormat,
                            const void* a_pPixels, bool a_bMipMaps)
{
    TextureName* pName = CurrentName();
    const auto nInternalFormat = static_cast<ORVuint>(a_nInternalFormat);
    const D3DX_SURFACEFORMAT format = TextureFormatOf(nInternalFormat);
    if (pName == nullptr || format == D3DX_SF_UNKNOWN || a_nWidth <= 0 || a_nHeight <= 0 || a_pPixels == nullptr)
        return 0;
    // Without the flag D3DX creates the chain of smaller levels, and the load further down, given
    // D3DX_DEFAULT as its level, fills them too.
    DWORD dwFlags = a_bMipMaps ? 0 : D3DX_TEXTURE_NOMIPMAP;
    DWORD dwWidth = static_cast<DWORD>(a_nWidth), dwHeight = static_cast<DWORD>(a_nHeight);
    // Size and format go in as wishes and come back as what the device allowed. The load is still
    // told the wished format, since that describes the converted texels in memory and not the
    // surface.
    D3DX_SURFACEFORMAT made = format;
    ComPtr<IDirectDrawSurface7> pSurface;
    if (FAILED(
            D3DXCreateTexture(m_pDevice.Get(), &dwFlags, &dwWidth, &dwHeight, &made, nullptr, pSurface.Put(), nullptr)))
        return 0;
    // A texture made smaller than the picture (the device's limit) gets its top-left part.
    const int nWidth = std::min(static_cast<int>(dwWidth), a_nWidth);
    const int nHeight = std::min(static_cast<int>(dwHeight), a_nHeight);
    // The last argument is the row length of the source, which stays the full picture width when
    // the texture came out smaller: from a picture 1024 wide cut to 256, 256 texels are read per
    // row and the next row starts 1024 texels on.
    const D3DTexels texels = ConvertTexels(nInternalFormat, a_nFormat, a_pPixels, nWidth, nHeight, a_nWidth);
    RECT rect{0, 0, nWidth, nHeight};
    if (FAILED(D3DXLoadTextureFromMemory(m_pDevice.Get(), pSurface.Get(), D3DX_DEFAULT, texels.Data(), nullptr, format,
                                         texels.dwPitch, &rect, a_bMipMaps ? D3DX_FT_LINEAR : D3DX_FT_POINT)))
        return 0;
    pName->pSurface = std::move(pSurface);
    return 1;
}

void D3DOrvel::orvTexImage2D(ORVenum, ORVint, ORVint internalFormat, ORVsizei width, ORVsizei height, ORVint,
                             ORVenum format, ORVenum, const void* pixels)
{
    UploadTexture(internalFormat, width, height, format, pixels, false);
}

ORVint D3DOrvel::orvBuild2DMipmaps(ORVenum, ORVint internalFormat, ORVsizei width, ORVsizei height, ORVenum format,
                                   ORVenum, const void* data)
{
    // The meaning is turned round: UploadTexture gives 1 for success, while callers of this
    // function expect 0 for it, as with gluBuild2DMipmaps.
    return UploadTexture(internalFormat, width, height, format, data, true) ? 0 : 1;
}

void D3DOrvel::LoadSubImage(const RECT& a_Rect, const void* a_pTexels, DWORD a_dwPitch, D3DX_SURFACEFORMAT a_Format)
{
    // The caller must have checked that the current name exists and has a surface, since both are
    // used here untested. The rectangle is copied because the loader wants a pointer it could
    // write through.
    RECT rect = a_Rect;
    D3DXLoadTextureFromMemory(m_pDevice.Get(), CurrentName()->pSurface.Get(), D3DX_DEFAULT, a_pTexels, nullptr,
                              a_Format, a_dwPitch, &rect, D3DX_FT_POINT);
}

// Movie frames and the texture-slot atlases arrive here; a rectangle outside the texture is
// refused by the loader.
void D3DOrvel::orvTexSubImage2D(ORVenum, ORVint, ORVint xoffset, ORVint yoffset, ORVsizei width, ORVsizei height,
                                ORVenum format, ORVenum, const void* pixels)
{
    const TextureName* pName = CurrentName();
    // The last two tests keep the sums below from overflowing: with an offset of 2000000000 only
    // 147483647 remain up to INT32_MAX, so a width of 200000000 is refused before anything is
    // added.
    if (pName == nullptr || !pName->pSurface || pixels == nullptr || width <= 0 || height <= 0 || xoffset < 0 ||
        yoffset < 0 || width > INT32_MAX - xoffset || height > INT32_MAX - yoffset)
        return;
    const RECT rect{xoffset, yoffset, xoffset + width, yoffset + height};
    if (format == GL_RGBA || format == GL_BGRA) {
        const D3DTexels texels = ConvertTexels(GL_RGBA8, format, pixels, width, height, width);
        LoadSubImage(rect, texels.Data(), texels.dwPitch, D3DX_SF_A8R8G8B8);
    } else if (format == GL_RGB) {
        // Lets a rectangle be cut from a wider picture: with a row length of 256 and a width of
        // 64, 64 texels are read and the next row starts 256 texels after the last one. The
        // four-component formats above expect rows exactly as wide as the rectangle.
        const int nRowTexels = m_nUnpackRowLength != 0 ? m_nUnpackRowLength : width;
        const D3DTexels texels = ConvertTexels(GL_RGB8, GL_RGB, pixels, width, height, nRowTexels);
        if (texels.Data() != nullptr)
            LoadSubImage(rect, texels.Data(), texels.dwPitch, D3DX_SF_R8G8B8);
    }
}

void D3DOrvel::orvTexImage1D(ORVenum target, ORVint, ORVint, ORVsizei width, ORVint, ORVenum format, ORVenum type,
                             const void* pixels)
{
    TextureName* pName = CurrentName();
    if (target != GL_TEXTURE_1D || pName == nullptr)
        return;
    D3DX_SURFACEFORMAT made = D3DX_SF_UNKNOWN;
    if (FAILED(D3DXGetSurfaceFormat(D3DX_DEFAULT, nullptr, D3DX_SC_TEXTURE, 0, &made)))
        return;
    DWORD dwFlags = D3DX_TEXTURE_NOMIPMAP, dwWidth = kOneDimensionSide, dwHeight = 1;
    ComPtr<IDirectDrawSurface7> pSurface;
    if (FAILED(
            D3DXCreateTexture(m_pDevice.Get(), &dwFlags, &dwWidth, &dwHeight, &made, nullptr, pSurface.Put(), nullptr)))
        return;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    // Opaque black for the whole texture. It is what remains when the data is not of a kind the
    // loop below can write, so the name still gets a defined picture.
    fx.dwFillColor = 0xFF000000;
    if (FAILED(pSurface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx)))
        return;
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(pSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
        return;
    const bool bRgb = format == GL_RGB || format == GL_BGR;
    // Only three-component float data is converted, and only into a surface of 32 bits per texel,
    // because the loop steps through it in fours.
    if (type == GL_FLOAT && bRgb && pixels != nullptr && desc.ddpfPixelFormat.dwRGBBitCount == 32) {
        const auto* pIn = static_cast<const float*>(pixels);
        auto* pOut = static_cast<uint8_t*>(desc.lpSurface);
        // Keeps the reads inside the caller's array: with a width of 20, texels 0 to 19 come from
        // the data and 20 to 31 are written as zeros. A negative width counts as 0.
        const int nGiven = std::clamp<int>(width, 0, kOneDimensionSide);
        const int nTexels = static_cast<int>(std::min<DWORD>(desc.dwWidth, kOneDimensionSide));
        for (int i = 0; i < nTexels; ++i, pOut += 4) {
            uint8_t rgb[3] = {0, 0, 0};
            if (i < nGiven)
                for (int c = 0; c < 3; ++c)
                    rgb[c] = FloatByte(pIn[3 * i + c]);
            const bool bRedFirst = format == GL_RGB;
            // The bytes lie in memory as blue, green, red. GL_RGB input of (1.0, 0.5, 0.0) is
            // therefore written as 0, 127, 255; GL_BGR input already has that order and keeps it.
            pOut[0] = bRedFirst ? rgb[2] : rgb[0];
            pOut[1] = rgb[1];
            pOut[2] = bRedFirst ? rgb[0] : rgb[2];
            pOut[3] = 0;
        }
    }
    // The surface must be unlocked before it can be drawn with, so the name takes it over only
    // after that; on failure the name keeps its former texture.
    if (FAILED(pSurface->Unlock(nullptr)))
        return;
    pName->pSurface = std::move(pSurface);
}

// Textures of the back buffer's format, one per name from the current one on.
void D3DOrvel::D3dMakeDummyTexture(ORVint count)
{
    // Moves the current name along: a count of 3 from name 5 fills 5, 6 and 7 and leaves 8
    // current, so the caller has to bind again before its next upload. A failure or the end of the
    // table stops the loop, and the textures made so far stay.
    for (ORVint i = 0; i < count; ++i) {
        TextureName* pName = CurrentName();
        if (pName == nullptr)
            return;
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_TEXTURESTAGE;
        desc.dwWidth = kDummySide;
        desc.dwHeight = kDummySide;
        desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
        desc.ddsCaps.dwCaps2 = DDSCAPS2_TEXTUREMANAGE;
        desc.dwTextureStage = 0;
        // Sharing the back buffer's pixel format spares the blit in D3dCopyToTexture any
        // conversion.
        desc.ddpfPixelFormat = m_pBackBuffer->GetDesc().ddpfPixelFormat;
        ComPtr<IDirectDrawSurface7> pSurface;
        if (FAILED(m_pDirectDraw->CreateSurface(&desc, pSurface.Put(), nullptr)))
            return;
        pName->pSurface = std::move(pSurface);
        ++m_nCurrentTexture;
    }
}

void D3DOrvel::D3dCopyToTexture(ORVint index)
{
    const TextureName* pName = NameOf(index);
    if (pName == nullptr || !pName->pSurface)
        return;
    RECT source = kCopySource;
    // The null destination means the whole texture. It is put on stage 0 only when the copy
    // succeeded; otherwise the stage keeps what it had.
    if (SUCCEEDED(pName->pSurface->Blt(nullptr, m_pBackBuffer->GetSurface(), &source, 0, nullptr)))
        m_pDevice->SetTexture(0, pName->pSurface.Get());
}
