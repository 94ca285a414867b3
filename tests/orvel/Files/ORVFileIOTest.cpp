// Reading, writing and positions on stream handles, for plain files and pack members alike.
#include "orvel/Files/ORVByteMap.h"
#include "orvel/Files/ORVFile.h"
#include "tests/support/FileLayerTest.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

// The same 100 bytes as a plain file and as a pack member with neighbours on both sides, so that
// every position test runs on both.
class CfioTest : public FileLayerTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        WriteLoose(Work(), "Loose/0005.dat", Content());
        // The 33 bytes ahead of the member make a position counted from the pack's start differ
        // from one counted from the member's, and the 40 behind it would show in a read that ran
        // on.
        datagen::WritePack(Work(), "Pack", "pack.dat",
                           {{"0004.dat", TestBytes(33, 4)}, {"0005.dat", Content()}, {"0006.dat", TestBytes(40, 6)}});
        // The files must be written before this open. Each test gets a fresh handle at position 0,
        // and TearDown closes it, so the tests must not.
        m_pFile = Cfopen(GetParam(), "rb");
    }
    void TearDown() override
    {
        Cfclose(m_pFile);
        FileLayerTest::TearDown();
    }
    static std::vector<std::uint8_t> Content() { return TestBytes(100, 5); }

    CFILE* m_pFile = nullptr;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(PlainAndMember, CfioTest, ::testing::Values("Loose\\0005.dat", "Pack\\0005.dat"));

TEST_P(CfioTest, PositionsAreRelativeToTheFile)
{
    const auto content = Content();
    std::uint8_t bytes[10];
    EXPECT_EQ(Cftell(m_pFile), 0u);
    ASSERT_EQ(Cfread(bytes, 1, 10, m_pFile), 10u);
    EXPECT_EQ(std::memcmp(bytes, content.data(), 10), 0);
    EXPECT_EQ(Cftell(m_pFile), 10u);

    EXPECT_EQ(Cfseek(m_pFile, 0, 2), 0);
    EXPECT_EQ(Cftell(m_pFile), 100u);

    // 100 - 4 = 96, so only 4 of the 10 bytes asked for are there.
    EXPECT_EQ(Cfseek(m_pFile, -4, 2), 0);
    ASSERT_EQ(Cfread(bytes, 1, 10, m_pFile), 4u);
    EXPECT_EQ(std::memcmp(bytes, content.data() + 96, 4), 0);

    EXPECT_EQ(Cfseek(m_pFile, 20, 0), 0);
    // Mode 1 counts from the current position: 20 + 5 = 25, the index of the byte read next.
    EXPECT_EQ(Cfseek(m_pFile, 5, 1), 0);
    ASSERT_EQ(Cfread(bytes, 1, 1, m_pFile), 1u);
    EXPECT_EQ(bytes[0], content[25]);
}

TEST_P(CfioTest, EofOnlyPastTheLastByte)
{
    std::uint8_t bytes[100];
    ASSERT_EQ(Cfread(bytes, 1, 99, m_pFile), 99u);
    // The end is told from the position, not from a read that failed. At 99 the last byte is still
    // ahead; at 100 the end is reported at once, where feof would wait for a read past it.
    EXPECT_EQ(Cfeof(m_pFile), 0);
    ASSERT_EQ(Cfread(bytes, 1, 1, m_pFile), 1u);
    EXPECT_NE(Cfeof(m_pFile), 0);
    EXPECT_EQ(Cfread(bytes, 1, 1, m_pFile), 0u);
}

TEST_P(CfioTest, ReadsStopAtTheEndInWholeRecords)
{
    std::uint8_t bytes[400];
    ASSERT_EQ(Cfseek(m_pFile, -10, 2), 0);
    // 10 bytes are left, and 10 / 4 gives 2 whole records, so 8 bytes are read. The odd 2 are not
    // consumed, which leaves the position at 98 and not 100.
    EXPECT_EQ(Cfread(bytes, 4, 100, m_pFile), 8u);  // two whole records, no error
    EXPECT_EQ(Cftell(m_pFile), 98u);
    // Whatever is asked, the next member's bytes never come out.
    ASSERT_EQ(Cfseek(m_pFile, 0, 0), 0);
    EXPECT_EQ(ReadAll(m_pFile), Content());
}

TEST_P(CfioTest, SeeksBeforeTheStartOrWithUnknownModeFail)
{
    // Pairs of offset and mode: one byte before the start, 100 - 101 = -1 from the end, and a mode
    // beyond 0 to 2.
    for (const auto& seek : {std::pair{-1, 0}, std::pair{-101, 2}, std::pair{0, 3}}) {
        const auto messages = SystemErrorMessages([&] { Cfseek(m_pFile, seek.first, seek.second); });
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0], "Cfseek Failed.");
    }
    // Past the end is allowed, as for any file: nothing is read there.
    EXPECT_EQ(Cfseek(m_pFile, 10, 2), 0);
    // The position is now 100 + 10 = 110, in a member as in a plain file, and the neighbour's
    // bytes there must stay out of reach.
    EXPECT_NE(Cfeof(m_pFile), 0);
    std::uint8_t byte;
    EXPECT_EQ(Cfread(&byte, 1, 1, m_pFile), 0u);
}

TEST_P(CfioTest, DecodedReadsStopAtTheEndToo)
{
    // The fill shows which bytes the call touched: from position 90 only 10 can come, so indexes
    // 10 to 1999 must keep it.
    std::vector<std::uint8_t> bytes(2000, 0xEE);
    ASSERT_EQ(Cfseek(m_pFile, 90, 0), 0);
    EXPECT_EQ(CfreadDec(bytes.data(), 1, 2000, m_pFile), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(bytes[i], ORVByteDecode[Content()[90 + i]]);
    for (size_t i = 10; i < bytes.size(); ++i)
        ASSERT_EQ(bytes[i], 0xEE) << "byte " << i << " written past what was read";
}

TEST_F(FileLayerTest, LineReadsStopAtTheMemberEnd)
{
    // a.txt has no newline at its end, so a line read that ignored the member's bounds could run
    // on into b.txt's text instead of stopping after "cd".
    datagen::WritePack(Work(), "Txt", "txt.dat", {{"a.txt", TextBytes("ab\ncd")}, {"b.txt", TextBytes("XYZ\n")}});
    CFILE* pFile = Cfopen("Txt\\a.txt", "rb");
    char line[64];
    ASSERT_NE(Cfgets(line, sizeof(line), pFile), nullptr);
    EXPECT_STREQ(line, "ab\n");
    ASSERT_NE(Cfgets(line, sizeof(line), pFile), nullptr);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(Cfgets(line, sizeof(line), pFile), nullptr);
    Cfclose(pFile);
}

TEST_F(FileLayerTest, EmptyPlainFileReadsNothing)
{
    WriteLoose(Work(), "empty.dat", {});
    CFILE* pFile = Cfopen("empty.dat", "rb");
    // nLast is the size less one, and 0 - 1 wraps to the largest 32-bit value.
    EXPECT_EQ(pFile->nLast, 0xFFFFFFFFu);
    // Position 0 is not beyond the wrapped last index, so the end is never reported.
    EXPECT_EQ(Cfeof(pFile), 0);
    std::uint8_t byte;
    // The reads find the end though Cfeof does not report it. A loop that ran until Cfeof would
    // not stop on an empty file; it has to look at the count read.
    EXPECT_EQ(Cfread(&byte, 1, 1, pFile), 0u);
    EXPECT_EQ(CfreadDec(&byte, 1, 1, pFile), 0u);
    EXPECT_EQ(Cfeof(pFile), 0);
    EXPECT_EQ(Cfseek(pFile, 0, 2), 0);
    EXPECT_EQ(Cftell(pFile), 0u);
    EXPECT_EQ(Cfeof(pFile), 0);
    Cfclose(pFile);
}

TEST_F(FileLayerTest, TransformedRecordsRoundTrip)
{
    for (const size_t nSize : {size_t{1024}, size_t{2000}}) {
        const auto source = TestBytes(nSize, 9);
        CFILE* pOut = Cfopen("enc.dat", "wb");
        // Written as one record of nSize bytes and read back below as nSize records of one byte;
        // both calls return the number of bytes.
        EXPECT_EQ(CfwriteEnc(source.data(), static_cast<std::uint32_t>(nSize), 1, pOut), nSize);
        Cfclose(pOut);

        // The transform is applied on disk.
        const auto stored = ReadFileBytes(Work() / "enc.dat");
        // Stops the test on a short file, since the loop below indexes stored up to nSize.
        ASSERT_EQ(stored.size(), nSize);
        for (size_t i = 0; i < nSize; ++i)
            ASSERT_EQ(stored[i], ORVByteEncode[source[i]]) << "byte " << i;

        std::vector<std::uint8_t> back(nSize);
        CFILE* pIn = Cfopen("enc.dat", "rb");
        EXPECT_EQ(CfreadDec(back.data(), 1, static_cast<std::uint32_t>(nSize), pIn), nSize);
        Cfclose(pIn);
        EXPECT_EQ(back, source);
    }
}

TEST(ORVByteMapTest, IsOneToOneAndMovesEveryByte)
{
    // The counter is wider than a byte, which would wrap from 255 to 0 and never reach 256.
    // Getting every value back through the decode table also proves that no two bytes are encoded
    // alike.
    for (unsigned int b = 0; b < 256; ++b) {
        EXPECT_NE(ORVByteEncode[b], b);
        EXPECT_EQ(ORVByteDecode[ORVByteEncode[b]], b);
    }
}

TEST_F(FileLayerTest, IOErrorsNameThePath)
{
    WriteLoose(Work(), "data.dat", TestBytes(10, 1));
    const std::string strPath = (Work() / "data.dat").string();
    CFILE* pReadOnly = Cfopen("data.dat", "rb");
    CFILE* pWriteOnly = Cfopen("out.dat", "wb");
    const std::string strOut = (Work() / "out.dat").string();
    std::uint8_t bytes[8] = {};
    char line[16];

    struct Case {
        std::function<void()> Call;
        std::string strText;
    };
    const Case cases[] = {
        {[&] { Cfwrite(bytes, 4, 2, pReadOnly); }, "File Write Error : " + strPath + " (4 x 2 bytes)"},
        {[&] { CfwriteEnc(bytes, 2, 3, pReadOnly); }, "File Write(Enc) Error : " + strPath + " (2 x 3 bytes)"},
        {[&] { Cfread(bytes, 4, 2, pWriteOnly); }, "File Read Error : " + strOut + " (4 x 2 bytes)"},
        {[&] { CfreadDec(bytes, 1, 8, pWriteOnly); }, "File Read(Dec) Error : " + strOut + " (1 x 8 bytes)"},
        {[&] { Cfgets(line, sizeof(line), pWriteOnly); }, "File Read String Error : " + strOut},
    };
    // Each call fails because its handle was opened for the other direction. The text gives the
    // record size and count as they were passed, and only the first message is compared.
    for (const Case& c : cases) {
        const auto messages = SystemErrorMessages(c.Call);
        ASSERT_FALSE(messages.empty()) << c.strText;
        EXPECT_EQ(messages[0], c.strText);
        // A stdio stream keeps its error indicator until it is cleared, so without this one case's
        // failure would still be set in the next.
        std::clearerr(pReadOnly->pStream);
        std::clearerr(pWriteOnly->pStream);
    }
    Cfclose(pReadOnly);
    Cfclose(pWriteOnly);
}

TEST_F(FileLayerTest, CloseTellsAWriteThatFailedOnlyThen)
{
    // The write stays in the stream's buffer, and the file may grow by no more than 10 bytes: the
    // close is where it fails. Without the limit the same close succeeds.
    for (const bool bLimited : {false, true}) {
        SCOPED_TRACE(bLimited);
        const auto closeAfterAWrite = [&] {
            // The default action of SIGXFSZ ends the process; with it ignored, the write past the
            // limit fails with an error that the close can return.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is lifted again before the report, which goes to a file too.
            rlimit limit{bLimited ? 10 : RLIM_INFINITY, RLIM_INFINITY};
            // Only the soft limit is lowered; the hard one stays unlimited, which lets the second
            // call raise it again.
            setrlimit(RLIMIT_FSIZE, &limit);
            CFILE* pFile = Cfopen("out.dat", "wb");
            const std::vector<std::uint8_t> bytes = TestBytes(100, 2);
            Cfwrite(bytes.data(), 1, 100, pFile);
            const int nResult = Cfclose(pFile);
            limit.rlim_cur = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &limit);
            // This line is what the parent process matches. The count of 0 shows that the handle
            // is given up even when the close fails.
            std::fprintf(stderr, "close %d, %u open\n", nResult, static_cast<unsigned>(Opened.load()));
            std::fflush(stderr);
            std::_Exit(0);
        };
        // The lambda runs in a child process, so the limit and the ignored signal do not carry
        // over to the other tests.
        EXPECT_EXIT(closeAfterAWrite(), testing::ExitedWithCode(0), bLimited ? "close -1, 0 open" : "close 0, 0 open");
    }
    EXPECT_EQ(Cfclose(nullptr), 0);
}
