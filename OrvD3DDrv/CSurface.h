// A DirectDraw surface of the renderer with the driver's rules for it: lost surfaces are restored
// and the call repeated, calls on a surface still drawing are repeated, and whatever blits, flips
// or takes a device context unlocks the surface first. Each operation returns 1, or 0 with the
// driver's error text set.
#pragma once

#include <cstdint>

#include "platform/d3d7/ddraw7.h"
#include "platform/pivrel/TObject.h"
#include "platform/win32/Win32ComPtr.h"

class CSurface : public TObject {
    DECLARE_TCLASSINFO();

public:
    CSurface() = default;
    CSurface(const CSurface&) = delete;
    CSurface& operator=(const CSurface&) = delete;
    // Releases the surface, unless it is a flip chain's back buffer (its primary owns it).
    ~CSurface() override;

    // Makes the surface from a description, or takes one made elsewhere (the reference passes to
    // this object); either reads the description back.
    int Create(IDirectDraw7* a_pDirectDraw, DDSURFACEDESC2* a_pDesc, const char* a_szStep);
    int Attach(IDirectDrawSurface7* a_pSurface);

    int Lock();
    int Unlock();
    int Restore();
    int Blt(RECT* a_pDest, CSurface* a_pSource, RECT* a_pSourceRect, DWORD a_dwFlags, DDBLTFX* a_pFX);
    int BltFast(DWORD a_dwX, DWORD a_dwY, CSurface* a_pSource, RECT* a_pSourceRect, DWORD a_dwFlags);
    int GetDC(HDC* a_phDC);
    int ReleaseDC(HDC a_hDC);
    int Flip(CSurface* a_pTarget, DWORD a_dwFlags);
    void Release();
    // A null rectangle fills the whole surface.
    int ColorFill(RECT* a_pRect, DWORD a_dwColor);

    IDirectDrawSurface7* GetSurface() const { return m_pSurface.Get(); }
    const DDSURFACEDESC2& GetDesc() const { return m_ddsd; }
    int32_t GetWidth() const { return m_nWidth; }
    int32_t GetHeight() const { return m_nHeight; }
    int32_t IsLocked() const { return m_bLocked; }
    // Valid while locked; the pitch counts 16-bit pixels.
    void* GetBits() const { return m_pBits; }
    int32_t GetPitch() const { return m_nPitch; }

private:
    int ReadDesc();

    ComPtr<IDirectDrawSurface7> m_pSurface;
    DDSURFACEDESC2 m_ddsd{};
    int32_t m_bLocked = 0;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    void* m_pBits = nullptr;
    int32_t m_nPitch = 0;
};
