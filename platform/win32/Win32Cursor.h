// The system cursor. Screen coordinates are the desktop's; client coordinates are relative to the
// main window's drawing area. While the window shows a full-screen picture (Win32FullScreen.h),
// both are the picture's pixels, as on a screen switched to the game's resolution. SDL reports
// the pointer only while it is over the window (or while a button holds it), so the position is
// the last one seen there.
#pragma once

#include "platform/win32/Win32Window.h"

#include <cstddef>
#include <cstdint>

// The cursor in screen coordinates; returns 1.
int GetCursorPos(POINT* a_pPoint);

// Moves the cursor to a screen point; returns 1 when there is a window to move it in.
int SetCursorPos(int a_nX, int a_nY);

// Converts between a window's client coordinates and screen coordinates; return 1.
int ClientToScreen(HWND a_hWnd, POINT* a_pPoint);
int ScreenToClient(HWND a_hWnd, POINT* a_pPoint);

// Counts shows and hides; the cursor is visible while the count is 0 or more. Returns the count.
int ShowCursor(int a_bShow);

// Frees the cursor from any confinement to the window (the game only ever releases it).
int ClipCursor(std::nullptr_t);

// Fed by the message pump: the pointer was seen at this client point of the main window (a
// window point already mapped to the full-screen picture).
void SetCursorClientPos(int a_nX, int a_nY);
