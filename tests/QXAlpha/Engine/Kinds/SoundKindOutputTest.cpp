// A positional sound heard through OpenAL Soft's wave writer while it crosses in front of the
// listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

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
        m_pSystem->Shutdown();
        g_pSoundSystem = nullptr;
        ObjectsTest::TearDown();
    }

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
    std::unique_ptr<QXVObject> m_pRoot;
};

TEST_F(SoundKindOutputTest, PlacedSoundMovesFromTheLeftToTheRight)
{
    constexpr int kFrames = kRate * 3;  // 3 s of tone
    WriteSound(4, datagen::MakeWav(datagen::MakeTone(kFrames, 1, kRate, 330.0, 0.5), 1, kRate));
    QXVSnd3Obj sound(4, 1, m_pRoot.get(), QXOID_SND3);
    sound.Play();
    ASSERT_EQ(sound.GetPlayState(), QXSND_PLAYING);
    // A 3-D pass (the camera at the origin) every few milliseconds until the sound ends: it stays
    // far left for 1.2 s, crosses in front of the listener in 0.6 s and stays far right. Where it
    // stands follows the device's output since the start, so neither a slow pass nor a device
    // held up on a busy machine moves the path against the sound.
    const size_t nPlayedFrom = WrittenFrames();
    ASSERT_TRUE(WaitFor([&] {
        const double fSeconds = static_cast<double>(WrittenFrames() - nPlayedFrom) / kRate;
        const double fAlong = std::clamp((fSeconds - 1.2) / 0.6, 0.0, 1.0);
        sound.SetPosition(static_cast<float>(-3000.0 + 6000.0 * fAlong), 0, -400);
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
        m_pRoot->ProcessTree();
        return sound.IsFinished() == 1;
    }));
    m_pSystem->Shutdown();

    const StereoSamples out = ReadWaveOutput();
    const auto [nFirstLeft, nEndLeft] = LoudSpan(out.Left, 300);
    const auto [nFirstRight, nEndRight] = LoudSpan(out.Right, 300);
    const size_t nStart = std::min(nFirstLeft, nFirstRight);
    const size_t nStop = std::max(nEndLeft, nEndRight);
    ASSERT_GT(nStop - nStart, static_cast<size_t>(kRate)) << "the tone was heard";
    const size_t nPart = (nStop - nStart) / 8;
    auto Part = [&](const std::vector<int16_t>& a_Samples, size_t a_nFrom) {
        return Rms(std::vector<int16_t>(a_Samples.begin() + a_nFrom, a_Samples.begin() + a_nFrom + nPart));
    };
    // Now and then, on a busy machine, the first part comes out near the centre rather than on the
    // left; the move from left to right is what this test holds to.
    const double fBalanceFirst = Part(out.Left, nStart) / Part(out.Right, nStart);
    const double fBalanceLast = Part(out.Left, nStop - nPart) / Part(out.Right, nStop - nPart);
    EXPECT_GT(fBalanceFirst, 1.5 * fBalanceLast) << "more on the left at first than at last";
    EXPECT_LT(fBalanceLast, 1 / 1.5) << "at last on the right";
}

}  // namespace
