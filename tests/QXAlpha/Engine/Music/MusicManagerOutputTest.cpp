// What a music channel plays, heard through OpenAL Soft's wave writer: music that is only set is
// silent, and naming the music a channel holds again does not start it over.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/SoundTestSupport.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

constexpr int kRate = 44100;

class MusicManagerOutputTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        WaveFolder();
        UseRealSoundLayer();
        ASSERT_EQ(m_pSystem->Init(0), 1);
        g_pSoundSystem = m_pSystem.get();
        m_pSystem->SetBgmVolume(100);
        m_pSystem->SetBgmCurrent(100);
    }
    void TearDown() override
    {
        m_pManager.reset();
        m_pSystem->Shutdown();
        g_pSoundSystem = nullptr;
        ObjectsTest::TearDown();
    }

    std::unique_ptr<QXSoundSystem> m_pSystem = std::make_unique<QXSoundSystem>();
    std::unique_ptr<QXMusicManager> m_pManager = std::make_unique<QXMusicManager>(nullptr, QXOID_MUSIC_MANAGER);
};

TEST_F(MusicManagerOutputTest, SetMusicIsSilentUntilStartAndTheSameIdDoesNotStartItOver)
{
    WriteMusic(8, datagen::MakeMp3(datagen::MakeTone(kRate, 1, kRate, 440.0, 0.5), 1, kRate));
    m_pManager->SetMusic(0, 8, 1);
    m_pManager->Play(0, 8, 1);
    // Counted in the device's output, which a busy machine slows down with the test.
    ASSERT_TRUE(LetPlay(kRate * 6 / 10));
    m_pManager->Start(0);
    ASSERT_TRUE(LetPlay(kRate * 4 / 10));
    // Half-way through the one-second tone: a restart would stretch what is heard to 1.4 s.
    m_pManager->Play(0, 8, 1);
    m_pManager->SetMusic(0, 8, 1);
    m_pManager->Start(0);
    QXVBGMObj* pMusic = m_pManager->GetMusic(0);
    // No tick processes the manager's music; the test looks at the channel in its place.
    ASSERT_TRUE(WaitFor([&] {
        pMusic->Process();
        return pMusic->IsFinished() == 1;
    }));
    m_pManager->Stop(-1);
    m_pSystem->Shutdown();

    const StereoSamples out = ReadWaveOutput();
    const auto [nFirst, nEnd] = LoudSpan(out.Left, 300);
    ASSERT_GT(nEnd, nFirst) << "the music was heard";
    EXPECT_GT(nFirst, static_cast<size_t>(kRate * 0.45)) << "silent while only set";
    const size_t nLength = SoundingLength(out.Left, 300);
    EXPECT_GT(nLength, static_cast<size_t>(kRate * 0.9));
    EXPECT_LT(nLength, static_cast<size_t>(kRate * 1.2)) << "heard once, not started over";
}

}  // namespace
