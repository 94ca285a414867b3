// Message boxes. Caption and text are code page 949 and are shown as UTF-8. A box blocks the
// calling thread until the player closes it; this is what a system-modal box means here. With a
// display the box is an SDL message box over the main window; without one (no desktop session,
// or the offscreen and dummy video drivers) caption and text go to standard error.
// Loading this library makes ShowException of the base library use these boxes.
#pragma once

#include "platform/win32/Win32Window.h"

#include <cstdint>

constexpr uint32_t MB_OK = 0x00000000;
constexpr uint32_t MB_ICONHAND = 0x00000010;  // stop
constexpr uint32_t MB_ICONEXCLAMATION = 0x00000030;
constexpr uint32_t MB_ICONINFORMATION = 0x00000040;
constexpr uint32_t MB_SYSTEMMODAL = 0x00001000;
constexpr int IDOK = 1;

// Shows the box with an OK button and returns IDOK once it is closed.
int MessageBox(HWND a_hOwner, const char* a_szText, const char* a_szCaption, uint32_t a_uType);

// Tests receive every box here (caption and text already UTF-8) instead of seeing it; the sink's
// result is the box's result. Null restores the real boxes.
using MessageBoxSink = int (*)(const char* a_szCaption, const char* a_szText, uint32_t a_uType);
void SetMessageBoxSink(MessageBoxSink a_pSink);
