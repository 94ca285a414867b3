// Capabilities, bindings, texture units, matrices and raster state of the context as last sent.
#include "platform/d3d7/GL/GLState.h"

#include <initializer_list>

namespace d3d7 {

namespace {

// The place of a capability in the record, or -1 for one it does not keep.
int CapIndex(GLenum a_cap)
{
    switch (a_cap) {
    case GL_DEPTH_TEST:
        return 0;
    case GL_ALPHA_TEST:
        return 1;
    case GL_SCISSOR_TEST:
        return 2;
    case GL_BLEND:
        return 3;
    case GL_CULL_FACE:
        return 4;
    case GL_LIGHTING:
        return 5;
    case GL_COLOR_MATERIAL:
        return 6;
    case GL_FOG:
        return 7;
    case GL_DITHER:
        return 8;
    case GL_COLOR_SUM:
        return 9;
    default:
        // Lights follow the ten fixed places: GL_LIGHT3 gives 13, and GL_LIGHT7 gives 17, the last
        // of the kCaps places.
        return a_cap >= GL_LIGHT0 && a_cap < GL_LIGHT0 + GLState::kLights ? 10 + static_cast<int>(a_cap - GL_LIGHT0)
                                                                          : -1;
    }
}

// The place within a unit's row of five in unitCaps, or -1, which makes EnableOnUnit ignore the
// capability.
int UnitCapIndex(GLenum a_cap)
{
    switch (a_cap) {
    case GL_TEXTURE_1D:
        return 0;
    case GL_TEXTURE_2D:
        return 1;
    case GL_TEXTURE_GEN_S:
        return 2;
    case GL_TEXTURE_GEN_T:
        return 3;
    case GL_TEXTURE_GEN_R:
        return 4;
    default:
        return -1;
    }
}

void Switch(GLenum a_cap, bool a_bOn)
{
    if (a_bOn)
        glEnable(a_cap);
    else
        glDisable(a_cap);
}

// Writes to whichever unit is active, so the caller selects it first. Only two sources are sent: a
// function that reads a third would use what the context already holds there.
void SendCombiner(bool a_bAlpha, const GLCombiner& a_combiner)
{
    glTexEnvi(GL_TEXTURE_ENV, a_bAlpha ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, a_combiner.function);
    glTexEnvi(GL_TEXTURE_ENV, a_bAlpha ? GL_SRC0_ALPHA : GL_SRC0_RGB, a_combiner.source0);
    glTexEnvi(GL_TEXTURE_ENV, a_bAlpha ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB, a_combiner.operand0);
    glTexEnvi(GL_TEXTURE_ENV, a_bAlpha ? GL_SRC1_ALPHA : GL_SRC1_RGB, a_combiner.source1);
    glTexEnvi(GL_TEXTURE_ENV, a_bAlpha ? GL_OPERAND1_ALPHA : GL_OPERAND1_RGB, a_combiner.operand1);
    glTexEnvf(GL_TEXTURE_ENV, a_bAlpha ? GL_ALPHA_SCALE : GL_RGB_SCALE, a_combiner.scale);
}

constexpr GLMatrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

}  // namespace

// Sends nothing itself; with no value known, the next call of each setter goes through to OpenGL.
void GLState::Forget()
{
    m_values = Values{};
}

void GLState::ForgetTexture(GLuint a_name)
{
    // OpenGL may hand a deleted name out again. If the record kept it, binding the new texture of
    // that name would be skipped as already done.
    for (SentValue<GLuint>& texture : m_values.textures)
        if (texture.Is(a_name))
            texture.Forget();
}

// Only the texture names are dropped. The recorded active unit is kept, so code that also changed
// that needs Forget.
void GLState::ForgetTextureBindings()
{
    for (SentValue<GLuint>& texture : m_values.textures)
        texture.Forget();
}

void GLState::ForgetFramebuffer(GLuint a_framebuffer)
{
    // Deleting the bound framebuffer puts the binding back to 0, so the record would be wrong; a
    // different framebuffer held here is unaffected.
    if (m_values.framebuffer.Is(a_framebuffer))
        m_values.framebuffer.Forget();
}

void GLState::Enable(GLenum a_cap, bool a_bOn)
{
    const int index = CapIndex(a_cap);
    if (index < 0) {
        Switch(a_cap, a_bOn);
        return;
    }
    // The old value has to be examined before Change overwrites it. Switching colour material on,
    // or off from on or unknown, drops the material record; off when already known off keeps it.
    SentValue<bool>& cap = m_values.caps[static_cast<size_t>(index)];
    // While colour material is on, the material's diffuse colour follows the current colour.
    if (a_cap == GL_COLOR_MATERIAL && (a_bOn || !cap.Is(false)))
        m_values.material.Forget();
    if (cap.Change(a_bOn))
        Switch(a_cap, a_bOn);
}

void GLState::EnableOnUnit(int a_unit, GLenum a_cap, bool a_bOn)
{
    const int index = UnitCapIndex(a_cap);
    // Unlike Enable, which passes unrecorded capabilities on, this ignores other capabilities and
    // units outside 0 to 7.
    if (index < 0 || a_unit < 0 || a_unit >= kUnits)
        return;
    if (m_values.unitCaps[static_cast<size_t>(a_unit)][static_cast<size_t>(index)].Change(a_bOn)) {
        // These switches act on the active unit, which is selected only when there is something to
        // send.
        ActiveTexture(a_unit);
        Switch(a_cap, a_bOn);
    }
    // unitOff may be known only while all five are off. Without this, a later DisableUnit would
    // return early and leave the unit on.
    if (a_bOn)
        m_values.unitOff[static_cast<size_t>(a_unit)].Forget();
}

void GLState::DisableUnit(int a_unit)
{
    // The unit is marked off before the loop; the calls below pass false, so they do not clear the
    // mark. There is no range check here: the unit must be 0 to 7.
    if (!m_values.unitOff[static_cast<size_t>(a_unit)].Change(true))
        return;
    for (GLenum cap : {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_TEXTURE_GEN_R})
        EnableOnUnit(a_unit, cap, false);
}

void GLState::BindFramebuffer(GLuint a_framebuffer)
{
    // GL_FRAMEBUFFER sets the read and draw bindings together, and one value stands for both. Code
    // that binds them separately must forget the record.
    if (m_values.framebuffer.Change(a_framebuffer))
        GL().BindFramebuffer(GL_FRAMEBUFFER, a_framebuffer);
}

void GLState::ActiveTexture(int a_unit)
{
    if (m_values.activeTexture.Change(a_unit))
        GL().ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(a_unit));
}

// The client selector is separate from ActiveTexture: it decides which unit glTexCoordPointer and
// the coordinate array switches address.
void GLState::ClientActiveTexture(int a_unit)
{
    if (m_values.clientActiveTexture.Change(a_unit))
        GL().ClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(a_unit));
}

// The unit is left active: the caller may go on with its texture's parameters and levels.
void GLState::BindTexture(int a_unit, GLuint a_name)
{
    // Selected even when the bind below is skipped, unlike in the other setters for a unit.
    ActiveTexture(a_unit);
    if (m_values.textures[static_cast<size_t>(a_unit)].Change(a_name))
        glBindTexture(GL_TEXTURE_2D, a_name);
}

// Mode, factor, colour part and alpha part are compared separately, so a change of factor alone
// sends one call. The unit becomes active only if something was sent; callers cannot count on it
// afterwards.
void GLState::TexEnvCombine(int a_unit, const GLCombiner& a_color, const GLCombiner& a_alpha, const float a_factor[4])
{
    const auto unit = static_cast<size_t>(a_unit);
    if (m_values.envMode[unit].Change(GL_COMBINE)) {
        ActiveTexture(a_unit);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    }
    if (m_values.envColor[unit].Change({a_factor[0], a_factor[1], a_factor[2], a_factor[3]})) {
        ActiveTexture(a_unit);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, a_factor);
    }
    if (m_values.colorCombiner[unit].Change(a_color)) {
        ActiveTexture(a_unit);
        SendCombiner(false, a_color);
    }
    if (m_values.alphaCombiner[unit].Change(a_alpha)) {
        ActiveTexture(a_unit);
        SendCombiner(true, a_alpha);
    }
}

void GLState::TexGen(int a_unit, GLenum a_coord, GLint a_mode)
{
    // Anything but S or T counts as R. The three capabilities have consecutive values, so GL_T
    // gives 1 and GL_TEXTURE_GEN_S + 1 is GL_TEXTURE_GEN_T.
    const int coord = a_coord == GL_S ? 0 : a_coord == GL_T ? 1 : 2;
    const GLenum cap = GL_TEXTURE_GEN_S + static_cast<GLenum>(coord);
    // Mode 0 only switches generation off and keeps the recorded mode, so switching back to the
    // same mode needs just the enable.
    if (a_mode != 0 && m_values.texGenMode[static_cast<size_t>(a_unit)][static_cast<size_t>(coord)].Change(a_mode)) {
        ActiveTexture(a_unit);
        glTexGeni(a_coord, GL_TEXTURE_GEN_MODE, a_mode);
    }
    EnableOnUnit(a_unit, cap, a_mode != 0);
}

// Sent once per unit until Forget. Sending leaves the identity as model-view, so a caller must
// load its own matrix after this, not before.
void GLState::IdentityEyePlanes(int a_unit)
{
    if (!m_values.eyePlanes[static_cast<size_t>(a_unit)].Change(true))
        return;
    // Eye planes are taken through the model-view current when they are given.
    LoadMatrix(GL_MODELVIEW, kIdentity);
    ActiveTexture(a_unit);
    static constexpr float kPlanes[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    glTexGenfv(GL_S, GL_EYE_PLANE, kPlanes[0]);
    glTexGenfv(GL_T, GL_EYE_PLANE, kPlanes[1]);
    glTexGenfv(GL_R, GL_EYE_PLANE, kPlanes[2]);
}

void GLState::MatrixMode(GLenum a_mode)
{
    if (m_values.matrixMode.Change(a_mode))
        glMatrixMode(a_mode);
}

// Every mode but GL_PROJECTION is held as the model-view; texture matrices belong in
// LoadTextureMatrix. The matrix mode changes only when a matrix is sent, so it is not a result to
// rely on.
void GLState::LoadMatrix(GLenum a_mode, const GLMatrix& a_matrix)
{
    SentValue<GLMatrix>& held = a_mode == GL_PROJECTION ? m_values.projection : m_values.modelView;
    if (held.Change(a_matrix)) {
        MatrixMode(a_mode);
        glLoadMatrixf(a_matrix.data());
    }
}

void GLState::LoadTextureMatrix(int a_unit, const GLMatrix& a_matrix)
{
    if (m_values.textureMatrix[static_cast<size_t>(a_unit)].Change(a_matrix)) {
        // glLoadMatrixf in texture mode writes the active unit's matrix, so both the unit and the
        // mode must be set first.
        ActiveTexture(a_unit);
        MatrixMode(GL_TEXTURE);
        glLoadMatrixf(a_matrix.data());
    }
}

void GLState::Viewport(GLint a_x, GLint a_y, GLsizei a_width, GLsizei a_height)
{
    if (m_values.viewport.Change({a_x, a_y, a_width, a_height}))
        glViewport(a_x, a_y, a_width, a_height);
}

void GLState::DepthRange(double a_near, double a_far)
{
    // The comparison is of bytes: 0.0 and -0.0 count as different, which costs only a repeated
    // call.
    if (m_values.depthRange.Change({a_near, a_far}))
        glDepthRange(a_near, a_far);
}

void GLState::ColorMaskAll()
{
    // Full writing is the one state recorded, so code that masks channels directly must forget it
    // or this call is skipped.
    if (m_values.colorMask.Change(true))
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GLState::DepthFunc(GLenum a_func)
{
    if (m_values.depthFunc.Change(a_func))
        glDepthFunc(a_func);
}

void GLState::DepthMask(bool a_bWrite)
{
    if (m_values.depthMask.Change(a_bWrite))
        glDepthMask(a_bWrite ? GL_TRUE : GL_FALSE);
}

void GLState::AlphaFunc(GLenum a_func, float a_ref)
{
    if (m_values.alphaFunc.Change({a_func, a_ref}))
        glAlphaFunc(a_func, a_ref);
}

void GLState::BlendFunc(GLenum a_source, GLenum a_destination)
{
    if (m_values.blendFunc.Change({a_source, a_destination}))
        glBlendFunc(a_source, a_destination);
}

// Back faces are the ones culled; the caller chooses the side through the winding. With GL_CW as
// front, counter-clockwise triangles are dropped, once GL_CULL_FACE is enabled separately.
void GLState::CullBack(GLenum a_frontFace)
{
    if (m_values.cullFace.Change(GL_BACK))
        glCullFace(GL_BACK);
    if (m_values.frontFace.Change(a_frontFace))
        glFrontFace(a_frontFace);
}

void GLState::PolygonMode(GLenum a_mode)
{
    if (m_values.polygonMode.Change(a_mode))
        glPolygonMode(GL_FRONT_AND_BACK, a_mode);
}

void GLState::ShadeModel(GLenum a_mode)
{
    if (m_values.shadeModel.Change(a_mode))
        glShadeModel(a_mode);
}

void GLState::ProvokingFirstVertex()
{
    // The pointer is tested first so that a missing function is neither called nor recorded as
    // sent.
    if (GL().ProvokingVertex && m_values.provokingVertex.Change(true))
        GL().ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
}

void GLState::Fog(const GLFog& a_fog)
{
    // Fog is held as one value: a change of colour alone sends all five parameters again.
    if (!m_values.fog.Change(a_fog))
        return;
    glFogi(GL_FOG_MODE, a_fog.mode);
    glFogf(GL_FOG_START, a_fog.start);
    glFogf(GL_FOG_END, a_fog.end);
    glFogf(GL_FOG_DENSITY, a_fog.density);
    glFogfv(GL_FOG_COLOR, a_fog.color);
}

}  // namespace d3d7
