// Measuring and drawing with one font set: character classes, outline passes, blanks, clipping.
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Text/QXFont.h"
#include "QXAlpha/Engine/Text/QXFontSet.h"

#include <cstring>

namespace {

using datagen::BitmapFont;

constexpr std::uint32_t kText = 0xFF332211u;  // SetColor(0x11, 0x22, 0x33)

class FontSetTest : public TextTest {
protected:
    QXFontSet& Load(const TestFonts& a_Fonts)
    {
        WriteFonts(0, a_Fonts);
        m_Set.LoadEngFont("Font\\Eng0.dat");
        m_Set.LoadKorFont("Font\\Kor0.dat");
        m_Set.LoadChiFont("Font\\Chi0.dat");
        m_Set.UpdateLineHeight();
        m_Set.SetColor(0x11, 0x22, 0x33);
        return m_Set;
    }

    QXFontSet m_Set;
};

// Every glyph of a font filled.
void FillAll(BitmapFont& a_Font)
{
    for (int g = 0; g < a_Font.GlyphCount(); ++g)
        FillGlyph(a_Font, g);
}

TEST(FontSetGlyphs, IndicesFollowTheCharacterClasses)
{
    struct Case {
        const char* szBytes;
        int (*Glyph)(const char*);
        int nGlyph;
    };
    const Case cases[] = {
        {"A", &QXFontSet::GetEngGlyph, 33},
        {" ", &QXFontSet::GetEngGlyph, 0},
        {"\xA3\xA1", &QXFontSet::GetEngGlyph, 0xA3 - 32},  // the one-byte rule below 0xA4
        {"\xA4\xA1", &QXFontSet::GetEngGlyph, 257},
        {"\xAF\xFE", &QXFontSet::GetEngGlyph, 12 * 256 + 94},
        {"\xB0\xA1", &QXFontSet::GetKorGlyph, 1},
        {"\xC8\xFE", &QXFontSet::GetKorGlyph, 24 * 256 + 94},
        {"\xCA\xA1", &QXFontSet::GetChiGlyph, 1},
        {"\xFD\xFE", &QXFontSet::GetChiGlyph, 51 * 256 + 94},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Glyph(c.szBytes), c.nGlyph) << c.szBytes;
}

TEST_F(FontSetTest, EachClassDrawsFromItsOwnFont)
{
    // Only the named glyph of the right font has ink; the two other fonts are ink everywhere.
    struct Case {
        const char* szBytes;
        int nFont;  // 0 English, 1 Korean, 2 Chinese
        int nGlyph;
        int nColumns;  // the advance: English width 2 + g % 7, else the cell
    };
    const Case cases[] = {
        {"A", 0, 33, 7},
        {"\xA4\xA1", 0, 257, 7},
        {"\xB0\xA1", 1, 1, 8},
        {"\xCA\xA1", 2, 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szBytes);
        TestFonts fonts;
        BitmapFont* pFonts[3] = {&fonts.Eng, &fonts.Kor, &fonts.Chi};
        for (int f = 0; f < 3; ++f)
            if (f == c.nFont)
                FillGlyph(*pFonts[f], c.nGlyph);
            else
                FillAll(*pFonts[f]);
        QXFontSet set;
        WriteFonts(0, fonts);
        set.LoadEngFont("Font\\Eng0.dat");
        set.LoadKorFont("Font\\Kor0.dat");
        set.LoadChiFont("Font\\Chi0.dat");
        set.UpdateLineHeight();
        set.SetColor(0x11, 0x22, 0x33);

        GuardedBuffer buffer(16, 8);
        EXPECT_EQ(set.DrawText(c.szBytes, buffer.Data(), 16), 1);
        // The text pass sits one row down: rows 1 to 7 of the glyph's columns.
        EXPECT_EQ(buffer.PixelsOf(kText).size(), static_cast<size_t>(c.nColumns * 7));
        EXPECT_EQ(buffer.At(0, 1), kText);
        EXPECT_EQ(buffer.At(c.nColumns - 1, 7), kText);
        EXPECT_EQ(set.GetTextWidth(c.szBytes), c.nColumns);
    }
}

TEST_F(FontSetTest, OneInkPixelGivesTheTextAndItsFourOutlineCopies)
{
    TestFonts fonts;
    fonts.Eng.SetPixel(33, 2, 3);
    Load(fonts);
    GuardedBuffer buffer(16, 8);
    m_Set.DrawText("A", buffer.Data(), 16);

    EXPECT_EQ(buffer.PixelsOf(kText), (std::vector<std::string>{"2,4"}));
    EXPECT_EQ(buffer.PixelsOf(BLACK_PIXEL), (std::vector<std::string>{"1,3", "3,3", "1,5", "3,5"}));
    EXPECT_EQ(buffer.PixelsOf(GuardedBuffer::MARK).size(), 16u * 8u - 5u);  // the rest untouched
    EXPECT_EQ(m_Set.GetColor(), kText);                                     // the colour comes back
}

TEST_F(FontSetTest, TheBottomRowShowsOnlyInTheUpperOutline)
{
    TestFonts fonts;
    fonts.Eng.SetPixel(33, 2, 7);
    Load(fonts);
    GuardedBuffer buffer(16, 8);
    m_Set.DrawText("A", buffer.Data(), 16);

    EXPECT_TRUE(buffer.PixelsOf(kText).empty());
    EXPECT_EQ(buffer.PixelsOf(BLACK_PIXEL), (std::vector<std::string>{"1,7", "3,7"}));
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST_F(FontSetTest, AnEmptyStringMeasuresNothingAndDrawsNothing)
{
    TestFonts fonts;
    FillAll(fonts.Eng);
    Load(fonts);
    GuardedBuffer buffer(8, 8);
    EXPECT_EQ(m_Set.DrawText("", buffer.Data(), 8), 1);
    EXPECT_EQ(buffer.PixelsOf(GuardedBuffer::MARK).size(), 64u);
    EXPECT_EQ(m_Set.GetTextWidth(""), 0);
    EXPECT_EQ(m_Set.GetTextWidthFixed(""), 0);
}

TEST_F(FontSetTest, WidthsAreTheTableEntriesOrTheCells)
{
    Load(TestFonts(8, 11, 13));
    EXPECT_EQ(m_Set.GetTextWidth("AB"), 7 + 8);  // entries 33 and 34
    EXPECT_EQ(m_Set.GetTextWidthFixed("AB"), 2 * 8);
    EXPECT_EQ(m_Set.GetTextWidth("A\xB0\xA1\xCA\xA1"), 7 + 11 + 13);
    EXPECT_EQ(m_Set.GetTextWidthFixed("A\xB0\xA1\xCA\xA1"), 8 + 11 + 13);
    EXPECT_EQ(m_Set.GetTextWidth("\xA4\xA1\xA4\xA2"), 7 + 8);  // entries 257 and 258
}

TEST_F(FontSetTest, MeasureAndDrawingAgreeWhenAKoreanFontHasWidths)
{
    TestFonts fonts;
    fonts.Kor.Widths.assign(fonts.Kor.GlyphCount(), 5);
    FillAll(fonts.Kor);
    Load(fonts);
    const char* szText = "\xB0\xA1\xB0\xA2";
    ASSERT_EQ(m_Set.GetTextWidth(szText), 10);
    GuardedBuffer buffer(16, 8);
    m_Set.DrawText(szText, buffer.Data(), 16);
    EXPECT_EQ(buffer.At(9, 1), kText);
    EXPECT_EQ(buffer.At(10, 1), BLACK_PIXEL);  // only the right outline of the last glyph
    EXPECT_EQ(buffer.At(11, 1), GuardedBuffer::MARK);
}

TEST_F(FontSetTest, CharactersWithoutAGlyphAreBlanksOfTheCellSize)
{
    // Every glyph is ink, yet none of these may draw: the next "A" starts one cell on.
    struct Case {
        std::vector<char> Bytes;  // without the terminator
        int nAdvance;
    };
    const Case cases[] = {
        {{'\x1F'}, 8},           // a byte below 0x20
        {{'\x01'}, 8},           //
        {{'\xB0', '\x41'}, 11},  // a second byte below 0xA1 in each two-byte class
        {{'\xB1', '\xA0'}, 11},  //
        {{'\xA4', '\x7F'}, 8},   //
        {{'\xCA', '\x20'}, 13},  //
        {{'\xCC', '\xA1'}, 13},  // past the Chinese font's 300 glyphs (index 513)
        {{'\xAF', '\xFE'}, 8},   // past the English width table of 1000 entries
        {{'\xC9', '\xFE'}, 11},  // past the Korean font's 6000 glyphs
        {{'\xA1', '\xD8'}, 8},   // a symbol row the fonts do not hold: one blank, not two glyphs
        {{'\xA3', '\xA1'}, 8},   //
        {{'\x8C', '\x63'}, 8},   // an extended syllable, its second byte a letter
        {{'\x81', '\x41'}, 8},   //
        {{'\xFF'}, 8},           // no lead byte: one blank byte
    };
    TestFonts fonts(8, 11, 13);
    fonts.Chi = BitmapFont(300, 13, false);
    fonts.Kor = BitmapFont(6000, 11, false);
    fonts.Eng.Widths.resize(1000);
    FillAll(fonts.Eng);
    FillAll(fonts.Kor);
    FillAll(fonts.Chi);
    Load(fonts);
    for (const Case& c : cases) {
        std::string strText(c.Bytes.begin(), c.Bytes.end());
        SCOPED_TRACE(testing::PrintToString(strText));
        EXPECT_EQ(m_Set.GetTextWidth(strText.c_str()), c.nAdvance);
        strText += "A";
        EXPECT_EQ(m_Set.GetTextWidth(strText.c_str()), c.nAdvance + 7);
        GuardedBuffer buffer(32, 13);
        m_Set.DrawText(strText.c_str(), buffer.Data(), 32);
        // The "A" (columns advance to advance + 6) is the only text.
        const std::vector<std::string> text = buffer.PixelsOf(kText);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front(), std::to_string(c.nAdvance) + ",1");
        EXPECT_EQ(text.size(), 7u * 8u);  // all eight rows: the line is 13 high
        EXPECT_EQ(buffer.At(c.nAdvance - 2, 1), GuardedBuffer::MARK);
    }
}

TEST_F(FontSetTest, ALeadByteThatEndsTheStringIsOneBlank)
{
    TestFonts fonts;
    FillAll(fonts.Kor);
    Load(fonts);
    // Exactly as long as the text, so a step over the terminator reads past the allocation.
    auto pText = std::make_unique<char[]>(3);
    std::memcpy(pText.get(), "A\xB0", 3);
    EXPECT_EQ(m_Set.GetTextWidth(pText.get()), 7 + 8);
    EXPECT_EQ(m_Set.GetTextWidthFixed(pText.get()), 8 + 8);
    GuardedBuffer buffer(16, 8);
    m_Set.DrawText(pText.get(), buffer.Data(), 16);
    EXPECT_TRUE(buffer.PixelsOf(kText).empty());
    EXPECT_EQ(QXFontSystem::GetCharLength(pText.get() + 1), 1);
}

TEST_F(FontSetTest, NothingIsWrittenOutsideTheBuffer)
{
    struct Case {
        const char* szText;
        int nPitch;
    };
    const Case cases[] = {
        {"A", 7},      {"A", 1}, {"AB\xB0\xA1\xCA\xA1", 31}, {"AB\xB0\xA1\xCA\xA1", 17}, {"\xB0\xA1\xB0\xA1", 3},
        {"WWWWWW", 2},
    };
    TestFonts fonts(8, 12, 10);
    FillAll(fonts.Eng);
    FillAll(fonts.Kor);
    FillAll(fonts.Chi);
    Load(fonts);
    ASSERT_EQ(m_Set.GetLineHeight(), 12);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.szText)) + " pitch " + std::to_string(c.nPitch));
        GuardedBuffer buffer(c.nPitch, m_Set.GetLineHeight());
        m_Set.DrawText(c.szText, buffer.Data(), c.nPitch);
        EXPECT_TRUE(buffer.GuardsIntact());
    }
}

TEST_F(FontSetTest, PixelsBesideThePitchAreDroppedNotWrapped)
{
    TestFonts fonts;
    FillGlyph(fonts.Eng, 33);  // "A"; the blank " " advances 2
    Load(fonts);
    GuardedBuffer buffer(2, 8);
    m_Set.DrawText(" A", buffer.Data(), 2);
    // Only the left outline of "A" (column 1) falls inside; nothing reaches column 0 of a later row.
    std::vector<std::string> expected;
    for (int y = 0; y < 8; ++y)
        expected.push_back("1," + std::to_string(y));
    EXPECT_EQ(buffer.PixelsOf(BLACK_PIXEL), expected);
    EXPECT_TRUE(buffer.PixelsOf(kText).empty());
}

TEST_F(FontSetTest, WidthsBeyondTheRowBitsDrawOnlyTheBits)
{
    TestFonts fonts;
    fonts.Eng.Widths[33] = 200;
    FillGlyph(fonts.Eng, 33);
    Load(fonts);
    EXPECT_EQ(m_Set.GetTextWidth("A"), 200);
    GuardedBuffer buffer(210, 8);
    m_Set.DrawText("A", buffer.Data(), 210);
    EXPECT_EQ(buffer.At(7, 1), kText);
    EXPECT_EQ(buffer.At(8, 1), BLACK_PIXEL);
    EXPECT_EQ(buffer.At(9, 1), GuardedBuffer::MARK);
    EXPECT_TRUE(buffer.GuardsIntact());
}

TEST_F(FontSetTest, TheLineHeightIsTheLargestCell)
{
    Load(TestFonts(9, 9, 9));
    EXPECT_EQ(m_Set.GetLineHeight(), 9);
    Load(TestFonts(8, 14, 10));
    EXPECT_EQ(m_Set.GetLineHeight(), 14);

    QXFontSet empty;
    empty.UpdateLineHeight();
    EXPECT_EQ(empty.GetLineHeight(), 0);
    EXPECT_EQ(empty.GetTextWidth("A\xB0\xA1"), 0);  // no fonts: nothing to measure or draw
    GuardedBuffer buffer(4, 1);
    empty.DrawText("A\xB0\xA1", buffer.Data(), 4);
    EXPECT_EQ(buffer.PixelsOf(GuardedBuffer::MARK).size(), 4u);
}

TEST(FontSetColor, TheLowBytesArePackedRedFirstInMemory)
{
    QXFontSet set;
    EXPECT_EQ(set.GetColor(), 0xFF0000FFu);  // opaque red from the start
    set.SetColor(0x112, 0x34, 0x356);
    EXPECT_EQ(set.GetColor(), 0xFF563412u);
    std::uint8_t bytes[4];
    const std::uint32_t nColor = set.GetColor();
    std::memcpy(bytes, &nColor, 4);
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[3], 0xFF);
}

TEST_F(FontSetTest, GlyphBitsOutsideTheFontAreZero)
{
    TestFonts fonts;
    fonts.Eng.SetPixel(5, 7, 6);
    WriteFonts(0, fonts);
    QXFont font;
    font.Load("Font\\Eng0.dat");
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 5, 7, 6), 1);
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 5, 6, 6), 0);
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 5, 7, 5), 0);
    for (auto [g, c, r] :
         {std::tuple{-1, 0, 0}, {font.GlyphCount(), 0, 0}, {5, 8, 6}, {5, -1, 6}, {5, 7, 8}, {5, 7, -1}})
        EXPECT_EQ(QXFontSet::GetGlyphBit(&font, g, c, r), 0) << g << " " << c << " " << r;
    EXPECT_EQ(QXFontSet::GetGlyphBit(nullptr, 5, 7, 6), 0);
}

TEST_F(FontSetTest, ASharedFontOutlivesTheSet)
{
    TestFonts fonts;
    FillGlyph(fonts.Kor, 1);
    WriteFonts(0, fonts);
    QXFont font;
    font.Load("Font\\Kor0.dat");
    {
        QXFontSet set;
        set.SetSharedKorFont(&font);
        set.UpdateLineHeight();
        EXPECT_EQ(set.GetKorFont(), &font);
        EXPECT_EQ(set.GetTextWidth("\xB0\xA1"), 8);
    }
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 1, 0, 0), 1);  // still whole
}

}  // namespace
