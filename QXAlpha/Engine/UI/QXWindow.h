// The window base of the interface toolkit: a frame that takes the keyboard and the mouse, has one
// of four states, can hold the focus or be the exclusive (modal) window, opens and closes, and
// reports every input event to its owner as an event code. A window never acts on a key itself:
// each key, button and pointer event calls a virtual handler whose base sends the code to the
// owner; widgets override handlers, owners override OnReceive.
//
// Once a tick the mode's dealer samples input and calls DispatchKeys and DispatchMouse of its root
// window: children are offered the input first, and the first window that can take it consumes it.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/UI/QXFrame.h"

// Window states.
enum QXWindowState : int32_t {
    QXWND_FOCUSED = 0,
    QXWND_NORMAL = 1,
    QXWND_DISABLED = 2,
    QXWND_EXCLUSIVE = 3,
};

// A key event's code is the key's base plus its state.
enum QXKeyState : int32_t {
    QXKS_HELD = 0,
    QXKS_UP = 1,
    QXKS_PRESSED = 2,
    QXKS_RELEASED = 3,
};
constexpr int32_t QXKEY_ARROW_LEFT = 1;
constexpr int32_t QXKEY_ARROW_RIGHT = 5;
constexpr int32_t QXKEY_ARROW_UP = 9;
constexpr int32_t QXKEY_ARROW_DOWN = 13;
constexpr int32_t QXKEY_SPACE = 17;
constexpr int32_t QXKEY_D = 21;
constexpr int32_t QXKEY_TAB = 25;
constexpr int32_t QXKEY_CTRL = 29;
constexpr int32_t QXKEY_7 = 33;
constexpr int32_t QXKEY_ESC = 37;
constexpr int32_t QXKEY_SHIFT = 41;
constexpr int32_t QXKEY_8 = 45;
constexpr int32_t QXKEY_9 = 49;
constexpr int32_t QXKEY_6 = 53;
constexpr int32_t QXMOUSE_LEFT = 57;
constexpr int32_t QXMOUSE_RIGHT = 61;
constexpr int32_t QXWND_MOUSE_ENTER = 65;
constexpr int32_t QXWND_MOUSE_MOVE = 66;
constexpr int32_t QXWND_MOUSE_LEAVE = 67;
constexpr int32_t QXWND_WHEEL_AWAY = 68;
constexpr int32_t QXWND_WHEEL_TOWARD = 69;

class QXWindow : public QXFrame {
public:
    // No screen definition, no owner: open and disabled.
    QXWindow(QXGameObj2* a_pParent, int a_ID);
    // Built from a screen definition (-1 for none) at (a_nX, a_nY): open and normal.
    QXWindow(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID);
    // Leaves the window system's focus and exclusive lists wherever it still stands in them.
    ~QXWindow() override;

    // The frame's Process, then (unless paused or invalid, and only when focused or normal) the
    // hover leave test and the state's hook.
    void Process() override;
    // Nothing while hidden or closed or disabled.
    void Render() override;
    // Codes 73 to 76 from the window system change focus and exclusive state; the rest go to the
    // tree base.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    virtual int32_t ProcessState();
    virtual void ProcessDisabled() {}
    virtual void ProcessNormal() {}
    virtual void ProcessFocused() {}
    virtual void ProcessExclusive() {}
    virtual void BeginExclusive();
    // Both give the focus up first, then set the state themselves; the children follow.
    virtual void Enable();
    virtual void Disable();
    virtual void SetFocus();
    // Only the open flag and the decoration sounds change.
    virtual void Open();
    virtual void Close();
    // Children first, then this window.
    virtual void OpenTree();
    virtual void CloseTree();

    virtual void OnArrowLeftHeld() { NotifyOwner(QXKEY_ARROW_LEFT + QXKS_HELD, 0, 0); }
    virtual void OnArrowLeftUp() { NotifyOwner(QXKEY_ARROW_LEFT + QXKS_UP, 0, 0); }
    virtual void OnArrowLeftPressed() { NotifyOwner(QXKEY_ARROW_LEFT + QXKS_PRESSED, 0, 0); }
    virtual void OnArrowLeftReleased() { NotifyOwner(QXKEY_ARROW_LEFT + QXKS_RELEASED, 0, 0); }
    virtual void OnArrowRightHeld() { NotifyOwner(QXKEY_ARROW_RIGHT + QXKS_HELD, 0, 0); }
    virtual void OnArrowRightUp() { NotifyOwner(QXKEY_ARROW_RIGHT + QXKS_UP, 0, 0); }
    virtual void OnArrowRightPressed() { NotifyOwner(QXKEY_ARROW_RIGHT + QXKS_PRESSED, 0, 0); }
    virtual void OnArrowRightReleased() { NotifyOwner(QXKEY_ARROW_RIGHT + QXKS_RELEASED, 0, 0); }
    virtual void OnArrowUpHeld() { NotifyOwner(QXKEY_ARROW_UP + QXKS_HELD, 0, 0); }
    virtual void OnArrowUpUp() { NotifyOwner(QXKEY_ARROW_UP + QXKS_UP, 0, 0); }
    virtual void OnArrowUpPressed() { NotifyOwner(QXKEY_ARROW_UP + QXKS_PRESSED, 0, 0); }
    virtual void OnArrowUpReleased() { NotifyOwner(QXKEY_ARROW_UP + QXKS_RELEASED, 0, 0); }
    virtual void OnArrowDownHeld() { NotifyOwner(QXKEY_ARROW_DOWN + QXKS_HELD, 0, 0); }
    virtual void OnArrowDownUp() { NotifyOwner(QXKEY_ARROW_DOWN + QXKS_UP, 0, 0); }
    virtual void OnArrowDownPressed() { NotifyOwner(QXKEY_ARROW_DOWN + QXKS_PRESSED, 0, 0); }
    virtual void OnArrowDownReleased() { NotifyOwner(QXKEY_ARROW_DOWN + QXKS_RELEASED, 0, 0); }
    virtual void OnSpaceHeld() { NotifyOwner(QXKEY_SPACE + QXKS_HELD, 0, 0); }
    virtual void OnSpaceUp() { NotifyOwner(QXKEY_SPACE + QXKS_UP, 0, 0); }
    virtual void OnSpacePressed() { NotifyOwner(QXKEY_SPACE + QXKS_PRESSED, 0, 0); }
    virtual void OnSpaceReleased() { NotifyOwner(QXKEY_SPACE + QXKS_RELEASED, 0, 0); }
    virtual void OnKeyDHeld() { NotifyOwner(QXKEY_D + QXKS_HELD, 0, 0); }
    virtual void OnKeyDUp() { NotifyOwner(QXKEY_D + QXKS_UP, 0, 0); }
    virtual void OnKeyDPressed() { NotifyOwner(QXKEY_D + QXKS_PRESSED, 0, 0); }
    virtual void OnKeyDReleased() { NotifyOwner(QXKEY_D + QXKS_RELEASED, 0, 0); }
    virtual void OnTabHeld() { NotifyOwner(QXKEY_TAB + QXKS_HELD, 0, 0); }
    virtual void OnTabUp() { NotifyOwner(QXKEY_TAB + QXKS_UP, 0, 0); }
    virtual void OnTabPressed() { NotifyOwner(QXKEY_TAB + QXKS_PRESSED, 0, 0); }
    virtual void OnTabReleased() { NotifyOwner(QXKEY_TAB + QXKS_RELEASED, 0, 0); }
    virtual void OnCtrlHeld() { NotifyOwner(QXKEY_CTRL + QXKS_HELD, 0, 0); }
    virtual void OnCtrlUp() { NotifyOwner(QXKEY_CTRL + QXKS_UP, 0, 0); }
    virtual void OnCtrlPressed() { NotifyOwner(QXKEY_CTRL + QXKS_PRESSED, 0, 0); }
    virtual void OnCtrlReleased() { NotifyOwner(QXKEY_CTRL + QXKS_RELEASED, 0, 0); }
    virtual void OnKey7Held() { NotifyOwner(QXKEY_7 + QXKS_HELD, 0, 0); }
    virtual void OnKey7Up() { NotifyOwner(QXKEY_7 + QXKS_UP, 0, 0); }
    virtual void OnKey7Pressed() { NotifyOwner(QXKEY_7 + QXKS_PRESSED, 0, 0); }
    virtual void OnKey7Released() { NotifyOwner(QXKEY_7 + QXKS_RELEASED, 0, 0); }
    virtual void OnEscHeld() { NotifyOwner(QXKEY_ESC + QXKS_HELD, 0, 0); }
    virtual void OnEscUp() { NotifyOwner(QXKEY_ESC + QXKS_UP, 0, 0); }
    virtual void OnEscPressed() { NotifyOwner(QXKEY_ESC + QXKS_PRESSED, 0, 0); }
    virtual void OnEscReleased() { NotifyOwner(QXKEY_ESC + QXKS_RELEASED, 0, 0); }
    virtual void OnShiftHeld() { NotifyOwner(QXKEY_SHIFT + QXKS_HELD, 0, 0); }
    virtual void OnShiftUp() { NotifyOwner(QXKEY_SHIFT + QXKS_UP, 0, 0); }
    virtual void OnShiftPressed() { NotifyOwner(QXKEY_SHIFT + QXKS_PRESSED, 0, 0); }
    virtual void OnShiftReleased() { NotifyOwner(QXKEY_SHIFT + QXKS_RELEASED, 0, 0); }
    virtual void OnKey8Held() { NotifyOwner(QXKEY_8 + QXKS_HELD, 0, 0); }
    virtual void OnKey8Up() { NotifyOwner(QXKEY_8 + QXKS_UP, 0, 0); }
    virtual void OnKey8Pressed() { NotifyOwner(QXKEY_8 + QXKS_PRESSED, 0, 0); }
    virtual void OnKey8Released() { NotifyOwner(QXKEY_8 + QXKS_RELEASED, 0, 0); }
    virtual void OnKey9Held() { NotifyOwner(QXKEY_9 + QXKS_HELD, 0, 0); }
    virtual void OnKey9Up() { NotifyOwner(QXKEY_9 + QXKS_UP, 0, 0); }
    virtual void OnKey9Pressed() { NotifyOwner(QXKEY_9 + QXKS_PRESSED, 0, 0); }
    virtual void OnKey9Released() { NotifyOwner(QXKEY_9 + QXKS_RELEASED, 0, 0); }
    virtual void OnKey6Held() { NotifyOwner(QXKEY_6 + QXKS_HELD, 0, 0); }
    virtual void OnKey6Up() { NotifyOwner(QXKEY_6 + QXKS_UP, 0, 0); }
    virtual void OnKey6Pressed() { NotifyOwner(QXKEY_6 + QXKS_PRESSED, 0, 0); }
    virtual void OnKey6Released() { NotifyOwner(QXKEY_6 + QXKS_RELEASED, 0, 0); }

    virtual void OnMouseLeftPressed() { NotifyOwner(QXMOUSE_LEFT + QXKS_PRESSED, 0, 0); }
    virtual void OnMouseLeftHeld() { NotifyOwner(QXMOUSE_LEFT + QXKS_HELD, 0, 0); }
    virtual void OnMouseLeftUp() { NotifyOwner(QXMOUSE_LEFT + QXKS_UP, 0, 0); }
    virtual void OnMouseLeftReleased() { NotifyOwner(QXMOUSE_LEFT + QXKS_RELEASED, 0, 0); }
    virtual void OnMouseRightPressed() { NotifyOwner(QXMOUSE_RIGHT + QXKS_PRESSED, 0, 0); }
    virtual void OnMouseRightHeld() { NotifyOwner(QXMOUSE_RIGHT + QXKS_HELD, 0, 0); }
    virtual void OnMouseRightUp() { NotifyOwner(QXMOUSE_RIGHT + QXKS_UP, 0, 0); }
    virtual void OnMouseRightReleased() { NotifyOwner(QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0); }
    // Notches: negative away from the player (68), positive toward (69), 0 sends nothing.
    virtual void OnWheel(int16_t a_nDelta);
    virtual void OnMouseMove() { NotifyOwner(QXWND_MOUSE_MOVE, 0, 0); }
    virtual void OnMouseEnter() { NotifyOwner(QXWND_MOUSE_ENTER, 0, 0); }
    virtual void OnMouseLeave() { NotifyOwner(QXWND_MOUSE_LEAVE, 0, 0); }
    // Enter or leave as the pointer crosses the regions; 1 while it is inside.
    virtual int32_t UpdateHover();
    // 1 when this window or one below it consumed the tick's keys (or mouse).
    virtual int32_t DispatchKeys();
    virtual int32_t DispatchMouse();
    virtual int32_t CanTakeKeys();
    virtual int32_t CanTakeMouse();
    // Kept for subclasses; the toolkit never reads them.
    virtual void SetKeyFlag() { m_bKeyFlag = 1; }
    virtual void ClearKeyFlag() { m_bKeyFlag = 0; }
    virtual void SetMouseFlag() { m_bMouseFlag = 1; }
    virtual void ClearMouseFlag() { m_bMouseFlag = 0; }
    virtual void OnSetFocus();
    virtual void OnKillFocus();
    virtual void OnBeginExclusive();
    virtual void OnEndExclusive();

    void SetState(int32_t a_nState) { m_nState = a_nState; }
    int32_t GetState() const { return m_nState; }
    // The owner's OnReceive with this window as sender: 1, or 0 without owner.
    int32_t NotifyOwner(int32_t a_nCode, int32_t a_nA, int32_t a_nB);
    int32_t IsOpen() const { return m_bOpen; }
    int32_t IsHover() const { return m_bHover; }
    int32_t IsInFocusList() const { return m_bInFocusList; }
    int32_t IsInExclusiveList() const { return m_bInExclusiveList; }
    int32_t GetKeyFlag() const { return m_bKeyFlag; }
    int32_t GetMouseFlag() const { return m_bMouseFlag; }
    QXGameObj2* GetOwner() const { return m_pOwner; }

protected:
    int32_t m_bOpen;
    int32_t m_nState;
    int32_t m_bKeyFlag;
    int32_t m_bMouseFlag;
    QXGameObj2* m_pOwner;  // not owned
    int32_t m_bInFocusList;
    int32_t m_bInExclusiveList;
    int32_t m_bHover;

private:
    void Init();
    // The leave half of the hover test, shared by UpdateHover and Process.
    void LeaveIfOutside(int32_t a_nX, int32_t a_nY);
    // Calls a_Call on every child that is a window, head first, until one answers nonzero.
    template <class F>
    int32_t ForEachChildWindow(F&& a_Call);
};
