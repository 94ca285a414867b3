// Shared by the text tests: a work root in a temporary folder that the file layer reads from,
// small hand-made fonts written with the font writer, and message boxes echoed to standard error
// so that death tests see them.
#pragma once

#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Media/FontWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The colour of entry i of colour table 3 (t = 0) or 4 (t = 1) that TextTest writes.
std::array<std::uint8_t, 3> TestTableColor(int a_nTable, int a_nEntry);
// The 32-bit pixel of a colour, as the font set writes it (bytes R, G, B, A).
std::uint32_t Pixel(std::uint8_t a_nRed, std::uint8_t a_nGreen, std::uint8_t a_nBlue);
constexpr std::uint32_t BLACK_PIXEL = 0xFF000000u;
constexpr std::uint32_t WHITE_PIXEL = 0xFFFFFFFFu;

// The three fonts of a set: English with widths 2 + g % 7 (glyph 33 is 7, 34 is 8), Korean and
// Chinese without width tables, all with empty glyphs and the given cell sizes.
struct TestFonts {
    explicit TestFonts(int a_nEngCell = 8, int a_nKorCell = 8, int a_nChiCell = 8);
    datagen::BitmapFont Eng;
    datagen::BitmapFont Kor;
    datagen::BitmapFont Chi;
};

// Fills every pixel of a glyph.
void FillGlyph(datagen::BitmapFont& a_Font, int a_nGlyph);

class TextTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const std::filesystem::path& Root() const { return m_Temp.Path(); }
    void Write(const char* a_szFormat, int a_nNumber, const std::vector<std::uint8_t>& a_Bytes);
    void WriteFonts(int a_nSet, const TestFonts& a_Fonts);
    // Colour tables 3 and 4 with the colours of TestTableColor.
    void WriteColorTables();
    // Both sets from the fonts given and the colour tables, read by a new font system.
    QXFontSystem& MakeFontSystem(const TestFonts& a_Set0, const TestFonts& a_Set1);

    TempDir m_Temp;
    std::unique_ptr<MessageBoxRecorder> m_pBoxes;
    std::unique_ptr<QXFontSystem> m_pFS;
};

// A pixel buffer with guard pixels before and after it, filled with a mark, to see what a draw
// wrote and that it wrote nothing outside.
class GuardedBuffer {
public:
    static constexpr std::uint32_t MARK = 0x12345678u;
    static constexpr int GUARD = 64;

    GuardedBuffer(int a_nPitch, int a_nRows);
    std::uint32_t* Data() { return m_Pixels.data() + GUARD; }
    std::uint32_t At(int a_nX, int a_nY) const { return m_Pixels[GUARD + a_nY * m_nPitch + a_nX]; }
    bool GuardsIntact() const;
    // The pixels of that colour, as "x,y" strings in row order.
    std::vector<std::string> PixelsOf(std::uint32_t a_nColor) const;

private:
    int m_nPitch;
    int m_nRows;
    std::vector<std::uint32_t> m_Pixels;
};

// The recording renderer, keeping the pixels of every sub-image upload as well.
class UploadRecorder : public RecordingOrvel {
public:
    struct Upload {
        int nX, nY, nWidth, nHeight;
        std::vector<std::uint32_t> Pixels;
    };
    void orvTexSubImage2D(ORVenum target, ORVint level, ORVint xoffset, ORVint yoffset, ORVsizei width, ORVsizei height,
                          ORVenum format, ORVenum type, const void* pixels) override;
    std::vector<Upload> m_Uploads;
};

// The object manager over the recording renderer, with the text and picture tables and six
// atlases in the slot sizes of engine start-up (256 x 32, 128 x 32, 64 x 32, 256 x 256, 128 x 128,
// 16 x 16). Fonts are written by UseFonts before the first text.
class TextObjectTest : public TextTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Both font sets from these fonts, and the colour tables.
    void UseFonts(const TestFonts& a_Fonts);
    // Atlas slots in use over all atlases.
    int UsedSlots() const;

    UploadRecorder m_Orvel;
};
