#include "QXAlpha/Engine/UI/QXWGraph.h"

#include "QXAlpha/Data/QXWinDiData.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "platform/pivrel/Exception.h"

namespace {

// Depth offsets of the bar against the window's own depth.
constexpr int32_t kBarBelow = -1;
constexpr int32_t kBarAbove = 1;

// The share of a length in percent, truncated toward zero; wide enough for any stored values.
float Share(int32_t a_nPercent, int32_t a_nLength)
{
    return static_cast<float>(static_cast<int64_t>(a_nPercent) * a_nLength / 100);
}

}  // namespace

QXWGraph::QXWGraph(int32_t a_nScreen, int32_t a_nColorTable, int32_t a_nLayer, int32_t a_nX, int32_t a_nY,
                   QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID), m_nFillX(100), m_nFillY(100), m_pBarObj(nullptr)
{
    CreateBar(a_nColorTable, a_nLayer);
    Update();
    TransformTree();
}

void QXWGraph::CreateBar(int32_t a_nColorTable, int32_t a_nLayer)
{
    QXWinDiData colors;
    colors.Load(a_nColorTable);
    const QXRect* pRect = FirstRegion();
    ASSERT(pRect != NULL);
    ASSERT(m_pBarObj == NULL);
    m_pBarObj = new QXVBoxObj(static_cast<float>(pRect->left), static_cast<float>(pRect->top), 0,
                              static_cast<float>(pRect->right), static_cast<float>(pRect->bottom), 0,
                              colors.GetEntry(0), colors.GetEntry(1), colors.GetEntry(2), colors.GetEntry(3),
                              m_pVObject.get(), QX_FRAME_PANEL_TYPE);
    ASSERT(m_pBarObj);
    m_pBarObj->SetPosition(0, 0, GetDepth(a_nLayer == 1 ? kBarBelow : kBarAbove));
    TransformTree();
}

void QXWGraph::Update()
{
    ASSERT(m_pBarObj != NULL);
    const QXRect* pRect = FirstRegion();
    ASSERT(pRect != NULL);
    const int32_t nWidth = pRect->right - pRect->left;
    const int32_t nHeight = pRect->bottom - pRect->top;
    // The regions are in the frame's placed coordinates; the bar lives in the visual container,
    // which already stands at the screen's offset.
    const float fLeft = static_cast<float>(pRect->left) - static_cast<float>(m_nOffsetX);
    const float fTop = static_cast<float>(pRect->top) - static_cast<float>(m_nOffsetY);
    m_pBarObj->SetBox(fLeft, fTop, 0, fLeft + Share(m_nFillX, nWidth), fTop + Share(m_nFillY, nHeight), 0);
}
