/*
 * Builds one-bit-per-pixel glyph bitmaps in memory and turns them into the bytes of a font file.
 * The constructor sizes one flat array for all glyphs and leaves it clear; SetPixel then sets
 * single bits, and GetPixel reads them back with the same index arithmetic. EncodeFont lays the
 * header, the optional widths and the glyph array end to end, so the order of its calls is the
 * file layout.
 */
#include "tools/datagen/lib/Media/FontWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

#include <stdexcept>

namespace datagen {

namespace {

// Header bytes the game skips carry a pattern, so that a reader that takes them for data is caught.
constexpr std::uint8_t kSkipped = 0x5A;

void PutSkipped(std::vector<std::uint8_t>& a_Bytes, size_t a_nCount)
{
    a_Bytes.insert(a_Bytes.end(), a_nCount, kSkipped);
}

}  // namespace

BitmapFont::BitmapFont(int a_nGlyphs, int a_nCellSize, bool a_bWidthTable)
    : nCellSize(static_cast<std::uint16_t>(a_nCellSize)), nRowBytes(static_cast<std::uint8_t>((a_nCellSize + 7) / 8))
{
    // The upper limit of 255 keeps the cell size within the single byte of a width entry.
    if (a_nGlyphs < 0 || a_nCellSize < 1 || a_nCellSize > 255)
        throw std::invalid_argument("bitmap font: bad glyph count or cell size");
    Glyphs.assign(static_cast<size_t>(a_nGlyphs) * GlyphBytes(), 0);
    if (a_bWidthTable)
        Widths.assign(static_cast<size_t>(a_nGlyphs), static_cast<std::uint8_t>(a_nCellSize));
}

int BitmapFont::GlyphCount() const
{
    return GlyphBytes() == 0 ? 0 : static_cast<int>(Glyphs.size() / GlyphBytes());
}

void BitmapFont::SetPixel(int a_nGlyph, int a_nColumn, int a_nRow)
{
    if (a_nGlyph < 0 || a_nGlyph >= GlyphCount() || a_nColumn < 0 || a_nColumn >= nRowBytes * 8 || a_nRow < 0 ||
        a_nRow >= nCellSize)
        throw std::out_of_range("bitmap font: pixel outside the glyph");
    // With a 12-pixel cell a row takes 2 bytes and a glyph 24, so glyph 2, column 9, row 3 is bit
    // 1 of byte 48 + 6 + 1 = 55.
    Glyphs[a_nGlyph * GlyphBytes() + static_cast<size_t>(a_nRow) * nRowBytes + a_nColumn / 8] |=
        static_cast<std::uint8_t>(1u << (a_nColumn % 8));
}

bool BitmapFont::GetPixel(int a_nGlyph, int a_nColumn, int a_nRow) const
{
    if (a_nGlyph < 0 || a_nGlyph >= GlyphCount() || a_nColumn < 0 || a_nColumn >= nRowBytes * 8 || a_nRow < 0 ||
        a_nRow >= nCellSize)
        return false;
    return (Glyphs[a_nGlyph * GlyphBytes() + static_cast<size_t>(a_nRow) * nRowBytes + a_nColumn / 8] >>
            (a_nColumn % 8)) &
           1u;
}

std::vector<std::uint8_t> EncodeFont(const BitmapFont& a_Font)
{
    std::vector<std::uint8_t> bytes;
    PutText(bytes, a_Font.strName, FONT_HAS_WIDTH);
    PutU8(bytes, a_Font.Widths.empty() ? 0 : 1);
    // 43 bytes are written up to here, so 45 skipped ones bring the cell size to offset 88.
    PutSkipped(bytes, FONT_CELL_SIZE - bytes.size());
    PutU16(bytes, a_Font.nCellSize);
    PutU8(bytes, a_Font.nRowBytes);
    PutSkipped(bytes, 1);
    PutU32(bytes, static_cast<std::uint32_t>(a_Font.Widths.size()));
    PutU32(bytes, static_cast<std::uint32_t>(a_Font.Glyphs.size()));
    bytes.insert(bytes.end(), a_Font.Widths.begin(), a_Font.Widths.end());
    bytes.insert(bytes.end(), a_Font.Glyphs.begin(), a_Font.Glyphs.end());
    return bytes;
}

}  // namespace datagen
