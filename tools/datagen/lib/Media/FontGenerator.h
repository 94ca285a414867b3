// The game's bitmap fonts rasterised with FreeType from a Korean outline font (Debian's
// fonts-nanum): the English font with ASCII and the code page 949 symbol rows 0xA4 to 0xAF, the
// Korean font with the 2,350 Hangul syllables, the Chinese font with the Hanja the face has.
// Glyphs are monochrome and sit in rows 0 to cell size - 3, so the outline the game draws one row
// below and the text one row down fit the cell. Only the English font has a width table.
#pragma once

#include "tools/datagen/lib/Media/FontWriter.h"

#include <filesystem>

namespace datagen {

constexpr const char* DEFAULT_FONT_FACE = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

struct GameFonts {
    BitmapFont Eng;
    BitmapFont Kor;
    BitmapFont Chi;
};

// Throws std::runtime_error when the face cannot be read or the cell size is below 8 or above 64.
GameFonts RasteriseFonts(const std::filesystem::path& a_Face, int a_nCellSize);
// The three files of font set a_nSet under a_Root.
void WriteFontSet(const std::filesystem::path& a_Root, int a_nSet, const GameFonts& a_Fonts);
// The code page 949 bytes of a glyph index of each font (one byte for the English indices below
// 132), the inverse of the game's character classes.
std::vector<std::uint8_t> EngGlyphBytes(int a_nGlyph);
std::vector<std::uint8_t> KorGlyphBytes(int a_nGlyph);
std::vector<std::uint8_t> ChiGlyphBytes(int a_nGlyph);

}  // namespace datagen
