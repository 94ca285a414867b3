#include "platform/win32/Win32Input.h"

#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32KeyMap.h"
#include "platform/win32/Win32Time.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <optional>

namespace {

// Key sources: the SDL scancodes, then the mouse buttons by their virtual key.
constexpr size_t kMouseSource = SDL_NUM_SCANCODES;
constexpr size_t kSourceCount = SDL_NUM_SCANCODES + 256;
// A tap older than this when it is sampled was made while nobody sampled: taken whole.
constexpr int32_t kTapReplayMs = 500;
// Changes kept for the samples at most; beyond, the oldest is taken at once.
constexpr size_t kMaxPending = 1024;

using SourceTable = std::array<bool, kSourceCount>;

struct TChange {
    size_t nSource;
    bool bDown;
    uint32_t dwTime;
    POINT point;  // of a mouse button: the pointer, in screen coordinates, as it changed
};

// Main-thread state: the sources as the pump left them, as the samples see them, and the changes
// between the two.
SourceTable g_Down{};
SourceTable g_SampledDown{};
std::deque<TChange> g_Pending;
// Where the last mouse button change that the last sample took came; none when it took none.
std::optional<POINT> g_SampledButtonPoint;

// The published table.
std::array<std::atomic<uint8_t>, 256> g_KeyTable{};

std::array<uint8_t, 256> BuildTable(const SourceTable& a_Down)
{
    std::array<uint8_t, 256> table{};
    for (size_t i = 0; i < kMouseSource; ++i) {
        if (a_Down[i])
            table[ScancodeToVirtualKey(static_cast<int>(i))] = 0x80;
    }
    for (size_t i = 0; i < 256; ++i) {
        if (a_Down[kMouseSource + i])
            table[i] = 0x80;
    }
    table[0] = 0;  // keys without a code
    table[VK_SHIFT] = table[VK_LSHIFT] | table[VK_RSHIFT];
    table[VK_CONTROL] = table[VK_LCONTROL] | table[VK_RCONTROL];
    table[VK_MENU] = table[VK_LMENU] | table[VK_RMENU];
    return table;
}

void PublishTable()
{
    const std::array<uint8_t, 256> table = BuildTable(g_Down);
    for (size_t i = 0; i < table.size(); ++i)
        g_KeyTable[i].store(table[i], std::memory_order_relaxed);
}

// Wrap-safe: a_dwTime is not after a_dwMoment.
bool IsDue(uint32_t a_dwTime, uint32_t a_dwMoment)
{
    return static_cast<int32_t>(a_dwTime - a_dwMoment) <= 0;
}

void SetSourceState(size_t a_nSource, bool a_bDown, uint32_t a_dwTime)
{
    if (g_Down[a_nSource] == a_bDown)
        return;
    g_Down[a_nSource] = a_bDown;
    PublishTable();
    if (g_Pending.size() >= kMaxPending) {
        g_SampledDown[g_Pending.front().nSource] = g_Pending.front().bDown;
        g_Pending.pop_front();
    }
    POINT point{0, 0};
    if (a_nSource >= kMouseSource)
        GetCursorPos(&point);
    g_Pending.push_back({a_nSource, a_bDown, a_dwTime, point});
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

void SampleKeyboardState(uint8_t a_KeyState[256], uint32_t a_dwMoment)
{
    g_SampledButtonPoint.reset();
    if (g_Pending.empty()) {
        const std::array<uint8_t, 256> table = BuildTable(g_SampledDown);
        std::copy(table.begin(), table.end(), a_KeyState);
        return;
    }
    // Per source: how many of its changes are due, and when the last of them came.
    std::array<uint16_t, kSourceCount> nDue{};
    std::array<uint32_t, kSourceCount> dwLastDue{};
    for (const TChange& change : g_Pending) {
        if (IsDue(change.dwTime, a_dwMoment)) {
            ++nDue[change.nSource];
            dwLastDue[change.nSource] = change.dwTime;
        }
    }
    // An odd number of changes leaves the key changed, which the sample shows; an even number would
    // hide that it moved at all, so only the first is taken now and the rest wait for the next
    // sample, unless they are old.
    std::array<bool, kSourceCount> bTaken{};
    std::deque<TChange> pending;
    for (const TChange& change : g_Pending) {
        const size_t n = change.nSource;
        const bool bWhole = nDue[n] % 2 == 1 || static_cast<int32_t>(a_dwMoment - dwLastDue[n]) > kTapReplayMs;
        if (IsDue(change.dwTime, a_dwMoment) && (bWhole || !bTaken[n])) {
            g_SampledDown[n] = change.bDown;
            bTaken[n] = true;
            if (n >= kMouseSource)
                g_SampledButtonPoint = change.point;
        } else {
            pending.push_back(change);
        }
    }
    g_Pending.swap(pending);
    const std::array<uint8_t, 256> table = BuildTable(g_SampledDown);
    std::copy(table.begin(), table.end(), a_KeyState);
}

int GetSampledButtonPos(POINT* a_pPoint)
{
    if (a_pPoint == nullptr || !g_SampledButtonPoint)
        return 0;
    *a_pPoint = *g_SampledButtonPoint;
    return 1;
}

void SetScancodeState(int a_nScancode, bool a_bDown)
{
    SetScancodeState(a_nScancode, a_bDown, timeGetTime());
}

void SetScancodeState(int a_nScancode, bool a_bDown, uint32_t a_dwTime)
{
    if (a_nScancode < 0 || a_nScancode >= SDL_NUM_SCANCODES)
        return;
    SetSourceState(static_cast<size_t>(a_nScancode), a_bDown, a_dwTime);
}

void SetMouseButtonState(int a_nButton, bool a_bDown)
{
    SetMouseButtonState(a_nButton, a_bDown, timeGetTime());
}

void SetMouseButtonState(int a_nButton, bool a_bDown, uint32_t a_dwTime)
{
    const uint8_t nKey = MouseButtonToVirtualKey(a_nButton);
    if (nKey == 0)
        return;
    SetSourceState(kMouseSource + nKey, a_bDown, a_dwTime);
}
