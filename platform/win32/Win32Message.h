// The main window's message pump. SDL's events are taken from the queue and handed on as the
// window messages Windows would send for them (the numbers below are Windows'), after the main
// window's own handling:
// - close request: the caller's closed flag becomes 1, the message is handed on, then the window
//   is hidden (it stays alive for the renderer until it is destroyed) and the pump stops;
//   a close request that arrives while Alt and F4 are held is dropped: system keys never close
//   the game (desktops that take Alt+F4 themselves send an ordinary close request);
// - application quit (SDL_QUIT: the last window closed, or the process was asked to end), and a
//   quit signal noted by Win32Signal.h: the closed flag becomes 1 and the pump stops;
// - focus lost: in full screen the window is minimised; handed on;
// - keys held with Alt, and F10, come as WM_SYSKEYDOWN / WM_SYSKEYUP and do nothing else;
// - mouse move: the system cursor is hidden over the window (the game draws its own); handed on;
// - mouse wheel: each message adds -(delta / 120) to the caller's wheel value, truncated toward
//   zero, so a turn toward the player counts positive; handed on.
// The screen saver is kept off by the video system, so its requests never arrive.
// Events with no window message of their own (text input, joysticks, ...) are dropped.
#pragma once

#include <cstdint>

constexpr int32_t WM_MOVE = 0x0003;
constexpr int32_t WM_SIZE = 0x0005;
constexpr int32_t WM_SETFOCUS = 0x0007;
constexpr int32_t WM_KILLFOCUS = 0x0008;
constexpr int32_t WM_PAINT = 0x000F;
constexpr int32_t WM_CLOSE = 0x0010;
constexpr int32_t WM_SHOWWINDOW = 0x0018;
constexpr int32_t WM_KEYDOWN = 0x0100;
constexpr int32_t WM_KEYUP = 0x0101;
constexpr int32_t WM_SYSKEYDOWN = 0x0104;
constexpr int32_t WM_SYSKEYUP = 0x0105;
constexpr int32_t WM_MOUSEMOVE = 0x0200;
constexpr int32_t WM_LBUTTONDOWN = 0x0201;
constexpr int32_t WM_LBUTTONUP = 0x0202;
constexpr int32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr int32_t WM_RBUTTONDOWN = 0x0204;
constexpr int32_t WM_RBUTTONUP = 0x0205;
constexpr int32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr int32_t WM_MBUTTONDOWN = 0x0207;
constexpr int32_t WM_MBUTTONUP = 0x0208;
constexpr int32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr int32_t WM_MOUSEWHEEL = 0x020A;

// Key flags of mouse messages' first value.
constexpr int32_t MK_LBUTTON = 0x0001;
constexpr int32_t MK_RBUTTON = 0x0002;
constexpr int32_t MK_SHIFT = 0x0004;
constexpr int32_t MK_CONTROL = 0x0008;
constexpr int32_t MK_MBUTTON = 0x0010;

// WM_SIZE's first value.
constexpr int32_t SIZE_RESTORED = 0;
constexpr int32_t SIZE_MINIMIZED = 1;
constexpr int32_t SIZE_MAXIMIZED = 2;

// Packs two 16-bit values as Windows does for points and sizes (low word x, high word y).
constexpr int32_t MakeLParam(int32_t a_nLow, int32_t a_nHigh)
{
    return static_cast<int32_t>((static_cast<uint32_t>(a_nHigh) << 16) | (static_cast<uint32_t>(a_nLow) & 0xFFFFu));
}

// Receives every message handed on (the game's root UI object). First value: the virtual key for
// keys, key flags for the mouse (the wheel delta in its high word); second value: the client
// point for mouse messages (screen point for the wheel), key data for keys
// (repeat count 1, bit 29 Alt held, bit 30 key was down, bit 31 key going up).
using MessageDispatcher = void (*)(int32_t a_nMessage, int32_t a_nWParam, int32_t a_nLParam);
void SetMessageDispatcher(MessageDispatcher a_pDispatcher);

// Takes the waiting events without blocking. The wheel value is set to 0 first and then counts
// this pump's wheel notches; the closed flag is set to 1 on a close request or quit (and never
// cleared here). a_bFullScreen says whether the game runs full screen. Returns 1 when the queue
// was emptied, 0 when the game should leave its frame loop (remaining events stay queued); once
// the closed flag is 1, every call returns 0 at once and takes nothing.
int PumpWindowMessages(int a_bFullScreen, int32_t* a_pWheel, int32_t* a_pClosed);
