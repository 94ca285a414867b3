// The main window and its message pump.
#pragma once

#include <cstdint>

// Wheel notches of the last wheel message of the current pump, toward the player positive; 0
// when the pump saw none. Read as a signed 16-bit value.
extern int32_t g_nWheel;

// Opens the main window "Kesta Runel" with a client area of the size in g_CreateInfo, centred on
// the screen, and stores its handle there. The icon is read from "KestaRunel.bmp" beside the
// program when that file is there. Throws SystemError when the window cannot be made.
void CreateMainWindow();

// Takes every waiting message without blocking: 1 when the queue is empty and the frame loop goes
// on, 0 once the window received its close request (or the program was asked to quit), and on
// every call after that.
int32_t PumpMessages();
