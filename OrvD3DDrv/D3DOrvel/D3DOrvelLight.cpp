// Lights and material of the renderer interface as Direct3D lights and material.
#include <cmath>

#include "OrvD3DDrv/D3DDrvColor.h"
#include "OrvD3DDrv/D3DOrvel/D3DOrvel.h"

namespace {

// Keeps the lights and the material as Direct3D structures in the object and changes them one
// property at a time. The device takes a light or a material only as a whole, so a setter edits
// the stored copy and then sends all of it. LightOf turns a light name into its stored entry and
// screens out bad names for both light setters. The ambient light of the scene is not stored but
// goes straight into a render state.
D3DCOLORVALUE ColorValueOf(const ORVfloat* a_pRGBA)
{
    D3DCOLORVALUE color{};
    color.r = a_pRGBA[0];
    color.g = a_pRGBA[1];
    color.b = a_pRGBA[2];
    color.a = a_pRGBA[3];
    return color;
}

}  // namespace

D3DLIGHT7* D3DOrvel::LightOf(ORVenum a_nLight)
{
    // A light number beyond the 32 lights names none.
    const ORVenum nIndex = a_nLight - GL_LIGHT0;
    // GL_LIGHT0 + 3 gives entry 3. The subtraction is unsigned, so a name below GL_LIGHT0 wraps to
    // a large index, and the first test rejects it.
    return a_nLight >= GL_LIGHT0 && nIndex < D3D7_MAX_LIGHTS ? &m_Lights[nIndex] : nullptr;
}

void D3DOrvel::orvColorMaterial(ORVenum face, ORVenum mode)
{
    if (face == GL_FRONT && mode == GL_AMBIENT_AND_DIFFUSE)
        m_Material = D3DMATERIAL7{};
}

void D3DOrvel::orvLightModelfv(ORVenum pname, const ORVfloat* params)
{
    if (pname == GL_LIGHT_MODEL_AMBIENT && params != nullptr)
        m_pDevice->SetRenderState(D3DRENDERSTATE_AMBIENT, PackColorOf(params));
}

void D3DOrvel::orvLightf(ORVenum light, ORVenum pname, ORVfloat param)
{
    D3DLIGHT7* pLight = LightOf(light);
    if (pLight == nullptr)
        return;
    if (pname == GL_CONSTANT_ATTENUATION)
        pLight->dvAttenuation0 = param;
    else if (pname == GL_LINEAR_ATTENUATION)
        pLight->dvAttenuation1 = param;
    else if (pname == GL_QUADRATIC_ATTENUATION)
        pLight->dvAttenuation2 = param;
    // An unknown property changes nothing; the stored light is simply sent again.
    m_pDevice->SetLight(light - GL_LIGHT0, pLight);
}

void D3DOrvel::orvLightfv(ORVenum light, ORVenum pname, const ORVfloat* params)
{
    D3DLIGHT7* pLight = LightOf(light);
    if (pLight == nullptr || params == nullptr)
        return;
    switch (pname) {
    case GL_AMBIENT:
        pLight->dcvAmbient = ColorValueOf(params);
        break;
    case GL_DIFFUSE:
        pLight->dcvDiffuse = ColorValueOf(params);
        break;
    case GL_SPECULAR:
        pLight->dcvSpecular = ColorValueOf(params);
        break;
    case GL_POSITION:
        if (params[3] != 0.0f) {
            // A point light stands where it is given, in world space.
            pLight->dltType = D3DLIGHT_POINT;
            pLight->dvPosition = {{params[0]}, {params[1]}, {params[2]}};
        } else {
            // OpenGL gives the direction towards the light in the coordinates of the current
            // model-view matrix; Direct3D wants the direction the light travels, in world space
            // (the model-view matrix is the world transform).
            const D3DMATRIX& m = m_ModelView;
            // The direction is a row vector times the upper three rows; the translation row is
            // left out because directions do not move. With an identity matrix, (0, 0, 2, 0)
            // becomes (0, 0, -2) and then (0, 0, -1). The matrix is read now, so later matrix
            // calls do not turn the light.
            float d[3];
            for (int i = 0; i < 3; ++i)
                d[i] = -(params[0] * m.m[0][i] + params[1] * m.m[1][i] + params[2] * m.m[2][i]);
            const float fLength = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
            // A zero vector has no direction and would divide by zero.
            if (fLength > 0.0f)
                for (float& f : d)
                    f /= fLength;
            pLight->dltType = D3DLIGHT_DIRECTIONAL;
            pLight->dvDirection = {{d[0]}, {d[1]}, {d[2]}};
        }
        break;
    default:
        break;
    }
    m_pDevice->SetLight(light - GL_LIGHT0, pLight);
}

void D3DOrvel::orvMaterialfv(ORVenum face, ORVenum pname, const ORVfloat* params)
{
    if (face != GL_FRONT || params == nullptr)
        return;
    // The colours read four floats from params, the shininess only one.
    switch (pname) {
    case GL_AMBIENT:
        m_Material.dcvAmbient = ColorValueOf(params);
        break;
    case GL_DIFFUSE:
        m_Material.dcvDiffuse = ColorValueOf(params);
        break;
    case GL_SPECULAR:
        m_Material.dcvSpecular = ColorValueOf(params);
        break;
    case GL_EMISSION:
        m_Material.dcvEmissive = ColorValueOf(params);
        break;
    case GL_SHININESS:
        m_Material.dvPower = params[0];
        break;
    default:
        break;
    }
    m_pDevice->SetMaterial(&m_Material);
}
