#include "QXAlpha/Kernel/Update/QXDownloader.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Body(size_t a_nSize)
{
    std::string strBody(a_nSize, '\0');
    for (size_t i = 0; i < a_nSize; ++i)
        strBody[i] = static_cast<char>(i * 31 + i / 256);
    return strBody;
}

std::string ReadFile(const fs::path& a_Path)
{
    std::ifstream file(a_Path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string DataOf(const QXDownloader& a_Downloader)
{
    return std::string(a_Downloader.GetData().begin(), a_Downloader.GetData().end());
}

class Downloader : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Server.Set("/patch/a.dat", {200, Body(1200), true, -1});
        m_Server.Set("/patch/open.dat", {200, Body(1700), false, -1});
        m_Server.Set("/patch/cut.dat", {200, Body(600), true, 1000});
        m_strServer = m_Server.Url();
    }

    LocalHttpServer m_Server;
    std::string m_strServer;
};

}  // namespace

TEST_F(Downloader, FetchesIntoMemoryWithOrWithoutAStatedLength)
{
    for (const auto& [szFile, nSize, nLength] : {std::tuple{"a.dat", 1200, 1200}, std::tuple{"open.dat", 1700, -1}}) {
        SCOPED_TRACE(szFile);
        QXDownloader downloader;
        downloader.SetSource(m_strServer.c_str(), "/patch/", szFile);
        downloader.Start(1);
        EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
        EXPECT_EQ(downloader.GetReceived(), nSize);
        EXPECT_EQ(downloader.GetLength(), nLength);
        EXPECT_EQ(DataOf(downloader), Body(static_cast<size_t>(nSize)));
    }
}

TEST_F(Downloader, AnotherLengthThanExpectedFailsBeforeReading)
{
    QXDownloader downloader;
    downloader.SetSource(m_strServer.c_str(), "/patch/", "a.dat");
    downloader.SetExpectedLength(1000);
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_REQUESTING);
    EXPECT_EQ(downloader.GetReceived(), -1) << "nothing was read";
    EXPECT_TRUE(downloader.GetData().empty());

    // The same length as stated is taken.
    downloader.SetExpectedLength(1200);
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(DataOf(downloader), Body(1200));
}

TEST_F(Downloader, IncompleteOrRefusedDownloadsFail)
{
    struct Case {
        const char* szFile;
        int nExpected;
        int nError;
    };
    // A body cut short of its stated length; an unstated body longer than expected; a missing file.
    const Case cases[] = {{"cut.dat", -1, 0}, {"open.dat", 1000, 0}, {"none.dat", -1, 404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFile);
        QXDownloader downloader;
        downloader.SetSource(m_strServer.c_str(), "/patch/", c.szFile);
        downloader.SetExpectedLength(c.nExpected);
        downloader.Start(1);
        EXPECT_NE(downloader.GetState(), QXDownloader::STATE_DONE);
        EXPECT_TRUE(downloader.GetData().empty());
        if (c.nError != 0) {
            EXPECT_EQ(downloader.GetError(), c.nError);
        }
    }
}

TEST_F(Downloader, ShortServerTextsAndEmptyPartsAreIgnored)
{
    QXDownloader downloader;
    downloader.SetSource(m_strServer.c_str(), "/patch/", "a.dat");
    downloader.SetSource("http://x", "", "");  // 8 characters: not a server
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(DataOf(downloader), Body(1200));

    // A request without its path parts fails without asking anybody.
    QXDownloader unset;
    unset.SetSource(m_strServer.c_str(), nullptr, nullptr);
    unset.Start(1);
    EXPECT_EQ(unset.GetState(), QXDownloader::STATE_REQUESTING);
    EXPECT_EQ(m_Server.RequestCount(), 1);
}

TEST_F(Downloader, SavesAFileOnlyWhenComplete)
{
    TempDir temp;
    const std::string strDir = (temp.Path() / "NetDat").string() + "/";
    QXDownloader downloader;
    downloader.SetSource(m_strServer.c_str(), "/patch/", "a.dat");
    downloader.SetTarget(strDir.c_str(), "a.dat");
    downloader.SetToFile(1);
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(ReadFile(temp.Path() / "NetDat" / "a.dat"), Body(1200));

    std::ofstream(temp.Path() / "NetDat" / "cut.dat") << "old";
    QXDownloader cut;
    cut.SetSource(m_strServer.c_str(), "/patch/", "cut.dat");
    cut.SetTarget(strDir.c_str(), "cut.dat");
    cut.SetToFile(1);
    cut.Start(1);
    EXPECT_EQ(cut.GetState(), QXDownloader::STATE_RECEIVING);
    EXPECT_EQ(ReadFile(temp.Path() / "NetDat" / "cut.dat"), "old") << "the old file stays";
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path() / "NetDat"), fs::directory_iterator()), 2)
        << "no partial file is left";
}

TEST_F(Downloader, RunsOnItsOwnThread)
{
    QXDownloader downloader;
    downloader.SetSource(m_strServer.c_str(), "/patch/", "open.dat");
    downloader.Start(0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (downloader.GetState() != QXDownloader::STATE_DONE && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(DataOf(downloader), Body(1700));
    EXPECT_TRUE(downloader.Wait());
    EXPECT_EQ(downloader.GetExitCode(), 1);
}
