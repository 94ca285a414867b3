/*
 * Keeps the device's state and clears its target. The setters check their arguments and copy the
 * values into members, and the getters copy them out again; neither calls OpenGL, so state can be
 * set while the target can't be bound. Drawing works from the same members, so a change takes
 * effect with the next draw. Clear and EndScene are the two that issue OpenGL commands here, and
 * both bind the target first. A setter that refuses its arguments leaves the earlier state in
 * place.
 */
#include "platform/d3d7/Direct3D/Device.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d7/Direct3D/Direct3D.h"
#include "platform/d3d7/DirectDraw/DepthSurface.h"
#include "platform/d3d7/DirectDraw/DirectDraw.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/DirectDraw/TextureSurface.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/d3d7/GL/GLClear.h"
#include "platform/d3d7/GL/Matrix.h"
#include "platform/win32/Win32LeakScope.h"

namespace d3d7 {

namespace {

// Render states are stored as DWORDs, so a float goes in by its bit pattern and not by its value:
// 1.0f becomes 0x3F800000. Copying the bytes avoids reading a float through a pointer of another
// type.
DWORD FloatBits(float value)
{
    DWORD bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

// Starts with identity matrices, a viewport over the whole target and a depth range of 0 to 1. The
// target is set in the initialiser list because the body, and SetDefaultStates after it, read from
// it.
Device::Device(Direct3D* direct3d, RenderTargetSurface* target)
    : m_pDirect3D(direct3d), m_pTargetRoot(target->Root()), m_pTarget(target)
{
    m_world = m_view = m_projection = Identity();
    for (D3DMATRIX& m : m_textureMatrices)
        m = Identity();
    m_viewport = {0, 0, static_cast<DWORD>(target->Width()), static_cast<DWORD>(target->Height()), 0.0f, 1.0f};
    SetDefaultStates();
}

// Defined here, where the surface classes are complete; the header only declares them, and the
// ComPtr members need the full types to release what they hold.
Device::~Device() = default;

// Sets the defaults that aren't zero. The rest keep the zeros from the member initialisers, which
// also suits float states: the bits of 0.0f are 0.
void Device::SetDefaultStates()
{
    DWORD* rs = m_renderStates;
    rs[D3DRENDERSTATE_TEXTUREPERSPECTIVE] = TRUE;
    // Looked up once, when the device is made. A Z buffer attached later doesn't turn the test on;
    // the caller must then set this state.
    rs[D3DRENDERSTATE_ZENABLE] = m_pTarget->AttachedDepth() ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRENDERSTATE_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRENDERSTATE_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRENDERSTATE_ZWRITEENABLE] = TRUE;
    rs[D3DRENDERSTATE_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRENDERSTATE_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRENDERSTATE_CULLMODE] = D3DCULL_CCW;
    rs[D3DRENDERSTATE_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRENDERSTATE_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRENDERSTATE_FOGEND] = FloatBits(1.0f);
    rs[D3DRENDERSTATE_FOGDENSITY] = FloatBits(1.0f);
    rs[D3DRENDERSTATE_TEXTUREFACTOR] = 0xFFFFFFFF;
    rs[D3DRENDERSTATE_LIGHTING] = TRUE;
    rs[D3DRENDERSTATE_COLORVERTEX] = TRUE;
    rs[D3DRENDERSTATE_LOCALVIEWER] = TRUE;
    for (DWORD stage = 0; stage < D3D7_MAX_STAGES; ++stage) {
        DWORD* ts = m_stageStates[stage];
        // Stage 0 multiplies the texture with the current colour and takes its alpha from the
        // texture, while the later stages are off. One texture on stage 0 therefore works without
        // any stage state being set.
        ts[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        // By default each stage reads the coordinate set of its own number.
        ts[D3DTSS_TEXCOORDINDEX] = stage;
        ts[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
        ts[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
        ts[D3DTSS_MAGFILTER] = D3DTFG_POINT;
        ts[D3DTSS_MINFILTER] = D3DTFN_POINT;
        ts[D3DTSS_MIPFILTER] = D3DTFP_NONE;
        ts[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    }
}

// The description is built afresh on each call, so the limits may differ before and after an
// OpenGL context exists.
HRESULT Device::GetCaps(D3DDEVICEDESC7* desc)
{
    if (!desc)
        return DDERR_INVALIDPARAMS;
    *desc = DescribeDevice();
    return D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D7** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    m_pDirect3D.CopyTo(out);
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirectDrawSurface7** out)
{
    if (!out)
        return DDERR_INVALIDPARAMS;
    // The target is kept as a raw pointer, so a temporary ComPtr is made to hand it out in the
    // same way as the other objects.
    ComPtr<IDirectDrawSurface7>(m_pTarget).CopyTo(out);
    return D3D_OK;
}

// The scene is just a flag that keeps the Begin and End calls paired. Neither Clear nor the draw
// calls look at it.
HRESULT Device::BeginScene()
{
    if (m_bInScene)
        return D3DERR_SCENE_IN_SCENE;
    m_bInScene = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    LeakScope scope;
    if (!m_bInScene)
        return D3DERR_SCENE_NOT_IN_SCENE;
    // The flag falls before the bind, so the scene ends with D3D_OK even if the target can't be
    // bound and the flush is left out.
    m_bInScene = false;
    if (m_pTarget->BindForDrawing())
        glFlush();
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, D3DRECT* rects, DWORD flags, D3DCOLOR color, D3DVALUE z, DWORD stencil)
{
    LeakScope scope;
    // With a count of 0 the rectangles are ignored and the whole viewport is cleared.
    if (count && !rects)
        return DDERR_INVALIDPARAMS;
    // Binding comes before everything that touches OpenGL, since the calls below act on whatever
    // is bound.
    if (!m_pTarget->BindForDrawing())
        return DDERR_SURFACELOST;
    if (m_pTarget->IsLocked())
        return DDERR_SURFACEBUSY;
    DepthSurface* depth = m_pTarget->AttachedDepth();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET)
        mask |= GL_COLOR_BUFFER_BIT;
    // Without a Z buffer the depth and stencil parts have nothing to clear.
    if ((flags & D3DCLEAR_ZBUFFER) && depth)
        mask |= GL_DEPTH_BUFFER_BIT;
    if ((flags & D3DCLEAR_STENCIL) && depth && depth->HasStencil())
        mask |= GL_STENCIL_BUFFER_BIT;
    // Asking for parts the target doesn't have counts as success, before any OpenGL state is
    // changed.
    if (!mask)
        return D3D_OK;
    GLState& gl = m_pTarget->Owner()->State();
    // glClear obeys the write masks. If the last draw had depth writes off, the depth clear would
    // do nothing, so the depth mask is opened, through the state record so that the record stays
    // true. The stencil mask is opened as well.
    gl.DepthMask(true);
    glStencilMask(0xFF);
    float clearColor[4];
    ArgbToFloats(color, clearColor);
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    // Depth is held to 0..1, and the stencil value below is cut to its low 8 bits: 0x1FF clears to
    // 0xFF.
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glClearStencil(static_cast<GLint>(stencil & 0xFF));
    // The viewport's edges in signed form, to match the rectangles, which may start at negative
    // positions.
    const LONG vx0 = static_cast<LONG>(m_viewport.dwX), vy0 = static_cast<LONG>(m_viewport.dwY);
    const LONG vx1 = vx0 + static_cast<LONG>(m_viewport.dwWidth), vy1 = vy0 + static_cast<LONG>(m_viewport.dwHeight);
    const D3DRECT whole{vx0, vy0, vx1, vy1};
    const DWORD n = count ? count : 1;
    for (DWORD i = 0; i < n; ++i) {
        const D3DRECT& r = count ? rects[i] : whole;
        // Each rectangle is cut to the viewport, with right and bottom exclusive. In a 640x480
        // viewport at the origin, (600, 400)-(700, 500) becomes (600, 400)-(640, 480).
        const LONG x0 = std::max(r.x1, vx0), y0 = std::max(r.y1, vy0);
        const LONG x1 = std::min(r.x2, vx1), y1 = std::min(r.y2, vy1);
        // A rectangle wholly outside the viewport, or empty to begin with, is skipped without
        // failing the call.
        if (x0 >= x1 || y0 >= y1)
            continue;
        ClearRect(gl, {x0, y0, x1, y1}, mask);
    }
    return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix)
{
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    switch (type) {
    case D3DTRANSFORMSTATE_WORLD:
        m_world = *matrix;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        m_view = *matrix;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        m_projection = *matrix;
        return D3D_OK;
    default:
        // The texture transforms are numbered in a row, so the distance from TEXTURE0 is the
        // stage: TEXTURE2 is stored at index 2.
        if (type >= D3DTRANSFORMSTATE_TEXTURE0 && type <= D3DTRANSFORMSTATE_TEXTURE7) {
            m_textureMatrices[type - D3DTRANSFORMSTATE_TEXTURE0] = *matrix;
            return D3D_OK;
        }
        return DDERR_INVALIDPARAMS;
    }
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE type, D3DMATRIX* matrix)
{
    if (!matrix)
        return DDERR_INVALIDPARAMS;
    switch (type) {
    case D3DTRANSFORMSTATE_WORLD:
        *matrix = m_world;
        return D3D_OK;
    case D3DTRANSFORMSTATE_VIEW:
        *matrix = m_view;
        return D3D_OK;
    case D3DTRANSFORMSTATE_PROJECTION:
        *matrix = m_projection;
        return D3D_OK;
    default:
        if (type >= D3DTRANSFORMSTATE_TEXTURE0 && type <= D3DTRANSFORMSTATE_TEXTURE7) {
            *matrix = m_textureMatrices[type - D3DTRANSFORMSTATE_TEXTURE0];
            return D3D_OK;
        }
        return DDERR_INVALIDPARAMS;
    }
}

// Direct3D multiplies row vectors from the left, so the matrix applied first stands first.
// Changing the order would give another transform.
D3DMATRIX Device::CombinedTransform() const
{
    return Multiply(Multiply(m_world, m_view), m_projection);
}

HRESULT Device::SetViewport(D3DVIEWPORT7* viewport)
{
    // The sums are made in 64 bits because 32 could wrap: an X of 0xFFFFFFFF with a width of 2
    // would come out as 1 and pass. The depth test is written as a negated "in range", so that a
    // NaN, for which each comparison is false, is refused too.
    if (!viewport || viewport->dwWidth == 0 || viewport->dwHeight == 0 ||
        static_cast<uint64_t>(viewport->dwX) + viewport->dwWidth > static_cast<uint64_t>(m_pTarget->Width()) ||
        static_cast<uint64_t>(viewport->dwY) + viewport->dwHeight > static_cast<uint64_t>(m_pTarget->Height()) ||
        !(viewport->dvMinZ >= 0.0f && viewport->dvMaxZ <= 1.0f && viewport->dvMinZ <= viewport->dvMaxZ))
        return DDERR_INVALIDPARAMS;
    m_viewport = *viewport;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT7* viewport)
{
    if (!viewport)
        return DDERR_INVALIDPARAMS;
    *viewport = m_viewport;
    return D3D_OK;
}

HRESULT Device::SetMaterial(D3DMATERIAL7* material)
{
    if (!material)
        return DDERR_INVALIDPARAMS;
    m_material = *material;
    return D3D_OK;
}

HRESULT Device::GetMaterial(D3DMATERIAL7* material)
{
    if (!material)
        return DDERR_INVALIDPARAMS;
    *material = m_material;
    return D3D_OK;
}

// The type test relies on point, spot and directional being consecutive values. Setting a light
// doesn't switch it on; LightEnable does that separately.
HRESULT Device::SetLight(DWORD index, D3DLIGHT7* light)
{
    if (!light || index >= D3D7_MAX_LIGHTS || light->dltType < D3DLIGHT_POINT || light->dltType > D3DLIGHT_DIRECTIONAL)
        return DDERR_INVALIDPARAMS;
    m_lights[index] = *light;
    m_lightSet[index] = true;
    return D3D_OK;
}

// An index that was neither set nor passed to LightEnable is an error here, whereas GetLightEnable
// answers FALSE for it.
HRESULT Device::GetLight(DWORD index, D3DLIGHT7* light)
{
    if (!light || index >= D3D7_MAX_LIGHTS || !m_lightSet[index])
        return DDERR_INVALIDPARAMS;
    *light = m_lights[index];
    return D3D_OK;
}

HRESULT Device::LightEnable(DWORD index, BOOL enable)
{
    if (index >= D3D7_MAX_LIGHTS)
        return DDERR_INVALIDPARAMS;
    // This happens on disabling as well, so after any successful LightEnable the index counts as
    // set and GetLight finds it.
    if (!m_lightSet[index]) {
        // A light enabled before it was set is a white directional light along +z.
        D3DLIGHT7 light{};
        light.dltType = D3DLIGHT_DIRECTIONAL;
        light.dcvDiffuse = {{1.0f}, {1.0f}, {1.0f}, {0.0f}};
        light.dvDirection = {{0.0f}, {0.0f}, {1.0f}};
        m_lights[index] = light;
        m_lightSet[index] = true;
    }
    m_lightEnabled[index] = enable != FALSE;
    return D3D_OK;
}

HRESULT Device::GetLightEnable(DWORD index, BOOL* enabled)
{
    if (!enabled || index >= D3D7_MAX_LIGHTS)
        return DDERR_INVALIDPARAMS;
    *enabled = m_lightEnabled[index] ? TRUE : FALSE;
    return D3D_OK;
}

// Just the index is checked, as it addresses the array. The value is stored as it comes, and float
// states are expected as bit patterns.
HRESULT Device::SetRenderState(D3DRENDERSTATETYPE type, DWORD value)
{
    if (type >= D3D7_RENDERSTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    m_renderStates[type] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE type, DWORD* value)
{
    if (!value || type >= D3D7_RENDERSTATE_COUNT)
        return DDERR_INVALIDPARAMS;
    *value = m_renderStates[type];
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirectDrawSurface7* texture)
{
    if (stage >= D3D7_MAX_STAGES)
        return DDERR_INVALIDPARAMS;
    auto* surface = static_cast<Surface*>(texture);
    // A null texture is let through and empties the stage. Anything else must be a texture before
    // the cast below.
    if (surface && surface->Kind() != SurfaceKind::Texture)
        return DDERR_INVALIDPARAMS;
    // The ComPtr holds a reference, so a bound texture lives on if the caller releases it;
    // replacing it drops that hold.
    m_textures[stage] = ComPtr<TextureSurface>(static_cast<TextureSurface*>(surface));
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirectDrawSurface7** out)
{
    if (!out || stage >= D3D7_MAX_STAGES)
        return DDERR_INVALIDPARAMS;
    m_textures[stage].CopyTo(out);
    return D3D_OK;
}

// Both indices are checked, since together they address one flat block: a type too large would
// land in the next stage's states.
HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    if (stage >= D3D7_MAX_STAGES || type >= D3D7_TSS_COUNT)
        return DDERR_INVALIDPARAMS;
    m_stageStates[stage][type] = value;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (!value || stage >= D3D7_MAX_STAGES || type >= D3D7_TSS_COUNT)
        return DDERR_INVALIDPARAMS;
    *value = m_stageStates[stage][type];
    return D3D_OK;
}

}  // namespace d3d7
