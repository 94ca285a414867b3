// The layer's answers to the game's start-up, and its streams under load from two threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>

#include "platform/sound/Mss.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

constexpr int kRate = 44100;

class SoundLayerTest : public ::testing::Test {
protected:
    // Each test gets its own driver and provider in m_Session. TearDown runs even after a failed
    // ASSERT, so a test may return early without leaving the layer running for the next one.
    void SetUp() override { m_Session = StartSound(); }
    void TearDown() override { AIL_shutdown(); }

    // Writes a mono 440 Hz tone; a_nFrames counts at kRate, so kRate / 2 is half a second. The
    // global g_nSkipBytes is cleared because the MP3 data starts at the first byte, with no header
    // for the open callback to skip.
    std::filesystem::path WriteMp3(const char* a_szName, int a_nFrames)
    {
        const std::filesystem::path path = WaveFolder() / a_szName;
        datagen::WriteFileBytes(path, datagen::MakeMp3(datagen::MakeTone(a_nFrames, 1, kRate, 440.0, 0.5), 1, kRate));
        g_nSkipBytes = 0;
        return path;
    }

    SoundSession m_Session;
};

TEST(SoundStartupTest, ProvidersPreferenceAndFiltersGiveTheGamesPoolSizes)
{
    WaveFolder();
    // The cursor starts at HPROENUM_FIRST and is advanced by each call until the enumeration
    // returns 0. No driver has been opened by this test at this point.
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER hProvider = 0;
    char* szName = nullptr;
    std::vector<HPROVIDER> providers;
    while (AIL_enumerate_3D_providers(&next, &hProvider, &szName)) {
        ASSERT_NE(szName, nullptr);
        providers.push_back(hProvider);
    }
    // An ASSERT, because providers[3] is read just below and would be out of range with fewer than
    // four.
    ASSERT_GE(providers.size(), 4u);
    S32 nMaxSamples = 0;
    AIL_3D_provider_attribute(providers[3], AIL_MAX_SAMPLES_ATTRIBUTE, &nMaxSamples);
    EXPECT_GT(nMaxSamples - 3, 0);

    // The call returns the value it replaces: first the default of 64, then the 1024 set a moment
    // ago.
    EXPECT_EQ(AIL_set_preference(DIG_MIXER_CHANNELS, 1024), 64);
    EXPECT_EQ(AIL_set_preference(DIG_MIXER_CHANNELS, 1024), 1024);

    // The cursor was used up by the provider loop, so it has to be reset before it can walk the
    // filters.
    next = HPROENUM_FIRST;
    int nFilters = 0;
    HPROVIDER hFilter = 0;
    while (AIL_enumerate_filters(&next, &hFilter, &szName)) {
        EXPECT_NE(hFilter, 0u);
        HINTENUM attribute = HINTENUM_FIRST;
        RIB_INTERFACE_ENTRY entry{};
        EXPECT_TRUE(AIL_enumerate_filter_sample_attributes(hFilter, &attribute, &entry));
        EXPECT_NE(entry.entry_name, nullptr);
        ++nFilters;
    }
    // Filter number 18 is "none" to the game.
    EXPECT_EQ(nFilters, 18);
    AIL_shutdown();
    // Shutting down again (as the exit handler does) and starting over work.
    AIL_shutdown();
    // Getting 64 again, not 1024, shows that shutdown puts the preference back to its default.
    EXPECT_EQ(AIL_set_preference(DIG_MIXER_CHANNELS, 1024), 64);
    AIL_shutdown();
}

TEST(SoundStartupTest, ProviderNeedsTheDriverAndShutdownClosesIt)
{
    WaveFolder();
    ASSERT_EQ(AIL_startup(), 1);
    // The same provider handle is refused here and accepted below; the open digital driver is what
    // makes the difference.
    EXPECT_NE(AIL_open_3D_provider(4), M3D_NOERR);
    HDIGDRIVER hDriver = AIL_open_digital_driver(44100, 16, 2, 0);
    ASSERT_NE(hDriver, nullptr) << AIL_last_error();
    // Only one driver may be open at a time: the second open gives null and leaves an error text.
    EXPECT_EQ(AIL_open_digital_driver(44100, 16, 2, 0), nullptr);
    EXPECT_STRNE(AIL_last_error(), "");
    EXPECT_EQ(AIL_open_3D_provider(4), M3D_NOERR);
    EXPECT_EQ(AIL_open_3D_provider(99), M3D_NOTINIT);
    ASSERT_NE(AIL_allocate_3D_sample_handle(4), nullptr);
    AIL_shutdown();
    EXPECT_EQ(AIL_allocate_3D_sample_handle(4), nullptr);
    // The driver opens again after a shutdown without another AIL_startup in between.
    ASSERT_NE(AIL_open_digital_driver(44100, 16, 2, 0), nullptr) << AIL_last_error();
    AIL_shutdown();
}

TEST_F(SoundLayerTest, DataNoDecoderTakesIsRefused)
{
    const std::vector<uint8_t> junk(3000, 0x5A);
    HSAMPLE hSample = AIL_allocate_sample_handle(m_Session.hDriver);
    ASSERT_NE(hSample, nullptr);
    EXPECT_EQ(AIL_set_named_sample_file(hSample, ".mp3", junk.data(), static_cast<S32>(junk.size()), 0), 0);
    EXPECT_STRNE(AIL_last_error(), "");
    EXPECT_EQ(AIL_set_named_sample_file(hSample, ".wav", junk.data(), 0, 0), 0);
    // Starting a sample whose data was refused must leave it done, or a caller polling for its end
    // would wait for ever.
    AIL_start_sample(hSample);
    EXPECT_EQ(AIL_sample_status(hSample), SMP_DONE);

    H3DSAMPLE h3D = AIL_allocate_3D_sample_handle(m_Session.hProvider);
    ASSERT_NE(h3D, nullptr);
    EXPECT_EQ(AIL_3D_sample_status(h3D), SMP_DONE);
    // This call takes no size, so the data's own header is all the layer has to tell how far it
    // may read.
    EXPECT_EQ(AIL_set_3D_sample_file(h3D, junk.data()), 0);
    // A RIFF header whose WAV holds no sound.
    std::vector<uint8_t> riff = datagen::MakeWav({}, 1, kRate);
    // A chunk header is 8 bytes, four of name and four of size, so cutting 8 bytes removes the
    // whole empty data chunk.
    riff.resize(riff.size() - 8);  // no data chunk
    // The RIFF size excludes the first 8 bytes of the image. Writing only the low byte is enough
    // while that size stays below 256.
    riff[4] = static_cast<uint8_t>(riff.size() - 8);
    EXPECT_EQ(AIL_set_3D_sample_file(h3D, riff.data()), 0);
}

TEST_F(SoundLayerTest, SoundWithoutFramesLoopedForEverEnds)
{
    // A data chunk that is present but empty is accepted, unlike the image without one in the test
    // above.
    const std::vector<uint8_t> wav = datagen::MakeWav({}, 1, kRate);
    HSAMPLE hSample = AIL_allocate_sample_handle(m_Session.hDriver);
    ASSERT_EQ(AIL_set_named_sample_file(hSample, ".wav", wav.data(), static_cast<S32>(wav.size()), 0), 1)
        << AIL_last_error();
    // A count of 0 loops for ever. With no frames, each rewind would reach the end again at once,
    // so the layer has to end the sample itself; the status is checked right after the start, with
    // no waiting.
    AIL_set_sample_loop_count(hSample, 0);
    AIL_start_sample(hSample);
    EXPECT_EQ(AIL_sample_status(hSample), SMP_DONE);
}

TEST_F(SoundLayerTest, Sample3DReadsOnlyTheSizeItsHeaderGives)
{
    const std::vector<uint8_t> wav = datagen::MakeWav(datagen::MakeTone(1000, 1, kRate, 440.0, 0.5), 1, kRate);
    // Exactly the image, on the heap: a read past it would trip the address checker.
    std::vector<uint8_t> image(wav);
    image.shrink_to_fit();
    H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_Session.hProvider);
    ASSERT_EQ(AIL_set_3D_sample_file(hSample, image.data()), 1) << AIL_last_error();
    F32 fMax = 0.0f;
    F32 fMin = 0.0f;
    // Setter and getter both take the maximum distance first, then the minimum.
    AIL_set_3D_sample_distances(hSample, 20000.0f, 400.0f);
    AIL_3D_sample_distances(hSample, &fMax, &fMin);
    EXPECT_EQ(fMax, 20000.0f);
    EXPECT_EQ(fMin, 400.0f);
}

TEST_F(SoundLayerTest, RatesAndPositionsOfAStream)
{
    HSTREAM hStream = AIL_open_stream(m_Session.hDriver, WriteMp3("rate.mp3", kRate / 2).c_str(), 0);
    ASSERT_NE(hStream, nullptr) << AIL_last_error();
    EXPECT_EQ(AIL_stream_playback_rate(hStream), kRate);
    AIL_set_stream_playback_rate(hStream, AIL_stream_playback_rate(hStream) + 1000);
    EXPECT_EQ(AIL_stream_playback_rate(hStream), kRate + 1000);
    S32 nTotal = 0;
    // Starts at -1 so that the 0 expected below must have been written by the call.
    S32 nCurrent = -1;
    AIL_stream_ms_position(hStream, &nTotal, &nCurrent);
    // 22050 frames at 44100 per second are 500 ms; the margin leaves room for the encoder's delay
    // and padding.
    EXPECT_NEAR(nTotal, 500, 60);
    EXPECT_EQ(nCurrent, 0);
    AIL_start_stream(hStream);
    AIL_pause_stream(hStream, 1);
    EXPECT_EQ(AIL_stream_status(hStream), SMP_STOPPED);
    // The seek is made while paused, and the new position must be readable before playback
    // resumes.
    AIL_set_stream_ms_position(hStream, 250);
    AIL_stream_ms_position(hStream, nullptr, &nCurrent);
    EXPECT_NEAR(nCurrent, 250, 30);
    AIL_pause_stream(hStream, 0);
    EXPECT_EQ(AIL_stream_status(hStream), SMP_PLAYING);
    AIL_close_stream(hStream);
}

TEST_F(SoundLayerTest, StreamThatCannotBeOpenedIsNull)
{
    EXPECT_EQ(AIL_open_stream(m_Session.hDriver, (WaveFolder() / "missing.mp3").c_str(), 0), nullptr);
    EXPECT_STRNE(AIL_last_error(), "");
}

TEST_F(SoundLayerTest, FiltersAreKeptPerStream)
{
    HSTREAM hStream = AIL_open_stream(m_Session.hDriver, WriteMp3("filter.mp3", kRate / 10).c_str(), 0);
    ASSERT_NE(hStream, nullptr) << AIL_last_error();
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER hFilter = 0;
    char* szName = nullptr;
    ASSERT_TRUE(AIL_enumerate_filters(&next, &hFilter, &szName));
    // Returns the filter that was set before: 0 on this first call, and hFilter when it is removed
    // below.
    EXPECT_EQ(AIL_set_stream_processor(hStream, SP_FILTER, hFilter), 0u);
    const S32 nValue = 77;
    AIL_set_filter_stream_preference(hStream, "Mix", &nValue);
    S32 nRead = 0;
    AIL_filter_stream_attribute(hStream, "Mix", &nRead);
    EXPECT_EQ(nRead, 77);
    EXPECT_EQ(AIL_set_stream_processor(hStream, SP_FILTER, 0), hFilter);
    AIL_close_stream(hStream);
}

// A file that stops reading halfway ends its stream, and the layer goes on.
U32 g_nReadBudget = 0;

// The FILE pointer itself travels as the handle, so the other three callbacks cast it back. A
// result of 0 reports that the open failed.
U32 OpenFailing(const char* a_szName, UINTa* a_pHandle)
{
    std::FILE* pFile = std::fopen(a_szName, "rb");
    *a_pHandle = reinterpret_cast<UINTa>(pFile);
    return pFile != nullptr;
}

U32 ReadFailing(UINTa a_hFile, void* a_pBuffer, U32 a_nBytes)
{
    // A request is served in full or not at all. With 20000 left and requests of 4096, four
    // succeed and leave 3616, so the fifth gets 0. The budget is never refilled here, so rewinding
    // does not bring the data back.
    if (g_nReadBudget < a_nBytes)
        return 0;
    g_nReadBudget -= a_nBytes;
    return static_cast<U32>(std::fread(a_pBuffer, 1, a_nBytes, reinterpret_cast<std::FILE*>(a_hFile)));
}

// Seeking is not charged to the budget and keeps working after reads fail. Type 0 is from the
// start, 1 from the current position, anything else from the end; the result is the new position.
S32 SeekFailing(UINTa a_hFile, S32 a_nOffset, U32 a_nType)
{
    auto* pFile = reinterpret_cast<std::FILE*>(a_hFile);
    std::fseek(pFile, a_nOffset, a_nType == 0 ? SEEK_SET : a_nType == 1 ? SEEK_CUR : SEEK_END);
    return static_cast<S32>(std::ftell(pFile));
}

void CloseFailing(UINTa a_hFile)
{
    std::fclose(reinterpret_cast<std::FILE*>(a_hFile));
}

TEST_F(SoundLayerTest, StreamWhoseFileFailsEnds)
{
    const std::filesystem::path path = WriteMp3("failing.mp3", 3 * kRate);
    // Set before the stream is opened, since it starts at 0 and ReadFailing would refuse every
    // non-empty read.
    g_nReadBudget = 20000;
    AIL_set_file_callbacks(&OpenFailing, &CloseFailing, &SeekFailing, &ReadFailing);
    HSTREAM hStream = AIL_open_stream(m_Session.hDriver, path.c_str(), 0);
    ASSERT_NE(hStream, nullptr) << AIL_last_error();
    AIL_set_stream_loop_count(hStream, 0);  // for ever, were the file still there
    AIL_start_stream(hStream);
    AIL_auto_service_stream(hStream, 1);
    // The layer's thread meets the failed read at some later time, so the status is polled. It
    // must become done despite the endless loop count.
    EXPECT_TRUE(WaitFor([&] { return AIL_stream_status(hStream) == SMP_DONE; }));
    AIL_close_stream(hStream);
}

// The game drives the streams while the layer's thread feeds them (run under ThreadSanitizer too).
TEST_F(SoundLayerTest, StreamsDrivenWhileTheThreadFeedsThem)
{
    const std::filesystem::path path = WriteMp3("busy.mp3", kRate / 4);
    HSTREAM streams[2] = {AIL_open_stream(m_Session.hDriver, path.c_str(), 0),
                          AIL_open_stream(m_Session.hDriver, path.c_str(), 0)};
    ASSERT_NE(streams[0], nullptr) << AIL_last_error();
    ASSERT_NE(streams[1], nullptr) << AIL_last_error();
    for (HSTREAM hStream : streams) {
        AIL_set_stream_loop_count(hStream, 0);
        AIL_start_stream(hStream);
        AIL_auto_service_stream(hStream, 1);
    }
    std::atomic<bool> bStop{false};
    // Works on streams[1] only, which the loop below also drives on odd passes, so two callers
    // meet on one stream while the layer feeds it.
    std::thread other([&] {
        // A second game-side thread, so that the layer's locks are exercised from three sides.
        while (!bStop.load())
            AIL_set_stream_volume(streams[1], 64);
    });
    // Even passes drive streams[0], odd ones streams[1]. Multiples of 50 and 70 are even, so the
    // seeks (0, 50, up to 250) and the pauses (0, 70, up to 280) all fall on streams[0].
    for (int i = 0; i < 300; ++i) {
        HSTREAM hStream = streams[i % 2];
        AIL_set_stream_volume(hStream, i % 128);
        AIL_set_stream_pan(hStream, i % 128);
        S32 nCurrent = 0;
        AIL_stream_ms_position(hStream, nullptr, &nCurrent);
        if (i % 50 == 0)
            AIL_set_stream_ms_position(hStream, 0);
        if (i % 70 == 0) {
            AIL_pause_stream(hStream, 1);
            AIL_pause_stream(hStream, 0);
        }
        // Endless looping means neither stream may finish, even around a seek or pause. This must
        // stay an EXPECT: an ASSERT would return with the other thread unjoined, and destroying a
        // joinable std::thread terminates the program.
        EXPECT_NE(AIL_stream_status(hStream), SMP_DONE);
    }
    // The other thread has to be stopped and joined before the streams are closed, because it
    // keeps using streams[1] until it sees the flag.
    bStop = true;
    other.join();
    // Closed while they play.
    AIL_close_stream(streams[0]);
    AIL_close_stream(streams[1]);
}

}  // namespace
