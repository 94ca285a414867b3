// Keyboard and mouse input, sampled by UpdateInput. Keys are Windows virtual-key codes 0 to 255; the
// mouse buttons are keys 1 (left) and 2 (right).
#pragma once

#include <cstdint>

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Input.h"

// The key state table of the last sample (bit 7 set = down).
extern uint8_t g_KeyState[256];
// Per key: above 0 held for that many samples (1 = went down in this sample), 0 up, -1 went up in
// this sample.
extern int32_t g_KeyCount[256];
// The cursor of the last sample and of the one before, in client pixels of the main window
// (screen pixels in full screen). A sample in which a mouse button went down or up has the cursor
// where the last of those changes came, so that the button is judged there; any other has it where
// the pointer is.
extern POINT g_CursorPos;
extern POINT g_PrevCursorPos;

// Takes one sample of the cursor and of all keys.
void UpdateInput();
// Centres the cursor on the screen and forgets every key.
void ResetInput();
// Every key and button held in the last sample reads up from the next sample on, until it has been
// let go: one held over a change of mode or of the window that takes the input acts only when it is
// pressed again. Its release is not seen either. A key that went down in the last sample is held
// back only when a window was given its press; else it is the next window's, held, with its release.
void IgnoreHeldKeys();
// A window was given the key's press of the last sample.
void NoteKeyTaken(int32_t a_nKey);

int32_t IsKeyDown(int32_t a_nKey);
// Not on the sample the key went up.
int32_t IsKeyUp(int32_t a_nKey);
int32_t IsKeyPressed(int32_t a_nKey);
int32_t IsKeyReleased(int32_t a_nKey);
// The state now, as the last message pump left it, independent of samples.
int32_t IsAsyncKeyDown(int32_t a_nKey);
int32_t IsAsyncKeyUp(int32_t a_nKey);
// Pumps messages until the key is up, then until it is down: 1, or 0 when the window was closed
// meanwhile (the key can no longer come).
int32_t WaitKeyPress(int32_t a_nKey);

POINT GetCursorPosition();
void GetCursorPosition(POINT* a_pPoint);
POINT GetPrevCursorPosition();
int32_t IsCursorMoved();
int16_t GetWheelDelta();
// Moves the cursor to a client point and makes it the current position; the previous one stays.
void SetCursorPosition(int32_t a_nX, int32_t a_nY);
