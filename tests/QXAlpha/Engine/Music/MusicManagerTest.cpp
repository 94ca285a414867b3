// The music manager's channels: the same id changes nothing, another id replaces the music, Stop
// empties, and every channel number is checked.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

// Runs a QXMusicManager through its channel calls and checks both what it answers and which calls
// reach the sound library, as recorded in g_Fake.Log. SetUp writes the music files, builds a fresh
// manager and then empties the log, so the counts in a test come from its own calls. The children
// of the manager's visual container show whether replaced or stopped music was really deleted. The
// string below is compared word for word with the text of a failed assertion, so it has to change
// together with the manager's own check.
const char* const kChannelCheck = "a_nChannel >= 0 && a_nChannel < MAX_MUSIC_MANAGER_CHANNEL";

class MusicManagerTest : public SoundKindsTest {
protected:
    void SetUp() override
    {
        SoundKindsTest::SetUp();
        // The last byte carries the id, so the three files differ. The cast is needed because a
        // braced list does not accept a narrowing int.
        for (int32_t nID : {5, 6, 7})
            WriteMusic(nID, {0xFF, 0xFB, 0x90, static_cast<uint8_t>(nID)});
        m_pManager = std::make_unique<QXMusicManager>(nullptr, QXOID_MUSIC_MANAGER);
        // Cleared last, so that nothing logged during the set-up counts in a test.
        g_Fake.Log.clear();
    }
    void TearDown() override
    {
        // The manager goes first: deleting it stops playing music, which still needs the sound
        // system.
        m_pManager.reset();
        SoundKindsTest::TearDown();
    }

    // The music objects under the manager's visual container.
    int Objects() const { return m_pManager->GetVObject()->m_nChild; }
    // The position of the n-th logged call that starts with a_strCall; -1 when there is none.
    static long Position(const std::string& a_strCall, size_t a_nNth = 0)
    {
        // The prefix test comes before nSeen++, so only matching calls are counted. For a_nNth 1
        // the first match compares 0 with 1 and goes on, the second compares 1 with 1 and is
        // returned.
        size_t nSeen = 0;
        for (size_t i = 0; i < g_Fake.Log.size(); ++i)
            if (g_Fake.Log[i].rfind(a_strCall, 0) == 0 && nSeen++ == a_nNth)
                return static_cast<long>(i);
        return -1;
    }

    std::unique_ptr<QXMusicManager> m_pManager;
};

TEST_F(MusicManagerTest, StartsWithEveryChannelEmptyAndBelongsToNoTree)
{
    // Pins the number behind QXOID_MUSIC_MANAGER, which SetUp passes in.
    EXPECT_EQ(m_pManager->m_ID, 321);
    EXPECT_EQ(m_pManager->m_pParent, nullptr);
    for (int32_t n = 0; n < MAX_MUSIC_MANAGER_CHANNEL; ++n) {
        EXPECT_EQ(m_pManager->GetMusic(n), nullptr);
        EXPECT_EQ(m_pManager->IsUsed(n), 0);
        EXPECT_EQ(m_pManager->IsStarted(n), 0);
        EXPECT_EQ(m_pManager->GetMusicID(n), -1);
    }
}

TEST_F(MusicManagerTest, SetMusicWithTheSameIdChangesNothing)
{
    m_pManager->SetMusic(0, 5, 0);
    QXVBGMObj* pMusic = m_pManager->GetMusic(0);
    ASSERT_NE(pMusic, nullptr);
    EXPECT_EQ(pMusic->m_ID, QXOID_BGM);
    EXPECT_EQ(pMusic->m_pParent, m_pManager->GetVObject());
    EXPECT_EQ(pMusic->m_pBGMObj->nKey, 5);
    EXPECT_EQ(pMusic->GetLoopCount(), 0);
    EXPECT_EQ(pMusic->GetPlayState(), QXSND_IDLE) << "set, not started";
    EXPECT_EQ(m_pManager->IsUsed(0), 1);
    EXPECT_EQ(m_pManager->IsStarted(0), 0);
    EXPECT_EQ(m_pManager->GetMusicID(0), 5);

    // The loop count differs from the first call's 0, so a call that took effect would show as 3.
    m_pManager->SetMusic(0, 5, 3);
    EXPECT_EQ(m_pManager->GetMusic(0), pMusic);
    EXPECT_EQ(pMusic->GetLoopCount(), 0) << "the second call is not even a new loop count";
    EXPECT_EQ(Objects(), 1);
    EXPECT_EQ(g_Fake.Log, std::vector<std::string>{}) << "nothing reached the sound library";
}

TEST_F(MusicManagerTest, PlayWithTheIdASetChannelHoldsLeavesItUnstartedUntilStart)
{
    // Play only starts music that it puts on the channel itself. With the id already held it
    // returns with the music as it was, started or not.
    m_pManager->SetMusic(0, 5, 0);
    m_pManager->Play(0, 5, 0);
    EXPECT_EQ(m_pManager->IsStarted(0), 0);
    EXPECT_EQ(m_pManager->GetMusic(0)->GetPlayState(), QXSND_IDLE);
    EXPECT_EQ(CountCalls("AIL_start_sample"), 0u);

    m_pManager->Start(0);
    EXPECT_EQ(m_pManager->IsStarted(0), 1);
    EXPECT_EQ(m_pManager->GetMusic(0)->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(CountCalls("AIL_start_sample"), 1u);

    m_pManager->Start(0);
    m_pManager->Play(0, 5, 0);
    EXPECT_EQ(CountCalls("AIL_start_sample"), 1u) << "started music is not started again";
    EXPECT_EQ(Objects(), 1);
}

TEST_F(MusicManagerTest, PlayWithAnotherIdStopsAndDeletesTheOldMusicBeforeStartingTheNew)
{
    m_pManager->Play(0, 5, 2);
    ASSERT_EQ(m_pManager->GetMusic(0)->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(m_pManager->IsStarted(0), 1);

    // A different id and a different loop count, so both checks below can only be met by the new
    // music object.
    m_pManager->Play(0, 6, 1);
    QXVBGMObj* pMusic = m_pManager->GetMusic(0);
    ASSERT_NE(pMusic, nullptr);
    EXPECT_EQ(pMusic->m_pBGMObj->nKey, 6);
    EXPECT_EQ(pMusic->GetLoopCount(), 1);
    EXPECT_EQ(pMusic->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(m_pManager->GetMusicID(0), 6);
    EXPECT_EQ(m_pManager->IsStarted(0), 1);
    EXPECT_EQ(Objects(), 1) << "the music of 5 is gone";
    // One 2-D channel at a time: the old one is stopped before the new data goes on.
    const long nStop = Position("AIL_stop_sample");
    // Position answers -1 for a missing call, which would be less than any real position and let
    // the next check pass.
    ASSERT_NE(nStop, -1);
    // Index 1 is the second file handed over, that of music 6; index 0 was music 5.
    EXPECT_LT(nStop, Position("AIL_set_named_sample_file", 1));
    EXPECT_EQ(CountCalls("AIL_start_sample"), 2u);

    // SetMusic with a third id replaces it too, unstarted.
    m_pManager->SetMusic(0, 7, 0);
    EXPECT_EQ(m_pManager->GetMusic(0)->m_pBGMObj->nKey, 7);
    EXPECT_EQ(m_pManager->IsStarted(0), 0);
    // One stop for music 5, replaced by Play, and one for music 6, replaced here.
    EXPECT_EQ(CountCalls("AIL_stop_sample"), 2u);
    EXPECT_EQ(Objects(), 1);
}

TEST_F(MusicManagerTest, ChannelsAreIndependent)
{
    m_pManager->Play(0, 5, 0);
    // The same id on two channels gives two music objects, so stopping channel 0 must leave
    // channel 1 with its 5.
    m_pManager->SetMusic(1, 5, 0);
    EXPECT_NE(m_pManager->GetMusic(0), m_pManager->GetMusic(1));
    EXPECT_EQ(m_pManager->IsStarted(0), 1);
    EXPECT_EQ(m_pManager->IsStarted(1), 0);
    EXPECT_EQ(m_pManager->IsUsed(2), 0);
    m_pManager->Stop(0);
    EXPECT_EQ(m_pManager->IsUsed(0), 0);
    EXPECT_EQ(m_pManager->GetMusicID(1), 5);
}

TEST_F(MusicManagerTest, StopAllEmptiesEveryChannelAndStopOnAnEmptyChannelDoesNothing)
{
    m_pManager->Play(0, 5, 0);
    // Channel 1 is only set, so Stop(-1) meets started and unstarted music in one pass.
    m_pManager->SetMusic(1, 6, 0);
    m_pManager->Play(2, 7, 0);
    ASSERT_EQ(Objects(), 3);
    m_pManager->Stop(-1);
    for (int32_t n = 0; n < MAX_MUSIC_MANAGER_CHANNEL; ++n) {
        EXPECT_EQ(m_pManager->GetMusic(n), nullptr) << n;
        EXPECT_EQ(m_pManager->IsUsed(n), 0) << n;
        EXPECT_EQ(m_pManager->IsStarted(n), 0) << n;
        EXPECT_EQ(m_pManager->GetMusicID(n), -1) << n;
    }
    EXPECT_EQ(Objects(), 0);
    EXPECT_EQ(CountCalls("AIL_stop_sample"), 2u) << "the two playing channels; the set one held no sample";

    g_Fake.Log.clear();
    m_pManager->Stop(1);
    m_pManager->Stop(-1);
    EXPECT_EQ(g_Fake.Log, std::vector<std::string>{});

    // An emptied channel takes the same id again as new music.
    m_pManager->Play(0, 5, 0);
    EXPECT_EQ(m_pManager->IsStarted(0), 1);
    // The log was emptied above, so this is the new start alone.
    EXPECT_EQ(CountCalls("AIL_start_sample"), 1u);
}

TEST_F(MusicManagerTest, DeletingTheManagerStopsAndDeletesItsMusic)
{
    m_pManager->Play(0, 5, 0);
    m_pManager->Play(1, 6, 0);
    // Read before the reset, because the music object that knows its channel is deleted with the
    // manager.
    const int32_t nChannel = m_pManager->GetMusic(0)->GetChannel();
    ASSERT_EQ(m_pSystem->GetSample(nChannel)->bUsed, 1);
    m_pManager.reset();
    EXPECT_EQ(CountCalls("AIL_stop_sample"), 2u);
    EXPECT_EQ(m_pSystem->GetSample(nChannel)->bUsed, 0);
}

TEST_F(MusicManagerTest, MusicWithoutAFreeChannelIsSilentButCountsAsStarted)
{
    // Takes samples until AllocSample answers -1, so that Play finds none left.
    std::vector<int32_t> held;
    for (int32_t n = m_pSystem->AllocSample(); n != -1; n = m_pSystem->AllocSample())
        held.push_back(n);
    m_pManager->Play(0, 5, 0);
    // IsStarted tells that the channel was started, GetPlayState whether a sample is sounding;
    // here the two differ.
    EXPECT_EQ(m_pManager->IsStarted(0), 1);
    EXPECT_EQ(m_pManager->GetMusic(0)->GetPlayState(), QXSND_IDLE);
    EXPECT_EQ(CountCalls("AIL_start_sample"), 0u);
    // The test took these samples itself, so it has to give them back.
    for (int32_t n : held)
        m_pSystem->FreeSample(n);
}

TEST_F(MusicManagerTest, ChannelsOutsideZeroToTwoFailTheirAssertion)
{
    QXMusicManager* p = m_pManager.get();
    // 3 is one past the last channel and -1 one below the first. Stop takes -1 as all channels, so
    // its lowest bad number is -2.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"IsUsed(3)", [p] { p->IsUsed(3); }},       {"IsStarted(3)", [p] { p->IsStarted(3); }},
        {"GetMusic(-1)", [p] { p->GetMusic(-1); }}, {"SetMusic(3)", [p] { p->SetMusic(3, 5, 0); }},
        {"Play(-1)", [p] { p->Play(-1, 5, 0); }},   {"Start(3)", [p] { p->Start(3); }},
        {"Stop(3)", [p] { p->Stop(3); }},           {"Stop(-2)", [p] { p->Stop(-2); }},
    };
    for (const auto& [szName, call] : calls)
        EXPECT_EQ(FailedAssertion(call), kChannelCheck) << szName;
    // SetMusic and Play fail before they make a music object.
    EXPECT_EQ(Objects(), 0);
}

TEST_F(MusicManagerTest, StartOnAnEmptyChannelFails)
{
    // Channel 1 is in range, so the call passes the channel check and fails on the empty entry.
    EXPECT_EQ(FailedAssertion([&] { m_pManager->Start(1); }), "m_pMusic[ a_nChannel ] != NULL");
}

}  // namespace
