// Pack indexes are untrusted: a bad count, offset or name never blocks a name that exists elsewhere,
// and gives a clear SystemError when it does not.
#include "orvel/Files/ORVFile.h"
#include "orvel/Files/ORVPack.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/FileLayerTest.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

using Handle = CFilePtr;

class PackIndexTest : public FileLayerTest {
protected:
    // Txrs/txrs.dat holds 64 bytes; the index is written as given.
    void WriteIndex(const std::vector<std::uint8_t>& a_Index)
    {
        WriteLoose(Work(), "Txrs/txrs.dat", TestBytes(64, 1));
        WriteLoose(Work(), "Txrs/Txrs.idx", a_Index);
    }
    static datagen::PackIndexEntry Entry(const std::string& a_strName, std::uint32_t a_nOffset = 0,
                                         std::uint32_t a_nLast = 15, const std::string& a_strData = "txrs.dat")
    {
        return {a_nOffset, a_nLast, a_strName, a_strData};
    }
};

}  // namespace

TEST_F(PackIndexTest, DamagedIndexOrEntryIsPassedOverAndToldIfTheNameIsNowhere)
{
    const auto good = datagen::EncodePackIndex({Entry("0000.txr"), Entry("0001.txr", 16)});
    struct Case {
        const char* szWhat;
        std::vector<std::uint8_t> Index;
    };
    const Case cases[] = {
        // The index as a whole.
        {"shorter than its header", std::vector<std::uint8_t>(good.begin(), good.begin() + 4)},
        {"huge count", datagen::EncodePackIndex({Entry("0001.txr")}, 0xFFFFFFFFu)},
        {"count beyond the entries", std::vector<std::uint8_t>(good.begin(), good.end() - 1)},
        // The entry of the name.
        {"data file ..", datagen::EncodePackIndex({Entry("0001.txr", 0, 15, "..")})},
        {"data file with separator", datagen::EncodePackIndex({Entry("0001.txr", 0, 15, "..\\..\\x.dat")})},
        {"data file with slash", datagen::EncodePackIndex({Entry("0001.txr", 0, 15, "/etc/passwd")})},
        {"empty data file", datagen::EncodePackIndex({Entry("0001.txr", 0, 15, "")})},
        {"unterminated data file", datagen::EncodePackIndex({Entry("0001.txr", 0, 15, "txrs.dat12345")})},
        {"member past the data end", datagen::EncodePackIndex({Entry("0001.txr", 60, 4)})},
        {"offset past the data end", datagen::EncodePackIndex({Entry("0001.txr", 0xFFFFFFF0u, 15)})},
        {"length wraps", datagen::EncodePackIndex({Entry("0001.txr", 16, 0xFFFFFFFFu)})},
    };
    const std::string strIndex = (Work() / "Txrs/Txrs.idx").string();
    const std::uint32_t nOpened = Opened;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        WriteIndex(c.Index);
        // Found nowhere else: the open error, then what is wrong with the pack.
        const auto messages = SystemErrorMessages([] { (void)Cfopen("Txrs\\0001.txr", "rb"); });
        ASSERT_GE(messages.size(), 3u);
        EXPECT_EQ(messages[0], "File Open Error : Txrs\\0001.txr");
        EXPECT_EQ(messages[1], "Pack Index Error : " + strIndex);
        EXPECT_EQ(Opened.load(), nOpened);
        const auto binkMessages = SystemErrorMessages([] { (void)BinkOpenHandle("Txrs\\0001.txr"); });
        ASSERT_GE(binkMessages.size(), 2u);
        EXPECT_EQ(binkMessages[1], "Pack Index Error : " + strIndex);

        // Under the second root: the damaged pack does not stand in the way.
        WriteLoose(CD(), "Txrs/0001.txr", TextBytes("second root"));
        CFILE* pFile = Cfopen("Txrs\\0001.txr", "rb");
        EXPECT_EQ(std::string(pFile->szPath), (CD() / "Txrs/0001.txr").string());
        EXPECT_EQ(ReadAll(pFile), TextBytes("second root"));
        Cfclose(pFile);
        std::uint64_t nLength = 0;
        const int fd = BinkOpenHandle("Txrs\\0001.txr", &nLength);
        EXPECT_EQ(nLength, 11u);
        ::close(fd);
        std::filesystem::remove(CD() / "Txrs/0001.txr");
    }
    EXPECT_EQ(Opened.load(), nOpened);
}

TEST_F(PackIndexTest, OnlyTheMatchingEntryIsChecked)
{
    // Entries before and after the one asked for hold names that are legal but odd ("a..b.dat"),
    // or that would be refused if they were asked for (an empty data-file name, a separator).
    WriteLoose(Work(), "Txrs/a..b.dat", TestBytes(16, 5));
    WriteLoose(CD(), "Txrs/0002.txr", TextBytes("only on the second root"));
    WriteIndex(datagen::EncodePackIndex({Entry("0000.txr", 0, 15, "a..b.dat"), Entry("", 0, 15, "txrs.dat"),
                                         Entry("0003.txr", 0, 15, ""), Entry("0004.txr", 0, 15, "..\\x.dat"),
                                         Entry("0001.txr", 16, 15)}));
    const auto data = TestBytes(64, 1);

    EXPECT_EQ(ReadAll(Handle(Cfopen("Txrs\\0001.txr", "rb")).get()),
              std::vector<std::uint8_t>(data.begin() + 16, data.begin() + 32));
    EXPECT_EQ(ReadAll(Handle(Cfopen("Txrs\\0002.txr", "rb")).get()), TextBytes("only on the second root"));
    EXPECT_EQ(ReadAll(Handle(Cfopen("Txrs\\0000.txr", "rb")).get()), TestBytes(16, 5));
    // The odd entries themselves are refused when asked for.
    const auto messages = SystemErrorMessages([] { (void)Cfopen("Txrs\\0003.txr", "rb"); });
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2], "Entry 2: the data file \"\" is not a bare file name");
}

TEST_F(PackIndexTest, UnterminatedMemberNameRunsOnIntoTheDataFileName)
{
    WriteIndex(datagen::EncodePackIndex({Entry("0001.txrx", 0, 15), Entry("0001.txr", 32, 15)}));
    const auto data = TestBytes(64, 1);
    // The first entry is compared as "0001.txrxtxrs.dat", so the second one is taken.
    EXPECT_EQ(ReadAll(Handle(Cfopen("Txrs\\0001.txr", "rb")).get()),
              std::vector<std::uint8_t>(data.begin() + 32, data.begin() + 48));
    EXPECT_EQ(ReadAll(Handle(Cfopen("Txrs\\0001.txrxtxrs.dat", "rb")).get()),
              std::vector<std::uint8_t>(data.begin(), data.begin() + 16));
}

TEST_F(PackIndexTest, DamageIsToldOnceThroughTheDebugOutput)
{
    WriteIndex(datagen::EncodePackIndex({Entry("0001.txr")}, 7));
    WriteLoose(CD(), "Txrs/0001.txr", TextBytes("x"));
    const std::string strIndex = (Work() / "Txrs/Txrs.idx").string();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        Cfclose(Cfopen("Txrs\\0001.txr", "rb"));
    const std::string strOutput = testing::internal::GetCapturedStderr();
    const std::string strLine = "Pack Index Error : " + strIndex + "\n7 entries do not fit in 42 bytes\n";
    EXPECT_EQ(strOutput, strLine);
}

TEST_F(PackIndexTest, IndexEdgesThatAreValid)
{
    // A member that ends exactly at the data end, an index with bytes after its entries, and a
    // member in a second data file.
    WriteLoose(Work(), "Txrs/more.dat", TestBytes(8, 2));
    auto index = datagen::EncodePackIndex({Entry("0001.txr", 48, 15), Entry("0002.txr", 0, 7, "more.dat")});
    index.push_back(0xAB);
    WriteIndex(index);
    const auto data = TestBytes(64, 1);

    CFILE* pFile = Cfopen("Txrs\\0001.txr", "rb");
    EXPECT_EQ(ReadAll(pFile), std::vector<std::uint8_t>(data.begin() + 48, data.end()));
    Cfclose(pFile);
    pFile = Cfopen("Txrs\\0002.txr", "rb");
    EXPECT_EQ(ReadAll(pFile), TestBytes(8, 2));
    Cfclose(pFile);
}

TEST(PackIndexReaderTest, ListsEntriesInFileOrder)
{
    TempDir temp;
    const auto written = datagen::WritePack(temp.Path(), "Bgr", "bgr.dat",
                                            {{"0002.bgr", TestBytes(5, 2)}, {"0001.bgr", TestBytes(9, 1)}});
    ORVPackIndexReader reader;
    ASSERT_TRUE(reader.Open((temp.Path() / "Bgr/Bgr.idx").string()));
    EXPECT_EQ(reader.GetCount(), 2u);
    ORVPackEntry entry;
    for (const auto& expected : written) {
        ASSERT_TRUE(reader.Next(entry));
        EXPECT_EQ(entry.strName, expected.strName);
        EXPECT_EQ(entry.strDataFile, "bgr.dat");
        EXPECT_EQ(entry.nOffset, expected.nOffset);
        EXPECT_EQ(entry.nLast, expected.nLast);
    }
    EXPECT_FALSE(reader.Next(entry));
    EXPECT_FALSE(reader.Open((temp.Path() / "none.idx").string()));
}

TEST(PackWriterTest, RejectsWhatTheFormatCannotHold)
{
    const std::vector<std::uint8_t> one{1};
    struct Case {
        const char* szWhat;
        std::string strFolder;
        std::string strData;
        std::vector<datagen::PackMember> Members;
    };
    const Case cases[] = {
        {"member name of 9", "Txrs", "txrs.dat", {{"00001.txr", one}}},
        {"data name of 13", "Txrs", "txrs.dat12345", {{"0001.txr", one}}},
        {"empty member", "Txrs", "txrs.dat", {{"0001.txr", {}}}},
        {"empty member name", "Txrs", "txrs.dat", {{"", one}}},
        {"duplicate", "Txrs", "txrs.dat", {{"0001.txr", one}, {"0001.TXR", one}}},
        {"separator in member", "Txrs", "txrs.dat", {{"a\\b", one}}},
        {"separator in data", "Txrs", "a/b.dat", {{"0001.txr", one}}},
        {"dots in data", "Txrs", "..", {{"0001.txr", one}}},
        {"dots in folder", "..\\Txrs", "txrs.dat", {{"0001.txr", one}}},
        {"absolute folder", "/tmp", "txrs.dat", {{"0001.txr", one}}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(datagen::CheckPack(c.strFolder, c.strData, c.Members), std::invalid_argument) << c.szWhat;
    EXPECT_NO_THROW(datagen::CheckPack("A\\B", "abcdefgh.dat", {{"12345678", one}, {"x", one}}));
}

// Whether a data file exists is asked where an open would look, and answers as the open does.
TEST_F(PackIndexTest, ExistenceIsAnsweredWhereAnOpenWouldFindTheFile)
{
    WriteIndex(datagen::EncodePackIndex(
        {Entry("0000.txr"), Entry("0001.txr", 16), Entry("0002.txr", 60, 15), Entry("0003.txr", 0, 15, "none.dat")}));
    WriteLoose(Work(), "Txrs/0005.txr", TestBytes(4, 2));
    WriteLoose(CD(), "Txrs/0006.txr", TestBytes(4, 3));
    std::filesystem::create_directories(Work() / "Txrs" / "0007.txr");
    WriteLoose(Work(), "Outside.dat", TestBytes(4, 4));
    // The open takes the first data file there is: the second root's copy, which would hold
    // member 0002, is never looked at.
    WriteLoose(CD(), "Txrs/txrs.dat", TestBytes(128, 5));
    WriteLoose(m_Temp.Path(), "Outside.dat", TestBytes(4, 6));
    struct Case {
        std::string strName;
        bool bExists;
    };
    const Case cases[] = {
        {"Txrs\\0000.txr", true},   // a pack member
        {"Txrs\\0001.txr", true},   // another, further on
        {"Txrs\\0002.txr", false},  // a member past its data file's end
        {"Txrs\\0003.txr", false},  // a member of a data file that is not there
        {"Txrs\\0004.txr", false},  // listed nowhere
        {"Txrs\\0005.txr", true},   // a loose file under the work root
        {"txrs\\0005.TXR", true},   // in another case
        {"Txrs\\0006.txr", true},   // under the second root
        {"Txrs\\0007.txr", false},  // a folder
        // Names that leave the roots, each reaching a file: beside the roots, and the second
        // root's from above the work root.
        {"Txrs\\..\\..\\Outside.dat", false},
        {"..\\CD\\Txrs\\0006.txr", false},
        {(Work() / "Outside.dat").string(), true},
        {(Work() / "Txrs").string(), false},
        {std::string(ORV_MAX_PATH + 4, 'x'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strName);
        EXPECT_EQ(Cfexist(c.strName.c_str()), c.bExists ? 1 : 0);
        // The open finds the file exactly when it exists.
        bool bOpened = false;
        try {
            Cfclose(Cfopen(c.strName.c_str(), "rb"));
            bOpened = true;
        } catch (const SystemError&) {}
        EXPECT_EQ(bOpened, c.bExists);
    }
}
