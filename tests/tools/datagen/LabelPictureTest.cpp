// Label pictures: the glyphs the game's font code draws, each glyph pixel one texel in the text's
// colour one row down, with the game's black outline on its diagonal neighbours, the rest clear,
// in the smallest square picture of a power-of-two side.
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
// row 1, six wide; 'C' a ring of eight pixels round column 2, row 2, five wide; 'D' three bars of
// four pixels on rows 0, 2 and 4, five wide; the Hangul syllable 0xB0A1 (Korean glyph 1) one pixel
// at column 0, row 0.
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
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            if (x != 2 || y != 2)
                fonts.Eng.SetPixel('C' - 32, x, y);
    fonts.Eng.Widths['C' - 32] = 5;
    for (int y : {0, 2, 4})
        for (int x = 0; x < 4; ++x)
            fonts.Eng.SetPixel('D' - 32, x, y);
    fonts.Eng.Widths['D' - 32] = 5;
    fonts.Kor.SetPixel(1, 0, 0);
    return fonts;
}

const std::uint8_t* Texel(const datagen::Picture& a_Picture, int a_nX, int a_nY)
{
    return a_Picture.At(a_nX, a_nY);
}

// What a texel of the label must be: 'c' the colour, 'o' black outline, '.' clear. A glyph pixel
// at (x, y) of the pen's walk is drawn at (x, y + 1), its outline at (x - 1, y), (x + 1, y),
// (x - 1, y + 2) and (x + 1, y + 2), under any text.
char Expected(const std::vector<std::pair<int, int>>& a_Glyph, int a_nX, int a_nY)
{
    char c = '.';
    for (const auto& [gx, gy] : a_Glyph) {
        if (a_nX == gx && a_nY == gy + 1)
            return 'c';
        if ((a_nX == gx - 1 || a_nX == gx + 1) && (a_nY == gy || a_nY == gy + 2))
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

TEST(LabelPicture, EachGlyphPixelIsATexelInItsColourWithTheGamesOutline)
{
    struct Case {
        std::string strText;
        std::vector<std::pair<int, int>> Glyph;  // the glyph pixels by the pen's walk
        int nWidth;                              // the text's advance
        int nSide;
    };
    std::vector<std::pair<int, int>> ring, bars;
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x)
            if (x != 2 || y != 2)
                ring.emplace_back(x, y);
    for (int y : {0, 2, 4})
        for (int x = 0; x < 4; ++x)
            bars.emplace_back(x, y);
    const Case cases[] = {
        {"A", {{2, 3}}, 5, 8},
        {"AB", {{2, 3}, {5, 1}, {6, 1}, {7, 1}}, 11, 16},
        {"BA", {{0, 1}, {1, 1}, {2, 1}, {8, 3}}, 11, 16},
        // The left outline of a line's first column falls off the picture, as off the screen.
        {"\xB0\xA1"
         "A",
         {{0, 0}, {10, 3}},
         13,
         16},
        // A one-pixel hole and one-pixel gaps between bars stay out of the text's colour.
        {"C", ring, 5, 8},
        {"D", bars, 5, 8},
        {"", {}, 0, 8},
    };
    const GameFonts fonts = TinyFonts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText);
        const datagen::LabelSize size = datagen::MeasureLabel(fonts, c.strText);
        EXPECT_EQ(size.nWidth, c.nWidth + 1);
        EXPECT_EQ(size.nHeight, kCell);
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
    // Six pixels a 'B': 21 of them with the outline are 127 wide, 22 are 133, 42 are 253, 43 too many.
    EXPECT_EQ(datagen::DrawLabel(fonts, std::string(22, 'B'), kColor).nWidth, 256);
    EXPECT_EQ(datagen::DrawLabel(fonts, std::string(21, 'B'), kColor).nWidth, 128);
    EXPECT_EQ(datagen::DrawLabel(fonts, std::string(42, 'B'), kColor).nHeight, 256);
    EXPECT_THROW(datagen::DrawLabel(fonts, std::string(43, 'B'), kColor), std::invalid_argument);
}

}  // namespace
