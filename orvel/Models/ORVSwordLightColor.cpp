/*
 * Colours the ribbon and queues it for drawing. SetColor works out the whole fade once and stores
 * it in the vertices; Render then only recomputes positions, so the colours last until the next
 * SetColor.
 */
#include "orvel/Models/ORVSwordLightColor.h"

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"

#include <algorithm>

namespace {

constexpr uint8_t kNewestAlpha = 200;

// A byte faded by the factor, truncated toward zero; factors above 1 saturate at 255 rather than
// wrap, and negative or undefined products give 0.
uint8_t Fade(uint8_t a_nValue, float a_fFactor)
{
    // The range is tested before the cast because converting an out-of-range floating value to a
    // byte is undefined. The negated comparison also catches NaN.
    const double dProduct = static_cast<double>(a_nValue) * static_cast<double>(a_fFactor);
    if (!(dProduct > 0.0))
        return 0;
    if (dProduct >= 255.0)
        return 255;
    return static_cast<uint8_t>(dProduct);
}

}  // namespace

ORVSwordLightColor::ORVSwordLightColor(ORVEL* a_pOrvel, ORVMatrix* a_pBlade)
    : ORVSwordLight(a_pOrvel, a_pBlade), m_nMode(0), m_nBlend(ORV_BLEND_ALPHA)
{}

ORVSwordLightColor::ORVSwordLightColor(ORVEL* a_pOrvel, int a_nMode, ORVMatrix* a_pBlade, ORVVector3 a_vPoint1,
                                       ORVVector3 a_vPoint2, unsigned char* a_pColor1, unsigned char* a_pColor2,
                                       float a_fFactor)
    : ORVSwordLight(a_pOrvel, a_pBlade, a_vPoint1, a_vPoint2), m_nMode(0), m_nBlend(ORV_BLEND_ALPHA)
{
    // The qualified name fixes the call to this class's version, as virtual dispatch would not
    // reach a further derived class from a constructor anyway.
    ORVSwordLightColor::SetColor(a_nMode, a_vPoint1, a_vPoint2, a_pColor1, a_pColor2, a_fFactor);
}

void ORVSwordLightColor::SetColor(int a_nMode, ORVVector3 a_vPoint1, ORVVector3 a_vPoint2, unsigned char* a_pColor1,
                                  unsigned char* a_pColor2, float a_fFactor)
{
    m_vPoint1 = a_vPoint1;
    m_vPoint2 = a_vPoint2;
    m_nMode = std::clamp(a_nMode, 0, ORV_SWORD_MAX_MODE);
    // Mode 1 gives row 4 and mode 6 gives row 9.
    m_nBlend = m_nMode == 0 ? static_cast<int>(ORV_BLEND_ALPHA) : m_nMode + 3;

    uint8_t* pColor0 = m_Vertex[0].color;
    uint8_t* pColor1 = m_Vertex[1].color;
    for (int c = 0; c < 3; ++c) {
        pColor0[c] = a_pColor1[c];
        pColor1[c] = a_pColor2[c];
    }
    pColor0[3] = kNewestAlpha;
    pColor1[3] = kNewestAlpha;
    // Must run upward, since each vertex fades the one two places earlier, on its own edge. With
    // factor 0.5 the alphas go 200, 100, 50, 25, 12 as fractions are dropped.
    for (int i = 2; i < ORV_SWORD_VERTICES; ++i) {
        for (int c = 0; c < 4; ++c)
            m_Vertex[i].color[c] = Fade(m_Vertex[i - 2].color[c], a_fFactor);
    }
}

void ORVSwordLightColor::Render()
{
    CalculateVertex();
    // The blade matrix is already applied to the positions, so the strip is queued with no further
    // placement.
    ORVMatrix identity;
    identity.SetIdentity();
    ORVRegDisable(GL_CULL_FACE);
    ORVRegRender(ORVFVF_XYZ | ORVFVF_DIFFUSE, GL_TRIANGLE_STRIP, m_Vertex, 0, ORV_SWORD_VERTICES, -1, -1, 0,
                 static_cast<unsigned int>(m_nBlend), 0, 0, 0, identity, 3);
    // Culling is left enabled whatever its state was before the call.
    ORVRegEnable(GL_CULL_FACE);
}
