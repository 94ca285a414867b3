// Reading from a preload buffer: the preloader's Read and Seek, and every read call of the file
// layer on an FT_BUFFER handle.
#include "tests/orvel/Files/preload/PreloadTestSupport.h"

#include "orvel/Files/ORVByteMap.h"
#include "platform/pivrel/Exception.h"

#include <cstring>

namespace {

// Drives a single FT_BUFFER handle at a time, either straight through the preloader's Read, Seek
// and Tell or through the Cf calls, which must give the same cursor rules. OpenLoaded writes the
// bytes to disk, queues them, runs the loader passes on the test's own thread and only then calls
// Cfopen, so the open finds a finished request. Tests that use CFilePtr leave the close to it; the
// closing test calls Cfclose itself because it needs the handle afterwards.
class BufferTest : public PreloadTest {
protected:
    // A loaded request of a_Bytes opened with Cfopen.
    CFILE* OpenLoaded(const std::vector<std::uint8_t>& a_Bytes)
    {
        WriteData("Obs\\0001.obs", a_Bytes);
        // Type 9 with number 1 builds the name Obs\0001.obs, so this request is the one the Cfopen
        // by path below finds.
        m_pLM->Open(9, 1);
        RunPasses();
        CFILE* pFile = Cfopen("Obs\\0001.obs", "rb");
        EXPECT_EQ(pFile->Type, FT_BUFFER);
        return pFile;
    }
};

}  // namespace

TEST_F(BufferTest, ReadIsAllOrNothing)
{
    const auto content = TestBytes(20, 1);
    CFilePtr pFile(OpenLoaded(content));
    std::uint8_t bytes[20] = {};
    ASSERT_EQ(m_pLM->Seek(pFile.get(), 15, 0), 15);

    // A request larger than the rest copies nothing and leaves the cursor at 15; it is not cut
    // down to 5 bytes.
    EXPECT_EQ(m_pLM->Read(pFile.get(), bytes, 8), 0u);  // 5 left
    EXPECT_EQ(m_pLM->Tell(pFile.get()), 15u);
    EXPECT_EQ(m_pLM->Read(pFile.get(), bytes, 0), 0u);
    EXPECT_EQ(m_pLM->Read(pFile.get(), nullptr, 0), 0u);
    EXPECT_EQ(m_pLM->Read(pFile.get(), bytes, 5), 5u);
    EXPECT_EQ(std::memcmp(bytes, content.data() + 15, 5), 0);
    EXPECT_EQ(m_pLM->Tell(pFile.get()), 20u);
    EXPECT_EQ(m_pLM->Read(pFile.get(), bytes, 1), 0u);
}

TEST_F(BufferTest, SeekBounds)
{
    CFilePtr pFile(OpenLoaded(TestBytes(20, 2)));
    struct Case {
        std::int32_t nOffset;
        int nMode;
        int nResult;
        std::uint32_t nCursor;  // after the seek
    };
    // The cases share one handle, so their order matters: {3, 1, 3, 8} starts from the 5 left by
    // the case before it. A successful seek returns the offset passed in, not the new position,
    // and a refused one returns -1 and leaves the cursor alone.
    const Case cases[] = {
        {0, 2, 0, 20},   {1, 2, -1, 20},  {-4, 2, -4, 16}, {-20, 2, -20, 0}, {-21, 2, -1, 0},
        {20, 0, 20, 20}, {21, 0, -1, 20}, {-1, 0, -1, 20}, {5, 0, 5, 5},     {3, 1, 3, 8},
        {-8, 1, -8, 0},  {-1, 1, -1, 0},  {20, 1, 20, 20}, {1, 1, -1, 20},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cfseek(pFile.get(), c.nOffset, c.nMode), c.nResult) << c.nOffset << " " << c.nMode;
        EXPECT_EQ(Cftell(pFile.get()), c.nCursor) << c.nOffset << " " << c.nMode;
    }
    for (const int nMode : {3, -1}) {
        const auto messages = SystemErrorMessages([&] { m_pLM->Seek(pFile.get(), 0, nMode); });
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "Seek Unknown Mode\n");
    }
}

TEST_F(BufferTest, CfreadReturnsTheWholeRecordsLeft)
{
    CFilePtr pFile(OpenLoaded(TestBytes(10, 3)));
    std::uint32_t records[100];
    // Ten bytes hold two whole records of 4. The result counts bytes, so it is 8 and not 2, and
    // the odd 2 bytes stay unread.
    EXPECT_EQ(Cfread(records, 4, 100, pFile.get()), 8u);
    EXPECT_EQ(Cftell(pFile.get()), 8u);
    EXPECT_EQ(Cfread(records, 4, 1, pFile.get()), 0u);
    EXPECT_EQ(Cfeof(pFile.get()), 0);
    EXPECT_EQ(Cfread(records, 1, 100, pFile.get()), 2u);
    EXPECT_NE(Cfeof(pFile.get()), 0);
    EXPECT_EQ(Cfread(records, 1, 1, pFile.get()), 0u);
    EXPECT_EQ(Cfread(records, 0, 1, pFile.get()), 0u);
}

TEST_F(BufferTest, LinesAsTheStreamLineReaderGivesThem)
{
    const std::string strText = "*SCENE {\n\t*SCENE_FILENAME \"a.max\"\n}\nlast";
    CFilePtr pFile(OpenLoaded(TextBytes(strText)));
    char line[16];
    // A 16-byte line takes 15 characters and the terminator, so the second line breaks after
    // "FILENAM" and the next call goes on from there.
    const char* expected[] = {"*SCENE {\n", "\t*SCENE_FILENAM", "E \"a.max\"\n", "}\n", "last"};
    for (const char* szLine : expected) {
        ASSERT_EQ(Cfgets(line, sizeof(line), pFile.get()), line);
        EXPECT_STREQ(line, szLine);
    }
    EXPECT_EQ(Cfgets(line, sizeof(line), pFile.get()), nullptr);
    EXPECT_NE(Cfeof(pFile.get()), 0);
}

TEST_F(BufferTest, DecodedReads)
{
    std::vector<std::uint8_t> plain = TestBytes(2000, 4);
    std::vector<std::uint8_t> stored(plain.size());
    ORVEncodeBytes(stored.data(), plain.data(), plain.size());
    CFilePtr pFile(OpenLoaded(stored));
    std::vector<std::uint8_t> bytes(2004);
    EXPECT_EQ(CfreadDec(bytes.data(), 1000, 1, pFile.get()), 1000u);
    // 1000 bytes are left and 1200 are asked for: 333 whole records of 3 make 999. The one byte
    // over is too short for the record of 2 asked for last.
    EXPECT_EQ(CfreadDec(bytes.data() + 1000, 3, 400, pFile.get()), 999u);
    EXPECT_EQ(std::memcmp(bytes.data(), plain.data(), 1999), 0);
    EXPECT_EQ(CfreadDec(bytes.data(), 2, 1, pFile.get()), 0u);
}

TEST_F(BufferTest, WritesNeedAStream)
{
    CFilePtr pFile(OpenLoaded(TestBytes(10, 5)));
    const std::uint8_t bytes[4] = {};
    EXPECT_THROW(Cfwrite(bytes, 1, 4, pFile.get()), SystemError);
    EXPECT_THROW(CfwriteEnc(bytes, 1, 4, pFile.get()), SystemError);
}

TEST_F(BufferTest, ClosedHandleAssertsInsteadOfReadingTheArena)
{
    CFILE* pFile = OpenLoaded(TestBytes(10, 6));
    Cfclose(pFile);
    std::uint8_t bytes[4];
    // The handle stays with its request until the loader removes it.
    EXPECT_THROW(m_pLM->Read(pFile, bytes, 4), AssertionFailedException);
    EXPECT_THROW(Cfclose(pFile), AssertionFailedException);
}
