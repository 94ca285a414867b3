// Placed sounds on four speakers: the wave writer in quad tells what is ahead of the listener
// from what is behind (a process of its own, since the layout is chosen once per process).
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/sound/Mss.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

constexpr int kRate = 44100;

struct DirectionCase {
    const char* szName;
    float fZ;  // the sound library's z: ahead of the listener is positive
    bool bAhead;
};

std::ostream& operator<<(std::ostream& a_Out, const DirectionCase& a_Case)
{
    return a_Out << a_Case.szName;
}

class SurroundTest : public ::testing::TestWithParam<DirectionCase> {
protected:
    void SetUp() override
    {
        SetWaveChannels("quad");
        m_Session = StartSound();
    }
    void TearDown() override { AIL_shutdown(); }

    SoundSession m_Session;
};

TEST_P(SurroundTest, IsHeardFromItsSideOfTheListener)
{
    const std::vector<uint8_t> wav = datagen::MakeWav(datagen::MakeTone(kRate / 4, 1, kRate, 440.0, 0.5), 1, kRate);
    H3DSAMPLE hSample = AIL_allocate_3D_sample_handle(m_Session.hProvider);
    ASSERT_NE(hSample, nullptr);
    ASSERT_EQ(AIL_set_3D_sample_file(hSample, wav.data()), 1) << AIL_last_error();
    AIL_set_3D_sample_distances(hSample, 20000.0f, 400.0f);
    AIL_set_3D_position(hSample, 0.0f, 0.0f, GetParam().fZ);
    AIL_start_3D_sample(hSample);
    ASSERT_TRUE(WaitFor([&] { return AIL_3D_sample_status(hSample) == SMP_DONE; }));
    AIL_shutdown();

    const std::vector<std::vector<int16_t>> channels = ReadWaveChannels();
    ASSERT_EQ(channels.size(), 4u);
    const double fFront = Rms(channels[0]) + Rms(channels[1]);
    const double fBack = Rms(channels[2]) + Rms(channels[3]);
    ASSERT_GT(fFront + fBack, 100.0) << "nothing was heard";
    if (GetParam().bAhead)
        EXPECT_GT(fFront, 2.0 * fBack) << fFront << " in front, " << fBack << " behind";
    else
        EXPECT_GT(fBack, 2.0 * fFront) << fFront << " in front, " << fBack << " behind";
}

INSTANTIATE_TEST_SUITE_P(Directions, SurroundTest,
                         ::testing::Values(DirectionCase{"Ahead", 1000.0f, true},
                                           DirectionCase{"Behind", -1000.0f, false}),
                         [](const auto& a_Info) { return std::string(a_Info.param.szName); });

}  // namespace
