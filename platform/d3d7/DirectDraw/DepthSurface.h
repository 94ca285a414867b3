// A Z buffer (internal): an OpenGL depth renderbuffer, attached to a render target.
#pragma once

#include "platform/d3d7/DirectDraw/Surface.h"

namespace d3d7 {

class DepthSurface final : public Surface {
public:
    static HRESULT Create(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format, DepthSurface** out);
    unsigned Renderbuffer() const { return m_renderbuffer; }
    bool HasStencil() const { return Format() == PixelFormat::Z24S8; }

private:
    DepthSurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format);
    ~DepthSurface() override;
    void ReleaseGL() override;

    unsigned m_renderbuffer = 0;
};

}  // namespace d3d7
