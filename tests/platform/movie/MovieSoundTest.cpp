// A movie's sound track heard through the sound layer's device (the wave writer).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/movie/Bink.h"
#include "platform/sound/Mss.h"
#include "tests/support/SoundTestSupport.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Media/MovieWriter.h"

namespace {

// Plays a generated movie through the sound layer and judges its track by the loudness of the wave
// output. The sound system is chosen before the movie is opened, and the output is read only after
// the device is shut down.
class MovieSoundTest : public ::testing::Test {
protected:
    void SetUp() override { StartSound(); }
    // Repeats PlayMovie's own shutdown, and covers a test that stops before playing.
    void TearDown() override { AIL_shutdown(); }

    // Plays a one-second movie with a tone to its end, then closes the device; what it wrote.
    StereoSamples PlayMovie()
    {
        datagen::MovieDesc fixture;
        fixture.nWidth = 64;
        fixture.nHeight = 48;
        fixture.nFrameRate = 10;
        fixture.nFrames = 10;
        fixture.fToneHz = 440.0;
        const auto path = m_Temp.Path() / "0001.BMC";
        datagen::WriteFileBytes(path, datagen::MakeMovie(fixture, datagen::ColorPerSecond({0x404040}, 10)));
        const int hFile = ::open(path.c_str(), O_RDONLY);
        // An EXPECT, since gtest's ASSERT macros cannot stand in a function that returns a value;
        // the null check below therefore guards the playing.
        EXPECT_GE(hFile, 0);
        HBINK h = BinkOpen(hFile, BINKFILEHANDLE);
        EXPECT_NE(h, nullptr) << BinkGetError();
        if (h != nullptr) {
            // FrameNum counts from 1 and wraps after the last frame, so it never goes beyond
            // Frames. Of the 10 frames, 1 to 9 are played and the loop stops on reaching 10.
            while (h->FrameNum < h->Frames) {
                BinkDoFrame(h);
                while (BinkWait(h))
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                BinkNextFrame(h);
            }
            BinkClosing(h);
            BinkClose(h);
        }
        ::close(hFile);
        AIL_shutdown();
        return ReadWaveOutput();
    }

    TempDir m_Temp;
};

TEST_F(MovieSoundTest, SoundTrackIsHeardWhileTheMoviePlays)
{
    ASSERT_EQ(BinkSetSoundSystem(BinkOpenDirectSound, 0), 1);
    const StereoSamples out = PlayMovie();
    EXPECT_GT(Rms(out.Left), 1000.0);
    EXPECT_GT(Rms(out.Right), 1000.0);
}

TEST_F(MovieSoundTest, WithoutASoundSystemTheMovieIsSilent)
{
    EXPECT_EQ(BinkSetSoundSystem(nullptr, 0), 0);
    const StereoSamples out = PlayMovie();
    EXPECT_LT(Rms(out.Left), 10.0);
}

}  // namespace
