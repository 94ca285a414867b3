/*
 * Drains SDL's event queue and turns each event it knows into the window message Windows would
 * send, handing it to one registered callback. PumpWindowMessages polls, HandleEvent sorts by
 * type, and a handler per kind does the window's own work before or after calling Dispatch. Key
 * and button handlers first record the change in the shared key table, because the flags in the
 * outgoing messages are read back from it. The wheel count and closed flag travel through
 * TPumpTarget to the caller.
 */
#include "platform/win32/Win32Message.h"

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32FullScreen.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32KeyMap.h"
#include "platform/win32/Win32Signal.h"
#include "platform/win32/Win32Time.h"
#include "platform/win32/Win32Window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>

namespace {

constexpr int32_t kWheelDelta = 120;

std::atomic<MessageDispatcher> g_pDispatcher{nullptr};

// What the handlers need from the current pump call. Both pointers are always set, since
// PumpWindowMessages puts its own locals in place of null ones, so handlers write through them
// unchecked.
struct TPumpTarget {
    bool bFullScreen;
    int32_t* pWheel;
    int32_t* pClosed;
};

// Loads the pointer once, so the null test and the call use the same value even if the dispatcher
// is replaced meanwhile. Without a dispatcher the message is dropped.
void Dispatch(int32_t a_nMessage, int32_t a_nWParam, int32_t a_nLParam)
{
    const MessageDispatcher pDispatcher = g_pDispatcher.load();
    if (pDispatcher != nullptr)
        pDispatcher(a_nMessage, a_nWParam, a_nLParam);
}

// GetAsyncKeyState reports a held key in bit 15, the sign bit of its 16-bit result, so down reads
// as negative.
bool IsDown(int a_nVirtualKey)
{
    return GetAsyncKeyState(a_nVirtualKey) < 0;
}

// Built from the key table as it stands now. A handler that changes a button must record it first:
// a left press then carries MK_LBUTTON, and its release does not.
int32_t MouseKeyFlags()
{
    int32_t nFlags = 0;
    if (IsDown(VK_LBUTTON))
        nFlags |= MK_LBUTTON;
    if (IsDown(VK_RBUTTON))
        nFlags |= MK_RBUTTON;
    if (IsDown(VK_SHIFT))
        nFlags |= MK_SHIFT;
    if (IsDown(VK_CONTROL))
        nFlags |= MK_CONTROL;
    if (IsDown(VK_MBUTTON))
        nFlags |= MK_MBUTTON;
    return nFlags;
}

// Key messages name Shift, Control and Alt by their generic codes.
int32_t GenericKey(uint8_t a_nVirtualKey)
{
    switch (a_nVirtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return a_nVirtualKey;
    }
}

// When the event came, on the game's clock: the input samples of catch-up ticks go by it. A held
// clock moves only as the game steps it, so what came since its last step came now, however long
// ago that was.
uint32_t EventTime(uint32_t a_dwTimestamp)
{
    if (IsClockHeld())
        return timeGetTime();
    // Carries the event's age over to the game's clock: stamped 1000, read at SDL tick 1016 with
    // the game's clock at 5016, it came at 5000. A stamp ahead of the tick count gives a negative
    // age, which counts as 0.
    const uint32_t dwAge = SDL_GetTicks() - a_dwTimestamp;
    return timeGetTime() - (static_cast<int32_t>(dwAge) > 0 ? dwAge : 0);
}

void HandleKey(const SDL_KeyboardEvent& a_Event, bool a_bDown)
{
    const uint8_t nKey = ScancodeToVirtualKey(a_Event.keysym.scancode);
    // Must be read before SetScancodeState below: when the only held Alt is released, the table no
    // longer shows it afterwards, yet its release has to go out as WM_SYSKEYUP.
    const bool bAltBefore = IsDown(VK_MENU);
    // A press was already down only if it is an auto-repeat; a release always counts as having
    // been down.
    const bool bWasDown = a_bDown ? a_Event.repeat != 0 : true;
    SetScancodeState(a_Event.keysym.scancode, a_bDown, EventTime(a_Event.timestamp));
    if (nKey == 0)
        return;
    // Alt is part of the key that goes down with it, and of the key that goes up before it.
    const bool bAlt = a_bDown ? IsDown(VK_MENU) : bAltBefore;
    const bool bSystem = bAlt || nKey == VK_F10;
    int32_t nData = 1;
    if (bAlt)
        nData |= 1 << 29;
    if (bWasDown)
        nData |= 1 << 30;
    // Bit 31 is the sign bit, so it is set in unsigned arithmetic. Releasing a key with Alt held
    // gives 0xE0000001.
    if (!a_bDown)
        nData = static_cast<int32_t>(static_cast<uint32_t>(nData) | 0x80000000u);
    const int32_t nMessage = a_bDown ? (bSystem ? WM_SYSKEYDOWN : WM_KEYDOWN) : (bSystem ? WM_SYSKEYUP : WM_KEYUP);
    Dispatch(nMessage, GenericKey(nKey), nData);
}

// Relies on the message numbers running down, up, double click for each button: left is 0x0201,
// 0x0202, 0x0203. Only the second click of a series is a double click; a third is a plain press
// again. Other buttons give 0, and HandleButton then sends nothing.
int32_t ButtonMessage(int a_nButton, bool a_bDown, int a_nClicks)
{
    int32_t nBase = 0;
    switch (a_nButton) {
    case SDL_BUTTON_LEFT:
        nBase = WM_LBUTTONDOWN;
        break;
    case SDL_BUTTON_RIGHT:
        nBase = WM_RBUTTONDOWN;
        break;
    case SDL_BUTTON_MIDDLE:
        nBase = WM_MBUTTONDOWN;
        break;
    default:
        return 0;
    }
    if (!a_bDown)
        return nBase + 1;
    return a_nClicks == 2 ? nBase + 2 : nBase;
}

// The pointer's window point as the game sees it: in full screen a pixel of its picture.
POINT TakeClientPoint(int a_nX, int a_nY)
{
    const POINT client = WindowToPicture(GetGameWindow(), POINT{a_nX, a_nY});
    SetCursorClientPos(client.x, client.y);
    return client;
}

void HandleButton(const SDL_MouseButtonEvent& a_Event, bool a_bDown)
{
    // The pointer position is handed over before the button change, because SetMouseButtonState
    // reads GetCursorPos and stores that point with the change.
    const POINT client = TakeClientPoint(a_Event.x, a_Event.y);
    SetMouseButtonState(a_Event.button, a_bDown, EventTime(a_Event.timestamp));
    const int32_t nMessage = ButtonMessage(a_Event.button, a_bDown, a_Event.clicks);
    if (nMessage != 0)
        Dispatch(nMessage, MouseKeyFlags(), MakeLParam(client.x, client.y));
}

void HandleMotion(const SDL_MouseMotionEvent& a_Event)
{
    const POINT client = TakeClientPoint(a_Event.x, a_Event.y);
    if (SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE)
        SDL_ShowCursor(SDL_DISABLE);
    Dispatch(WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(client.x, client.y));
}

void HandleWheel(const SDL_MouseWheelEvent& a_Event, const TPumpTarget& a_Target)
{
    int32_t nNotches = a_Event.y;
    // With flipped (natural) scrolling SDL reports the value reversed; negating it restores the
    // common sign.
    if (a_Event.direction == SDL_MOUSEWHEEL_FLIPPED)
        nNotches = -nNotches;
    // Away from the player is positive, as Windows counts; the delta must fit its 16 bits.
    nNotches = std::clamp<int32_t>(nNotches, INT16_MIN / kWheelDelta, INT16_MAX / kWheelDelta);
    // A y of 2 gives a delta of 240 and takes 2 off the caller's wheel value. The clamp stops at
    // 273 notches either way, a delta of 32760.
    const int32_t nDelta = nNotches * kWheelDelta;
    *a_Target.pWheel += -nDelta / kWheelDelta;
    POINT point{};
    GetCursorPos(&point);
    // The delta goes into the high word as 16-bit two's complement, so one notch toward the
    // player, -120, is stored as 0xFF88.
    const int32_t nWParam = MakeLParam(MouseKeyFlags(), nDelta);
    Dispatch(WM_MOUSEWHEEL, nWParam, MakeLParam(point.x, point.y));
}

void HandleWindowEvent(const SDL_WindowEvent& a_Event, const TPumpTarget& a_Target)
{
    const HWND hWnd = GetGameWindow();
    switch (a_Event.event) {
    case SDL_WINDOWEVENT_CLOSE:
        // Sees Alt and F4 only as the key events taken so far left them, since IsDown reads the
        // table that HandleKey feeds.
        if (IsDown(VK_MENU) && IsDown(VK_F4))
            return;
        *a_Target.pClosed = 1;
        Dispatch(WM_CLOSE, 0, 0);
        if (hWnd != nullptr)
            SDL_HideWindow(hWnd);
        return;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Dispatch(WM_SETFOCUS, 0, 0);
        return;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (a_Target.bFullScreen && hWnd != nullptr)
            ShowWindow(hWnd, SW_MINIMIZE);
        Dispatch(WM_KILLFOCUS, 0, 0);
        return;
    case SDL_WINDOWEVENT_MOVED:
        Dispatch(WM_MOVE, 0, MakeLParam(a_Event.data1, a_Event.data2));
        return;
    // SDL sends this for every size change, including those the program makes itself;
    // SDL_WINDOWEVENT_RESIZED follows only for outside ones and is ignored here, so no change is
    // reported twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        Dispatch(WM_SIZE, SIZE_RESTORED, MakeLParam(a_Event.data1, a_Event.data2));
        return;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
        // These events carry no size, so it is asked from the window; without a window, 0 x 0 is
        // sent.
        int nWidth = 0;
        int nHeight = 0;
        if (hWnd != nullptr)
            SDL_GetWindowSize(hWnd, &nWidth, &nHeight);
        // Recorded before WM_SIZE goes out, so the new state is already set when the dispatcher
        // runs.
        SetWindowMinimized(hWnd, a_Event.event == SDL_WINDOWEVENT_MINIMIZED ? 1 : 0);
        const int32_t nKind = a_Event.event == SDL_WINDOWEVENT_MINIMIZED   ? SIZE_MINIMIZED
                              : a_Event.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED
                                                                           : SIZE_RESTORED;
        Dispatch(WM_SIZE, nKind, MakeLParam(nWidth, nHeight));
        return;
    }
    case SDL_WINDOWEVENT_SHOWN:
        Dispatch(WM_SHOWWINDOW, 1, 0);
        return;
    case SDL_WINDOWEVENT_HIDDEN:
        Dispatch(WM_SHOWWINDOW, 0, 0);
        return;
    case SDL_WINDOWEVENT_EXPOSED:
        Dispatch(WM_PAINT, 0, 0);
        return;
    default:
        return;
    }
}

void HandleEvent(const SDL_Event& a_Event, const TPumpTarget& a_Target)
{
    switch (a_Event.type) {
    case SDL_QUIT:
        *a_Target.pClosed = 1;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(a_Event.window, a_Target);
        break;
    case SDL_KEYDOWN:
        HandleKey(a_Event.key, true);
        break;
    case SDL_KEYUP:
        HandleKey(a_Event.key, false);
        break;
    case SDL_MOUSEMOTION:
        HandleMotion(a_Event.motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        HandleButton(a_Event.button, true);
        break;
    case SDL_MOUSEBUTTONUP:
        HandleButton(a_Event.button, false);
        break;
    case SDL_MOUSEWHEEL:
        HandleWheel(a_Event.wheel, a_Target);
        break;
    default:
        break;
    }
}

}  // namespace

// Null stops the handing on; the pump still updates keys, pointer, wheel and closed flag.
void SetMessageDispatcher(MessageDispatcher a_pDispatcher)
{
    g_pDispatcher.store(a_pDispatcher);
}

int PumpWindowMessages(int a_bFullScreen, int32_t* a_pWheel, int32_t* a_pClosed)
{
    int32_t nWheel = 0;
    int32_t bClosed = 0;
    // Null arguments are pointed at the locals above. The wheel value is cleared before the closed
    // checks, so a call that returns at once still leaves it 0.
    const TPumpTarget target{a_bFullScreen != 0, a_pWheel != nullptr ? a_pWheel : &nWheel,
                             a_pClosed != nullptr ? a_pClosed : &bClosed};
    *target.pWheel = 0;
    // The process was asked to end: the game leaves as when its window is closed.
    if (GetQuitSignal() != 0)
        *target.pClosed = 1;
    // A closed window stays closed for the rest of the run: nothing more is taken or handed on.
    if (*target.pClosed != 0)
        return 0;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        HandleEvent(event, target);
        if (*target.pClosed != 0)
            return 0;
    }
    return 1;
}
