// A texture (internal): its mip levels in system memory in the surface's own format, copied
// to an OpenGL texture (A8R8G8B8) when first drawn with after a change.
#pragma once

#include "platform/d3d7/DirectDraw/Surface.h"
#include "platform/d3d7/GL/GLState.h"

namespace d3d7 {

class TextureSurface final : public Surface {
public:
    static HRESULT Create(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format, int levels,
                          TextureSurface** out);

    int Levels() const { return static_cast<int>(m_levels.size()); }
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    int LevelPitch(int level) const { return LevelWidth(level) * BytesPerPixel(Format()); }
    uint8_t* LevelData(int level) { return m_levels[static_cast<size_t>(level)].data(); }
    // Rebuilds every level below `level` from it, averaging 2 x 2 texels or taking one.
    void FilterDown(int level, bool linear);
    void MarkChanged() { m_bChanged = true; }

    // The OpenGL texture, bound on the unit (which is left active) and brought up to date; needs
    // the owner's context current. 0 when lost.
    unsigned Prepare(GLState& gl, int unit);
    // The sampler values last given to the OpenGL texture, so that they are set only on change.
    int appliedFilter[3] = {-1, -1, -1};
    int appliedAddress[2] = {-1, -1};

    HRESULT ReadArgb(const RECT& rect, uint32_t* pixels) override;
    HRESULT WriteArgb(const RECT& rect, const uint32_t* pixels) override;

private:
    TextureSurface(DirectDraw* owner, const DDSURFACEDESC2& desc, PixelFormat format);
    ~TextureSurface() override;
    void ReleaseGL() override;
    HRESULT MapMemory(bool read, uint8_t** bits, LONG* pitch) override;
    HRESULT UnmapMemory(bool written) override;

    std::vector<std::vector<uint8_t>> m_levels;
    unsigned m_texture = 0;
    bool m_bChanged = true;
    bool m_bAllocated = false;  // the GL texture has storage for every level
};

}  // namespace d3d7
