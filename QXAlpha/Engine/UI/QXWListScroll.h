// A list taller than its window. It keeps a vertical scroll offset (in place of the list's view
// offset), shows an up button, a down button and a position mark (thumb) at its right edge while
// its content does not fit, scrolls by one item height per button click, and scrolls by itself
// when the keyboard selection leaves the visible part.
#pragma once

#include "QXAlpha/Engine/UI/QXWList.h"

class QXButton;

// Type id and screens of the scroll buttons.
constexpr int QXWLS_BUTTON_TYPE = 47;
constexpr int32_t QXWLS_UP_SCREEN = 33;
constexpr int32_t QXWLS_UP_FOCUS_SCREEN = 36;
constexpr int32_t QXWLS_DOWN_SCREEN = 34;
constexpr int32_t QXWLS_DOWN_FOCUS_SCREEN = 37;
constexpr int32_t QXWLS_THUMB_SCREEN = 35;

class QXWListScroll : public QXWList {
public:
    QXWListScroll(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    ~QXWListScroll() override;

    // A release on the up or down button scrolls; then the list's OnReceive answers.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;
    // Both scroll first when the item to select lies outside the list.
    void SelectPrevious() override;
    void SelectNext() override;
    // The list's layout, then the scroll bar.
    void Layout() override;
    // The layout cursor plus the scroll offset.
    QXPoint GetCursor() const override;
    virtual void OpenList() { OpenAll(); }

    // Each moves the offset by one item height when the content overflows (1), else nothing (0);
    // the items move at the next layout.
    int32_t ScrollUp();
    int32_t ScrollDown();
    // Shows the buttons and places the thumb when the content is taller than the list; else hides them.
    void UpdateScrollBar();
    QXPoint GetOrigin() const { return QXPoint(); }
    QXPoint GetScrollOffset() const { return m_ScrollOffset; }
    QXButton* GetScrollUpButton() const { return m_pScrollUpBtn; }
    QXButton* GetScrollDownButton() const { return m_pScrollDownBtn; }
    QXButton* GetScrollPointButton() const { return m_pScrollPointBtn; }

protected:
    QXPoint m_ScrollOffset;  // y is 0 or negative
    QXButton* m_pScrollUpBtn;
    QXButton* m_pScrollDownBtn;
    QXButton* m_pScrollPointBtn;

private:
    // The last row starts below the list.
    int32_t IsOverflowing() const;
    int32_t LastItemHeight() const;
};
