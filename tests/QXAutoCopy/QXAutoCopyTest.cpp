/*
 * Runs the update copier on real folder trees inside a temporary folder and compares the files on
 * disk with what the report says. The fixture lays out an update folder and an older installation;
 * each copy test may alter either before calling CopyUpdate, then checks the copied, failed and
 * skipped names and the text made from them. The install folder lookup is tested separately,
 * through a registry value the fixture stores. XDG_CONFIG_HOME points into the same temporary
 * folder for the length of a test.
 */
#include "QXAutoCopy/QXAutoCopy.h"
#include "QXAutoCopy/QXAutoCopyList.h"
#include "platform/win32/Win32Registry.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened reads as an empty string, so a comparison with
// non-empty text also proves that the file exists.
std::string ReadFile(const fs::path& a_Path)
{
    std::ifstream file(a_Path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& a_Path, const std::string& a_strText)
{
    fs::create_directories(a_Path.parent_path());
    // Truncates a file that is already there, which lets a test replace what SetUp wrote. The
    // temporary stream closes at the end of the statement, so the bytes are written out before the
    // copier runs.
    std::ofstream(a_Path, std::ios::binary) << a_strText;
}

bool Contains(const std::vector<std::string>& a_List, const std::string& a_strName)
{
    return std::find(a_List.begin(), a_List.end(), a_strName) != a_List.end();
}

// Every path under a_Root (links as links), with each file's bytes.
std::vector<std::string> Snapshot(const fs::path& a_Root)
{
    std::vector<std::string> entries;
    // By default this iterator lists a link to a folder but does not descend into it.
    for (const auto& entry : fs::recursive_directory_iterator(a_Root)) {
        std::string strEntry = entry.path().lexically_relative(a_Root).string();
        // Links must be tested first, because is_regular_file follows them and would list a link
        // to a file as the file itself. Folders get their bare path.
        if (entry.is_symlink())
            strEntry += " -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
            strEntry += " = " + ReadFile(entry.path());
        entries.push_back(strEntry);
    }
    // Directory order is unspecified; sorting makes two snapshots comparable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

class AutoCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string because the later setenv may invalidate the pointer getenv
        // returned. An unset variable is kept as empty, which the XDG rules treat as unset.
        m_strOldConfig = std::getenv("XDG_CONFIG_HOME") != nullptr ? std::getenv("XDG_CONFIG_HOME") : "";
        setenv("XDG_CONFIG_HOME", (m_Temp.Path() / "config").c_str(), 1);
        fs::create_directories(Install());
        // A new version holding two program files and three folders (one nested, one renamed).
        WriteFile(Source() / "KestaRunel", "launcher v2");
        WriteFile(Source() / "libQXAlpha.so", "game v2");
        WriteFile(Source() / "Field" / "0651.fld", "field v2");
        WriteFile(Source() / "Drv" / "libOrvD3DDrv.so", "driver v2");
        WriteFile(Source() / "Drv" / "Extra" / "notes.txt", "nested");
        WriteFile(Source() / "Sgi" / "0001.sgi", "singi");
        // What is installed now.
        WriteFile(Install() / "libQXAlpha.so", "game v1");
        WriteFile(Install() / "Field" / "0651.fld", "field v1");
        // Has no counterpart in the update, so it shows whether a copy leaves unrelated files
        // alone.
        WriteFile(Install() / "Field" / "0001.fld", "kept");
    }
    void TearDown() override { setenv("XDG_CONFIG_HOME", m_strOldConfig.c_str(), 1); }

    fs::path Source() const { return m_Temp.Path() / "update"; }
    // One level down, so that "beside the install folder" is still inside the temporary folder.
    fs::path Install() const { return m_Temp.Path() / "games" / "game"; }

    // Takes raw bytes and a length so that a test can store a value without a terminating null.
    void StoreDirectory(const void* a_pBytes, uint32_t a_nSize)
    {
        HKEY hKey = nullptr;
        ASSERT_EQ(RegCreateKeyEx(QX_AUTOCOPY_KEY, &hKey), ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(hKey, "Directory", REG_BINARY, a_pBytes, a_nSize), ERROR_SUCCESS);
        RegCloseKey(hKey);
    }
    // The extra byte stores the terminating null along with the path.
    void StoreDirectory(const std::string& a_strPath) { StoreDirectory(a_strPath.c_str(), a_strPath.size() + 1); }

    TempDir m_Temp;
    std::string m_strOldConfig;
};

}  // namespace

TEST_F(AutoCopy, CopiesWhatIsThereAndReportsWhatIsMissing)
{
    const QXAutoCopyReport report = CopyUpdate(Source().string(), Install().string());
    EXPECT_EQ(ReadFile(Install() / "KestaRunel"), "launcher v2");
    EXPECT_EQ(ReadFile(Install() / "libQXAlpha.so"), "game v2");
    EXPECT_EQ(ReadFile(Install() / "Field" / "0651.fld"), "field v2");
    EXPECT_EQ(ReadFile(Install() / "Field" / "0001.fld"), "kept");
    EXPECT_EQ(ReadFile(Install() / "Drv" / "libOrvD3DDrv.so"), "driver v2");
    EXPECT_EQ(ReadFile(Install() / "Drv" / "Extra" / "notes.txt"), "nested");
    EXPECT_EQ(ReadFile(Install() / "sgi" / "0001.sgi"), "singi") << "Sgi lands in sgi";
    EXPECT_FALSE(fs::exists(Install() / "Sgi"));

    EXPECT_TRUE(report.failed.empty());
    // Program files come first, then folders, each folder as a single entry under its name in the
    // update: Sgi, although it was written to sgi.
    EXPECT_EQ(report.copied, (std::vector<std::string>{"KestaRunel", "libQXAlpha.so", "Drv", "Field", "Sgi"}));
    for (const char* szMissing : {"QXSetup", "libOrvel.so", "libPivrel.so", "3dOBS", "WinDiData"})
        EXPECT_TRUE(Contains(report.skipped, szMissing)) << szMissing;
    // The fixture supplies two of the program files and three of the data folders; all the others
    // must be reported as skipped. Taking the sizes from the lists keeps the count right when they
    // grow.
    EXPECT_EQ(report.skipped.size(), GetUpdateProgramFiles().size() - 2 + GetUpdateDataFolders().size() - 3);

    const std::string strText = DescribeUpdate(report);
    // rfind with position 0 can match only at the start, so this is a prefix test. The Korean text
    // says that the update finished successfully.
    EXPECT_EQ(strText.rfind("케스타루넬 Update를 성공적으로 마쳤습니다", 0), 0u);
    // Skipped names are listed one to a line even after a success.
    EXPECT_NE(strText.find("\nWinDiData"), std::string::npos);
}

TEST_F(AutoCopy, AnInterruptedCopyLeavesTheOldFile)
{
    // At 200000 bytes this file passes the 65536 at which the callback below returns false. The
    // fixture's other files are only a few bytes long, so they finish.
    WriteFile(Source() / "Field" / "0651.fld", std::string(200000, 'n'));
    // Every copy of more than one block is abandoned half-way.
    const QXAutoCopyReport report =
        CopyUpdate(Source().string(), Install().string(), [](uint64_t a_nCopied) { return a_nCopied < 65536; });
    EXPECT_EQ(ReadFile(Install() / "Field" / "0651.fld"), "field v1");
    // A failure names the single file, while a success names the whole folder.
    EXPECT_EQ(report.failed, (std::vector<std::string>{"Field/0651.fld"}));
    EXPECT_FALSE(Contains(report.copied, "Field"));
    EXPECT_EQ(ReadFile(Install() / "KestaRunel"), "launcher v2") << "the other copies go on";
    // Only the two old files may be here: an abandoned copy must not leave a partial or temporary
    // file behind.
    for (const auto& entry : fs::directory_iterator(Install() / "Field"))
        EXPECT_TRUE(entry.path().filename() == "0651.fld" || entry.path().filename() == "0001.fld") << entry.path();
    const std::string strText = DescribeUpdate(report);
    // The Korean text says that the update could not be finished.
    EXPECT_EQ(strText.rfind("케스타루넬 Update를 마치지 못했습니다", 0), 0u);
    EXPECT_NE(strText.find("\nField/0651.fld"), std::string::npos);
}

TEST_F(AutoCopy, TheInstallFolderMustBeAnExistingAbsoluteFolder)
{
    // Has to run before the first StoreDirectory, while the key does not exist yet.
    EXPECT_EQ(FindInstallDirectory(), "") << "no key";
    StoreDirectory(Install().string());
    EXPECT_EQ(FindInstallDirectory(), Install().string());

    const std::string strFile = (Install() / "libQXAlpha.so").string();
    // In turn a relative path, an absolute path to nothing, and an absolute path to a file instead
    // of a folder. A good path was stored before, so an empty answer also shows that the new value
    // was read.
    for (const std::string& strBad : {std::string("game"), (m_Temp.Path() / "none").string(), strFile}) {
        SCOPED_TRACE(strBad);
        StoreDirectory(strBad);
        EXPECT_EQ(FindInstallDirectory(), "");
    }
    // A value that does not end within the 260-byte buffer is no text.
    const std::string strUnended(260, 'a');
    StoreDirectory(strUnended.data(), static_cast<uint32_t>(strUnended.size()));
    EXPECT_EQ(FindInstallDirectory(), "");
}

TEST_F(AutoCopy, LinksInTheUpdateFolderAreReportedNotFollowed)
{
    WriteFile(m_Temp.Path() / "payload.txt", "payload");
    WriteFile(m_Temp.Path() / "Outside" / "secret.txt", "secret");
    // A data file and a program file leading out of the update folder, a data file leading to
    // its neighbour, and a folder leading out.
    fs::create_symlink("../../payload.txt", Source() / "Field" / "0001.fld");
    // A link's target is resolved from the link's own folder, so this one stays inside the update
    // and must still be refused.
    fs::create_symlink("0651.fld", Source() / "Field" / "0002.fld");
    // create_symlink fails on a name that exists, so the plain file goes first.
    fs::remove(Source() / "libQXAlpha.so");
    fs::create_symlink(m_Temp.Path() / "payload.txt", Source() / "libQXAlpha.so");
    fs::create_directory_symlink(m_Temp.Path() / "Outside", Source() / "Drv" / "Linked");
    // A whole source folder that is a link.
    fs::create_directory_symlink(m_Temp.Path() / "Outside", Source() / "Walk");

    const QXAutoCopyReport report = CopyUpdate(Source().string(), Install().string());

    for (const char* szName : {"Field/0001.fld", "Field/0002.fld", "libQXAlpha.so", "Drv/Linked", "Walk"})
        EXPECT_TRUE(Contains(report.failed, szName)) << szName;
    // One entry for each of the five links; what lies behind a linked folder is not listed.
    EXPECT_EQ(report.failed.size(), 5u);
    EXPECT_FALSE(Contains(report.copied, "Field")) << "a folder is copied only when all of it was";
    EXPECT_FALSE(Contains(report.copied, "Drv"));
    EXPECT_FALSE(Contains(report.copied, "libQXAlpha.so"));
    EXPECT_EQ(report.copied, (std::vector<std::string>{"KestaRunel", "Sgi"}));

    // Nothing beside the install folder, nothing of the links' targets inside it.
    std::vector<std::string> after = Snapshot(m_Temp.Path() / "games");
    // Drops the install folder and its contents, whose paths relative to games start with "game".
    // Whatever remains was written beside it.
    after.erase(std::remove_if(after.begin(), after.end(),
                               [](const std::string& a_strEntry) { return a_strEntry.rfind("game", 0) == 0; }),
                after.end());
    EXPECT_EQ(after, std::vector<std::string>{});
    EXPECT_EQ(ReadFile(Install() / "libQXAlpha.so"), "game v1");
    EXPECT_EQ(ReadFile(Install() / "Field" / "0001.fld"), "kept");
    // symlink_status looks at the link itself, so a link copied as a link would be noticed even if
    // its target were missing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Install() / "Field" / "0002.fld")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Install() / "Drv" / "Linked")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Install() / "Walk")));
    // The plain files beside the links are still installed.
    EXPECT_EQ(ReadFile(Install() / "Field" / "0651.fld"), "field v2");
    EXPECT_EQ(ReadFile(Install() / "Drv" / "Extra" / "notes.txt"), "nested");
    EXPECT_EQ(ReadFile(m_Temp.Path() / "payload.txt"), "payload");
    EXPECT_EQ(Snapshot(m_Temp.Path() / "Outside"), std::vector<std::string>{"secret.txt = secret"});

    const std::string strText = DescribeUpdate(report);
    EXPECT_EQ(strText.rfind("케스타루넬 Update를 마치지 못했습니다", 0), 0u);
    EXPECT_NE(strText.find("\nField/0001.fld"), std::string::npos);
}

TEST_F(AutoCopy, LinkedFoldersInTheInstallFolderAreNotWrittenThrough)
{
    // Both link targets start out empty, so a single file written through a link makes the
    // is_empty checks fail.
    fs::create_directories(m_Temp.Path() / "Elsewhere" / "Extra");
    fs::create_directories(m_Temp.Path() / "Elsewhere" / "sgi");
    fs::create_directories(Install() / "Drv");
    fs::create_directory_symlink(m_Temp.Path() / "Elsewhere" / "Extra", Install() / "Drv" / "Extra");
    fs::create_directory_symlink(m_Temp.Path() / "Elsewhere" / "sgi", Install() / "sgi");

    const QXAutoCopyReport report = CopyUpdate(Source().string(), Install().string());

    EXPECT_TRUE(fs::is_empty(m_Temp.Path() / "Elsewhere" / "Extra"));
    EXPECT_TRUE(fs::is_empty(m_Temp.Path() / "Elsewhere" / "sgi"));
    // The failed top-level folder appears under its installed name, sgi, whereas the copied list
    // would call it Sgi.
    EXPECT_EQ(report.failed, (std::vector<std::string>{"Drv/Extra", "sgi"}));
    EXPECT_FALSE(Contains(report.copied, "Drv"));
    EXPECT_FALSE(Contains(report.copied, "Sgi"));
    EXPECT_TRUE(fs::is_symlink(Install() / "Drv" / "Extra")) << "the link stays as it was";
    EXPECT_EQ(ReadFile(Install() / "Drv" / "libOrvD3DDrv.so"), "driver v2") << "the rest of the folder is copied";
    EXPECT_EQ(ReadFile(Install() / "Field" / "0651.fld"), "field v2");
}
