// A surface the 3-D device draws on (internal): an OpenGL framebuffer object with a colour
// texture, stored top row first, and the depth renderbuffer of an attached Z buffer.
// Off-screen plain surfaces and a flip chain's back buffer are render targets.
#pragma once

#include "platform/d3d7/DirectDraw/Surface.h"

namespace d3d7 {

class RenderTargetSurface final : public Surface {
public:
    static HRESULT Create(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format, RenderTargetSurface** out);

    // Makes the context current and binds the framebuffer for drawing; false when lost.
    bool BindForDrawing();
    unsigned Framebuffer() const { return m_framebuffer; }

    // A flip chain's back buffer lives as long as its front, whatever its count says.
    void JoinChain(Surface* root) { m_pChainRoot = root; }
    void DestroyWithChain() { delete this; }
    Surface* Root() override { return m_pChainRoot ? m_pChainRoot : this; }

    HRESULT ReadArgb(const RECT& rect, uint32_t* pixels) override;
    HRESULT WriteArgb(const RECT& rect, const uint32_t* pixels) override;
    HRESULT Fill(const RECT& rect, DWORD value) override;

private:
    RenderTargetSurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format);
    ~RenderTargetSurface() override;
    void ReleaseGL() override;
    void OnDepthAttached() override;
    void OnFinalRelease() override;
    bool MakeCurrent();

    unsigned m_framebuffer = 0;
    unsigned m_colorTexture = 0;
    Surface* m_pChainRoot = nullptr;
};

}  // namespace d3d7
