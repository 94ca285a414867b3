// Where Cfopen finds a name: roots, packs, absolute names, write modes, and the name helpers.
#include "orvel/Files/ORVFile.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/FileLayerTest.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using Handle = CFilePtr;

// The returned handle owns the open file. Used as a temporary, as in ReadAll(Open(...).get()), it
// lives until the end of that statement, so the file is closed before the next line looks at the
// disk.
Handle Open(const std::string& a_strName, const char* a_szMode = "rb")
{
    return Handle(Cfopen(a_strName.c_str(), a_szMode));
}

class CfopenTest : public FileLayerTest {
protected:
    // Txrs under the work root: 0001.txr (100 bytes) and 0002.txr (50 bytes) in txrs.dat.
    void WriteTxrsPack(const std::filesystem::path& a_Root = {})
    {
        // Members are laid end to end in the order given: 0001.txr takes bytes 0 to 99 and
        // 0002.txr bytes 100 to 149. Tests below rely on these offsets, so changing the sizes or
        // the order changes the nBase and nLast they expect. An empty root argument means the work
        // root.
        datagen::WritePack(a_Root.empty() ? Work() : a_Root, "Txrs", "txrs.dat",
                           {{"0001.txr", TestBytes(100, 1)}, {"0002.txr", TestBytes(50, 2)}});
    }
};

}  // namespace

TEST_F(CfopenTest, LooseFileUnderWorkRootBeatsPackedOne)
{
    WriteTxrsPack();
    WriteLoose(Work(), "Txrs/0001.txr", TextBytes("loose"));
    Handle pFile = Open("Txrs\\0001.txr");
    EXPECT_EQ(ReadAll(pFile.get()), TextBytes("loose"));
    EXPECT_EQ(pFile->nBase, 0u);
    // nLast is the offset of the last byte, not the length: "loose" has five bytes, so it is 4.
    EXPECT_EQ(pFile->nLast, 4u);
    // szPath holds the host path that was really opened, while szName keeps the name as the caller
    // spelt it, backslashes included.
    EXPECT_EQ(std::string(pFile->szPath), (Work() / "Txrs/0001.txr").string());
    EXPECT_STREQ(pFile->szName, "Txrs\\0001.txr");
}

TEST_F(CfopenTest, PackedMemberIsFoundBeforeTheSecondRoot)
{
    WriteTxrsPack();
    // The loose copy on the second root has other content than the member, so the bytes read show
    // which of the two was taken.
    WriteLoose(CD(), "Txrs/0002.txr", TextBytes("second root"));
    Handle pFile = Open("Txrs\\0002.txr");
    EXPECT_EQ(pFile->Type, FT_FILE);
    // The member starts right after the 100 bytes of 0001.txr, and its 50 bytes give a last offset
    // of 49. nLast counts from nBase, not from the start of the data file.
    EXPECT_EQ(pFile->nBase, 100u);
    EXPECT_EQ(pFile->nLast, 49u);
    EXPECT_EQ(std::string(pFile->szPath), (Work() / "Txrs/txrs.dat").string());
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(50, 2));
}

TEST_F(CfopenTest, DataFileMissingUnderWorkRootIsTakenFromSecondRoot)
{
    WriteTxrsPack();
    std::filesystem::create_directories(CD() / "Txrs");
    // Only the data file moves; the index stays under the work root. The open must therefore read
    // the index from one root and look for the data file it names under both.
    std::filesystem::rename(Work() / "Txrs/txrs.dat", CD() / "Txrs/txrs.dat");
    Handle pFile = Open("Txrs\\0002.txr");
    EXPECT_EQ(std::string(pFile->szPath), (CD() / "Txrs/txrs.dat").string());
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(50, 2));
}

TEST_F(CfopenTest, IndexNamingMissingDataFileFallsThroughToSecondRoot)
{
    WriteTxrsPack();
    // The index still lists 0001.txr, but its data file is now on neither root. The search has to
    // go on to loose files on the second root instead of failing at the index entry.
    std::filesystem::remove(Work() / "Txrs/txrs.dat");
    WriteLoose(CD(), "Txrs/0001.txr", TextBytes("from cd"));
    Handle pFile = Open("Txrs\\0001.txr");
    EXPECT_EQ(ReadAll(pFile.get()), TextBytes("from cd"));
    EXPECT_EQ(std::string(pFile->szPath), (CD() / "Txrs/0001.txr").string());
}

TEST_F(CfopenTest, NameFoundNowhereThrowsWithTheName)
{
    WriteTxrsPack();
    // The result is dropped because no handle is expected: the call has to throw, and the first
    // message must carry the name as asked for, not a joined host path.
    const auto messages = SystemErrorMessages([] { Cfopen("Txrs\\0009.txr", "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : Txrs\\0009.txr");
}

TEST_F(CfopenTest, NamesMatchWithoutCase)
{
    // Folder, index, member and data file all spelt differently from the request.
    datagen::WritePack(Work(), "3DOBS", "OBS.DAT", {{"0007.3DO", TestBytes(30, 7)}});
    WriteLoose(Work(), "Field/0001.fld", TextBytes("field"));
    EXPECT_EQ(ReadAll(Open("3dOBS\\0007.3do").get()), TestBytes(30, 7));
    // The loose case runs the other way round: lower-case letters on disk, upper-case ones in the
    // request. On a case-sensitive file system a plain open of the joined path would miss it.
    EXPECT_EQ(ReadAll(Open("FIELD\\0001.FLD").get()), TextBytes("field"));
}

TEST_F(CfopenTest, NestedFoldersUseBackslashesAndTheirOwnIndex)
{
    WriteLoose(Work(), "A/B/x.dat", TextBytes("nested"));
    datagen::WritePack(Work(), "A\\B", "ab.dat", {{"y.dat", TestBytes(20, 3)}});
    // The index is named after the whole folder, not its last part. For the folder A\B that is
    // A\B.idx inside A/B, which gives A/B/A/B.idx on disk. The check pins this layout, so that the
    // packed read below really goes through that index.
    ASSERT_TRUE(std::filesystem::exists(Work() / "A/B/A/B.idx"));
    EXPECT_EQ(ReadAll(Open("A\\B\\x.dat").get()), TextBytes("nested"));
    EXPECT_EQ(ReadAll(Open("A\\B\\y.dat").get()), TestBytes(20, 3));
}

TEST_F(CfopenTest, AbsoluteNamesOpenExactlyThatPath)
{
    WriteLoose(m_Temp.Path(), "abs/file.dat", TextBytes("absolute"));
    const std::string strPath = (m_Temp.Path() / "abs/file.dat").string();
    std::string strBackslashed = strPath;
    for (char& c : strBackslashed)
        c = (c == '/') ? '\\' : c;

    EXPECT_EQ(ReadAll(Open(strPath).get()), TextBytes("absolute"));
    EXPECT_EQ(ReadAll(Open("C:" + strBackslashed).get()), TextBytes("absolute"));
    // The path already starts with a separator, so this spelling begins with two backslashes. Like
    // the drive prefix in the line above, the extra one must not change which file is opened.
    EXPECT_EQ(ReadAll(Open("\\" + strBackslashed).get()), TextBytes("absolute"));

    // A missing absolute name is not looked for under the roots.
    WriteLoose(Work(), "missing.dat", TextBytes("work"));
    WriteLoose(CD(), "missing.dat", TextBytes("cd"));
    // Both roots hold a missing.dat, so a fallback to the bare file name would find a file and
    // throw nothing.
    const std::string strMissing = "Q:\\nowhere\\missing.dat";
    const auto messages = SystemErrorMessages([&] { Cfopen(strMissing.c_str(), "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : " + strMissing);
}

TEST_F(CfopenTest, NameWithoutFolderSkipsPacksAndGoesToSecondRoot)
{
    // An index named ".idx" with an empty member name must not capture folder-less names.
    datagen::PackIndexEntry entry{0, 3, "", "x.dat"};
    datagen::WriteFileBytes(Work() / ".idx", datagen::EncodePackIndex({entry}));
    // The text is four bytes long, which matches the entry's offset 0 and last byte 3. The entry
    // would thus be usable if the index were consulted.
    WriteLoose(Work(), "x.dat", TextBytes("pack"));
    WriteLoose(CD(), "readme.txt", TextBytes("readme"));
    EXPECT_EQ(ReadAll(Open("readme.txt").get()), TextBytes("readme"));
}

TEST_F(CfopenTest, EmptySecondRootMeansNone)
{
    ORVOffFile();
    // The second root comes first in the argument list and the work root after it. The call
    // returns 1 on success and 0 when the work root is refused, as the next test shows.
    ASSERT_EQ(ORVInitFile("", Work().c_str(), nullptr, nullptr), 1);
    // Roots are otherwise kept with a trailing slash. An empty one has to stay empty, because a
    // slash alone would name the root directory.
    EXPECT_STREQ(CDDir, "");
    // With the root directory as second root this would open /etc/passwd.
    ASSERT_TRUE(std::filesystem::exists("/etc/passwd"));
    const auto messages = SystemErrorMessages([] { Cfopen("etc\\passwd", "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : etc\\passwd");
}

TEST_F(CfopenTest, InitFileKeepsRootsWhenWorkDirIsNoDirectory)
{
    // A copy is taken, since WorkDir itself is what a failed call might change.
    const std::string strWork = WorkDir;
    EXPECT_EQ(ORVInitFile(CD().c_str(), (Work() / "none").c_str(), nullptr, nullptr), 0);
    WriteLoose(Work(), "file.dat", TextBytes("x"));
    // The path exists this time but is a regular file, so checking for existence alone would not
    // be enough to refuse it.
    EXPECT_EQ(ORVInitFile(CD().c_str(), (Work() / "file.dat").c_str(), nullptr, nullptr), 0);
    EXPECT_EQ(std::string(WorkDir), strWork);
    EXPECT_EQ(strWork, Work().string() + "/");
    EXPECT_EQ(std::string(CDDir), CD().string() + "/");
}

TEST_F(CfopenTest, DirectoriesAreNotOpenedAsFiles)
{
    WriteTxrsPack();
    // A folder now sits where the loose file would be. It has to be passed over so that the
    // 100-byte pack member is still reached.
    std::filesystem::create_directories(Work() / "Txrs/0001.txr");
    EXPECT_EQ(ReadAll(Open("Txrs\\0001.txr").get()), TestBytes(100, 1));
}

TEST_F(CfopenTest, WriteModesNeverOpenPackDataOrSecondRoot)
{
    WriteTxrsPack();
    WriteLoose(CD(), "Save/QX01.sav", TextBytes("cd save"));
    // These bytes are compared again after the writing opens, to show that neither touched the
    // pack.
    const auto dataBefore = ReadFileBytes(Work() / "Txrs/txrs.dat");

    // "r+b" of a packed name without a loose file fails rather than opening the data file.
    auto messages = SystemErrorMessages([] { Cfopen("Txrs\\0001.txr", "r+b"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : Txrs\\0001.txr");
    // "wb" of a packed name creates the loose file under the work root.
    {
        // The inner scope closes the handle before the file is read back below, so the check does
        // not depend on what is still buffered.
        Handle pFile = Open("Txrs\\0001.txr", "wb");
        EXPECT_EQ(std::string(pFile->szPath), (Work() / "Txrs/0001.txr").string());
        EXPECT_EQ(Cfwrite("new", 1, 3, pFile.get()), 3u);
    }
    EXPECT_EQ(ReadFileBytes(Work() / "Txrs/txrs.dat"), dataBefore);
    EXPECT_EQ(ReadFileBytes(Work() / "Txrs/0001.txr"), TextBytes("new"));
    // "wb" of the existing file starts it anew; "ab" adds at its end.
    EXPECT_EQ(Cfwrite("ab", 1, 2, Open("Txrs\\0001.txr", "wb").get()), 2u);
    // Had the old content been kept, the file would read "abw", the two new bytes over the start
    // of "new".
    EXPECT_EQ(ReadFileBytes(Work() / "Txrs/0001.txr"), TextBytes("ab"));
    {
        Handle pFile = Open("Txrs\\0001.txr", "ab");
        // Appending ignores the position: after this seek to the start, the write still lands at
        // the end and gives "abc" rather than "cbc".
        Cfseek(pFile.get(), 0, 0);
        EXPECT_EQ(Cfwrite("c", 1, 1, pFile.get()), 1u);
    }
    EXPECT_EQ(ReadFileBytes(Work() / "Txrs/0001.txr"), TextBytes("abc"));
    // A name only under the second root: "r+b" fails, "ab" creates it under the work root.
    messages = SystemErrorMessages([] { Cfopen("Save\\QX01.sav", "r+b"); });
    ASSERT_FALSE(messages.empty());
    std::filesystem::create_directories(Work() / "Save");
    // The handle is dropped at once. Opening for append is enough to create the file, even with
    // nothing written.
    Open("Save\\QX01.sav", "ab");
    EXPECT_EQ(ReadFileBytes(CD() / "Save/QX01.sav"), TextBytes("cd save"));
    EXPECT_TRUE(std::filesystem::exists(Work() / "Save/QX01.sav"));
}

TEST_F(CfopenTest, OverlongPathsThrow)
{
    const std::string strName = "Txrs\\" + std::string(300, 'a');
    auto messages = SystemErrorMessages([&] { Cfopen(strName.c_str(), "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : " + strName);
    // The name fits, but not once joined to the work root.
    const std::string strJoined = std::string(259 - Work().string().size(), 'b');
    // The work root, a slash and the name come to 260 characters. With a work root of 40, for
    // example, the name has 219, and 40 + 1 + 219 = 260. The second message tells this failure
    // apart from a plain missing file.
    messages = SystemErrorMessages([&] { Cfopen(strJoined.c_str(), "rb"); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("Path Too Long : ", 0), 0u);
}

TEST_F(CfopenTest, StreamHandlesAreCounted)
{
    WriteTxrsPack();
    WriteLoose(Work(), "a.dat", TextBytes("a"));
    // The counters are shared by the whole process and may not start at zero here, so the checks
    // compare against these starting values.
    const std::uint32_t nOpened = Opened;
    const std::uint32_t nTotal = TotalOpened;
    CFILE* pLoose = Cfopen("a.dat", "rb");
    CFILE* pMember = Cfopen("Txrs\\0001.txr", "rb");  // the index itself is not counted
    EXPECT_EQ(Opened.load(), nOpened + 2);
    EXPECT_EQ(TotalOpened.load(), nTotal + 2);
    Cfclose(pLoose);
    Cfclose(pMember);
    // Closing null is allowed and must not lower the count, which the next check would show as one
    // too few.
    Cfclose(nullptr);
    EXPECT_EQ(Opened.load(), nOpened);
    EXPECT_EQ(TotalOpened.load(), nTotal + 2);
}

TEST_F(CfopenTest, BinkHandleStartsAtTheMemberAndKnowsItsLength)
{
    datagen::WritePack(Work(), "Mov", "mov.dat", {{"0001.BMC", TestBytes(64, 1)}, {"0002.BMC", TestBytes(40, 2)}});
    WriteLoose(CD(), "Mov/0003.BMC", TestBytes(10, 3));

    struct Case {
        const char* szName;
        std::vector<std::uint8_t> Bytes;
    };
    const Case cases[] = {{"Mov\\0002.BMC", TestBytes(40, 2)}, {"Mov\\0003.BMC", TestBytes(10, 3)}};
    for (const Case& c : cases) {
        std::uint64_t nLength = 0;
        const int fd = BinkOpenHandle(c.szName, &nLength);
        ASSERT_GE(fd, 0) << c.szName;
        EXPECT_EQ(nLength, c.Bytes.size()) << c.szName;
        std::vector<std::uint8_t> bytes(c.Bytes.size());
        // There is no seek before this read: the descriptor must already stand at the member,
        // which for 0002.BMC is offset 64, after the first member. The caller owns the descriptor
        // and closes it.
        EXPECT_EQ(::read(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        EXPECT_EQ(bytes, c.Bytes) << c.szName;
        ::close(fd);
    }
    const auto messages = SystemErrorMessages([] { BinkOpenHandle("Mov\\0009.BMC"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : Mov\\0009.BMC");
}

TEST(ORVFileNameTest, PathFileAndExtensionParts)
{
    struct Case {
        const char* szName;
        const char* szPath;
        const char* szFile;
        const char* szExt;
    };
    // The path part keeps its trailing backslash and the extension comes without its dot. A name
    // with no folder, or with just a leading backslash, gives an empty file part as well as an
    // empty path, so callers cannot use the file part to get "0001.txr" back from "0001.txr".
    const Case cases[] = {
        {"Txrs\\0001.txr", "Txrs\\", "0001.txr", "txr"},
        {"A\\B\\x.dat", "A\\B\\", "x.dat", "dat"},
        {"0001.txr", "", "", "txr"},
        {"\\0001.txr", "", "", "txr"},
        {"ab", "", "", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ORVGetPathOnly(c.szName), c.szPath) << c.szName;
        EXPECT_EQ(ORVGetFileOnly(c.szName), c.szFile) << c.szName;
        EXPECT_EQ(ORVGetExtOnly(c.szName), c.szExt) << c.szName;
    }
}

TEST_F(CfopenTest, ExistenceAndResolver)
{
    WriteLoose(CD(), "only-cd.dat", TextBytes("x"));
    const std::string strFile = (CD() / "only-cd.dat").string();
    EXPECT_NE(ORVFileExist(strFile.c_str()), 0);
    // A directory counts as existing too; telling it from a file takes ORVIsDirectory.
    EXPECT_NE(ORVFileExist(CD().c_str()), 0);
    EXPECT_EQ(ORVFileExist((CD() / "nope").c_str()), 0);
    EXPECT_TRUE(ORVIsDirectory(CD().c_str()));
    EXPECT_FALSE(ORVIsDirectory(strFile.c_str()));
    EXPECT_EQ(ORVResolvePath(strFile.c_str()), strFile);
    // The work root has no such file, so a relative name resolves to the second root, with the
    // spelling found on disk.
    EXPECT_EQ(ORVResolvePath("ONLY-CD.dat"), strFile);
    // Every letter folds, the last of the alphabet too.
    WriteLoose(CD(), "zone-cd.dat", TextBytes("z"));
    EXPECT_EQ(ORVResolvePath("ZONE-CD.DAT"), (CD() / "zone-cd.dat").string());
}

TEST_F(CfopenTest, RelativeNamesNeverClimbOutOfTheirRoot)
{
    WriteLoose(m_Temp.Path(), "Outside/secret.txt", TextBytes("secret"));
    WriteLoose(Work(), "inside.dat", TextBytes("inside"));
    WriteLoose(CD(), "cd.dat", TextBytes("cd"));
    std::filesystem::create_directories(Work() / "Txrs");
    std::filesystem::create_directories(CD() / "Txrs");
    // Some names climb at once, others only after entering a folder: Txrs\.\..\..\Outside goes one
    // down, stays, returns to the root and then steps above it. The one ending in CD\cd.dat is
    // refused although its target lies under a valid root, because it gets there by leaving the
    // work root.
    const char* refused[] = {
        "..\\Outside\\secret.txt",
        "Txrs\\..\\..\\Outside\\secret.txt",
        "..\\CD\\cd.dat",
        "\\..\\Outside\\secret.txt",
        ".\\..\\Outside\\secret.txt",
        "../Outside/secret.txt",
        "Txrs\\.\\..\\..\\Outside\\secret.txt",
    };
    for (const char* szName : refused) {
        SCOPED_TRACE(szName);
        // Writing modes are included because they could create or empty a file outside the root;
        // the secret is read back after the loop for that reason.
        for (const char* szMode : {"rb", "wb", "ab"}) {
            const auto messages = SystemErrorMessages([&] { Cfopen(szName, szMode); });
            ASSERT_EQ(messages.size(), 2u) << szMode;
            EXPECT_EQ(messages[0], std::string("File Open Error : ") + szName);
            EXPECT_EQ(messages[1], "Name Leaves Its Root");
        }
        const auto messages = SystemErrorMessages([&] { BinkOpenHandle(szName); });
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0], std::string("File Open Error : ") + szName);
    }
    EXPECT_EQ(ReadFileBytes(m_Temp.Path() / "Outside/secret.txt"), TextBytes("secret"));

    // ".." that stays inside the root, and absolute names, keep their meaning.
    EXPECT_EQ(ReadAll(Open("Txrs\\..\\inside.dat").get()), TextBytes("inside"));
    // Each ".." here only undoes the folder before it, so the name goes no higher than the root.
    // The work root lacks cd.dat, so the same rule is seen to hold on the second root.
    EXPECT_EQ(ReadAll(Open("Txrs\\..\\Txrs\\..\\cd.dat").get()), TextBytes("cd"));
    EXPECT_EQ(ReadAll(Open((Work() / "../Outside/secret.txt").string()).get()), TextBytes("secret"));
}

TEST_F(CfopenTest, FifosWhereFilesAreExpectedNeverBlock)
{
    WriteTxrsPack();
    WriteLoose(CD(), "Txrs/0001.txr", TextBytes("cd member"));
    WriteLoose(CD(), "Map/0001.wrd", TextBytes("cd world"));
    struct Case {
        const char* szFifo;  // under the work root
        const char* szName;  // found on the second root instead
        const char* szContent;
    };
    const Case cases[] = {
        {"Map/0001.wrd", "Map\\0001.wrd", "cd world"},
        {"Txrs/Txrs.idx", "Txrs\\0001.txr", "cd member"},
        {"Txrs/txrs.dat", "Txrs\\0001.txr", "cd member"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFifo);
        std::filesystem::path fifo = Work() / c.szFifo;
        std::filesystem::path saved = fifo;
        saved += ".saved";
        if (std::filesystem::exists(fifo))
            std::filesystem::rename(fifo, saved);
        {
            // A plain open of a FIFO waits until its other end is opened, so without a check on
            // the file type the calls in this scope would hang.
            FifoGuard guard(fifo);
            EXPECT_EQ(ReadAll(Open(c.szName).get()), TextBytes(c.szContent));
            std::uint64_t nLength = 0;
            const int fd = BinkOpenHandle(c.szName, &nLength);
            // The length must be that of the second root's file: 9 for "cd member", not the 100
            // bytes of the packed member.
            EXPECT_EQ(nLength, std::strlen(c.szContent));
            ::close(fd);
            EXPECT_FALSE(guard.Unblocked());
        }
        // The real file goes back for the next case: the one that replaces txrs.dat needs a
        // readable Txrs.idx to get as far as the data file.
        if (std::filesystem::exists(saved))
            std::filesystem::rename(saved, fifo);
    }
    // A writing open of a FIFO is refused at once rather than waiting for a reader.
    FifoGuard guard(Work() / "Save/QX01.sav");
    for (const char* szMode : {"wb", "ab", "r+b"}) {
        const auto messages = SystemErrorMessages([&] { Cfopen("Save\\QX01.sav", szMode); });
        ASSERT_FALSE(messages.empty()) << szMode;
        EXPECT_EQ(messages[0], "File Open Error : Save\\QX01.sav") << szMode;
    }
    EXPECT_FALSE(guard.Unblocked());
}
