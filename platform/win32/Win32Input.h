// The virtual-key state table: one byte per Windows virtual-key code, bit 7 set = down. The mouse
// buttons are keys too (left 1, right 2, middle 4). Shift, Control and Alt are down under their
// generic codes (0x10, 0x11, 0x12) when either side is, and under their sided codes (0xA0..0xA5).
//
// The table follows the events the message pump has taken (as Windows' table follows the messages
// taken from the queue). It is published with atomic bytes, so any thread may query it: the
// watchdog thread reads Alt and Delete through GetAsyncKeyState, where Windows would read the
// hardware state; here it sees the state as of the main thread's last pump.
#pragma once

#include <cstdint>

#include "platform/win32/Win32Types.h"

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;  // Alt
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F4 = 0x73;
constexpr int VK_F10 = 0x79;
constexpr int VK_LSHIFT = 0xA0;
constexpr int VK_RSHIFT = 0xA1;
constexpr int VK_LCONTROL = 0xA2;
constexpr int VK_RCONTROL = 0xA3;
constexpr int VK_LMENU = 0xA4;
constexpr int VK_RMENU = 0xA5;

// Copies the whole table (256 bytes) in one call, as the last message pump left it; returns 1.
int GetKeyboardState(uint8_t a_KeyState[256]);

// The table as the game's input samples see it, which trails the pump's: a sample taken for
// a_dwMoment (timeGetTime milliseconds) takes the changes that came by then, so a sample that stands
// for a moment before a change does not see it yet. A key that went down and up again between two
// samples (a quick tap or click) is down in this sample and up in the next, so the tap is not lost;
// changes older than half a second are taken whole, so taps made while nobody sampled are not
// replayed later.
void SampleKeyboardState(uint8_t a_KeyState[256], uint32_t a_dwMoment);
// Where the pointer was (screen coordinates, as GetCursorPos) when the last mouse button change that
// the last sample took came: 1, or 0 when that sample took none. A click let go as the pointer moves
// on was let go there, however far the pointer has gone by the time the sample is read.
int GetSampledButtonPos(POINT* a_pPoint);

// 0x8000 set when the key is down (0 for codes outside 0..255). Safe from any thread.
int16_t GetAsyncKeyState(int a_nVirtualKey);

// Fed by the message pump: one SDL scancode or SDL mouse button went down or up at a_dwTime
// (timeGetTime milliseconds; now when not given).
void SetScancodeState(int a_nScancode, bool a_bDown);
void SetScancodeState(int a_nScancode, bool a_bDown, uint32_t a_dwTime);
void SetMouseButtonState(int a_nButton, bool a_bDown);
void SetMouseButtonState(int a_nButton, bool a_bDown, uint32_t a_dwTime);
