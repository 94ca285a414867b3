// The request queue: Open by path and by (type, number), the loader's passes, IsComplete, and
// Cfopen of a reserved name.
#include "tests/orvel/Files/preload/PreloadTestSupport.h"

#include "orvel/Files/ORVFileHook.h"
#include "platform/pivrel/Exception.h"

#include <cstring>
#include <set>

namespace {

class QueueTest : public PreloadTest {};

const std::string WORLD = "Map\\0001.wrd";

}  // namespace

TEST_F(QueueTest, LoadsTheFileAndCfopenReadsItFromMemory)
{
    const auto content = TestBytes(5000, 1);
    WriteData(WORLD, content);
    const std::uint32_t nOpened = Opened;

    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    EXPECT_NE(nRequest, 0u);
    EXPECT_EQ(Opened.load(), nOpened + 1);  // the request's stream
    EXPECT_EQ(m_pLM->IsComplete(nRequest), 0);
    EXPECT_EQ(m_pLM->IsComplete(), 0);
    EXPECT_EQ(Step(nRequest), STEP_WAIT);

    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(Step(nRequest), STEP_FINISH);
    EXPECT_EQ(Opened.load(), nOpened);  // the loader closed it
    EXPECT_EQ(m_pLM->IsComplete(nRequest), 1);
    EXPECT_EQ(m_pLM->IsComplete(), 1);
    EXPECT_EQ(m_pLM->GetUsed(), 5000);

    // The file changes on disk; the buffer still holds what was read.
    WriteData(WORLD, TextBytes("changed"));
    CFILE* pFile = Cfopen(WORLD.c_str(), "rb");
    EXPECT_EQ(pFile->Type, FT_BUFFER);
    EXPECT_EQ(pFile->nLast, 4999u);
    EXPECT_STREQ(pFile->szName, WORLD.c_str());
    EXPECT_EQ(ReadAll(pFile), content);
    EXPECT_EQ(Opened.load(), nOpened);

    // The one Cfclose gives the buffer back at once; the next pass removes the request.
    Cfclose(pFile);
    EXPECT_EQ(m_pLM->GetUsed(), 0);
    EXPECT_EQ(m_pLM->GetReqCount(), 1);
    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(m_pLM->GetReqCount(), 0);
    EXPECT_EQ(m_pLM->IsComplete(nRequest), 1);
}

TEST_F(QueueTest, SameFileTwiceIsOneRequest)
{
    WriteData(WORLD, TestBytes(100, 2));
    WriteData("3DOBS\\0007.3do", TestBytes(200, 3));

    const std::uint32_t nFirst = m_pLM->Open(WORLD.c_str());
    EXPECT_EQ(m_pLM->Open(WORLD.c_str()), nFirst);
    // Both forms are known by the file name, so each finds the other's request.
    const std::uint32_t nByNumber = m_pLM->Open(10, 7);
    EXPECT_EQ(m_pLM->Open("3DOBS\\0007.3do"), nByNumber);
    EXPECT_EQ(m_pLM->Open(10, 7), nByNumber);
    EXPECT_NE(nByNumber, nFirst);
    EXPECT_EQ(m_pLM->GetReqCount(), 2);
    const LOADINFO* pInfo = m_pLM->GetLoadInfo(nByNumber);
    ASSERT_NE(pInfo, nullptr);
    EXPECT_EQ(pInfo->nType, 10);
    EXPECT_EQ(pInfo->nID, 7u);

    EXPECT_EQ(RunPasses(), 2);
    CFilePtr pFile(Cfopen("3DOBS\\0007.3do", "rb"));
    EXPECT_EQ(pFile->Type, FT_BUFFER);
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(200, 3));
}

TEST_F(QueueTest, FileNameTable)
{
    struct Case {
        std::uint16_t nType;
        std::uint32_t nID;
        const char* szName;
    };
    const Case cases[] = {
        {0, 1, "Txrs\\0001.txr"},   {1, 2, "MAXObj\\0002.amo"},       {2, 3, "SMD\\0003.smd"},
        {3, 4, "SED\\0004.sed"},    {4, 5, "SVD\\0005.mp3"},          {5, 6, "MAXScene\\0006.orv"},
        {7, 8, "Bgr\\0008.bgr"},    {8, 9, "Mov\\0009.BMC"},          {9, 10, "Obs\\0010.obs"},
        {10, 7, "3DOBS\\0007.3do"}, {11, 12345, "Camera\\12345.cam"},
    };
    for (const Case& c : cases) {
        char szName[ORV_MAX_PATH] = "";
        CLoadManager::GetFileName(c.nType, c.nID, szName);
        EXPECT_STREQ(szName, c.szName);
    }
    for (const std::uint16_t nType : {6, 12}) {
        char szName[ORV_MAX_PATH] = "untouched";
        CLoadManager::GetFileName(nType, 5, szName);
        EXPECT_STREQ(szName, "untouched");
        EXPECT_THROW(m_pLM->Open(nType, 5), SystemError);
    }
    EXPECT_THROW(CLoadManager::GetFileName(0, 1, nullptr), AssertionFailedException);
}

TEST_F(QueueTest, MissingFileThrowsAndQueuesNothing)
{
    const auto messages = SystemErrorMessages([&] { m_pLM->Open("Map\\0404.wrd"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Open Error : Map\\0404.wrd");
    EXPECT_EQ(m_pLM->GetReqCount(), 0);
}

TEST_F(QueueTest, TooLargeAndEmptyFilesAreOpenedDirectly)
{
    const auto large = TestBytes(11 * MB, 4);
    WriteData("Map\\0011.wrd", large);
    WriteData("Map\\0000.wrd", {});
    const std::uint32_t nOpened = Opened;

    for (const char* szName : {"Map\\0011.wrd", "Map\\0000.wrd"}) {
        const std::uint32_t nRequest = m_pLM->Open(szName);
        EXPECT_NE(nRequest, 0u);
        EXPECT_EQ(m_pLM->GetReqCount(), 0);
        EXPECT_EQ(Opened.load(), nOpened);  // its stream was closed again
        EXPECT_EQ(m_pLM->IsComplete(nRequest), 1);
        EXPECT_EQ(m_pLM->GetLoadInfo(nRequest), nullptr);
    }
    CFilePtr pFile(Cfopen("Map\\0011.wrd", "rb"));
    EXPECT_EQ(pFile->Type, FT_FILE);
    EXPECT_EQ(ReadAll(pFile.get()), large);
    CFilePtr pEmpty(Cfopen("Map\\0000.wrd", "rb"));
    EXPECT_EQ(pEmpty->Type, FT_FILE);
}

TEST_F(QueueTest, HandlesAreSerialNumbersThatNeverRepeat)
{
    WriteData("Map\\0011.wrd", TestBytes(11 * MB, 4));
    WriteData(WORLD, TestBytes(10, 5));
    std::set<std::uint32_t> handles;

    // The too-large file's handle must not come back for a later request.
    const std::uint32_t nTooLarge = m_pLM->Open("Map\\0011.wrd");
    handles.insert(nTooLarge);
    for (int i = 0; i < 20; ++i) {
        const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
        EXPECT_TRUE(handles.insert(nRequest).second);
        RunPasses();
        EXPECT_EQ(m_pLM->IsComplete(nTooLarge), 1);
        Cfclose(Cfopen(WORLD.c_str(), "rb"));
        RunPasses();
        EXPECT_EQ(m_pLM->GetReqCount(), 0);
    }
    // A new preloader goes on counting.
    UseArena(64);
    WriteData(WORLD, TestBytes(10, 5));
    EXPECT_TRUE(handles.insert(m_pLM->Open(WORLD.c_str())).second);
}

TEST_F(QueueTest, BlockedHeadHoldsBackSmallerRequests)
{
    UseArena(64);
    WriteData("Map\\0001.wrd", TestBytes(30 * KB, 6));
    WriteData("Map\\0002.wrd", TestBytes(4 * KB, 7));
    std::uint8_t* pHeld = m_pLM->AllocBuffer(40 * KB);

    const std::uint32_t nHead = m_pLM->Open("Map\\0001.wrd");
    const std::uint32_t nSmall = m_pLM->Open("Map\\0002.wrd");
    EXPECT_EQ(RunPasses(), 0);
    // The small one would fit in the 24 KB left, but waits behind the head.
    EXPECT_EQ(Step(nHead), STEP_WAIT);
    EXPECT_EQ(Step(nSmall), STEP_WAIT);
    EXPECT_EQ(m_pLM->GetLoadInfo(nSmall)->pPtr, nullptr);
    EXPECT_EQ(m_pLM->GetUsed(), 40 * KB);

    // Nothing in the arena can give room back (the block belongs to no request).
    EXPECT_TRUE(m_pLM->IsWaitingForRoom());
    EXPECT_EQ(m_pLM->IsComplete(nHead), 1);

    // The free clears the mark at once: before any pass, neither waits as if for good, and a new
    // request of the head's size (which fills the arena exactly) is loaded by the loader too.
    m_pLM->FreeBuffer(pHeld);
    WriteData("Map\\0003.wrd", TestBytes(30 * KB, 8));
    const std::uint32_t nNew = m_pLM->Open("Map\\0003.wrd");
    EXPECT_FALSE(m_pLM->IsWaitingForRoom());
    EXPECT_EQ(m_pLM->IsComplete(nHead), 0);
    EXPECT_EQ(m_pLM->IsComplete(nNew), 0);
    EXPECT_EQ(RunPasses(), 3);
    EXPECT_EQ(Step(nHead), STEP_FINISH);
    EXPECT_EQ(Step(nSmall), STEP_FINISH);
    EXPECT_EQ(Step(nNew), STEP_FINISH);
    EXPECT_EQ(m_pLM->GetUsed(), 64 * KB);
    CFilePtr pFile(Cfopen("Map\\0003.wrd", "rb"));
    EXPECT_EQ(pFile->Type, FT_BUFFER);
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(30 * KB, 8));
}

TEST_F(QueueTest, RequestWaitsWhileAnOpenHandleHoldsTheRoom)
{
    UseArena(64);
    WriteData("Map\\0001.wrd", TestBytes(40 * KB, 6));
    WriteData("Map\\0002.wrd", TestBytes(30 * KB, 7));
    const std::uint32_t nFirst = m_pLM->Open("Map\\0001.wrd");
    RunPasses();
    CFILE* pFirst = Cfopen("Map\\0001.wrd", "rb");
    ASSERT_EQ(pFirst->Type, FT_BUFFER);

    // The block in the way is held by an open handle, so the second request is not complete yet.
    const std::uint32_t nSecond = m_pLM->Open("Map\\0002.wrd");
    EXPECT_EQ(RunPasses(), 0);
    EXPECT_TRUE(m_pLM->IsWaitingForRoom());
    EXPECT_EQ(m_pLM->IsComplete(nSecond), 0);
    EXPECT_EQ(m_pLM->IsComplete(), 0);
    EXPECT_EQ(m_pLM->IsComplete(nFirst), 1);

    // Closing it makes room: the loader loads the second request.
    EXPECT_EQ(ReadAll(pFirst), TestBytes(40 * KB, 6));
    Cfclose(pFirst);
    EXPECT_EQ(RunPasses(), 2);
    EXPECT_EQ(Step(nSecond), STEP_FINISH);
    CFilePtr pSecond(Cfopen("Map\\0002.wrd", "rb"));
    EXPECT_EQ(pSecond->Type, FT_BUFFER);
    EXPECT_EQ(ReadAll(pSecond.get()), TestBytes(30 * KB, 7));
}

TEST_F(QueueTest, CfopenDoesNotWaitForRoomItsCallerHolds)
{
    UseArena(64);
    WriteData("Map\\0001.wrd", TestBytes(40 * KB, 6));
    WriteData("Map\\0002.wrd", TestBytes(30 * KB, 7));
    m_pLM->Open("Map\\0001.wrd");
    RunPasses();
    CFilePtr pFirst(Cfopen("Map\\0001.wrd", "rb"));
    const std::uint32_t nSecond = m_pLM->Open("Map\\0002.wrd");
    RunPasses();
    ASSERT_EQ(m_pLM->IsComplete(nSecond), 0);
    // Waiting here would wait for this caller's own Cfclose: the file is read directly.
    CFilePtr pSecond(Cfopen("Map\\0002.wrd", "rb"));
    EXPECT_EQ(pSecond->Type, FT_FILE);
    EXPECT_EQ(ReadAll(pSecond.get()), TestBytes(30 * KB, 7));
    EXPECT_EQ(Step(nSecond), STEP_RELEASE);
}

TEST_F(QueueTest, CfopenCancelsARequestWaitingForMemory)
{
    UseArena(64);
    WriteData("Map\\0001.wrd", TestBytes(30 * KB, 6));
    WriteData("Map\\0002.wrd", TestBytes(4 * KB, 7));
    std::uint8_t* pHeld = m_pLM->AllocBuffer(40 * KB);
    const std::uint32_t nHead = m_pLM->Open("Map\\0001.wrd");
    const std::uint32_t nSmall = m_pLM->Open("Map\\0002.wrd");
    RunPasses();

    // Both wait for memory that is not there: polls end, and Cfopen does not wait for them.
    EXPECT_EQ(m_pLM->IsComplete(nHead), 1);
    EXPECT_EQ(m_pLM->IsComplete(nSmall), 1);
    EXPECT_EQ(m_pLM->IsComplete(), 1);
    CFILE* pFile = Cfopen("Map\\0001.wrd", "rb");
    EXPECT_EQ(pFile->Type, FT_FILE);
    EXPECT_EQ(ReadAll(pFile), TestBytes(30 * KB, 6));
    Cfclose(pFile);
    EXPECT_EQ(Step(nHead), STEP_RELEASE);
    EXPECT_EQ(m_pLM->IsReservedLoad("Map\\0001.wrd"), nullptr);

    // With the head gone the small one fits and loads.
    const std::uint32_t nOpened = Opened;
    EXPECT_EQ(RunPasses(), 2);
    EXPECT_EQ(Opened.load(), nOpened - 2);  // the cancelled stream and the loaded one
    EXPECT_EQ(m_pLM->GetLoadInfo(nHead), nullptr);
    EXPECT_EQ(Step(nSmall), STEP_FINISH);
    CFilePtr pSmall(Cfopen("Map\\0002.wrd", "rb"));
    EXPECT_EQ(pSmall->Type, FT_BUFFER);
    m_pLM->FreeBuffer(pHeld);
}

TEST_F(QueueTest, CfopenWithoutALoaderPassLoadsTheFileFirst)
{
    // Nothing polled IsComplete: Cfopen waits for the load, which this thread-less preloader
    // runs itself.
    WriteData(WORLD, TestBytes(300, 8));
    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    CFilePtr pFile(Cfopen(WORLD.c_str(), "rb"));
    EXPECT_EQ(pFile->Type, FT_BUFFER);
    EXPECT_EQ(Step(nRequest), STEP_FINISH);
    EXPECT_EQ(ReadAll(pFile.get()), TestBytes(300, 8));
}

TEST_F(QueueTest, ClosedRequestIsNoLongerReserved)
{
    WriteData(WORLD, TestBytes(100, 9));
    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    RunPasses();
    Cfclose(Cfopen(WORLD.c_str(), "rb"));
    ASSERT_EQ(Step(nRequest), STEP_RELEASE);

    // Until the loader removes it, Open finds it and IsComplete answers 0; Cfopen does not wait
    // for it but opens the file.
    EXPECT_EQ(m_pLM->IsReservedLoad(WORLD.c_str()), nullptr);
    EXPECT_EQ(m_pLM->Open(WORLD.c_str()), nRequest);
    EXPECT_EQ(m_pLM->IsComplete(nRequest), 0);
    CFILE* pFile = Cfopen(WORLD.c_str(), "rb");
    EXPECT_EQ(pFile->Type, FT_FILE);
    Cfclose(pFile);

    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(m_pLM->IsComplete(nRequest), 1);
    // A new Open makes a new request.
    const std::uint32_t nAgain = m_pLM->Open(WORLD.c_str());
    EXPECT_NE(nAgain, nRequest);
    EXPECT_EQ(m_pLM->GetReqCount(), 1);
}

TEST_F(QueueTest, SecondOpenWhileHeldGetsItsOwnFile)
{
    const auto content = TestBytes(64, 10);
    WriteData(WORLD, content);
    m_pLM->Open(WORLD.c_str());
    RunPasses();

    CFILE* pFirst = Cfopen(WORLD.c_str(), "rb");
    CFILE* pSecond = Cfopen(WORLD.c_str(), "rb");
    ASSERT_EQ(pFirst->Type, FT_BUFFER);
    ASSERT_EQ(pSecond->Type, FT_FILE);
    std::uint8_t bytes[16];
    ASSERT_EQ(Cfread(bytes, 1, 16, pFirst), 16u);
    EXPECT_EQ(Cftell(pSecond), 0u);  // separate cursors
    EXPECT_EQ(ReadAll(pSecond), content);
    Cfclose(pSecond);
    EXPECT_EQ(m_pLM->GetUsed(), 64);  // the buffer outlives the other holder
    EXPECT_EQ(Cftell(pFirst), 16u);
    ASSERT_EQ(Cfread(bytes, 1, 16, pFirst), 16u);
    EXPECT_EQ(std::memcmp(bytes, content.data() + 16, 16), 0);
    Cfclose(pFirst);
    EXPECT_EQ(m_pLM->GetUsed(), 0);
    EXPECT_THROW(m_pLM->Close(m_pLM->GetLoadInfo(m_pLM->Open(WORLD.c_str()))), AssertionFailedException);
}

TEST_F(QueueTest, RequestMadeForANameHandedOutAsABufferTakesThatHandle)
{
    const auto content = TestBytes(100, 16);
    WriteData(WORLD, content);
    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    RunPasses();

    // Its open is served by the queued request's buffer, which the new request reads like a stream.
    std::unique_ptr<LOADINFO> pInfo = m_pLM->CreateLoadInfo(WORLD.c_str());
    ASSERT_EQ(pInfo->pFile->Type, FT_BUFFER);
    EXPECT_EQ(pInfo->pFile->pInfo, m_pLM->GetLoadInfo(nRequest));
    EXPECT_EQ(pInfo->nSize, 100u);
    EXPECT_EQ(pInfo->FC->nLast, 99u);
    // Released unread, it closes that handle: the one close gives the buffer back.
    m_pLM->ReleaseLoadInfo(std::move(pInfo));
    EXPECT_EQ(m_pLM->GetUsed(), 0);
    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(m_pLM->GetReqCount(), 0);
}

namespace {

// The preloader as the file layer sees it, with another Open of the same name landing between an
// Open's search of the queue and its own open of the file (as a second thread's would).
class RacingOpen : public ORVPreloadHook {
public:
    explicit RacingOpen(CLoadManager& a_LM) : m_LM(a_LM) {}
    CFILE* OpenReserved(const char* a_szName) override
    {
        if (!m_bRaced) {
            m_bRaced = true;
            m_nRacer = m_LM.Open(a_szName);
        }
        return m_LM.OpenReserved(a_szName);
    }
    std::uint32_t Read(CFILE* a_pFile, void* a_pDest, std::uint32_t a_nSize) override
    {
        return m_LM.Read(a_pFile, a_pDest, a_nSize);
    }
    int Seek(CFILE* a_pFile, std::int32_t a_nOffset, int a_nMode) override
    {
        return m_LM.Seek(a_pFile, a_nOffset, a_nMode);
    }
    std::uint32_t Tell(CFILE* a_pFile) override { return m_LM.Tell(a_pFile); }
    void Close(CFILE* a_pFile) override { m_LM.Close(a_pFile); }

    CLoadManager& m_LM;
    bool m_bRaced = false;
    std::uint32_t m_nRacer = 0;
};

}  // namespace

TEST_F(QueueTest, TwoOpensOfOneNameLeaveNoBlockHeld)
{
    const auto content = TestBytes(300, 17);
    WriteData(WORLD, content);
    RacingOpen racing(*m_pLM);
    ORVSetPreloadHook(&racing);
    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    ASSERT_TRUE(racing.m_bRaced);
    EXPECT_EQ(nRequest, racing.m_nRacer);
    EXPECT_EQ(m_pLM->GetReqCount(), 1);
    EXPECT_EQ(Step(nRequest), STEP_FINISH);

    // The request is not held: the game's one Cfopen gets it, and its Cfclose frees the block.
    CFILE* pFile = Cfopen(WORLD.c_str(), "rb");
    ASSERT_EQ(pFile->Type, FT_BUFFER);
    EXPECT_EQ(ReadAll(pFile), content);
    Cfclose(pFile);
    EXPECT_EQ(m_pLM->GetUsed(), 0);
    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(m_pLM->GetReqCount(), 0);
    ORVSetPreloadHook(m_pLM.get());
}

TEST_F(QueueTest, LoaderFailureIsThrownByCfopen)
{
    WriteData(WORLD, TestBytes(1000, 11));
    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    // The file shrinks after the request opened it.
    std::filesystem::resize_file(DataPath(WORLD), 10);
    const std::uint32_t nOpened = Opened;
    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(Step(nRequest), STEP_FAILED);
    EXPECT_EQ(Opened.load(), nOpened - 1);
    EXPECT_EQ(m_pLM->GetUsed(), 0);
    EXPECT_EQ(m_pLM->IsBusy(), 0);
    EXPECT_EQ(m_pLM->IsComplete(nRequest), 1);

    const auto messages = SystemErrorMessages([&] { (void)Cfopen(WORLD.c_str(), "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "File Read Error : " + DataPath(WORLD).string() + " (1000 x 1 bytes)");
    // Reported once; the file itself opens afterwards.
    CFilePtr pFile(Cfopen(WORLD.c_str(), "rb"));
    EXPECT_EQ(pFile->Type, FT_FILE);
    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(m_pLM->GetReqCount(), 0);
}

TEST_F(QueueTest, AllocFailureOnTheLoaderMarksTheRequestFailed)
{
    UseArena(1);
    WriteData(WORLD, TestBytes(1000, 12));
    const std::uint32_t nRequest = m_pLM->Open(WORLD.c_str());
    // Never happens through Open alone: the arena shrank under it.
    m_pLM->GetLoadInfo(nRequest)->nSize = 2000;
    EXPECT_EQ(RunPasses(), 1);
    EXPECT_EQ(Step(nRequest), STEP_FAILED);
    const auto messages = SystemErrorMessages([&] { (void)Cfopen(WORLD.c_str(), "rb"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], "Buffer Alloc Failed 0 2000\n");
}

TEST_F(QueueTest, WritingOpenOfAReservedNameOpensTheFile)
{
    WriteData(WORLD, TestBytes(10, 13));
    m_pLM->Open(WORLD.c_str());
    RunPasses();
    CFILE* pFile = Cfopen(WORLD.c_str(), "r+b");
    EXPECT_EQ(pFile->Type, FT_FILE);
    const std::uint8_t byte = 1;
    EXPECT_EQ(Cfwrite(&byte, 1, 1, pFile), 1u);
    Cfclose(pFile);
    CFilePtr pBuffer(Cfopen(WORLD.c_str(), "rb"));
    EXPECT_EQ(pBuffer->Type, FT_BUFFER);
}

TEST_F(QueueTest, PackMemberIsLoadedAlone)
{
    const auto first = TestBytes(700, 14);
    const auto second = TestBytes(900, 15);
    datagen::WritePack(Work(), "Txrs", "Txrs.dat", {{"0001.txr", first}, {"0002.txr", second}});
    const std::uint32_t nRequest = m_pLM->Open(0, 2);
    RunPasses();
    EXPECT_EQ(Step(nRequest), STEP_FINISH);
    CFilePtr pFile(Cfopen("Txrs\\0002.txr", "rb"));
    EXPECT_EQ(pFile->Type, FT_BUFFER);
    EXPECT_EQ(ReadAll(pFile.get()), second);
}

TEST_F(QueueTest, DestructorReleasesEveryRequest)
{
    UseArena(64);
    WriteData("Map\\0001.wrd", TestBytes(30 * KB, 6));
    WriteData("Map\\0002.wrd", TestBytes(40 * KB, 7));
    const std::uint32_t nOpened = Opened;
    m_pLM->Open("Map\\0001.wrd");
    m_pLM->Open("Map\\0002.wrd");
    RunPasses();  // the first loads, the second waits with its stream open
    EXPECT_EQ(Opened.load(), nOpened + 1);
    UseArena(64);
    EXPECT_EQ(Opened.load(), nOpened);
}
