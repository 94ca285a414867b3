// The display object (internal): the window, its OpenGL context, the display modes and the
// emulated exclusive full screen. Making the first context also tells the C library to keep freed
// memory up to 64 MB rather than give it back after every large draw (the software rasteriser's
// per-draw vertex storage), for the whole process.
#pragma once

#include <set>
#include <vector>

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/DirectDraw/DisplayModes.h"
#include "platform/d3d7/GL/GLState.h"
#include "platform/d3d7/GL/PixelFormat.h"
#include "platform/d3d7/ddraw7.h"

namespace d3d7 {

class Surface;

class DirectDraw final : public ComObject<IDirectDraw7> {
public:
    // Takes a reference on SDL's video subsystem for the object's life.
    static HRESULT Create(DirectDraw** out);

    HRESULT GetCaps(DDCAPS* driver, DDCAPS* emulation) override;
    HRESULT EnumDisplayModes(DWORD flags, DDSURFACEDESC2* filter, void* context,
                             LPDDENUMMODESCALLBACK2 callback) override;
    HRESULT GetDisplayMode(DDSURFACEDESC2* desc) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD refreshRate, DWORD flags) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, IUnknown* outer) override;
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, IUnknown* outer) override;
    HRESULT CreatePalette(DWORD flags, const PALETTEENTRY* table, IDirectDrawPalette** out, IUnknown* outer) override;
    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* id, DWORD flags) override;
    HRESULT RestoreAllSurfaces() override;

    // Makes the object's context current; false before SetCooperativeLevel gave it a window.
    // A context that was not current forgets what it was given: anything may have touched it.
    bool MakeCurrent();
    // What the context holds, as the layer last set it.
    GLState& State() { return m_glState; }
    bool HasContext() const { return m_context != nullptr; }
    HWND Window() const { return m_window; }
    bool IsFullScreen() const { return m_bModeSet; }
    // The emulated full-screen mode, or the desktop's.
    DisplayMode CurrentMode() const;
    PixelFormat CurrentFormat() const { return DisplayFormat(CurrentMode().bits); }
    // Drawable size of the window in pixels.
    void DrawableSize(int& width, int& height) const;
    // A 1 x 1 opaque white texture: what a stage reads when it has no texture. Making it binds it
    // on the active unit.
    unsigned WhiteTexture();

    void Register(Surface* surface) { m_surfaces.insert(surface); }
    void Unregister(Surface* surface) { m_surfaces.erase(surface); }

    // IID_IDirectDraw7, or IID_IDirect3D7 for a new 3-D object holding a reference on this one.
    HRESULT QueryInterface(REFIID iid, void** out) override;

private:
    DirectDraw() = default;
    ~DirectDraw() override;
    HRESULT CreateContext(HWND window);
    HRESULT EnterFullScreen();
    HRESULT LeaveFullScreen();

    // Where the window is and whether it has a border.
    struct Placement {
        int x, y, width, height;
        bool bordered;
    };
    Placement CurrentPlacement() const;

    HWND m_window = nullptr;
    void* m_context = nullptr;
    bool m_bExclusive = false;
    bool m_bModeSet = false;
    DisplayMode m_mode{};
    Placement m_windowed{};    // before full screen
    Placement m_fullScreen{};  // as full screen left it
    std::vector<DisplayMode> m_modes;
    std::set<Surface*> m_surfaces;
    unsigned m_whiteTexture = 0;
    GLState m_glState;
};

}  // namespace d3d7
