#include "QXAlpha/Engine/Visual/QXVBgrObj.h"

#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kTexelCentre = 0.5f;

}  // namespace

QXVBgrObj::QXVBgrObj(int32_t a_nPicture, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID), m_pBgrObj(g_pOM->CreateBgrObj(a_nPicture, 1))
{
    ASSERT(m_pBgrObj != NULL);
    // The renderer's pixel centres lie on whole coordinates, so a rectangle from (0, 0) would show
    // every pixel as the mean of four texels. Half a unit up and left puts each texel's centre on a
    // pixel's centre; the rectangle covers the same pixels.
    const float x0 = -kTexelCentre, y0 = -kTexelCentre;
    const float x1 = static_cast<float>(m_pBgrObj->nWidth) - kTexelCentre;
    const float y1 = static_cast<float>(m_pBgrObj->nHeight) - kTexelCentre;
    m_Vertex[0] = {x0, y0, 0, 0, 1};
    m_Vertex[1] = {x0, y1, 0, 0, 0};
    m_Vertex[2] = {x1, y0, 0, 1, 1};
    m_Vertex[3] = {x1, y1, 0, 1, 0};
}

void QXVBgrObj::Render()
{
    QXVDrawQueued(*this, [this](const ORVMatrix& a_rModelView) {
        ORVRegDisable(GL_CULL_FACE);
        ORVRegRender(QX_TEX_VERTEX, GL_TRIANGLE_STRIP, m_Vertex, 0, 4, -1, m_pBgrObj->nTexture,
                     static_cast<unsigned int>(-1), 2, 100, 0, 100, a_rModelView, 0);
        ORVRegEnable(GL_CULL_FACE);
    });
}
