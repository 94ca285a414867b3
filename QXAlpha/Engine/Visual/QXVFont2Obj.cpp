/*
 * Draws the pieces of a text record as textured quads, each cut to the clip rectangle. The
 * constructor obtains the record, opens the clip rectangle to the text's full measure and reserves
 * four vertices a piece. Render works out the cuts anew each time, so a changed clip rectangle
 * needs no other call.
 */
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"

#include <algorithm>

#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

QXVFont2Obj::QXVFont2Obj(const char* a_szText, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID), m_pFontObj(g_pOM->CreateFontObj(-1, 1, a_szText))
{
    ASSERT(m_pFontObj);
    m_ClipMax = Point(m_pFontObj->nTextWidth, m_pFontObj->nTextHeight);
    // An empty text has no pieces, but the array still gets room for one.
    m_pVertex = std::make_unique<QXTexVertex[]>(static_cast<size_t>(4 * std::max(m_pFontObj->nWord, 1)));
    ASSERT(m_pVertex != NULL);
}

void QXVFont2Obj::Render()
{
    QXVDrawQueued(*this, [this](const ORVMatrix& a_rModelView) {
        ORVRegDisable(GL_CULL_FACE);
        for (int32_t p = 0; p < m_pFontObj->nWord; ++p) {
            const QXFontWord& word = m_pFontObj->pWord[p];
            const QXTSlot* pSlot = word.pSlot;
            ASSERT(pSlot != NULL);
            // Every piece that meets the visible rectangle is drawn, cut to it, including the
            // pieces that lie wholly between its edges.
            const int32_t nLeftCut = std::max(0, m_ClipMin.x - word.x);
            // A piece at x = 10 of width 20 under a clip maximum of 16 loses 14 pixels on the
            // right, so w becomes 6.
            const int32_t nRightCut = std::max(0, word.x + word.nWidth - m_ClipMax.x);
            const int32_t nTopCut = std::max(0, m_ClipMin.y - word.y);
            const int32_t nBottomCut = std::max(0, word.y + word.nHeight - m_ClipMax.y);
            const int32_t w = word.nWidth - nLeftCut - nRightCut;
            const int32_t h = word.nHeight - nTopCut - nBottomCut;
            // The cuts of a piece wholly outside use up its width or height.
            if (w <= 0 || h <= 0)
                continue;
            const float fLeft = static_cast<float>(word.x + nLeftCut) + 0.25f;
            const float fTop = static_cast<float>(word.y + nTopCut) + 0.25f;
            const float fAtlasWidth = static_cast<float>(pSlot->pBuffer->GetWidth());
            const float fAtlasHeight = static_cast<float>(pSlot->pBuffer->GetHeight());
            // The cuts are in pixels and one text pixel is one texel, so dividing by the atlas
            // size gives the texture offset.
            const float du0 = static_cast<float>(nLeftCut) / fAtlasWidth;
            const float dv0 = static_cast<float>(nTopCut) / fAtlasHeight;
            const float du1 = du0 + static_cast<float>(w) / fAtlasWidth;
            const float dv1 = dv0 + static_cast<float>(h) / fAtlasHeight;
            // The index follows the piece number even when earlier pieces were skipped, as
            // GetVertices expects.
            QXTexVertex* pVertex = m_pVertex.get() + 4 * p;
            pVertex[0] = {fLeft, fTop, 0, pSlot->u + du0, pSlot->v + dv0};
            pVertex[1] = {fLeft, fTop + static_cast<float>(h), 0, pSlot->u + du0, pSlot->v + dv1};
            pVertex[2] = {fLeft + static_cast<float>(w), fTop, 0, pSlot->u + du1, pSlot->v + dv0};
            pVertex[3] = {fLeft + static_cast<float>(w), fTop + static_cast<float>(h), 0, pSlot->u + du1,
                          pSlot->v + dv1};
            // Each piece is queued by itself because its slot names its own texture buffer.
            ORVRegRender(QX_TEX_VERTEX, GL_TRIANGLE_STRIP, m_pVertex.get(), static_cast<unsigned int>(4 * p), 4, -1,
                         pSlot->pBuffer->GetTexture(), static_cast<unsigned int>(-1), m_nBlend, m_nAlphaPercent,
                         m_nFilter, m_nFilterPercent, a_rModelView, 0);
        }
        ORVRegEnable(GL_CULL_FACE);
    });
}
