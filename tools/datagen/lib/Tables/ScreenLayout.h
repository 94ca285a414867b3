// Screen definitions by meaning rather than by stored word: the frame builder reads the header's
// first pair as the screen's offset (Pos) and the second as its size, and each decoration's words
// as anchor, position, panel size, kind, resource, second value, colour table and depth.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace datagen {

// Decoration kinds as the frame builder makes them.
constexpr std::int32_t SCREEN_SPRITE = 0, SCREEN_SPRITE2 = 1, SCREEN_FORBIDDEN = 2, SCREEN_PICTURE = 3,
                       SCREEN_PANEL = 4, SCREEN_SOUND = 5;

struct ScreenDecoration {
    std::uint8_t byPresent = 1;  // only 1 makes a decoration
    std::uint8_t byRegions = 0;  // pictures: 1 adds the picture's rectangles to the frame's regions
    std::int32_t nAnchor = 1;    // 1..9: the frame point the position is measured from
    std::int32_t nX = 0;
    std::int32_t nY = 0;
    std::int32_t nKind = SCREEN_PICTURE;
    std::int32_t nResource = 0;  // sprite set, picture or sound
    std::int32_t nSecond = 0;    // sprite act or sound loop count
    std::int32_t nColorTable = 0;
    std::int32_t nWidth = 0;  // panels
    std::int32_t nHeight = 0;
    std::int32_t nDepth = 0;  // -20..20 relative to the frame
};

struct ScreenLayout {
    std::int32_t Pos[2] = {0, 0};
    std::int32_t Size[2] = {0, 0};
    bool bRegion = false;                       // the screen's own rectangle is a hit region
    std::vector<ScreenDecoration> Decorations;  // at most 15, in slot order
};

FrameDefinition MakeFrameDefinition(const ScreenLayout& a_Layout);
std::vector<std::uint8_t> EncodeScreen(const ScreenLayout& a_Layout);

// A colour table whose entries 0 to 3 (a panel's corners) have these colours, the rest black.
std::vector<std::uint8_t> EncodeCornerColors(const std::uint8_t (&a_Corners)[4][3]);

}  // namespace datagen
