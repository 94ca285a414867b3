/*
 * Runs the downloader against a local HTTP server and checks its state, counters, bytes and files
 * after good, short, refused and redirected targets. A test names the source, sets an expected
 * length or a target file if it needs one, then calls Start. Start(1) does the whole download
 * before it returns; Start(0) runs it on a thread, and Wait has to come before the result is read.
 * The fixture makes a new server for each test, so request counts start from zero.
 */
#include "QXAlpha/Kernel/Update/QXDownloader.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Body(size_t a_nSize)
{
    std::string strBody(a_nSize, '\0');
    // The first term repeats every 256 bytes and the second adds one for each such block, so a
    // lost or doubled block shows: byte 0 is 0 and byte 256 is 1.
    for (size_t i = 0; i < a_nSize; ++i)
        strBody[i] = static_cast<char>(i * 31 + i / 256);
    return strBody;
}

std::string ReadFile(const fs::path& a_Path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
    // string.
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
        // After the status and the body come whether a length is stated and which one, -1 standing
        // for the body's real size. So open.dat states none, and cut.dat promises 1000 bytes but
        // sends 600.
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
        // -1 means that the server stated no length; it is not replaced by the count received.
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
    // The stated 1200 does not match the expected 1000, so the download stops at the response and
    // the state never moves on to receiving.
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_REQUESTING);
    EXPECT_EQ(downloader.GetReceived(), -1) << "nothing was read";
    EXPECT_TRUE(downloader.GetData().empty());

    // The same length as stated is taken.
    downloader.SetExpectedLength(1200);
    // The same object can start again after a failure and keeps its source.
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(DataOf(downloader), Body(1200));
}

TEST_F(Downloader, IncompleteOrRefusedDownloadsFail)
{
    struct Case {
        const char* szFile;
        int nExpected;
        // 0 here means that the error is not checked, not that it must be 0.
        int nError;
    };
    // A body cut short of its stated length; an unstated body longer than expected; a missing file.
    const Case cases[] = {{"cut.dat", -1, 0}, {"open.dat", 1000, 0}, {"none.dat", -1, 404}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFile);
        QXDownloader downloader;
        downloader.SetSource(m_strServer.c_str(), "/patch/", c.szFile);
        // -1 sets no expectation, so cut.dat fails on its own stated length, with 600 bytes of
        // 1000. For open.dat the limit of 1000 is what stops the 1700 byte body.
        downloader.SetExpectedLength(c.nExpected);
        downloader.Start(1);
        EXPECT_NE(downloader.GetState(), QXDownloader::STATE_DONE);
        // Bytes that did arrive are dropped on failure, so a caller cannot take part of a body for
        // the whole.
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
    // All three parts are ignored, and the server, folder and file set before stay in use.
    downloader.SetSource("http://x", "", "");  // 8 characters: not a server
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(DataOf(downloader), Body(1200));

    // A request without its path parts fails without asking anybody.
    QXDownloader unset;
    unset.SetSource(m_strServer.c_str(), nullptr, nullptr);
    unset.Start(1);
    EXPECT_EQ(unset.GetState(), QXDownloader::STATE_REQUESTING);
    // The one request is the first download's; the unset one added none.
    EXPECT_EQ(m_Server.RequestCount(), 1);
}

TEST_F(Downloader, SavesAFileOnlyWhenComplete)
{
    TempDir temp;
    // The folder does not exist yet, so the download has to create it. The path ends in a slash,
    // as the file name is put after it.
    const std::string strDir = (temp.Path() / "NetDat").string() + "/";
    QXDownloader downloader;
    downloader.SetSource(m_strServer.c_str(), "/patch/", "a.dat");
    downloader.SetTarget(strDir.c_str(), "a.dat");
    downloader.SetToFile(1);
    downloader.Start(1);
    EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
    EXPECT_EQ(ReadFile(temp.Path() / "NetDat" / "a.dat"), Body(1200));

    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the download starts.
    std::ofstream(temp.Path() / "NetDat" / "cut.dat") << "old";
    QXDownloader cut;
    cut.SetSource(m_strServer.c_str(), "/patch/", "cut.dat");
    cut.SetTarget(strDir.c_str(), "cut.dat");
    cut.SetToFile(1);
    cut.Start(1);
    // The headers were accepted and the failure came in the body, so the state stays at receiving.
    EXPECT_EQ(cut.GetState(), QXDownloader::STATE_RECEIVING);
    EXPECT_EQ(ReadFile(temp.Path() / "NetDat" / "cut.dat"), "old") << "the old file stays";
    // The two entries are a.dat and the old cut.dat.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path() / "NetDat"), fs::directory_iterator()), 2)
        << "no partial file is left";
}

TEST_F(Downloader, ExpectedLengthBelowMinusOneIsRefused)
{
    // Fault mended: such a length was taken as a size to reserve for a body without a stated
    // length, which ended the process.
    for (const int nLength : {-2, INT_MIN}) {
        SCOPED_TRACE(nLength);
        // Both ways of starting must refuse the length, directly and on the thread.
        for (const int nMode : {1, 0}) {
            QXDownloader downloader;
            downloader.SetSource(m_strServer.c_str(), "/patch/", "open.dat");
            downloader.SetExpectedLength(nLength);
            downloader.Start(nMode);
            // Wait reports whether there was a thread to wait for: false in mode 1, true in mode
            // 0. It also has to come before the checks below, so that the thread has ended.
            EXPECT_EQ(downloader.Wait(), nMode == 0) << "mode 0 runs a thread";
            EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_REQUESTING);
            EXPECT_TRUE(downloader.GetData().empty());
        }
    }
    EXPECT_EQ(m_Server.RequestCount(), 0) << "refused before asking";
}

TEST_F(Downloader, LinksAtTheTargetAreNeverWrittenThrough)
{
    // Fault mended: the partial file followed a link in its place, and the folder could be one.
    TempDir temp;
    const fs::path outside = temp.Path() / "outside.txt";
    std::ofstream(outside) << "outside";
    fs::create_directory(temp.Path() / "Elsewhere");
    fs::create_directory(temp.Path() / "NetDat");
    // The partial file is named after the target with ".part" added, so this link lies exactly
    // where it will be made.
    fs::create_symlink(outside, temp.Path() / "NetDat" / "a.dat.part");
    fs::create_directory_symlink(temp.Path() / "Elsewhere", temp.Path() / "Linked");
    fs::create_directory_symlink(temp.Path() / "Elsewhere", temp.Path() / "NetDat" / "Sub");

    // A link where the partial file goes is replaced, not followed.
    QXDownloader part;
    part.SetSource(m_strServer.c_str(), "/patch/", "a.dat");
    part.SetTarget((temp.Path() / "NetDat").string().append("/").c_str(), "a.dat");
    part.SetToFile(1);
    part.Start(1);
    EXPECT_EQ(part.GetState(), QXDownloader::STATE_DONE);
    EXPECT_TRUE(ReadFile(outside) == "outside") << "the file behind the link was written";
    EXPECT_FALSE(fs::is_symlink(temp.Path() / "NetDat" / "a.dat"));
    EXPECT_EQ(ReadFile(temp.Path() / "NetDat" / "a.dat"), Body(1200));
    // symlink_status looks at the link itself; a plain exists would follow it and miss one whose
    // target is gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp.Path() / "NetDat" / "a.dat.part")));

    // A linked folder, as the target's folder or on the way to it, is refused.
    struct Case {
        std::string strDir;
        const char* szFile;
    };
    // In the first case the target folder is itself a link. In the second the folder is real, but
    // the file name leads through the link Sub; its backslash counts as a folder separator.
    const Case cases[] = {{(temp.Path() / "Linked").string() + "/", "a.dat"},
                          {(temp.Path() / "NetDat").string() + "/", "Sub\\a.dat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strDir + c.szFile);
        QXDownloader linked;
        linked.SetSource(m_strServer.c_str(), "/patch/", "a.dat");
        linked.SetTarget(c.strDir.c_str(), c.szFile);
        linked.SetToFile(1);
        linked.Start(1);
        EXPECT_NE(linked.GetState(), QXDownloader::STATE_DONE);
    }
    // Both links lead here, so an empty folder shows that not even a partial file was made.
    EXPECT_TRUE(fs::is_empty(temp.Path() / "Elsewhere"));
}

TEST_F(Downloader, RunsOnItsOwnThreadWhileItsFiguresAreRead)
{
    struct Case {
        const char* szFile;
        int nLength;  // once the response is in
        int nError;
        int nSize;
    };
    // Without a stated length, with one, and a missing file (an error).
    const Case cases[] = {{"open.dat", -1, 0, 1700}, {"a.dat", 1200, 0, 1200}, {"none.dat", -1, 404, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szFile);
        QXDownloader downloader;
        downloader.SetSource(m_strServer.c_str(), "/patch/", c.szFile);
        downloader.Start(0);
        // The caller may read every figure while the thread writes them.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (downloader.IsRunning() && std::chrono::steady_clock::now() < end) {
            const int nLength = downloader.GetLength();
            // Before the response is in, the length reads -1; afterwards it is the final value.
            // Nothing in between may be seen, and the same holds for the error with 0 and 404.
            EXPECT_TRUE(nLength == -1 || nLength == c.nLength) << nLength;
            const int nError = downloader.GetError();
            EXPECT_TRUE(nError == 0 || nError == c.nError) << nError;
            // Only an upper bound, as the count grows while the loop runs.
            EXPECT_LE(downloader.GetReceived(), c.nSize);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The bytes are not read in the loop above, only after this, when the thread has stopped
        // adding to them.
        ASSERT_TRUE(downloader.Wait());
        // The thread ends with 1 after a complete download and -1 after a failed one.
        EXPECT_EQ(downloader.GetExitCode(), c.nError == 0 ? 1 : -1);
        EXPECT_EQ(downloader.GetLength(), c.nLength);
        EXPECT_EQ(downloader.GetError(), c.nError);
        if (c.nError == 0) {
            EXPECT_EQ(downloader.GetState(), QXDownloader::STATE_DONE);
            EXPECT_EQ(DataOf(downloader), Body(static_cast<size_t>(c.nSize)));
        }
    }
}
