// The primary surface (internal): the window. In a window its coordinates are the screen's
// and a blit lands in the client area; in the emulated full screen it is the display mode's
// size and owns a flip chain with one back buffer, shown scaled to fit with black bars.
// Text drawn on it through a device context shows over the next frame presented.
#pragma once

#include "platform/d3d7/DirectDraw/Surface.h"

namespace d3d7 {

class RenderTargetSurface;

class PrimarySurface final : public Surface {
public:
    static HRESULT Create(DirectDraw* owner, const DDSURFACEDESC2& request, PrimarySurface** out);

    HRESULT Flip(IDirectDrawSurface7* target, DWORD flags) override;
    HRESULT GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) override;

private:
    PrimarySurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format);
    ~PrimarySurface() override;
    HRESULT BltFrom(const RECT& dest, Surface& source, const RECT& sourceRect) override;
    HRESULT DrawText(const std::vector<TextItem>& items) override;
    // Shows the source rectangle at the destination, given in the primary's coordinates.
    HRESULT Present(RenderTargetSurface& source, const RECT& sourceRect, const RECT& dest);
    void DrawOverlay(float scaleX, float scaleY, float offsetX, float offsetY, int drawableWidth, int drawableHeight);

    RenderTargetSurface* m_pBackBuffer = nullptr;
    std::vector<TextItem> m_overlay;
};

}  // namespace d3d7
