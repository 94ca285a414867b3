/*
 * Turns SDL's physical key and mouse button numbers into Windows virtual-key codes. Keys are
 * looked up in a table that is filled once, during static initialisation, from a list of single
 * pairs and a few consecutive runs; after that a lookup is a range check and an array read. Mouse
 * buttons go through a small switch. In both cases 0 means that there is no code.
 */
#include "platform/win32/Win32KeyMap.h"

#include "platform/win32/Win32Input.h"

#include <SDL.h>

#include <array>

namespace {

struct TKeyPair {
    SDL_Scancode nScancode;
    uint8_t nVirtualKey;
};

// The keys that do not belong to the runs in BuildTable. Both zeros are listed here because SDL
// numbers them after 9 while Windows puts them before 1. Two scancodes may share a code: Return
// and keypad Enter both give 0x0D.
constexpr TKeyPair kKeyPairs[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08},
    {SDL_SCANCODE_TAB, 0x09},
    {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},
    {SDL_SCANCODE_PAUSE, 0x13},
    {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_LANG1, 0x15} /* Hangul */,
    {SDL_SCANCODE_LANG2, 0x19} /* Hanja */,
    {SDL_SCANCODE_ESCAPE, 0x1B},
    {SDL_SCANCODE_SPACE, 0x20},
    {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},
    {SDL_SCANCODE_END, 0x23},
    {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},
    {SDL_SCANCODE_UP, 0x26},
    {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},
    {SDL_SCANCODE_PRINTSCREEN, 0x2C},
    {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},
    {SDL_SCANCODE_0, 0x30},
    {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},
    {SDL_SCANCODE_KP_0, 0x60},
    {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},
    {SDL_SCANCODE_KP_MINUS, 0x6D},
    {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_LSHIFT, 0xA0},
    {SDL_SCANCODE_RSHIFT, 0xA1},
    {SDL_SCANCODE_LCTRL, 0xA2},
    {SDL_SCANCODE_RCTRL, 0xA3},
    {SDL_SCANCODE_LALT, 0xA4},
    {SDL_SCANCODE_RALT, 0xA5},
    {SDL_SCANCODE_SEMICOLON, 0xBA},
    {SDL_SCANCODE_EQUALS, 0xBB},
    {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},
    {SDL_SCANCODE_PERIOD, 0xBE},
    {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},
    {SDL_SCANCODE_LEFTBRACKET, 0xDB},
    {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
    {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

std::array<uint8_t, SDL_NUM_SCANCODES> BuildTable()
{
    // Zeroed first, so a scancode that no pair or run names reads as 0, no code.
    std::array<uint8_t, SDL_NUM_SCANCODES> table{};
    for (const TKeyPair& pair : kKeyPairs)
        table[pair.nScancode] = pair.nVirtualKey;
    // Runs that SDL and Windows both number in order.
    for (int i = 0; i < 26; ++i)
        table[SDL_SCANCODE_A + i] = static_cast<uint8_t>('A' + i);
    // The last step, i = 8, gives 0x39 for the digit 9 and 0x69 for keypad 9.
    for (int i = 0; i < 9; ++i) {
        table[SDL_SCANCODE_1 + i] = static_cast<uint8_t>('1' + i);
        table[SDL_SCANCODE_KP_1 + i] = static_cast<uint8_t>(0x61 + i);
    }
    // SDL keeps F13 to F24 in a run apart from F1 to F12, but Windows counts straight on: F13
    // becomes 0x70 + 12 = 0x7C.
    for (int i = 0; i < 12; ++i) {
        table[SDL_SCANCODE_F1 + i] = static_cast<uint8_t>(VK_F1 + i);
        table[SDL_SCANCODE_F13 + i] = static_cast<uint8_t>(VK_F1 + 12 + i);
    }
    return table;
}

const std::array<uint8_t, SDL_NUM_SCANCODES> kScancodeTable = BuildTable();

}  // namespace

uint8_t ScancodeToVirtualKey(int a_nScancode)
{
    if (a_nScancode < 0 || a_nScancode >= SDL_NUM_SCANCODES)
        return 0;
    return kScancodeTable[static_cast<size_t>(a_nScancode)];
}

uint8_t MouseButtonToVirtualKey(int a_nButton)
{
    switch (a_nButton) {
    case SDL_BUTTON_LEFT:
        return VK_LBUTTON;
    case SDL_BUTTON_RIGHT:
        return VK_RBUTTON;
    case SDL_BUTTON_MIDDLE:
        return VK_MBUTTON;
    default:
        return 0;
    }
}
