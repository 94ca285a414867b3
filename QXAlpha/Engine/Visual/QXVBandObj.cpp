/*
 * Turns two box corners into a closed strip of ten coloured vertices and queues that strip for
 * drawing. SetBand can be called again at any time, since it reads the colours kept from
 * construction.
 */
#include "QXAlpha/Engine/Visual/QXVBandObj.h"

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"

QXVBandObj::QXVBandObj(float a_fA, float a_fB, float a_fC, float a_fD, float a_fE, float a_fF, const uint8_t* a_pColor1,
                       const uint8_t* a_pColor2, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID), m_Color1(a_pColor1), m_Color2(a_pColor2)
{
    TransformTree();
    SetBand(a_fA, a_fB, a_fC, a_fD, a_fE, a_fF);
}

void QXVBandObj::SetBand(float a_fA, float a_fB, float a_fC, float a_fD, float a_fE, float a_fF)
{
    m_vCorner0 = ORVVector3(a_fA, a_fB, a_fC);
    m_vCorner1 = ORVVector3(a_fD, a_fE, a_fF);
    // Around the rectangle: (a, e), (d, e), (d, b), (a, b), back to (a, e); top then foot.
    const float corners[5][2] = {{a_fA, a_fE}, {a_fD, a_fE}, {a_fD, a_fB}, {a_fA, a_fB}, {a_fA, a_fE}};
    // Each corner gives a top vertex and a foot vertex. For the box (0, 0, 0) to (4, 3, 2), i = 1
    // writes vertices 2 and 3 at (4, 3), at heights 2 and 0.
    for (int i = 0; i < 5; ++i) {
        SetColorVertex(m_Vertex[2 * i], corners[i][0], corners[i][1], a_fF, m_Color1);
        SetColorVertex(m_Vertex[2 * i + 1], corners[i][0], corners[i][1], a_fC, m_Color2);
    }
}

void QXVBandObj::Render()
{
    QXVDrawQueued(*this, [this](const ORVMatrix& a_rModelView) {
        // Without culling the walls that face away show too.
        ORVRegDisable(GL_CULL_FACE);
        ORVRegRender(QX_COLOR_VERTEX, GL_TRIANGLE_STRIP, m_Vertex, 0, 10, -1, -1, static_cast<unsigned int>(-1),
                     m_nBlend, m_nAlphaPercent, 0, 100, a_rModelView, 0);
        ORVRegEnable(GL_CULL_FACE);
    });
}
