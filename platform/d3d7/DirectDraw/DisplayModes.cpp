/*
 * Collects display modes from SDL and turns them into a sorted list without duplicates. Both
 * functions look at display 0 and share DepthOf for the bit count, and the list includes the
 * desktop's mode.
 */
#include "platform/d3d7/DirectDraw/DisplayModes.h"

#include <SDL.h>

#include <algorithm>
#include <set>
#include <tuple>

namespace d3d7 {

namespace {

// SDL reports 32-bit pixels of 24 colour bits as depth 24; Direct3D counts storage bits.
DWORD DepthOf(Uint32 format)
{
    const int bytes = SDL_BYTESPERPIXEL(format);
    return bytes >= 2 && bytes <= 4 ? static_cast<DWORD>(bytes * 8) : 32;
}

}  // namespace

DisplayMode DesktopMode()
{
    SDL_DisplayMode mode{};
    // If SDL cannot tell, 640 x 480 at 32 bits stands in, so callers get a usable size.
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0)
        return {640, 480, 32, 0};
    return {static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), DepthOf(mode.format),
            static_cast<DWORD>(std::max(mode.refresh_rate, 0))};
}

std::vector<DisplayMode> ListDisplayModes()
{
    std::vector<DisplayMode> found;
    // SDL returns a negative count on error; the loop is then skipped and the two modes added
    // below remain.
    const int count = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < count; ++i) {
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(0, i, &mode) == 0 && mode.w > 0 && mode.h > 0)
            found.push_back({static_cast<DWORD>(mode.w), static_cast<DWORD>(mode.h), DepthOf(mode.format),
                             static_cast<DWORD>(std::max(mode.refresh_rate, 0))});
    }
    const DisplayMode desktop = DesktopMode();
    found.push_back(desktop);
    found.push_back({640, 480, desktop.bits, 0});

    std::set<DWORD> depths;
    for (const DisplayMode& mode : found)
        depths.insert(mode.bits);
    std::vector<DisplayMode> modes;
    for (const DisplayMode& mode : found) {
        modes.push_back(mode);
        // If all modes found are 24-bit, each size is offered at 24, 16 and 32 bits. If all are
        // 32-bit, the added 32-bit copy is a duplicate and is dropped below.
        if (depths.size() == 1) {
            modes.push_back({mode.width, mode.height, 16, mode.refresh});
            modes.push_back({mode.width, mode.height, 32, mode.refresh});
        }
    }
    // Refresh is left out of the key, so modes differing only in it collapse into one. Sorting by
    // the same key puts them side by side, which std::unique relies on.
    auto key = [](const DisplayMode& m) { return std::tie(m.width, m.height, m.bits); };
    std::sort(modes.begin(), modes.end(), [&](const DisplayMode& a, const DisplayMode& b) { return key(a) < key(b); });
    modes.erase(std::unique(modes.begin(), modes.end(),
                            [&](const DisplayMode& a, const DisplayMode& b) { return key(a) == key(b); }),
                modes.end());
    return modes;
}

}  // namespace d3d7
