// Text on a surface's device context (IDirectDrawSurface7::GetDC). The layer draws with a
// small built-in bitmap font, 8 pixels wide and 16 high per character; bytes 0x80 and above
// (a two-byte character of the game's code page with its trail byte) draw as a box.
// A device context starts as GDI's does: black text on an opaque white background.
#pragma once

#include "platform/d3d7/wintypes.h"

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}

// Each returns the previous value (CLR_INVALID or 0 for a bad context).
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
// Draws c bytes of lpString with the top-left corner of the first character at (x, y).
BOOL TextOutA(HDC hdc, int x, int y, const char* lpString, int c);
