#include "QXAlpha/Engine/Visual/QXVBgrObj.h"

#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

QXVBgrObj::QXVBgrObj(int32_t a_nPicture, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID), m_pBgrObj(g_pOM->CreateBgrObj(a_nPicture, 1))
{
    ASSERT(m_pBgrObj != NULL);
    const float w = static_cast<float>(m_pBgrObj->nWidth);
    const float h = static_cast<float>(m_pBgrObj->nHeight);
    m_Vertex[0] = {0, 0, 0, 0, 1};
    m_Vertex[1] = {0, h, 0, 0, 0};
    m_Vertex[2] = {w, 0, 0, 1, 1};
    m_Vertex[3] = {w, h, 0, 1, 0};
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
