// Music and sound effects on sample channels: play states, volumes, channels, one-shot forms and
// the placing of positional sounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Kinds/KindsTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

using Lines = std::vector<std::string>;

using MusicKindTest = SoundKindsTest;
using EffectKindTest = SoundKindsTest;

// Play hands the channel the stored percent as it is: 80, not 80% of the user volume 80, which
// would be 64. SetVolume on a playing object does scale by the user volume, so 50 becomes 50 * 80
// / 100 = 40, while GetVolume keeps reporting the unscaled 50.
TEST_F(MusicKindTest, PlaysAtItsStoredPercentAndSetVolumeScalesByTheUserVolume)
{
    m_pSystem->SetBgmVolume(80);
    m_pSystem->SetBgmCurrent(80);
    QXVBGMObj music(1, 3, m_pRoot.get(), QXOID_BGM);
    EXPECT_EQ(music.GetVolume(), 80);
    EXPECT_EQ(music.GetPlayState(), QXSND_IDLE);
    EXPECT_EQ(music.IsClosed(), 1);
    EXPECT_EQ(CountCalls("AIL_set_sample_volume"), 0u) << "an idle object only stores the percent";

    music.Play();
    EXPECT_EQ(music.GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(music.IsClosed(), 0);
    EXPECT_EQ(CountCalls("AIL_set_named_sample_file"), 1u);
    EXPECT_NE(g_Fake.Calls("AIL_set_named_sample_file")[0].find(".mp3 4 "), std::string::npos);
    // The loop count is the second constructor argument, 3 here, and reaches the channel during
    // Play.
    EXPECT_EQ(LastValue("AIL_set_sample_loop_count"), 3);
    EXPECT_EQ(LastValue("AIL_set_sample_volume"), QXSoundVolume(80));

    music.SetVolume(50);
    EXPECT_EQ(music.GetVolume(), 50);
    EXPECT_EQ(LastValue("AIL_set_sample_volume"), QXSoundVolume(40));
}

// The object holds a channel just between Play and Stop. Stop has to do three things together:
// stop the sample, return the channel to the sound system, and forget its number, or a later Play
// could act on a channel that belongs to another sound.
TEST_F(MusicKindTest, StopActsOnlyOnAPlayingObjectAndGivesTheChannelBack)
{
    QXVBGMObj music(1, 1, m_pRoot.get(), QXOID_BGM);
    music.Stop();
    EXPECT_EQ(g_Fake.Log, Lines{}) << "stopping an idle object does nothing";

    music.Play();
    // Kept in a local because Stop resets GetChannel to -1, and the number is still needed
    // afterwards to see that the system's own record of the channel is free.
    const int32_t nChannel = music.GetChannel();
    ASSERT_NE(nChannel, -1);
    EXPECT_EQ(m_pSystem->GetSample(nChannel)->bUsed, 1);
    music.Stop();
    EXPECT_EQ(music.GetPlayState(), QXSND_IDLE);
    EXPECT_EQ(music.GetChannel(), -1);
    // With no channel held the status reads 1, the value for "not running"; a channel that reports
    // SMP_PLAYING gives 0, as the next test shows.
    EXPECT_EQ(music.GetChannelStatus(), 1);
    EXPECT_EQ(CountCalls("AIL_stop_sample"), 1u);
    EXPECT_EQ(m_pSystem->GetSample(nChannel)->bUsed, 0);
}

// A second Play keeps the channel and its opened file and just starts the sample again, so the
// start count rises to 2 while the file count stays at 1.
TEST_F(MusicKindTest, PlayOnPlayingMusicStartsTheSameChannelAgain)
{
    QXVBGMObj music(1, 1, m_pRoot.get(), QXOID_BGM);
    music.Play();
    const int32_t nChannel = music.GetChannel();
    g_Fake.nSampleStatus = SMP_PLAYING;
    EXPECT_EQ(music.GetChannelStatus(), 0);
    music.Play();
    EXPECT_EQ(music.GetChannel(), nChannel);
    EXPECT_EQ(CountCalls("AIL_start_sample"), 2u);
    EXPECT_EQ(CountCalls("AIL_set_named_sample_file"), 1u) << "not opened again";
}

TEST_F(MusicKindTest, PanReachesTheChannelOnlyWhileOneIsHeld)
{
    QXVBGMObj music(1, 1, m_pRoot.get(), QXOID_BGM);
    // This pan has no channel to go to, so no library call results. The same value is set again
    // after Play, since the test makes no claim that Play passes an earlier pan on.
    music.SetPan(30);
    EXPECT_EQ(CountCalls("AIL_set_sample_pan"), 0u);
    music.Play();
    music.SetPan(30);
    EXPECT_EQ(LastValue("AIL_set_sample_pan"), QXSoundPan(30));
}

// The fake layer's nSampleStatus stands for the library's answer about a channel. The object
// learns of an end by polling it in ProcessTree, so each status change below needs a tree pass
// before the play state can follow.
TEST_F(EffectKindTest, FinishedSoundGivesItsChannelBackAndReplaysOnANewOne)
{
    QXVSndObj sound(2, 1, m_pRoot.get(), QXOID_SND);
    sound.Play();
    // Remembered because the finished object gives the number up, and the rest of the test is
    // about who holds that channel next.
    const int32_t nFirst = sound.GetChannel();
    g_Fake.nSampleStatus = SMP_PLAYING;
    m_pRoot->ProcessTree();
    EXPECT_EQ(sound.GetPlayState(), QXSND_PLAYING);
    g_Fake.nSampleStatus = SMP_DONE;
    m_pRoot->ProcessTree();
    EXPECT_EQ(sound.IsFinished(), 1);
    EXPECT_EQ(sound.IsClosed(), 1);
    EXPECT_EQ(m_pSystem->GetSample3D(nFirst)->bUsed, 0);

    // Another sound takes the freed channel; the finished one plays again on a channel of its own.
    QXVSndObj other(2, 1, m_pRoot.get(), QXOID_SND);
    // The status is still SMP_DONE here, but no tree pass follows, so neither sound is taken for
    // finished while the channels are compared.
    other.Play();
    EXPECT_EQ(other.GetChannel(), nFirst);
    sound.Play();
    EXPECT_EQ(sound.GetPlayState(), QXSND_PLAYING);
    EXPECT_NE(sound.GetChannel(), -1);
    EXPECT_NE(sound.GetChannel(), nFirst);
}

TEST_F(EffectKindTest, SoundStartsAtTheListenerBeforeItsVolume)
{
    m_pSystem->SetEffectCurrent(70);
    QXVSndObj sound(2, 2, m_pRoot.get(), QXOID_SND);
    // Drops whatever was logged so far, so that the order collected below comes from Play alone.
    g_Fake.Log.clear();
    sound.Play();
    std::vector<std::string> order;
    for (const std::string& strLine : g_Fake.Log) {
        const std::string strCall = strLine.substr(0, strLine.find(' '));
        // Keeps four kinds of call and ignores the others. "AIL_set_3D_position" has 19
        // characters, so its first space is at index 19; searching from 20 finds the space after
        // the channel, and what follows it is the bare coordinates, "0 0 0".
        if (strCall == "AIL_set_3D_sample_loop_count" || strCall == "AIL_set_3D_position" ||
            strCall == "AIL_set_3D_sample_volume" || strCall == "AIL_start_3D_sample")
            order.push_back(strCall == "AIL_set_3D_position" ? strLine.substr(strLine.find(' ', 20) + 1) : strCall);
    }
    EXPECT_EQ(order,
              (Lines{"AIL_set_3D_sample_loop_count", "0 0 0", "AIL_set_3D_sample_volume", "AIL_start_3D_sample"}));
    EXPECT_EQ(LastValue("AIL_set_3D_sample_volume"), QXSoundVolume(70));
}

// One-shots are created with new and never deleted here: they leave the tree by themselves. The
// root's child count is what shows that they have gone, and the pointers are not used after that
// point.
TEST_F(EffectKindTest, OneShotsGoWhenNoChannelWasFreeWhenFinishedAndOnCodeZero)
{
    std::vector<int32_t> held;
    // Takes 3-D channels until the system answers -1, so the one-shot created next cannot get one.
    // The numbers are kept so that they can be given back for the second half of the test.
    for (int32_t n = m_pSystem->AllocSample3D(); n != -1; n = m_pSystem->AllocSample3D())
        held.push_back(n);
    new QXVSndOnceObj(2, 1, -1, m_pRoot.get(), QXOID_SND_ONCE);
    EXPECT_EQ(m_pRoot->m_nChild, 1);
    m_pRoot->ProcessTree();
    EXPECT_EQ(m_pRoot->m_nChild, 0) << "no channel: gone at its first Process";
    for (int32_t n : held)
        m_pSystem->FreeSample3D(n);

    auto* pOnce = new QXVSndOnceObj(2, 1, 7, m_pRoot.get(), QXOID_SND_ONCE);
    EXPECT_EQ(pOnce->GetPlayState(), QXSND_PLAYING) << "plays from its constructor";
    EXPECT_EQ(pOnce->GetAct(), 7);
    g_Fake.nSampleStatus = SMP_PLAYING;
    m_pRoot->ProcessTree();
    EXPECT_EQ(m_pRoot->m_nChild, 1);
    g_Fake.nSampleStatus = SMP_DONE;
    m_pRoot->ProcessTree();
    EXPECT_EQ(m_pRoot->m_nChild, 0) << "finished: gone";

    auto* pMusic = new QXVBGMOnceObj(1, 1, -1, m_pRoot.get(), QXOID_BGM);
    g_Fake.nSampleStatus = SMP_PLAYING;
    // Code 5 leaves the music in place and code 0 removes it, both with 0 as the result, so the
    // child count is needed to tell them apart.
    EXPECT_EQ(m_pRoot->SendTo(pMusic, 5, 0, 0), 0);
    EXPECT_EQ(m_pRoot->m_nChild, 1);
    EXPECT_EQ(m_pRoot->SendTo(pMusic, 0, 0, 0), 0);
    EXPECT_EQ(m_pRoot->m_nChild, 0) << "code 0: gone";
    EXPECT_EQ(CountCalls("AIL_stop_sample"), 1u) << "stopped on its way out";
}

// A sprite or model kind as a one-shot positional sound sees it.
class ActParent : public QXVObject, public QXActHolder {
public:
    ActParent(QXGameObj2* a_pParent, int a_ID) : QXVObject(a_pParent, a_ID) {}
    // Reports whatever the test last put in m_nAct, which lets a test change the running act
    // between two tree passes without a real animation.
    int32_t GetCurrentAct() override { return m_nAct; }
    int32_t m_nAct = 4;
};

TEST_F(EffectKindTest, PositionalOneShotEndsWithTheActThatStartedItUnlessItFollowsNone)
{
    // Both parents are the same class and differ by ID alone. The ID matters to a sound that
    // follows an act: under 339 the act is read, while under 323 the next test gets a failed
    // assertion.
    auto* pSprite = new ActParent(m_pRoot.get(), 335);
    auto* pModel = new ActParent(m_pRoot.get(), 339);
    new QXVSnd3OnceObj(2, 1, -1, pSprite, QXOID_SND3_ONCE);
    new QXVSnd3OnceObj(2, 1, 4, pModel, QXOID_SND3_ONCE);
    g_Fake.nSampleStatus = SMP_PLAYING;
    m_pRoot->ProcessTree();
    EXPECT_EQ(pSprite->m_nChild, 1);
    EXPECT_EQ(pModel->m_nChild, 1) << "the act it started with still runs";

    // Both parents change from act 4 to act 9. The sound under pModel was given act 4, which no
    // longer matches, so it ends although its channel still reports playing; the one given -1
    // compares nothing.
    pSprite->m_nAct = 9;
    pModel->m_nAct = 9;
    m_pRoot->ProcessTree();
    EXPECT_EQ(pSprite->m_nChild, 1) << "act -1 follows no act";
    EXPECT_EQ(pModel->m_nChild, 0);
}

TEST_F(EffectKindTest, PositionalOneShotFollowingAnActUnderAnotherKindFails)
{
    auto* pOther = new ActParent(m_pRoot.get(), 323);
    new QXVSnd3OnceObj(2, 1, 4, pOther, QXOID_SND3_ONCE);
    g_Fake.nSampleStatus = SMP_PLAYING;
    // The failed expression is the literal 0, meaning the code reached a branch that asserts
    // unconditionally, not a condition that happened to be false.
    EXPECT_EQ(FailedAssertion([&] { m_pRoot->ProcessTree(); }), "0");
}

// Adds a camera to the sound fixture, because a positional sound's place is worked out from the
// matrices of a render pass, not from a process pass.
class PlacedSoundTest : public SoundKindsTest {
protected:
    void SetUp() override
    {
        SoundKindsTest::SetUp();
        // The camera stands at z = 10 looking down -z: its view moves the world 10 away.
        ORVMatrix mView;
        mView.SetTranslate(0, 0, -10);
        m_Camera.SetViewMatrix(mView);
        g_pCamera = &m_Camera;
    }
    void TearDown() override
    {
        // The global points at a member of this fixture, so it is cleared before the member goes.
        // The sound option is global as well and would otherwise stay on for later tests.
        g_pCamera = nullptr;
        SetPosSoundMode(0);
        SoundKindsTest::TearDown();
    }
    // One 3-D pass: the camera applied, then the tree drawn.
    void RenderPass()
    {
        // The identity must be loaded before the camera is applied, or the view would pile up on
        // the matrix left by the previous pass. The tree's transforms are brought up to date
        // before drawing uses them.
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_Camera.Apply();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
    }

    QXCamera m_Camera{nullptr};
};

TEST_F(PlacedSoundTest, PositionalSoundIsPlacedInCameraSpaceWhenTheOptionIsOn)
{
    m_pRoot->SetPosition(1, 0, 0);
    QXVSnd3Obj sound(2, 1, m_pRoot.get(), QXOID_SND3);
    sound.SetPosition(2, 2, 0);
    RenderPass();
    EXPECT_EQ(CountCalls("AIL_set_3D_position"), 0u) << "not playing: not placed";

    sound.Play();
    g_Fake.Log.clear();
    SetPosSoundMode(1);
    RenderPass();
    const Lines placed = g_Fake.Calls("AIL_set_3D_position");
    ASSERT_EQ(placed.size(), 1u);
    // (3, 2, 0) in the world is (3, 2, -10) before the camera, the library's z running forward.
    EXPECT_EQ(placed[0].substr(placed[0].find(' ', 20) + 1), "3 2 10");

    SetPosSoundMode(0);
    RenderPass();
    // The offset found in placed[0] also fits this line, because both calls name the same channel
    // and so share a prefix of equal length.
    EXPECT_EQ(g_Fake.Calls("AIL_set_3D_position").back().substr(placed[0].find(' ', 20) + 1), "0 0 0")
        << "with the option off the sound sits at the listener";

    sound.SetHideTime(-1);
    g_Fake.Log.clear();
    RenderPass();
    EXPECT_EQ(CountCalls("AIL_set_3D_position"), 0u) << "hidden: not placed";
}

// With a pause of 2, the first pass counts down to 1 and skips the channel check although the
// sample has already ended. The second reaches 0 and checks the channel in that same pass, so the
// sound finishes there.
TEST_F(EffectKindTest, PositionalSoundCountsDownAndWaitsWhilePaused)
{
    QXVSnd3Obj sound(2, 1, m_pRoot.get(), QXOID_SND3);
    sound.Play();
    sound.SetPauseTime(2);
    g_Fake.nSampleStatus = SMP_DONE;
    m_pRoot->ProcessTree();
    EXPECT_EQ(sound.GetPlayState(), QXSND_PLAYING) << "paused: the ended channel is not looked at";
    m_pRoot->ProcessTree();
    EXPECT_EQ(sound.GetPauseTime(), 0);
    EXPECT_EQ(sound.IsFinished(), 1);

    // The plain sound runs no countdowns.
    QXVSndObj plain(2, 1, m_pRoot.get(), QXOID_SND);
    plain.SetPauseTime(5);
    m_pRoot->ProcessTree();
    EXPECT_EQ(plain.GetPauseTime(), 5);
}

// The length claimed at offset 4 does not count the 8 bytes before the form type. An image is
// taken when claim + 8 fits the record's length: 8 + 8 = 16 fits 16, 9 + 8 = 17 does not. A record
// of 7 bytes is too short for those 8 bytes and is refused even with a claim of 0.
TEST(WaveImageTest, HeaderThatClaimsMoreThanTheDataIsUndecodable)
{
    std::vector<uint8_t> wave = {'R', 'I', 'F', 'F', 8, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    QXSndObj record;
    record.pData = wave.data();
    struct Case {
        int32_t nLength;
        uint8_t nClaimed;
        bool bTaken;
    };
    for (const Case& c : {Case{16, 8, true}, Case{16, 9, false}, Case{16, 200, false}, Case{7, 0, false}}) {
        // This is the low byte of a little-endian 32-bit field; the three bytes above it stay 0,
        // so claims up to 255 can be made this way.
        wave[4] = c.nClaimed;
        record.nDataLength = c.nLength;
        EXPECT_EQ(WaveImage(&record) != nullptr, c.bTaken) << c.nLength << " bytes claiming " << int(c.nClaimed);
    }
    // The vector owns the bytes, and the record is destroyed before it. Taking the pointer back
    // keeps the record from holding memory that is not its own when it goes.
    record.pData = nullptr;
}

}  // namespace
