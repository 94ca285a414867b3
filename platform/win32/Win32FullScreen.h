// The game's picture in full screen. Full screen keeps the desktop's own mode: the main window
// covers the desktop and the renderer shows the game's resolution in it scaled to fit, aspect
// kept, centred between black bars. While it does, the window's client area and the screen are
// the game's picture as the game sees them (as after a real switch of the display mode):
// pointer positions read in picture pixels and cursor moves are given in them. The renderer's
// presentation and the pointer share the one computation below.
#pragma once

#include "platform/win32/Win32Types.h"

// Where a picture of a_nWidth x a_nHeight lands in an area of a_nAreaWidth x a_nAreaHeight.
struct TPictureFit {
    float fScale;         // area pixels per picture pixel, the same on both axes
    int nLeft, nTop;      // the picture's top-left corner in the area
    int nWidth, nHeight;  // the picture's size in the area
};
TPictureFit FitPicture(int a_nWidth, int a_nHeight, int a_nAreaWidth, int a_nAreaHeight);

// Set by the renderer: the window shows a full-screen picture of that size (0 x 0: none; the
// window shows its client area one to one again).
void SetFullScreenPicture(HWND a_hWnd, int a_nWidth, int a_nHeight);
// 1 with the picture's size when the window shows a full-screen picture, else 0.
int GetFullScreenPicture(HWND a_hWnd, int* a_pnWidth, int* a_pnHeight);

// A point of the window (its own pixels) to the picture pixel under it, clamped to the picture
// (a point over a bar reads the nearest edge); unchanged when there is no full-screen picture.
POINT WindowToPicture(HWND a_hWnd, POINT a_Point);
// A picture pixel to the window point at its centre (the inverse of the above); unchanged when
// there is no full-screen picture.
POINT PictureToWindow(HWND a_hWnd, POINT a_Point);
