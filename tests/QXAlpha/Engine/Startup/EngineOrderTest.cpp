// Start-up and shut-down in their order, seen from outside: what exists whenever the volumes reach
// the sound system, an atlas is made or deleted, or the clock is read for the seed. The object
// manager's loader is kept
// busy all the while (and the preloader's thread runs), so that the thread sanitizer sees
// shut-down meet a loader in the middle of a read.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

// What exists at one moment.
struct Snapshot {
    std::string strCall;
    bool bManager = false;
    int32_t bLoader = 0;
    int32_t nAtlases = -1;
    bool bFirstTable = false;  // the sprite sets' slots, made first and destroyed first
    bool bLastTable = false;   // the background pictures' slots, made last and destroyed last
    int nCursors = 0;
    bool bEvent = false;
    bool bData = false;
    bool bMusic = false;
    int32_t nRequests = 0;
};

bool operator==(const Snapshot& a, const Snapshot& b)
{
    return a.bManager == b.bManager && a.bLoader == b.bLoader && a.nAtlases == b.nAtlases &&
           a.bFirstTable == b.bFirstTable && a.bLastTable == b.bLastTable && a.nCursors == b.nCursors &&
           a.bEvent == b.bEvent && a.bData == b.bData && a.bMusic == b.bMusic;
}

std::ostream& operator<<(std::ostream& a_rOut, const Snapshot& s)
{
    return a_rOut << s.strCall << ": manager " << s.bManager << " loader " << s.bLoader << " atlases " << s.nAtlases
                  << " tables " << s.bFirstTable << s.bLastTable << " cursors " << s.nCursors << " event " << s.bEvent
                  << " data " << s.bData << " music " << s.bMusic;
}

// A table has slots from its InitObjSlot to its DestroyObjSlot; before, there is no table at all.
template <class F>
bool HasSlots(F a_SlotCount)
{
    try {
        return a_SlotCount() > 0;
    } catch (const AssertionFailedException&) {
        return false;
    }
}

Snapshot Take(const char* a_szCall)
{
    Snapshot s;
    s.strCall = a_szCall;
    s.bManager = g_pOM != nullptr;
    if (s.bManager) {
        s.bLoader = g_pOM->IsRunning();
        s.nAtlases = g_pOM->GetTSlotBufferCount();
        s.bFirstTable = HasSlots([] { return g_pOM->ObjSlotObs2()->GetSlotCount(); });
        s.bLastTable = HasSlots([] { return g_pOM->ObjSlotBgr()->GetSlotCount(); });
        s.nRequests = g_pOM->GetRequestCount();
    }
    for (QXVObsObj* pCursor : g_pMouseCursorList)
        s.nCursors += pCursor != nullptr ? 1 : 0;
    s.bEvent = g_pEvent != nullptr;
    s.bData = g_pDM != nullptr;
    s.bMusic = g_pMM != nullptr;
    return s;
}

constexpr int kRequestPictureSide = 256;
constexpr int kBusyRequests = 40;

// Keeps the loader reading: a queue of picture requests for numbers nobody creates.
void QueuePictures(int a_nFirst)
{
    for (int i = 0; i < kBusyRequests; ++i)
        g_pOM->AddRequest(QXKIND_IMAGE, a_nFirst + i, 0);
}

// Snapshots on the main thread: the preloader's and the loader's threads read the clock too.
std::vector<Snapshot> g_Snapshots;
std::thread::id g_MainThread;

void Record(const char* a_szCall)
{
    if (std::this_thread::get_id() == g_MainThread)
        g_Snapshots.push_back(Take(a_szCall));
}

uint64_t RecordingClock()
{
    Record("clock");
    return 1234;
}

class OrderOrvel : public RecordingOrvel {
public:
    void orvGenTextures(ORVsizei n, ORVuint* textures) override
    {
        RecordingOrvel::orvGenTextures(n, textures);
        Record("create");
        // The first atlas: from here the loader has work for the rest of the start-up.
        if (CountOf("orvGenTextures") == 1 && g_pOM != nullptr)
            QueuePictures(1000);
    }
    void orvDeleteTextures(ORVsizei n, const ORVuint* textures) override
    {
        RecordingOrvel::orvDeleteTextures(n, textures);
        Record("delete");
    }
};

class OrderSound : public QXSoundSystem {
public:
    void SetBgmVolume(int32_t a_nVolume) override
    {
        QXSoundSystem::SetBgmVolume(a_nVolume);
        Record("volume");
    }
};

class EngineOrderTest : public EngineTest {
protected:
    static void SetUpTestSuite()
    {
        EngineTest::SetUpTestSuite();
        datagen::WriteDataFile(
            Root(), "Txrs\\Req.bmp", 0,
            datagen::WriteBmp(datagen::PatternPicture(kRequestPictureSide, kRequestPictureSide, 24)));
    }
    void SetUp() override
    {
        g_Snapshots.clear();
        g_MainThread = std::this_thread::get_id();
        EngineTest::SetUp();
        // The game's file layer, preloader thread and all.
        ASSERT_EQ(ORVInitFile("", Root().c_str()), 1);
        SetClockSource(&RecordingClock);
    }
    void TearDown() override
    {
        SetClockSource(nullptr);
        EngineTest::TearDown();
        ORVOffFile();
        g_Snapshots.clear();
    }
    RecordingOrvel& Orvel() override { return m_OrderOrvel; }
    QXSoundSystem& Sound() override { return m_OrderSound; }

    // The snapshots of one kind of call, without their duplicates in a row.
    static std::vector<Snapshot> Distinct(const char* a_szCall)
    {
        std::vector<Snapshot> result;
        for (const Snapshot& s : g_Snapshots)
            if (s.strCall == a_szCall && (result.empty() || !(result.back() == s)))
                result.push_back(s);
        return result;
    }

    OrderOrvel m_OrderOrvel;
    OrderSound m_OrderSound;
};

Snapshot Expect(const char* a_szCall, bool a_bManager, int32_t a_bLoader, int32_t a_nAtlases, bool a_bTables,
                int a_nCursors, bool a_bEvent, bool a_bData)
{
    Snapshot s;
    s.strCall = a_szCall;
    s.bManager = a_bManager;
    s.bLoader = a_bLoader;
    s.nAtlases = a_nAtlases;
    s.bFirstTable = a_bTables;
    s.bLastTable = a_bTables;
    s.nCursors = a_nCursors;
    s.bEvent = a_bEvent;
    s.bData = a_bData;
    return s;
}

TEST_F(EngineOrderTest, StartUpAndShutDownRunInTheirOrderWhileTheLoaderReads)
{
    InitializeEngine();
    // The volumes go to the sound system once the manager runs, before its tables.
    EXPECT_EQ(Distinct("volume"), (std::vector<Snapshot>{Expect("volume", true, 1, 0, false, 0, false, false)}));
    // Atlases are made one after another on a running manager with all its tables.
    const std::vector<Snapshot> creates = Distinct("create");
    ASSERT_EQ(m_OrderOrvel.CountOf("orvGenTextures"), 187u);
    ASSERT_EQ(creates.size(), 187u);
    for (size_t i = 0; i < creates.size(); ++i)
        EXPECT_EQ(creates[i], Expect("create", true, 1, static_cast<int32_t>(i), true, 0, false, false)) << i;
    // The seed is taken once every atlas exists, before the cursors, the event object and the data.
    EXPECT_EQ(Distinct("clock"), (std::vector<Snapshot>{Expect("clock", true, 1, 187, true, 0, false, false)}));
    EXPECT_TRUE(g_pMouseCursor != nullptr && g_pEvent != nullptr && g_pDM != nullptr && g_pMM != nullptr);

    // Shut-down meets a loader with work queued and, most likely, a read under way.
    QueuePictures(2000);
    EXPECT_GT(g_pOM->GetRequestCount(), 0);
    g_Snapshots.clear();
    TerminateEngine();
    // Every atlas goes after the loader has stopped and dropped its requests, after the music
    // manager, the cursors and the slot tables, and before the event object and the data manager.
    const std::vector<Snapshot> deletes = Distinct("delete");
    ASSERT_EQ(m_OrderOrvel.CountOf("orvDeleteTextures"), 187u);
    ASSERT_FALSE(deletes.empty());
    for (const Snapshot& s : deletes) {
        EXPECT_EQ(s, Expect("delete", true, 0, s.nAtlases, false, 0, true, true));
        EXPECT_EQ(s.nRequests, 0);
    }
    EXPECT_EQ(g_pOM, nullptr);
    EXPECT_EQ(g_pEvent, nullptr);
    EXPECT_EQ(g_pDM, nullptr);
    EXPECT_EQ(g_pMM, nullptr);
    EXPECT_EQ(m_OrderOrvel.LiveTextures(), 0u);
}

}  // namespace
