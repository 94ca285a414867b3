// The sound, music and volume commands, on the sound library's recording stand-in.
#include <gtest/gtest.h>

#include <climits>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "tests/QXAlpha/Field/Events/FieldCommandTest.h"
#include "tests/support/AssertionText.h"

namespace {

using FieldSoundCommandTest = FieldCommandTest;

// New children go in at the head of the list, so this is the sound of the command that has just
// run. An environment without children gives null, and the cast doesn't check the kind of the
// child.
QXVSampleObj* LastSound(QXRuleObject* a_pEnvironment)
{
    return static_cast<QXVSampleObj*>(a_pEnvironment->GetVObject()->m_pChildHead);
}

TEST_F(FieldSoundCommandTest, SoundsThatRepeatForEverEndTheirCommandAtOnceAndStay)
{
    QXRuleObject* pEnvironment = m_pDealer->GetEnvironment();
    struct TCase {
        int32_t nCode;
        std::vector<int32_t> Words;
    };
    // Positional at a character or an object record, and plain; loop counts -1 and 0.
    const TCase cases[] = {{602, {kSound, kActor2, -1}}, {602, {kSound, kFarObj, 0}}, {603, {kSound, -1}}};
    // No case frees its sound, so the count grows by one with each: 1, 2, then 3 children.
    int nSounds = 0;
    for (const TCase& c : cases) {
        EXPECT_FALSE(IsLive(Start(c.nCode, c.Words))) << c.nCode;
        ++nSounds;
        EXPECT_EQ(pEnvironment->GetVObject()->m_nChild, nSounds);
        QXVSampleObj* pSnd = LastSound(pEnvironment);
        EXPECT_EQ(pSnd->GetPlayState(), QXSND_PLAYING);
        EXPECT_LE(pSnd->GetLoopCount(), 0);
        EXPECT_EQ(pSnd->m_ID, c.nCode == 602 ? QXOID_SND3 : QXOID_SND);
    }
    // Oldest last: the sound at the character, then the one at the object record.
    auto* pAtActor = static_cast<QXVObject*>(pEnvironment->GetVObject()->m_pChildTail);
    // With the newest at the head, the list runs plain sound, object sound, character sound. One
    // step back from the tail is therefore the second case.
    auto* pAtObject = static_cast<QXVObject*>(pAtActor->m_pPrevious);
    EXPECT_EQ(pAtObject->GetPosition(), ORVVector3(100, 0, 30));
    EXPECT_EQ(pAtActor->GetPosition(), Chr(kActor2)->GetLocation());
    // -1 was accepted above, so -2 is the first loop count that is refused.
    EXPECT_EQ(FailedAssertion([&] { Start(602, {kSound, kActor1, -2}); }), "nLoop > -2");
    EXPECT_EQ(FailedAssertion([&] { Start(603, {-1, 1}); }), "fileid > -1");
}

TEST_F(FieldSoundCommandTest, ASoundPlayedTwiceEndsItsCommandWhenItHasFinished)
{
    QXRuleObject* pEnvironment = m_pDealer->GetEnvironment();
    const int nSlot = Start(602, {kSound, kFarObj, 2});
    EXPECT_TRUE(IsLive(nSlot));
    g_Fake.nSampleStatus = SMP_PLAYING;
    EXPECT_EQ(TickAndCall(nSlot), 1);
    g_Fake.nSampleStatus = SMP_DONE;
    EXPECT_EQ(TickAndCall(nSlot), 0);
    EXPECT_EQ(pEnvironment->GetVObject()->m_nChild, 0) << "the finished sound went with it";
}

TEST_F(FieldSoundCommandTest, MusicNamedAgainWithoutAFadeIsLeftPlaying)
{
    g_pMM->Play(0, kMusic, 0);
    QXVBGMObj* pMusic = g_pMM->GetMusic(0);
    // 37 is a mark: music that was started afresh would be another object or would have lost this
    // volume.
    pMusic->SetVolume(37);
    EXPECT_FALSE(IsLive(Start(605, {kMusic, 0, 0})));
    EXPECT_EQ(g_pMM->GetMusic(0), pMusic);
    EXPECT_EQ(pMusic->GetVolume(), 37);
    // 605 works on channel 0 and 607 on channel 1, so the second music leaves the first alone.
    EXPECT_FALSE(IsLive(Start(607, {kMusic2, 0, 0})));
    EXPECT_EQ(g_pMM->GetMusicID(1), kMusic2);
    EXPECT_EQ(FailedAssertion([&] { Start(605, {-1, 0, 0}); }), "fileID != -1");
}

TEST_F(FieldSoundCommandTest, AMusicChangeFadesTheOldOutAndTheNewInToTheCurrentVolume)
{
    // The fade in takes its goal from this current volume, not from the volume the old music
    // happened to have.
    g_pSoundSystem->SetBgmCurrent(12);
    g_pMM->Play(0, kMusic, 0);
    g_pMM->GetMusic(0)->SetVolume(12);
    // Selector 0: six units a tick, 12 to 0 and back.
    const int nSlot = Start(605, {kMusic2, 1, 0});
    // Each entry is taken before the next call, and Start has already made the first step, so the
    // list begins at 12 - 6 = 6. The limit of 20 entries ends the loop if the command never does.
    std::vector<int32_t> volumes;
    while (IsLive(nSlot) && volumes.size() < 20) {
        // An empty channel is noted as -1, since there may be no music object to ask for a volume.
        volumes.push_back(g_pMM->IsUsed(0) != 0 ? g_pMM->GetMusic(0)->GetVolume() : -1);
        Call(nSlot);
    }
    EXPECT_FALSE(IsLive(nSlot));
    EXPECT_EQ(g_pMM->GetMusicID(0), kMusic2);
    EXPECT_EQ(g_pMM->GetMusic(0)->GetVolume(), 12);
    EXPECT_EQ(volumes.front(), 6);
    EXPECT_NE(std::find(volumes.begin(), volumes.end(), 0), volumes.end()) << "down to 0 between";

    // From an empty channel the new music only fades in.
    g_pMM->Stop(1);
    const int nIn = Start(607, {kMusic, 1, 1});
    EXPECT_EQ(g_pMM->GetMusicID(1), kMusic);
    // With nothing to fade out, the new music is in its channel after the first call, silent, and
    // has the whole way to 12 before it.
    EXPECT_EQ(g_pMM->GetMusic(1)->GetVolume(), 0);
    RunOut(nIn);
    EXPECT_EQ(g_pMM->GetMusic(1)->GetVolume(), 12);
}

TEST_F(FieldSoundCommandTest, AStopWithAFadeNeedsMusicAndAVolumeFadeOfAnEmptyChannelEndsAtOnce)
{
    // 606 stops channel 0 and 608 channel 1; both are still empty here, so a stop with a fade is
    // refused for each.
    EXPECT_EQ(FailedAssertion([&] { Start(606, {1, 0}); }), "g_pMM->IsUsed( 0 ) == TRUE");
    EXPECT_EQ(FailedAssertion([&] { Start(608, {1, 0}); }), "g_pMM->IsUsed( 1 ) == TRUE");
    EXPECT_FALSE(IsLive(Start(613, {50, 9})));

    // The percentage is taken of this volume and not of the music's own 100, which would give 50
    // instead of 40. The fade covers 60 units in 10 frames, as the frame word 9 counts one frame
    // more than it says.
    g_pSoundSystem->SetBgmVolume(80);
    g_pMM->Play(0, kMusic, 0);
    g_pMM->GetMusic(0)->SetVolume(100);
    const int nSlot = Start(613, {50, 9});  // to 80 x 50 / 100 in 10 frames
    EXPECT_EQ(RunOut(nSlot), 10);
    EXPECT_EQ(g_pMM->GetMusic(0)->GetVolume(), 40);
    const int nStop = Start(606, {1, 2});
    RunOut(nStop);
    EXPECT_EQ(g_pMM->IsUsed(0), 0);
}

TEST_F(FieldSoundCommandTest, HalfOfAVoiceVolumeOfNinetyIsFortyFive)
{
    g_pSoundSystem->SetVoiceCurrent(90);
    EXPECT_FALSE(IsLive(Start(614, {50})));
    EXPECT_EQ(m_pEvent->m_nVoiceVolume, 45);
}

TEST_F(FieldSoundCommandTest, AVoiceAtTheEventVoiceVolumeEndsAfterItsLengthInFrames)
{
    g_pSoundSystem->SetVoiceCurrent(90);
    // 614 has to come first: it leaves 90 x 50 / 100 = 45 in the event object, and the voice that
    // 604 starts takes its volume from there.
    Start(614, {50});
    g_Fake.nStreamLength = 1000;  // 30 frames
    const int nSlot = Start(604, {kVoice, 1});
    auto* pVoice = m_pEvent->GetObject(nSlot)->temp2.Get<QXVVocObj>();
    ASSERT_NE(pVoice, nullptr);
    EXPECT_EQ(pVoice->GetVolume(), 45);
    EXPECT_EQ(pVoice->m_ID, QXOID_VOC);
    EXPECT_EQ(RunOut(nSlot), 31) << "ends in the call whose tick count passes 30";
    EXPECT_EQ(m_pDealer->GetEnvironment()->GetVObject()->m_nChild, 0);
    // Loop count 0 is good for a sound that repeats for ever, but a voice must have a count above
    // zero.
    EXPECT_EQ(FailedAssertion([&] { Start(604, {kVoice, 0}); }), "nLoop > 0");
}

TEST_F(FieldSoundCommandTest, MasterVolumeFadesAndAFieldWithBattlesKeepsItsVolume)
{
    const int32_t nMax = g_pSoundSystem->GetMaxVolume();
    g_pSoundSystem->SetMasterVolume(nMax);
    const int nSlot = Start(610, {1, 0});  // 30 frames
    EXPECT_EQ(RunOut(nSlot), 30);
    EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), 0);
    // A first word of 0 sets the volume back at once; with 1 in its place the command fades and
    // stays live.
    EXPECT_FALSE(IsLive(Start(609, {0, 0})));
    EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), nMax);

    // One battle in a single slot is enough to make 611 end without touching the volume. With -1
    // in that slot again, the same command fades to 0.
    m_pDealer->FieldInfo().BattleID[3] = 17;
    EXPECT_FALSE(IsLive(Start(611, {})));
    EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), nMax);
    m_pDealer->FieldInfo().BattleID[3] = -1;
    const int nFade = Start(611, {});
    EXPECT_TRUE(IsLive(nFade));
    RunOut(nFade);
    EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), 0);
    // The frame count is the word plus one, so -1 gives 0 frames and fails the check.
    EXPECT_EQ(FailedAssertion([&] { Start(612, {-1}); }), "nFrame > 0");
}

TEST_F(FieldSoundCommandTest, APlacedSoundIsSwitchedAndMovedToACharacterWithItsSound)
{
    // The side object becomes a placed sound record that plays.
    QXFldObjInfo* pRecord = m_pDealer->FindObjectData(kSideObj);
    // The kind has to be changed first, because the move command 618 accepts sound records only;
    // kFarObj keeps its own kind and is refused below.
    pRecord->Kind = QXFOT_SOUND;
    pRecord->FileID = kSound;
    Start(600, {kSideObj});
    EXPECT_EQ(pRecord->Block[2], 1);
    // 600 sets the enabled word in the record; the sound object is looked for in Temp1 only after
    // the field has processed its sounds.
    m_pDealer->ProcessSounds();
    auto* pSnd = pRecord->Temp1.GetObject<QXVSampleObj>();
    ASSERT_NE(pSnd, nullptr);

    // To character 2 at (0, -40, 0) from (0, 50, 0) in 10 frames.
    const int nSlot = Start(618, {kSideObj, kActor2, 9});
    EXPECT_EQ(RunOut(nSlot), 10);
    EXPECT_EQ(pRecord->Pos, Chr(kActor2)->GetLocation());
    // Record and sound must arrive together: the record holds the place, while the sound object
    // has a position of its own.
    EXPECT_EQ(pSnd->GetPosition(), Chr(kActor2)->GetLocation());
    EXPECT_EQ(FailedAssertion([&] { Start(618, {kFarObj, kActor2, 9}); }), "obj->Kind == QXFOT_SOUND");
    EXPECT_EQ(FailedAssertion([&] { Start(618, {kSideObj, kActor2, -1}); }), "nFrame > 0");

    // Switching off clears the word and empties Temp1 in the same call, so pSnd must not be used
    // from here on.
    Start(601, {kSideObj});
    EXPECT_EQ(pRecord->Block[2], 0);
    EXPECT_TRUE(pRecord->Temp1.IsEmpty());
}

TEST_F(FieldSoundCommandTest, MusicOfItsOwnEndsItsCommandWhenItStopsOrAtOnceForEver)
{
    QXRuleObject* pEnvironment = m_pDealer->GetEnvironment();
    EXPECT_FALSE(IsLive(Start(616, {kMusic, -1})));
    EXPECT_EQ(pEnvironment->GetVObject()->m_nChild, 1) << "music for ever stays";
    EXPECT_EQ(g_pMM->IsUsed(0), 0) << "outside the manager's channels";

    const int nSlot = Start(616, {kMusic2, 1});
    g_Fake.nSampleStatus = SMP_PLAYING;
    EXPECT_EQ(TickAndCall(nSlot), 1);
    g_Fake.nSampleStatus = SMP_DONE;
    EXPECT_EQ(TickAndCall(nSlot), 0);
    // The child that is left is the music for ever from the first command; the one played once
    // went with its command.
    EXPECT_EQ(pEnvironment->GetVObject()->m_nChild, 1);
    EXPECT_EQ(FailedAssertion([&] { Start(616, {kMusic, -2}); }), "nLoop > -2");
}

// 609's selector sets how fast the master volume comes back: 9, 6, 3 and otherwise 1 a tick.
TEST_F(FieldSoundCommandTest, TheMasterVolumeComesBackNineSixThreeOrOneATick)
{
    const int32_t nMax = g_pSoundSystem->GetMaxVolume();
    // Two steps of the fastest selector reach 18, so a smaller maximum would cut the second step
    // short and spoil the doubled value checked below.
    ASSERT_GT(nMax, 20);
    struct TCase {
        int32_t nSelector, nStep;
    };
    for (const TCase& c : {TCase{0, 9}, TCase{1, 6}, TCase{2, 3}, TCase{3, 1}, TCase{-1, 1}}) {
        SCOPED_TRACE(c.nSelector);
        g_pSoundSystem->SetMasterVolume(0);
        const int nSlot = Start(609, {1, c.nSelector});
        // Start runs the command once, so one step is already made here and the next call makes
        // the second.
        EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), c.nStep);
        Call(nSlot);
        EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), 2 * c.nStep);
        RunOut(nSlot);
        // The last step stops at the maximum even when the step doesn't divide it: with a maximum
        // of 100, steps of 9 reach 99 and then 100, not 108.
        EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), nMax);
    }
}

// Percent words of any size: the fade's goal and the event voice volume stay volumes (0 to 100).
TEST_F(FieldSoundCommandTest, PercentWordsOfAnySizeGiveVolumesFromNoneToFull)
{
    g_pSoundSystem->SetBgmVolume(80);
    g_pSoundSystem->SetVoiceCurrent(90);
    g_pMM->Play(0, kMusic, 0);
    struct TCase {
        int32_t nPercent, nMusic, nVoice;
    };
    // 110 percent shows that the limit is on the result and not on the word: 80 x 110 / 100 = 88
    // and 90 x 110 / 100 = 99 both stay below 100.
    for (const TCase& c : {TCase{INT32_MAX, 100, 100}, TCase{INT32_MIN, 0, 0}, TCase{50, 40, 45}, TCase{110, 88, 99}}) {
        SCOPED_TRACE(c.nPercent);
        // Starting from 60 each time makes the fade go up in some cases and down in others.
        g_pMM->GetMusic(0)->SetVolume(60);
        RunOut(Start(613, {c.nPercent, 4}));
        EXPECT_EQ(g_pMM->GetMusic(0)->GetVolume(), c.nMusic);
        EXPECT_FALSE(IsLive(Start(614, {c.nPercent})));
        EXPECT_EQ(m_pEvent->m_nVoiceVolume, c.nVoice);
    }
}

// The largest frame word counts 2^31 frames, taken as the most there are: the fade or move starts
// at the speed that covers its way in that many ticks; words below zero are refused.
TEST_F(FieldSoundCommandTest, TheLargestFrameWordFadesOrMovesForTheMostTicks)
{
    QXFldObjInfo* pRecord = m_pDealer->FindObjectData(kSideObj);
    pRecord->Kind = QXFOT_SOUND;
    g_pSoundSystem->SetBgmVolume(80);
    g_pMM->Play(0, kMusic, 0);
    struct TCase {
        int32_t nCode;
        std::vector<int32_t> Words;
        size_t nFrameWord;
        float fWay;  // from the master volume 100 to 0, the music volume 60 to 40, the record to character 2
    };
    // The 0 at each nFrameWord only holds the place and is overwritten in the loop. The record's
    // way is 90, from y = 50 down to y = -40.
    const TCase cases[] = {{612, {0}, 0, 100.0f}, {613, {50, 0}, 1, 20.0f}, {618, {kSideObj, kActor2, 0}, 2, 90.0f}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.nCode);
        g_pSoundSystem->SetMasterVolume(g_pSoundSystem->GetMaxVolume());
        g_pMM->GetMusic(0)->SetVolume(60);
        pRecord->Pos = ORVVector3(0, 50, 0);
        std::vector<int32_t> words = c.Words;
        // One more than this word doesn't fit in an int32_t, so the count has to stay at
        // INT32_MAX, by which the speed below is divided.
        words[c.nFrameWord] = INT32_MAX;
        int nSlot = -1;
        // An empty text means that no assertion failed. If Start fails one, nSlot stays -1 and the
        // check after it ends the test before the slot is used.
        EXPECT_EQ(FailedAssertion([&] {
                      nSlot = Start(c.nCode, words);
                      for (int i = 0; i < 3; ++i)
                          EXPECT_EQ(Call(nSlot), 1) << "call " << i;
                  }),
                  "");
        ASSERT_GE(nSlot, 0);
        const auto* pMover = m_pEvent->GetObject(nSlot)->temp1.Get<QXTimeMover>();
        ASSERT_NE(pMover, nullptr);
        EXPECT_FLOAT_EQ(pMover->GetSpeed(), c.fWay / static_cast<float>(INT32_MAX));
        // At a speed of about 0.00000005 a tick, the first calls are too small to show in a volume
        // or in the record's position.
        EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), g_pSoundSystem->GetMaxVolume());
        EXPECT_EQ(g_pMM->GetMusic(0)->GetVolume(), 60);
        EXPECT_EQ(pRecord->Pos, ORVVector3(0, 50, 0));
        // The command would run for about two thousand million ticks, so it is freed by hand
        // before the next case.
        m_pEvent->FreeObject(nSlot);
        for (const int32_t nWord : {-1, INT32_MIN}) {
            words[c.nFrameWord] = nWord;
            EXPECT_EQ(FailedAssertion([&] { Start(c.nCode, words); }), "nFrame > 0") << nWord;
        }
    }
}

}  // namespace
