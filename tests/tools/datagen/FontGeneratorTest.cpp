// The fonts rasterised from Debian's Korean face: coverage, placement in the cell, and files the
// game's font system reads.
#include "tools/datagen/lib/Media/FontGenerator.h"

#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using datagen::BitmapFont;

// Counts the set pixels of one glyph over the full stored row, nRowBytes * 8 columns, so bits past
// the cell's width would count too. Zero means the glyph is blank.
int Ink(const BitmapFont& a_Font, int a_nGlyph)
{
    int nInk = 0;
    for (int r = 0; r < a_Font.nCellSize; ++r)
        for (int c = 0; c < a_Font.nRowBytes * 8; ++c)
            nInk += a_Font.GetPixel(a_nGlyph, c, r) ? 1 : 0;
    return nInk;
}

// Rasterised once for all tests: the whole font set takes a moment.
const datagen::GameFonts& Fonts16()
{
    // A function-local static is built on the first call and lives until the process ends, so the
    // returned reference stays valid in each test.
    static const datagen::GameFonts fonts = datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 16);
    return fonts;
}

TEST(FontGenerator, GlyphBytesInvertTheCharacterClasses)
{
    // ASCII indices are the byte minus 0x20: 'A' is 0x41, so 65 - 32 = 33.
    EXPECT_EQ(datagen::EngGlyphBytes(33), (std::vector<std::uint8_t>{'A'}));
    // Two-byte glyphs sit in blocks of 256, with the trail byte counted from 0xA0: 257 = 1 * 256 +
    // 1 gives trail 0xA1.
    EXPECT_EQ(datagen::EngGlyphBytes(257), (std::vector<std::uint8_t>{0xA4, 0xA1}));
    EXPECT_EQ(datagen::KorGlyphBytes(1), (std::vector<std::uint8_t>{0xB0, 0xA1}));
    EXPECT_EQ(datagen::ChiGlyphBytes(1), (std::vector<std::uint8_t>{0xCA, 0xA1}));
    // The last Hanja: lead 0xCA + 51 = 0xFD, trail 0xA0 + 94 = 0xFE.
    EXPECT_EQ(datagen::ChiGlyphBytes(51 * 256 + 94), (std::vector<std::uint8_t>{0xFD, 0xFE}));
    // Indices without a character give no bytes: DEL, the gap between ASCII and 256, trails 0 and
    // 95 just outside 1 to 94, and both ends of the index range.
    for (int g : {0x7F - 0x20, 200, 256, 256 + 95, -1, datagen::FONT_ENG_GLYPHS})
        EXPECT_TRUE(datagen::EngGlyphBytes(g).empty()) << g;
    EXPECT_TRUE(datagen::KorGlyphBytes(0).empty());
    EXPECT_TRUE(datagen::KorGlyphBytes(95).empty());
}

TEST(FontGenerator, CoversAsciiSymbolsHangulAndHanja)
{
    const datagen::GameFonts& fonts = Fonts16();
    EXPECT_EQ(fonts.Eng.GlyphCount(), datagen::FONT_ENG_GLYPHS);
    EXPECT_EQ(fonts.Kor.GlyphCount(), datagen::FONT_KOR_GLYPHS);
    EXPECT_EQ(fonts.Chi.GlyphCount(), datagen::FONT_CHI_GLYPHS);
    for (int c = '!'; c <= '~'; ++c)
        EXPECT_GT(Ink(fonts.Eng, c - 32), 0) << static_cast<char>(c);
    EXPECT_EQ(Ink(fonts.Eng, 0), 0);  // the space
    // A blank glyph still needs a width, or the space would not move the pen.
    EXPECT_GT(fonts.Eng.Widths[0], 0);
    EXPECT_GT(Ink(fonts.Eng, 257), 0);  // the first Hangul letter of row 4

    int nHangul = 0;
    for (int nLead = 0; nLead < 25; ++nLead)
        for (int nTrail = 1; nTrail <= 94; ++nTrail)
            nHangul += Ink(fonts.Kor, nLead * 256 + nTrail) > 0 ? 1 : 0;
    // 25 leads times 94 trails is 2350, so equality means that not one syllable is blank.
    EXPECT_EQ(nHangul, 2350);
    int nHanja = 0;
    for (int g = 0; g < fonts.Chi.GlyphCount(); ++g)
        nHanja += Ink(fonts.Chi, g) > 0 ? 1 : 0;
    // Only a lower bound: unlike the Hangul, Hanja may be blank here.
    EXPECT_GE(nHanja, 300);
}

TEST(FontGenerator, GlyphsLeaveTheTwoLowestRowsToTheOutline)
{
    const datagen::GameFonts& fonts = Fonts16();
    for (const BitmapFont* pFont : {&fonts.Eng, &fonts.Kor, &fonts.Chi})
        for (int g = 0; g < pFont->GlyphCount(); ++g)
            for (int r = 14; r < 16; ++r)
                for (int c = 0; c < 16; ++c)
                    ASSERT_FALSE(pFont->GetPixel(g, c, r)) << g << " " << c << " " << r;
    // Descenders reach lower than capitals; ink starts near the top.
    auto lowest = [](const BitmapFont& a_Font, int a_nGlyph) {
        // Rows count downward and the loop doesn't stop at the first hit, so the last inked row
        // wins; a blank glyph gives -1.
        int nRow = -1;
        for (int r = 0; r < a_Font.nCellSize; ++r)
            for (int c = 0; c < 16; ++c)
                if (a_Font.GetPixel(a_nGlyph, c, r))
                    nRow = r;
        return nRow;
    };
    EXPECT_GT(lowest(fonts.Eng, 'g' - 32), lowest(fonts.Eng, 'A' - 32));
}

TEST(FontGenerator, OnlyTheEnglishFontIsProportional)
{
    const datagen::GameFonts& fonts = Fonts16();
    // An empty width table marks a font whose glyphs have no widths of their own.
    EXPECT_FALSE(fonts.Kor.Widths.size() > 0);
    EXPECT_FALSE(fonts.Chi.Widths.size() > 0);
    ASSERT_EQ(fonts.Eng.Widths.size(), static_cast<size_t>(datagen::FONT_ENG_GLYPHS));
    EXPECT_LT(fonts.Eng.Widths['i' - 32], fonts.Eng.Widths['W' - 32]);
    for (std::uint8_t nWidth : fonts.Eng.Widths) {
        ASSERT_GE(nWidth, 1);
        ASSERT_LE(nWidth, 16);
    }
}

TEST(FontGenerator, WritesTheThreeFilesOfASet)
{
    TempDir temp;
    const datagen::GameFonts& fonts = Fonts16();
    datagen::WriteFontSet(temp.Path(), 1, fonts);
    for (const char* szFormat : {datagen::FONT_ENG_FILE, datagen::FONT_KOR_FILE, datagen::FONT_CHI_FILE}) {
        std::ifstream in(datagen::DataFilePath(temp.Path(), szFormat, 1), std::ios::binary);
        ASSERT_TRUE(in) << szFormat;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_GT(bytes.size(), datagen::FONT_HEADER_SIZE);
    }
    // The Korean font has no width table, so its encoding is exactly the header plus the glyph
    // bytes.
    EXPECT_EQ(datagen::EncodeFont(fonts.Kor).size(), datagen::FONT_HEADER_SIZE + fonts.Kor.Glyphs.size());
}

TEST(FontGenerator, RefusesAMissingFaceAndOddCells)
{
    // A face that can't be opened must throw, not yield a set of blank glyphs.
    EXPECT_THROW(datagen::RasteriseFonts("/nonexistent/face.ttf", 16), std::runtime_error);
    EXPECT_THROW(datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 7), std::runtime_error);
    EXPECT_THROW(datagen::RasteriseFonts(datagen::DEFAULT_FONT_FACE, 65), std::runtime_error);
}

}  // namespace
