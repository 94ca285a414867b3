// The sound objects' stand-ins drive the sound system as the object manager's objects will.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/QXSoundObjStandIn.h"
#include "QXAlpha/Kernel/QXSoundSystem.h"
#include "tests/QXAlpha/Kernel/sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/SoundWriter.h"

namespace {

using Lines = std::vector<std::string>;

class SoundObjStandInTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        UseRecordingSoundLayer();
        g_Fake.Filters = {{"Echo", {"Delay", "Mix"}}, {"Chorus", {"Depth"}}};
        ASSERT_EQ(m_pSystem->Init(0), 1);
        g_pSoundSystem = m_pSystem.get();
        // Init's own calls are dropped, leaving the log to what the test does.
        g_Fake.Log.clear();
        const int32_t values[10] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        // The first voice test reads these back: 4242 as nValue, 0 as nFilter and 14 as
        // FilterValues[9].
        WriteLoose(Work(), "Voice/0001.svd", datagen::MakeSvd(4242, 0, values, {1, 2, 3}));
    }
    void TearDown() override
    {
        // Shutdown comes before the real layer returns, so the system closes on the layer it was
        // opened with.
        m_pSystem->Shutdown();
        g_pSoundSystem = nullptr;
        UseRealSoundLayer();
        FileLayerTest::TearDown();
    }

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
};

TEST_F(SoundObjStandInTest, VoiceLoadsPlaysWithItsFilterAndReleases)
{
    m_pSystem->SetVoiceCurrent(80);
    m_pSystem->SetVoiceVolume(90);
    QXVoiceStandIn voice;
    // The caller names the .mp3, yet the values come from the .svd of the same name.
    LoadVoiceStandIn(voice, "Voice\\0001.mp3");
    EXPECT_EQ(voice.nValue, 4242);
    EXPECT_EQ(voice.nFilter, 0);
    EXPECT_EQ(voice.FilterValues[9], 14);
    EXPECT_EQ(voice.nPercent, 80);
    EXPECT_EQ(voice.nChannel, 0);
    PlayVoiceStandIn(voice, 1);
    // From here the fake reports a playing sample, so the second play adds no further start to the
    // log. Filter 0 is Echo with two attributes, so only the first two values, 5 and 6, are set.
    g_Fake.nSampleStatus = SMP_PLAYING;
    PlayVoiceStandIn(voice, 1);  // playing already: nothing
    // The logged 57 fits 127 * 0.9 * 0.5 = 57.15 without its fraction, from the voice volume 90
    // and this 50.
    SetVoiceVolumeStandIn(voice, 50);
    ReleaseVoiceStandIn(voice);
    EXPECT_EQ(
        g_Fake.Log,
        (Lines{"AIL_open_stream driver Voice\\0001.mp3 0", "AIL_stream_status m0", "AIL_set_stream_loop_count m0 1",
               "AIL_start_stream m0", "AIL_auto_service_stream m0 1", "AIL_set_stream_processor m0 1 f0",
               "AIL_set_filter_stream_preference m0 Delay 5", "AIL_filter_stream_attribute m0 Delay",
               "AIL_set_filter_stream_preference m0 Mix 6", "AIL_filter_stream_attribute m0 Mix",
               "AIL_stream_status m0", "AIL_stream_status m0", "AIL_set_stream_volume m0 57", "AIL_close_stream m0"}));
    // Channel 0 can be allocated again, which shows that the release gave it back.
    EXPECT_EQ(m_pSystem->AllocStream(), 0);
}

TEST_F(SoundObjStandInTest, ThirdVoiceFindsNoStream)
{
    // The first two voices keep channels 0 and 1, as none is released, and the third load must
    // assert.
    QXVoiceStandIn voices[3];
    LoadVoiceStandIn(voices[0], "Voice\\0001.mp3");
    LoadVoiceStandIn(voices[1], "Voice\\0001.mp3");
    EXPECT_EQ(voices[1].nChannel, 1);
    EXPECT_EQ(FailedAssertion([&] { LoadVoiceStandIn(voices[2], "Voice\\0001.mp3"); }), "channel != -1");
}

TEST_F(SoundObjStandInTest, EffectIsPlacedInCameraSpace)
{
    PlaceEffectStandIn(2, 1.5f, 2.0f, 3.0f);
    // Only z changes sign, 3 becoming -3.
    EXPECT_EQ(g_Fake.Log, Lines{"AIL_set_3D_position t2 1.5 2 -3"});
}

using SoundObjStandInDeathTest = SoundObjStandInTest;

TEST_F(SoundObjStandInDeathTest, VoiceFileMissingOrShortEndsTheGame)
{
    // This style starts the test program anew for each child instead of only forking, so SetUp
    // runs again there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteLoose(Work(), "Voice/0002.svd", std::vector<uint8_t>(40, 0));
    QXVoiceStandIn voice;
    // 0009 was never written and 0002 holds just 40 bytes; both must exit with code 1. The dot in
    // the pattern matches the path's separator.
    EXPECT_EXIT(LoadVoiceStandIn(voice, "Voice\\0009.mp3"), ::testing::ExitedWithCode(1),
                "\\[Voice.0009.svd\\] Loading Failed!!");
    EXPECT_EXIT(LoadVoiceStandIn(voice, "Voice\\0002.mp3"), ::testing::ExitedWithCode(1),
                "\\[Voice.0002.svd\\] Loading Failed!!");
}

}  // namespace
