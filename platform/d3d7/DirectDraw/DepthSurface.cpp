/*
 * Makes and frees the OpenGL renderbuffer behind a depth surface. Both need the owner's context
 * current, so Create refuses to work before there is one, and ReleaseGL skips the deletion when
 * the owner or its context is gone.
 */
#include "platform/d3d7/DirectDraw/DepthSurface.h"

#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

DepthSurface::DepthSurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format)
    : Surface(owner, SurfaceKind::Depth, desc, format)
{}

DepthSurface::~DepthSurface()
{
    // A virtual call from the base destructor would no longer reach this override, so the release
    // happens here.
    ReleaseGL();
}

HRESULT DepthSurface::Create(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format, DepthSurface** out)
{
    LeakScope scope;
    if (!owner->MakeCurrent())
        return DDERR_NOCOOPERATIVELEVELSET;
    // Holding the surface in a ComPtr means a failed allocation below releases it, and the
    // destructor then deletes the renderbuffer.
    auto surface = ComPtr<DepthSurface>::Attach(new DepthSurface(owner, desc, format));
    GLenum storage = GL_DEPTH_COMPONENT24;
    if (format == PixelFormat::Z16)
        storage = GL_DEPTH_COMPONENT16;
    else if (format == PixelFormat::Z24S8)
        storage = GL_DEPTH24_STENCIL8;
    // An error left over from earlier drawing must not read as this allocation's failure.
    glGetError();
    GL().GenRenderbuffers(1, &surface->m_renderbuffer);
    GL().BindRenderbuffer(GL_RENDERBUFFER, surface->m_renderbuffer);
    GL().RenderbufferStorage(GL_RENDERBUFFER, storage, surface->Width(), surface->Height());
    GL().BindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glGetError() != GL_NO_ERROR)
        return DDERR_OUTOFMEMORY;
    *out = surface.Detach();
    return DD_OK;
}

void DepthSurface::ReleaseGL()
{
    LeakScope scope;
    if (m_renderbuffer && m_pOwner && m_pOwner->MakeCurrent())
        GL().DeleteRenderbuffers(1, &m_renderbuffer);
    m_renderbuffer = 0;
}

}  // namespace d3d7
