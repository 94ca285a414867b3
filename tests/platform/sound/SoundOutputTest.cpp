// What the layer plays, read back from the wave writer's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>

#include "platform/sound/Mss.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

constexpr int kRate = 44100;

class SoundOutputTest : public ::testing::Test {
protected:
    void SetUp() override { m_Session = StartSound(); }
    void TearDown() override { AIL_shutdown(); }

    // Plays the sample until it is done, then closes the device and reads what it wrote.
    StereoSamples PlayToEnd(H3DSAMPLE a_hSample)
    {
        AIL_start_sample(a_hSample);
        EXPECT_TRUE(WaitFor([&] { return AIL_sample_status(a_hSample) == SMP_DONE; }));
        AIL_shutdown();
        return ReadWaveOutput();
    }

    SoundSession m_Session;
};

struct PlacedCase {
    const char* szName;
    float fX;
    bool bLeftLouder;
    int nChannels;  // of the sample data: stereo data is placed as well
};

std::ostream& operator<<(std::ostream& a_Out, const PlacedCase& a_Case)
{
    return a_Out << a_Case.szName;
}

// A quarter second of tone as a wave image in a_nChannels.
std::vector<uint8_t> ToneWav(int a_nChannels)
{
    return datagen::MakeWav(datagen::MakeTone(kRate / 4, a_nChannels, kRate, 440.0, 0.5), a_nChannels, kRate);
}

class PlacedEffectTest : public SoundOutputTest, public ::testing::WithParamInterface<PlacedCase> {};

TEST_P(PlacedEffectTest, ComesOutLouderOnItsSide)
{
    const std::vector<uint8_t> wav = ToneWav(GetParam().nChannels);
    H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_Session.hProvider);
    ASSERT_NE(hSample, nullptr);
    ASSERT_EQ(AIL_set_3D_sample_file(hSample, wav.data()), 1) << AIL_last_error();
    AIL_set_3D_sample_distances(hSample, 20000.0f, 400.0f);
    AIL_set_3D_position(hSample, GetParam().fX, 0.0f, 0.0f);
    const StereoSamples out = PlayToEnd(hSample);
    const double fLeft = Rms(out.Left);
    const double fRight = Rms(out.Right);
    ASSERT_GT(fLeft + fRight, 100.0) << "nothing was heard";
    if (GetParam().bLeftLouder)
        EXPECT_GT(fLeft, 2.0 * fRight);
    else
        EXPECT_GT(fRight, 2.0 * fLeft);
}

INSTANTIATE_TEST_SUITE_P(Sides, PlacedEffectTest,
                         ::testing::Values(PlacedCase{"Left", -400.0f, true, 1}, PlacedCase{"Right", 400.0f, false, 1},
                                           PlacedCase{"StereoLeft", -400.0f, true, 2},
                                           PlacedCase{"StereoRight", 400.0f, false, 2}),
                         [](const auto& a_Info) { return std::string(a_Info.param.szName); });

class FalloffTest : public SoundOutputTest, public ::testing::WithParamInterface<int> {
protected:
    // The loudest sample of the left channel with the sample at (a_fX, 0, 0); a session each.
    int PeakAt(float a_fX)
    {
        const std::vector<uint8_t> wav = ToneWav(GetParam());
        H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_Session.hProvider);
        EXPECT_NE(hSample, nullptr);
        if (hSample == nullptr)
            return 0;
        EXPECT_EQ(AIL_set_3D_sample_file(hSample, wav.data()), 1) << AIL_last_error();
        AIL_set_3D_sample_distances(hSample, 20000.0f, 400.0f);
        AIL_set_3D_position(hSample, a_fX, 0.0f, 0.0f);
        const StereoSamples out = PlayToEnd(hSample);
        m_Session = StartSound();
        return Peak(out.Left);
    }
};

TEST_P(FalloffTest, TenTimesTheMinimumDistanceIsATenthAsLoud)
{
    // The game's distances: full gain up to 400, then falling as 400 / distance.
    const int nNear = PeakAt(-400.0f);
    const int nFar = PeakAt(-4000.0f);
    ASSERT_GT(nNear, 2000) << "nothing was heard";
    EXPECT_NEAR(static_cast<double>(nFar) / nNear, 0.1, 0.03) << nNear << " near, " << nFar << " far";
}

INSTANTIATE_TEST_SUITE_P(Channels, FalloffTest, ::testing::Values(1, 2),
                         [](const auto& a_Info) { return a_Info.param == 1 ? std::string("Mono") : "Stereo"; });

struct VolumeCase {
    const char* szName;
    S32 nVolume;
    bool bHeard;
};

std::ostream& operator<<(std::ostream& a_Out, const VolumeCase& a_Case)
{
    return a_Out << a_Case.szName;
}

class SampleVolumeTest : public SoundOutputTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SampleVolumeTest, VolumeZeroIsSilent)
{
    const std::vector<uint8_t> wav = datagen::MakeWav(datagen::MakeTone(kRate / 5, 2, kRate, 330.0, 0.5), 2, kRate);
    HSAMPLE hSample = AIL_allocate_sample_handle(m_Session.hDriver);
    ASSERT_NE(hSample, nullptr);
    AIL_init_sample(hSample);
    ASSERT_EQ(AIL_set_named_sample_file(hSample, ".wav", wav.data(), static_cast<S32>(wav.size()), 0), 1);
    AIL_set_sample_volume(hSample, GetParam().nVolume);
    const StereoSamples out = PlayToEnd(hSample);
    if (GetParam().bHeard) {
        EXPECT_GT(Peak(out.Left), 8000);
        EXPECT_GT(Peak(out.Right), 8000);
    } else {
        EXPECT_EQ(Peak(out.Left), 0);
        EXPECT_EQ(Peak(out.Right), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Volumes, SampleVolumeTest,
                         ::testing::Values(VolumeCase{"Zero", 0, false}, VolumeCase{"Full", 128, true}),
                         [](const auto& a_Info) { return std::string(a_Info.param.szName); });

TEST_F(SoundOutputTest, LoopCountPlaysTheSampleThatManyTimes)
{
    constexpr int kFrames = kRate / 5;
    const std::vector<uint8_t> wav = datagen::MakeWav(datagen::MakeTone(kFrames, 1, kRate, 441.0, 0.5), 1, kRate);
    HSAMPLE hSample = AIL_allocate_sample_handle(m_Session.hDriver);
    ASSERT_NE(hSample, nullptr);
    ASSERT_EQ(AIL_set_named_sample_file(hSample, ".wav", wav.data(), static_cast<S32>(wav.size()), 0), 1);
    AIL_set_sample_loop_count(hSample, 3);
    const StereoSamples out = PlayToEnd(hSample);
    EXPECT_NEAR(static_cast<double>(SoundingLength(out.Left, 200)), 3.0 * kFrames, 200.0);
}

TEST_F(SoundOutputTest, Mp3StreamPlaysToItsLastSample)
{
    // About 16 KB of MP3: the last read through the callbacks is a short one.
    constexpr int kFrames = kRate;
    const std::vector<uint8_t> mp3 = datagen::MakeMp3(datagen::MakeTone(kFrames, 1, kRate, 440.0, 0.5), 1, kRate);
    ASSERT_NE(mp3.size() % 4096, 0u);
    // The stream's data starts behind a header that the open callback skips.
    // Copied into place: gcc 12 at -O2 takes a range insert behind the header for an overflow.
    std::vector<uint8_t> file(56 + mp3.size(), 0xAB);
    std::copy(mp3.begin(), mp3.end(), file.begin() + 56);
    const std::filesystem::path path = WaveFolder() / "voice.mp3";
    datagen::WriteFileBytes(path, file);
    g_nSkipBytes = 56;

    HSTREAM hStream = AIL_open_stream(m_Session.hDriver, path.c_str(), 0);
    ASSERT_NE(hStream, nullptr) << AIL_last_error();
    S32 nTotal = 0;
    AIL_stream_ms_position(hStream, &nTotal, nullptr);
    EXPECT_NEAR(nTotal, 1000, 60);
    AIL_set_stream_loop_count(hStream, 1);
    AIL_start_stream(hStream);
    AIL_auto_service_stream(hStream, 1);
    ASSERT_TRUE(WaitFor([&] { return AIL_stream_status(hStream) == SMP_DONE; }));
    AIL_close_stream(hStream);
    AIL_shutdown();
    const StereoSamples out = ReadWaveOutput();
    // The tone's own length; the encoder adds less than one MP3 frame of near-silence around it.
    EXPECT_NEAR(static_cast<double>(SoundingLength(out.Left, 300)), kFrames, 1152.0);
}

TEST_F(SoundOutputTest, StreamServicedByTheGameOnlyPlaysWhenServiced)
{
    const std::vector<uint8_t> mp3 = datagen::MakeMp3(datagen::MakeTone(kRate / 2, 1, kRate, 440.0, 0.5), 1, kRate);
    const std::filesystem::path path = WaveFolder() / "voice2.mp3";
    datagen::WriteFileBytes(path, mp3);
    g_nSkipBytes = 0;
    HSTREAM hStream = AIL_open_stream(m_Session.hDriver, path.c_str(), 0);
    ASSERT_NE(hStream, nullptr) << AIL_last_error();
    AIL_start_stream(hStream);
    EXPECT_EQ(AIL_auto_service_stream(hStream, 0), 0);
    // Four chunks are queued at the start; without service the stream never gets further.
    ASSERT_TRUE(WaitFor([&] {
        S32 nCurrent = 0;
        AIL_stream_ms_position(hStream, nullptr, &nCurrent);
        return AIL_stream_status(hStream) == SMP_DONE || nCurrent >= 300;
    }));
    EXPECT_EQ(AIL_stream_status(hStream), SMP_PLAYING);
    ASSERT_TRUE(WaitFor([&] {
        AIL_service_stream(hStream, 0);
        return AIL_stream_status(hStream) == SMP_DONE;
    }));
    AIL_close_stream(hStream);
}

struct RoomCase {
    const char* szName;
    S32 nRoom;
    bool bTail;
};

std::ostream& operator<<(std::ostream& a_Out, const RoomCase& a_Case)
{
    return a_Out << a_Case.szName;
}

class RoomTest : public SoundOutputTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(RoomTest, ReverbRingsOnAfterTheSound)
{
    const std::vector<uint8_t> wav = datagen::MakeWav(datagen::MakeTone(kRate / 10, 1, kRate, 440.0, 0.8), 1, kRate);
    AIL_set_3D_room_type(m_Session.hProvider, GetParam().nRoom);
    H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_Session.hProvider);
    ASSERT_NE(hSample, nullptr);
    ASSERT_EQ(AIL_set_3D_sample_file(hSample, wav.data()), 1);
    AIL_set_3D_position(hSample, 0.0f, 0.0f, 0.5f);
    AIL_start_sample(hSample);
    ASSERT_TRUE(WaitFor([&] { return AIL_sample_status(hSample) == SMP_DONE; }));
    // Let a reverb ring for half a second of the device's output before it closes.
    ASSERT_TRUE(LetPlay(kRate / 2));
    AIL_shutdown();
    const StereoSamples out = ReadWaveOutput();
    // The dry tone is the loud part; what follows it is the room. The tail is measured from the
    // tone's last loud sample: a feeding thread slowed down (as under a thread checker) may let the
    // tone stall and finish later than its length after its start.
    const auto [nFirst, nEnd] = LoudSpan(out.Left, 8000);
    ASSERT_GT(nEnd, nFirst);
    ASSERT_LT(nEnd + 50, out.Left.size());
    const size_t nTailEnd = std::min(out.Left.size(), nEnd + kRate / 4);
    const std::vector<int16_t> tail(out.Left.begin() + static_cast<long>(nEnd + 50),
                                    out.Left.begin() + static_cast<long>(nTailEnd));
    if (GetParam().bTail)
        EXPECT_GT(Peak(tail), 50);
    else
        EXPECT_LT(Peak(tail), 50);
}

INSTANTIATE_TEST_SUITE_P(Rooms, RoomTest,
                         ::testing::Values(RoomCase{"None", 0, false}, RoomCase{"Cave", 8, true},
                                           RoomCase{"ConcertHall", 7, true}),
                         [](const auto& a_Info) { return std::string(a_Info.param.szName); });

}  // namespace
