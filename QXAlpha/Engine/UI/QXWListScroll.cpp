/*
 * Scrolls a list by shifting where its items are laid out: the offset is added to the layout
 * cursor in GetCursor, so a change of it shows only after the next Layout. Button releases change
 * the offset and lay out again, and so do selection moves to an item out of view. Layout runs the
 * base flow first, because the scroll bar is worked out from the cursor and extent which that flow
 * leaves behind.
 */
#include "QXAlpha/Engine/UI/QXWListScroll.h"

#include <cmath>
#include <cstdlib>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kLeftReleased = QXMOUSE_LEFT + QXKS_RELEASED;

}  // namespace

QXWListScroll::QXWListScroll(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent,
                             int a_ID)
    : QXWList(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID),
      m_pScrollUpBtn(nullptr),
      m_pScrollDownBtn(nullptr),
      m_pScrollPointBtn(nullptr)
{
    const QXSize size = GetSize();
    m_pScrollUpBtn =
        new QXButton(QXWLS_UP_SCREEN, QXWLS_UP_FOCUS_SCREEN, -1, size.sx, 0, this, this, QXWLS_BUTTON_TYPE, 0);
    ASSERT(m_pScrollUpBtn != NULL);
    m_pScrollDownBtn = new QXButton(QXWLS_DOWN_SCREEN, QXWLS_DOWN_FOCUS_SCREEN, -1, size.sx, size.sy, this, this,
                                    QXWLS_BUTTON_TYPE, 0);
    ASSERT(m_pScrollDownBtn != NULL);
    m_pScrollPointBtn = new QXButton(QXWLS_THUMB_SCREEN, -1, -1, size.sx, m_pScrollUpBtn->GetSize().sy, this, this,
                                     QXWLS_BUTTON_TYPE, 0);
    ASSERT(m_pScrollPointBtn != NULL);
    // A window starts open, so the three are closed here and stay so until UpdateScrollBar finds
    // the content too tall.
    m_pScrollUpBtn->Close();
    m_pScrollDownBtn->Close();
    m_pScrollPointBtn->Close();
    m_ScrollOffset.Set(0, 0);
    TransformTree();
}

QXWListScroll::~QXWListScroll()
{
    ASSERT(m_pScrollUpBtn != NULL);
    ASSERT(m_pScrollDownBtn != NULL);
    ASSERT(m_pScrollPointBtn != NULL);
    delete m_pScrollUpBtn;
    delete m_pScrollDownBtn;
    delete m_pScrollPointBtn;
    m_pScrollUpBtn = m_pScrollDownBtn = m_pScrollPointBtn = nullptr;
}

int QXWListScroll::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_nCode == kLeftReleased && a_pFrom != nullptr) {
        // A scroll that returns 0 skips the layout; the base list hears the release in either
        // case.
        if (a_pFrom == m_pScrollUpBtn && ScrollUp() != 0)
            Layout();
        else if (a_pFrom == m_pScrollDownBtn && ScrollDown() != 0)
            Layout();
    }
    return QXWList::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
}

void QXWListScroll::SelectPrevious()
{
    // The neighbour is fetched before any scrolling because Layout clears the selection it is
    // counted from. The pointer stays good, since a layout only moves items, and Select then takes
    // its id.
    const QXWListItem* pItem = SelectedNeighbour(-1);
    if (pItem == nullptr)
        return;
    if (IsItemVisible(pItem) == 0) {
        ScrollUp();
        Layout();
    }
    Select(pItem->m_ID);
}

void QXWListScroll::SelectNext()
{
    const QXWListItem* pItem = SelectedNeighbour(1);
    if (pItem == nullptr)
        return;
    if (IsItemVisible(pItem) == 0) {
        ScrollDown();
        Layout();
    }
    Select(pItem->m_ID);
}

void QXWListScroll::Layout()
{
    QXWList::Layout();
    UpdateScrollBar();
    TransformTree();
}

QXPoint QXWListScroll::GetCursor() const
{
    QXPoint point = m_LayoutCursor;
    point += m_ScrollOffset;
    return point;
}

int32_t QXWListScroll::IsOverflowing() const
{
    return GetCount() > 0 && m_LayoutCursor.y > GetSize().sy ? 1 : 0;
}

// Needs at least one item, as the unsigned index would wrap on an empty list. Both scroll methods
// ask IsOverflowing first, which is 0 without items.
int32_t QXWListScroll::LastItemHeight() const
{
    return InfoAt(m_Items.size() - 1)->pWindow->GetSize().sy;
}

int32_t QXWListScroll::ScrollUp()
{
    if (IsOverflowing() == 0)
        return 0;
    const int32_t nItemHeight = LastItemHeight();
    // Stops at the top: with items 20 high, -50 goes to -30, then -10, then 0 because -10 + 20
    // would pass it.
    if (m_ScrollOffset.y + nItemHeight > 0)
        m_ScrollOffset.y = 0;
    else
        m_ScrollOffset.y += nItemHeight;
    return 1;
}

int32_t QXWListScroll::ScrollDown()
{
    if (IsOverflowing() == 0)
        return 0;
    const int32_t nItemHeight = LastItemHeight();
    const int32_t nHeight = GetSize().sy;
    // Stops at the bottom: with a list 60 high, an extent of 100 and items 20 high, 0 goes to -20,
    // then -40, and a further call gives 60 - 100 = -40 again.
    if (m_ScrollOffset.y + m_LayoutExtent.y - nItemHeight >= nHeight)
        m_ScrollOffset.y -= nItemHeight;
    else
        m_ScrollOffset.y = nHeight - m_LayoutExtent.y;
    return 1;
}

void QXWListScroll::UpdateScrollBar()
{
    const QXSize size = GetSize();
    if (m_LayoutCursor.y > 0 && size.sy < m_LayoutExtent.y) {
        // The content is taller than the list, so there is a last item.
        InfoAt(m_Items.size() - 1);
        const int32_t nButton = m_pScrollUpBtn->GetSize().sy;
        const int32_t nTrack = size.sy - 2 * nButton;
        // Maps the offset onto the track between the buttons. With a list 100 high, buttons of 10,
        // an extent of 260 and an offset of -40, this is 80 / 160 * 40 + 10 = 30. Integer division
        // would make that ratio 0, and the test above keeps the divisor positive.
        const float fThumbY = static_cast<float>(nTrack) / static_cast<float>(m_LayoutExtent.y - size.sy) *
                                  static_cast<float>(std::abs(m_ScrollOffset.y)) +
                              static_cast<float>(nButton);
        m_pScrollPointBtn->SetVisualPositionVec(ORVVector3(static_cast<float>(size.sx), fThumbY, 0.0f));
        m_pScrollPointBtn->Open();
        m_pScrollPointBtn->TransformTree();
        m_pScrollUpBtn->Open();
        m_pScrollDownBtn->Open();
    } else {
        m_pScrollUpBtn->Close();
        m_pScrollDownBtn->Close();
        m_pScrollPointBtn->Close();
    }
}
