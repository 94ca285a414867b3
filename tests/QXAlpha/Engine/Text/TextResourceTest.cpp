// Rendered texts of the object manager: measured, drawn, cut across into pieces and uploaded.
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using datagen::BitmapFont;

// English cells of 12, Korean and Chinese of 16 (the line height), with a diagonal in "A" and a
// frame in the first Hangul syllable, so that every piece of a text has ink of its own.
TestFonts InkedFonts()
{
    TestFonts fonts(12, 16, 16);
    for (int i = 0; i < 12; ++i)
        fonts.Eng.SetPixel(33, i, i);
    // Replaces the width of 7 from TestFonts, so that A is as wide as its cell and the
    // proportional and fixed widths agree.
    fonts.Eng.Widths[33] = 12;
    for (int i = 0; i < 14; ++i) {
        fonts.Kor.SetPixel(1, i, 0);
        fonts.Kor.SetPixel(1, 0, i);
    }
    return fonts;
}

std::string Repeat(const std::string& a_strText, int a_nCount)
{
    std::string strText;
    for (int i = 0; i < a_nCount; ++i)
        strText += a_strText;
    return strText;
}

using TextResourceTest = TextObjectTest;

TEST_F(TextResourceTest, ATextIsCutAcrossIntoPiecesOfAtMost256)
{
    struct Case {
        std::string strText;
        int nWidth;
        std::vector<int> Pieces;
    };
    // Cuts fall at multiples of 256 pixels and take no account of letters: 25 letters of 12 make
    // 300, and the cut goes through the 22nd, which starts at 252. Exactly 256 gives one piece,
    // with no empty second.
    const Case cases[] = {
        {Repeat("A", 25), 300, {256, 44}},         {Repeat("\xB0\xA1", 16), 256, {256}},
        {Repeat("\xB0\xA1", 32), 512, {256, 256}}, {"A", 12, {12}},
        {Repeat("A", 43), 516, {256, 256, 4}},
    };
    UseFonts(InkedFonts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strText.size());
        // Leaves only this text's uploads, so that upload j belongs to piece j.
        m_Orvel.m_Uploads.clear();
        QXFontObj* pObj = g_pOM->CreateFontObj(-1, 1, c.strText.c_str());
        ASSERT_NE(pObj, nullptr);
        EXPECT_EQ(pObj->nFixedWidth, c.nWidth);
        EXPECT_EQ(pObj->nFixedHeight, 16);
        EXPECT_EQ(pObj->nTextWidth, c.nWidth);  // the inked glyphs are as wide as their cells
        EXPECT_EQ(pObj->nTextHeight, 16);
        // The length is in bytes, not characters: 16 syllables give 32.
        EXPECT_EQ(pObj->nLength, static_cast<int32_t>(c.strText.size()));
        EXPECT_STREQ(pObj->pString.get(), c.strText.c_str());
        ASSERT_EQ(pObj->nWord, static_cast<int32_t>(c.Pieces.size()));

        // The whole text as the font system draws it; each piece uploads its own columns.
        std::vector<std::uint32_t> whole(static_cast<size_t>(c.nWidth) * 16, 0);
        g_pOM->GetFontSystem()->DrawText(c.strText.c_str(), whole.data(), c.nWidth);
        ASSERT_EQ(m_Orvel.m_Uploads.size(), c.Pieces.size());
        int x = 0;
        for (size_t j = 0; j < c.Pieces.size(); ++j) {
            const QXFontWord& word = pObj->pWord[j];
            EXPECT_EQ(word.x, x);
            EXPECT_EQ(word.y, 0);
            EXPECT_EQ(word.nWidth, c.Pieces[j]);
            EXPECT_EQ(word.nHeight, 16);
            ASSERT_NE(word.pSlot, nullptr);
            EXPECT_GE(word.pSlot->pBuffer->GetSlotWidth(), c.Pieces[j]);
            const UploadRecorder::Upload& upload = m_Orvel.m_Uploads[j];
            EXPECT_EQ(upload.nX, word.pSlot->x);
            EXPECT_EQ(upload.nY, word.pSlot->y);
            EXPECT_EQ(upload.nWidth, c.Pieces[j]);
            EXPECT_EQ(upload.nHeight, 16);
            std::vector<std::uint32_t> expected;
            // Rows are c.nWidth apart in the whole text but packed in the upload: for the 44-wide
            // piece of the 300-wide text, row 1 starts at 1 * 300 + 256 = 556.
            for (int r = 0; r < 16; ++r)
                for (int col = 0; col < c.Pieces[j]; ++col)
                    expected.push_back(whole[static_cast<size_t>(r) * c.nWidth + x + col]);
            EXPECT_EQ(upload.Pixels, expected) << "piece " << j;
            x += c.Pieces[j];
        }
        // Released inside the loop, so each case starts with all slots free.
        g_pOM->ReleaseFontObj(pObj);
        EXPECT_EQ(UsedSlots(), 0);
    }
}

TEST_F(TextResourceTest, AnEmptyTextHasNoStringNoPiecesAndNoSize)
{
    UseFonts(InkedFonts());
    // The cast gives both list elements the type const char*; with a bare nullptr the list's type
    // could not be deduced.
    for (const char* szText : {"", static_cast<const char*>(nullptr)}) {
        QXFontObj* pObj = g_pOM->CreateFontObj(-1, 1, szText);
        ASSERT_NE(pObj, nullptr);
        EXPECT_EQ(pObj->pString, nullptr);
        EXPECT_EQ(pObj->nLength, 0);
        EXPECT_EQ(pObj->pWord, nullptr);
        EXPECT_EQ(pObj->nWord, 0);
        EXPECT_EQ(pObj->nFixedWidth + pObj->nFixedHeight + pObj->nTextWidth + pObj->nTextHeight, 0);
        EXPECT_EQ(UsedSlots(), 0);
        // Even an empty text takes a record of the manager, which has to be given back.
        g_pOM->ReleaseFontObj(pObj);
        EXPECT_EQ(g_pOM->ObjSlotFont()->GetUsedCount(), 0u);
    }
    EXPECT_TRUE(m_Orvel.m_Uploads.empty());
}

TEST_F(TextResourceTest, EqualTextsAreTwoRecordsWithTheirOwnSlots)
{
    UseFonts(InkedFonts());
    QXFontObj* pFirst = g_pOM->CreateFontObj(-1, 1, "AA");
    QXFontObj* pSecond = g_pOM->CreateFontObj(-1, 1, "AA");
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(pFirst->nKey, 0);
    EXPECT_EQ(pSecond->nKey, 1);
    EXPECT_NE(pFirst->pWord[0].pSlot, pSecond->pWord[0].pSlot);
    EXPECT_EQ(UsedSlots(), 2);
    // Slots are not shared between equal texts, so releasing one record must leave the other's
    // slot in use.
    g_pOM->ReleaseFontObj(pFirst);
    EXPECT_EQ(UsedSlots(), 1);
    EXPECT_EQ(pSecond->pWord[0].pSlot->bUsed, 1);
    g_pOM->ReleaseFontObj(pSecond);
    EXPECT_EQ(UsedSlots(), 0);
}

TEST_F(TextResourceTest, PiecesTakeTheBestFittingSlots)
{
    UseFonts(InkedFonts());
    QXFontObj* pObj = g_pOM->CreateFontObj(-1, 1, Repeat("A", 25).c_str());
    // 256 x 16 fits the 256 x 32 slots exactly in width; 44 x 16 the 64 x 32 ones.
    EXPECT_EQ(pObj->pWord[0].pSlot->pBuffer, g_pOM->GetTSlotBuffer(0));
    // Buffers are numbered in the order TextObjectTest::SetUp creates them. The 128 x 32 slots of
    // buffer 1 would hold 44 pixels too, so this asks for the narrowest slot that fits.
    EXPECT_EQ(pObj->pWord[1].pSlot->pBuffer, g_pOM->GetTSlotBuffer(2));
    g_pOM->ReleaseFontObj(pObj);
}

TEST_F(TextResourceTest, FontsWithoutCellsGiveATextWithoutPieces)
{
    UseFonts(InkedFonts());
    // Only set 0 is changed, the set that is current at the start. This must come before the first
    // text is made, because the manager's font system has read the files by then.
    for (const char* szName : {"Eng0.dat", "Kor0.dat", "Chi0.dat"}) {
        const std::filesystem::path path = Root() / "Font" / szName;
        // Opening for both reading and writing keeps the rest of the file, where writing alone
        // would empty it.
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(datagen::FONT_CELL_SIZE);
        file.write("\0\0", 2);
    }
    QXFontObj* pObj = g_pOM->CreateFontObj(-1, 1, "A\xB0\xA1");
    ASSERT_NE(pObj, nullptr);
    // Unlike an empty text, this one keeps its string; it is the pieces and the height that are
    // missing.
    EXPECT_STREQ(pObj->pString.get(), "A\xB0\xA1");
    EXPECT_EQ(pObj->nWord, 0);
    EXPECT_EQ(pObj->nFixedHeight, 0);
    EXPECT_EQ(UsedSlots(), 0);
    g_pOM->ReleaseFontObj(pObj);
}

TEST(CopyRect, RowsComeFromTheRectangleOfTheSource)
{
    std::vector<std::uint32_t> source(7 * 5);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = static_cast<std::uint32_t>(100 + i);
    std::vector<std::uint32_t> dest(3 * 2, 0);
    // The rectangle starts at 2 * 7 + 4 = 18, so at value 118, and its second row one source width
    // later at 125. The destination rows are packed, 3 apart.
    CopyRect(7, 5, source.data(), 4, 2, 3, 2, dest.data());
    EXPECT_EQ(dest, (std::vector<std::uint32_t>{118, 119, 120, 125, 126, 127}));
    CopyRect(7, 5, source.data(), 0, 0, 1, 1, dest.data());
    EXPECT_EQ(dest[0], 100u);
    EXPECT_EQ(dest[1], 119u);  // only the rectangle is written
}

}  // namespace
