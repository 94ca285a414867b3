// One bitmap font as its file stores it: a 100-byte header, an optional table of advance widths
// (one byte per glyph) and the glyph bitmaps. Glyph g has cell-size rows of bytes-per-row bytes;
// bit (c mod 8) of byte (c div 8) of a row is pixel column c, the least significant bit leftmost.
//
// A font file is untrusted: its sizes are checked against the file before anything is allocated,
// and every glyph or width lookup is checked against the tables, so a glyph index past the data
// reads as a blank.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>

static_assert(std::endian::native == std::endian::little, "font files are read as they are stored");

#pragma pack(push, 1)
struct QXFontHeader {
    uint8_t Reserved0[42];
    uint8_t byHasWidth;  // non-zero when the width table follows the header
    uint8_t Reserved1[45];
    uint16_t nCellSize;  // rows of every glyph; the advance of every glyph without a width table
    uint8_t nRowBytes;   // bytes per glyph row
    uint8_t Reserved2;
    uint32_t nWidthSize;  // bytes of the width table
    uint32_t nGlyphSize;  // bytes of the glyph bitmaps
};
#pragma pack(pop)
static_assert(sizeof(QXFontHeader) == 100);

struct QXFont {
    // Reads the file through the engine's file layer. A file that cannot be opened raises the file
    // layer's open error; sizes that do not fit the file are the critical error "[name] Font Size
    // Error".
    void Load(const char* a_szPath);

    bool HasWidthTable() const { return Header.byHasWidth != 0; }
    int32_t CellSize() const { return Header.nCellSize; }
    // Glyphs the bitmap data holds whole.
    int32_t GlyphCount() const;
    // True for a glyph index inside the bitmap data (and inside the width table when there is one).
    bool HasGlyph(int32_t a_nGlyph) const;
    // The advance of a glyph that HasGlyph: its width-table entry, else the cell size.
    int32_t Advance(int32_t a_nGlyph) const;
    // The bytes of row a_nRow of a glyph that HasGlyph.
    const uint8_t* Row(int32_t a_nGlyph, int32_t a_nRow) const
    {
        return pGlyph.get() + (static_cast<size_t>(a_nGlyph) * Header.nCellSize + a_nRow) * Header.nRowBytes;
    }

    QXFontHeader Header{};
    std::unique_ptr<uint8_t[]> pWidth;  // null when the font has no width table
    std::unique_ptr<uint8_t[]> pGlyph;
};
