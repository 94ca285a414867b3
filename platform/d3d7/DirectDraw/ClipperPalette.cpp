/*
 * Stores a clipper's window and a palette's 256 colours, and hands them back unchanged. Neither
 * class draws anything.
 */
#include "platform/d3d7/DirectDraw/ClipperPalette.h"

#include <algorithm>

namespace d3d7 {

HRESULT Clipper::Create(IDirectDrawClipper** out)
{
    *out = new Clipper;
    return DD_OK;
}

HRESULT Clipper::SetHWnd(DWORD, HWND window)
{
    m_window = window;
    return DD_OK;
}

HRESULT Clipper::GetHWnd(HWND* out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    *out = m_window;
    return DD_OK;
}

HRESULT Palette::Create(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out)
{
    // Only 8-bit palettes are accepted, so the table must hold 256 entries, all of which are
    // copied.
    if (!entries || !(flags & DDPCAPS_8BIT))
        return DDERR_INVALIDPARAMS;
    auto* palette = new Palette;
    std::copy(entries, entries + 256, palette->m_entries);
    *out = palette;
    return DD_OK;
}

HRESULT Palette::GetEntries(DWORD, DWORD base, DWORD count, PALETTEENTRY* entries)
{
    // Testing base first keeps 256 - base from wrapping: base 250 allows a count of 6 and refuses
    // 7.
    if (!entries || base >= 256 || count > 256 - base)
        return DDERR_INVALIDPARAMS;
    std::copy(m_entries + base, m_entries + base + count, entries);
    return DD_OK;
}

HRESULT Palette::SetEntries(DWORD, DWORD start, DWORD count, const PALETTEENTRY* entries)
{
    if (!entries || start >= 256 || count > 256 - start)
        return DDERR_INVALIDPARAMS;
    std::copy(entries, entries + count, m_entries + start);
    return DD_OK;
}

}  // namespace d3d7
