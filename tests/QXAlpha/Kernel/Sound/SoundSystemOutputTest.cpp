// The sound system on the real sound library, heard through OpenAL Soft's wave writer.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

// Plays a generated MP3 voice through the whole sound system and measures how much of it reaches
// the wave output. The fixture calls WaveFolder and selects the real library before a test calls
// Init. The output is read only after Shutdown, and TearDown shuts down again for a test that
// stopped early.
constexpr int kRate = 44100;

class SoundSystemOutputTest : public FileLayerTest {
protected:
    void SetUp() override
    {
        FileLayerTest::SetUp();
        WaveFolder();
        UseRealSoundLayer();
    }
    void TearDown() override
    {
        if (m_pSystem != nullptr)
            m_pSystem->Shutdown();
        FileLayerTest::TearDown();
    }

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
};

TEST_F(SoundSystemOutputTest, VoicePlaysToItsLastSample)
{
    // 1.1 seconds of tone; the file's last read through the callbacks is a short one, long enough
    // that losing it would be heard.
    constexpr int kFrames = kRate + kRate / 10;
    const std::vector<uint8_t> mp3 = datagen::MakeMp3(datagen::MakeTone(kFrames, 1, kRate, 440.0, 0.5), 1, kRate);
    ASSERT_GT(mp3.size() % 4096, 1500u);
    const int32_t values[10] = {};
    WriteLoose(Work(), "Voice/0001.svd", datagen::MakeSvd(7, QX_FILTER_NONE, values, mp3));

    ASSERT_EQ(m_pSystem->Init(0), 1);
    const int32_t nChannel = m_pSystem->AllocStream();
    ASSERT_EQ(nChannel, 0);
    m_pSystem->OpenStream(nChannel, "Voice\\0001.mp3");
    EXPECT_NEAR(m_pSystem->GetStreamLength(nChannel), 1100, 60);
    // Loop count 1 plays the voice once, and the last argument turns on automatic servicing, so
    // the wait below need not call ServiceStream.
    m_pSystem->PlayStream(nChannel, 1, 1);
    m_pSystem->SetStreamFilter(nChannel, QX_FILTER_NONE, values);
    m_pSystem->SetStreamVolume(nChannel, 100);
    ASSERT_TRUE(WaitFor([&] { return m_pSystem->IsStreamPlaying(nChannel) == 0; }));
    // A voice that ran to its end is neither playing nor stopped.
    EXPECT_EQ(m_pSystem->IsStreamStopped(nChannel), 0);
    m_pSystem->CloseStream(nChannel);
    m_pSystem->FreeStream(nChannel);
    m_pSystem->Shutdown();

    const StereoSamples out = ReadWaveOutput();
    // 1.1 seconds are 48510 frames; the tolerance is one MP3 frame of 1152 samples.
    EXPECT_NEAR(static_cast<double>(SoundingLength(out.Left, 300)), kFrames, 1152.0);
}

}  // namespace
