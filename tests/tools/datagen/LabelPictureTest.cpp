// Label pictures: the glyphs the game's font code draws, each pixel a block of two by two texels in
// the text's colour with a black outline around, the rest clear, in the smallest square picture of
// a power-of-two side.
#include "tools/datagen/lib/Media/LabelPicture.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace {

using datagen::BitmapFont;
using datagen::GameFonts;

constexpr int kCell = 8;
constexpr std::array<std::uint8_t, 3> kColor = {250, 240, 10};

// Fonts of cell size 8: 'A' one pixel at column 2, row 3, five wide; 'B' a row of three pixels at
// row 1, six wide; the Hangul syllable 0xB0A1 (Korean glyph 1) one pixel at column 0, row 0.
GameFonts TinyFonts()
{
    GameFonts fonts{BitmapFont(datagen::FONT_ENG_GLYPHS, kCell, true),
                    BitmapFont(datagen::FONT_KOR_GLYPHS, kCell, false),
                    BitmapFont(datagen::FONT_CHI_GLYPHS, kCell, false)};
    fonts.Eng.SetPixel('A' - 32, 2, 3);
    fonts.Eng.Widths['A' - 32] = 5;
    for (int c = 0; c < 3; ++c)
        fonts.Eng.SetPixel('B' - 32, c, 1);
    fonts.Eng.Widths['B' - 32] = 6;
    fonts.Kor.SetPixel(1, 0, 0);
    return fonts;
}

const std::uint8_t* Texel(const datagen::Picture& a_Picture, int a_nX, int a_nY)
{
    return a_Picture.At(a_nX, a_nY);
}

// What a texel of the label must be: 'c' the colour, 'o' black outline, '.' clear.
char Expected(const std::vector<std::pair<int, int>>& a_Glyph, int a_nX, int a_nY)
{
    char c = '.';
    for (const auto& [gx, gy] : a_Glyph) {
        if (a_nX >= gx + 1 && a_nX <= gx + 2 && a_nY >= gy + 1 && a_nY <= gy + 2)
            return 'c';
        if (a_nX >= gx && a_nX <= gx + 3 && a_nY >= gy && a_nY <= gy + 3)
            c = 'o';
    }
    return c;
}

char Actual(const datagen::Picture& a_Picture, int a_nX, int a_nY)
{
    const std::uint8_t* p = Texel(a_Picture, a_nX, a_nY);
    if (p[3] == 0)
        return '.';
    if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255)
        return 'o';
    if (p[0] == kColor[0] && p[1] == kColor[1] && p[2] == kColor[2] && p[3] == 255)
        return 'c';
    return '?';
}

TEST(LabelPicture, EachGlyphPixelIsABlockInItsColourInABlackOutline)
{
    struct Case {
        std::string strText;
        std::vector<std::pair<int, int>> Glyph;  // the glyph pixels by the pen's walk
        int nWidth;                              // the text's advance
        int nSide;
    };
    const Case cases[] = {
        {"A", {{2, 3}}, 5, 16},
        {"AB", {{2, 3}, {5, 1}, {6, 1}, {7, 1}}, 11, 16},
        {"BA", {{0, 1}, {1, 1}, {2, 1}, {8, 3}}, 11, 16},
        {"\xB0\xA1"
         "A",
         {{0, 0}, {10, 3}},
         13,
         16},
        {"", {}, 0, 16},
    };
    const GameFonts fonts = TinyFonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        const datagen::LabelSize size = datagen::MeasureLabel(fonts, c.strText);
        EXPECT_EQ(size.nWidth, c.nWidth + 3);
        EXPECT_EQ(size.nHeight, kCell + 3);
        const datagen::Picture picture = datagen::DrawLabel(fonts, c.strText, kColor);
        ASSERT_EQ(picture.nDepth, 32);
        ASSERT_EQ(picture.nWidth, c.nSide);
        ASSERT_EQ(picture.nHeight, c.nSide);
        std::string strActual, strExpected;
        for (int y = 0; y < picture.nHeight; ++y) {
            for (int x = 0; x < picture.nWidth; ++x) {
                strActual += Actual(picture, x, y);
                strExpected += Expected(c.Glyph, x, y);
            }
            strActual += '\n';
            strExpected += '\n';
        }
        EXPECT_EQ(strActual, strExpected);
    }
}

TEST(LabelPicture, TheSideGrowsWithTheTextUpToWhatAPictureShowsUnscaled)
{
    const GameFonts fonts = TinyFonts();
    // Six pixels a 'B': 22 of them with the outline are 135 wide, 42 are 255, 43 too many.
    EXPECT_EQ(datagen::DrawLabel(fonts, std::string(22, 'B'), kColor).nWidth, 256);
    EXPECT_EQ(datagen::DrawLabel(fonts, std::string(20, 'B'), kColor).nWidth, 128);
    EXPECT_EQ(datagen::DrawLabel(fonts, std::string(42, 'B'), kColor).nHeight, 256);
    EXPECT_THROW(datagen::DrawLabel(fonts, std::string(43, 'B'), kColor), std::invalid_argument);
}

}  // namespace
