/*
 * Answers the Win32 cursor calls through SDL. The position is held in client coordinates and
 * changed by SetCursorPos and SetCursorClientPos; GetCursorPos converts the held value and does
 * not ask SDL.
 */
#include "platform/win32/Win32Cursor.h"

#include "platform/win32/Win32FullScreen.h"

#include <SDL.h>

namespace {
POINT g_ClientPos{0, 0};
int g_nShowCount = 0;

// Where the client area starts on the screen. A full-screen picture is the whole screen.
POINT WindowOrigin(HWND a_hWnd)
{
    POINT origin{0, 0};
    // For a full-screen picture or a null window the origin stays 0, 0, so screen and client
    // coordinates are equal.
    if (a_hWnd != nullptr && !GetFullScreenPicture(a_hWnd, nullptr, nullptr))
        SDL_GetWindowPosition(a_hWnd, &origin.x, &origin.y);
    return origin;
}
}  // namespace

int GetCursorPos(POINT* a_pPoint)
{
    if (a_pPoint == nullptr)
        return 0;
    *a_pPoint = g_ClientPos;
    ClientToScreen(GetGameWindow(), a_pPoint);
    return 1;
}

int SetCursorPos(int a_nX, int a_nY)
{
    const HWND hWnd = GetGameWindow();
    if (hWnd == nullptr)
        return 0;
    POINT point{a_nX, a_nY};
    ScreenToClient(hWnd, &point);
    // Held before the conversion below, which serves the warp alone.
    g_ClientPos = point;
    const POINT window = PictureToWindow(hWnd, point);
    SDL_WarpMouseInWindow(hWnd, window.x, window.y);
    return 1;
}

int ClientToScreen(HWND a_hWnd, POINT* a_pPoint)
{
    if (a_pPoint == nullptr)
        return 0;
    const POINT origin = WindowOrigin(a_hWnd);
    a_pPoint->x += origin.x;
    a_pPoint->y += origin.y;
    return 1;
}

int ScreenToClient(HWND a_hWnd, POINT* a_pPoint)
{
    if (a_pPoint == nullptr)
        return 0;
    const POINT origin = WindowOrigin(a_hWnd);
    a_pPoint->x -= origin.x;
    a_pPoint->y -= origin.y;
    return 1;
}

int ShowCursor(int a_bShow)
{
    // Calls nest: two hides take the count from 0 to -2, and it takes two shows to bring the
    // cursor back.
    g_nShowCount += a_bShow ? 1 : -1;
    SDL_ShowCursor(g_nShowCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return g_nShowCount;
}

// The parameter type admits just a null rectangle, so this can release the pointer but not confine
// it.
int ClipCursor(std::nullptr_t)
{
    const HWND hWnd = GetGameWindow();
    if (hWnd != nullptr)
        SDL_SetWindowGrab(hWnd, SDL_FALSE);
    return 1;
}

void SetCursorClientPos(int a_nX, int a_nY)
{
    // Records a position without moving the pointer.
    g_ClientPos = POINT{a_nX, a_nY};
}
