// The layer's built-in text (internal): 8 x 16 character cells of a 5 x 7 design drawn
// twice as tall.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d7/wintypes.h"

namespace d3d7 {

constexpr int kCharWidth = 8;
constexpr int kCharHeight = 16;

struct TextItem {
    int x;
    int y;
    std::string text;
    COLORREF color;
    COLORREF background;
    bool opaque;
};

// The cells the text covers.
RECT TextBounds(const TextItem& item);
// Draws onto A8R8G8B8 pixels covering region (rows top first); parts outside are skipped.
// Transparent backgrounds leave the pixels as they are.
void DrawTextItem(const TextItem& item, uint32_t* pixels, const RECT& region);

}  // namespace d3d7
