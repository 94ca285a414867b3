/*
 * Checks how a downloaded file is put in place and how file dates are stored and shown. The
 * fixture gives the install tests a fresh folder holding an empty Game root, and the downloads lie
 * beside that root, so a test can tell a file that was moved in from one that stayed outside.
 * Results are read back from disk as text and write time, not taken from the return value alone.
 * The date text test needs no folder; it sets the process time zone and puts it back.
 */
#include "QXAlpha/Kernel/Update/QXUpdateFiles.h"
#include "platform/win32/Win32Text.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& a_Path)
{
    std::ifstream file(a_Path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

time_t WriteTime(const fs::path& a_Path)
{
    const auto time = fs::last_write_time(a_Path);
    return std::chrono::system_clock::to_time_t(fs::file_time_type::clock::to_sys(time));
}

class UpdateFiles : public ::testing::Test {
protected:
    // The counter gives each call a new name, so a download that was refused and left in place is
    // not overwritten by the next one.
    fs::path Temp(const std::string& a_strText)
    {
        const fs::path path = m_Temp.Path() / ("download" + std::to_string(++m_nTemp));
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the path is handed out.
        std::ofstream(path, std::ios::binary) << a_strText;
        return path;
    }
    fs::path Root() const { return m_Temp.Path() / "Game"; }
    void SetUp() override { fs::create_directory(Root()); }

    TempDir m_Temp;
    int m_nTemp = 0;
};

constexpr time_t kTime = 1781467500;  // 2026-06-14 20:05 UTC

}  // namespace

TEST_F(UpdateFiles, InstallsUnderTheRootWithItsDate)
{
    const fs::path temp = Temp("new map");
    ASSERT_EQ(InstallDownloadedFile(temp.c_str(), "Map\\Sub/0001.wrd", kTime, Root().c_str()), 1);
    EXPECT_EQ(ReadFile(Root() / "Map" / "Sub" / "0001.wrd"), "new map");
    EXPECT_EQ(WriteTime(Root() / "Map" / "Sub" / "0001.wrd"), kTime);
    EXPECT_FALSE(fs::exists(temp)) << "the temporary file is deleted";

    // Over an existing file.
    ASSERT_EQ(InstallDownloadedFile(Temp("newer").c_str(), "Map/Sub/0001.wrd", kTime + 60, Root().c_str()), 1);
    EXPECT_EQ(ReadFile(Root() / "Map" / "Sub" / "0001.wrd"), "newer");
}

TEST_F(UpdateFiles, NothingIsWrittenOutsideTheRoot)
{
    fs::create_directory(m_Temp.Path() / "Outside");
    fs::create_directory_symlink(m_Temp.Path() / "Outside", Root() / "Link");
    std::ofstream(Root() / "Plain") << "file";
    // In order: a step up, an absolute path, a drive prefix, a climb back out through a folder, a
    // link that leads outside, a plain file used as a folder, no name, and a folder without a file
    // name.
    for (const char* szDest :
         {"../Outside/x", "/tmp/x", "C:x", "Map/../../Outside/x", "Link/x", "Plain/x", "", "Map/"}) {
        SCOPED_TRACE(szDest);
        const fs::path temp = Temp("evil");
        EXPECT_EQ(InstallDownloadedFile(temp.c_str(), szDest, kTime, Root().c_str()), 0);
        EXPECT_TRUE(fs::exists(temp)) << "a refused file is left where it was";
    }
    EXPECT_TRUE(fs::is_empty(m_Temp.Path() / "Outside"));
    const std::string strLong(260, 'a');
    // The source exists here, so the refusal comes from the 260-character name; in the next call
    // the name is good and the source is missing.
    EXPECT_EQ(InstallDownloadedFile(Temp("x").c_str(), strLong.c_str(), kTime, Root().c_str()), 0);
    EXPECT_EQ(InstallDownloadedFile((m_Temp.Path() / "none").c_str(), "a.dat", kTime, Root().c_str()), 0);
}

TEST_F(UpdateFiles, TemporaryNamesAndDates)
{
    char szName[260];
    ASSERT_EQ(MakeTempFileName(szName), 1);
    EXPECT_TRUE(fs::is_regular_file(szName));
    // rfind with start position 0 can match only at the very front, so this tests the prefix.
    EXPECT_EQ(fs::path(szName).filename().string().rfind("qx0", 0), 0u);
    EXPECT_EQ(SetFileDate(szName, kTime), 1);
    EXPECT_EQ(WriteTime(szName), kTime);
    fs::remove(szName);
    EXPECT_EQ(SetFileDate(szName, kTime), 0);
}

TEST(UpdateTime, KoreanDateText)
{
    const char* szOldZone = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string strOldZone = szOldZone != nullptr ? szOldZone : "";
    setenv("TZ", "UTC", 1);
    tzset();
    struct Case {
        time_t nTime;
        const char* szText;
    };
    const Case cases[] = {
        {kTime, "2026년 6월 14일(일) 오후 8:05"},
        {1781395260, "2026년 6월 14일(일) 오전 12:01"},  // midnight shows as 12
        {1781438400, "2026년 6월 14일(일) 오후 12:00"},  // noon is afternoon
        {1781510340, "2026년 6월 15일(월) 오전 7:59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cp949ToUtf8(FormatUpdateTime(c.nTime)), c.szText);
    if (szOldZone != nullptr)
        setenv("TZ", strOldZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
