/*
 * Keeps a list of item windows, flows them left to right into rows, and turns their key and mouse
 * codes into selection, choice and cancel messages for the owner. Each item has a record in
 * m_Items that holds its key and window. Adding, removing or opening ends in Layout, which replays
 * the placement of every item from an empty cursor and shows or hides each one. That replay also
 * clears the selection, so a caller that wants to keep it must select again afterwards.
 */
#include "QXAlpha/Engine/UI/QXWList.h"

#include <algorithm>
#include <cmath>

#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "platform/pivrel/Exception.h"

namespace {

// Codes of an item that the list acts on.
constexpr int kUpPressed = QXKEY_ARROW_UP + QXKS_PRESSED;
constexpr int kDownPressed = QXKEY_ARROW_DOWN + QXKS_PRESSED;
constexpr int kSpaceReleased = QXKEY_SPACE + QXKS_RELEASED;
constexpr int kDReleased = QXKEY_D + QXKS_RELEASED;
constexpr int kLeftPressed = QXMOUSE_LEFT + QXKS_PRESSED;
constexpr int kRightReleased = QXMOUSE_RIGHT + QXKS_RELEASED;
constexpr int kKillFocus = 74;

}  // namespace

QXWList::QXWList(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXWindow(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID), m_pSelectedItem(nullptr), m_nSelectedId(-1)
{
    QXWList::ResetLayout();
    m_ViewOffset.Set(0, 0);
}

QXWList::~QXWList()
{
    ClearItems();
}

// Acts on codes that come from one of the list's own items; other senders and other codes fall
// through to the window base.
int QXWList::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (HasItemWindow(a_pFrom) != 0) {
        switch (a_nCode) {
        case kUpPressed:
            SelectPrevious();
            return 1;
        case kDownPressed:
            SelectNext();
            return 1;
        case kSpaceReleased:
            Choose();
            return 1;
        case kDReleased:
        case kRightReleased:
        case QXWL_CANCELLED:
            Cancel();
            return 1;
        case kLeftPressed:
            // Choose reports the stored selection, so the pressed item has to become the selected
            // one first.
            Select(a_pFrom->m_ID);
            Choose();
            return 1;
        case QXWND_MOUSE_MOVE:
            Select(a_pFrom->m_ID);
            return 1;
        default:
            break;
        }
    }
    return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
}

void QXWList::SetFocus()
{
    // Calls SelectItem directly because Select returns early when the id is already the selected
    // one, and the item would not get its focus back.
    if (m_nSelectedId != -1 && m_pSelectedItem != nullptr)
        SelectItem(m_pSelectedItem, m_nSelectedId);
}

void QXWList::OnKillFocus()
{
    if (m_pParent != nullptr)
        SendTo(m_pParent, kKillFocus, 0, 0);
}

// Advances the cursor past an item that has just been positioned. In a list 200 wide, an item of
// 60 by 20 at the start moves the cursor to x 60 and the extent to (60, 20). An item 200 wide
// fails the strict comparison and moves the cursor to the start of the next row, at y 20.
void QXWList::PlaceItem(QXWindow*, int32_t a_nW, int32_t a_nH)
{
    const int32_t nWidth = GetSize().sx;
    if (nWidth > m_LayoutCursor.x + a_nW) {
        m_LayoutCursor.x += a_nW;
        m_LayoutExtent.x = std::max(m_LayoutExtent.x, m_LayoutCursor.x);
        m_LayoutExtent.y = std::max(m_LayoutExtent.y, m_LayoutCursor.y + a_nH);
    } else {
        // At least as wide as the rest of the row: the item has the row to itself.
        m_LayoutCursor.Set(0, m_LayoutCursor.y + a_nH);
        m_LayoutExtent.y = std::max(m_LayoutExtent.y, m_LayoutCursor.y);
    }
}

void QXWList::WrapIfNeeded(int32_t a_nW, int32_t)
{
    // The fit test sees the view offset, PlaceItem does not: an item wider than the list less the
    // offset still goes on a row of its own and reaches past the right edge.
    if (GetSize().sx > GetCursor().x + a_nW)
        return;
    // The extent holds the lowest bottom edge so far, so a row with items 20 and 30 high is
    // followed by one at y 30. For the first item it is still 0, so no blank row appears.
    m_LayoutCursor.Set(0, m_LayoutExtent.y);
}

void QXWList::SelectPrevious()
{
    if (const QXWListItem* pItem = SelectedNeighbour(-1))
        Select(pItem->m_ID);
}

void QXWList::SelectNext()
{
    if (const QXWListItem* pItem = SelectedNeighbour(1))
        Select(pItem->m_ID);
}

// Steps through the items in the order they were added and stops at both ends without wrapping
// round. Null means there is no selection or no item on that side.
QXWListItem* QXWList::SelectedNeighbour(int32_t a_nStep) const
{
    if (m_nSelectedId == -1)
        return nullptr;
    const int32_t nPos = IndexOfType(m_nSelectedId);
    // Holds because each removal runs Layout, which clears the selected id.
    ASSERT(nPos != -1);
    const int32_t nNeighbour = nPos + a_nStep;
    if (nNeighbour < 0 || nNeighbour >= GetCount())
        return nullptr;
    return InfoAt(static_cast<size_t>(nNeighbour))->pWindow;
}

void QXWList::Layout()
{
    ResetLayout();
    const int32_t bOpen = m_bOpen;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        QXWListItem* pItem = InfoAt(i)->pWindow;
        PlaceAtCursor(pItem);
        ShowIfVisible(pItem, bOpen);
    }
}

QXPoint QXWList::GetCursor() const
{
    QXPoint point = m_LayoutCursor;
    point += m_ViewOffset;
    return point;
}

void QXWList::ResetLayout()
{
    m_LayoutCursor.Set(0, 0);
    m_LayoutExtent.Set(0, 0);
    // The pointer is dropped without an Unhover call, since RemoveFirst and ClearItems get here
    // after deleting windows and it may point at one of them.
    m_pSelectedItem = nullptr;
    m_nSelectedId = -1;
}

intptr_t QXWList::AddItem(int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen, int a_nItemId,
                          int32_t a_nButtonKind)
{
    auto pInfo = std::make_unique<QXWListInfo>();
    ASSERT(pInfo != NULL);
    // Read before the item is built, so the first show or hide follows the state the list had on
    // entry.
    const int32_t bWasOpen = m_bOpen;
    pInfo->pWindow =
        new QXWListItem(a_nScreen, a_nFocusScreen, a_nPushScreen, 0, 0, this, this, a_nItemId, a_nButtonKind);
    ASSERT(pInfo->pWindow != NULL);
    return AppendItem(std::move(pInfo), bWasOpen);
}

intptr_t QXWList::AddNamedItem(const char* a_pName, int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen,
                               int a_nItemId, int32_t a_nButtonKind)
{
    auto pInfo = std::make_unique<QXWListInfo>();
    ASSERT(pInfo != NULL);
    const int32_t bWasOpen = m_bOpen;
    pInfo->pWindow =
        new QXWListItem(a_pName, a_nScreen, a_nFocusScreen, a_nPushScreen, 0, 0, this, this, a_nItemId, a_nButtonKind);
    ASSERT(pInfo->pWindow != NULL);
    return AppendItem(std::move(pInfo), bWasOpen);
}

intptr_t QXWList::AppendItem(std::unique_ptr<QXWListInfo> a_pInfo, int32_t a_bWasOpen)
{
    // The key is the record's own address. It stays valid while the vector grows, because only the
    // unique_ptr moves, but a later record may reuse it once this one is removed.
    a_pInfo->nKey = reinterpret_cast<intptr_t>(a_pInfo.get());
    QXWListItem* pItem = a_pInfo->pWindow;
    const QXSize size = pItem->GetSize();
    WrapIfNeeded(size.sx, size.sy);
    const QXPoint cursor = GetCursor();
    pItem->SetVisualPosition(static_cast<float>(cursor.x), static_cast<float>(cursor.y), 0.0f);
    ShowIfVisible(pItem, a_bWasOpen);
    pItem->TransformTree();
    PlaceItem(pItem, size.sx, size.sy);
    // Copied out now because the move below leaves a_pInfo empty.
    const intptr_t nKey = a_pInfo->nKey;
    m_Items.push_back(std::move(a_pInfo));
    Layout();
    return nKey;
}

void QXWList::PlaceAtCursor(QXWindow* a_pItem)
{
    const QXSize size = a_pItem->GetSize();
    // Wrapping must come before the cursor is read, and PlaceItem after it, since both change the
    // cursor.
    WrapIfNeeded(size.sx, size.sy);
    const QXPoint cursor = GetCursor();
    a_pItem->SetVisualPosition(static_cast<float>(cursor.x), static_cast<float>(cursor.y), 0.0f);
    PlaceItem(a_pItem, size.sx, size.sy);
}

void QXWList::ShowIfVisible(QXWindow* a_pItem, int32_t a_bListOpen)
{
    if (IsItemVisible(a_pItem) != 0 && a_bListOpen != 0)
        a_pItem->Open();
    else
        a_pItem->Close();
}

// Deletes at most one item, the earliest that matches. Layout runs even when nothing matched, so
// the selection is lost in that case too.
template <class Match>
void QXWList::RemoveFirst(Match&& a_Match)
{
    for (size_t i = 0; i < m_Items.size(); ++i) {
        QXWListInfo* pInfo = InfoAt(i);
        if (a_Match(*pInfo)) {
            delete pInfo->pWindow;
            m_Items.erase(m_Items.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    Layout();
}

void QXWList::RemoveItem(intptr_t a_nKey)
{
    RemoveFirst([a_nKey](const QXWListInfo& a_rInfo) { return a_rInfo.nKey == a_nKey; });
}

void QXWList::RemoveItemByType(int a_nItemId)
{
    RemoveFirst([a_nItemId](const QXWListInfo& a_rInfo) { return a_rInfo.pWindow->m_ID == a_nItemId; });
}

void QXWList::ClearItems()
{
    // Records go one by one so that no record ever points at a deleted window.
    while (!m_Items.empty()) {
        delete InfoAt(m_Items.size() - 1)->pWindow;
        m_Items.pop_back();
    }
    Layout();
}

// Compares keys instead of casting the key back to a pointer, so an unknown key gives null and is
// never dereferenced.
QXWListInfo* QXWList::FindInfo(intptr_t a_nKey) const
{
    for (size_t i = 0; i < m_Items.size(); ++i) {
        QXWListInfo* pInfo = InfoAt(i);
        if (pInfo->nKey == a_nKey)
            return pInfo;
    }
    return nullptr;
}

QXWListInfo* QXWList::FindInfoByType(int a_nItemId) const
{
    const int32_t nIndex = IndexOfType(a_nItemId);
    return nIndex == -1 ? nullptr : InfoAt(static_cast<size_t>(nIndex));
}

// Compares addresses only and never reads through a_pWindow; null gives 0.
int32_t QXWList::HasItemWindow(const QXGameObj2* a_pWindow) const
{
    if (a_pWindow == nullptr)
        return 0;
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (InfoAt(i)->pWindow == a_pWindow)
            return 1;
    }
    return 0;
}

int32_t QXWList::IsItemVisible(const QXWindow* a_pItem) const
{
    ASSERT(a_pItem != NULL);
    const ORVVector3 position = a_pItem->GetVisualPosition();
    const auto nX = static_cast<int32_t>(std::trunc(position.x));
    const auto nY = static_cast<int32_t>(std::trunc(position.y));
    const QXSize item = a_pItem->GetSize();
    const QXSize list = GetSize();
    // True when any part overlaps the list. In a list at least that wide and high, an item 20 high
    // at y -15 still shows 5 pixels, while at y -20 its bottom is 0 and it counts as hidden.
    return nX < list.sx && nY < list.sy && nX + item.sx > 0 && nY + item.sy > 0 ? 1 : 0;
}

// Where several items share an id, the earliest added is found.
int32_t QXWList::IndexOfType(int a_nItemId) const
{
    for (size_t i = 0; i < m_Items.size(); ++i) {
        if (InfoAt(i)->pWindow->m_ID == a_nItemId)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The index is not range checked here; callers must keep it below the item count.
QXWListInfo* QXWList::InfoAt(size_t a_nIndex) const
{
    QXWListInfo* pInfo = m_Items[a_nIndex].get();
    ASSERT(pInfo != NULL);
    ASSERT(pInfo->pWindow != NULL);
    return pInfo;
}

void QXWList::Select(int a_nItemId)
{
    if (a_nItemId == m_nSelectedId)
        return;
    const int32_t nIndex = IndexOfType(a_nItemId);
    if (nIndex == -1)
        return;
    SelectItem(InfoAt(static_cast<size_t>(nIndex))->pWindow, a_nItemId);
}

void QXWList::SelectItem(QXWListItem* pItem, int a_nItemId)
{
    ASSERT(pItem != NULL);
    // Unhover comes before Hover so that selecting the same item again, as SetFocus does, leaves
    // it hovered.
    if (m_pSelectedItem != nullptr)
        m_pSelectedItem->Unhover();
    m_nSelectedId = a_nItemId;
    m_pSelectedItem = pItem;
    pItem->Hover();
    if (m_nState == QXWND_NORMAL)
        pItem->SetFocus();
}

void QXWList::Choose()
{
    if (m_nSelectedId != -1 && m_pSelectedItem != nullptr)
        NotifyOwner(QXWL_CHOSEN, m_pSelectedItem->m_ID, 0);
}

void QXWList::Cancel()
{
    // Closing comes first, so the owner hears of the cancel after the list and its items were told
    // to close.
    CloseAll();
    NotifyOwner(QXWL_CANCELLED, 0, 0);
}

void QXWList::CloseAll()
{
    // Clearing the id is enough to end the selection: Choose, SetFocus and SelectedNeighbour all
    // test it, whatever m_pSelectedItem still holds.
    m_nSelectedId = -1;
    Close();
    for (size_t i = 0; i < m_Items.size(); ++i)
        InfoAt(i)->pWindow->Close();
}

void QXWList::OpenAll()
{
    // Open has to precede Layout, which reads m_bOpen to decide whether the items are shown.
    Open();
    Layout();
}
