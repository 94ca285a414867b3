// The field's placed sounds: made on the first tick their record is enabled, under the environment
// object, then looped, played once or played at random while idle by their repeat mode; the sound
// commands that enable and disable them.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Field/Play/FieldSoundTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr int32_t kSound = 21;
constexpr int32_t kSound2 = 22;

class PlacedSoundTest : public FieldSoundTest {
protected:
    void SetUp() override
    {
        FieldSoundTest::SetUp();
        WriteSound(kSound);
        WriteSound(kSound2);
    }
    static QXVSampleObj* SoundOf(const QXFldObjInfo& a_rObj) { return a_rObj.Temp1.GetObject<QXVSampleObj>(); }
};

TEST_F(PlacedSoundTest, ALoopingSoundIsMadeOnTheFirstTickUnderTheEnvironmentAndLoopsWithoutEnd)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{1, kSound, 0, 0, 1}, {2, kSound2, 1, 0, 1, {10, 20, 30}, {0, 0, 1.5f}}});
    dealer.Tick();
    const QXFldObjInfo& rPlain = *dealer.FindObjectData(1);
    const QXFldObjInfo& rPlaced = *dealer.FindObjectData(2);
    ASSERT_EQ(dealer.Container()->m_nChild, 2);

    // A plain record makes the listener's kind, a positional one the kind placed in the world at
    // the record's position and rotation.
    auto* pPlain = dynamic_cast<QXVSndObj*>(SoundOf(rPlain));
    ASSERT_NE(pPlain, nullptr);
    EXPECT_EQ(pPlain->m_ID, QXOID_SND);
    EXPECT_EQ(pPlain->m_pParent, dealer.Container());
    EXPECT_EQ(pPlain->m_pSndObj->nKey, kSound);
    auto* pPlaced = dynamic_cast<QXVSnd3Obj*>(SoundOf(rPlaced));
    ASSERT_NE(pPlaced, nullptr);
    EXPECT_EQ(pPlaced->m_ID, QXOID_SND3);
    EXPECT_EQ(pPlaced->m_pSndObj->nKey, kSound2);
    EXPECT_EQ(pPlaced->GetPosition(), ORVVector3(10, 20, 30));
    EXPECT_EQ(pPlaced->GetRotation(), ORVVector3(0, 0, 1.5f));
    EXPECT_EQ(rPlain.Counter, 1);
    EXPECT_EQ(rPlaced.Counter, 1);

    // Both play at once, without end (the library loops a count below 1 until stopped).
    for (const QXVSampleObj* pSnd : {static_cast<QXVSampleObj*>(pPlain), static_cast<QXVSampleObj*>(pPlaced)}) {
        EXPECT_EQ(pSnd->GetPlayState(), QXSND_PLAYING);
        EXPECT_EQ(pSnd->GetLoopCount(), -1);
    }
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 2u);
    for (const std::string& strCall : g_Fake.Calls("AIL_set_3D_sample_loop_count"))
        EXPECT_EQ(strCall.substr(strCall.rfind(' ') + 1), "-1") << strCall;

    // Playing on, nothing more is made or started.
    g_Fake.nSampleStatus = SMP_PLAYING;
    for (int i = 0; i < 20; ++i)
        dealer.Tick();
    EXPECT_EQ(dealer.Container()->m_nChild, 2);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 2u);
    EXPECT_EQ(SoundOf(rPlain), pPlain);
}

TEST_F(PlacedSoundTest, ADisabledRecordMakesNothing)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{1, kSound, 0, 0, 0}}, 5);
    for (int i = 0; i < 5; ++i)
        dealer.Tick();
    EXPECT_EQ(dealer.Container()->m_nChild, 0);
    EXPECT_TRUE(dealer.FindObjectData(1)->Temp1.IsEmpty());
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 0u);
}

TEST_F(PlacedSoundTest, AOnceSoundPlaysOnceThenDisablesItsRecordAndEnablingPlaysItAgain)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{1, kSound, 1, 1, 1}});
    const QXFldObjInfo& rObj = *dealer.FindObjectData(1);
    dealer.Tick();
    g_Fake.nSampleStatus = SMP_PLAYING;
    QXVSampleObj* pSnd = SoundOf(rObj);
    ASSERT_NE(pSnd, nullptr);
    EXPECT_EQ(pSnd->GetPlayState(), QXSND_PLAYING);
    EXPECT_EQ(pSnd->GetLoopCount(), 1);
    for (int i = 0; i < 10; ++i)
        dealer.Tick();
    EXPECT_EQ(SoundOf(rObj), pSnd) << "kept while it plays";

    // It finishes: the tree gives its channel back, the rule deletes it and disables the record.
    g_Fake.nSampleStatus = SMP_DONE;
    dealer.Tick();
    EXPECT_TRUE(rObj.Temp1.IsEmpty());
    EXPECT_EQ(rObj.Counter, 0);
    EXPECT_EQ(rObj.Block[2], 0);
    EXPECT_EQ(dealer.Container()->m_nChild, 0);
    for (int i = 0; i < 10; ++i)
        dealer.Tick();
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 1u);

    dealer.EnableSoundObject(1);
    EXPECT_EQ(rObj.Block[2], 1);
    dealer.Tick();
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 2u);
    EXPECT_EQ(dealer.Container()->m_nChild, 1);
    EXPECT_EQ(rObj.Counter, 1);
}

// Modes 2 to 6 are silent when made, then each idle tick play with a chance of 1 in 700, 550, 400,
// 250 and 100. Every play ends by the next tick (the stand-in reports the sample done), so every
// tick is idle. The generator is seeded, so the counts are fixed; the tolerance tells each chance
// from its neighbours.
TEST_F(PlacedSoundTest, RandomModesPlayWhileIdleAtTheirChance)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{2, kSound, 0, 2, 1},
                       {3, kSound, 0, 3, 1},
                       {4, kSound, 0, 4, 1},
                       {5, kSound, 0, 5, 1},
                       {6, kSound, 0, 6, 1},
                       {7, kSound, 0, 7, 1}});
    SeedRand(1234);
    dealer.Tick();
    EXPECT_EQ(dealer.Container()->m_nChild, 6);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 0u) << "silent when made";

    constexpr int kTicks = 100000;
    int nPlays[8] = {};
    for (int t = 0; t < kTicks; ++t) {
        dealer.Tick();
        for (int32_t nMode = 2; nMode <= 7; ++nMode) {
            if (SoundOf(*dealer.FindObjectData(nMode))->GetPlayState() == QXSND_PLAYING)
                ++nPlays[nMode];
        }
    }
    const int nChance[] = {0, 0, 700, 550, 400, 250, 100};
    for (int32_t nMode = 2; nMode <= 6; ++nMode) {
        const double fExpected = static_cast<double>(kTicks) / nChance[nMode];
        EXPECT_NEAR(nPlays[nMode], fExpected, fExpected * 0.1) << "mode " << nMode;
    }
    EXPECT_EQ(nPlays[7], 0) << "an unknown mode never plays";
}

TEST_F(PlacedSoundTest, DisablingDeletesTheSoundAndKeepsTheRecordSilent)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{1, kSound, 0, 0, 1}});
    dealer.Tick();
    g_Fake.nSampleStatus = SMP_PLAYING;
    ASSERT_EQ(dealer.Container()->m_nChild, 1);
    dealer.DisableSoundObject(1);
    const QXFldObjInfo& rObj = *dealer.FindObjectData(1);
    EXPECT_EQ(dealer.Container()->m_nChild, 0);
    EXPECT_TRUE(rObj.Temp1.IsEmpty());
    EXPECT_EQ(rObj.Counter, 0);
    EXPECT_EQ(rObj.Block[2], 0);
    EXPECT_EQ(CountCalls("AIL_stop_3D_sample"), 1u) << "the loop is stopped";
    for (int i = 0; i < 5; ++i)
        dealer.Tick();
    EXPECT_EQ(dealer.Container()->m_nChild, 0);
    // Disabling a record without a sound only clears its flag.
    dealer.DisableSoundObject(1);
    EXPECT_EQ(rObj.Block[2], 0);
}

// Enabling a record whose endless loop still plays must not leave the old loop running beside the
// new one.
TEST_F(PlacedSoundTest, EnablingARecordWhoseSoundStillPlaysReplacesIt)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{1, kSound, 1, 0, 1}});
    dealer.Tick();
    g_Fake.nSampleStatus = SMP_PLAYING;
    dealer.Tick();
    dealer.EnableSoundObject(1);
    g_Fake.nSampleStatus = SMP_DONE;  // the new sound takes a free channel
    dealer.Tick();
    EXPECT_EQ(dealer.Container()->m_nChild, 1);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 2u);
    EXPECT_EQ(CountCalls("AIL_stop_3D_sample"), 1u);
    EXPECT_EQ(dealer.FindObjectData(1)->Counter, 1);
}

TEST_F(PlacedSoundTest, CommandsNamingNoSoundRecordAndRecordsWithoutSoundAreFailedPreconditions)
{
    SoundFldDealer dealer;
    dealer.SetObjects({{1, -1, 0, 0, 1}}, 5);
    EXPECT_EQ(FailedAssertion([&] { dealer.EnableSoundObject(9); }), "pObj != NULL");
    EXPECT_EQ(FailedAssertion([&] { dealer.DisableSoundObject(9); }), "pObj != NULL");
    EXPECT_EQ(FailedAssertion([&] { dealer.EnableSoundObject(5); }), "pObj->Kind == QXFOT_SOUND");
    EXPECT_EQ(FailedAssertion([&] { dealer.DisableSoundObject(5); }), "pObj->Kind == QXFOT_SOUND");
    EXPECT_EQ(FailedAssertion([&] { dealer.Tick(); }), "a_pObj->FileID != -1");
}

}  // namespace
