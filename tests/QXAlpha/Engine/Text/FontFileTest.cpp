// Reading a font file: the header's sizes, the tables, and damaged files.
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Text/QXFont.h"
#include "QXAlpha/Engine/Text/QXFontSet.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Base/ByteWriter.h"

#include <cstring>

namespace {

using datagen::BitmapFont;
using FontFileTest = TextTest;

// Overwrites four bytes in the machine's own byte order. The offset is not checked, so a_nOffset +
// 4 must not exceed the size of the vector.
void PokeU32(std::vector<std::uint8_t>& a_Bytes, size_t a_nOffset, std::uint32_t a_nValue)
{
    std::memcpy(a_Bytes.data() + a_nOffset, &a_nValue, 4);
}

TEST_F(FontFileTest, TheTablesAreReadAsWritten)
{
    // A cell of 12 columns needs 12 bits a row, hence the two row bytes expected below. Each width
    // is its glyph number plus one, so glyph 39 advances by 40 and a table read one entry off is
    // noticed.
    BitmapFont eng(40, 12, true);
    for (int g = 0; g < 40; ++g)
        eng.Widths[g] = static_cast<std::uint8_t>(g + 1);
    // The last pixel of the last glyph and the first of the first. The zero checks on column 10
    // and on glyph 38 catch a read that is one column or one glyph off.
    eng.SetPixel(39, 11, 11);
    eng.SetPixel(0, 0, 0);
    Write("Font\\Eng%d.dat", 0, datagen::EncodeFont(eng));

    QXFont font;
    font.Load("Font\\Eng0.dat");
    EXPECT_EQ(font.CellSize(), 12);
    EXPECT_EQ(font.Header.nRowBytes, 2);
    EXPECT_TRUE(font.HasWidthTable());
    EXPECT_EQ(font.Header.nWidthSize, 40u);
    EXPECT_EQ(font.GlyphCount(), 40);
    EXPECT_EQ(font.Advance(0), 1);
    EXPECT_EQ(font.Advance(39), 40);
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 39, 11, 11), 1);
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 0, 0, 0), 1);
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 39, 10, 11), 0);
    EXPECT_EQ(QXFontSet::GetGlyphBit(&font, 38, 11, 11), 0);
}

TEST_F(FontFileTest, AFontWithoutWidthsAdvancesByItsCell)
{
    TestFonts fonts;
    fonts.Eng = BitmapFont(datagen::FONT_ENG_GLYPHS, 10, false);
    WriteFonts(0, fonts);
    QXFontSet set;
    set.LoadEngFont("Font\\Eng0.dat");
    set.UpdateLineHeight();
    EXPECT_EQ(set.GetTextWidth("AB"), 20);
    // Two bytes but one character of the English font, so it advances by one cell of 10, not two.
    EXPECT_EQ(set.GetTextWidth("\xA4\xA1"), 10);
}

TEST_F(FontFileTest, AFlagOfZeroIgnoresTheWidthSize)
{
    BitmapFont font(4, 8, false);
    std::vector<std::uint8_t> bytes = datagen::EncodeFont(font);
    // With the flag set, a size like this ends the game, as the next test shows. Here it has to be
    // skipped, and glyph 3 advances by its cell of 8.
    PokeU32(bytes, datagen::FONT_WIDTH_SIZE, 0xFFFFFFF0u);
    Write("Font\\Eng%d.dat", 0, bytes);
    QXFont loaded;
    loaded.Load("Font\\Eng0.dat");
    EXPECT_EQ(loaded.GlyphCount(), 4);
    EXPECT_EQ(loaded.Advance(3), 8);
}

TEST_F(FontFileTest, SizesTheFileCannotHoldEndTheGame)
{
    struct Case {
        const char* szName;
        size_t nOffset;
        std::uint32_t nValue;
    };
    // Four glyphs of eight one-byte rows take 4 * 8 = 32 bytes, and their width table has 4
    // entries, so 33 and 5 are each one too many. The huge values catch a sum that wraps: 32 +
    // 0xFFFFFFFF is 31 in 32 bits.
    const Case cases[] = {
        {"glyph data past the end", datagen::FONT_GLYPH_SIZE, 4 * 8 + 1},
        {"huge glyph data", datagen::FONT_GLYPH_SIZE, 0xFFFFFFFFu},
        {"huge width table", datagen::FONT_WIDTH_SIZE, 0xFFFFFFFFu},
        {"width table past the end", datagen::FONT_WIDTH_SIZE, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        BitmapFont font(4, 8, true);
        std::vector<std::uint8_t> bytes = datagen::EncodeFont(font);
        PokeU32(bytes, c.nOffset, c.nValue);
        Write("Font\\Eng%d.dat", 0, bytes);
        EXPECT_EXIT(QXFont().Load("Font\\Eng0.dat"), testing::ExitedWithCode(1), "Font.Eng0.dat\\] Font Size Error");
    }
}

TEST_F(FontFileTest, AShortHeaderEndsTheGame)
{
    std::vector<std::uint8_t> bytes = datagen::EncodeFont(BitmapFont(4, 8, false));
    // Cut off inside the header, so the read itself fails before any size can be compared.
    bytes.resize(60);
    Write("Font\\Kor%d.dat", 0, bytes);
    EXPECT_EXIT(QXFont().Load("Font\\Kor0.dat"), testing::ExitedWithCode(1), "Font.Kor0.dat\\] File Read Error");
}

TEST_F(FontFileTest, AMissingFileRaisesTheOpenError)
{
    const std::vector<std::string> messages = SystemErrorMessages([] { QXFont().Load("Font\\Eng7.dat"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "File Open Error : Font\\Eng7.dat");
}

TEST_F(FontFileTest, ZeroCellOrRowSizesGiveAFontWithoutGlyphs)
{
    for (size_t nOffset : {datagen::FONT_CELL_SIZE, datagen::FONT_ROW_BYTES}) {
        BitmapFont font(4, 8, false);
        // Glyph 1 is the one the text below selects. With it filled, any drawing would leave a
        // trace in the buffer.
        FillGlyph(font, 1);
        std::vector<std::uint8_t> bytes = datagen::EncodeFont(font);
        bytes[nOffset] = 0;
        bytes[datagen::FONT_CELL_SIZE + 1] = 0;
        Write("Font\\Chi%d.dat", 0, bytes);
        QXFontSet set;
        set.LoadChiFont("Font\\Chi0.dat");
        set.UpdateLineHeight();
        EXPECT_EQ(set.GetChiFont()->GlyphCount(), 0) << nOffset;
        GuardedBuffer buffer(16, 8);
        set.DrawText("\xCA\xA1", buffer.Data(), 16);
        EXPECT_TRUE(buffer.GuardsIntact());
        // All 16 * 8 = 128 pixels still hold the mark, so nothing was drawn, not even an outline.
        EXPECT_EQ(buffer.PixelsOf(GuardedBuffer::MARK).size(), 128u);
    }
}

}  // namespace
