/*
 * Builds fonts and colour tables with predictable contents, writes them as data files under the
 * test's root and sets up a font system or an object manager that reads them back. The files have
 * to be written before a font system is constructed, since its constructor reads them. Drawn text
 * is checked in a buffer with guard pixels, uploaded text through a recorder that stands in for
 * the driver. The object fixture works on the globals gOrvel and g_pOM, so its set-up and
 * tear-down must stay paired.
 */
#include "tests/QXAlpha/Engine/Text/TextTestSupport.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

std::array<std::uint8_t, 3> TestTableColor(int a_nTable, int a_nEntry)
{
    // Red tells the entry and green the table, so no two of the sixteen colours are equal. Table
    // 1, entry 7 is (17, 120, 222), still within a byte.
    return {static_cast<std::uint8_t>(10 + a_nEntry), static_cast<std::uint8_t>(100 + 20 * a_nTable),
            static_cast<std::uint8_t>(200 + a_nEntry * 3 + a_nTable)};
}

std::uint32_t Pixel(std::uint8_t a_nRed, std::uint8_t a_nGreen, std::uint8_t a_nBlue)
{
    // Red is in the lowest byte and alpha is full: (1, 2, 3) gives 0xFF030201.
    return 0xFF000000u | std::uint32_t{a_nBlue} << 16 | std::uint32_t{a_nGreen} << 8 | a_nRed;
}

TestFonts::TestFonts(int a_nEngCell, int a_nKorCell, int a_nChiCell)
    : Eng(datagen::FONT_ENG_GLYPHS, a_nEngCell, true),
      Kor(datagen::FONT_KOR_GLYPHS, a_nKorCell, false),
      Chi(datagen::FONT_CHI_GLYPHS, a_nChiCell, false)
{
    // Widths run from 2 to 8 and repeat every seven glyphs, so neighbouring letters differ: glyph
    // 33 gets 7, glyph 34 gets 8.
    for (size_t g = 0; g < Eng.Widths.size(); ++g)
        Eng.Widths[g] = static_cast<std::uint8_t>(2 + g % 7);
}

void FillGlyph(datagen::BitmapFont& a_Font, int a_nGlyph)
{
    for (int r = 0; r < a_Font.nCellSize; ++r)
        for (int c = 0; c < a_Font.nCellSize; ++c)
            a_Font.SetPixel(a_nGlyph, c, r);
}

void TextTest::SetUp()
{
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    ORVSetRoots("", Root().c_str());
}

void TextTest::TearDown()
{
    m_pFS.reset();
    ORVSetRoots("", "");
    m_pBoxes.reset();
}

void TextTest::Write(const char* a_szFormat, int a_nNumber, const std::vector<std::uint8_t>& a_Bytes)
{
    datagen::WriteDataFile(Root(), a_szFormat, a_nNumber, a_Bytes);
}

void TextTest::WriteFonts(int a_nSet, const TestFonts& a_Fonts)
{
    Write(datagen::FONT_ENG_FILE, a_nSet, datagen::EncodeFont(a_Fonts.Eng));
    Write(datagen::FONT_KOR_FILE, a_nSet, datagen::EncodeFont(a_Fonts.Kor));
    Write(datagen::FONT_CHI_FILE, a_nSet, datagen::EncodeFont(a_Fonts.Chi));
}

void TextTest::WriteColorTables()
{
    for (int t = 0; t < 2; ++t) {
        std::array<datagen::ColorEntry, 8> entries{};
        for (int i = 0; i < 8; ++i) {
            entries[i].byFlag = 1;
            const auto color = TestTableColor(t, i);
            std::copy(color.begin(), color.end(), entries[i].Color.begin());
        }
        Write(datagen::WINDI_DATA_FILE, 3 + t, datagen::EncodeWinDiData(entries));
    }
}

QXFontSystem& TextTest::MakeFontSystem(const TestFonts& a_Set0, const TestFonts& a_Set1)
{
    WriteFonts(0, a_Set0);
    WriteFonts(1, a_Set1);
    WriteColorTables();
    m_pFS = std::make_unique<QXFontSystem>();
    // The reference holds until TearDown or the next call, which replaces m_pFS.
    return *m_pFS;
}

// GUARD extra pixels stand at each end of the picture and everything starts as MARK, so a write
// that runs over an end changes a guard.
GuardedBuffer::GuardedBuffer(int a_nPitch, int a_nRows)
    : m_nPitch(a_nPitch), m_nRows(a_nRows), m_Pixels(static_cast<size_t>(a_nPitch * a_nRows + 2 * GUARD), MARK)
{}

bool GuardedBuffer::GuardsIntact() const
{
    for (int i = 0; i < GUARD; ++i)
        if (m_Pixels[i] != MARK || m_Pixels[m_Pixels.size() - 1 - i] != MARK)
            return false;
    return true;
}

std::vector<std::string> GuardedBuffer::PixelsOf(std::uint32_t a_nColor) const
{
    std::vector<std::string> written;
    for (int y = 0; y < m_nRows; ++y)
        for (int x = 0; x < m_nPitch; ++x)
            if (At(x, y) == a_nColor)
                written.push_back(std::to_string(x) + "," + std::to_string(y));
    return written;
}

void UploadRecorder::orvTexSubImage2D(ORVenum target, ORVint level, ORVint xoffset, ORVint yoffset, ORVsizei width,
                                      ORVsizei height, ORVenum format, ORVenum type, const void* pixels)
{
    RecordingOrvel::orvTexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
    const auto* pFirst = static_cast<const std::uint32_t*>(pixels);
    // The pixels are copied, as the caller's memory need not outlive the call. The copy takes four
    // bytes a pixel and rows without padding, so width * height values must be readable.
    m_Uploads.push_back({xoffset, yoffset, width, height,
                         std::vector<std::uint32_t>(pFirst, pFirst + static_cast<size_t>(width) * height)});
}

void TextObjectTest::SetUp()
{
    TextTest::SetUp();
    // The recorder is in place before the object manager exists and, in TearDown, stays until the
    // manager is gone, so that its calls find a driver throughout.
    gOrvel = &m_Orvel;
    ORVClearRender();
    CreateObjManager(nullptr);
    g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
    g_pOM->InitObjSlotBgr(QXKIND_BGR, 200);
    // Atlas size, then slot size: 256 x 256 in slots of 256 x 32 makes eight. Tests use the order
    // of these calls as buffer numbers.
    g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 128, 32);
    g_pOM->CreateTSlotBuffer(256, 256, 64, 32);
    g_pOM->CreateTSlotBuffer(512, 512, 256, 256);
    g_pOM->CreateTSlotBuffer(256, 256, 128, 128);
    g_pOM->CreateTSlotBuffer(256, 256, 16, 16);
}

void TextObjectTest::TearDown()
{
    if (g_pOM != nullptr) {
        g_pOM->DestroyObjSlotFont();
        g_pOM->DestroyObjSlotBgr();
        g_pOM->ReleaseTSlotBuffers();
    }
    DestroyObjManager();
    ORVClearRender();
    gOrvel = nullptr;
    TextTest::TearDown();
}

void TextObjectTest::UseFonts(const TestFonts& a_Fonts)
{
    WriteFonts(0, a_Fonts);
    WriteFonts(1, a_Fonts);
    WriteColorTables();
}

int TextObjectTest::UsedSlots() const
{
    int nUsed = 0;
    for (int i = 0; i < g_pOM->GetTSlotBufferCount(); ++i)
        nUsed += g_pOM->GetTSlotBuffer(i)->GetUsedCount();
    return nUsed;
}
