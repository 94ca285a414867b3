// The push button of the interface toolkit: a window with two optional state windows built from
// their own screen definitions, the focus window (shown while the pointer is over a normal button)
// and the push window (shown while the button is pressed). Showing a state window hides the
// button's own looks, so the three screens act as its normal, highlighted and pressed images.
// Pressing also plays the button's sound decorations (its click sound). Like every window the
// button only reports events to its owner; the owner decides what a click means.
//
// Kind 0 is a normal button. Any other kind stays pressed after the release until its owner
// releases it (Release or Unhover), and Hover and Unhover press and release it, which lets a list
// mark its chosen item; kind 1 shows its push image only while the hover image is enabled.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXWindow.h"

constexpr int32_t QXBUTTON_NORMAL = 0;
constexpr int32_t QXBUTTON_TOGGLE = 1;

class QXButton : public QXWindow {
public:
    // Focus and push screens of -1 make no state window.
    QXButton(int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen, int32_t a_nX, int32_t a_nY,
             QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID, int32_t a_nKind);
    // The same with a name text on the button and on each state window.
    QXButton(const char* a_pName, int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen, int32_t a_nX,
             int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID, int32_t a_nKind);
    ~QXButton() override;

    // The state windows follow the button's own open flag, showing the image of its current state.
    void Open() override;
    void Close() override;
    void OnMouseLeftPressed() override;
    void OnMouseLeftReleased() override;
    void OnMouseMove() override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    // Each state window is a child of the button with the button as owner, at (0, 0), closed and
    // held disabled until its state shows it.
    void CreateStateWindows(int32_t a_nFocusScreen, int32_t a_nPushScreen, int a_ID);
    void DeleteStateWindows();
    void SetKind(int32_t a_nKind) { m_nButtonKind = a_nKind; }
    int32_t GetKind() const { return m_nButtonKind; }
    void EnableHoverImage() { m_bHoverImage = 1; }
    void DisableHoverImage() { m_bHoverImage = 0; }
    int32_t IsHoverImageEnabled() const { return m_bHoverImage; }
    int32_t IsHovered() const { return m_bHovered; }
    int32_t IsPressed() const { return m_bPressed; }

    void Hover();
    void Unhover();
    void Press();
    void Release();

    // Owned; lists reach them to name their items' images.
    QXWindow* m_pFocusWindow;
    QXWindow* m_pPushWindow;

protected:
    int32_t m_nButtonKind;
    int32_t m_bHoverImage;
    int32_t m_bHovered;
    int32_t m_bPressed;

private:
    void Init(const char* a_pName, int32_t a_nFocusScreen, int32_t a_nPushScreen, int a_ID, int32_t a_nKind);
    // Whether pressing and releasing change the image: not for kind 1 without the hover image.
    bool ShowsPushImage() const;
    void ShowStateWindow(QXWindow* a_pWindow);
    void HideStateWindow(QXWindow* a_pWindow);
    QXWindow* MakeStateWindow(int32_t a_nScreen, int a_ID);
};
