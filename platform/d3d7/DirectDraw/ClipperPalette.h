// Clippers and palettes (internal). A clipper only remembers its window: blits to the
// primary are always kept inside the window. A palette keeps 256 entries; textures of the
// layer are never palettised, so it changes no pixels.
#pragma once

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/ddraw7.h"

namespace d3d7 {

class Clipper final : public ComObject<IDirectDrawClipper> {
public:
    static HRESULT Create(IDirectDrawClipper** out);
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT GetHWnd(HWND* out) override;

private:
    Clipper() = default;
    ~Clipper() override = default;
    HWND m_window = nullptr;
};

class Palette final : public ComObject<IDirectDrawPalette> {
public:
    static HRESULT Create(DWORD flags, const PALETTEENTRY* entries, IDirectDrawPalette** out);
    HRESULT GetEntries(DWORD flags, DWORD base, DWORD count, PALETTEENTRY* entries) override;
    HRESULT SetEntries(DWORD flags, DWORD start, DWORD count, const PALETTEENTRY* entries) override;

private:
    Palette() = default;
    ~Palette() override = default;
    PALETTEENTRY m_entries[256] = {};
};

}  // namespace d3d7
