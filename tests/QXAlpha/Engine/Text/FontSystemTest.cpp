// The font system: both sets read at start, sizes of the current or a named set, colours by number.
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Base/DataGen.h"

#include <filesystem>

namespace {

using FontSystemTest = TextTest;

TEST_F(FontSystemTest, BothSetsAreReadAndSetZeroIsCurrent)
{
    QXFontSystem& fs = MakeFontSystem(TestFonts(8, 8, 8), TestFonts(12, 12, 12));
    EXPECT_EQ(fs.GetCurrentSet(), fs.GetFontSet(0));
    // A is glyph 33 and B glyph 34, so TestFonts gives them widths of 2 + 33 % 7 = 7 and 2 + 34 %
    // 7 = 8. The proportional size adds these, while the fixed one adds whole cells.
    EXPECT_EQ(fs.GetTextSize("AB").sx, 7 + 8);
    EXPECT_EQ(fs.GetTextSize("AB").sy, 8);
    EXPECT_EQ(fs.GetTextSizeOf(1, "AB").sy, 12);  // set 1 is there though nobody selects it
    EXPECT_EQ(fs.GetTextSizeFixedOf(1, "AB").sx, 24);
    fs.SetFontSet(1);
    // Three bytes but two characters, one cell of 12 each.
    EXPECT_EQ(fs.GetTextSizeFixed("A\xB0\xA1").sx, 24);
    EXPECT_EQ(fs.GetTextSize("").sx, 0);
    EXPECT_EQ(fs.GetTextSize("").sy, 12);  // an empty text is a line high
}

TEST_F(FontSystemTest, TextIsWhiteAtStartAndOutlinedInBlack)
{
    TestFonts fonts;
    fonts.Eng.SetPixel(33, 3, 2);
    QXFontSystem& fs = MakeFontSystem(fonts, fonts);
    const QXSize size = fs.GetTextSizeFixed("A");
    GuardedBuffer buffer(size.sx, size.sy);
    EXPECT_EQ(fs.DrawText("A", buffer.Data(), size.sx), 1);
    // The one inked pixel, set at column 3 and row 2 of the glyph, is expected one row lower in
    // the buffer. No colour was set, so the white is the start value.
    EXPECT_EQ(buffer.PixelsOf(WHITE_PIXEL), (std::vector<std::string>{"3,3"}));
    EXPECT_EQ(buffer.PixelsOf(BLACK_PIXEL).size(), 4u);
}

TEST_F(FontSystemTest, ColourIndicesPickTableAndEntry)
{
    QXFontSystem& fs = MakeFontSystem(TestFonts(), TestFonts());
    struct Case {
        int nIndex;
        int nTable;
        int nEntry;
    };
    // The index is 16 times the table plus the entry: 23 is table 1, entry 7.
    for (const Case& c :
         {Case{0, 0, 0}, Case{1, 0, 1}, Case{7, 0, 7}, Case{16, 1, 0}, Case{17, 1, 1}, Case{23, 1, 7}}) {
        // (1, 2, 3) is in neither table, as the table reds start at 10, so a call that changes
        // nothing cannot pass.
        fs.SetColor(1, 2, 3);
        fs.SetColorIndex(c.nIndex);
        const auto color = TestTableColor(c.nTable, c.nEntry);
        EXPECT_EQ(fs.GetCurrentSet()->GetColor(), Pixel(color[0], color[1], color[2])) << c.nIndex;
    }
}

TEST_F(FontSystemTest, AnIndexNamingNoEntryKeepsTheColour)
{
    QXFontSystem& fs = MakeFontSystem(TestFonts(), TestFonts());
    fs.SetColor(1, 2, 3);
    // 8 to 15 and 24 to 31 fall in the gap after each table's eight entries, 32 and 40 would need
    // a third table, and negative indices name nothing.
    for (int nIndex : {8, 15, 24, 31, 32, 40, -1, -17}) {
        fs.SetColorIndex(nIndex);
        EXPECT_EQ(fs.GetCurrentSet()->GetColor(), Pixel(1, 2, 3)) << nIndex;
    }
}

TEST_F(FontSystemTest, ColoursOfANamedSetLeaveTheOtherAlone)
{
    QXFontSystem& fs = MakeFontSystem(TestFonts(), TestFonts());
    // Set 0 stays current all through, so this reaches a set nobody selected. Index 17 is table 1,
    // entry 1, which is (11, 120, 204).
    fs.SetColorIndexOf(1, 17);
    fs.SetColorOf(0, 9, 8, 7);
    const auto color = TestTableColor(1, 1);
    EXPECT_EQ(fs.GetFontSet(1)->GetColor(), Pixel(color[0], color[1], color[2]));
    EXPECT_EQ(fs.GetFontSet(0)->GetColor(), Pixel(9, 8, 7));
}

TEST_F(FontSystemTest, ASetOutsideTheTwoFailsItsAssertion)
{
    QXFontSystem& fs = MakeFontSystem(TestFonts(), TestFonts());
    // The text of the asserted expression itself, compared as a whole: renaming the parameter or
    // rewording the condition breaks this test.
    const std::string strRange = "a_nFontSet >= 0 && a_nFontSet < NUM_FONT_SET";
    EXPECT_EQ(FailedAssertion([&] { fs.GetFontSet(2); }), strRange);
    EXPECT_EQ(FailedAssertion([&] { fs.GetTextSizeOf(-1, "A"); }), strRange);
    fs.SetFontSet(2);  // stored unchecked, caught where the set is used
    EXPECT_EQ(FailedAssertion([&] { fs.GetTextSize("A"); }), strRange);
    EXPECT_EQ(FailedAssertion([&] { fs.SetColor(1, 2, 3); }), strRange);
}

// Code page 949's lead bytes are 0x81 to 0xFE: the symbol rows and the extended syllables below
// 0xA4 are two bytes as well, their second byte possibly a letter.
TEST(FontSystemChars, LeadBytesOfCodePage949AreTwoBytes)
{
    struct Case {
        const char* szBytes;
        int nLength;
    };
    // 0x80 and 0xFF lie just outside the lead bytes. A lead byte with nothing after it counts as
    // one, so stepping by the length does not jump over the terminator. The empty text gives 1
    // too, so a loop has to test for the end itself.
    for (const Case& c :
         {Case{"A", 1}, Case{"\x80\xA1", 1}, Case{"\x81\x41", 2}, Case{"\x8C\x63", 2}, Case{"\xA1\xD8", 2},
          Case{"\xA3\xA1", 2}, Case{"\xA4\xA1", 2}, Case{"\xB0\xA1", 2}, Case{"\xCA\xA1", 2}, Case{"\xFE\xFE", 2},
          Case{"\xFF\xFF", 1}, Case{"\xB0", 1}, Case{"\x81", 1}, Case{"", 1}})
        EXPECT_EQ(QXFontSystem::GetCharLength(c.szBytes), c.nLength) << testing::PrintToString(std::string(c.szBytes));
}

TEST_F(FontSystemTest, AMissingFontFileIsTheFileLayersOpenError)
{
    WriteFonts(0, TestFonts());
    WriteFonts(1, TestFonts());
    WriteColorTables();
    std::filesystem::remove(Root() / "Font" / "Chi1.dat");
    const std::vector<std::string> messages = SystemErrorMessages([] { QXFontSystem fs; });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "File Open Error : Font\\Chi1.dat");
}

TEST_F(FontSystemTest, AMissingColourTableEndsTheGame)
{
    WriteFonts(0, TestFonts());
    WriteFonts(1, TestFonts());
    WriteColorTables();
    std::filesystem::remove(Root() / "WinDiData" / "0004.wdi");
    // The constructor runs in a child process and its stderr is matched; a dot in the pattern
    // stands for any character, the path separator included.
    EXPECT_EXIT(QXFontSystem(), testing::ExitedWithCode(1), "WinDiData.0004.wdi\\] Fiile Open Error");
}

}  // namespace

namespace {

TEST_F(FontSystemTest, TheDemoDataHoldsBothFontSetsAndTheColourTables)
{
    datagen::WriteDemoData(Root());
    // Built directly, because MakeFontSystem would write test fonts over the demo data.
    m_pFS = std::make_unique<QXFontSystem>();
    const char* szText = "\xB0\xA1 Ab \xCA\xA1";  // Hangul, ASCII and a Hanja
    EXPECT_EQ(m_pFS->GetTextSize(szText).sy, 16);
    EXPECT_EQ(m_pFS->GetTextSizeOf(1, szText).sy, 24);
    const QXSize size = m_pFS->GetTextSizeFixed(szText);
    // Two double-byte characters and four ASCII ones, spaces included, all in cells of 16: 96.
    EXPECT_EQ(size.sx, 16 * 2 + 4 * 16);
    GuardedBuffer buffer(size.sx, size.sy);
    m_pFS->SetColorIndex(17);
    m_pFS->DrawText(szText, buffer.Data(), size.sx);
    EXPECT_GT(buffer.PixelsOf(m_pFS->GetCurrentSet()->GetColor()).size(), 20u);
    EXPECT_GT(buffer.PixelsOf(BLACK_PIXEL).size(), 20u);
    EXPECT_TRUE(buffer.GuardsIntact());
}

}  // namespace
