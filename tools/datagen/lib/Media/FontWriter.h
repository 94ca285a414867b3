// Writer of the bitmap font files "Font\Eng%d.dat", "Font\Kor%d.dat" and "Font\Chi%d.dat": a
// 100-byte header, an optional width table (one byte per glyph) and the glyph bitmaps, each glyph
// cell-size rows of row-bytes bytes, the least significant bit of a byte its leftmost pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr const char* FONT_ENG_FILE = "Font\\Eng%d.dat";
constexpr const char* FONT_KOR_FILE = "Font\\Kor%d.dat";
constexpr const char* FONT_CHI_FILE = "Font\\Chi%d.dat";

// Glyph counts of the three fonts: each lead byte owns 256 glyph indices. The English font holds
// the one-byte characters from 0x20 (index 0) and the symbol rows 0xA4 to 0xAF; Korean the rows
// 0xB0 to 0xC9; Chinese the rows 0xCA to 0xFF.
constexpr int FONT_ENG_GLYPHS = 13 * 256;
constexpr int FONT_KOR_GLYPHS = 26 * 256;
constexpr int FONT_CHI_GLYPHS = 54 * 256;

struct BitmapFont {
    // An empty font of a_nGlyphs glyphs with a_nCellSize rows and ceil(a_nCellSize / 8) bytes per
    // row; with a width table of a_nCellSize for every glyph when asked.
    BitmapFont(int a_nGlyphs, int a_nCellSize, bool a_bWidthTable);

    int GlyphCount() const;
    size_t GlyphBytes() const { return static_cast<size_t>(nCellSize) * nRowBytes; }
    void SetPixel(int a_nGlyph, int a_nColumn, int a_nRow);
    bool GetPixel(int a_nGlyph, int a_nColumn, int a_nRow) const;

    std::string strName = "bitmap font";  // kept in the header's first bytes, which the game skips
    std::uint16_t nCellSize = 0;
    std::uint8_t nRowBytes = 0;
    std::vector<std::uint8_t> Widths;  // empty: no width table
    std::vector<std::uint8_t> Glyphs;
};

// The file; the flag at 42 is 1 exactly when Widths is not empty.
std::vector<std::uint8_t> EncodeFont(const BitmapFont& a_Font);
// Offsets of the header fields the game reads, for tests that damage them.
constexpr size_t FONT_HAS_WIDTH = 42, FONT_CELL_SIZE = 88, FONT_ROW_BYTES = 90, FONT_WIDTH_SIZE = 92,
                 FONT_GLYPH_SIZE = 96, FONT_HEADER_SIZE = 100;

}  // namespace datagen
