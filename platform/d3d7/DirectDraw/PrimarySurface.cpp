/*
 * Puts rendered pictures on the window. Flip sends the whole back buffer and BltFrom a rectangle
 * of a render target; both end in Present, which maps primary coordinates to window pixels,
 * clears, copies, draws the overlay and swaps. DrawText does not draw at once but queues items in
 * m_overlay, and the next Present consumes them. The back buffer is made together with the primary
 * and lives as long as it does.
 */
#include "platform/d3d7/DirectDraw/PrimarySurface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/win32/Win32FullScreen.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

PrimarySurface::PrimarySurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format)
    : Surface(owner, SurfaceKind::Primary, desc, format)
{}

PrimarySurface::~PrimarySurface()
{
    if (m_pBackBuffer)
        m_pBackBuffer->DestroyWithChain();
}

// Size and format come from the current display mode, not from the request. A back buffer needs
// full screen, so SetDisplayMode must come before; a count of 1 is accepted and 2 is refused.
HRESULT PrimarySurface::Create(DirectDraw* owner, const DDSURFACEDESC2& request, PrimarySurface** out)
{
    if (!owner->MakeCurrent())
        return DDERR_NOCOOPERATIVELEVELSET;
    const bool chain = (request.dwFlags & DDSD_BACKBUFFERCOUNT) && request.dwBackBufferCount > 0;
    if (chain && (!owner->IsFullScreen() || !(request.ddsCaps.dwCaps & DDSCAPS_FLIP)))
        return DDERR_NOEXCLUSIVEMODE;
    if (chain && request.dwBackBufferCount != 1)
        return DDERR_UNSUPPORTED;

    const DisplayMode mode = owner->CurrentMode();
    const PixelFormat format = owner->CurrentFormat();
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc.dwWidth = mode.width;
    desc.dwHeight = mode.height;
    desc.lPitch = static_cast<LONG>(mode.width) * BytesPerPixel(format);
    desc.ddpfPixelFormat = DescribeFormat(format);
    desc.ddsCaps.dwCaps = request.ddsCaps.dwCaps | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
    if (chain) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps |= DDSCAPS_FRONTBUFFER;
    }
    auto primary = ComPtr<PrimarySurface>::Attach(new PrimarySurface(owner, desc, format));
    if (chain) {
        DDSURFACEDESC2 back = desc;
        back.dwFlags &= ~DDSD_BACKBUFFERCOUNT;
        back.dwBackBufferCount = 0;
        // The back buffer drops the primary's caps and gains 3DDEVICE, which marks it as a target
        // for drawing.
        back.ddsCaps.dwCaps = (request.ddsCaps.dwCaps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) |
                              DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY | DDSCAPS_LOCALVIDMEM;
        RenderTargetSurface* backBuffer = nullptr;
        if (HRESULT hr = RenderTargetSurface::Create(owner, back, format, &backBuffer); FAILED(hr))
            return hr;
        backBuffer->JoinChain(primary.Get());
        primary->m_pBackBuffer = backBuffer;
    }
    *out = primary.Detach();
    return DD_OK;
}

HRESULT PrimarySurface::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out)
{
    if (caps && out && (caps->dwCaps & DDSCAPS_BACKBUFFER) && m_pBackBuffer) {
        // The caller receives its own reference and must release it.
        m_pBackBuffer->AddRef();
        *out = m_pBackBuffer;
        return DD_OK;
    }
    return Surface::GetAttachedSurface(caps, out);
}

// A null target means the one back buffer. Nothing is exchanged: the picture is copied to the
// window, and the same surface remains the back buffer.
HRESULT PrimarySurface::Flip(IDirectDrawSurface7* target, DWORD)
{
    if (!m_pBackBuffer || (target && target != m_pBackBuffer))
        return DDERR_NOTFLIPPABLE;
    if (!m_pOwner)
        return DDERR_SURFACELOST;
    if (IsLocked() || m_pBackBuffer->IsLocked())
        return DDERR_SURFACEBUSY;
    return Present(*m_pBackBuffer, {0, 0, m_pBackBuffer->Width(), m_pBackBuffer->Height()}, {0, 0, Width(), Height()});
}

HRESULT PrimarySurface::BltFrom(const RECT& dest, Surface& source, const RECT& sourceRect)
{
    // The cast below relies on this check.
    if (source.Kind() != SurfaceKind::RenderTarget)
        return DDERR_UNSUPPORTED;
    return Present(static_cast<RenderTargetSurface&>(source), sourceRect, dest);
}

HRESULT PrimarySurface::DrawText(const std::vector<TextItem>& items)
{
    // Appended in call order, so later text is drawn over earlier text.
    m_overlay.insert(m_overlay.end(), items.begin(), items.end());
    return DD_OK;
}

HRESULT PrimarySurface::Present(RenderTargetSurface& source, const RECT& sourceRect, const RECT& dest)
{
    LeakScope scope;
    if (!m_pOwner || !source.BindForDrawing())
        return DDERR_SURFACELOST;
    int dw = 0, dh = 0;
    m_pOwner->DrawableSize(dw, dh);
    // Primary coordinates to drawable pixels (top-down): x' = x * scale + offset.
    float sx, sy, ox, oy;
    if (m_pOwner->IsFullScreen()) {
        // The window layer maps the pointer through the same fit.
        const TPictureFit fit = FitPicture(Width(), Height(), dw, dh);
        sx = sy = fit.fScale;
        ox = static_cast<float>(fit.nLeft);
        oy = static_cast<float>(fit.nTop);
    } else {
        int wx = 0, wy = 0, ww = 1, wh = 1;
        SDL_GetWindowPosition(m_pOwner->Window(), &wx, &wy);
        SDL_GetWindowSize(m_pOwner->Window(), &ww, &wh);
        sx = static_cast<float>(dw) / std::max(ww, 1);
        sy = static_cast<float>(dh) / std::max(wh, 1);
        // In a window, primary coordinates are desktop coordinates, so the window's position is
        // taken off. With the window at x = 100 and a scale of 2 the offset is -200, and desktop x
        // 100 becomes pixel 0.
        ox = -wx * sx;
        oy = -wy * sy;
    }
    // Edges are rounded one by one, not as position plus size, so rectangles sharing an edge still
    // meet after scaling.
    const int x0 = static_cast<int>(dest.left * sx + ox + 0.5f), x1 = static_cast<int>(dest.right * sx + ox + 0.5f);
    const int y0 = static_cast<int>(dest.top * sy + oy + 0.5f), y1 = static_cast<int>(dest.bottom * sy + oy + 0.5f);
    const bool scaled =
        (x1 - x0) != (sourceRect.right - sourceRect.left) || (y1 - y0) != (sourceRect.bottom - sourceRect.top);

    GLState& gl = m_pOwner->State();
    gl.BindFramebuffer(0);
    // The scissor would cut both the clear and the copy, and a colour mask would limit the clear.
    gl.Enable(GL_SCISSOR_TEST, false);
    gl.ColorMaskAll();
    glClearColor(0, 0, 0, 1);
    // Whatever the picture does not cover becomes black, such as the bars beside a 4:3 picture.
    glClear(GL_COLOR_BUFFER_BIT);
    // Only the read side changes; drawing still goes to the window, bound above.
    GL().BindFramebuffer(GL_READ_FRAMEBUFFER, source.Framebuffer());
    // The source is stored top row first; the window's rows count from the bottom.
    GL().BlitFramebuffer(sourceRect.left, sourceRect.top, sourceRect.right, sourceRect.bottom, x0, dh - y0, x1, dh - y1,
                         GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    // Sets both bindings back to 0, in line with what the state record was told.
    GL().BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!m_overlay.empty()) {
        DrawOverlay(sx, sy, ox, oy, dw, dh);
        gl.Forget();
    }
    SDL_GL_SwapWindow(m_pOwner->Window());
    return DD_OK;
}

// Draws the queued text as blended quads over the default framebuffer. The state set here is
// forgotten afterwards, so the device sets it again before it draws.
void PrimarySurface::DrawOverlay(float sx, float sy, float ox, float oy, int dw, int dh)
{
    glViewport(0, 0, dw, dh);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Puts the origin at the top left with y growing downwards, so the mapped primary coordinates
    // serve directly as vertices.
    glOrtho(0, dw, dh, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    glDisable(GL_ALPHA_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Counting down leaves unit 0 active, the one the quads below use.
    for (int unit = GL().maxTextureUnits - 1; unit >= 0; --unit) {
        GL().ActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_GEN_S);
        glDisable(GL_TEXTURE_GEN_T);
        glDisable(GL_TEXTURE_GEN_R);
    }
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The rows in pixels are packed without gaps, so a row length left from another upload would
    // skew the text.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (const TextItem& item : m_overlay) {
        const RECT b = TextBounds(item);
        const int w = b.right - b.left, h = b.bottom - b.top;
        if (w <= 0)
            continue;
        // Starts fully transparent, so blending leaves the picture visible around the letters.
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0);
        DrawTextItem(item, pixels.data(), b);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels.data());
        const float x0 = b.left * sx + ox, x1 = b.right * sx + ox, y0 = b.top * sy + oy, y1 = b.bottom * sy + oy;
        glColor4f(1, 1, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2f(x0, y0);
        glTexCoord2f(1, 0);
        glVertex2f(x1, y0);
        glTexCoord2f(1, 1);
        glVertex2f(x1, y1);
        glTexCoord2f(0, 1);
        glVertex2f(x0, y1);
        glEnd();
    }
    glDeleteTextures(1, &texture);
    glDisable(GL_BLEND);
    // Text lasts for one Present and must be queued again for the next.
    m_overlay.clear();
}

}  // namespace d3d7
