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
    // Direct3D's comparisons start at 1, so slot 0 is only a filler. D3DCMP_LESSEQUAL is 4 and
    // finds GL_LEQUAL; values past the table always pass.
    static constexpr GLenum kFunctions[] = {GL_NEVER,   GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return cmp < 9 ? kFunctions[cmp] : GL_ALWAYS;
}

GLenum BlendFactor(DWORD blend)
{
    // Slot 0 is a filler here too: D3DBLEND_ZERO is 1 and D3DBLEND_SRCALPHA is 5. The two "both"
    // modes lie past the table, so ApplyRasterState() handles them for the source before it calls
    // this.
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

// Float states are stored as their bit pattern in a DWORD, so the bits are copied, not converted:
// 0x3F800000 gives 1.0, where a cast would give 1065353216.
float StateFloat(DWORD bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void CopyColor(const D3DCOLORVALUE& c, float out[4])
{
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// A Direct3D light as OpenGL takes it, in world space (the model-view holds the view when it is
// sent).
GLLight GLLightOf(const D3DLIGHT7& light)
{
    GLLight gl{};
    CopyColor(light.dcvAmbient, gl.ambient);
    CopyColor(light.dcvDiffuse, gl.diffuse);
    CopyColor(light.dcvSpecular, gl.specular);
    // These are OpenGL's own defaults. A cutoff of 180 means no cone, so point and directional
    // lights shine all round.
    gl.spotDirection[2] = -1.0f;
    gl.spotCutoff = 180.0f;
    gl.attenuation[0] = 1.0f;
    if (light.dltType == D3DLIGHT_DIRECTIONAL) {
        // Direct3D gives the direction the light travels; OpenGL the direction towards it.
        gl.position[0] = -light.dvDirection.x;
        gl.position[1] = -light.dvDirection.y;
        gl.position[2] = -light.dvDirection.z;
        // position[3] is still 0 from the initialiser, which is what makes the light directional
        // for OpenGL.
        return gl;
    }
    gl.position[0] = light.dvPosition.x;
    gl.position[1] = light.dvPosition.y;
    gl.position[2] = light.dvPosition.z;
    gl.position[3] = 1.0f;
    // All-zero attenuation would divide by zero; Direct3D drivers treat it as none.
    const bool none = light.dvAttenuation0 == 0.0f && light.dvAttenuation1 == 0.0f && light.dvAttenuation2 == 0.0f;
    gl.attenuation[0] = none ? 1.0f : light.dvAttenuation0;
    gl.attenuation[1] = light.dvAttenuation1;
    gl.attenuation[2] = light.dvAttenuation2;
    if (light.dltType == D3DLIGHT_SPOT) {
        gl.spotDirection[0] = light.dvDirection.x;
        gl.spotDirection[1] = light.dvDirection.y;
        gl.spotDirection[2] = light.dvDirection.z;
        // Direct3D gives the full cone angle in radians, OpenGL wants half of it in degrees: a
        // dvPhi of 1.5708 gives 45. Apart from the special 180, OpenGL accepts only 0 to 90.
        gl.spotCutoff = std::clamp(light.dvPhi * 0.5f * 57.29578f, 0.0f, 90.0f);
        gl.spotExponent = std::clamp(light.dvFalloff, 0.0f, 128.0f);
    }
    return gl;
}

}  // namespace

// Direct3D's projection gives z in [0, w] and y up, with pixel centres on whole screen
// coordinates. The target is stored top row first, so OpenGL's y runs down the screen: the
// correction flips y, maps z to [-w, w] and moves half a pixel.
void Device::ApplyTransforms(GLState& gl, const VertexLayout& layout)
{
    if (layout.transformed) {
        const float w = static_cast<float>(m_pTarget->Width()), h = static_cast<float>(m_pTarget->Height());
        // Transformed vertices are already in pixels of the whole target, so the device's viewport
        // and its depth range must not be applied to them again.
        gl.Viewport(0, 0, m_pTarget->Width(), m_pTarget->Height());
        gl.DepthRange(0.0, 1.0);
        // Maps pixels to clip space without a flip, as y runs down on both sides. For a width of
        // 640, x = 0 becomes 1/640 - 1, which the viewport turns into 0.5, the centre of the first
        // pixel. Depth 0 to 1 becomes -1 to 1.
        D3DMATRIX screen{};
        screen._11 = 2.0f / w;
        screen._22 = 2.0f / h;
        screen._33 = 2.0f;
        screen._41 = 1.0f / w - 1.0f;
        screen._42 = 1.0f / h - 1.0f;
        screen._43 = -1.0f;
        screen._44 = 1.0f;
        gl.LoadMatrix(GL_PROJECTION, ToGL(screen));
        gl.LoadMatrix(GL_MODELVIEW, ToGL(Identity()));
        return;
    }
    const D3DVIEWPORT7& vp = m_viewport;
    gl.Viewport(static_cast<GLint>(vp.dwX), static_cast<GLint>(vp.dwY), static_cast<GLsizei>(vp.dwWidth),
                static_cast<GLsizei>(vp.dwHeight));
    gl.DepthRange(vp.dvMinZ, vp.dvMaxZ);
    // Applied after the projection. The fourth row is multiplied by w, so its offsets survive the
    // perspective division: 1/width there is half a pixel on screen. Depth becomes 2z - w, taking
    // z = 0 to -w and z = w to w.
    D3DMATRIX correction{};
    correction._11 = 1.0f;
    correction._22 = -1.0f;
    correction._33 = 2.0f;
    correction._41 = 1.0f / static_cast<float>(vp.dwWidth);
    correction._42 = 1.0f / static_cast<float>(vp.dwHeight);
    correction._43 = -1.0f;
    correction._44 = 1.0f;
    gl.LoadMatrix(GL_PROJECTION, ToGL(Multiply(m_projection, correction)));
    // Vectors are rows, so the matrix applied first stands on the left. The projection is kept
    // apart because OpenGL works out lighting and eye-linear coordinates in camera space.
    gl.LoadMatrix(GL_MODELVIEW, ToGL(Multiply(m_world, m_view)));
}

void Device::ApplyLighting(GLState& gl, const VertexLayout& layout)
{
    // While colour material is on, OpenGL ignores glMaterial for the values it tracks. It is
    // switched off before the material is sent and comes back on only for vertex colours.
    gl.Enable(GL_COLOR_MATERIAL, false);
    if (!m_renderStates[D3DRENDERSTATE_LIGHTING] || layout.transformed) {
        gl.Enable(GL_LIGHTING, false);
        return;
    }
    gl.Enable(GL_LIGHTING, true);
    // Direct3D's lights are in world space; OpenGL takes them through the current model-view.
    const GLMatrix view = ToGL(m_view);
    int used = 0;
    // Enabled lights may have gaps between them, and they are packed into OpenGL's from 0 up:
    // lights 2 and 5 become GL_LIGHT0 and GL_LIGHT1. When OpenGL's lights run out, the lower
    // indices have been taken.
    for (DWORD i = 0; i < D3D7_MAX_LIGHTS && used < GLState::kLights; ++i) {
        if (!m_lightEnabled[i])
            continue;
        gl.Light(used, GLLightOf(m_lights[i]), view);
        gl.Enable(GL_LIGHT0 + static_cast<GLenum>(used), true);
        ++used;
    }
    // Turns off lights that an earlier draw may have left on.
    for (int i = used; i < GLState::kLights; ++i)
        gl.Enable(GL_LIGHT0 + static_cast<GLenum>(i), false);

    const bool specular = m_renderStates[D3DRENDERSTATE_SPECULARENABLE] != 0;
    GLMaterial material{};
    CopyColor(m_material.dcvAmbient, material.ambient);
    CopyColor(m_material.dcvDiffuse, material.diffuse);
    // OpenGL's lighting has no switch for highlights, so with specular off the material's specular
    // colour stays black.
    if (specular)
        CopyColor(m_material.dcvSpecular, material.specular);
    CopyColor(m_material.dcvEmissive, material.emission);
    material.shininess = std::clamp(m_material.dvPower, 0.0f, 128.0f);
    gl.Material(material);
    if (layout.diffuse >= 0 && m_renderStates[D3DRENDERSTATE_COLORVERTEX]) {
        // The tracked value is chosen before tracking is enabled, because enabling it at once
        // overwrites whatever material value is then selected.
        gl.ColorMaterialDiffuse();
        gl.Enable(GL_COLOR_MATERIAL, true);
    }
    float ambient[4];
    ArgbToFloats(m_renderStates[D3DRENDERSTATE_AMBIENT], ambient);
    gl.LightModel(ambient, m_renderStates[D3DRENDERSTATE_LOCALVIEWER] != 0);
}

void Device::ApplyRasterState(GLState& gl, const VertexLayout& layout)
{
    const DWORD* rs = m_renderStates;
    gl.Enable(GL_SCISSOR_TEST, false);
    gl.ColorMaskAll();

    const bool depth = rs[D3DRENDERSTATE_ZENABLE] && m_pTarget->AttachedDepth();
    gl.Enable(GL_DEPTH_TEST, depth);
    if (depth)
        gl.DepthFunc(CompareFunction(rs[D3DRENDERSTATE_ZFUNC]));
    // Sent even without a depth test, although OpenGL writes no depth while the test is off.
    gl.DepthMask(rs[D3DRENDERSTATE_ZWRITEENABLE] != 0);

    const bool alphaTest = rs[D3DRENDERSTATE_ALPHATESTENABLE] != 0;
    gl.Enable(GL_ALPHA_TEST, alphaTest);
    if (alphaTest)
        gl.AlphaFunc(CompareFunction(rs[D3DRENDERSTATE_ALPHAFUNC]), (rs[D3DRENDERSTATE_ALPHAREF] & 0xFF) / 255.0f);

    const bool blend = rs[D3DRENDERSTATE_ALPHABLENDENABLE] != 0;
    gl.Enable(GL_BLEND, blend);
    if (blend) {
        const DWORD src = rs[D3DRENDERSTATE_SRCBLEND];
        // The two "both" modes set both factors, so the destination blend state is ignored for
        // them.
        if (src == D3DBLEND_BOTHSRCALPHA)
            gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        else if (src == D3DBLEND_BOTHINVSRCALPHA)
            gl.BlendFunc(GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA);
        else
            gl.BlendFunc(BlendFactor(src), BlendFactor(rs[D3DRENDERSTATE_DESTBLEND]));
    }

    // OpenGL's y runs down the screen here, so its winding is the mirror of what the viewer
    // sees: triangles clockwise on screen are counter-clockwise to OpenGL.
    const DWORD cull = rs[D3DRENDERSTATE_CULLMODE];
    const bool culled = cull == D3DCULL_CW || cull == D3DCULL_CCW;
    gl.Enable(GL_CULL_FACE, culled);
    if (culled)
        gl.CullBack(cull == D3DCULL_CW ? GL_CW : GL_CCW);

    const DWORD fill = rs[D3DRENDERSTATE_FILLMODE];
    gl.PolygonMode(fill == D3DFILL_POINT ? GL_POINT : fill == D3DFILL_WIREFRAME ? GL_LINE : GL_FILL);
    gl.ShadeModel(rs[D3DRENDERSTATE_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    // Direct3D takes a flat triangle's colour from its first vertex, OpenGL by default from its
    // last.
    gl.ProvokingFirstVertex();
    gl.Enable(GL_DITHER, rs[D3DRENDERSTATE_DITHERENABLE] != 0);

    const bool lit = rs[D3DRENDERSTATE_LIGHTING] && !layout.transformed;
    // Vertex specular is added after texturing only when lighting is off. `lit` must match the
    // test in ApplyLighting(), which otherwise supplies the highlights itself.
    m_bColorSum = !lit && rs[D3DRENDERSTATE_SPECULARENABLE] && layout.specular >= 0;
    gl.Enable(GL_COLOR_SUM, m_bColorSum);

    // Table fog wins over vertex fog when both are set.
    const DWORD fogMode = rs[D3DRENDERSTATE_FOGTABLEMODE] != D3DFOG_NONE ? rs[D3DRENDERSTATE_FOGTABLEMODE]
                                                                         : rs[D3DRENDERSTATE_FOGVERTEXMODE];
    const bool fog = rs[D3DRENDERSTATE_FOGENABLE] && !layout.transformed && fogMode != D3DFOG_NONE;
    gl.Enable(GL_FOG, fog);
    if (fog) {
        GLFog values{};
        values.mode = fogMode == D3DFOG_EXP ? GL_EXP : fogMode == D3DFOG_EXP2 ? GL_EXP2 : GL_LINEAR;
        values.start = StateFloat(rs[D3DRENDERSTATE_FOGSTART]);
        values.end = StateFloat(rs[D3DRENDERSTATE_FOGEND]);
        values.density = StateFloat(rs[D3DRENDERSTATE_FOGDENSITY]);
        ArgbToFloats(rs[D3DRENDERSTATE_FOGCOLOR], values.color);
        gl.Fog(values);
    }
}

}  // namespace d3d7
