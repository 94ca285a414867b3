#include "platform/win32/Win32Input.h"

#include "platform/win32/Win32KeyMap.h"

#include <SDL.h>

#include <array>
#include <atomic>

namespace {

// Main-thread state that the table is built from.
std::array<bool, SDL_NUM_SCANCODES> g_ScancodeDown{};
std::array<bool, 256> g_MouseKeyDown{};

// The published table.
std::array<std::atomic<uint8_t>, 256> g_KeyTable{};

void PublishTable()
{
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < g_ScancodeDown.size(); ++i) {
        if (g_ScancodeDown[i])
            table[ScancodeToVirtualKey(static_cast<int>(i))] = 0x80;
    }
    for (size_t i = 0; i < g_MouseKeyDown.size(); ++i) {
        if (g_MouseKeyDown[i])
            table[i] = 0x80;
    }
    table[0] = 0;  // keys without a code
    table[VK_SHIFT] = table[VK_LSHIFT] | table[VK_RSHIFT];
    table[VK_CONTROL] = table[VK_LCONTROL] | table[VK_RCONTROL];
    table[VK_MENU] = table[VK_LMENU] | table[VK_RMENU];
    for (size_t i = 0; i < table.size(); ++i)
        g_KeyTable[i].store(table[i], std::memory_order_relaxed);
}

}  // namespace

int GetKeyboardState(uint8_t a_KeyState[256])
{
    for (size_t i = 0; i < g_KeyTable.size(); ++i)
        a_KeyState[i] = g_KeyTable[i].load(std::memory_order_relaxed);
    return 1;
}

int16_t GetAsyncKeyState(int a_nVirtualKey)
{
    if (a_nVirtualKey < 0 || a_nVirtualKey > 255)
        return 0;
    const bool bDown = (g_KeyTable[static_cast<size_t>(a_nVirtualKey)].load(std::memory_order_relaxed) & 0x80) != 0;
    return static_cast<int16_t>(bDown ? 0x8000 : 0);
}

void SetScancodeState(int a_nScancode, bool a_bDown)
{
    if (a_nScancode < 0 || a_nScancode >= SDL_NUM_SCANCODES)
        return;
    g_ScancodeDown[static_cast<size_t>(a_nScancode)] = a_bDown;
    PublishTable();
}

void SetMouseButtonState(int a_nButton, bool a_bDown)
{
    const uint8_t nKey = MouseButtonToVirtualKey(a_nButton);
    if (nKey == 0)
        return;
    g_MouseKeyDown[nKey] = a_bDown;
    PublishTable();
}
