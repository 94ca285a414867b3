// Clippers and palettes (internal). A clipper only remembers its window: blits to the
// primary are always kept inside the window. A palette keeps 256 entries; textures of the
// layer are never palettised, so it changes no pixels.
#pragma once

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/ddraw7.h"

namespace d3d7 {

class Clipper final : public ComObject<IDirectDrawClipper> {
public:
    static HRESULT Create(IDirectDrawClipper** ppOut);
    HRESULT SetHWnd(DWORD dwFlags, HWND hWnd) override;
    HRESULT GetHWnd(HWND* lphWnd) override;

private:
    Clipper() = default;
    ~Clipper() override = default;
    HWND m_window = nullptr;
};

class Palette final : public ComObject<IDirectDrawPalette> {
public:
    static HRESULT Create(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** ppOut);
    HRESULT GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwNumEntries, PALETTEENTRY* lpEntries) override;
    HRESULT SetEntries(DWORD dwFlags, DWORD dwStartingEntry, DWORD dwCount, const PALETTEENTRY* lpEntries) override;

private:
    Palette() = default;
    ~Palette() override = default;
    PALETTEENTRY m_entries[256] = {};
};

} // namespace d3d7
