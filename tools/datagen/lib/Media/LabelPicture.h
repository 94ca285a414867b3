// Labels drawn into pictures: code page 949 text drawn by the game's own text code (its glyph walk
// and its black outline, as the game shows its text) from the bitmap fonts the game reads, in a
// 32-bit picture whose pixels outside the text are clear. The game makes a picture a square texture
// of a power-of-two side (one at least twice as wide as high loses every other column) and shows
// each texel as one pixel, so a label picture is the smallest such square that holds the text, the
// text in its top-left corner: it shows pixel for pixel, glyph pixel for glyph pixel.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tools/datagen/lib/Media/FontGenerator.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace datagen {

struct LabelSize {
    std::int32_t nWidth = 0;   // the text's advance and the outline right of it
    std::int32_t nHeight = 0;  // the fonts' line height, which holds the outline
};

// The size of the text's pixels in a label picture.
LabelSize MeasureLabel(const GameFonts& a_Fonts, const std::string& a_strCp949);
// The label picture: depth 32, side a power of two no smaller than 8; throws std::invalid_argument
// when the text is longer than 256 pixels, which a picture of the game cannot show unscaled.
Picture DrawLabel(const GameFonts& a_Fonts, const std::string& a_strCp949, std::array<std::uint8_t, 3> a_Color);

}  // namespace datagen
