// Transforms, lighting and raster state of the 3-D device given to OpenGL.
#include <algorithm>
#include <cstring>

#include "platform/d3d7/Direct3D/Device.h"
#include "platform/d3d7/DirectDraw/DepthSurface.h"
#include "platform/d3d7/DirectDraw/RenderTarget.h"
#include "platform/d3d7/GL/GLApi.h"
#include "platform/d3d7/GL/GLClear.h"
#include "platform/d3d7/GL/Matrix.h"

namespace d3d7 {

namespace {

GLenum CompareFunction(DWORD cmp)
{
    static constexpr GLenum kFunctions[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return cmp < 9 ? kFunctions[cmp] : GL_ALWAYS;
}

GLenum BlendFactor(DWORD blend)
{
    static constexpr GLenum kFactors[] = {GL_ONE,
                                          GL_ZERO,
                                          GL_ONE,
                                          GL_SRC_COLOR,
                                          GL_ONE_MINUS_SRC_COLOR,
                                          GL_SRC_ALPHA,
                                          GL_ONE_MINUS_SRC_ALPHA,
                                          GL_DST_ALPHA,
                                          GL_ONE_MINUS_DST_ALPHA,
                                          GL_DST_COLOR,
                                          GL_ONE_MINUS_DST_COLOR,
                                          GL_SRC_ALPHA_SATURATE};
    return blend < 12 ? kFactors[blend] : GL_ONE;
}

float StateFloat(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

const float* Floats(const D3DCOLORVALUE& c)
{
    return &c.r;
}

void SetGLLight(GLenum id, const D3DLIGHT7& light)
{
    glLightfv(id, GL_AMBIENT, Floats(light.dcvAmbient));
    glLightfv(id, GL_DIFFUSE, Floats(light.dcvDiffuse));
    glLightfv(id, GL_SPECULAR, Floats(light.dcvSpecular));
    if (light.dltType == D3DLIGHT_DIRECTIONAL) {
        // Direct3D gives the direction the light travels; OpenGL the direction towards it.
        const float position[4] = {-light.dvDirection.x, -light.dvDirection.y, -light.dvDirection.z, 0.0f};
        glLightfv(id, GL_POSITION, position);
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        return;
    }
    const float position[4] = {light.dvPosition.x, light.dvPosition.y, light.dvPosition.z, 1.0f};
    glLightfv(id, GL_POSITION, position);
    // All-zero attenuation would divide by zero; Direct3D drivers treat it as none.
    const bool none = light.dvAttenuation0 == 0.0f && light.dvAttenuation1 == 0.0f && light.dvAttenuation2 == 0.0f;
    glLightf(id, GL_CONSTANT_ATTENUATION, none ? 1.0f : light.dvAttenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, light.dvAttenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, light.dvAttenuation2);
    if (light.dltType == D3DLIGHT_SPOT) {
        const float direction[3] = {light.dvDirection.x, light.dvDirection.y, light.dvDirection.z};
        glLightfv(id, GL_SPOT_DIRECTION, direction);
        glLightf(id, GL_SPOT_CUTOFF, std::clamp(light.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f));
        glLightf(id, GL_SPOT_EXPONENT, std::clamp(light.dvFalloff, 0.0f, 128.0f));
    } else {
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
    }
}

}  // namespace

// Direct3D's projection gives z in [0, w] and y up, with pixel centres on whole screen
// coordinates. The target is stored top row first, so OpenGL's y runs down the screen: the
// correction flips y, maps z to [-w, w] and moves half a pixel.
void Device::ApplyTransforms(const VertexLayout& layout)
{
    glMatrixMode(GL_PROJECTION);
    if (layout.transformed) {
        const float w = static_cast<float>(m_pTarget->Width()), h = static_cast<float>(m_pTarget->Height());
        glViewport(0, 0, m_pTarget->Width(), m_pTarget->Height());
        glDepthRange(0.0, 1.0);
        D3DMATRIX screen{};
        screen._11 = 2.0f / w;
        screen._22 = 2.0f / h;
        screen._33 = 2.0f;
        screen._41 = 1.0f / w - 1.0f;
        screen._42 = 1.0f / h - 1.0f;
        screen._43 = -1.0f;
        screen._44 = 1.0f;
        glLoadMatrixf(&screen._11);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        return;
    }
    const D3DVIEWPORT7& vp = m_viewport;
    glViewport(static_cast<GLint>(vp.dwX), static_cast<GLint>(vp.dwY), static_cast<GLsizei>(vp.dwWidth),
               static_cast<GLsizei>(vp.dwHeight));
    glDepthRange(vp.dvMinZ, vp.dvMaxZ);
    D3DMATRIX correction{};
    correction._11 = 1.0f;
    correction._22 = -1.0f;
    correction._33 = 2.0f;
    correction._41 = 1.0f / static_cast<float>(vp.dwWidth);
    correction._42 = 1.0f / static_cast<float>(vp.dwHeight);
    correction._43 = -1.0f;
    correction._44 = 1.0f;
    // Row-vector matrices loaded as OpenGL's column-major ones are the same transform.
    const D3DMATRIX projection = Multiply(m_projection, correction);
    glLoadMatrixf(&projection._11);
    glMatrixMode(GL_MODELVIEW);
    const D3DMATRIX modelView = Multiply(m_world, m_view);
    glLoadMatrixf(&modelView._11);
}

void Device::ApplyLighting(const VertexLayout& layout)
{
    glDisable(GL_COLOR_MATERIAL);
    if (!m_renderStates[D3DRENDERSTATE_LIGHTING] || layout.transformed) {
        glDisable(GL_LIGHTING);
        return;
    }
    glEnable(GL_LIGHTING);
    // Direct3D's lights are in world space; OpenGL takes them through the current model-view.
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(&m_view._11);
    constexpr int maxLights = 8;  // every OpenGL has at least eight
    int used = 0;
    for (DWORD i = 0; i < D3D7_MAX_LIGHTS && used < maxLights; ++i) {
        if (!m_lightEnabled[i])
            continue;
        SetGLLight(GL_LIGHT0 + used, m_lights[i]);
        glEnable(GL_LIGHT0 + used);
        ++used;
    }
    for (int i = used; i < maxLights; ++i)
        glDisable(GL_LIGHT0 + i);

    static constexpr float kBlack[4] = {0, 0, 0, 0};
    const bool specular = m_renderStates[D3DRENDERSTATE_SPECULARENABLE] != 0;
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Floats(m_material.dcvAmbient));
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, Floats(m_material.dcvDiffuse));
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular ? Floats(m_material.dcvSpecular) : kBlack);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, Floats(m_material.dcvEmissive));
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m_material.dvPower, 0.0f, 128.0f));
    if (layout.diffuse >= 0 && m_renderStates[D3DRENDERSTATE_COLORVERTEX]) {
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
    }
    float ambient[4];
    ArgbToFloats(m_renderStates[D3DRENDERSTATE_AMBIENT], ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, m_renderStates[D3DRENDERSTATE_LOCALVIEWER] ? GL_TRUE : GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

void Device::ApplyRasterState(const VertexLayout& layout)
{
    const DWORD* rs = m_renderStates;
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    if (rs[D3DRENDERSTATE_ZENABLE] && m_pTarget->AttachedDepth()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareFunction(rs[D3DRENDERSTATE_ZFUNC]));
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);

    if (rs[D3DRENDERSTATE_ALPHATESTENABLE]) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(CompareFunction(rs[D3DRENDERSTATE_ALPHAFUNC]), (rs[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);
    } else {
        glDisable(GL_ALPHA_TEST);
    }

    if (rs[D3DRENDERSTATE_ALPHABLENDENABLE]) {
        glEnable(GL_BLEND);
        const DWORD src = rs[D3DRENDERSTATE_SRCBLEND];
        if (src == D3DBLEND_BOTHSRCALPHA)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else if (src == D3DBLEND_BOTHINVSRCALPHA)
            glBlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        else
            glBlendFunc(BlendFactor(src), BlendFactor(rs[D3DRENDERSTATE_DESTBLEND]));
    } else {
        glDisable(GL_BLEND);
    }

    // OpenGL's y runs down the screen here, so its winding is the mirror of what the viewer
    // sees: triangles clockwise on screen are counter-clockwise to OpenGL.
    const DWORD cull = rs[D3DRENDERSTATE_CULLMODE];
    if (cull == D3DCULL_CW || cull == D3DCULL_CCW) {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(cull == D3DCULL_CW ? GL_CW : GL_CCW);
    } else {
        glDisable(GL_CULL_FACE);
    }

    const DWORD fill = rs[D3DRENDERSTATE_FILLMODE];
    glPolygonMode(GL_FRONT_AND_BACK, fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    glShadeModel(rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    if (GL().ProvokingVertex)
        GL().ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    if (rs[D3DRENDERSTATE_DITHERENABLE])
        glEnable(GL_DITHER);
    else
        glDisable(GL_DITHER);

    const bool lit = rs[D3DRENDERSTATE_LIGHTING] && !layout.transformed;
    if (!lit && rs[D3DRENDERSTATE_SPECULARENABLE] && layout.specular >= 0)
        glEnable(GL_COLOR_SUM);
    else
        glDisable(GL_COLOR_SUM);

    const DWORD fogMode = rs[D3DRENDERSTATE_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRENDERSTATE_FOGTABLEMODE]
                                                                         : rs[D3DRENDERSTATE_FOGVERTEXMODE];
    if (rs[D3DRENDERSTATE_FOGENABLE] && !layout.transformed && fogMode != D3DFOG_NONE) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, fogMode == D3DFOG_EXP ? GL_EXP : fogMode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR);
        glFogf(GL_FOG_START, StateFloat(rs[D3DRENDERSTATE_FOGSTART]));
        glFogf(GL_FOG_END, StateFloat(rs[D3DRENDERSTATE_FOGEND]));
        glFogf(GL_FOG_DENSITY, StateFloat(rs[D3DRENDERSTATE_FOGDENSITY]));
        float color[4];
        ArgbToFloats(rs[D3DRENDERSTATE_FOGCOLOR], color);
        glFogfv(GL_FOG_COLOR, color);
    } else {
        glDisable(GL_FOG);
    }
}

}  // namespace d3d7
