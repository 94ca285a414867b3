// Voices (a stream per holder) and movies (one open movie shared by all holders).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Media/MovieWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

class VoiceKindTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        UseRecordingSoundLayer();
        ASSERT_EQ(m_pSystem->Init(0), 1);
        g_pSoundSystem = m_pSystem.get();
        // Whatever Init logged is dropped here, so the logs compared in the tests hold calls made
        // by the voices alone.
        g_Fake.Log.clear();
        // Ten different values in a row, so a filter value read from the wrong place shows: index
        // 0 must give 5 and index 9 must give 14.
        const int32_t values[10] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        WriteLoose(Work(), "SVD/0003.svd", datagen::MakeSvd(4242, 2, values, {1, 2, 3}));
    }
    void TearDown() override
    {
        // The shut-down test has already destroyed the table, hence the check. The table goes
        // while the sound system is still running, because closing a copy's stream also frees its
        // channel there.
        if (g_pOM->ObjSlotVoc()->IsInitialized())
            g_pOM->DestroyObjSlotVoc();
        m_pSystem->Shutdown();
        g_pSoundSystem = nullptr;
        // The real layer comes back after Shutdown, so the calls Shutdown makes still reach the
        // recording one.
        UseRealSoundLayer();
        ObjectsTest::TearDown();
    }

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
};

TEST_F(VoiceKindTest, EveryHolderStreamsOnItsOwnChannel)
{
    QXVocObj* pFirst = g_pOM->CreateVocObj(3, 1);
    // The header is read once: the copy takes it from the slot's record.
    std::filesystem::remove(Work() / "SVD/0003.svd");
    QXVocObj* pSecond = g_pOM->CreateVocObj(3, 1);
    EXPECT_EQ(pFirst->nHeader, 4242u);
    EXPECT_EQ(pFirst->nFilter, 2);
    EXPECT_EQ(pFirst->FilterValues[9], 14);
    EXPECT_EQ(pSecond->nFilter, 2);
    EXPECT_EQ(pSecond->FilterValues[0], 5);
    EXPECT_EQ(pFirst->ChannelID, 0);
    EXPECT_EQ(pSecond->ChannelID, 1);
    EXPECT_EQ(g_Fake.Calls("AIL_open_stream"), (std::vector<std::string>{"AIL_open_stream driver SVD\\0003.mp3 0",
                                                                         "AIL_open_stream driver SVD\\0003.mp3 0"}));
    // The slot's record keeps its stream until the last holder is done; a copy's goes with it.
    g_pOM->ReleaseVocObj(pFirst);
    // pFirst is the slot's record and pSecond still counts as a holder, so this release lowers the
    // count and closes nothing.
    EXPECT_TRUE(g_Fake.Calls("AIL_close_stream").empty());
    g_pOM->ReleaseVocObj(pSecond);
    // One release closes both: the copy's own stream m1 first, then m0, because the count has now
    // reached zero.
    EXPECT_EQ(g_Fake.Calls("AIL_close_stream"),
              (std::vector<std::string>{"AIL_close_stream m1", "AIL_close_stream m0"}));
    EXPECT_EQ(m_pSystem->AllocStream(), 0);  // both channels free again
}

// Holders that still have their voices at shut-down: the copy's stream closes with the table.
TEST_F(VoiceKindTest, ShutDownClosesTheStreamOfACopyStillHeld)
{
    // The first create fills the slot's record on channel 0, the second makes a copy on channel 1.
    // Neither is released, so both are still held when the table is destroyed.
    g_pOM->CreateVocObj(3, 1);
    g_pOM->CreateVocObj(3, 1);
    g_pOM->DestroyObjSlotVoc();
    EXPECT_EQ(g_Fake.Calls("AIL_close_stream"), (std::vector<std::string>{"AIL_close_stream m1"}));
    EXPECT_EQ(m_pSystem->AllocStream(), 1) << "the copy's channel is free again, the slot's still held";
}

TEST_F(VoiceKindTest, ThirdHolderFindsNoStream)
{
    QXVocObj* pFirst = g_pOM->CreateVocObj(3, 1);
    QXVocObj* pSecond = g_pOM->CreateVocObj(3, 1);
    // The two holders have used up the streams, so the allocation yields -1 and the create stops
    // at its assertion, whose text FailedAssertion hands back.
    EXPECT_EQ(FailedAssertion([] { g_pOM->CreateVocObj(3, 1); }), "channel != -1");
    g_pOM->ReleaseVocObj(pSecond);
    g_pOM->ReleaseVocObj(pFirst);
}

class MovieKindTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        g_pMovieSystem = m_pSystem.get();
        ASSERT_EQ(m_pSystem->Init(), 1);
        datagen::MovieDesc desc;
        desc.nWidth = 64;
        desc.nHeight = 48;
        desc.nFrames = 3;
        WriteLoose(Work(), "Mov/0002.BMC", datagen::MakeMovie(desc, datagen::ColorPerSecond({0x204060}, 10)));
    }
    void TearDown() override
    {
        // The table is destroyed before the movie system pointer is cleared, so a movie still open
        // at that point closes with its system in place.
        if (g_pOM->ObjSlotMov()->IsInitialized())
            g_pOM->DestroyObjSlotMov();
        g_pMovieSystem = nullptr;
        ObjectsTest::TearDown();
    }

    std::unique_ptr<QXMovieSystem> m_pSystem = std::make_unique<QXMovieSystem>();
};

// F_GETFD fails with -1 on a descriptor that is not open, and a negative handle, such as a copy's
// -1, counts as closed without asking. The answer holds as long as no other file has been opened
// under the same number.
bool IsOpen(int a_hFile)
{
    return a_hFile >= 0 && ::fcntl(a_hFile, F_GETFD) != -1;
}

TEST_F(MovieKindTest, HoldersShareOneMovieClosedByTheLast)
{
    QXMovObj* pFirst = g_pOM->CreateMovObj(2, 0);
    ASSERT_NE(pFirst->pChannel, nullptr);
    // Kept as a plain number, so the descriptor can still be tested after pFirst has been
    // released.
    const int hFile = pFirst->hFile;
    EXPECT_TRUE(IsOpen(hFile));
    QXMovObj* pCopy = g_pOM->CreateMovObj(2, 0);
    QXMovObj* pThird = g_pOM->CreateMovObj(2, 0);
    EXPECT_EQ(pCopy->pChannel, pFirst->pChannel);
    EXPECT_EQ(pCopy->hFile, -1);  // only the slot's record owns the file
    g_pOM->ReleaseMovObj(pCopy);
    g_pOM->ReleaseMovObj(pFirst);  // the slot's record first, with a copy still out
    EXPECT_TRUE(IsOpen(hFile));
    EXPECT_NE(pThird->pChannel, nullptr);
    g_pOM->ReleaseMovObj(pThird);
    EXPECT_FALSE(IsOpen(hFile));
    // The slot's record stays readable after the last release, with its channel cleared.
    EXPECT_EQ(g_pOM->SlotObjMov(0)->pChannel, nullptr);
}

}  // namespace
