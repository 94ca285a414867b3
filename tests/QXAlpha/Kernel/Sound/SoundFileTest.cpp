// The sound library's file callbacks: svd files through the engine's file layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "QXAlpha/Kernel/Sound/QXSoundFile.h"
#include "orvel/Files/ORVFile.h"
#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

// Feeds the sound library's open, read, seek and close callbacks with real voice files written
// into the test's work folder. WriteVoice puts a header in front of known bytes and hands those
// bytes back, so a test can compare them with what the callbacks deliver for a .wav or .mp3 name.
// The handle is a CFILE pointer in integer form, which lets one test break the stream beneath it.
// Failures that end the process run in death tests.
class SoundFileTest : public FileLayerTest {
protected:
    // A voice file with a_nDataSize bytes of sound data behind its header.
    std::vector<uint8_t> WriteVoice(const std::string& a_strName, size_t a_nDataSize)
    {
        const int32_t values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const std::vector<uint8_t> data = TestBytes(a_nDataSize, 7);
        WriteLoose(Work(), a_strName, datagen::MakeSvd(99, 18, values, data));
        return data;
    }

    UINTa Open(const char* a_szName)
    {
        UINTa hFile = 0;
        EXPECT_EQ(QXSoundFileOpen(a_szName, &hFile), 1u);
        return hFile;
    }
};

TEST_F(SoundFileTest, NameBecomesTheSvdFileReadFromBehindItsHeader)
{
    const std::vector<uint8_t> data = WriteVoice("Voice/0001.svd", 300);
    const UINTa hFile = Open("Voice\\0001.wav");
    ASSERT_NE(hFile, 0u);
    std::vector<uint8_t> read(300);
    EXPECT_EQ(QXSoundFileRead(hFile, read.data(), 300), 300u);
    EXPECT_EQ(read, data);
    QXSoundFileClose(hFile);
}

TEST_F(SoundFileTest, LastShortPieceIsReadToo)
{
    const std::vector<uint8_t> data = WriteVoice("Voice/0002.svd", 5000);
    const UINTa hFile = Open("Voice\\0002.mp3");
    std::vector<uint8_t> read(4096 * 2);
    // The 5000 bytes arrive as 4096 and then 904; the third read finds the end and returns 0,
    // which must not disturb the buffer compared below.
    EXPECT_EQ(QXSoundFileRead(hFile, read.data(), 4096), 4096u);
    EXPECT_EQ(QXSoundFileRead(hFile, read.data() + 4096, 4096), 904u);
    EXPECT_EQ(QXSoundFileRead(hFile, read.data(), 4096), 0u);
    read.resize(5000);
    EXPECT_EQ(read, data);
    QXSoundFileClose(hFile);
}

TEST_F(SoundFileTest, SeekTypesGoToTheFileLayerUnchanged)
{
    WriteVoice("Voice/0003.svd", 100);
    const UINTa hFile = Open("Voice\\0003.wav");
    // Offset 0 of type 1 reports the current position, which is just behind the header after
    // opening. Type 0 counts from the start of the file itself, so 10 lies inside the header, and
    // type 2 counts from the end.
    EXPECT_EQ(QXSoundFileSeek(hFile, 0, 1), QX_SVD_HEADER_SIZE);
    EXPECT_EQ(QXSoundFileSeek(hFile, 10, 0), 10);
    EXPECT_EQ(QXSoundFileSeek(hFile, 5, 1), 15);
    EXPECT_EQ(QXSoundFileSeek(hFile, -6, 2), QX_SVD_HEADER_SIZE + 100 - 6);
    EXPECT_EQ(QXSoundFileSeek(hFile, -1, 0), -1);
    QXSoundFileClose(hFile);
    EXPECT_EQ(FailedAssertion([] { QXSoundFileClose(0); }), "pFile != NULL");
    EXPECT_EQ(FailedAssertion([] { QXSoundFileRead(0, nullptr, 1); }), "pFile != NULL");
}

TEST_F(SoundFileTest, FileThatFailsToReadEndsTheStreamInsteadOfThrowing)
{
    WriteVoice("Voice/0004.svd", 100);
    const UINTa hFile = Open("Voice\\0004.wav");
    CFILE* pFile = reinterpret_cast<CFILE*>(hFile);
    // A stream that cannot be read: the file layer throws on it.
    std::FILE* pReadable = pFile->pStream;
    // The readable stream is kept aside and put back before the close, so that the callback closes
    // the stream it opened and the test closes its own.
    pFile->pStream = std::fopen((m_Temp.Path() / "write-only").c_str(), "wb");
    ASSERT_NE(pFile->pStream, nullptr);
    uint8_t buffer[64];
    EXPECT_FALSE(SystemErrorMessages([&] { Cfread(buffer, 1, sizeof(buffer), pFile); }).empty());
    EXPECT_EQ(QXSoundFileRead(hFile, buffer, sizeof(buffer)), 0u);
    std::fclose(pFile->pStream);
    pFile->pStream = pReadable;
    QXSoundFileClose(hFile);
}

using SoundFileDeathTest = SoundFileTest;

TEST_F(SoundFileDeathTest, FileThatCannotBeOpenedEndsTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    UINTa hFile = 0;
    // The dots in the pattern stand for the backslash of the name.
    EXPECT_EXIT(QXSoundFileOpen("Voice\\missing.wav", &hFile), ::testing::ExitedWithCode(1),
                "QXSS \\[Voice.missing.wav\\] File Open Error");
    // Too short to carry an extension: no file, and nothing written before the name's copy.
    EXPECT_EXIT(QXSoundFileOpen("ab", &hFile), ::testing::ExitedWithCode(1), "QXSS \\[ab\\] File Open Error");
    EXPECT_EXIT(QXSoundFileOpen("", &hFile), ::testing::ExitedWithCode(1), "QXSS \\[\\] File Open Error");
}

TEST_F(SoundFileDeathTest, UnknownSeekTypeEndsTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteVoice("Voice/0005.svd", 10);
    // The file is opened inside the statement because that runs in the child process. Types 0 to 2
    // are known, so 3 is the first bad one.
    EXPECT_EXIT(
        {
            UINTa hFile = 0;
            QXSoundFileOpen("Voice\\0005.wav", &hFile);
            QXSoundFileSeek(hFile, 0, 3);
        },
        ::testing::ExitedWithCode(1), "QXSS Unknown Seek type!");
}

}  // namespace
