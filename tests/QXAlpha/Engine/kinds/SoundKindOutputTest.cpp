// A positional sound heard through OpenAL Soft's wave writer while it crosses in front of the
// listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/QXVSnd3Obj.h"
#include "QXAlpha/Kernel/QXSetting.h"
#include "QXAlpha/Kernel/QXSoundSystem.h"
#include "orvel/ORVELEnums.h"
#include "platform/win32/Win32Time.h"
#include "tests/QXAlpha/Engine/objects/ObjectsTestSupport.h"
#include "tests/QXAlpha/Kernel/sound/RecordingSoundLayer.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/SoundWriter.h"

namespace {

// Plays a tone through the real sound layer while its source moves across the listener, then
// judges the wave file that was written. The fixture starts the sound system and a root object.
// The test repeats position, transform and render passes in real time, waits for the sound to
// finish and shuts the system down. Only then does it compare the loudness of the two channels in
// the first and the last quarter of the audible span.
constexpr int kRate = 44100;

class SoundKindOutputTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        WaveFolder();
        UseRealSoundLayer();
        ASSERT_EQ(m_pSystem->Init(0), 1);
        g_pSoundSystem = m_pSystem.get();
        m_pSystem->SetEffectVolume(100);
        m_pSystem->SetEffectCurrent(100);
        SetPosSoundMode(1);
        m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
    }
    void TearDown() override
    {
        m_pRoot.reset();
        SetPosSoundMode(0);
        // A test that ran to its end has already shut the system down; this call does the work
        // when an assertion left the test early.
        m_pSystem->Shutdown();
        g_pSoundSystem = nullptr;
        ObjectsTest::TearDown();
    }

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
    std::unique_ptr<QXVObject> m_pRoot;
};

TEST_F(SoundKindOutputTest, PlacedSoundMovesFromTheLeftToTheRight)
{
    constexpr int kFrames = kRate * 6 / 5;  // 1.2 s of tone
    WriteSound(4, datagen::MakeWav(datagen::MakeTone(kFrames, 1, kRate, 330.0, 0.5), 1, kRate));
    QXVSnd3Obj sound(4, 1, m_pRoot.get(), QXOID_SND3);
    sound.SetPosition(-3000, 0, -400);
    sound.Play();
    ASSERT_EQ(sound.GetPlayState(), QXSND_PLAYING);
    // One 3-D pass every 20 ms (the camera at the origin): the sound crosses from far left to far
    // right in front of the listener while it plays.
    for (int nStep = 0; nStep <= 60 && m_pSystem->IsSample3DPlaying(sound.GetChannel()); ++nStep) {
        // Step 0 is at x -3000, step 30 at 0 and step 60 at 3000: 61 passes of 20 ms take about as
        // long as the 1.2 s tone.
        sound.SetPosition(-3000.0f + 100.0f * nStep, 0, -400);
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
        Sleep(20);
    }
    ASSERT_TRUE(WaitFor([&] {
        m_pRoot->ProcessTree();
        return sound.IsFinished() == 1;
    }));
    // The file is read only after the shutdown, so that the wave writer has finished it.
    m_pSystem->Shutdown();

    const StereoSamples out = ReadWaveOutput();
    const auto [nFirstLeft, nEndLeft] = LoudSpan(out.Left, 300);
    const auto [nFirstRight, nEndRight] = LoudSpan(out.Right, 300);
    // The span runs from the first loud sample of either channel to the last of either, so silence
    // around the tone does not shift the quarters.
    const size_t nStart = std::min(nFirstLeft, nFirstRight);
    const size_t nStop = std::max(nEndLeft, nEndRight);
    ASSERT_GT(nStop - nStart, static_cast<size_t>(kRate / 2)) << "the tone was heard";
    const size_t nQuarter = (nStop - nStart) / 4;
    auto Part = [&](const std::vector<int16_t>& a_Samples, size_t a_nFrom) {
        return Rms(std::vector<int16_t>(a_Samples.begin() + a_nFrom, a_Samples.begin() + a_nFrom + nQuarter));
    };
    EXPECT_GT(Part(out.Left, nStart), 1.5 * Part(out.Right, nStart)) << "at first on the left";
    EXPECT_GT(Part(out.Right, nStop - nQuarter), 1.5 * Part(out.Left, nStop - nQuarter)) << "at last on the right";
}

}  // namespace
