/*
 * Tests the path from received text to download list: lines and tokens first, then whole server
 * and package lists, then the merge of the newer packages into one. The lists are C-style objects
 * with their own free functions, so the tests hold them in unique_ptrs with matching deleters.
 * Merged results are compared as plain value copies, which makes the order of the files part of
 * what is checked. Refusal means a null list, never a partly filled one, and the tables of bad
 * texts depend on that.
 */
#include "QXAlpha/Kernel/Update/QXUpdate.h"
#include "tests/QXAlpha/Kernel/Update/LargeUpdateList.h"
#include "tests/support/AssertionText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// The three free functions assert on null, as the last test shows. unique_ptr does not call its
// deleter for a null pointer, so a refused list can be held here too.
struct ServerListDeleter {
    void operator()(QXUpdateServerList* a_p) const { FreeServerList(a_p); }
};
struct PackageListDeleter {
    void operator()(QXUpdatePackageList* a_p) const { FreePackageList(a_p); }
};
struct PackageDeleter {
    void operator()(QXUpdatePackage* a_p) const { FreePackage(a_p); }
};
using ServerListPtr = std::unique_ptr<QXUpdateServerList, ServerListDeleter>;
using PackageListPtr = std::unique_ptr<QXUpdatePackageList, PackageListDeleter>;
using PackagePtr = std::unique_ptr<QXUpdatePackage, PackageDeleter>;

// A value copy of one package entry. The defaulted comparison covers the name's text and both
// numbers, where comparing the package's own name pointers would compare addresses.
struct FileEntry {
    std::string strName;
    int nA;
    int nB;
    bool operator==(const FileEntry&) const = default;
};

// Copies the entries in package order. The result owns its strings, so it does not depend on the
// package staying alive.
std::vector<FileEntry> Files(const QXUpdatePackage& a_Package)
{
    std::vector<FileEntry> files;
    for (int i = 0; i < a_Package.m_nCount; ++i)
        files.push_back({a_Package.m_pFile[i].m_pName.get(), a_Package.m_pFile[i].m_nA, a_Package.m_pFile[i].m_nB});
    return files;
}

// Four packages: 58 (older), 60 (the client's own), 61 and 62 (newer). 62 repeats a file of 61 and
// both carry the number file.
const char* const kFourPackages =
    "4\r\n"
    "58\r\n1\r\nOld/old.dat 1 2\r\n"
    "60\r\n1\r\nOwn/own.dat 3 4\r\n"
    "61\r\n3\r\nMap/0001.wrd 10 11\r\nNetDat/Num.dat_ 12 13\r\nDrv/libOrvD3DDrv.so 14 15\r\n"
    "62\r\n3\r\nNetDat/Num.dat_ 20 21\r\nMap/0001.wrd 22 23\r\nField/0651.fld 24 25\r\n";

}  // namespace

TEST(UpdateLines, ReadUpdateLineStopsAtCrOrTheEnd)
{
    struct Case {
        const char* szSource;
        int nLimit;
        int nUsed;
        const char* szLine;
    };
    // The limit counts the ending NUL: with limit 4, "abc" fits and "abcd" gives -1. The used
    // count includes the line end, 5 for "abc\r\n" but 4 for "abc\rX", where only the CR belongs
    // to it. A lone LF is ordinary text and stays in the line.
    const Case cases[] = {
        {"abc\r\n", 16, 5, "abc"}, {"abc\rX", 16, 4, "abc"},   {"abc", 16, 3, "abc"},    {"a\nb\r\nc", 16, 5, "a\nb"},
        {"\r\n", 16, 2, ""},       {"abcdef", 4, -1, nullptr}, {"abc\r\n", 4, 5, "abc"}, {"abcd\r\n", 4, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szSource);
        char szLine[16];
        EXPECT_EQ(ReadUpdateLine(c.szSource, szLine, c.nLimit), c.nUsed);
        // A null expected line marks a refusal; what the buffer then holds is left open.
        if (c.szLine != nullptr) {
            EXPECT_STREQ(szLine, c.szLine);
        }
    }
}

TEST(UpdateLines, NextUpdateTokenSplitsInPlace)
{
    // An array, not a pointer to a literal, because the text is split in place and must be
    // writable.
    char szText[] = "  Map/0001.wrd\t10  11 \n";
    char* pCursor = szText;
    EXPECT_STREQ(NextUpdateToken(&pCursor), "Map/0001.wrd");
    EXPECT_STREQ(NextUpdateToken(&pCursor), "10");
    EXPECT_STREQ(NextUpdateToken(&pCursor), "11");
    EXPECT_EQ(NextUpdateToken(&pCursor), nullptr);
    // Asked again on purpose: the cursor must stay at the end after the first null.
    EXPECT_EQ(NextUpdateToken(&pCursor), nullptr);
}

TEST(UpdateLists, ServerListKeepsItsTwoTextsInOrder)
{
    // Each server takes two lines after the count, and the second may be empty, as the last line
    // here is.
    ServerListPtr pList(LoadServerList("2\r\nhttp://one.example\r\n/patch/\r\nhttp://two.example\r\n\r\n"));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->m_nServer, 2);
    EXPECT_STREQ(pList->m_pServer[0].m_pFirst.get(), "http://one.example");
    EXPECT_STREQ(pList->m_pServer[0].m_pSecond.get(), "/patch/");
    EXPECT_STREQ(pList->m_pServer[1].m_pFirst.get(), "http://two.example");
    EXPECT_STREQ(pList->m_pServer[1].m_pSecond.get(), "");

    const std::string strLong = "1\r\n" + std::string(600, 'x') + "\r\ny\r\n";
    // Refused are an empty text, counts of zero and below, a count of 2 with three lines where
    // four are needed, a count far beyond the lines present, and a line of 600 characters.
    for (const char* szBad :
         {"", "0\r\n", "-3\r\n", "2\r\na\r\nb\r\nc\r\n", "99999999\r\na\r\nb\r\n", strLong.c_str()}) {
        SCOPED_TRACE(szBad);
        EXPECT_EQ(LoadServerList(szBad), nullptr);
    }
}

TEST(UpdateLists, NewerPackagesMergeWithTheNumberFileOnceAtTheEnd)
{
    PackageListPtr pList(LoadPackageList(kFourPackages));
    ASSERT_NE(pList, nullptr);
    ASSERT_EQ(pList->m_nPackage, 4);
    EXPECT_EQ(pList->m_pPackage[2].m_nVersion, 61);
    // The list gives A before B; each keeps its own.
    EXPECT_EQ(Files(pList->m_pPackage[2])[0], (FileEntry{"Map/0001.wrd", 10, 11}));

    PackagePtr pMerged(BuildDownloadList(pList.get()));
    ASSERT_NE(pMerged, nullptr);
    // Packages 58 and 60 give nothing, being no newer than the client. 61 gives Map and Drv, and
    // 62 adds only Field, since its Map file is already there. The number file is held back to the
    // end and comes from 61 with 12 and 13, not from 62 with 20 and 21.
    EXPECT_EQ(Files(*pMerged), (std::vector<FileEntry>{{"Map/0001.wrd", 10, 11},
                                                       {"Drv/libOrvD3DDrv.so", 14, 15},
                                                       {"Field/0651.fld", 24, 25},
                                                       {"NetDat/Num.dat_", 12, 13}}));
    EXPECT_EQ(pMerged->m_nVersion, 61) << "the version of the package whose number file is kept";
}

TEST(UpdateLists, NoPackageOfTheOwnVersionGivesNothing)
{
    // Package 61 is newer than the client's 60, yet without a package numbered 60 in the list
    // there is no merge at all.
    PackageListPtr pList(LoadPackageList("2\r\n59\r\n1\r\na.dat 1 1\r\n61\r\n1\r\nb.dat 2 2\r\n"));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(BuildDownloadList(pList.get()), nullptr);

    // Without a number file the merged list takes the newest version.
    PackageListPtr pOwn(LoadPackageList("3\r\n60\r\n0\r\n63\r\n1\r\nb.dat 2 2\r\n61\r\n1\r\nc.dat 3 3\r\n"));
    ASSERT_NE(pOwn, nullptr);
    PackagePtr pMerged(BuildDownloadList(pOwn.get()));
    ASSERT_NE(pMerged, nullptr);
    EXPECT_EQ(pMerged->m_nVersion, 63);
    // The files follow the order of the list, not of the versions: 63 stands before 61, so b.dat
    // comes first.
    EXPECT_EQ(Files(*pMerged), (std::vector<FileEntry>{{"b.dat", 2, 2}, {"c.dat", 3, 3}}));
}

TEST(UpdateLists, ALongListMergesInTimeNearlyProportionalToItsLength)
{
    // 80,000 files in two packages; a list near the download cap names more. A merge that compares
    // every file with every file kept before it takes minutes here; one that looks the names up in
    // a sorted set takes a fraction of a second.
    constexpr int kFiles = 40000;
    const std::unique_ptr<QXUpdatePackageList> pList = MakeLargeUpdateList(kFiles);
    // The clock starts after the list is built, so the limit covers the merge alone. Five seconds
    // leaves wide room for slow machines.
    const auto start = std::chrono::steady_clock::now();
    PackagePtr pMerged(BuildDownloadList(pList.get()));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    ASSERT_NE(pMerged, nullptr);
    EXPECT_LT(elapsed, std::chrono::seconds(5));

    // The first package whole, then the second's files that it did not have, each in its order.
    ASSERT_EQ(pMerged->m_nCount, kFiles + kFiles / 2);
    for (int i = 0; i < pMerged->m_nCount; ++i) {
        // Past kFiles come the second package's even entries. Entry kFiles + k was its file 2k,
        // with name kFiles + 2k and number -2k: index 40001 expects name 40002 and -2. Its odd
        // entries repeat names 39999 down to 1 and are gone, which leaves 20,000 new ones. This
        // needs an even kFiles.
        const int nName = i < kFiles ? i : kFiles + 2 * (i - kFiles);
        // ASSERT ends the test at the first mismatch; one shifted entry would otherwise report
        // thousands.
        ASSERT_STREQ(pMerged->m_pFile[i].m_pName.get(), LargeUpdateListName(nName).c_str()) << i;
        ASSERT_EQ(pMerged->m_pFile[i].m_nA, i < kFiles ? i : -2 * (i - kFiles)) << i;
    }
}

TEST(UpdateLists, PackageListsThatDoNotHoldUpAreRefused)
{
    // Three groups: package counts below one, names that are not plain relative paths, and
    // contents that do not match what was announced. The last group has a missing, negative,
    // malformed or too large number, and fewer files or packages than counted. One bad entry
    // refuses the whole list.
    const char* const bad[] = {
        "",
        "0\r\n",
        "-1\r\n60\r\n0\r\n",
        "1\r\n60\r\n1\r\n../x 1 1\r\n",
        "1\r\n60\r\n1\r\n/etc/x 1 1\r\n",
        "1\r\n60\r\n1\r\nC:x 1 1\r\n",
        "1\r\n60\r\n1\r\nMap\\..\\..\\x 1 1\r\n",
        "1\r\n60\r\n1\r\nMap//x 1 1\r\n",
        "1\r\n60\r\n1\r\nMap/./x 1 1\r\n",
        "1\r\n60\r\n1\r\na.dat 1\r\n",
        "1\r\n60\r\n1\r\na.dat -1 1\r\n",
        "1\r\n60\r\n1\r\na.dat 1 12x\r\n",
        "1\r\n60\r\n1\r\na.dat 1 99999999999\r\n",
        "1\r\n60\r\n2\r\na.dat 1 1\r\n",
        "1\r\n60\r\n99999999\r\na.dat 1 1\r\n",
        "2\r\n60\r\n0\r\n",
        "1\n60\n1\na.dat 1 1\n",  // lines must end with CR
    };
    for (const char* szText : bad) {
        SCOPED_TRACE(szText);
        EXPECT_EQ(LoadPackageList(szText), nullptr);
    }
    // Blank lines are skipped, extra tokens ignored, and nothing after the last file is read.
    PackageListPtr pList(LoadPackageList("\r\n1 x\r\n60\r\n\r\n1\r\na/b.dat 5 6 extra\r\ngarbage"));
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(Files(pList->m_pPackage[0]), (std::vector<FileEntry>{{"a/b.dat", 5, 6}}));
}

TEST(UpdateLists, FreeingNothingAsserts)
{
    // The expected text is the asserted expression itself, so renaming a parameter of these
    // functions changes what this test must expect.
    EXPECT_EQ(FailedAssertion([] { FreeServerList(nullptr); }), "a_pInfo != NULL");
    EXPECT_EQ(FailedAssertion([] { FreePackageList(nullptr); }), "a_pDataBase != NULL");
    EXPECT_EQ(FailedAssertion([] { FreePackage(nullptr); }), "a_pInfo != NULL");
}
