/*
 * Draws one flat rectangle whose four corner colours blend across it. The constructor sets the
 * colours once; SetBox then moves the same four vertices as often as needed, and Render queues
 * them with the current blend and alpha.
 */
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"

QXVBoxObj::QXVBoxObj(float a_fX0, float a_fY0, float a_fZ0, float a_fX1, float a_fY1, float a_fZ1,
                     const uint8_t* a_pColor1, const uint8_t* a_pColor2, const uint8_t* a_pColor3,
                     const uint8_t* a_pColor4, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID)
{
    const QXVColor colors[4] = {QXVColor(a_pColor1), QXVColor(a_pColor2), QXVColor(a_pColor3), QXVColor(a_pColor4)};
    // SetBox writes positions only, so the colours must be laid down here; the zeros are
    // overwritten right after.
    for (int i = 0; i < 4; ++i)
        SetColorVertex(m_Vertex[i], 0, 0, 0, colors[i]);
    SetBox(a_fX0, a_fY0, a_fZ0, a_fX1, a_fY1, a_fZ1);
    TransformTree();
}

void QXVBoxObj::SetBox(float a_fX0, float a_fY0, float a_fZ0, float a_fX1, float a_fY1, float a_fZ1)
{
    m_vCorner0 = ORVVector3(a_fX0, a_fY0, a_fZ0);
    m_vCorner1 = ORVVector3(a_fX1, a_fY1, a_fZ1);
    // Strip order: the triangles are vertices 0, 1, 2 and 1, 2, 3, which share the diagonal from
    // (x0, y1) to (x1, y0).
    const float positions[4][2] = {{a_fX0, a_fY0}, {a_fX0, a_fY1}, {a_fX1, a_fY0}, {a_fX1, a_fY1}};
    for (int i = 0; i < 4; ++i) {
        m_Vertex[i].x = positions[i][0];
        m_Vertex[i].y = positions[i][1];
        m_Vertex[i].z = 0;
    }
}

void QXVBoxObj::Render()
{
    QXVDrawQueued(*this, [this](const ORVMatrix& a_rModelView) {
        ORVRegRender(QX_COLOR_VERTEX, GL_TRIANGLE_STRIP, m_Vertex, 0, 4, -1, -1, static_cast<unsigned int>(-1),
                     m_nBlend, m_nAlphaPercent, 0, 100, a_rModelView, 0);
    });
}
