// Physical keys to Windows virtual-key codes. Keys are mapped by position (SDL scancodes), as a
// US or Korean keyboard labels them, so a key keeps its code whatever layout the desktop uses.
#pragma once

#include <cstdint>

// The virtual-key code of an SDL scancode; 0 for a key the game's table has no code for.
// Shift, Control and Alt give their sided codes (0xA0..0xA5); the generic ones are derived.
uint8_t ScancodeToVirtualKey(int a_nScancode);

// The virtual-key code of an SDL mouse button (left 1, right 2, middle 4); 0 for others.
uint8_t MouseButtonToVirtualKey(int a_nButton);
