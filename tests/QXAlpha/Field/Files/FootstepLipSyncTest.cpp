/*
 * Checks the loaders of footstep and lip-sync files against bytes made by the data writers. Each
 * test writes a numbered file under the fixture's root and loads it by the same number, then
 * compares the values or the SystemError text. Both suite names are aliases of one fixture class,
 * so they share its setup and nothing else.
 */
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"

#include "QXAlpha/Field/Files/QXLipSync.h"
#include "QXAlpha/Field/Files/QXWalkSounds.h"
#include "tools/datagen/lib/Field/LipSyncWriter.h"
#include "tools/datagen/lib/Field/WalkWriter.h"

namespace {

using WalkFile = FieldFileTest;
using LipSyncFile = FieldFileTest;

TEST_F(WalkFile, NineFloorKindsOfFourSoundsEach)
{
    datagen::WalkTable table{};
    for (int f = 0; f < 9; ++f) {
        for (int e = 0; e < 4; ++e)
            table[f][e] = 100 * f + e;
    }
    // The other cells are distinct, such as 203 at [2][3], so swapped indexes would show; this one
    // checks that a negative value loads unchanged.
    table[8][3] = -1;
    Write(datagen::WALK_FILE, 12, datagen::EncodeWalkFile(table));
    const QXWalkSounds sounds = QXWalkSounds::Load(12);
    for (int f = 0; f < 9; ++f) {
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(sounds.Sound[f][e], table[f][e]) << f << " " << e;
    }
}

TEST_F(WalkFile, ShortOrMissingFileIsRefused)
{
    std::vector<std::uint8_t> bytes = datagen::EncodeWalkFile({});
    ASSERT_EQ(bytes.size(), 156u);
    // Leaves 155 bytes, one short of a whole file.
    bytes.pop_back();
    Write(datagen::WALK_FILE, 12, bytes);
    EXPECT_NE(SystemErrorText([] { QXWalkSounds::Load(12); }).find("Walk File Error : Walk\\0012.wlk"),
              std::string::npos);
    // Number 13 was not written, so this load fails at opening, with a different message from the
    // short file's.
    EXPECT_NE(SystemErrorText([] { QXWalkSounds::Load(13); }).find("File Open Error : Walk\\0013.wlk"),
              std::string::npos);
}

TEST_F(LipSyncFile, KeysInFileOrderAfterTheHeader)
{
    Write(datagen::LIP_SYNC_FILE, 4, datagen::EncodeLipSync({{0, 3}, {4, 100}, {9, 5}}));
    const QXLipSync lipSync = QXLipSync::Load(4);
    ASSERT_EQ(lipSync.Keys.size(), 3u);
    EXPECT_EQ(lipSync.Keys[0].nFrame, 0);
    EXPECT_EQ(lipSync.Keys[0].nMorphKey, 3);
    // The 100 written for this key loads as the no-shape value.
    EXPECT_EQ(lipSync.Keys[1].nMorphKey, QX_LIPSYNC_NO_SHAPE);
    EXPECT_EQ(lipSync.Keys[2].nFrame, 9);
    EXPECT_EQ(lipSync.Keys[2].nMorphKey, 5);

    Write(datagen::LIP_SYNC_FILE, 5, datagen::EncodeLipSync({}));
    EXPECT_TRUE(QXLipSync::Load(5).Keys.empty());
}

TEST_F(LipSyncFile, CountThatDoesNotFitIsRefused)
{
    const struct {
        std::int32_t nCount;
        size_t nCut;
        const char* szMessage;
    } cases[] = {
        {-1, 0, "The key count does not fit the file."},
        {3, 0, "The key count does not fit the file."},
        {0x7FFFFFFF, 0, "The key count does not fit the file."},
        {2, 6, "The file ends inside a record."},
    };
    for (const auto& c : cases) {
        // The second argument replaces the stored count while the two keys stay, so 3 claims one
        // key too many.
        std::vector<std::uint8_t> bytes = datagen::EncodeLipSync({{0, 3}, {4, 100}}, c.nCount);
        // Only the last case cuts: its count of 2 is right, but just 6 bytes remain.
        if (c.nCut != 0)
            bytes.resize(c.nCut);
        Write(datagen::LIP_SYNC_FILE, 4, bytes);
        const std::string strText = SystemErrorText([] { QXLipSync::Load(4); });
        EXPECT_NE(strText.find("Lip Sync File Error : LS\\0004.lsn"), std::string::npos) << c.nCount << strText;
        EXPECT_NE(strText.find(c.szMessage), std::string::npos) << c.nCount << strText;
    }
    EXPECT_NE(SystemErrorText([] { QXLipSync::Load(6); }).find("File Open Error : LS\\0006.lsn"), std::string::npos);
}

}  // namespace
