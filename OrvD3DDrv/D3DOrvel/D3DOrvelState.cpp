// Render states, texture-stage states and fog of the renderer interface carried over to the
// device with OpenGL's values translated.
#include <cstring>

#include "OrvD3DDrv/D3DDrvColor.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// GL_NEVER to GL_ALWAYS give D3DCMP_NEVER to D3DCMP_ALWAYS; anything else 0.
DWORD CompareOf(ORVenum a_nFunc)
{
    // Both APIs list the eight comparisons in the same order, OpenGL from GL_NEVER (0x0200) and
    // Direct3D from 1, so an offset is enough: GL_LEQUAL is 0x0203 and gives 4, D3DCMP_LESSEQUAL.
    return a_nFunc >= GL_NEVER && a_nFunc <= GL_ALWAYS ? a_nFunc - GL_NEVER + 1 : 0;
}

// The D3DBLEND value of the same name; 0 for anything else.
DWORD BlendOf(ORVenum a_nFactor)
{
    switch (a_nFactor) {
    case GL_ZERO:
        return D3DBLEND_ZERO;
    case GL_ONE:
        return D3DBLEND_ONE;
    case GL_SRC_COLOR:
        return D3DBLEND_SRCCOLOR;
    case GL_ONE_MINUS_SRC_COLOR:
        return D3DBLEND_INVSRCCOLOR;
    case GL_SRC_ALPHA:
        return D3DBLEND_SRCALPHA;
    case GL_ONE_MINUS_SRC_ALPHA:
        return D3DBLEND_INVSRCALPHA;
    case GL_DST_ALPHA:
        return D3DBLEND_DESTALPHA;
    case GL_ONE_MINUS_DST_ALPHA:
        return D3DBLEND_INVDESTALPHA;
    case GL_DST_COLOR:
        return D3DBLEND_DESTCOLOR;
    case GL_ONE_MINUS_DST_COLOR:
        return D3DBLEND_INVDESTCOLOR;
    case GL_SRC_ALPHA_SATURATE:
        return D3DBLEND_SRCALPHASAT;
    default:
        return 0;
    }
}

// SetRenderState takes a DWORD, but the fog states expect the bits of a float in it. A plain cast
// would convert the value instead: 1.0f has to arrive as 0x3F800000, not as 1.
DWORD FloatBits(float a_fValue)
{
    DWORD dwBits;
    std::memcpy(&dwBits, &a_fValue, sizeof dwBits);
    return dwBits;
}

// The render state a capability switches between 1 and 0; 0 for the capabilities handled apart.
D3DRENDERSTATETYPE SwitchOf(ORVenum a_nCap)
{
    // 0 is no render state, so orvEnable and orvDisable can take it as "nothing to switch" and
    // skip the call.
    switch (a_nCap) {
    case GL_LINE_SMOOTH:
        return D3DRENDERSTATE_EDGEANTIALIAS;
    case GL_FOG:
        return D3DRENDERSTATE_FOGENABLE;
    case GL_DEPTH_TEST:
        return D3DRENDERSTATE_ZENABLE;
    case GL_NORMALIZE:
        return D3DRENDERSTATE_NORMALIZENORMALS;
    case GL_ALPHA_TEST:
        return D3DRENDERSTATE_ALPHATESTENABLE;
    case GL_BLEND:
        return D3DRENDERSTATE_ALPHABLENDENABLE;
    default:
        return static_cast<D3DRENDERSTATETYPE>(0);
    }
}

}  // namespace

void D3DOrvel::orvAlphaFunc(ORVenum func, ORVclampf ref)
{
    m_pDevice->SetRenderState(D3DRENDERSTATE_ALPHAFUNC, CompareOf(func));
    // The device compares against a byte, and the fraction is cut off, not rounded: a ref of 0.5
    // gives 127.5 and is set as 127.
    m_pDevice->SetRenderState(D3DRENDERSTATE_ALPHAREF, static_cast<DWORD>(static_cast<int>(ref * 255.0f)) & 0xFF);
}

void D3DOrvel::orvBlendFunc(ORVenum sfactor, ORVenum dfactor)
{
    m_pDevice->SetRenderState(D3DRENDERSTATE_SRCBLEND, BlendOf(sfactor));
    m_pDevice->SetRenderState(D3DRENDERSTATE_DESTBLEND, BlendOf(dfactor));
}

// The mapping below is the game's own: its data is drawn with it.
void D3DOrvel::orvCullFace(ORVenum mode)
{
    if (mode == GL_FRONT)
        m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    else if (mode == GL_BACK)
        m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
}

// Direct3D has one cull state where OpenGL has a face, a winding and a switch. This method,
// orvCullFace and the GL_CULL_FACE case of orvEnable all write it, so the last of these calls
// decides which winding is dropped.
void D3DOrvel::orvFrontFace(ORVenum mode)
{
    if (mode == GL_CW)
        m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    else if (mode == GL_CCW)
        m_pDevice->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CCW);
}

// Only these three comparisons are carried over; with any other value the depth function set
// before stays in force.
void D3DOrvel::orvDepthFunc(ORVenum func)
{
    if (func == GL_LESS)
        m_pDevice->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESS);
    else if (func == GL_EQUAL)
        m_pDevice->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_EQUAL);
    else if (func == GL_LEQUAL)
        m_pDevice->SetRenderState(D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL);
}

void D3DOrvel::orvDepthMask(ORVboolean flag)
{
    m_pDevice->SetRenderState(D3DRENDERSTATE_ZWRITEENABLE, flag & 0xFF);
}

void D3DOrvel::orvEnable(ORVenum cap)
{
    IDirect3DDevice7* const d = m_pDevice.Get();
    // Light names are consecutive, so the offset from GL_LIGHT0 is the device's light index:
    // GL_LIGHT0 + 3 switches light 3. Names past D3D7_MAX_LIGHTS fall through to the other cases.
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + D3D7_MAX_LIGHTS) {
        d->LightEnable(cap - GL_LIGHT0, TRUE);
    } else if (cap == GL_CULL_FACE) {
        // Enabling always starts with clockwise culling, so a winding picked with orvCullFace or
        // orvFrontFace has to be asked for after this call.
        d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_CW);
    } else if (cap == GL_LIGHTING) {
        d->SetRenderState(D3DRENDERSTATE_LIGHTING, 1);
        d->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 1);
        // With lighting on, the colour and alpha computed per vertex arrive as the diffuse value,
        // so stage 0 must read that. orvDisable points the same two arguments at the texture
        // factor; the two branches have to stay each other's mirror.
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    } else if (cap == GL_TEXTURE_1D || cap == GL_TEXTURE_2D) {
        // This acts on the unit chosen with orvSelectTextureUnit, whereas the lighting arguments
        // above belong to stage 0 whatever the unit.
        EnableTextureStage(true);
    } else if (const D3DRENDERSTATETYPE state = SwitchOf(cap); state != 0) {
        d->SetRenderState(state, 1);
    }
}

void D3DOrvel::orvDisable(ORVenum cap)
{
    IDirect3DDevice7* const d = m_pDevice.Get();
    if (cap >= GL_LIGHT0 && cap < GL_LIGHT0 + D3D7_MAX_LIGHTS) {
        d->LightEnable(cap - GL_LIGHT0, FALSE);
    } else if (cap == GL_CULL_FACE) {
        d->SetRenderState(D3DRENDERSTATE_CULLMODE, D3DCULL_NONE);
    } else if (cap == GL_LIGHTING) {
        // Unlit geometry takes its colour from the texture factor, which the colour calls set.
        d->SetRenderState(D3DRENDERSTATE_LIGHTING, 0);
        d->SetRenderState(D3DRENDERSTATE_SPECULARENABLE, 0);
        d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    } else if (cap == GL_TEXTURE_GEN_S || cap == GL_TEXTURE_GEN_T) {
        // Takes back what orvTexGeni set for the sphere map: no texture transform, and the
        // vertex's own first coordinate set. The stage has one setting for both coordinates, so
        // disabling either S or T ends the generation for both.
        d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
        d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    } else if (cap == GL_TEXTURE_1D || cap == GL_TEXTURE_2D) {
        EnableTextureStage(false);
    } else if (const D3DRENDERSTATETYPE state = SwitchOf(cap); state != 0) {
        d->SetRenderState(state, 0);
    }
}

void D3DOrvel::orvFogf(ORVenum pname, ORVfloat param)
{
    // All three values are floats and travel through FloatBits; other parameter names are ignored.
    if (pname == GL_FOG_DENSITY)
        m_pDevice->SetRenderState(D3DRENDERSTATE_FOGDENSITY, FloatBits(param));
    else if (pname == GL_FOG_START)
        m_pDevice->SetRenderState(D3DRENDERSTATE_FOGSTART, FloatBits(param));
    else if (pname == GL_FOG_END)
        m_pDevice->SetRenderState(D3DRENDERSTATE_FOGEND, FloatBits(param));
}

void D3DOrvel::orvFogfv(ORVenum pname, const ORVfloat* params)
{
    // The colour is the one vector parameter taken here; other names and a null pointer leave the
    // fog as it was.
    if (pname == GL_FOG_COLOR && params != nullptr)
        m_pDevice->SetRenderState(D3DRENDERSTATE_FOGCOLOR, PackColorOf(params));
}

// Exponential fog is table fog, which the device evaluates on the distance from the eye; without
// it the fog is linear vertex fog. Table fog wins over vertex fog, so the linear mode also ends
// the table mode: the last mode asked for is the one drawn.
void D3DOrvel::orvFogi(ORVenum, ORVint param)
{
    IDirect3DDevice7* const d = m_pDevice.Get();
    if (param == GL_EXP || param == GL_EXP2) {
        if (m_bTableFog)
            d->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, param == GL_EXP ? D3DFOG_EXP : D3DFOG_EXP2);
        else
            d->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
    } else if (param == GL_LINEAR) {
        d->SetRenderState(D3DRENDERSTATE_FOGTABLEMODE, D3DFOG_NONE);
        d->SetRenderState(D3DRENDERSTATE_FOGVERTEXMODE, D3DFOG_LINEAR);
    }
}

void D3DOrvel::orvHint(ORVenum target, ORVenum)
{
    // The hint's own value is ignored: whether the caller asks for the fastest or the nicest,
    // perspective correction is switched on.
    if (target == GL_PERSPECTIVE_CORRECTION_HINT)
        m_pDevice->SetRenderState(D3DRENDERSTATE_TEXTUREPERSPECTIVE, TRUE);
}

void D3DOrvel::orvPolygonMode(ORVenum face, ORVenum mode)
{
    // Direct3D 7 has a single fill mode for both faces, so a call for the front or for the back
    // changes both. Other face values return here without any change.
    if (face != GL_FRONT && face != GL_BACK)
        return;
    if (mode == GL_LINE)
        m_pDevice->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_WIREFRAME);
    else if (mode == GL_FILL)
        m_pDevice->SetRenderState(D3DRENDERSTATE_FILLMODE, D3DFILL_SOLID);
}

void D3DOrvel::orvShadeModel(ORVenum mode)
{
    if (mode == GL_FLAT)
        m_pDevice->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_FLAT);
    else if (mode == GL_SMOOTH)
        m_pDevice->SetRenderState(D3DRENDERSTATE_SHADEMODE, D3DSHADE_GOURAUD);
}

void D3DOrvel::orvTexGeni(ORVenum coord, ORVenum pname, ORVint param)
{
    // The coordinates are generated from the reflection vector in camera space, and COUNT2 makes
    // the stage's texture transform hand on two components. A call for S or for T sets up both at
    // once. Only stage 0 is affected, whatever unit is selected.
    if ((coord == GL_S || coord == GL_T) && pname == GL_TEXTURE_GEN_MODE && param == GL_SPHERE_MAP) {
        m_pDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        m_pDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    }
}

void D3DOrvel::orvGetBooleanv(ORVenum pname, ORVboolean* params)
{
    // Only the two names below are answered; for any other the caller's value is left untouched,
    // so it should be initialised before the call.
    if (params == nullptr)
        return;
    if (pname == GL_FOG) {
        // Starting from 0 makes a query the device fails to answer come out as "fog off".
        DWORD dwFog = 0;
        m_pDevice->GetRenderState(D3DRENDERSTATE_FOGENABLE, &dwFog);
        *params = dwFog != 0;
    } else if (pname == GL_CURRENT_RASTER_POSITION_VALID) {
        float position[3];
        // Without a raster position *params keeps its old value. Otherwise the test includes the
        // left and top edges and excludes the right and bottom ones: at a width of 640, x = 639.5
        // is valid and x = 640 is not.
        if (!ReadRasterPosition(position))
            return;
        // The back buffer's size: a window draws at its client size, whatever was asked for.
        *params = position[0] >= 0.0f && position[0] < static_cast<float>(m_pBackBuffer->GetWidth()) &&
                  position[1] >= 0.0f && position[1] < static_cast<float>(m_pBackBuffer->GetHeight());
    }
}
