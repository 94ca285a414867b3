// The preloader on its own thread, as ORVInitFile makes it. Every wait is a bounded poll.
#include "tests/orvel/preload/PreloadTestSupport.h"

#include "orvel/ORVFileHook.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

#include <chrono>
#include <functional>

namespace {

// Each test gets a fresh Work directory and a loader started by ORVInitFile. SetUp asserts on
// g_pLM, so a failed start stops the test before its body can use a null pointer.
class ThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(Work());
        ASSERT_EQ(ORVInitFile("", Work().c_str()), 1);
        ASSERT_NE(g_pLM, nullptr);
        ASSERT_EQ(ORVGetPreloadHook(), g_pLM);
    }
    void TearDown() override
    {
        // Fixture members are destroyed only after TearDown, so the file layer shuts down while
        // m_Temp still exists.
        ORVOffFile();
        ORVSetRoots("", "");
    }

    std::filesystem::path Work() const { return m_Temp.Path() / "Work"; }
    std::filesystem::path DataPath(const std::string& a_strName) const { return Work() / "Map" / a_strName; }

    // Polls a_Done every millisecond for at most ten seconds.
    static bool PollUntil(const std::function<bool()>& a_Done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!a_Done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            Sleep(1);
        }
        return true;
    }

    TempDir m_Temp;
};

}  // namespace

TEST_F(ThreadTest, LoadsRequestsOnItsThread)
{
    ASSERT_TRUE(g_pLM->IsRunning());
    EXPECT_EQ(g_pLM->GetBufSize(), 10240 * 1024);
    std::vector<std::string> names;
    std::vector<std::uint32_t> requests;
    for (unsigned int i = 0; i < 6; ++i) {
        names.push_back("Map\\000" + std::to_string(i) + ".wrd");
        // The sizes run from 100 KB to 1600 KB in steps of 300 KB, 5100 KB in all. They fit
        // together in the 10240 KB arena, so no request has to wait for another to be freed.
        datagen::WriteFileBytes(DataPath("000" + std::to_string(i) + ".wrd"), TestBytes(100 * KB + i * 300 * KB, i));
        requests.push_back(g_pLM->Open(names.back().c_str()));
    }
    ASSERT_TRUE(PollUntil([&] { return g_pLM->IsComplete() == 1; }));
    for (unsigned int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(g_pLM->IsComplete(requests[i]), 1);
        CfilePtr pFile(Cfopen(names[i].c_str(), "rb"));
        // FT_BUFFER shows that the bytes came from the preloaded buffer. The stopped loader below
        // gives FT_FILE for the same call.
        EXPECT_EQ(pFile->Type, FT_BUFFER);
        EXPECT_EQ(ReadAll(pFile.get()), TestBytes(100 * KB + i * 300 * KB, i));
    }
    // Opened and read at once: Cfopen waits for the loader.
    datagen::WriteFileBytes(DataPath("0100.wrd"), TestBytes(3 * MB, 9));
    g_pLM->Open("Map\\0100.wrd");
    {
        CfilePtr pFile(Cfopen("Map\\0100.wrd", "rb"));
        EXPECT_EQ(pFile->Type, FT_BUFFER);
        EXPECT_EQ(ReadAll(pFile.get()), TestBytes(3 * MB, 9));
    }
    // The files are closed by now, since each CfilePtr ended with its scope. The requests go a
    // little later on the loader's side, hence the poll, and the arena must then be back at zero.
    EXPECT_TRUE(PollUntil([&] { return g_pLM->GetReqCount() == 0; }));
    EXPECT_EQ(g_pLM->GetUsed(), 0);
}

TEST_F(ThreadTest, LoaderErrorReachesCfopen)
{
    datagen::WriteFileBytes(DataPath("0001.wrd"), TestBytes(1000, 1));
    // The whole arena is taken, so the loader cannot read the file before it shrinks.
    std::uint8_t* pHeld = g_pLM->AllocBuffer(g_pLM->GetBufSize());
    // The request must be opened before the file shrinks: it keeps the size of 1000 that the error
    // text reports below. Freeing the arena then lets the loader go on and find only 10 bytes.
    const std::uint32_t nRequest = g_pLM->Open("Map\\0001.wrd");
    std::filesystem::resize_file(DataPath("0001.wrd"), 10);
    g_pLM->FreeBuffer(pHeld);
    // A request still waiting for memory also counts as complete, so wait for the loader's verdict.
    ASSERT_TRUE(PollUntil([&] { return g_pLM->GetStep(nRequest) == STEP_FAILED; }));
    EXPECT_EQ(g_pLM->IsComplete(nRequest), 1);

    // The loader's failure surfaces on the calling thread, when Cfopen reaches the failed request.
    const auto messages = SystemErrorMessages([] { Cfopen("Map\\0001.wrd", "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Read Error : " + DataPath("0001.wrd").string() + " (1000 x 1 bytes)");
    EXPECT_TRUE(g_pLM->IsRunning());
    EXPECT_TRUE(PollUntil([&] { return g_pLM->GetReqCount() == 0; }));
}

TEST_F(ThreadTest, StoppedLoaderLeavesNoWaiter)
{
    g_pLM->DisableLoadWork();
    // The thread ends some time after the call, so its state is polled and not checked at once.
    ASSERT_TRUE(PollUntil([&] { return !g_pLM->IsRunning(); }));
    g_pLM->EnableLoadWork();  // does not start it again
    EXPECT_FALSE(g_pLM->IsRunning());

    datagen::WriteFileBytes(DataPath("0001.wrd"), TestBytes(100, 2));
    const std::uint32_t nRequest = g_pLM->Open("Map\\0001.wrd");
    // With no thread to serve it, a request must still count as complete, or a caller polling for
    // it would hang. Cfopen then reads the file directly.
    EXPECT_EQ(g_pLM->IsComplete(nRequest), 1);
    CfilePtr pFile(Cfopen("Map\\0001.wrd", "rb"));
    EXPECT_EQ(pFile->Type, FT_FILE);
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(100, 2));
}

TEST_F(ThreadTest, StartUpOnceUntilShutDown)
{
    EXPECT_THROW(ORVInitFile("", Work().c_str()), AssertionFailedException);
    ORVOffFile();
    EXPECT_EQ(g_pLM, nullptr);
    EXPECT_EQ(ORVGetPreloadHook(), nullptr);
    // A second shutdown with nothing running must do no harm. The new start after it also leaves
    // TearDown a live loader to stop.
    ORVOffFile();
    ASSERT_EQ(ORVInitFile("", Work().c_str()), 1);
    EXPECT_TRUE(g_pLM->IsRunning());
}
