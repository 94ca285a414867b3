/*
 * Rasterises a font face into the game's three bitmap fonts. RasteriseFonts picks a size and
 * baseline for each font from sample characters with Place. Fill then takes each glyph index
 * through its code page bytes, its code point and a one-bit FreeType bitmap into the font's cell.
 * Glyphs that fail at any of these steps stay blank. WriteFontSet encodes the finished fonts and
 * stores them under one set number.
 */
#include "tools/datagen/lib/Media/FontGenerator.h"

#include "tools/datagen/lib/Base/DataGen.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <iconv.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace datagen {

namespace {

// Glyph indices below this are one-byte characters in the English font (0x20 to 0xA3).
constexpr int kEngSingleGlyphs = 0xA4 - 0x20;

// Owns the FreeType library and one face, and cannot be copied because two owners would release
// the same handles twice. The pixel size is state of the face: it applies to each Render until it
// is set again.
class FreeTypeFace {
public:
    FreeTypeFace(const std::filesystem::path& a_Path)
    {
        if (FT_Init_FreeType(&m_Library) != 0)
            throw std::runtime_error("font generator: FreeType does not start");
        if (FT_New_Face(m_Library, a_Path.c_str(), 0, &m_Face) != 0) {
            // A constructor that throws gets no destructor call, so the library is released by
            // hand.
            FT_Done_FreeType(m_Library);
            throw std::runtime_error("font generator: cannot read the face " + a_Path.string());
        }
    }
    ~FreeTypeFace()
    {
        // The face goes first, because closing the library also destroys the faces opened from it.
        FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    void SetPixelSize(int a_nSize)
    {
        // A width of 0 tells FreeType to use the height for both.
        if (FT_Set_Pixel_Sizes(m_Face, 0, static_cast<FT_UInt>(a_nSize)) != 0)
            throw std::runtime_error("font generator: the face has no size " + std::to_string(a_nSize));
    }
    // The monochrome bitmap of a code point, or null when the face has no glyph for it.
    const FT_GlyphSlotRec* Render(char32_t a_nCode)
    {
        const FT_UInt nIndex = FT_Get_Char_Index(m_Face, a_nCode);
        // Index 0 is FreeType's answer for a character the face does not map.
        if (nIndex == 0)
            return nullptr;
        if (FT_Load_Glyph(m_Face, nIndex, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0)
            return nullptr;
        const FT_GlyphSlotRec* pSlot = m_Face->glyph;
        // A glyph without ink, such as the space, has no rows and passes whatever its pixel mode,
        // so its advance can still be used.
        if (pSlot->bitmap.pixel_mode != FT_PIXEL_MODE_MONO && pSlot->bitmap.rows != 0)
            return nullptr;
        // The slot belongs to the face and the next Render overwrites it, so callers must finish
        // with it before they render again.
        return pSlot;
    }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
};

// Code page 949 to code points.
class Cp949Decoder {
public:
    Cp949Decoder() : m_Conv(iconv_open("UTF-32LE", "CP949"))
    {
        if (m_Conv == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error("font generator: no CP949 converter");
    }
    ~Cp949Decoder() { iconv_close(m_Conv); }
    Cp949Decoder(const Cp949Decoder&) = delete;
    Cp949Decoder& operator=(const Cp949Decoder&) = delete;

    // The code point of one character, or 0 when the bytes encode none.
    char32_t Decode(const std::vector<std::uint8_t>& a_Bytes)
    {
        // Puts the converter back into its initial state, so that nothing of an earlier failed
        // conversion reaches this one.
        iconv(m_Conv, nullptr, nullptr, nullptr, nullptr);
        std::vector<char> in(a_Bytes.begin(), a_Bytes.end());
        char* pIn = in.data();
        size_t nIn = in.size();
        unsigned char out[8] = {};
        char* pOut = reinterpret_cast<char*>(out);
        size_t nOut = sizeof(out);
        // Exactly one character counts: all input is used and 4 of the 8 output bytes are left.
        // Two code points would fill the buffer and be refused.
        if (iconv(m_Conv, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1) || nIn != 0 || nOut != 4)
            return 0;
        // The bytes are put together low byte first, whatever the machine's own order: B0 A1
        // decodes to 00 AC 00 00, which gives 0xAC00.
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    iconv_t m_Conv;
};

// Where a class of glyphs sits in its cell: the pixel size and the baseline row.
struct Placement {
    int nPixelSize = 0;
    int nBaseline = 0;
};

// The largest pixel size at which the samples' ink fits rows 0 to cell size - 3, with the baseline
// below the highest sample.
Placement Place(FreeTypeFace& a_Face, const std::vector<char32_t>& a_Samples, int a_nCellSize)
{
    const int nRows = a_nCellSize - 2;
    // The smallest size tried is 5. Going downward makes the first size that fits the largest one.
    for (int nSize = a_nCellSize; nSize > 4; --nSize) {
        a_Face.SetPixelSize(nSize);
        int nTop = 0, nBottom = 0;
        for (char32_t nCode : a_Samples) {
            const FT_GlyphSlotRec* pSlot = a_Face.Render(nCode);
            // Samples the face lacks have no say. If it has none of them, both extents stay 0 and
            // the first size is taken.
            if (pSlot == nullptr)
                continue;
            nTop = std::max(nTop, pSlot->bitmap_top);
            // bitmap_top counts the rows above the baseline, so the rest of the bitmap's rows lie
            // below it.
            nBottom = std::max(nBottom, static_cast<int>(pSlot->bitmap.rows) - pSlot->bitmap_top);
        }
        // Half of the spare rows go above the ink. In a cell of 16, 14 rows are usable; with 10
        // rows above the baseline and 2 below, 2 are spare and the baseline is 10 + 1 = 11.
        if (nTop + nBottom <= nRows)
            return {nSize, nTop + (nRows - nTop - nBottom) / 2};
    }
    throw std::runtime_error("font generator: the face does not fit the cell");
}

// Copies a rendered glyph into the font with its origin at (a_nLeft, baseline); ink outside the
// glyph rows is cut.
void Blit(BitmapFont& a_Font, int a_nGlyph, const FT_GlyphSlotRec& a_Slot, int a_nLeft, int a_nBaseline)
{
    const int nTop = a_nBaseline - a_Slot.bitmap_top;
    const int nRows = a_Font.nCellSize - 2;
    // Columns are limited by the cell and also by the bits a stored row can hold.
    const int nColumns = std::min<int>(a_Font.nCellSize, a_Font.nRowBytes * 8);
    for (unsigned int r = 0; r < a_Slot.bitmap.rows; ++r) {
        const int y = nTop + static_cast<int>(r);
        if (y < 0 || y >= nRows)
            continue;
        // The pitch is signed and may be negative, so the row number is made signed before the
        // multiplication.
        const unsigned char* pRow = a_Slot.bitmap.buffer + static_cast<ptrdiff_t>(r) * a_Slot.bitmap.pitch;
        for (unsigned int c = 0; c < a_Slot.bitmap.width; ++c) {
            const int x = a_nLeft + static_cast<int>(c);
            // FreeType packs eight pixels to a byte with the leftmost in the highest bit: column
            // 10 is in byte 1, shifted right by 5.
            if (x >= 0 && x < nColumns && (pRow[c / 8] >> (7 - c % 8)) & 1)
                a_Font.SetPixel(a_nGlyph, x, y);
        }
    }
}

std::vector<char32_t> AsciiSamples(const char* a_szSamples)
{
    std::vector<char32_t> samples;
    for (const char* p = a_szSamples; *p != '\0'; ++p)
        samples.push_back(static_cast<unsigned char>(*p));
    return samples;
}

// Every glyph of a font: its bytes decoded, rendered and placed; English glyphs by their own
// advance (one pixel wider, so that the outlines of neighbours do not run into each other) and
// the others centred in the cell.
void Fill(BitmapFont& a_Font, FreeTypeFace& a_Face, Cp949Decoder& a_Decoder, const Placement& a_Place,
          std::vector<std::uint8_t> (*a_GlyphBytes)(int))
{
    // The face is shared by the three fonts, so the size of this font's placement is set before
    // any glyph is drawn.
    a_Face.SetPixelSize(a_Place.nPixelSize);
    const int nCell = a_Font.nCellSize;
    for (int g = 0; g < a_Font.GlyphCount(); ++g) {
        const std::vector<std::uint8_t> bytes = a_GlyphBytes(g);
        // Here and at the skips below, the glyph keeps the width it had before the call.
        if (bytes.empty())
            continue;
        const char32_t nCode = a_Decoder.Decode(bytes);
        if (nCode == 0)
            continue;
        const FT_GlyphSlotRec* pSlot = a_Face.Render(nCode);
        if (pSlot == nullptr)
            continue;
        // The advance is in 1/64 pixel; adding 32 before the shift rounds it to the nearest pixel,
        // so 480 (7.5 pixels) becomes 8.
        const int nAdvance = static_cast<int>((pSlot->advance.x + 32) >> 6);
        // An empty Widths marks a font with cells of equal width.
        if (a_Font.Widths.empty()) {
            const int nInk = static_cast<int>(pSlot->bitmap.width);
            // The ink itself is centred and the face's left bearing ignored. Ink wider than the
            // cell starts at a negative column, and Blit cuts both sides.
            Blit(a_Font, g, *pSlot, (nCell - nInk) / 2, a_Place.nBaseline);
        } else {
            a_Font.Widths[g] = static_cast<std::uint8_t>(std::clamp(nAdvance + 1, 1, nCell));
            // A negative bearing is raised to 0, since Blit would cut the ink left of the cell.
            Blit(a_Font, g, *pSlot, std::max(0, pSlot->bitmap_left), a_Place.nBaseline);
        }
    }
}

// Each lead byte takes 256 glyph indices, of which the remainders 1 to 94 give trail bytes 0xA1 to
// 0xFE and the others give nothing. With a first lead of 0xB0, glyph 0 is empty, glyph 1 is B0 A1
// and glyph 257 is B1 A1.
std::vector<std::uint8_t> TwoBytes(int a_nGlyph, int a_nFirstLead)
{
    const int nTrail = a_nGlyph % 256 + 0xA0;
    if (nTrail < 0xA1 || nTrail > 0xFE)
        return {};
    return {static_cast<std::uint8_t>(a_nFirstLead + a_nGlyph / 256), static_cast<std::uint8_t>(nTrail)};
}

}  // namespace

std::vector<std::uint8_t> EngGlyphBytes(int a_nGlyph)
{
    if (a_nGlyph < 0 || a_nGlyph >= FONT_ENG_GLYPHS)
        return {};
    // Glyph 33 is 0x41, the letter A. Indices 95 to 131 would be bytes 0x7F to 0xA3 and stay
    // empty.
    if (a_nGlyph < kEngSingleGlyphs)
        return a_nGlyph + 0x20 < 0x7F ? std::vector<std::uint8_t>{static_cast<std::uint8_t>(a_nGlyph + 0x20)}
                                      : std::vector<std::uint8_t>{};
    if (a_nGlyph < 256)
        return {};
    // One-byte glyphs occupy the first 256 indices, so the lead bytes in use start at 0xA4: glyph
    // 257 is A4 A1.
    return TwoBytes(a_nGlyph, 0xA3);
}

std::vector<std::uint8_t> KorGlyphBytes(int a_nGlyph)
{
    if (a_nGlyph < 0 || a_nGlyph >= FONT_KOR_GLYPHS)
        return {};
    return TwoBytes(a_nGlyph, 0xB0);
}

std::vector<std::uint8_t> ChiGlyphBytes(int a_nGlyph)
{
    if (a_nGlyph < 0 || a_nGlyph >= FONT_CHI_GLYPHS)
        return {};
    return TwoBytes(a_nGlyph, 0xCA);
}

GameFonts RasteriseFonts(const std::filesystem::path& a_Face, int a_nCellSize)
{
    // The upper limit also keeps the widths within the one byte in which they are stored.
    if (a_nCellSize < 8 || a_nCellSize > 64)
        throw std::runtime_error("font generator: cell size " + std::to_string(a_nCellSize) + " out of range");
    FreeTypeFace face(a_Face);
    Cp949Decoder decoder;
    GameFonts fonts{BitmapFont(FONT_ENG_GLYPHS, a_nCellSize, true), BitmapFont(FONT_KOR_GLYPHS, a_nCellSize, false),
                    BitmapFont(FONT_CHI_GLYPHS, a_nCellSize, false)};
    // The English font's one-byte glyphs that hold no character are blanks of a narrow width.
    for (int g = 0; g < FONT_ENG_GLYPHS; ++g)
        fonts.Eng.Widths[g] = static_cast<std::uint8_t>(g < kEngSingleGlyphs ? a_nCellSize / 2 : a_nCellSize);

    // The samples reach high above and deep below the baseline, since they alone decide size and
    // baseline for their font. Ink of other glyphs that goes beyond them may be cut by Blit.
    const std::vector<char32_t> engSamples = AsciiSamples("AgjyQW|()[]{}@_");
    const std::vector<char32_t> korSamples = {U'가', U'각', U'뷁', U'힣', U'똠', U'쀍', U'괅'};
    const std::vector<char32_t> chiSamples = {U'一', U'國', U'龍', U'鬱', U'靈', U'萬', U'力'};
    // The preset widths must be in place by now, because Fill replaces them only for glyphs it can
    // render.
    Fill(fonts.Eng, face, decoder, Place(face, engSamples, a_nCellSize), &EngGlyphBytes);
    Fill(fonts.Kor, face, decoder, Place(face, korSamples, a_nCellSize), &KorGlyphBytes);
    Fill(fonts.Chi, face, decoder, Place(face, chiSamples, a_nCellSize), &ChiGlyphBytes);
    // A face file "Sample.ttf" at cell size 16 gives the name "Sample 16".
    const std::string strName = a_Face.stem().string() + " " + std::to_string(a_nCellSize);
    fonts.Eng.strName = fonts.Kor.strName = fonts.Chi.strName = strName;
    return fonts;
}

void WriteFontSet(const std::filesystem::path& a_Root, int a_nSet, const GameFonts& a_Fonts)
{
    WriteDataFile(a_Root, FONT_ENG_FILE, a_nSet, EncodeFont(a_Fonts.Eng));
    WriteDataFile(a_Root, FONT_KOR_FILE, a_nSet, EncodeFont(a_Fonts.Kor));
    WriteDataFile(a_Root, FONT_CHI_FILE, a_nSet, EncodeFont(a_Fonts.Chi));
}

}  // namespace datagen
