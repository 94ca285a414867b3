// The Windows base types the game and its layers share. One header owns them, so that code which
// sees both the window layer and the Direct3D layer gets one definition of each.
#pragma once

#include <cstdint>

// A window handle is the game's SDL window.
struct SDL_Window;
using HWND = SDL_Window*;

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using BOOL = int32_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
