// The sound system against a recording stand-in of the sound library.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/win32/Win32MessageBox.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

using Lines = std::vector<std::string>;

// Checks the exact library calls the sound system makes, by putting a recording table in place of
// the real one. A test first sets the answers in g_Fake that Init will read, then calls Start,
// which clears the log so that it holds only what the test itself causes. Message boxes land in
// g_Boxes instead of waiting for a user. In the log, s is a sample, t a 3-D sample, m a stream, p
// a provider and f a filter. Failures that end the process run in a child, where the text must
// reach standard error.
std::vector<std::string> g_Boxes;

int RecordBox(const char*, const char* a_szText, uint32_t)
{
    g_Boxes.push_back(a_szText);
    return IDOK;
}

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseRecordingSoundLayer();
        g_Boxes.clear();
        SetMessageBoxSink(&RecordBox);
    }
    // The order matters: Shutdown and the destructor run while the recording calls are still in
    // the table, so handles made by the fake do not reach the real library.
    void TearDown() override
    {
        if (m_pSystem != nullptr)
            m_pSystem->Shutdown();
        m_pSystem.reset();
        SetMessageBoxSink(nullptr);
        UseRealSoundLayer();
    }

    // Pool sizes, provider and filters are settled in Init, so answers that affect them must be
    // set before this call. The log is cleared afterwards, which drops the lines of Init.
    QXSoundSystem& Start(int32_t a_nSpeakerMode = 0)
    {
        m_pSystem = std::make_unique<QXSoundSystem>();
        EXPECT_EQ(m_pSystem->Init(a_nSpeakerMode), 1);
        g_Fake.Log.clear();
        return *m_pSystem;
    }

    std::unique_ptr<QXSoundSystem> m_pSystem;
};

// With five providers the one at index 3 is opened. Its sample limit of 30 gives 27 3-D channels,
// and the 64 mixer channels held before preference 1 is raised give 62 sample channels, two fewer,
// matching the two streams.
TEST_F(SoundSystemTest, InitStartsTheLibraryInTheOrderItNeeds)
{
    m_pSystem = std::make_unique<QXSoundSystem>();
    ASSERT_EQ(m_pSystem->Init(0), 1);
    const Lines head(g_Fake.Log.begin(), g_Fake.Log.begin() + 10);
    EXPECT_EQ(head, (Lines{"AIL_set_redist_directory .\\redist\\", "AIL_startup", "AIL_set_preference 40 1048576",
                           "AIL_set_file_callbacks", "AIL_open_digital_driver 44100 16 2 0", "AIL_open_3D_provider p3",
                           "AIL_3D_provider_attribute p3 Maximum supported samples", "AIL_set_preference 1 1024",
                           "AIL_set_3D_speaker_type p3 0", "AIL_set_3D_room_type p3 0"}));
    // 3-D pool first, then the 2-D pool; the master volume last.
    EXPECT_EQ(g_Fake.Calls("AIL_allocate_3D_sample_handle").size(), 27u);
    EXPECT_EQ(g_Fake.Calls("AIL_allocate_sample_handle").size(), 62u);
    EXPECT_EQ(g_Fake.Log.back(), "AIL_set_digital_master_volume driver 128");
    EXPECT_EQ(m_pSystem->GetMasterVolume(), 100);
    EXPECT_EQ(m_pSystem->GetMaxVolume(), 100);
    // The category volumes read -1 until a caller sets them.
    for (int32_t nValue : {m_pSystem->GetBgmCurrent(), m_pSystem->GetBgmVolume(), m_pSystem->GetVoiceCurrent(),
                           m_pSystem->GetVoiceVolume(), m_pSystem->GetEffectCurrent(), m_pSystem->GetEffectVolume()})
        EXPECT_EQ(nValue, -1);
    EXPECT_NE(g_Fake.pOpen, nullptr);
}

TEST_F(SoundSystemTest, LibraryThatDoesNotStartFailsInit)
{
    g_Fake.nStartup = 0;
    m_pSystem = std::make_unique<QXSoundSystem>();
    EXPECT_EQ(m_pSystem->Init(0), 0);
    EXPECT_TRUE(g_Fake.Calls("AIL_open_digital_driver").empty());
    EXPECT_STREQ(m_pSystem->GetLastError(), "fake error");
    // Shutdown after a failed Init touches nothing.
    g_Fake.Log.clear();
    m_pSystem->Shutdown();
    EXPECT_TRUE(g_Fake.Log.empty());
}

// The fields up to nMixerChannels are answers of the fake; the rest are what the system must make
// of them. nMixer also tells whether preference 1 is raised.
struct PoolCase {
    const char* szName;
    int nProviders;
    std::vector<int> Failing;
    S32 nMaxSamples;
    S32 nMixerChannels;
    int32_t nIndex, nMixer;
    int32_t nSound, nSound3, nStream;
};

// Lets GoogleTest print the case by its name in failure messages.
std::ostream& operator<<(std::ostream& a_Out, const PoolCase& a_Case)
{
    return a_Out << a_Case.szName;
}

class SoundPoolTest : public SoundSystemTest, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SoundPoolTest, PoolSizesFollowTheProviderThatOpened)
{
    const PoolCase& c = GetParam();
    g_Fake.nProviders = c.nProviders;
    g_Fake.FailingProviders = c.Failing;
    g_Fake.nMaxSamples = c.nMaxSamples;
    g_Fake.nMixerChannels = c.nMixerChannels;
    m_pSystem = std::make_unique<QXSoundSystem>();
    ASSERT_EQ(m_pSystem->Init(0), 1);
    EXPECT_EQ(m_pSystem->GetProvider3D().nIndex, c.nIndex);
    EXPECT_EQ(m_pSystem->GetProvider3D().nMixer, c.nMixer);
    EXPECT_EQ(m_pSystem->GetSoundChannelCount(), c.nSound);
    EXPECT_EQ(m_pSystem->GetSoundChannel3Count(), c.nSound3);
    EXPECT_EQ(m_pSystem->GetStreamChannelCount(), c.nStream);
    // The space after the 1 keeps other preferences whose numbers begin with 1 out of the count.
    EXPECT_EQ(g_Fake.Calls("AIL_set_preference 1 ").size(), c.nMixer == 1 ? 1u : 0u);
}

// With three providers index 3 does not exist, so 2 is taken, its mixer flag is 0 and just two
// sample channels are made although 64 mixer channels are reported. With ten, index 9 wins over 3.
// When 3 fails to open, 2 takes its place, and the flag and the pool sizes follow 2.
INSTANTIATE_TEST_SUITE_P(Providers, SoundPoolTest,
                         ::testing::Values(PoolCase{"MixerFlag1", 5, {}, 30, 64, 3, 1, 62, 27, 2},
                                           PoolCase{"MixerFlag0", 3, {}, 8, 64, 2, 0, 2, 2, 2},
                                           PoolCase{"TenProvidersTakeTheNinth", 10, {}, 30, 64, 9, 1, 62, 27, 2},
                                           PoolCase{"FailedOpenTriesTheNext", 5, {3}, 20, 64, 2, 0, 2, 12, 2}),
                         [](const auto& a_Info) { return std::string(a_Info.param.szName); });

// After the preferred 3 and 2 have failed, the search goes on to a provider outside the preferred
// ones, here 4.
TEST_F(SoundSystemTest, FiveProvidersSkipNineAndEightAndTryThreeFirst)
{
    g_Fake.FailingProviders = {3, 2};
    m_pSystem = std::make_unique<QXSoundSystem>();
    ASSERT_EQ(m_pSystem->Init(0), 1);
    EXPECT_EQ(g_Fake.Calls("AIL_open_3D_provider"),
              (Lines{"AIL_open_3D_provider p3", "AIL_open_3D_provider p2", "AIL_open_3D_provider p4"}));
}

using SoundSystemDeathTest = SoundSystemTest;

// Starts a system on the recording layer after a_Prepare set its answers.
template <class F>
void InitWith(F a_Prepare, int32_t a_nSpeakerMode)
{
    // Death tests match their pattern against the child's standard error, so a box swallowed by
    // RecordBox would go unseen.
    SetMessageBoxSink(nullptr);  // the box goes to standard error
    UseRecordingSoundLayer();
    a_Prepare();
    auto pSystem = std::make_unique<QXSoundSystem>();
    pSystem->Init(a_nSpeakerMode);
}

TEST_F(SoundSystemDeathTest, DeviceThatDoesNotOpenEndsTheGame)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto noDriver = [] { g_Fake.bDriverOpens = false; };
    auto noProvider = [] { g_Fake.FailingProviders = {0, 1, 2, 3, 4}; };
    auto nothing = [] {};
    EXPECT_EXIT(InitWith(noDriver, 0), ::testing::ExitedWithCode(1), "QXSS Digital Driver Open Failed!");
    EXPECT_EXIT(InitWith(noProvider, 0), ::testing::ExitedWithCode(1), "QXSS Sound Device Create Failed!");
    // Speaker modes run from 0 to 3, so 4 is the first unknown one.
    EXPECT_EXIT(InitWith(nothing, 4), ::testing::ExitedWithCode(1), "Unknown Speaker Mode");
}

TEST_F(SoundSystemDeathTest, ExitHandlerShutsTheLibraryDown)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The table's shutdown entry is replaced by one that prints. std::exit does not destroy local
    // objects, so the line cannot come from the destructor of pSystem; it has to come from what
    // runs at exit.
    EXPECT_EXIT(
        {
            UseRecordingSoundLayer();
            g_SoundCalls.AIL_shutdown = [] { std::fputs("library shut down\n", stderr); };
            auto pSystem = std::make_unique<QXSoundSystem>();
            pSystem->Init(0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "library shut down");
}

TEST_F(SoundSystemTest, SpeakerModesAndRooms)
{
    // Modes 2 and 3 are swapped on the way to the library: mode 2 becomes type 3 and mode 3
    // becomes type 2.
    const std::pair<int32_t, std::string> speakers[] = {{0, "0"}, {1, "1"}, {2, "3"}, {3, "2"}};
    for (const auto& [nMode, strType] : speakers) {
        // Shutdown sets the speaker type as well, so each round needs a fresh log for exactly one
        // such line to be found.
        UseRecordingSoundLayer();
        QXSoundSystem system;
        ASSERT_EQ(system.Init(nMode), 1);
        EXPECT_EQ(g_Fake.Calls("AIL_set_3D_speaker_type"), Lines{"AIL_set_3D_speaker_type p3 " + strType}) << nMode;
        system.Shutdown();
    }
    QXSoundSystem& system = Start();
    // Indexed by environment, giving the library's room type: environment 3 sends 16, for example.
    // GetRoomType returns the environment, not the library's number.
    const int32_t kRooms[] = {0, 2, 8, 16, 17, 15, 7, 22, 9};
    for (int32_t nEnvironment = 0; nEnvironment <= 8; ++nEnvironment) {
        g_Fake.Log.clear();
        system.SetRoomType(nEnvironment);
        EXPECT_EQ(g_Fake.Log, Lines{"AIL_set_3D_room_type p3 " + std::to_string(kRooms[nEnvironment])});
        EXPECT_EQ(system.GetRoomType(), nEnvironment);
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto unknownRoom = [&] {
        // This runs only in the child process, so the parent keeps its recording sink.
        SetMessageBoxSink(nullptr);
        system.SetRoomType(9);
    };
    EXPECT_EXIT(unknownRoom(), ::testing::ExitedWithCode(1), "Unknown Sound Environment 9");
}

TEST_F(SoundSystemTest, ShutdownReleasesEveryHandleThenClosesTheDevice)
{
    // Small pools keep the expected log short: a limit of 5 leaves two 3-D channels, and 4 mixer
    // channels leave two sample channels.
    g_Fake.nMaxSamples = 5;
    g_Fake.nMixerChannels = 4;
    QXSoundSystem& system = Start();
    system.Shutdown();
    // Sample handles go first, then the 3-D handles, which are released while their provider is
    // still open. Speaker and room type return to 0 before the provider closes, and the library
    // shuts down last. No stream was opened, so none is closed.
    EXPECT_EQ(g_Fake.Log,
              (Lines{"AIL_release_sample_handle s0", "AIL_release_sample_handle s1", "AIL_release_3D_sample_handle t0",
                     "AIL_release_3D_sample_handle t1", "AIL_set_3D_speaker_type p3 0", "AIL_set_3D_room_type p3 0",
                     "AIL_close_3D_provider p3", "AIL_shutdown"}));
    EXPECT_EQ(system.GetSoundChannelCount(), 0);
    EXPECT_EQ(system.GetSoundChannel3Count(), 0);
    EXPECT_EQ(system.GetStreamChannelCount(), 0);
}

struct LevelCase {
    int32_t nPercent;
    int nVolume;  // as the library takes it
    int nPan;
};

TEST_F(SoundSystemTest, VolumesAndPansInSinglePrecision)
{
    QXSoundSystem& system = Start();
    // Volume is percent * 128 / 100 and pan is 64 + percent * 64 / 100, both cut toward zero: 10
    // gives 12.8, so 12, and 70.4, so 70. Channel volumes are not held at zero, as -100 passes on
    // -128.
    const LevelCase cases[] = {{100, 128, 128}, {50, 64, 96}, {10, 12, 70}, {0, 0, 64}, {-100, -128, 0}};
    for (const LevelCase& c : cases) {
        g_Fake.Log.clear();
        // Different channel numbers make a mix-up between the pools visible in the log. No stream
        // is open, so its handle is logged as null; these setters do not require an open one.
        system.SetSampleVolume(3, c.nPercent);
        system.SetSample3DVolume(4, c.nPercent);
        system.SetStreamVolume(1, c.nPercent);
        system.SetSamplePan(3, c.nPercent);
        system.SetStreamPan(1, c.nPercent);
        const std::string strVolume = std::to_string(c.nVolume);
        const std::string strPan = std::to_string(c.nPan);
        EXPECT_EQ(g_Fake.Log,
                  (Lines{"AIL_set_sample_volume s3 " + strVolume, "AIL_set_3D_sample_volume t4 " + strVolume,
                         "AIL_set_stream_volume null " + strVolume, "AIL_set_sample_pan s3 " + strPan,
                         "AIL_set_stream_pan null " + strPan}))
            << c.nPercent;
    }
}

TEST_F(SoundSystemTest, MasterVolumeIsCappedAtItsMaximum)
{
    QXSoundSystem& system = Start();
    system.SetMasterVolume(150);
    EXPECT_EQ(system.GetMasterVolume(), 100);
    system.SetMasterVolume(40);
    EXPECT_EQ(system.GetMasterVolume(), 40);
    // 150 is cut to 100 before scaling, which gives 128; 40 gives 51.2, sent as 51.
    EXPECT_EQ(g_Fake.Log,
              (Lines{"AIL_set_digital_master_volume driver 128", "AIL_set_digital_master_volume driver 51"}));
}

TEST_F(SoundSystemTest, CategoryVolumesAreStoredApart)
{
    QXSoundSystem& system = Start();
    system.SetBgmCurrent(1);
    system.SetBgmVolume(2);
    system.SetVoiceCurrent(3);
    system.SetVoiceVolume(4);
    system.SetEffectCurrent(5);
    system.SetEffectVolume(6);
    // Six different values show up any two categories that share a field. Storing them makes no
    // library call.
    EXPECT_EQ((std::vector<int32_t>{system.GetBgmCurrent(), system.GetBgmVolume(), system.GetVoiceCurrent(),
                                    system.GetVoiceVolume(), system.GetEffectCurrent(), system.GetEffectVolume()}),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(g_Fake.Log.empty());
}

// The search starts at the lowest index each time, so a freed channel 0 is handed out again before
// the untouched channel 2. A full pool answers -1.
TEST_F(SoundSystemTest, SampleChannelsAreTakenFirstFreeFirst)
{
    g_Fake.nMaxSamples = 6;
    g_Fake.nMixerChannels = 4;
    QXSoundSystem& system = Start();
    ASSERT_EQ(system.GetSoundChannelCount(), 2);
    ASSERT_EQ(system.GetSoundChannel3Count(), 3);
    EXPECT_EQ(system.AllocSample(), 0);
    EXPECT_EQ(system.AllocSample(), 1);
    EXPECT_EQ(system.AllocSample(), -1);
    system.FreeSample(0);
    EXPECT_EQ(system.AllocSample(), 0);
    EXPECT_EQ(system.AllocSample3D(), 0);
    EXPECT_EQ(system.AllocSample3D(), 1);
    system.StopAndFreeSample3D(0);
    EXPECT_EQ(system.AllocSample3D(), 0);
    EXPECT_EQ(system.AllocSample3D(), 2);
    EXPECT_EQ(system.AllocSample3D(), -1);
    // Taking channels and FreeSample are bookkeeping within the system; only StopAndFreeSample3D
    // reached the library.
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_stop_3D_sample t0", "AIL_end_3D_sample t0"}));
    EXPECT_EQ(FailedAssertion([&] { system.PlaySample(2); }), "a_SoundCh >= 0 && a_SoundCh < m_nSoundChannel");
    EXPECT_EQ(FailedAssertion([&] { system.SetSampleVolume(-1, 5); }), "a_SoundCh >= 0 && a_SoundCh < m_nSoundChannel");
    EXPECT_EQ(FailedAssertion([&] { system.PlaySample3D(3); }), "a_SoundCh >= 0 && a_SoundCh < m_nSoundChannel3");
}

TEST_F(SoundSystemTest, MusicLoadsFromMemoryByKind)
{
    QXSoundSystem& system = Start();
    const char data[] = "music";
    system.InitSample(5);
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_init_sample s5", "AIL_set_sample_volume s5 2", "AIL_sample_status s5"}));
    g_Fake.Log.clear();
    // Kind 0 is loaded as .wav and kind 1 as .mp3. Kind 2 returns 1 without a library call, hence
    // two log lines for three loads. The size 6 counts the terminating zero of the text.
    EXPECT_EQ(system.LoadSample(5, 0, data, 6), 1);
    EXPECT_EQ(system.LoadSample(6, 1, data, 6), 1);
    EXPECT_EQ(system.LoadSample(7, 2, data, 6), 1);
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_set_named_sample_file s5 .wav 6 0", "AIL_set_named_sample_file s6 .mp3 6 0"}));
    g_Fake.bFileAccepted = false;
    // A refused file gives 0 and one message box, but does not free channel 8. Of the 62 channels
    // at most 61 others can be handed out, so the loop below uses up the pool and would meet 8 if
    // it were free.
    EXPECT_EQ(system.LoadSample(8, 1, data, 6), 0);
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_NE(g_Boxes[0].find("Sorry, no ASI provider available for this file type. (mp3) fake error"),
              std::string::npos);
    // The channel stays taken.
    for (int i = 0; i < 61; ++i)
        EXPECT_NE(system.AllocSample(), 8);

    // InitSample insists on a finished sample, so a playing one trips its assertion.
    g_Fake.nSampleStatus = SMP_PLAYING;
    EXPECT_EQ(FailedAssertion([&] { system.InitSample(0); }),
              "AIL_sample_status(m_pSoundChannel[ a_SoundCh ].Handle) == SMP_DONE");
    EXPECT_EQ(system.IsSamplePlaying(0), 1);
    EXPECT_EQ(system.IsSampleStopped(0), 0);
    g_Fake.nSampleStatus = SMP_STOPPED;
    EXPECT_EQ(system.IsSamplePlaying(0), 0);
    EXPECT_EQ(system.IsSampleStopped(0), 1);
}

TEST_F(SoundSystemTest, SampleRatesStepByAThousand)
{
    QXSoundSystem& system = Start();
    // The fake reports a rate of 22050, so one step up sends 23050 and one step down 21050.
    // SetSampleRate passes its value on without asking for the current rate.
    system.IncSampleRate(1);
    system.DecStreamRate(0);
    system.SetSampleRate(1, 11025);
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_sample_playback_rate s1", "AIL_set_sample_playback_rate s1 23050",
                                 "AIL_stream_playback_rate null", "AIL_set_stream_playback_rate null 21050",
                                 "AIL_set_sample_playback_rate s1 11025"}));
}

TEST_F(SoundSystemTest, EffectsGetTheirDistancesWhenLoaded)
{
    QXSoundSystem& system = Start();
    const char data[] = "RIFF";
    EXPECT_EQ(system.LoadSample3D(2, data), 1);
    // The distances are set after the file has been accepted, following a read of the present
    // ones.
    EXPECT_EQ(g_Fake.Log, (Lines{"AIL_3D_sample_status t2", "AIL_set_3D_sample_file t2", "AIL_3D_sample_distances t2",
                                 "AIL_set_3D_sample_distances t2 20000 400"}));
    g_Fake.bFileAccepted = false;
    EXPECT_EQ(system.LoadSample3D(3, data), 0);
    ASSERT_EQ(g_Boxes.size(), 1u);
    EXPECT_NE(g_Boxes[0].find("(3D) fake error"), std::string::npos);
}

TEST_F(SoundSystemTest, ThirdStreamIsRefusedAndFreeingAFreeStreamFails)
{
    QXSoundSystem& system = Start();
    EXPECT_EQ(system.AllocStream(), 0);
    EXPECT_EQ(system.AllocStream(), 1);
    EXPECT_EQ(system.AllocStream(), -1);
    system.FreeStream(0);
    // The range is checked as well as the used flag: stream 0 exists but is already free, while 2
    // lies past the two streams.
    EXPECT_EQ(FailedAssertion([&] { system.FreeStream(0); }), "pChannel->bUsed == TRUE");
    EXPECT_EQ(FailedAssertion([&] { system.FreeStream(2); }), "a_ID >= 0 && a_ID < m_nStreamChannel");
    EXPECT_EQ(system.AllocStream(), 0);
}

// OpenStream works on a channel that AllocStream never handed out; what it requires is an empty
// handle. CloseStream empties the handle again, which is why a second close asserts.
TEST_F(SoundSystemTest, StreamsOpenPlayAndClose)
{
    QXSoundSystem& system = Start();
    g_Fake.nStreamLength = 4321;
    system.OpenStream(1, "Voice\\0001.wav");
    EXPECT_EQ(FailedAssertion([&] { system.OpenStream(1, "x.wav"); }), "pStream->Handle == NULL");
    system.PlayStream(1, 2, 0);
    system.ServiceStream(1);
    system.PlayStream(1, 0, 1);
    system.ServiceStream(1);
    system.RewindStream(1);
    system.ResumeStream(1);
    EXPECT_EQ(system.GetStreamLength(1), 4321);
    system.CloseStream(1);
    EXPECT_EQ(FailedAssertion([&] { system.CloseStream(1); }), "pStream->Handle != NULL");
    // ServiceStream reaches the library only after a PlayStream whose last argument is 0; the
    // second call, under automatic servicing, leaves no line. RewindStream pauses before it sets
    // position 0, and the stream stays paused until ResumeStream.
    EXPECT_EQ(g_Fake.Log,
              (Lines{"AIL_open_stream driver Voice\\0001.wav 0", "AIL_set_stream_loop_count m0 2",
                     "AIL_start_stream m0", "AIL_auto_service_stream m0 0", "AIL_service_stream m0 0",
                     "AIL_set_stream_loop_count m0 0", "AIL_start_stream m0", "AIL_auto_service_stream m0 1",
                     "AIL_pause_stream m0 1", "AIL_set_stream_ms_position m0 0", "AIL_pause_stream m0 0",
                     "AIL_stream_ms_position m0", "AIL_close_stream m0"}));
}

// Init collects the filters, so they are set here, before a test calls Start. The list covers a
// filter to be dropped, an overlong attribute name and a filter without attributes.
class SoundFilterTest : public SoundSystemTest {
protected:
    void SetUp() override
    {
        SoundSystemTest::SetUp();
        g_Fake.Filters = {{"Echo", {"Delay", "Mix"}},
                          {"Capture Filter", {"Ignored"}},
                          {"Chorus", {"Depth"}},
                          {"Gate", {std::string(200, 'g'), "Level"}},
                          {"Flat", {}}};
    }
};

TEST_F(SoundFilterTest, CaptureFilterIsDroppedAndLongNamesAreCut)
{
    QXSoundSystem& system = Start();
    EXPECT_EQ(system.GetFilterCount(), 4);
    const int32_t values[10] = {11, 22, 33, 44, 55, 66, 77, 88, 99, 100};
    // Dropping the capture filter closes the gap in the numbering: filter 1 is Chorus with handle
    // f2, and filter 2 is Gate with f3. Attribute i takes values[i], so Chorus uses only 11 while
    // Gate uses 11 and 22. The 200-letter name is cut to 127, and each value set is followed by a
    // read of that attribute.
    system.SetStreamFilter(0, 1, values);
    system.SetStreamFilter(0, 2, values);
    EXPECT_EQ(g_Fake.Log,
              (Lines{"AIL_set_stream_processor null 1 f2", "AIL_set_filter_stream_preference null Depth 11",
                     "AIL_filter_stream_attribute null Depth", "AIL_set_stream_processor null 1 f3",
                     "AIL_set_filter_stream_preference null " + std::string(127, 'g') + " 11",
                     "AIL_filter_stream_attribute null " + std::string(127, 'g'),
                     "AIL_set_filter_stream_preference null Level 22", "AIL_filter_stream_attribute null Level"}));
}

TEST_F(SoundFilterTest, EighteenRemovesTheFilterWhateverTheCount)
{
    QXSoundSystem& system = Start();
    system.OpenStream(0, "a.wav");
    g_Fake.Log.clear();
    const int32_t values[10] = {};
    // QX_FILTER_NONE is handled ahead of the range check, which would otherwise refuse it with
    // only four filters present.
    system.SetStreamFilter(0, QX_FILTER_NONE, values);
    EXPECT_EQ(g_Fake.Log, Lines{"AIL_set_stream_processor m0 1 none"});
    // A number equal to the count names no filter.
    EXPECT_EQ(FailedAssertion([&] { system.SetStreamFilter(0, 4, values); }),
              "a_Filter >= 0 && a_Filter < m_nFilterProv");
    EXPECT_EQ(FailedAssertion([&] { system.SetStreamFilter(0, -1, values); }),
              "a_Filter >= 0 && a_Filter < m_nFilterProv");
    // 3 is the last valid number here and names Flat, whose handle is f4 because of the dropped
    // filter.
    system.SetStreamFilter(0, 3, values);
    EXPECT_EQ(g_Fake.Calls("AIL_set_stream_processor").back(), "AIL_set_stream_processor m0 1 f4");
    system.CloseStream(0);
}

}  // namespace
