// The decoder on sound data whose frames change their channels or rate part-way: MP3 is a run of
// frames that each state their own, and voices, samples and movie sound all decode here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sound/SoundDecoder.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

constexpr double kToneHz = 440.0;

// Half a second of the tone as MP3 in a_nChannels at a_nRate.
std::vector<uint8_t> ToneMp3(int a_nChannels, int a_nRate)
{
    return datagen::MakeMp3(datagen::MakeTone(a_nRate / 2, a_nChannels, a_nRate, kToneHz, 0.5), a_nChannels, a_nRate);
}

std::vector<uint8_t> Joined(std::vector<uint8_t> a_First, const std::vector<uint8_t>& a_Second)
{
    a_First.insert(a_First.end(), a_Second.begin(), a_Second.end());
    return a_First;
}

// Upward zero crossings of one channel between two frames, per second at a_nRate.
double ToneHz(const std::vector<int16_t>& a_Samples, int a_nChannels, int a_nChannel, size_t a_nFirst, size_t a_nEnd,
              int a_nRate)
{
    int nCrossings = 0;
    for (size_t i = a_nFirst + 1; i < a_nEnd; ++i) {
        const int16_t nBefore = a_Samples[(i - 1) * a_nChannels + a_nChannel];
        const int16_t nNow = a_Samples[i * a_nChannels + a_nChannel];
        if (nBefore < 0 && nNow >= 0)
            ++nCrossings;
    }
    return nCrossings * static_cast<double>(a_nRate) / static_cast<double>(a_nEnd - a_nFirst);
}

struct ChangeCase {
    const char* szName;
    std::vector<uint8_t> (*pMake)();
    const char* szFormat;
};

std::ostream& operator<<(std::ostream& a_Out, const ChangeCase& a_Case)
{
    return a_Out << a_Case.szName;
}

class SoundDecoderChangeTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SoundDecoderChangeTest, EveryFrameComesOutInTheDecodersLayoutAndRate)
{
    const ChangeCase& c = GetParam();
    const std::vector<uint8_t> bytes = c.pMake();
    std::string strError;
    auto pDecoder =
        SoundDecoder::Open(std::make_unique<MemoryReader>(bytes.data(), bytes.size()), c.szFormat, strError);
    ASSERT_NE(pDecoder, nullptr) << strError;
    // The layout and rate the decoder settles on when it opens (one of the two halves').
    const int nChannels = pDecoder->Channels();
    const int nRate = pDecoder->Rate();
    ASSERT_TRUE(nChannels == 1 || nChannels == 2) << nChannels;

    std::vector<int16_t> samples;
    std::vector<int16_t> block(4096 * 2);
    for (int nRead; (nRead = pDecoder->Read(block.data(), 4096)) > 0;)
        samples.insert(samples.end(), block.begin(), block.begin() + static_cast<long>(nRead) * nChannels);
    const size_t nFrames = samples.size() / static_cast<size_t>(nChannels);

    // Two halves of half a second each, whatever rate each was stored at; the encoder adds its
    // delay and pads to whole MP3 frames, well under a tenth of a second a half.
    EXPECT_GE(nFrames, static_cast<size_t>(nRate));
    EXPECT_LE(nFrames, static_cast<size_t>(nRate) * 6 / 5);
    // The decoder's state carries over the join, so a few frames after it are not the tone.
    const auto nSecond = static_cast<size_t>(nRate);
    for (int nChannel = 0; nChannel < nChannels; ++nChannel) {
        SCOPED_TRACE("channel " + std::to_string(nChannel));
        EXPECT_NEAR(ToneHz(samples, nChannels, nChannel, nSecond / 10, nSecond * 4 / 10, nRate), kToneHz, 10.0)
            << "the first half";
        EXPECT_NEAR(ToneHz(samples, nChannels, nChannel, nSecond * 7 / 10, nSecond, nRate), kToneHz, 10.0)
            << "the second half";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SoundDecoderChangeTest,
    ::testing::Values(
        ChangeCase{"StereoThenMono", [] { return Joined(ToneMp3(2, 44100), ToneMp3(1, 44100)); }, "mp3"},
        ChangeCase{"MonoThenStereo", [] { return Joined(ToneMp3(1, 44100), ToneMp3(2, 44100)); }, "mp3"},
        ChangeCase{"RateFalls", [] { return Joined(ToneMp3(1, 44100), ToneMp3(1, 22050)); }, "mp3"},
        ChangeCase{"RateRisesAndStereoToMono", [] { return Joined(ToneMp3(2, 32000), ToneMp3(1, 48000)); }, "mp3"},
        // A wave image holding MP3, as a 3-D sample is handed over.
        ChangeCase{"WaveOfMp3StereoThenMono",
                   [] { return datagen::MakeMp3Wav(Joined(ToneMp3(2, 44100), ToneMp3(1, 44100)), 2, 44100); }, "wav"}),
    [](const auto& a_Info) { return std::string(a_Info.param.szName); });

TEST(SoundDecoderTest, ThreeDimensionalVoicesTakeTheirSoundInOneChannel)
{
    // Left and right differ: the mono sound carries both.
    std::vector<int16_t> samples = datagen::MakeTone(22050, 2, 22050, kToneHz, 0.5);
    for (size_t i = 1; i < samples.size(); i += 2)
        samples[i] = 0;
    const std::vector<uint8_t> wav = datagen::MakeWav(samples, 2, 22050);
    std::string strError;
    auto pDecoder = SoundDecoder::Open(std::make_unique<MemoryReader>(wav.data(), wav.size()), "wav", strError);
    ASSERT_NE(pDecoder, nullptr) << strError;
    pDecoder->LimitChannels(1);
    EXPECT_EQ(pDecoder->Channels(), 1);
    std::vector<int16_t> mono(22050);
    ASSERT_EQ(pDecoder->Read(mono.data(), 22050), 22050);
    EXPECT_NEAR(ToneHz(mono, 1, 0, 0, mono.size(), 22050), kToneHz, 5.0);
    int nPeak = 0;
    for (int16_t n : mono)
        nPeak = std::max(nPeak, std::abs(static_cast<int>(n)));
    EXPECT_GT(nPeak, 4000) << "the left channel is in the mix";
}

}  // namespace
