// DirectDraw 7 objects of the layer: the display object, surfaces, clippers and palettes.
//
// Display: one display driver (the primary, GUID null) with the SDL display's modes. Exclusive
// full screen does not change the desktop's mode: SetDisplayMode makes the window a borderless
// desktop-sized window and the game's resolution is drawn off screen and scaled to fit, with
// black bars, on Flip. RestoreDisplayMode, SetCooperativeLevel(DDSCL_NORMAL) and the last
// Release of the display object give the window back its border, place and size, each unless
// the game changed it while in full screen (then the game's stays).
//
// Surfaces: the primary (the window's client area in a window, the emulated screen in full
// screen), render targets (a flip chain's back buffer or an off-screen plain surface),
// Z buffers and textures. Lock of a render target reads its pixels back, top row first.
#pragma once

#include "platform/d3d7/ddraw7defs.h"

class IDirectDrawSurface7;
class IDirectDrawClipper;
class IDirectDrawPalette;

extern const IID IID_IDirectDraw7;
extern const IID IID_IDirectDrawSurface7;

using LPDDENUMCALLBACKEXA = BOOL (*)(GUID* lpGUID, char* lpDriverDescription, char* lpDriverName, void* lpContext,
                                     HMONITOR hm);
using LPDDENUMMODESCALLBACK2 = HRESULT (*)(DDSURFACEDESC2* lpDDSurfaceDesc, void* lpContext);

constexpr HRESULT DDENUMRET_CANCEL = 0;
constexpr HRESULT DDENUMRET_OK = 1;

class IDirectDrawClipper : public IUnknown {
public:
    virtual HRESULT SetHWnd(DWORD dwFlags, HWND hWnd) = 0;
    virtual HRESULT GetHWnd(HWND* lphWnd) = 0;
};

class IDirectDrawPalette : public IUnknown {
public:
    virtual HRESULT GetEntries(DWORD dwFlags, DWORD dwBase, DWORD dwNumEntries, PALETTEENTRY* lpEntries) = 0;
    virtual HRESULT SetEntries(DWORD dwFlags, DWORD dwStartingEntry, DWORD dwCount, const PALETTEENTRY* lpEntries) = 0;
};

class IDirectDraw7 : public IUnknown {
public:
    virtual HRESULT GetCaps(DDCAPS* lpDDDriverCaps, DDCAPS* lpDDHELCaps) = 0;
    virtual HRESULT EnumDisplayModes(DWORD dwFlags, DDSURFACEDESC2* lpDDSurfaceDesc2, void* lpContext,
                                     LPDDENUMMODESCALLBACK2 lpEnumModesCallback) = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC2* lpDDSurfaceDesc2) = 0;
    virtual HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags) = 0;
    virtual HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBPP, DWORD dwRefreshRate, DWORD dwFlags) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT CreateSurface(DDSURFACEDESC2* lpDDSurfaceDesc2, IDirectDrawSurface7** lplpDDSurface,
                                  IUnknown* pUnkOuter) = 0;
    virtual HRESULT CreateClipper(DWORD dwFlags, IDirectDrawClipper** lplpDDClipper, IUnknown* pUnkOuter) = 0;
    virtual HRESULT CreatePalette(DWORD dwFlags, const PALETTEENTRY* lpColorTable, IDirectDrawPalette** lplpDDPalette,
                                  IUnknown* pUnkOuter) = 0;
    virtual HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2* lpdddi, DWORD dwFlags) = 0;
    virtual HRESULT RestoreAllSurfaces() = 0;
};

class IDirectDrawSurface7 : public IUnknown {
public:
    virtual HRESULT GetSurfaceDesc(DDSURFACEDESC2* lpDDSurfaceDesc) = 0;
    // The whole surface is locked; with a rectangle, lpSurface points at its top-left pixel.
    virtual HRESULT Lock(RECT* lpDestRect, DDSURFACEDESC2* lpDDSurfaceDesc, DWORD dwFlags, HANDLE hEvent) = 0;
    virtual HRESULT Unlock(RECT* lpRect) = 0;
    virtual HRESULT Blt(RECT* lpDestRect, IDirectDrawSurface7* lpDDSrcSurface, RECT* lpSrcRect, DWORD dwFlags,
                        DDBLTFX* lpDDBltFx) = 0;
    virtual HRESULT BltFast(DWORD dwX, DWORD dwY, IDirectDrawSurface7* lpDDSrcSurface, RECT* lpSrcRect,
                            DWORD dwTrans) = 0;
    virtual HRESULT Flip(IDirectDrawSurface7* lpDDSurfaceTargetOverride, DWORD dwFlags) = 0;
    virtual HRESULT GetAttachedSurface(DDSCAPS2* lpDDSCaps, IDirectDrawSurface7** lplpDDAttachedSurface) = 0;
    virtual HRESULT AddAttachedSurface(IDirectDrawSurface7* lpDDSAttachedSurface) = 0;
    virtual HRESULT DeleteAttachedSurface(DWORD dwFlags, IDirectDrawSurface7* lpDDSAttachedSurface) = 0;
    virtual HRESULT GetDC(HDC* lphDC) = 0;
    virtual HRESULT ReleaseDC(HDC hDC) = 0;
    virtual HRESULT SetClipper(IDirectDrawClipper* lpDDClipper) = 0;
    virtual HRESULT SetPalette(IDirectDrawPalette* lpDDPalette) = 0;
    // Adds a reference to the palette returned.
    virtual HRESULT GetPalette(IDirectDrawPalette** lplpDDPalette) = 0;
    // Adds a reference to the display object returned (an IDirectDraw7).
    virtual HRESULT GetDDInterface(void** lplpDD) = 0;
    virtual HRESULT IsLost() = 0;
    virtual HRESULT Restore() = 0;
};

// Calls the callback once, for the primary display driver (GUID null).
HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA lpCallback, void* lpContext, DWORD dwFlags);
// lpGUID must be null (the primary display driver); iid must be IID_IDirectDraw7.
HRESULT DirectDrawCreateEx(GUID* lpGUID, void** lplpDD, REFIID iid, IUnknown* pUnkOuter);
