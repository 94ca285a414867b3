/*
 * Takes the frame and colour tables through a round trip: a datagen encoder turns values into
 * bytes, Write puts them down as a numbered file, and the game's loader reads that number back.
 * Byte counts are asserted before the load, so a changed file format shows up apart from a changed
 * loader. The last test cuts both files short and expects the process to end with a box naming the
 * file.
 */
#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Data/QXWinDiData.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

using ScreenData = DataTest;

TEST_F(ScreenData, FrameDefinitionPutsTheDecorationWordsInTheirPlaces)
{
    datagen::FrameDefinition frame;
    frame.strName = std::string(128, 'F');
    frame.byData = 9;
    frame.Size = {320, 240};
    frame.Size2 = {16, 8};
    for (int i = 0; i < 15; ++i) {
        frame.Deco[i].byUsed = i % 2;
        frame.Deco[i].byData = static_cast<std::uint8_t>(100 + i);
        // Every word has a value of its own, 1000 x entry + place, so a shifted or swapped read
        // cannot pass; the last one is 14009.
        for (int k = 0; k < 10; ++k)
            frame.Deco[i].Word[k] = 1000 * i + k;
    }
    const std::vector<std::uint8_t> bytes = datagen::EncodeFrameData(frame);
    // 157 bytes ahead of the decorations plus 15 entries of 42 make 787.
    ASSERT_EQ(bytes.size(), 787u);
    // Decoration 1's word 3 is the eighth stored word: 12 + 128 + 1 + 16, one entry of 42, 2 + 7 x 4.
    const size_t nWord3 = 157 + 42 + 2 + 7 * 4;
    // 1003 is 3 x 256 + 235, stored low byte first as 235 and 3.
    EXPECT_EQ(bytes[nWord3] | bytes[nWord3 + 1] << 8, 1003);
    Write(datagen::FRAME_DATA_FILE, 21, bytes);

    QXFrameData data;
    data.Load(21);
    const QXFrameLayout* pLayout = data.GetLayout();
    // The string is built up to the first zero, so a zero must follow the 128 characters in the
    // loaded layout.
    EXPECT_EQ(std::string(pLayout->szName), std::string(128, 'F'));
    EXPECT_EQ(pLayout->byData, 9);
    EXPECT_EQ(pLayout->Size.sx, 320);
    EXPECT_EQ(pLayout->Size.sy, 240);
    EXPECT_EQ(pLayout->Size2.sx, 16);
    EXPECT_EQ(pLayout->Size2.sy, 8);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(pLayout->Deco[i].byUsed, i % 2);
        EXPECT_EQ(pLayout->Deco[i].byData, 100 + i);
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(pLayout->Deco[i].nWord[k], 1000 * i + k) << i << " " << k;
    }
}

TEST_F(ScreenData, ColourTableGivesFlagsAndColours)
{
    std::array<datagen::ColorEntry, 8> entries{};
    for (int i = 0; i < 8; ++i) {
        entries[i].byFlag = static_cast<std::uint8_t>(i == 2);
        entries[i].Color = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(128 + i), 255};
    }
    const std::vector<std::uint8_t> bytes = datagen::EncodeWinDiData(entries);
    ASSERT_EQ(bytes.size(), 44u);
    Write(datagen::WINDI_DATA_FILE, 4, bytes);

    QXWinDiData table;
    table.Load(4);
    EXPECT_EQ(table.m_Flag[2], 1);
    EXPECT_EQ(table.m_Flag[3], 0);
    const ORVVector3 color = table.GetColor(5);
    // The divisor is 256, not 255, so a full 255 stays just under 1.
    EXPECT_FLOAT_EQ(color.x, 5.0f / 256.0f);
    EXPECT_FLOAT_EQ(color.y, 133.0f / 256.0f);
    EXPECT_FLOAT_EQ(color.z, 255.0f / 256.0f);
    const std::uint8_t* pEntry = table.GetEntry(7);
    EXPECT_EQ(pEntry[0], 7);
    EXPECT_EQ(pEntry[1], 135);
    EXPECT_EQ(pEntry[2], 255);
    // The entries are 0 to 7, which makes 8 the first index refused.
    EXPECT_EQ(FailedAssertion([&] { table.GetColor(8); }), "a_nIndex >= 0 && a_nIndex < QX_WINDI_ENTRIES");
}

TEST_F(ScreenData, ShortFilesAreCritical)
{
    std::vector<std::uint8_t> frame = datagen::EncodeFrameData({});
    frame.pop_back();
    Write(datagen::FRAME_DATA_FILE, 1, frame);
    // The load runs in a child process, so its exit does not end the test run.
    EXPECT_EXIT(QXFrameData().Load(1), testing::ExitedWithCode(1),
                CriticalBox("\\[FrameData.0001.fdi\\] File Read Error"));
    std::vector<std::uint8_t> colors = datagen::EncodeWinDiData({});
    colors.resize(20);
    Write(datagen::WINDI_DATA_FILE, 1, colors);
    EXPECT_EXIT(QXWinDiData().Load(1), testing::ExitedWithCode(1),
                CriticalBox("\\[WinDiData.0001.wdi\\] File Read Error"));
}

}  // namespace
