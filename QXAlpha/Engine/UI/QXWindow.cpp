/*
 * Gives a frame the behaviour of a window: open and enabled states, keyboard and mouse input, and
 * messages to an owner. DispatchKeys and DispatchMouse ask the child windows first, and the first
 * window able to take the input gets that tick's events and ends the walk. Focus and exclusive
 * mode are requested from the window system, whose codes arrive in OnReceive and lead to the
 * handlers that change the state and the list flag together. Those flags decide whether a later
 * request is passed on, so a subclass that intercepts the codes must keep them in step.
 */
#include "QXAlpha/Engine/UI/QXWindow.h"

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"

namespace {

using Handler = void (QXWindow::*)();

// A key by virtual-key code with its handlers by state (held, up, pressed, released).
struct WindowKey {
    int32_t nVirtualKey;
    // Indexed by the QXKeyState value, so this order differs from that of kBlocks, where pressed
    // comes first.
    Handler Handlers[4];
};

// The order in which a tick's key events reach a window, within each state's block.
const WindowKey kKeys[] = {
    {0x37, {&QXWindow::OnKey7Held, &QXWindow::OnKey7Up, &QXWindow::OnKey7Pressed, &QXWindow::OnKey7Released}},
    {0x1B, {&QXWindow::OnEscHeld, &QXWindow::OnEscUp, &QXWindow::OnEscPressed, &QXWindow::OnEscReleased}},
    {0x25,
     {&QXWindow::OnArrowLeftHeld, &QXWindow::OnArrowLeftUp, &QXWindow::OnArrowLeftPressed,
      &QXWindow::OnArrowLeftReleased}},
    {0x27,
     {&QXWindow::OnArrowRightHeld, &QXWindow::OnArrowRightUp, &QXWindow::OnArrowRightPressed,
      &QXWindow::OnArrowRightReleased}},
    {0x26,
     {&QXWindow::OnArrowUpHeld, &QXWindow::OnArrowUpUp, &QXWindow::OnArrowUpPressed, &QXWindow::OnArrowUpReleased}},
    {0x28,
     {&QXWindow::OnArrowDownHeld, &QXWindow::OnArrowDownUp, &QXWindow::OnArrowDownPressed,
      &QXWindow::OnArrowDownReleased}},
    {0x44, {&QXWindow::OnKeyDHeld, &QXWindow::OnKeyDUp, &QXWindow::OnKeyDPressed, &QXWindow::OnKeyDReleased}},
    {0x20, {&QXWindow::OnSpaceHeld, &QXWindow::OnSpaceUp, &QXWindow::OnSpacePressed, &QXWindow::OnSpaceReleased}},
    {0x09, {&QXWindow::OnTabHeld, &QXWindow::OnTabUp, &QXWindow::OnTabPressed, &QXWindow::OnTabReleased}},
    {0x11, {&QXWindow::OnCtrlHeld, &QXWindow::OnCtrlUp, &QXWindow::OnCtrlPressed, &QXWindow::OnCtrlReleased}},
    {0x10, {&QXWindow::OnShiftHeld, &QXWindow::OnShiftUp, &QXWindow::OnShiftPressed, &QXWindow::OnShiftReleased}},
    {0x38, {&QXWindow::OnKey8Held, &QXWindow::OnKey8Up, &QXWindow::OnKey8Pressed, &QXWindow::OnKey8Released}},
    {0x39, {&QXWindow::OnKey9Held, &QXWindow::OnKey9Up, &QXWindow::OnKey9Pressed, &QXWindow::OnKey9Released}},
    {0x36, {&QXWindow::OnKey6Held, &QXWindow::OnKey6Up, &QXWindow::OnKey6Pressed, &QXWindow::OnKey6Released}},
};

// The mouse buttons have virtual-key codes too, so the same four state tests serve them.
constexpr int32_t kMouseLeftKey = 0x01;
constexpr int32_t kMouseRightKey = 0x02;

// The four states of a key in the order a window hears them.
struct KeyBlock {
    int32_t (*pTest)(int32_t);
    QXKeyState nState;
};
// Each test is made on its own: a key that passes two of them in one tick gets both handlers, in
// this order.
const KeyBlock kBlocks[] = {
    {IsKeyPressed, QXKS_PRESSED},
    {IsKeyDown, QXKS_HELD},
    {IsKeyUp, QXKS_UP},
    {IsKeyReleased, QXKS_RELEASED},
};

// One handler of a key for the window taking it. A press is noted as taken before its handler
// runs: what the handler changes comes after the window had it.
void DispatchKey(QXWindow* a_pWindow, int32_t a_nKey, QXKeyState a_nState, Handler a_Handler)
{
    if (a_nState == QXKS_PRESSED)
        NoteKeyTaken(a_nKey);
    (a_pWindow->*a_Handler)();
}

// A mouse button's handlers in the order of the blocks above.
void DispatchButton(QXWindow* a_pWindow, int32_t a_nKey, const Handler (&a_Handlers)[4])
{
    for (int i = 0; i < 4; ++i) {
        if (kBlocks[i].pTest(a_nKey) != 0)
            DispatchKey(a_pWindow, a_nKey, kBlocks[i].nState, a_Handlers[i]);
    }
}

}  // namespace

// Without an owner NotifyOwner sends nothing, and the window stays disabled, and so undrawn, until
// its state is changed.
QXWindow::QXWindow(QXGameObj2* a_pParent, int a_ID) : QXFrame(a_pParent, a_ID), m_pOwner(nullptr)
{
    Init();
}

QXWindow::QXWindow(int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXFrame(a_nX, a_nY, a_nScreen, a_pParent, a_ID), m_pOwner(a_pOwner)
{
    Init();
    // Init leaves the window disabled; this makes it normal. Inside a constructor the call reaches
    // this class's version, so an override such as the list's, which messages its parent, does not
    // run here.
    OnKillFocus();
}

QXWindow::~QXWindow()
{
    // The window system's own lists decide, not the flags: a subclass that handles codes 73 to 76
    // itself must not leave this window behind in them.
    if (g_pWindowSystem != nullptr) {
        // A loop, not a single call, so that repeated entries go as well; a pointer left in the
        // list would outlive the window.
        while (g_pWindowSystem->m_FocusList.Find(this) != nullptr)
            g_pWindowSystem->KillFocus(this);
        while (g_pWindowSystem->m_ExclusiveList.Find(this) != nullptr)
            g_pWindowSystem->RemoveExclusive(this);
    }
}

// The list flags must be cleared before Disable, which reads the focus flag and would otherwise
// act on an unset value. The open flag is set directly, so no decoration sounds play, and a first
// Open on a new window does nothing.
void QXWindow::Init()
{
    m_bInFocusList = 0;
    m_bInExclusiveList = 0;
    m_bHover = 0;
    ClearKeyFlag();
    ClearMouseFlag();
    Disable();
    m_bOpen = 1;
}

template <class F>
int32_t QXWindow::ForEachChildWindow(F&& a_Call)
{
    // The next child is read before the call, so the call may unlink the child it is given. A
    // non-zero answer ends the walk and becomes 1; callers that must reach every child return 0.
    QXGameObj2* pChild = m_pChildHead;
    while (pChild != nullptr) {
        QXGameObj2* pNext = pChild->m_pNext;
        // A plain frame among the children takes no part in dispatch.
        auto* pWindow = dynamic_cast<QXWindow*>(pChild);
        if (pWindow != nullptr && a_Call(pWindow) != 0)
            return 1;
        pChild = pNext;
    }
    return 0;
}

void QXWindow::Process()
{
    QXFrame::Process();
    if (IsPaused() || !IsValid())
        return;
    // Disabled and exclusive windows stop here, so from this method ProcessState only runs its
    // focused or normal case.
    if (m_nState != QXWND_FOCUSED && m_nState != QXWND_NORMAL)
        return;
    // A window that another one kept from the mouse still hears the pointer leave.
    const POINT point = GetCursorPosition();
    LeaveIfOutside(point.x, point.y);
    ProcessState();
}

void QXWindow::Render()
{
    if (IsHidden() || m_bOpen == 0 || m_nState == QXWND_DISABLED)
        return;
    QXFrame::Render();
}

int QXWindow::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_pFrom != nullptr && a_pFrom->m_ID == QXWINDOWSYSTEM_ID) {
        // The codes count only when the window system sends them; the same numbers from another
        // sender go to the base.
        switch (a_nCode) {
        case QXWS_FOCUS:
            OnSetFocus();
            return 1;
        case QXWS_KILLFOCUS:
            OnKillFocus();
            return 1;
        case QXWS_EXCLUSIVE:
            OnBeginExclusive();
            return 1;
        case QXWS_ENDEXCLUSIVE:
            OnEndExclusive();
            return 1;
        default:
            break;
        }
    }
    return QXGameObj2::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
}

int32_t QXWindow::ProcessState()
{
    switch (m_nState) {
    case QXWND_FOCUSED:
        ProcessFocused();
        return 1;
    case QXWND_NORMAL:
        ProcessNormal();
        return 1;
    case QXWND_DISABLED:
        ProcessDisabled();
        return 1;
    case QXWND_EXCLUSIVE:
        ProcessExclusive();
        return 1;
    default:
        return 0;
    }
}

// The state changes at once, even without a window system, while the list flag waits for
// OnBeginExclusive.
void QXWindow::BeginExclusive()
{
    if (m_bInExclusiveList == 0 && g_pWindowSystem != nullptr)
        g_pWindowSystem->AddExclusive(this);
    m_nState = QXWND_EXCLUSIVE;
}

void QXWindow::Enable()
{
    // Leaves the focus list first: a window still listed there but in the normal state would be
    // refused keys by CanTakeKeys.
    if (m_bInFocusList != 0 && g_pWindowSystem != nullptr)
        g_pWindowSystem->KillFocus(this);
    m_nState = QXWND_NORMAL;
    SetDisableTime(0);
    ForEachChildWindow([](QXWindow* a_pChild) {
        a_pChild->Enable();
        return 0;
    });
}

void QXWindow::Disable()
{
    // Must come before the state is written: losing the focus leads to OnKillFocus, which sets the
    // normal state and a disable time of 0 and would undo the disabling.
    if (m_bInFocusList != 0 && g_pWindowSystem != nullptr)
        g_pWindowSystem->KillFocus(this);
    m_nState = QXWND_DISABLED;
    SetDisableTime(-1);
    ForEachChildWindow([](QXWindow* a_pChild) {
        a_pChild->Disable();
        return 0;
    });
}

// Only asks for the focus; the state becomes focused in OnSetFocus. A window already listed asks
// nothing.
void QXWindow::SetFocus()
{
    if (m_bInFocusList == 0 && g_pWindowSystem != nullptr)
        g_pWindowSystem->SetFocus(this);
}

void QXWindow::Open()
{
    // Returning early keeps the sounds tied to a real change from closed to open.
    if (m_bOpen != 0)
        return;
    m_bOpen = 1;
    PlayDecorationSounds();
}

void QXWindow::Close()
{
    if (m_bOpen == 0)
        return;
    m_bOpen = 0;
    StopDecorationSounds();
}

// Children open before the window itself; each one's own open flag decides whether its sounds
// start.
void QXWindow::OpenTree()
{
    ForEachChildWindow([](QXWindow* a_pChild) {
        a_pChild->OpenTree();
        return 0;
    });
    Open();
}

void QXWindow::CloseTree()
{
    ForEachChildWindow([](QXWindow* a_pChild) {
        a_pChild->CloseTree();
        return 0;
    });
    Close();
}

// The sign picks the code and the signed delta goes along with it; a delta of 0 sends nothing.
void QXWindow::OnWheel(int16_t a_nDelta)
{
    if (a_nDelta > 0)
        NotifyOwner(QXWND_WHEEL_TOWARD, a_nDelta, 0);
    else if (a_nDelta < 0)
        NotifyOwner(QXWND_WHEEL_AWAY, a_nDelta, 0);
}

// Called from both Process and UpdateHover; the hover flag makes sure that one departure is
// reported once.
void QXWindow::LeaveIfOutside(int32_t a_nX, int32_t a_nY)
{
    if (m_bHover == 1 && IsInRegion(a_nX, a_nY) == 0) {
        OnMouseLeave();
        m_bHover = 0;
    }
}

// Returns 1 while the pointer is inside, which is what lets a window without exclusive mode take
// the mouse. OnMouseEnter runs only on the first such call after the pointer was outside.
int32_t QXWindow::UpdateHover()
{
    const POINT point = GetCursorPosition();
    if (IsInRegion(point.x, point.y) != 0) {
        if (m_bHover == 0) {
            OnMouseEnter();
            m_bHover = 1;
        }
        return 1;
    }
    LeaveIfOutside(point.x, point.y);
    return 0;
}

int32_t QXWindow::DispatchKeys()
{
    if (ForEachChildWindow([](QXWindow* a_pChild) { return a_pChild->DispatchKeys(); }) != 0)
        return 1;
    // Asked once, before the loops: a handler that gives the focus away does not stop this tick's
    // remaining handlers. No handler may delete the window, because the loops go on using it.
    if (CanTakeKeys() == 0)
        return 0;
    for (const KeyBlock& block : kBlocks) {
        for (const WindowKey& key : kKeys) {
            if (block.pTest(key.nVirtualKey) != 0)
                DispatchKey(this, key.nVirtualKey, block.nState, key.Handlers[block.nState]);
        }
    }
    return 1;
}

int32_t QXWindow::DispatchMouse()
{
    if (ForEachChildWindow([](QXWindow* a_pChild) { return a_pChild->DispatchMouse(); }) != 0)
        return 1;
    if (CanTakeMouse() == 0)
        return 0;
    if (IsCursorMoved() != 0)
        OnMouseMove();
    // These handlers follow the order of kBlocks, pressed first, not the held-first order of
    // kKeys; mixing them up would compile and call the wrong handler.
    DispatchButton(this, kMouseLeftKey,
                   {&QXWindow::OnMouseLeftPressed, &QXWindow::OnMouseLeftHeld, &QXWindow::OnMouseLeftUp,
                    &QXWindow::OnMouseLeftReleased});
    DispatchButton(this, kMouseRightKey,
                   {&QXWindow::OnMouseRightPressed, &QXWindow::OnMouseRightHeld, &QXWindow::OnMouseRightUp,
                    &QXWindow::OnMouseRightReleased});
    const int16_t nWheel = GetWheelDelta();
    if (nWheel != 0)
        OnWheel(nWheel);
    // The mouse counts as taken even when nothing happened, so the windows asked later do not get
    // it this tick.
    return 1;
}

int32_t QXWindow::CanTakeKeys()
{
    if (m_bOpen == 0 || !IsValid())
        return 0;
    // While any window is exclusive, being focused is not enough: only windows the window system
    // reports as exclusive get keys.
    if (g_pWindowSystem != nullptr && g_pWindowSystem->HasExclusive() != 0)
        return g_pWindowSystem->IsExclusive(this);
    return m_nState == QXWND_FOCUSED ? 1 : 0;
}

int32_t QXWindow::CanTakeMouse()
{
    if (m_bOpen == 0 || !IsValid())
        return 0;
    // An exclusive window takes the mouse wherever the pointer is, since this path skips the
    // region test and the hover update.
    if (g_pWindowSystem != nullptr && g_pWindowSystem->HasExclusive() != 0)
        return g_pWindowSystem->IsExclusive(this);
    if (m_nState == QXWND_FOCUSED || m_nState == QXWND_NORMAL)
        return UpdateHover();
    return 0;
}

void QXWindow::OnSetFocus()
{
    m_nState = QXWND_FOCUSED;
    SetDisableTimeTree(0);
    m_bInFocusList = 1;
}

void QXWindow::OnKillFocus()
{
    m_nState = QXWND_NORMAL;
    SetDisableTimeTree(0);
    m_bInFocusList = 0;
}

void QXWindow::OnBeginExclusive()
{
    m_nState = QXWND_EXCLUSIVE;
    SetDisableTimeTree(0);
    m_bInExclusiveList = 1;
}

void QXWindow::OnEndExclusive()
{
    m_nState = QXWND_NORMAL;
    SetDisableTimeTree(0);
    m_bInExclusiveList = 0;
}

// The result tells whether there was an owner to send to; the owner's own answer is not passed
// back.
int32_t QXWindow::NotifyOwner(int32_t a_nCode, int32_t a_nA, int32_t a_nB)
{
    if (m_pOwner == nullptr)
        return 0;
    SendTo(m_pOwner, a_nCode, a_nA, a_nB);
    return 1;
}
