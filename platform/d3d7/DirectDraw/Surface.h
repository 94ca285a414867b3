// Base of the layer's surfaces (internal): description, locking, blits through A8R8G8B8
// pixels, attachments, device contexts, palette and clipper.
#pragma once

#include <memory>
#include <vector>

#include "platform/d3d7/ComObject.h"
#include "platform/d3d7/GL/BitmapFont.h"
#include "platform/d3d7/GL/PixelFormat.h"
#include "platform/d3d7/ddraw7.h"
#include "platform/win32/Win32ComPtr.h"

namespace d3d7 {
class Surface;
}

// A surface's device context: text drawn through it lands on the surface at ReleaseDC.
struct D3D7DeviceContext {
    d3d7::Surface* surface = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF backColor = 0xFFFFFF;
    int backMode = 2;  // OPAQUE
    std::vector<d3d7::TextItem> items;
};

namespace d3d7 {

class DirectDraw;
class DepthSurface;

enum class SurfaceKind { Primary, RenderTarget, Texture, Depth };

class Surface : public ComObject<IDirectDrawSurface7> {
public:
    HRESULT GetSurfaceDesc(DDSURFACEDESC2* desc) override;
    HRESULT Lock(RECT* rect, DDSURFACEDESC2* desc, DWORD flags, HANDLE event) override;
    HRESULT Unlock(RECT* rect) override;
    HRESULT Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags, DDBLTFX* fx) override;
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD trans) override;
    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) override;
    HRESULT AddAttachedSurface(IDirectDrawSurface7* attached) override;
    HRESULT DeleteAttachedSurface(DWORD flags, IDirectDrawSurface7* attached) override;
    HRESULT GetDC(HDC* out) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT SetClipper(IDirectDrawClipper* clipper) override;
    HRESULT SetPalette(IDirectDrawPalette* palette) override;
    HRESULT GetPalette(IDirectDrawPalette** out) override;
    HRESULT GetDDInterface(void** out) override;
    HRESULT IsLost() override;
    HRESULT Restore() override;

    SurfaceKind Kind() const { return m_kind; }
    int Width() const { return static_cast<int>(m_desc.dwWidth); }
    int Height() const { return static_cast<int>(m_desc.dwHeight); }
    PixelFormat Format() const { return m_format; }
    const DDSURFACEDESC2& Desc() const { return m_desc; }
    DirectDraw* Owner() const { return m_pOwner; }
    bool IsLocked() const { return m_bLocked; }
    DepthSurface* AttachedDepth() const { return m_pDepth.Get(); }
    // The surface whose life this one shares (a flip chain's front), or itself.
    virtual Surface* Root() { return this; }

    // Called by the display object as it goes: GL objects are freed, the surface is lost.
    void Orphan();
    // Pixels of a rectangle inside the surface as A8R8G8B8, rows top first.
    virtual HRESULT ReadArgb(const RECT& rect, uint32_t* pixels);
    virtual HRESULT WriteArgb(const RECT& rect, const uint32_t* pixels);
    // Fills with a value in the surface's own format.
    virtual HRESULT Fill(const RECT& rect, DWORD value);

protected:
    Surface(DirectDraw* owner, SurfaceKind kind, const DDSURFACEDESC2& desc, PixelFormat format);
    ~Surface() override;

    bool IsOwnInterface(REFIID iid) const override { return iid == IID_IDirectDrawSurface7; }
    virtual void ReleaseGL() {}
    // Surface memory for Lock: by default a copy read back from ReadArgb and written back
    // through WriteArgb at Unlock.
    virtual HRESULT MapMemory(bool read, uint8_t** bits, LONG* pitch);
    virtual HRESULT UnmapMemory(bool written);
    virtual HRESULT BltFrom(const RECT& dest, Surface& source, const RECT& sourceRect);
    virtual HRESULT DrawText(const std::vector<TextItem>& items);
    virtual void OnDepthAttached() {}
    RECT Whole() const { return {0, 0, Width(), Height()}; }
    bool Contains(const RECT& rect) const;

    DirectDraw* m_pOwner;
    DDSURFACEDESC2 m_desc;

private:
    SurfaceKind m_kind;
    PixelFormat m_format;
    bool m_bLocked = false;
    bool m_bLockWrites = false;
    std::vector<uint8_t> m_mapped;
    std::unique_ptr<D3D7DeviceContext> m_pDC;
    ComPtr<DepthSurface> m_pDepth;
    ComPtr<IDirectDrawPalette> m_pPalette;
    ComPtr<IDirectDrawClipper> m_pClipper;
};

}  // namespace d3d7
