/*
 * Backs a surface with a colour texture inside a framebuffer object, so that drawing, blits, locks
 * and text reach the same pixels. Reads and fills go through the framebuffer, while writes go
 * straight into the texture. These three first make the owner's context current and return
 * DDERR_SURFACELOST when they can't. Binds go through the owner's GLState, which is also told when
 * a GL name is deleted.
 */
#include "platform/d3d7/DirectDraw/RenderTarget.h"

#include "platform/d3d7/DirectDraw/DepthSurface.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/d3d7/GL/GLClear.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

RenderTargetSurface::RenderTargetSurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format)
    : Surface(owner, SurfaceKind::RenderTarget, desc, format)
{}

RenderTargetSurface::~RenderTargetSurface()
{
    // The base destructor can no longer reach this override, so the GL objects are freed here.
    // After Orphan both names are 0 and the owner is null, and the call does nothing.
    ReleaseGL();
}

void RenderTargetSurface::OnFinalRelease()
{
    // A chained back buffer survives a count of zero; DestroyWithChain deletes it.
    if (!m_pChainRoot)
        delete this;
}

HRESULT RenderTargetSurface::Create(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format,
                                    RenderTargetSurface** out)
{
    LeakScope scope;
    if (!owner->MakeCurrent())
        return DDERR_NOCOOPERATIVELEVELSET;
    auto surface = ComPtr<RenderTargetSurface>::Attach(new RenderTargetSurface(owner, desc, format));
    const bool alpha =
        format == PixelFormat::A8R8G8B8 || format == PixelFormat::A1R5G5B5 || format == PixelFormat::A4R4G4B4;
    GLState& gl = owner->State();
    // Drops an error left by earlier calls, so the check below judges this surface's own objects.
    glGetError();
    glGenTextures(1, &surface->m_colorTexture);
    gl.BindTexture(0, surface->m_colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, surface->Width(), surface->Height(), 0, GL_BGRA,
                 GL_UNSIGNED_BYTE, nullptr);
    gl.BindTexture(0, 0);
    GL().GenFramebuffers(1, &surface->m_framebuffer);
    gl.BindFramebuffer(surface->m_framebuffer);
    GL().FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->m_colorTexture, 0);
    // On failure the ComPtr lets go of the half-built surface, whose destructor frees both GL
    // objects, and *out is left untouched.
    if (glGetError() != GL_NO_ERROR || GL().CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        return DDERR_OUTOFMEMORY;
    // A new surface starts black rather than with whatever the memory held.
    gl.Enable(GL_SCISSOR_TEST, false);
    // glClear obeys the colour mask as well as the scissor box, so a leftover of either would
    // leave pixels or channels uncleared.
    gl.ColorMaskAll();
    glClearColor(0, 0, 0, alpha ? 0.0f : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    *out = surface.Detach();
    return DD_OK;
}

void RenderTargetSurface::ReleaseGL()
{
    LeakScope scope;
    if (m_pOwner && m_pOwner->MakeCurrent()) {
        if (m_framebuffer) {
            GL().DeleteFramebuffers(1, &m_framebuffer);
            // Deleting doesn't change the variable, so the old name can still be passed on. OpenGL
            // may reuse that name for a new object.
            m_pOwner->State().ForgetFramebuffer(m_framebuffer);
        }
        if (m_colorTexture) {
            glDeleteTextures(1, &m_colorTexture);
            m_pOwner->State().ForgetTexture(m_colorTexture);
        }
    }
    // Zeroed even when no context could be made current, so a second call finds nothing to free
    // and MakeCurrent returns false.
    m_framebuffer = 0;
    m_colorTexture = 0;
}

bool RenderTargetSurface::MakeCurrent()
{
    return m_pOwner && m_framebuffer && m_pOwner->MakeCurrent();
}

bool RenderTargetSurface::BindForDrawing()
{
    if (!MakeCurrent())
        return false;
    m_pOwner->State().BindFramebuffer(m_framebuffer);
    return true;
}

void RenderTargetSurface::OnDepthAttached()
{
    LeakScope scope;
    if (!BindForDrawing())
        return;
    DepthSurface* depth = AttachedDepth();
    // Name 0 detaches the previous buffer. Surface changes its depth pointer before calling this,
    // so after a detach AttachedDepth is null here.
    const unsigned renderbuffer = depth ? depth->Renderbuffer() : 0;
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    GL().FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                 depth && depth->HasStencil() ? renderbuffer : 0);
}

// Rows are stored top first, so OpenGL row y is the surface's row y.
HRESULT RenderTargetSurface::ReadArgb(const RECT& rect, uint32_t* pixels)
{
    LeakScope scope;
    if (!BindForDrawing())
        return DDERR_SURFACELOST;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    // BGRA with the reversed packed type yields one 0xAARRGGBB value per pixel.
    glReadPixels(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    return DD_OK;
}

HRESULT RenderTargetSurface::WriteArgb(const RECT& rect, const uint32_t* pixels)
{
    LeakScope scope;
    if (!MakeCurrent())
        return DDERR_SURFACELOST;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    GLState& gl = m_pOwner->State();
    gl.BindTexture(0, m_colorTexture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                    GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
    gl.BindTexture(0, 0);
    return DD_OK;
}

HRESULT RenderTargetSurface::Fill(const RECT& rect, DWORD value)
{
    LeakScope scope;
    if (!BindForDrawing())
        return DDERR_SURFACELOST;
    uint8_t texel[4];
    // Splits the value into bytes, lowest first, as a texel lies in memory: 0xFF102030 becomes 30
    // 20 10 FF.
    for (int i = 0; i < 4; ++i)
        texel[i] = static_cast<uint8_t>(value >> (8 * i));
    float color[4];
    ArgbToFloats(TexelToArgb(Format(), texel), color);
    glClearColor(color[0], color[1], color[2], color[3]);
    ClearRect(m_pOwner->State(), rect, GL_COLOR_BUFFER_BIT);
    return DD_OK;
}

}  // namespace d3d7
