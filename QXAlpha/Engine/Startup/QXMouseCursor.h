// The ten mouse-cursor sprites: flat sprites under the root UI object, drawn in its 2-D pass. One
// is current; at most that one is shown. The field, battle and title run loops move it to the
// mouse once a frame.
#pragma once

#include <cstdint>

class QXVObsObj;

constexpr int32_t QX_MOUSE_CURSOR_COUNT = 10;
// The sprite set of each cursor (act 0 of it is shown).
constexpr int32_t QX_MOUSE_CURSOR_SETS[QX_MOUSE_CURSOR_COUNT] = {207, 196, 204, 202, 203, 205, 200, 198, 199, 201};
// The depth the current cursor is drawn at, before everything else of the 2-D pass.
constexpr float QX_MOUSE_CURSOR_Z = -0.1f;

extern QXVObsObj* g_pMouseCursorList[QX_MOUSE_CURSOR_COUNT];
// The current cursor: one of the ten while they exist, else null.
extern QXVObsObj* g_pMouseCursor;

// Makes the ten under g_pWindowSystem, all hidden at (120, 120, 0), then shows cursor 0. Asserts
// "g_pMouseCursor == NULL".
void CreateMouseCursors();
// Deletes the ten and clears g_pMouseCursor with them.
void DestroyMouseCursors();
// The current cursor to the mouse position of the last input sample, at depth -0.1.
void UpdateMouseCursor();
void HideMouseCursor();
void ShowMouseCursor();
// Makes cursor a_nIndex (0 to 9) current; nothing at all when it already is. A hidden cursor stays
// hidden when the shape changes; a shown one shows the new shape.
void SetMouseCursor(int32_t a_nIndex);
// The index of the current cursor and whether it is shown (1) or hidden (0).
int32_t GetMouseCursorIndex();
int32_t IsMouseCursorShown();
