// The list window of the interface toolkit: it owns a row of item buttons, flows them left to right
// inside its own frame size (a new row at the bottom of everything placed so far when one does not
// fit), keeps one of them selected and reports the player's choice to its owner: code 71 with the
// chosen item's type id, or 72 when the list is cancelled.
//
// The selected item holds the keyboard focus; every item has the list as owner, so its key and mouse
// codes arrive at the list's OnReceive, which moves the selection, chooses or cancels. An item's type
// id is its id within the list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"

class QXWListItem;

// Codes a list sends its owner.
constexpr int32_t QXWL_CHOSEN = 71;
constexpr int32_t QXWL_CANCELLED = 72;

// One item. The key is the record's own address: unique while the item exists.
struct QXWListInfo {
    intptr_t nKey;
    QXWListItem* pWindow;  // a child of the list, deleted together with the record
};

class QXWList : public QXWindow {
public:
    QXWList(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXWList() override;

    // Codes from the list's own items move the selection, choose or cancel (answer 1); everything
    // else goes to the window base.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    // The list never takes the focus itself: the selected item gets it again.
    void SetFocus() override;
    // Tells the parent (code 74, the list as sender); the list's own state stays.
    void OnKillFocus() override;

    // Moves the layout cursor past an item of that size.
    virtual void PlaceItem(QXWindow* a_pItem, int32_t a_nW, int32_t a_nH);
    // Starts a new row when an item a_nW wide does not fit beside the cursor.
    virtual void WrapIfNeeded(int32_t a_nW, int32_t a_nH);
    // No wrap at either end.
    virtual void SelectPrevious();
    virtual void SelectNext();
    // Places every item again; clears the selection.
    virtual void Layout();
    // Where the next item goes: the layout cursor plus the view offset.
    virtual QXPoint GetCursor() const;
    // Cursor and extent (0, 0), no selection.
    virtual void ResetLayout();

    // Appends an item and returns its key.
    intptr_t AddItem(int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen, int a_nItemId,
                     int32_t a_nButtonKind);
    // The same with a name text on the item and its state windows.
    intptr_t AddNamedItem(const char* a_pName, int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen,
                          int a_nItemId, int32_t a_nButtonKind);
    // Each deletes the first match, if any, and lays the list out again.
    void RemoveItem(intptr_t a_nKey);
    void RemoveItemByType(int a_nItemId);
    void ClearItems();
    int32_t GetCount() const { return static_cast<int32_t>(m_Items.size()); }
    QXWListInfo* FindInfo(intptr_t a_nKey) const;
    QXWListInfo* FindInfoByType(int a_nItemId) const;
    int32_t HasItemWindow(const QXGameObj2* a_pWindow) const;
    // 1 when the item overlaps the list's rectangle.
    int32_t IsItemVisible(const QXWindow* a_pItem) const;

    void Select(int a_nItemId);
    // Code 71 with the selected item's id; nothing without a selection.
    void Choose();
    // Closes everything, then code 72.
    void Cancel();
    QXWListItem* GetSelectedItem() const { return m_pSelectedItem; }
    int32_t GetSelectedId() const { return m_nSelectedId; }

    // Hides the list and its items; the selected id goes, the highlight stays.
    void CloseAll();
    // Shows the list and lays it out (which opens the visible items).
    void OpenAll();
    // Takes effect at the next layout.
    void SetViewOffset(int32_t a_nX, int32_t a_nY) { m_ViewOffset.Set(a_nX, a_nY); }
    void SetLayoutCursor(int32_t a_nX, int32_t a_nY) { m_LayoutCursor.Set(a_nX, a_nY); }
    QXPoint GetViewOffset() const { return m_ViewOffset; }
    QXPoint GetLayoutCursor() const { return m_LayoutCursor; }
    QXPoint GetLayoutExtent() const { return m_LayoutExtent; }
    // The records in layout order.
    const std::vector<std::unique_ptr<QXWListInfo>>& GetItems() const { return m_Items; }

protected:
    // The record holding the item with that type id (first match) or -1; asserts on every record met.
    int32_t IndexOfType(int a_nItemId) const;
    // The item a_nStep places after (before) the selected one; null without a selection or past
    // either end: the selection never wraps.
    QXWListItem* SelectedNeighbour(int32_t a_nStep) const;
    // The record at that index, asserting it and its window.
    QXWListInfo* InfoAt(size_t a_nIndex) const;

    std::vector<std::unique_ptr<QXWListInfo>> m_Items;
    QXPoint m_ViewOffset;
    QXPoint m_LayoutCursor;
    QXPoint m_LayoutExtent;
    QXWListItem* m_pSelectedItem;  // one of the items or null
    int32_t m_nSelectedId;

private:
    intptr_t AppendItem(std::unique_ptr<QXWListInfo> a_pInfo, int32_t a_bWasOpen);
    // Places one item at the cursor and moves the cursor past it.
    void PlaceAtCursor(QXWindow* a_pItem);
    // Opens the item when it shows through the list, else closes it.
    void ShowIfVisible(QXWindow* a_pItem, int32_t a_bListOpen);
    // Moves the highlight (and the focus) to the item.
    void SelectItem(QXWListItem* pItem, int a_nItemId);
    template <class Match>
    void RemoveFirst(Match&& a_Match);
};
