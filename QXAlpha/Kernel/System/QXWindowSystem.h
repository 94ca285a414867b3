// The root of the 2-D interface tree (g_pWindowSystem): every message of the main window is offered
// to it, it draws the interface in screen pixels, and it keeps the keyboard focus and the stack of
// exclusive (modal) windows, telling windows when they gain or lose either; when another window
// comes to take the keys, the keys and buttons held then wait to be pressed again. Beside it, the
// offsets that place 640 x 480 layouts on larger screens. Main thread only.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"

// Codes sent to a window (its OnReceive, with the window system as sender).
constexpr int QXWS_FOCUS = 73;
constexpr int QXWS_KILLFOCUS = 74;
constexpr int QXWS_EXCLUSIVE = 75;
constexpr int QXWS_ENDEXCLUSIVE = 76;

constexpr int QXWINDOWSYSTEM_ID = 2;

class QXWindowSystem : public QXGameObj2 {
public:
    QXWindowSystem();
    // Forgets the registered windows (without touching them), then deletes the children.
    ~QXWindowSystem() override;

    // Sets up a modelview in which one unit is one screen pixel (origin top left, y downward) on
    // the current matrix stack, then draws the children from the oldest to the newest.
    void RenderTree() override;
    // The capture object takes every message while it is set; else the tree's traversal.
    int DispatchMessage(int a_nMessage, int a_nA, int a_nB) override;

    void SetCapture(QXGameObj2* a_pObject);
    void ReleaseCapture();

    // The previous focus window (if any) gets 74, then the new one 73.
    void SetFocus(QXGameObj2* a_pWindow);
    // The window gets 74 and the window now last in the list 73; an unknown window is ignored.
    void KillFocus(QXGameObj2* a_pWindow);
    // The new window gets 75.
    void AddExclusive(QXGameObj2* a_pWindow);
    // The window gets 76 and the newest one left 75; an unknown window is ignored.
    void RemoveExclusive(QXGameObj2* a_pWindow);
    int32_t HasExclusive();
    // 1 for the oldest registered exclusive window: the one that takes keys and the mouse.
    int32_t IsExclusive(QXGameObj2* a_pWindow);
    // The window that takes the keys: the oldest exclusive one, else the focus; null for none.
    QXGameObj2* GetInputWindow();

    QXPtrList m_FocusList;      // of windows; the tail has the focus
    QXPtrList m_ExclusiveList;  // of windows, oldest first
    QXGameObj2* m_pCapture;

private:
    // Watches one change of the focus or the exclusive windows: when the window that takes the keys
    // is another after it, the keys held before wait to be pressed again.
    class TInputChange {
    public:
        explicit TInputChange(QXWindowSystem* a_pSystem);
        ~TInputChange();
        TInputChange(const TInputChange&) = delete;
        TInputChange& operator=(const TInputChange&) = delete;

    private:
        QXWindowSystem* m_pSystem;
        QXGameObj2* m_pBefore;
    };
};

// Offsets of the corners of the current screen from those of a 640 x 480 one.
QXPoint GetBottomLeftOffset();
QXPoint GetTopRightOffset();
QXPoint GetBottomRightOffset();
QXPoint AnchorBottomLeft(QXPoint a_Point);
QXPoint AnchorTopRight(QXPoint a_Point);
QXPoint AnchorBottomRight(QXPoint a_Point);
// Where the top-left corner of a layout of a_nWidth x a_nHeight stands when it is centred on the
// current screen: (0, 0) on a screen of its own size, negative on a smaller one.
QXPoint GetCentredOffset(int32_t a_nWidth, int32_t a_nHeight);

// The value when it lies within -20 to 20, else 0.
int32_t ClampStep(int32_t a_nValue);
