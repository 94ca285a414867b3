// Lights, material and light model of the context as last sent.
#include "platform/d3d7/GL/GLState.h"

namespace d3d7 {

void GLState::Light(int a_index, const GLLight& a_light, const GLMatrix& a_view)
{
    const auto index = static_cast<size_t>(a_index);
    // Both comparisons run before the test so that both records are updated. Joined in one ||
    // expression, a changed light would skip the view's update and leave an old matrix recorded.
    const bool bLight = m_values.lights[index].Change(a_light);
    const bool bView = m_values.lightViews[index].Change(a_view);
    if (!bLight && !bView)
        return;
    // Must come before the position and spot direction, which OpenGL transforms as they are given.
    // The model-view is left as the view, so an object's matrix has to be loaded afterwards.
    LoadMatrix(GL_MODELVIEW, a_view);
    const GLenum id = GL_LIGHT0 + static_cast<GLenum>(a_index);
    glLightfv(id, GL_AMBIENT, a_light.ambient);
    glLightfv(id, GL_DIFFUSE, a_light.diffuse);
    glLightfv(id, GL_SPECULAR, a_light.specular);
    glLightfv(id, GL_POSITION, a_light.position);
    glLightf(id, GL_CONSTANT_ATTENUATION, a_light.attenuation[0]);
    glLightf(id, GL_LINEAR_ATTENUATION, a_light.attenuation[1]);
    glLightf(id, GL_QUADRATIC_ATTENUATION, a_light.attenuation[2]);
    glLightfv(id, GL_SPOT_DIRECTION, a_light.spotDirection);
    glLightf(id, GL_SPOT_CUTOFF, a_light.spotCutoff);
    glLightf(id, GL_SPOT_EXPONENT, a_light.spotExponent);
}

void GLState::Material(const GLMaterial& a_material)
{
    // With colour material on, what is sent does not stay: it is never taken as known.
    const bool bTracking = !m_values.caps[kColorMaterialCap].Is(false);
    if (!m_values.material.Change(a_material) && !bTracking)
        return;
    if (bTracking)
        m_values.material.Forget();
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a_material.ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, a_material.diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, a_material.specular);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, a_material.emission);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, a_material.shininess);
}

// Choosing the tracked colour does not switch tracking on. Called before
// Enable(GL_COLOR_MATERIAL), it keeps OpenGL's default, ambient and diffuse together, from
// overwriting the ambient colour.
void GLState::ColorMaterialDiffuse()
{
    if (m_values.colorMaterial.Change(GL_DIFFUSE))
        glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
}

void GLState::LightModel(const float a_ambient[4], bool a_bLocalViewer)
{
    // The viewer flag is stored as a fifth float, so one comparison covers both settings.
    if (m_values.lightModel.Change(
            {a_ambient[0], a_ambient[1], a_ambient[2], a_ambient[3], a_bLocalViewer ? 1.0f : 0.0f})) {
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, a_ambient);
        glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, a_bLocalViewer ? GL_TRUE : GL_FALSE);
    }
    // These two never vary, so they are sent once until Forget. Separate specular is added after
    // texturing, so textures do not darken highlights.
    if (m_values.lightModelFixed.Change(true)) {
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
        glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    }
}

}  // namespace d3d7
