/*
 * Lays out a window of seven numbers at construction, each a text object under the window's visual
 * container, and transforms the tree once all of them are placed.
 */
#include "QXAlpha/Battle/Popups/QXGetRunelInfo.h"

#include <cstdio>

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kRunelScreen = 245;
constexpr int kTextKind = 341;
constexpr float kNumberX = 128.0f;
constexpr int32_t kFirstRowY = 62;
constexpr int32_t kRowStep = 24;

QXPoint WindowPoint()
{
    QXPoint point = GetBottomLeftOffset();
    point += GetTopRightOffset();
    return point;
}

}  // namespace

QXGetRunelInfo::QXGetRunelInfo(const int32_t a_Values[7], QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWindow(kRunelScreen, WindowPoint().x, WindowPoint().y, a_pOwner, a_pParent, a_ID)
{
    for (int32_t i = 0; i < MAX_RUNEL_ELEMENT; ++i) {
        char szText[16];
        std::snprintf(szText, sizeof(szText), "%4d", a_Values[i]);
        m_pNumber = new QXVFont2Obj(szText, m_pVObject.get(), kTextKind);
        ASSERT(m_pNumber != NULL);
        // Rows go downwards from 62 in steps of 24: element 0 stands at 62, element 6 at 62 + 24 *
        // 6 = 206. m_pNumber is overwritten on each pass, so it ends on the last row.
        m_pNumber->SetPosition(kNumberX, static_cast<float>(kFirstRowY + kRowStep * i), GetDepth(-1));
    }
    TransformTree();
}
