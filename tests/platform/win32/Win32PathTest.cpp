/*
 * Checks the path layer in two groups: text functions run over tables of names that need not
 * exist, and lookup functions run on real files. The lookup tests write their files into a
 * temporary folder first, then build each expected path from that folder's own text. A result must
 * therefore match letter for letter, not merely lead to the same file.
 */
#include "platform/win32/Win32Path.h"
#include "tests/support/FileLayerTest.h"

#include <gtest/gtest.h>

TEST(Win32PathTest, NameForms)
{
    struct Case {
        const char* szName;
        bool bAbsolute;
        const char* szOSName;
    };
    // Backslashes become slashes and a drive prefix is dropped, so "c:Save" gives "/Save" with a
    // slash the name did not have, and two leading backslashes shrink to one slash. A name with a
    // single leading backslash keeps its slash in the result yet does not count as absolute.
    const Case cases[] = {
        {"Txrs\\0001.txr", false, "Txrs/0001.txr"},
        {"A\\B\\x.dat", false, "A/B/x.dat"},
        {"readme.txt", false, "readme.txt"},
        {"/tmp/x\\y", true, "/tmp/x/y"},
        {"C:\\Save\\QX01.sav", true, "/Save/QX01.sav"},
        {"c:Save", true, "/Save"},
        {"\\\\host\\share\\x", true, "/host/share/x"},
        {"\\0001.txr", false, "/0001.txr"},
        {"", false, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win32IsAbsoluteName(c.szName), c.bAbsolute) << c.szName;
        EXPECT_EQ(Win32OSName(c.szName), c.szOSName) << c.szName;
    }
}

TEST(Win32PathTest, NamesCompareWithoutCaseOfLettersOnly)
{
    struct Case {
        const char* szA;
        const char* szB;
        bool bEqual;
    };
    const Case cases[] = {
        {"Zone.dat", "ZONE.DAT", true},
        {"zone.dat", "ZONE.DAT", true},  // both ends of the alphabet folded
        {"a", "A", true},
        {"3dOBS", "3DOBS", true},
        {"zone.dat", "zone.dat", true},
        {"", "", true},
        // Each pair differs by the bit that tells case apart in letters, but they are no letters.
        {"@[", "`{", false},
        {"\\]^", "|}~", false},
        {"_", "\x7F", false},
        {"Zone.dat", "Zone.da", false},
        {"Zone.dat", "Zone.dbt", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Win32EqualNoCase(c.szA, c.szB), c.bEqual) << c.szA << " / " << c.szB;
        // The swapped call matters for "Zone.dat" and "Zone.da": a comparison that stopped at the
        // end of its first name would be right in one order and wrong in the other.
        EXPECT_EQ(Win32EqualNoCase(c.szB, c.szA), c.bEqual) << c.szB << " / " << c.szA;
    }
}

TEST(Win32PathTest, RootsEndWithOneSlashAndEmptyStaysEmpty)
{
    EXPECT_EQ(Win32MakeRoot("/opt/game"), "/opt/game/");
    EXPECT_EQ(Win32MakeRoot("/opt/game/"), "/opt/game/");
    EXPECT_EQ(Win32MakeRoot("/opt/game\\"), "/opt/game/");
    // An empty root must not become "/", or a relative name joined to it would point to the top of
    // the file system.
    EXPECT_EQ(Win32MakeRoot(""), "");
    EXPECT_EQ(Win32JoinRoot("/opt/game/", "Txrs\\0001.txr"), "/opt/game/Txrs/0001.txr");
}

TEST(Win32PathTest, FindPathMatchesEachComponentWithoutCase)
{
    TempDir temp;
    const std::string strRoot = temp.Path().string() + "/";
    datagen::WriteFileBytes(temp.Path() / "3DOBS" / "Sub" / "0001.3do", TextBytes("x"));

    // Exact paths are returned as they are; inexact ones get the folder's own spelling.
    EXPECT_EQ(Win32FindPath(strRoot + "3DOBS/Sub/0001.3do"), strRoot + "3DOBS/Sub/0001.3do");
    EXPECT_EQ(Win32FindPath(strRoot + "3dOBS/SUB/0001.3DO"), strRoot + "3DOBS/Sub/0001.3do");
    // A missing last component keeps its spelling under the matched folders (a file to create).
    EXPECT_EQ(Win32FindPath(strRoot + "3dobs/sub/New.3do"), strRoot + "3DOBS/Sub/New.3do");
    // Nothing matches: the rest stays as given.
    EXPECT_EQ(Win32FindPath(strRoot + "Nope/SUB/x"), strRoot + "Nope/SUB/x");
}

TEST(Win32PathTest, ExactNameWinsOverOtherCases)
{
    TempDir temp;
    datagen::WriteFileBytes(temp.Path() / "abc.dat", TextBytes("1"));
    // Two files result only where the file system tells case apart; elsewhere this write would
    // land in abc.dat. 'A' is 0x41 and 'a' is 0x61, so ABC.dat sorts first when neither spelling
    // fits.
    datagen::WriteFileBytes(temp.Path() / "ABC.dat", TextBytes("2"));
    const std::string strRoot = temp.Path().string() + "/";
    EXPECT_EQ(Win32FindPath(strRoot + "abc.dat"), strRoot + "abc.dat");
    EXPECT_EQ(Win32FindPath(strRoot + "ABC.dat"), strRoot + "ABC.dat");
    EXPECT_EQ(Win32FindPath(strRoot + "Abc.dat"), strRoot + "ABC.dat");  // first in byte order
}

TEST(Win32PathTest, ExistenceTests)
{
    TempDir temp;
    datagen::WriteFileBytes(temp.Path() / "f.dat", TextBytes("1"));
    const std::string strDir = temp.Path().string();
    const std::string strFile = strDir + "/f.dat";
    EXPECT_TRUE(Win32IsDirectory(strDir));
    EXPECT_FALSE(Win32IsDirectory(strFile));
    EXPECT_TRUE(Win32IsRegularFile(strFile));
    EXPECT_FALSE(Win32IsRegularFile(strDir));
    EXPECT_TRUE(Win32PathExists(strFile));
    EXPECT_FALSE(Win32PathExists(strDir + "/missing"));
    EXPECT_FALSE(Win32PathExists(""));
}
