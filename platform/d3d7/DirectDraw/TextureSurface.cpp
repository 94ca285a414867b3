/*
 * Keeps each mip level of a texture in system memory in the surface's own format and copies them
 * to an OpenGL texture when drawing needs it. Locks and blits work on level 0 in memory and set
 * m_bChanged; FilterDown derives the smaller levels from a larger one. Prepare then creates the GL
 * texture on first use and uploads the levels if anything changed. Because of this, changing
 * pixels needs no GL context, and several changes between two draws cost one upload.
 */
#include "platform/d3d7/DirectDraw/TextureSurface.h"

#include <algorithm>

#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

TextureSurface::TextureSurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format)
    : Surface(owner, SurfaceKind::Texture, desc, format)
{}

TextureSurface::~TextureSurface()
{
    // Called from here because the base destructor can't reach this override.
    ReleaseGL();
}

HRESULT TextureSurface::Create(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format, int levels,
                               TextureSurface** out)
{
    auto surface = ComPtr<TextureSurface>::Attach(new TextureSurface(owner, desc, format));
    // Needs at least one level, since locks and blits use level 0. The levels start zeroed and no
    // GL call is made, so no context has to be current.
    surface->m_levels.resize(static_cast<size_t>(levels));
    for (int i = 0; i < levels; ++i)
        surface->m_levels[static_cast<size_t>(i)].assign(
            static_cast<size_t>(surface->LevelPitch(i)) * surface->LevelHeight(i), 0);
    *out = surface.Detach();
    return DD_OK;
}

int TextureSurface::LevelWidth(int level) const
{
    // Each level halves the size, but never below 1: for 256x64, level 7 is 2x1.
    return std::max(1, Width() >> level);
}
int TextureSurface::LevelHeight(int level) const
{
    return std::max(1, Height() >> level);
}

void TextureSurface::FilterDown(int level, bool linear)
{
    const PixelFormat format = Format();
    const int bytes = BytesPerPixel(format);
    // Each level is made from the one just above it, so the order from large to small matters.
    // Levels up to the given one stay as they are.
    for (int dst = level + 1; dst < Levels(); ++dst) {
        const int sw = LevelWidth(dst - 1), sh = LevelHeight(dst - 1);
        const int dw = LevelWidth(dst), dh = LevelHeight(dst);
        const uint8_t* src = LevelData(dst - 1);
        uint8_t* out = LevelData(dst);
        for (int y = 0; y < dh; ++y) {
            for (int x = 0; x < dw; ++x) {
                // Clamping handles a side that is already 1: with sw 1, both x0 and x1 are 0 and
                // the same column is used twice.
                const int x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
                const int y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
                uint32_t argb;
                if (!linear) {
                    // Without filtering the top left texel of each 2x2 block is kept.
                    argb = TexelToArgb(format, src + (y0 * sw + x0) * bytes);
                } else {
                    const uint32_t t[4] = {TexelToArgb(format, src + (y0 * sw + x0) * bytes),
                                           TexelToArgb(format, src + (y0 * sw + x1) * bytes),
                                           TexelToArgb(format, src + (y1 * sw + x0) * bytes),
                                           TexelToArgb(format, src + (y1 * sw + x1) * bytes)};
                    argb = 0;
                    for (int shift = 0; shift < 32; shift += 8) {
                        // Starting at 2 rounds the average to the nearest value: 0, 0, 1, 1 gives
                        // 4 / 4 = 1. Four times 255 gives 1022 / 4 = 255, so no channel spills
                        // into the next.
                        uint32_t sum = 2;
                        for (uint32_t texel : t)
                            sum += (texel >> shift) & 0xFF;
                        argb |= (sum / 4) << shift;
                    }
                }
                ArgbToTexel(format, argb, out + (y * dw + x) * bytes);
            }
        }
    }
    m_bChanged = true;
}

unsigned TextureSurface::Prepare(GLState& gl, int unit)
{
    LeakScope scope;
    // A lost surface yields name 0. Otherwise the caller must already have made the context
    // current, as this method does not.
    if (!m_pOwner)
        return 0;
    if (!m_texture) {
        glGenTextures(1, &m_texture);
        m_bChanged = true;
        m_bAllocated = false;
        // A new GL texture has default sampling settings, so the remembered ones are reset to -1,
        // meaning none applied.
        appliedFilter[0] = appliedFilter[1] = appliedFilter[2] = -1;
        appliedAddress[0] = appliedAddress[1] = -1;
    }
    gl.BindTexture(unit, m_texture);
    if (m_bChanged) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        // OpenGL expects a chain down to 1x1 by default; a shorter one would be incomplete for
        // mipmap filters without this limit.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, Levels() - 1);
        std::vector<uint32_t> argb;
        for (int level = 0; level < Levels(); ++level) {
            const int w = LevelWidth(level), h = LevelHeight(level);
            // Levels only get smaller, so the buffer allocated for the first one serves the rest.
            argb.resize(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y)
                RowToArgb(Format(), LevelData(level) + static_cast<size_t>(y) * LevelPitch(level),
                          &argb[static_cast<size_t>(y) * w], w);
            // Storage once; a texture changed every frame (movies, atlases) is refilled in place.
            if (m_bAllocated)
                glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
            else
                glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                             argb.data());
        }
        m_bChanged = false;
        m_bAllocated = true;
    }
    return m_texture;
}

void TextureSurface::ReleaseGL()
{
    LeakScope scope;
    if (m_texture && m_pOwner && m_pOwner->MakeCurrent()) {
        glDeleteTextures(1, &m_texture);
        m_pOwner->State().ForgetTexture(m_texture);
    }
    // Only the GL copy goes; the levels in memory remain.
    m_texture = 0;
}

// Hands out level 0 itself instead of a copy. The read flag makes no difference, as the current
// pixels are there anyway.
HRESULT TextureSurface::MapMemory(bool, uint8_t** bits, LONG* pitch)
{
    *bits = LevelData(0);
    *pitch = LevelPitch(0);
    return DD_OK;
}

HRESULT TextureSurface::UnmapMemory(bool written)
{
    // The caller wrote straight into level 0, so marking it for the next Prepare is enough. The
    // smaller levels are not rebuilt here; that takes a call to FilterDown.
    if (written)
        m_bChanged = true;
    return DD_OK;
}

HRESULT TextureSurface::ReadArgb(const RECT& rect, uint32_t* pixels)
{
    const int w = rect.right - rect.left;
    const int bytes = BytesPerPixel(Format());
    // The source offset is within the full level, while the output is packed to the rectangle's
    // width and starts at its top row.
    for (int y = rect.top; y < rect.bottom; ++y)
        RowToArgb(Format(), LevelData(0) + static_cast<size_t>(y) * LevelPitch(0) + rect.left * bytes,
                  pixels + static_cast<size_t>(y - rect.top) * w, w);
    return DD_OK;
}

HRESULT TextureSurface::WriteArgb(const RECT& rect, const uint32_t* pixels)
{
    const int w = rect.right - rect.left;
    const int bytes = BytesPerPixel(Format());
    for (int y = rect.top; y < rect.bottom; ++y)
        RowFromArgb(Format(), pixels + static_cast<size_t>(y - rect.top) * w,
                    LevelData(0) + static_cast<size_t>(y) * LevelPitch(0) + rect.left * bytes, w);
    m_bChanged = true;
    return DD_OK;
}

}  // namespace d3d7
