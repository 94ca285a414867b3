// D3DX texture functions: formats, creation and loading.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d7/Direct3D/Device.h"
#include "platform/d3d7/Direct3D/Direct3D.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/DirectDraw/TextureSurface.h"
#include "platform/d3d7/GL/PixelFormat.h"
#include "platform/d3d7/d3dx7.h"

namespace {

using namespace d3d7;

// Texture formats of the device, the best first.
constexpr D3DX_SURFACEFORMAT kTextureFormats[] = {
    D3DX_SF_X8R8G8B8, D3DX_SF_A8R8G8B8, D3DX_SF_R8G8B8, D3DX_SF_R5G6B5, D3DX_SF_R5G5B5,
    D3DX_SF_A1R5G5B5, D3DX_SF_A4R4G4B4, D3DX_SF_L8,     D3DX_SF_A8L8,   D3DX_SF_A8,
};

// Membership of the table above is the whole test, so a format added there is at once accepted by
// D3DXCheckTextureRequirements as well.
bool IsTextureFormat(D3DX_SURFACEFORMAT format)
{
    return std::find(std::begin(kTextureFormats), std::end(kTextureFormats), format) != std::end(kTextureFormats);
}

// One limit serves both sides, so the smaller of the two is taken. If the device can't report its
// limits, 256 is used, which is also the default size of a texture below.
DWORD MaxTextureSide(IDirect3DDevice7* device)
{
    D3DDEVICEDESC7 desc;
    if (FAILED(device->GetCaps(&desc)))
        return 256;
    return std::min(desc.dwMaxTextureWidth, desc.dwMaxTextureHeight);
}

// Finds the display object by way of the render target, since the device interface has no direct
// call for it. The cast relies on the target being one of this library's own surfaces. The
// reference taken on the target ends with the ComPtr, and the owner is handed back as a plain
// pointer.
DirectDraw* OwnerOf(IDirect3DDevice7* device)
{
    ComPtr<IDirectDrawSurface7> target;
    if (FAILED(device->GetRenderTarget(target.Put())))
        return nullptr;
    return static_cast<Surface*>(target.Get())->Owner();
}

}  // namespace

// Lets a caller walk the table by counting index up from 0 until DDERR_NOTFOUND: with its ten
// entries, index 9 gives the last format and 10 ends the walk. The unnamed arguments have no
// influence.
HRESULT D3DXGetSurfaceFormat(DWORD, const void*, DWORD, DWORD index, D3DX_SURFACEFORMAT* format)
{
    if (!format)
        return D3DXERR_NULLPOINTER;
    if (index >= std::size(kTextureFormats))
        return DDERR_NOTFOUND;
    *format = kTextureFormats[index];
    return S_OK;
}

// Adjusts the request in place instead of refusing it. Each pointer may be null, and that part is
// then skipped.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice7* device, DWORD*, DWORD* width, DWORD* height,
                                     D3DX_SURFACEFORMAT* format)
{
    if (!device)
        return D3DXERR_NULLPOINTER;
    const DWORD most = MaxTextureSide(device);
    // Zero and D3DX_DEFAULT both mean 256, and the result is then held between 1 and the limit.
    // With a limit of 2048, 0 becomes 256, 5000 becomes 2048 and 300 stays 300, as nothing is
    // rounded to a power of two.
    if (width)
        *width = std::clamp<DWORD>(*width == 0 || *width == D3DX_DEFAULT ? 256 : *width, 1, most);
    if (height)
        *height = std::clamp<DWORD>(*height == 0 || *height == D3DX_DEFAULT ? 256 : *height, 1, most);
    if (format && !IsTextureFormat(*format))
        *format = D3DX_SF_A8R8G8B8;
    return S_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice7* device, DWORD* flags, DWORD* width, DWORD* height,
                          D3DX_SURFACEFORMAT* format, IDirectDrawPalette* palette, IDirectDrawSurface7** out,
                          DWORD* mipCount)
{
    if (!device || !out)
        return D3DXERR_NULLPOINTER;
    *out = nullptr;
    DirectDraw* owner = OwnerOf(device);
    if (!owner)
        return DDERR_INVALIDOBJECT;
    // The work is done on local copies, so the caller's values change only once the surface
    // exists.
    DWORD w = width ? *width : 256, h = height ? *height : 256;
    D3DX_SURFACEFORMAT f = format ? *format : D3DX_SF_A8R8G8B8;
    // The result needs no test: a null device is the one failure of this call, and it was ruled
    // out above.
    D3DXCheckTextureRequirements(device, nullptr, &w, &h, &f);
    // Counts the levels down to 1x1 by the longer side. For 256x64 the shift still leaves 1 at 8
    // and gives 0 at 9, so the loop ends with 9 levels. With D3DX_TEXTURE_NOMIPMAP there is just
    // the one.
    int levels = 1;
    if (!(flags && (*flags & D3DX_TEXTURE_NOMIPMAP)))
        while ((std::max(w, h) >> levels) > 0)
            ++levels;

    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = w;
    desc.dwHeight = h;
    desc.ddpfPixelFormat = DescribeFormat(FormatFromD3DX(f));
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    // A single level is described as a plain texture, without the mipmap flags or count.
    if (levels > 1) {
        desc.dwFlags |= DDSD_MIPMAPCOUNT;
        desc.dwMipMapCount = static_cast<DWORD>(levels);
        desc.ddsCaps.dwCaps |= DDSCAPS_MIPMAP | DDSCAPS_COMPLEX;
    }
    IDirectDrawSurface7* surface = nullptr;
    if (HRESULT hr = owner->CreateSurface(&desc, &surface, nullptr); FAILED(hr))
        return hr;
    if (palette)
        surface->SetPalette(palette);
    if (width)
        *width = w;
    if (height)
        *height = h;
    if (format)
        *format = f;
    if (mipCount)
        *mipCount = static_cast<DWORD>(levels);
    *out = surface;
    return S_OK;
}

// Converts the source a row at a time through 32-bit ARGB, so any pair of known formats works
// without a converter of its own. Pixels are copied one to one: the rectangle sets the size of the
// source as well, and nothing is scaled.
HRESULT D3DXLoadTextureFromMemory(IDirect3DDevice7* device, IDirectDrawSurface7* texture, DWORD mipLevel,
                                  const void* source, IDirectDrawPalette*, D3DX_SURFACEFORMAT sourceFormat,
                                  DWORD sourcePitch, RECT* destRect, DWORD filter)
{
    if (!device || !texture || !source)
        return D3DXERR_NULLPOINTER;
    auto* surface = static_cast<Surface*>(texture);
    // The kind must be known before the cast to TextureSurface below, which checks nothing itself.
    if (surface->Kind() != SurfaceKind::Texture)
        return DDERR_INVALIDPARAMS;
    auto& target = static_cast<TextureSurface&>(*surface);
    const PixelFormat srcFormat = FormatFromD3DX(sourceFormat);
    if (srcFormat == PixelFormat::Unknown)
        return D3DXERR_BADTEXTUREFORMAT;
    // D3DX_DEFAULT fills level 0 and then derives the smaller levels from it. A given level is
    // written alone and leaves the others as they were.
    const bool allLevels = mipLevel == D3DX_DEFAULT;
    // A number too large for int turns negative here and is caught by the range test that follows.
    const int level = allLevels ? 0 : static_cast<int>(mipLevel);
    if (level < 0 || level >= target.Levels())
        return DDERR_INVALIDPARAMS;
    const int lw = target.LevelWidth(level), lh = target.LevelHeight(level);
    // The rectangle is in pixels of the chosen level, with right and bottom exclusive. Empty,
    // reversed or overhanging ones are refused, not clipped, so the row loop stays inside the
    // level.
    const RECT rect = destRect ? *destRect : RECT{0, 0, lw, lh};
    if (rect.left < 0 || rect.top < 0 || rect.left >= rect.right || rect.top >= rect.bottom || rect.right > lw ||
        rect.bottom > lh)
        return DDERR_INVALIDRECT;
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const int srcBytes = BytesPerPixel(srcFormat);
    // Zero or D3DX_DEFAULT means tightly packed rows: 100 pixels of 2 bytes give a pitch of 200. A
    // given pitch may be larger, for padded rows, but not shorter than one row of pixels.
    const size_t pitch = sourcePitch == D3DX_DEFAULT || sourcePitch == 0 ? static_cast<size_t>(w) * srcBytes
                                                                         : static_cast<size_t>(sourcePitch);
    if (pitch < static_cast<size_t>(w) * srcBytes)
        return DDERR_INVALIDPARAMS;
    const PixelFormat dstFormat = target.Format();
    const int dstBytes = BytesPerPixel(dstFormat);
    std::vector<uint32_t> row(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        RowToArgb(srcFormat, static_cast<const uint8_t*>(source) + y * pitch, row.data(), w);
        // The target address goes down by whole level pitches and then right by pixels: for left =
        // 8 and 2 bytes per pixel, each row starts 16 bytes in.
        RowFromArgb(dstFormat, row.data(),
                    target.LevelData(level) + static_cast<size_t>(rect.top + y) * target.LevelPitch(level) +
                        static_cast<size_t>(rect.left) * dstBytes,
                    w);
    }
    // This must follow the loop, since the lower levels are made from the finished level 0. Only
    // the low byte of filter is compared, so flags in the higher bits don't hide D3DX_FT_POINT.
    if (allLevels)
        target.FilterDown(0, (filter & 0xFF) != D3DX_FT_POINT);
    // Marked after the last pixel is written. The error returns above come before any write and so
    // leave the texture unmarked.
    target.MarkChanged();
    return S_OK;
}
