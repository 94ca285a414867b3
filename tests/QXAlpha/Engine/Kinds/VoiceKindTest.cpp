// Voices on their records' own streams: play, stop, volumes, lengths, and what happens when both
// streams are held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

using Lines = std::vector<std::string>;
using VoiceKindTest = SoundKindsTest;

// The voice starts with the current voice volume, 80, as its stored percent. Once it plays,
// SetVolume sends the percent scaled by the user volume: 50 * 90 / 100 = 45.
TEST_F(VoiceKindTest, PlaysOnceWithItsFilterAndScalesItsVolumeByTheUserVolume)
{
    m_pSystem->SetVoiceVolume(90);
    m_pSystem->SetVoiceCurrent(80);
    QXVVocObj voice(3, 1, m_pRoot.get(), QXOID_VOC);
    ASSERT_NE(voice.m_pVocObj, nullptr);
    EXPECT_EQ(voice.GetVolume(), 80);
    voice.SetVolume(60);
    EXPECT_EQ(CountCalls("AIL_set_stream_volume"), 0u) << "not started: only stored";

    g_Fake.Log.clear();
    voice.Play();
    EXPECT_EQ(voice.GetPlayState(), QXSND_PLAYING);
    // The whole log is compared, so an extra call, a missing one or a different order fails.
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_set_stream_loop_count m0 1", "AIL_start_stream m0",
                                 "AIL_auto_service_stream m0 1", "AIL_set_stream_processor m0 1 f2",
                                 "AIL_set_filter_stream_preference m0 Gain 5", "AIL_filter_stream_attribute m0 Gain"}))
        << "no volume is set by Play";
    g_Fake.nSampleStatus = SMP_PLAYING;
    voice.Play();
    EXPECT_EQ(CountCalls("AIL_start_stream"), 1u) << "a playing voice is not started again";

    voice.SetVolume(50);
    EXPECT_EQ(LastValue("AIL_set_stream_volume"), QXSoundVolume(45));
    voice.SetPan(-20);
    EXPECT_EQ(LastValue("AIL_set_stream_pan"), QXSoundPan(-20));

    g_Fake.Log.clear();
    // Stop pauses the stream and rewinds it to 0 ms instead of giving it up, and the state becomes
    // QXSND_STOPPED, where stopped music goes back to QXSND_IDLE.
    voice.Stop();
    EXPECT_EQ(voice.GetPlayState(), QXSND_STOPPED);
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_pause_stream m0 1", "AIL_set_stream_ms_position m0 0"}));
    voice.Stop();
    EXPECT_EQ(g_Fake.Log.size(), 2u) << "a stopped voice is not stopped again";
}

// As with effects, the end is noticed by a tree pass that polls the stream's status. The finished
// voice starts its stream a second time when played again, which brings the count to 2.
TEST_F(VoiceKindTest, EndedStreamFinishesTheVoiceAndItCanPlayAgain)
{
    QXVVocObj voice(3, 1, m_pRoot.get(), QXOID_VOC);
    voice.Play();
    g_Fake.nSampleStatus = SMP_PLAYING;
    m_pRoot->ProcessTree();
    EXPECT_EQ(voice.GetPlayState(), QXSND_PLAYING);
    g_Fake.nSampleStatus = SMP_DONE;
    m_pRoot->ProcessTree();
    EXPECT_EQ(voice.GetPlayState(), QXSND_FINISHED);
    voice.SetVolume(30);
    EXPECT_EQ(CountCalls("AIL_set_stream_volume"), 0u) << "a finished voice only stores the percent";
    voice.Play();
    EXPECT_EQ(voice.GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(CountCalls("AIL_start_stream"), 2u);
}

// Frames are milliseconds * 30 / 1000 with the fraction dropped: 1499 gives 44.97 and so 44, 1534
// gives 46.02 and so 46.
TEST_F(VoiceKindTest, LengthInFramesOfAThirtiethOfASecondIsTruncated)
{
    QXVVocObj voice(3, 1, m_pRoot.get(), QXOID_VOC);
    const std::vector<std::pair<int32_t, int32_t>> cases = {{1500, 45}, {1499, 44}, {1534, 46}, {0, 0}};
    for (const auto& [nMilliseconds, nFrames] : cases) {
        g_Fake.nStreamLength = nMilliseconds;
        EXPECT_EQ(voice.GetPlayLength(), nMilliseconds);
        EXPECT_EQ(voice.GetPlayFrames(), nFrames) << nMilliseconds << " ms";
    }
}

// The first two voices take the record's two streams from their constructors. The third and fourth
// get a null m_pVocObj, and each call on such a voice must cope with that: setters and Stop do
// nothing, and the length is 0 frames.
TEST_F(VoiceKindTest, VoiceBeyondTheTwoStreamsPlaysNothingAndWarnsOnce)
{
    MessageBoxRecorder boxes;
    new QXVVocOnceObj(3, 1, -1, m_pRoot.get(), QXOID_VOC);
    auto* pSecond = new QXVVocOnceObj(3, 1, -1, m_pRoot.get(), QXOID_VOC);
    // Keeps the first two voices alive through the later tree pass; an ended stream would let them
    // finish as well.
    g_Fake.nSampleStatus = SMP_PLAYING;
    g_Fake.Log.clear();
    auto* pThird = new QXVVocOnceObj(3, 1, -1, m_pRoot.get(), QXOID_VOC);
    EXPECT_EQ(pThird->m_pVocObj, nullptr);
    EXPECT_EQ(pThird->GetPlayState(), QXSND_IDLE);
    pThird->SetVolume(40);
    pThird->SetPan(10);
    pThird->Stop();
    EXPECT_EQ(pThird->GetPlayFrames(), 0);
    new QXVVocOnceObj(3, 1, -1, m_pRoot.get(), QXOID_VOC);
    EXPECT_EQ(g_Fake.Log, Lines{}) << "neither touches a stream";
    // Two voices failed to get a stream, but a single box was shown.
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strCaption.find("Warning"), std::string::npos);

    // pThird leaves the tree in this pass and is not used after it.
    m_pRoot->ProcessTree();
    EXPECT_EQ(m_pRoot->m_nChild, 2) << "the two that got no stream are gone";
    delete pSecond;  // a copy of the record: its stream goes with it
    auto* pNext = new QXVVocOnceObj(3, 1, -1, m_pRoot.get(), QXOID_VOC);
    ASSERT_NE(pNext->m_pVocObj, nullptr) << "a freed stream serves the next voice";
    EXPECT_EQ(pNext->GetPlayState(), QXSND_PLAYING);
}

}  // namespace
