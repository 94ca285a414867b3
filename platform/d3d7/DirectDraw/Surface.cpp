/*
 * Implements what the kinds of surface share: checking arguments and state, then passing the work
 * to virtual hooks that a kind may override. By default locks, blits, fills and text go through
 * buffers of A8R8G8B8 pixels, so a kind that supplies ReadArgb and WriteArgb gets the rest. A lock
 * and a device context exclude each other, and either one blocks blits to or from the surface. A
 * null owner means the surface is lost for good, which happens when the display object calls
 * Orphan.
 */
#include "platform/d3d7/DirectDraw/Surface.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d7/DirectDraw/DepthSurface.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"

namespace d3d7 {

Surface::Surface(DirectDraw* owner, SurfaceKind kind, const DDSURFACEDESC2& desc, PixelFormat format)
    : m_pOwner(owner), m_desc(desc), m_kind(kind), m_format(format)
{
    // The display object keeps track of its surfaces so that it can orphan them when it goes; the
    // destructor undoes this unless that has already happened.
    if (m_pOwner)
        m_pOwner->Register(this);
}

Surface::~Surface()
{
    m_pDepth.Reset();
    m_pPalette.Reset();
    m_pClipper.Reset();
    if (m_pOwner)
        m_pOwner->Unregister(this);
}

void Surface::Orphan()
{
    // Must come before the owner is cleared, because the overrides need the owner's context to
    // delete their GL objects.
    ReleaseGL();
    m_pOwner = nullptr;
}

bool Surface::Contains(const RECT& r) const
{
    // Right and bottom are exclusive, and empty or inverted rectangles fail. On a 640x480 surface
    // {0, 0, 640, 480} passes and {10, 10, 10, 20} does not. Callers rely on this for positive
    // sizes.
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= Width() &&
           r.bottom <= Height();
}

HRESULT Surface::GetSurfaceDesc(DDSURFACEDESC2* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    *desc = m_desc;
    // The pixel pointer means something only during a lock, so it is not given out here.
    desc->lpSurface = nullptr;
    return DD_OK;
}

HRESULT Surface::Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    if (!m_pOwner)
        return DDERR_SURFACELOST;
    if (m_bLocked || m_pDC)
        return DDERR_SURFACEBUSY;
    if (rect && !Contains(*rect))
        return DDERR_INVALIDRECT;
    uint8_t* bits = nullptr;
    LONG pitch = 0;
    // Either flag says the caller doesn't need the old pixels, which saves the default mapping a
    // read back.
    const bool read = !(flags & (DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS));
    if (HRESULT hr = MapMemory(read, &bits, &pitch); FAILED(hr))
        return hr;
    // Set only after the mapping succeeded, so a failed Lock leaves the surface free for another
    // try.
    m_bLocked = true;
    m_bLockWrites = !(flags & DDLOCK_READONLY);
    *desc = m_desc;
    desc->dwFlags |= DDSD_LPSURFACE | DDSD_PITCH;
    desc->lPitch = pitch;
    // The whole surface is mapped and the rectangle just moves the pointer. With a pitch of 1280
    // and 2 bytes per pixel, left 10 and top 5 give an offset of 5 * 1280 + 20 = 6420.
    if (rect)
        bits += rect->top * pitch + rect->left * BytesPerPixel(m_format);
    desc->lpSurface = bits;
    return DD_OK;
}

HRESULT Surface::Unlock(RECT*)
{
    if (!m_bLocked)
        return DDERR_NOTLOCKED;
    // Cleared before the write back, so the surface is unlocked even if that fails.
    m_bLocked = false;
    return UnmapMemory(m_bLockWrites);
}

HRESULT Surface::MapMemory(bool read, uint8_t** bits, LONG* pitch)
{
    const int bytes = BytesPerPixel(m_format);
    if (bytes == 0)
        return DDERR_CANTLOCKSURFACE;
    // Rows are packed without padding: 640 pixels of 2 bytes give a pitch of 1280. UnmapMemory
    // works out the same value again, so the two must agree.
    const LONG rowBytes = Width() * bytes;
    m_mapped.assign(static_cast<size_t>(rowBytes) * Height(), 0);
    if (read) {
        std::vector<uint32_t> argb(static_cast<size_t>(Width()) * Height());
        if (HRESULT hr = ReadArgb(Whole(), argb.data()); FAILED(hr))
            return hr;
        for (int y = 0; y < Height(); ++y)
            RowFromArgb(m_format, &argb[static_cast<size_t>(y) * Width()], &m_mapped[static_cast<size_t>(y) * rowBytes],
                        Width());
    }
    *bits = m_mapped.data();
    *pitch = rowBytes;
    return DD_OK;
}

HRESULT Surface::UnmapMemory(bool written)
{
    HRESULT hr = DD_OK;
    // If the display object went away during the lock, the pixels are dropped and Unlock still
    // succeeds.
    if (written && m_pOwner) {
        const LONG rowBytes = Width() * BytesPerPixel(m_format);
        std::vector<uint32_t> argb(static_cast<size_t>(Width()) * Height());
        for (int y = 0; y < Height(); ++y)
            RowToArgb(m_format, &m_mapped[static_cast<size_t>(y) * rowBytes], &argb[static_cast<size_t>(y) * Width()],
                      Width());
        hr = WriteArgb(Whole(), argb.data());
    }
    m_mapped.clear();
    m_mapped.shrink_to_fit();
    return hr;
}

HRESULT Surface::ReadArgb(const RECT&, uint32_t*)
{
    // A kind that overrides neither this nor the methods built on it can't be a blit source, be
    // locked for reading or take text.
    return DDERR_UNSUPPORTED;
}
HRESULT Surface::WriteArgb(const RECT&, const uint32_t*)
{
    return DDERR_UNSUPPORTED;
}

HRESULT Surface::Fill(const RECT& rect, DWORD value)
{
    const int bytes = BytesPerPixel(m_format);
    if (bytes == 0)
        return DDERR_UNSUPPORTED;
    uint8_t texel[4];
    // The value is in the surface's format, so its low bytes are laid out as a texel and converted
    // once. The rectangle must already have been checked, since its size sets the buffer's.
    for (int i = 0; i < 4; ++i)
        texel[i] = static_cast<uint8_t>(value >> (8 * i));
    const uint32_t argb = TexelToArgb(m_format, texel);
    std::vector<uint32_t> pixels(static_cast<size_t>(rect.right - rect.left) * (rect.bottom - rect.top), argb);
    return WriteArgb(rect, pixels.data());
}

HRESULT Surface::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx)
{
    if (!m_pOwner)
        return DDERR_SURFACELOST;
    if (m_bLocked || m_pDC)
        return DDERR_SURFACEBUSY;
    const RECT dest = destRect ? *destRect : Whole();
    // A fill is settled before the source is looked at, so a source passed with it is ignored.
    if (flags & DDBLT_COLORFILL) {
        if (!fx || !Contains(dest))
            return DDERR_INVALIDPARAMS;
        return Fill(dest, fx->dwFillColor);
    }
    if (!source)
        return DDERR_INVALIDPARAMS;
    // The cast is unchecked: the source has to be a surface of this layer.
    auto& src = *static_cast<Surface*>(source);
    if (!src.m_pOwner)
        return DDERR_SURFACELOST;
    if (src.m_bLocked || src.m_pDC)
        return DDERR_SURFACEBUSY;
    const RECT srcRect = sourceRect ? *sourceRect : src.Whole();
    // The primary is exempt because its destination is in its own coordinates and its BltFrom
    // override deals with them.
    if (!src.Contains(srcRect) || (m_kind != SurfaceKind::Primary && !Contains(dest)))
        return DDERR_INVALIDRECT;
    return BltFrom(dest, src, srcRect);
}

HRESULT Surface::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD)
{
    if (!source)
        return DDERR_INVALIDPARAMS;
    auto& src = *static_cast<Surface*>(source);
    RECT srcRect = sourceRect ? *sourceRect : src.Whole();
    // The destination takes the source's size, so nothing is scaled: a 32x32 source at (100, 50)
    // lands on {100, 50, 132, 82}. Blt does the remaining checks.
    RECT dest{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x) + (srcRect.right - srcRect.left),
              static_cast<LONG>(y) + (srcRect.bottom - srcRect.top)};
    return Blt(&dest, source, &srcRect, 0, nullptr);
}

// Copies through A8R8G8B8, scaling to the destination with the nearest source pixel.
HRESULT Surface::BltFrom(const RECT& dest, Surface& source, const RECT& srcRect)
{
    const int sw = srcRect.right - srcRect.left, sh = srcRect.bottom - srcRect.top;
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    std::vector<uint32_t> src(static_cast<size_t>(sw) * sh);
    // The source is read completely before anything is written, so overlapping rectangles of one
    // surface copy correctly.
    if (HRESULT hr = source.ReadArgb(srcRect, src.data()); FAILED(hr))
        return hr;
    if (sw == dw && sh == dh)
        return WriteArgb(dest, src.data());
    std::vector<uint32_t> scaled(static_cast<size_t>(dw) * dh);
    for (int y = 0; y < dh; ++y) {
        // Rounds down, so the index stays below the source size. Widening 2 pixels to 4 picks 0,
        // 0, 1, 1; shrinking 4 to 2 picks 0, 2. The 64-bit product can't overflow.
        const int sy = static_cast<int>(static_cast<int64_t>(y) * sh / dh);
        for (int x = 0; x < dw; ++x)
            scaled[static_cast<size_t>(y) * dw + x] =
                src[static_cast<size_t>(sy) * sw + static_cast<int64_t>(x) * sw / dw];
    }
    return WriteArgb(dest, scaled.data());
}

HRESULT Surface::Flip(IDirectDrawSurface7*, DWORD)
{
    return DDERR_NOTFLIPPABLE;
}

HRESULT Surface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out)
{
    if (!caps || !out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if ((caps->dwCaps & DDSCAPS_ZBUFFER) && m_pDepth) {
        m_pDepth.CopyTo(out);
        return DD_OK;
    }
    return DDERR_NOTFOUND;
}

HRESULT Surface::AddAttachedSurface(IDirectDrawSurface7* attached)
{
    if (!attached)
        return DDERR_INVALIDPARAMS;
    auto* surface = static_cast<Surface*>(attached);
    if (m_kind != SurfaceKind::RenderTarget || surface->m_kind != SurfaceKind::Depth)
        return DDERR_UNSUPPORTED;
    if (m_pDepth)
        return DDERR_SURFACEALREADYATTACHED;
    // Both are attached to one framebuffer, so their sizes have to match.
    if (surface->Width() != Width() || surface->Height() != Height())
        return DDERR_INVALIDPARAMS;
    // Stored before the hook runs, because the hook asks AttachedDepth what to bind.
    m_pDepth = ComPtr<DepthSurface>(static_cast<DepthSurface*>(surface));
    OnDepthAttached();
    return DD_OK;
}

HRESULT Surface::DeleteAttachedSurface(DWORD, IDirectDrawSurface7* attached)
{
    // A null argument stands for whatever is attached.
    if (!m_pDepth || (attached && attached != m_pDepth.Get()))
        return DDERR_SURFACENOTATTACHED;
    // The Z buffer is let go only after the framebuffer no longer refers to it.
    const ComPtr<DepthSurface> depth = std::move(m_pDepth);
    OnDepthAttached();
    return DD_OK;
}

HRESULT Surface::GetDC(HDC* out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    if (!m_pOwner)
        return DDERR_SURFACELOST;
    if (m_bLocked || m_pDC)
        return DDERR_SURFACEBUSY;
    if (m_kind == SurfaceKind::Depth)
        return DDERR_CANTCREATEDC;
    // No pixels are touched yet. The handle is the address of this object, which collects text
    // until ReleaseDC and keeps Lock, Blt and a second GetDC out.
    m_pDC = std::make_unique<D3D7DeviceContext>();
    m_pDC->surface = this;
    *out = m_pDC.get();
    return DD_OK;
}

HRESULT Surface::ReleaseDC(HDC dc)
{
    if (!m_pDC || dc != m_pDC.get())
        return DDERR_NODC;
    // Taken out of the member first, so the surface is free again whether or not drawing succeeds.
    // Text for a lost surface is dropped without an error.
    std::unique_ptr<D3D7DeviceContext> context = std::move(m_pDC);
    if (context->items.empty() || !m_pOwner)
        return DD_OK;
    return DrawText(context->items);
}

// Reads the pixels under the text back, draws, and writes them again.
HRESULT Surface::DrawText(const std::vector<TextItem>& items)
{
    // Starts inside out so that the first item sets every edge, each clamped to the surface. On
    // 640x480, bounds {-5, 10, 50, 26} become {0, 10, 50, 26}; bounds from 700 to 750 give left
    // and right 640, which counts as empty below.
    RECT area{Width(), Height(), 0, 0};
    for (const TextItem& item : items) {
        const RECT b = TextBounds(item);
        area.left = std::min(area.left, std::max<LONG>(b.left, 0));
        area.top = std::min(area.top, std::max<LONG>(b.top, 0));
        area.right = std::max(area.right, std::min<LONG>(b.right, Width()));
        area.bottom = std::max(area.bottom, std::min<LONG>(b.bottom, Height()));
    }
    if (area.left >= area.right || area.top >= area.bottom)
        return DD_OK;
    std::vector<uint32_t> pixels(static_cast<size_t>(area.right - area.left) * (area.bottom - area.top));
    if (HRESULT hr = ReadArgb(area, pixels.data()); FAILED(hr))
        return hr;
    // Items are drawn in the order they were added, so later text covers earlier text.
    for (const TextItem& item : items)
        DrawTextItem(item, pixels.data(), area);
    return WriteArgb(area, pixels.data());
}

HRESULT Surface::SetClipper(IDirectDrawClipper* clipper)
{
    m_pClipper = ComPtr<IDirectDrawClipper>(clipper);
    return DD_OK;
}

HRESULT Surface::SetPalette(IDirectDrawPalette* palette)
{
    m_pPalette = ComPtr<IDirectDrawPalette>(palette);
    return DD_OK;
}

HRESULT Surface::GetPalette(IDirectDrawPalette** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    m_pPalette.CopyTo(out);
    return *out ? DD_OK : DDERR_NOPALETTEATTACHED;
}

HRESULT Surface::GetDDInterface(void** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (!m_pOwner)
        return DDERR_SURFACELOST;
    *out = ComPtr<IDirectDraw7>(m_pOwner).Detach();
    return DD_OK;
}

HRESULT Surface::IsLost()
{
    // There is no temporary loss: a surface is lost exactly when its owner is gone, and Restore
    // can't bring it back.
    return m_pOwner ? DD_OK : DDERR_SURFACELOST;
}

HRESULT Surface::Restore()
{
    return m_pOwner ? DD_OK : DDERR_SURFACELOST;
}

}  // namespace d3d7
