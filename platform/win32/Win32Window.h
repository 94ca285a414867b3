// The main window. A window handle is the SDL window; the game has one main window, made with the
// OpenGL flag so that the renderer driver can draw into it.
#pragma once

#include "platform/win32/Win32Types.h"

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Opens the main window: the title (code page 949), a client area of the given size, centred on
// the screen, visible. The icon comes from a BMP file standing in for the icon resource
// (LoadWindowIcon); a missing or unreadable file leaves the default icon. The screen saver stays
// off while the video system runs. Throws SystemError when there is no video system or the window cannot be made,
// or when a main window is already open.
// The first window also registers an exit hook: a process that ends before the window is
// destroyed (start-up failure, critical error, uncaught exception) leaves full screen and
// closes the window, so the desktop is never left in the game's display state.
// A lost display (the X server ended) ends the process at once without that hook
// (Win32DisplayLoss.h).
HWND CreateGameWindow(const char* a_szTitle, int a_nWidth, int a_nHeight, const char* a_szIconFile);

// The open main window, or null. Safe from any thread (message boxes take it as their owner).
HWND GetGameWindow();

// Destroys the main window; returns 0 for a handle that is not the open main window (so a second
// destroy is harmless).
int DestroyWindow(HWND a_hWnd);

// The size of a window's drawing area: left and top 0, right the width, bottom the height. Returns 1,
// or 0 (the rectangle untouched) for a null handle or rectangle.
int GetClientRect(HWND a_hWnd, RECT* a_pRect);

// SW_HIDE, SW_SHOW, SW_MINIMIZE or SW_RESTORE; returns 1 when the window was visible before.
int ShowWindow(HWND a_hWnd, int a_nCommand);
// 1 while the main window is minimised (asked with SW_MINIMIZE, or by the desktop), else 0.
int IsIconic(HWND a_hWnd);
// Fed by the message pump: the desktop minimised (1) or restored (0) the window.
void SetWindowMinimized(HWND a_hWnd, int a_bMinimized);

// Full screen over the whole desktop without changing its display mode (1), or back to the
// window (0). Returns 1 on success.
int SetWindowFullScreen(HWND a_hWnd, int a_bFullScreen);

// Gives the window the picture of a BMP file as its icon (the window's and the task bar's): 1, or
// 0 when the file is missing or unreadable (the icon stays as it was).
int LoadWindowIcon(HWND a_hWnd, const char* a_szIconFile);
