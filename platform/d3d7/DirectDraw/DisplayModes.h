// The display modes offered (internal). Full screen is emulated by scaling, so a mode only
// names the resolution the game draws at and the colour depth of its surfaces.
#pragma once

#include <vector>

#include "platform/d3d7/wintypes.h"

namespace d3d7 {

struct DisplayMode {
    DWORD width;
    DWORD height;
    DWORD bits;
    DWORD refresh;
};

// SDL's modes of the first display and the desktop's, plus the game's own 640 x 480; when
// SDL reports a single colour depth, every resolution comes at 16 and 32 bits too. Sorted by
// width, height, bits; no two alike. Needs SDL's video subsystem.
std::vector<DisplayMode> ListDisplayModes();
DisplayMode DesktopMode();

}  // namespace d3d7
