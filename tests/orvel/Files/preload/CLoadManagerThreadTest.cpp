// The preloader on its own thread, as ORVInitFile makes it. Every wait is a bounded poll.
#include "tests/orvel/Files/preload/PreloadTestSupport.h"

#include "orvel/Files/ORVFileHook.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/WaitFor.h"

#include <atomic>
#include <thread>

namespace {

// Runs the preloader as the game does: ORVInitFile starts it on a temporary Work folder and leaves
// it in g_pLM, its own thread loads what Open queues, and ORVOffFile stops it. When a pass runs is
// out of the test's hands, so the tests poll IsComplete, GetStep, IsWaitingForRoom or GetReqCount
// before they rely on a state. The preloader object outlives a shutdown and is used again by the
// next start, and a handle still open keeps its block across both, so each test has to close what
// it opens.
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
        // Also reached when a failed ASSERT leaves a test already shut down; a second ORVOffFile
        // does no harm.
        ORVOffFile();
        ORVSetRoots("", "");
    }

    std::filesystem::path Work() const { return m_Temp.Path() / "Work"; }
    std::filesystem::path DataPath(const std::string& a_strName) const { return Work() / "Map" / a_strName; }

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
        // The sizes run from 100 KB to 1600 KB, 5100 KB together, so all six fit in the 10240 KB
        // arena at once and none has to wait for room.
        datagen::WriteFileBytes(DataPath("000" + std::to_string(i) + ".wrd"), TestBytes(100 * KB + i * 300 * KB, i));
        requests.push_back(g_pLM->Open(names.back().c_str()));
    }
    ASSERT_TRUE(WaitFor([&] { return g_pLM->IsComplete() == 1; }));
    for (unsigned int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(g_pLM->IsComplete(requests[i]), 1);
        CFilePtr pFile(Cfopen(names[i].c_str(), "rb"));
        EXPECT_EQ(pFile->Type, FT_BUFFER);
        EXPECT_EQ(ReadAll(pFile.get()), TestBytes(100 * KB + i * 300 * KB, i));
    }
    // Opened and read at once: Cfopen waits for the loader.
    datagen::WriteFileBytes(DataPath("0100.wrd"), TestBytes(3 * MB, 9));
    g_pLM->Open("Map\\0100.wrd");
    {
        // The handle must be closed before the poll below, because a request stays in the queue
        // while its handle is open.
        CFilePtr pFile(Cfopen("Map\\0100.wrd", "rb"));
        EXPECT_EQ(pFile->Type, FT_BUFFER);
        EXPECT_EQ(ReadAll(pFile.get()), TestBytes(3 * MB, 9));
    }
    EXPECT_TRUE(WaitFor([&] { return g_pLM->GetReqCount() == 0; }));
    EXPECT_EQ(g_pLM->GetUsed(), 0);
}

TEST_F(ThreadTest, LoaderErrorReachesCfopen)
{
    datagen::WriteFileBytes(DataPath("0001.wrd"), TestBytes(1000, 1));
    // The whole arena is taken, so the loader cannot read the file before it shrinks.
    std::uint8_t* pHeld = g_pLM->AllocBuffer(g_pLM->GetBufSize());
    // The request keeps the size found at Open, 1000 bytes. Shrinking the file to 10 afterwards
    // makes the load fail, and the message still names 1000.
    const std::uint32_t nRequest = g_pLM->Open("Map\\0001.wrd");
    std::filesystem::resize_file(DataPath("0001.wrd"), 10);
    g_pLM->FreeBuffer(pHeld);
    // A request still waiting for memory also counts as complete, so wait for the loader's verdict.
    ASSERT_TRUE(WaitFor([&] { return g_pLM->GetStep(nRequest) == STEP_FAILED; }));
    EXPECT_EQ(g_pLM->IsComplete(nRequest), 1);

    const auto messages = SystemErrorMessages([] { (void)Cfopen("Map\\0001.wrd", "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Read Error : " + DataPath("0001.wrd").string() + " (1000 x 1 bytes)");
    // The failure is thrown in the thread that calls Cfopen; the loader itself goes on running and
    // removes the request once it has been reported.
    EXPECT_TRUE(g_pLM->IsRunning());
    EXPECT_TRUE(WaitFor([&] { return g_pLM->GetReqCount() == 0; }));
}

TEST_F(ThreadTest, StoppedLoaderLeavesNoWaiter)
{
    g_pLM->DisableLoadWork();
    // The thread ends some time after the call, so its end has to be polled for.
    ASSERT_TRUE(WaitFor([&] { return !g_pLM->IsRunning(); }));
    g_pLM->EnableLoadWork();  // does not start it again
    EXPECT_FALSE(g_pLM->IsRunning());

    datagen::WriteFileBytes(DataPath("0001.wrd"), TestBytes(100, 2));
    const std::uint32_t nRequest = g_pLM->Open("Map\\0001.wrd");
    // Nothing was loaded: the answer is 1 because no loader is left to wait for, and a caller
    // polling for completion would otherwise never get out.
    EXPECT_EQ(g_pLM->IsComplete(nRequest), 1);
    CFilePtr pFile(Cfopen("Map\\0001.wrd", "rb"));
    EXPECT_EQ(pFile->Type, FT_FILE);
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(100, 2));
}

TEST_F(ThreadTest, StartUpOnceUntilShutDown)
{
    // Kept because ORVOffFile sets g_pLM to null.
    CLoadManager* pPreloader = g_pLM;
    EXPECT_THROW(ORVInitFile("", Work().c_str()), AssertionFailedException);
    ORVOffFile();
    EXPECT_EQ(g_pLM, nullptr);
    EXPECT_EQ(ORVGetPreloadHook(), nullptr);
    EXPECT_FALSE(pPreloader->IsRunning());  // joined
    ORVOffFile();
    // The preloader lives on and is started again.
    ASSERT_EQ(ORVInitFile("", Work().c_str()), 1);
    EXPECT_EQ(g_pLM, pPreloader);
    EXPECT_EQ(ORVGetPreloadHook(), g_pLM);
    EXPECT_TRUE(g_pLM->IsRunning());
    datagen::WriteFileBytes(DataPath("0001.wrd"), TestBytes(100, 3));
    const std::uint32_t nRequest = g_pLM->Open("Map\\0001.wrd");
    // Waits for STEP_FINISH because IsComplete also answers 1 when no loader runs; only the step
    // shows that the restarted thread did the work.
    ASSERT_TRUE(WaitFor([&] { return g_pLM->GetStep(nRequest) == STEP_FINISH; }));
}

TEST_F(ThreadTest, BufferHandleOutlivesShutDown)
{
    const auto content = TestBytes(2 * MB, 4);
    datagen::WriteFileBytes(DataPath("0001.wrd"), content);
    datagen::WriteFileBytes(DataPath("0002.wrd"), TestBytes(100, 5));
    g_pLM->Open("Map\\0001.wrd");
    const std::uint32_t nUnopened = g_pLM->Open("Map\\0002.wrd");
    ASSERT_TRUE(WaitFor([&] { return g_pLM->IsComplete() == 1; }));
    CFILE* pFile = Cfopen("Map\\0001.wrd", "rb");
    ASSERT_EQ(pFile->Type, FT_BUFFER);
    std::uint8_t head[16];
    ASSERT_EQ(Cfread(head, 1, sizeof(head), pFile), sizeof(head));
    CLoadManager* pPreloader = g_pLM;

    ORVOffFile();
    EXPECT_FALSE(pPreloader->IsRunning());
    // The request nobody opened is dropped with its buffer; the held one keeps reading.
    EXPECT_EQ(pPreloader->GetLoadInfo(nUnopened), nullptr);
    // Just the held block of 2 MB is left; the 100 bytes of the other request are gone.
    EXPECT_EQ(pPreloader->GetUsed(), 2 * MB);
    // The cursor stands at 16 after the read before the shutdown, so the rest starts there.
    EXPECT_EQ(ReadAll(pFile), std::vector<std::uint8_t>(content.begin() + sizeof(head), content.end()));
    EXPECT_EQ(Cfseek(pFile, 8, 0), 8);
    EXPECT_EQ(Cftell(pFile), 8u);
    // A later open reads the file itself.
    {
        CFilePtr pDirect(Cfopen("Map\\0001.wrd", "rb"));
        EXPECT_EQ(pDirect->Type, FT_FILE);
        CFilePtr pOther(Cfopen("Map\\0002.wrd", "rb"));
        EXPECT_EQ(pOther->Type, FT_FILE);
    }
    Cfclose(pFile);
    // The close gives the block back at once even with no thread running, but the request itself
    // stays queued until a loader pass, which only the next start brings.
    EXPECT_EQ(pPreloader->GetUsed(), 0);

    // The next start-up takes the same preloader, whose thread removes the closed request.
    ASSERT_EQ(ORVInitFile("", Work().c_str()), 1);
    EXPECT_TRUE(WaitFor([&] { return g_pLM->GetReqCount() == 0; }));
}

TEST_F(ThreadTest, WaitingForRoomEndsWhenNothingCanFreeIt)
{
    // Three files of 6 MB; the arena holds one.
    for (unsigned int i = 1; i <= 3; ++i)
        datagen::WriteFileBytes(DataPath("000" + std::to_string(i) + ".wrd"), TestBytes(6 * MB, i));
    const std::uint32_t nFirst = g_pLM->Open("Map\\0001.wrd");
    ASSERT_TRUE(WaitFor([&] { return g_pLM->IsComplete(nFirst) == 1; }));
    CFILE* pFirst = Cfopen("Map\\0001.wrd", "rb");
    ASSERT_EQ(pFirst->Type, FT_BUFFER);

    // Queued behind a block an open handle holds: it waits, then the loader thread loads it.
    const std::uint32_t nSecond = g_pLM->Open("Map\\0002.wrd");
    // IsComplete answers 0 before the loader has tried as well, so the check below means something
    // only once the loader has found that 6 MB do not fit in the 4 MB left.
    ASSERT_TRUE(WaitFor([&] { return g_pLM->IsWaitingForRoom(); }));
    EXPECT_EQ(g_pLM->IsComplete(nSecond), 0);
    EXPECT_EQ(ReadAll(pFirst), TestBytes(6 * MB, 1));
    Cfclose(pFirst);
    ASSERT_TRUE(WaitFor([&] { return g_pLM->IsComplete(nSecond) == 1; }));
    // A request that gives up waiting also answers complete; the step tells that this one was
    // really loaded.
    EXPECT_EQ(g_pLM->GetStep(nSecond), STEP_FINISH);

    // Behind a finished block that nobody holds, nothing can free room: it answers complete, and
    // Cfopen reads it directly.
    const std::uint32_t nThird = g_pLM->Open("Map\\0003.wrd");
    ASSERT_TRUE(WaitFor([&] { return g_pLM->IsWaitingForRoom(); }));
    EXPECT_EQ(g_pLM->IsComplete(nThird), 1);
    {
        CFilePtr pThird(Cfopen("Map\\0003.wrd", "rb"));
        EXPECT_EQ(pThird->Type, FT_FILE);
        EXPECT_EQ(ReadAll(pThird.get()), TestBytes(6 * MB, 3));
    }
    // Reading the third file directly leaves the second one's finished block as it was, still
    // there for its first open.
    CFilePtr pSecond(Cfopen("Map\\0002.wrd", "rb"));
    EXPECT_EQ(pSecond->Type, FT_BUFFER);
    EXPECT_EQ(ReadAll(pSecond.get()), TestBytes(6 * MB, 2));
}

TEST_F(ThreadTest, TwoThreadsOpeningOneNameMakeOneRequest)
{
    const auto content = TestBytes(64 * KB, 6);
    datagen::WriteFileBytes(DataPath("0001.wrd"), content);
    // Which thread gets ahead differs from run to run, so the race is repeated.
    for (int nRound = 0; nRound < 40; ++nRound) {
        SCOPED_TRACE(nRound);
        std::atomic<int> nReady{0};
        std::uint32_t handles[2] = {};
        auto open = [&](int i) {
            ++nReady;
            // Both threads spin until the other has arrived, so that their Open calls overlap as
            // closely as possible.
            while (nReady.load() < 2) {}
            handles[i] = g_pLM->Open("Map\\0001.wrd");
        };
        std::thread other(open, 1);
        open(0);
        other.join();
        EXPECT_EQ(handles[0], handles[1]);
        ASSERT_TRUE(WaitFor([&] { return g_pLM->IsComplete(handles[0]) == 1; }));
        CFILE* pFile = Cfopen("Map\\0001.wrd", "rb");
        // If the Open that lost the race had kept a hold on the request, this open would get
        // FT_FILE and the block would stay in use.
        ASSERT_EQ(pFile->Type, FT_BUFFER);
        EXPECT_EQ(ReadAll(pFile), content);
        Cfclose(pFile);
        // The next round needs the request gone: until the loader removes it, Open would find the
        // closed request by its name and return the old handle.
        ASSERT_TRUE(WaitFor([&] { return g_pLM->GetReqCount() == 0; }));
        EXPECT_EQ(g_pLM->GetUsed(), 0);
    }
}
