// The effect commands of the camera, movies, screen, fog, music and level, call by call through an
// action slot of a player, or played by their scripts.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Transitions/QXTransition.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/QXAlpha/Battle/Scripts/AffectTestSupport.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Media/MovieWriter.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kScript = 5;
constexpr int32_t kMusic = 5;
constexpr int32_t kMusic2 = 6;
constexpr int32_t kMovie = 7;
constexpr int32_t kFogColors = 12;
constexpr int32_t kCurtainColors = 9;
constexpr int32_t kCameraFile = 30;
// Set as the sound system's music volume in SetUp. The volume lists in the cross-fade tests climb
// to exactly this value, so changing it means recomputing those lists.
constexpr int32_t kBgmCurrent = 12;

// Movie kMovie: three frames at 25 a second.
void WriteMovie(const std::filesystem::path& a_Root)
{
    datagen::MovieDesc desc;
    desc.nWidth = 64;
    desc.nHeight = 48;
    desc.nFrameRate = 25;
    desc.nFrames = 3;
    // The 0007 is kMovie written out by hand, and the plans that say "505 7" repeat it, so all of
    // them have to change together.
    datagen::WriteFileBytes(a_Root / "Mov/0007.BMC", datagen::MakeMovie(desc, datagen::ColorPerSecond({0x4080C0}, 25)));
}

// A script of the plans.
void WritePlanScript(const std::filesystem::path& a_Root, int32_t a_nNumber, const std::string& a_strPlans)
{
    datagen::EffectScript script;
    script.Plans = datagen::ParsePlans(a_strPlans);
    datagen::WriteDataFile(a_Root, datagen::EFFECT_SCRIPT_FILE, a_nNumber, datagen::EncodeEffectScript(script));
}

// A movie that ends the plan it is in, then the script.
constexpr const char* kMoviePlans = "plan 0\nthen 0 1\nplan 1\nthen 505 7\nthen 1\nthen 8\n";

// Fixture for the environment commands, run against real sound, music, movie, world and camera
// objects, with only the sound layer replaced by a recording one. Most tests get a player from
// MakeAffect, start a command with StartCmd, which already makes its first call, then advance it
// with TickAndCall, RunOut or Volumes and look at the object the command should have changed. The
// engine reaches these objects through raw global pointers, so SetUp and TearDown must set and
// clear them in step with the owning members.
class AffectEnvTest : public AffectTest {
protected:
    void SetUp() override
    {
        // The base is set up first here and torn down last, so everything this fixture makes lives
        // inside the base's lifetime.
        AffectTest::SetUp();
        std::array<datagen::ColorEntry, 8> colors{};
        colors[0].Color = {128, 64, 32};
        datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, kFogColors, datagen::EncodeWinDiData(colors));
        datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, 8, datagen::EncodeWinDiData({}));
        datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, kCurtainColors, datagen::EncodeWinDiData({}));

        g_pOM->InitObjSlotBGM(QXKIND_BGM, 5);
        g_pOM->InitObjSlotMov(QXKIND_MOV, 4);
        // The recording layer has to be in place before Init, so that the sound system starts up
        // on it. Assigning a new g_Fake drops whatever an earlier test recorded.
        UseRecordingSoundLayer();
        g_Fake = RecordingSoundLayer{};
        ASSERT_EQ(m_pSound->Init(0), 1);
        g_pSoundSystem = m_pSound.get();
        g_pSoundSystem->SetBgmCurrent(kBgmCurrent);
        const std::array<uint8_t, 40> block{};
        const std::vector<uint8_t> mp3 = {0xFF, 0xFB, 0x90, 0x64};
        // Both files hold the same bytes. The tests tell the two pieces apart by their number
        // through GetMusicID, not by content.
        for (const int32_t nMusic : {kMusic, kMusic2}) {
            char szName[32];
            std::snprintf(szName, sizeof(szName), "SMD/%04d.smd", nMusic);
            WriteLoose(Work(), szName, datagen::MakeSoundResource(1000u, 2000u, block, mp3));
        }
        m_pMusic = std::make_unique<QXMusicManager>(nullptr, QXOID_MUSIC_MANAGER);
        // The global only borrows the manager that m_pMusic owns, so TearDown clears it before the
        // manager goes.
        g_pMM = m_pMusic.get();

        g_pMovieSystem = m_pMovies.get();
        ASSERT_EQ(m_pMovies->Init(), 1);
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
        WriteMovie(Work());

        m_pWorld = std::make_unique<QXWorld>();
        // The camera is built on the world, so the world is made first and TearDown destroys the
        // camera before it.
        m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
        g_pWorld = m_pWorld.get();
        g_pCamera = m_pCamera.get();

        // Movies started by the commands become children of this layer. The tests read
        // m_pChildHead to see whether a movie exists: null means that none is left.
        Dealer().MovieLayer = std::make_unique<QXVObject>(nullptr, 1);
        m_pScreen = std::make_unique<QXGameObj2>(nullptr, 1);
        QXEventCurtains& rCurtains = Dealer().Curtains;
        // The four curtains are created as children of m_pScreen and left to it; the dealer's
        // struct only points at them. No code here deletes them one by one.
        rCurtains.pFadeIn = new QXFadeInCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        rCurtains.pFadeOut = new QXFadeOutCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        rCurtains.pFadeInCurtain = new QXFadeInCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        rCurtains.pFadeOutCurtain = new QXFadeOutCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        // Each curtain starts out hidden, which gives the later IsHidden() == 0 checks something
        // to prove: the command itself must have shown the curtain.
        for (QXFadeCurtain* pCurtain : Curtains())
            pCurtain->SetHideTime(-1);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves a test before its delete, so players may still be around. They go
        // first because deleting a player can take its movie off the movie layer and its event
        // camera off the observer, and both must still exist then.
        DeleteAffects(m_pDealer.get());
        // The pointers are cleared before m_pScreen takes the curtains with it, so the dealer
        // never holds dangling ones.
        Dealer().Curtains = {};
        m_pScreen.reset();
        Dealer().MovieLayer.reset();
        g_pCamera = nullptr;
        g_pWorld = nullptr;
        m_pCamera.reset();
        m_pWorld.reset();
        g_pMM = nullptr;
        m_pMusic.reset();
        // Shutdown runs while g_pSoundSystem is still set and the recording layer is still in use.
        // Switching to the real layer first would send the shutdown calls to a layer that was
        // never started by this fixture.
        m_pSound->Shutdown();
        g_pSoundSystem = nullptr;
        UseRealSoundLayer();
        // The slot pools go after their users: the movie layer and the music manager are already
        // gone by now.
        g_pOM->DestroyObjSlotMov();
        g_pOM->DestroyObjSlotBGM();
        g_pMovieSystem = nullptr;
        AffectTest::TearDown();
    }

    std::vector<QXFadeCurtain*> Curtains()
    {
        const QXEventCurtains& r = Dealer().Curtains;
        return {r.pFadeIn, r.pFadeOut, r.pFadeInCurtain, r.pFadeOutCurtain};
    }

    // A controller's player of the script (one empty plan when it has none), its objects made.
    QXBtlAffect* MakeAffect(datagen::EffectScript a_Script = {}, TestAffectChr* a_pOwner = nullptr)
    {
        // A script needs at least one plan here, so a caller that passes none gets a single plan
        // without commands.
        if (a_Script.Plans.empty())
            a_Script.Plans = datagen::ParsePlans("plan 0\n");
        WriteScript(kScript, a_Script);
        QXBtlAffect* pAffect = Start(kScript, a_pOwner);
        // Calls CreateObjects until it returns non-zero, three times at most; after three zeros
        // the player is returned as it is. The player is not enabled here, so the tests run its
        // command slots by hand.
        for (int i = 0; i < 3 && pAffect->CreateObjects() == 0; ++i) {}
        return pAffect;
    }
    // The command started in a free slot of the player: its first call.
    int StartCmd(QXBtlAffect* a_pAffect, int32_t a_nKind, std::initializer_list<int32_t> a_Words)
    {
        // The array is value-initialised, so the words a test leaves out are 0: {kMusic, 1, 0} is
        // followed by eleven zeros. A list of more than 14 words would write past the end.
        std::array<int32_t, 14>& words = m_Words.emplace_back();
        std::copy(a_Words.begin(), a_Words.end(), words.begin());
        const int nSlot = a_pAffect->AllocObject(a_nKind, 0, words.data());
        // A command that finishes in one call has already freed its slot when this returns, which
        // is what EXPECT_FALSE(IsLive(...)) around StartCmd checks. The number stands for this
        // command only until it ends, since a later start may get the same slot.
        a_pAffect->RunObject(nSlot);
        return nSlot;
    }
    // A freed slot is recognised by the kind -1.
    static bool IsLive(QXBtlAffect* a_pAffect, int a_nSlot) { return a_pAffect->GetObject(a_nSlot)->nKind != -1; }
    // One tick of the screen, the movie layer and the camera manager's event cameras, then a call
    // of the slot.
    void TickAndCall(QXBtlAffect* a_pAffect, int a_nSlot)
    {
        // The objects advance before the command is called, so the command sees the state after
        // this tick.
        m_pScreen->ProcessTree();
        Dealer().MovieLayer->ProcessTree();
        // The observer is processed only while an event camera is on. Ordinary looks do not move
        // through this helper, so a test that needs them to arrive has to call Process itself.
        if (Dealer().Observer.GetEventCamMode() == 1)
            Dealer().Observer.Process();
        a_pAffect->RunObject(a_nSlot);
    }
    // Calls until the command ends, at most a_nLimit; the calls.
    int RunOut(QXBtlAffect* a_pAffect, int a_nSlot, int a_nLimit = 500)
    {
        // The call made by StartCmd is not counted, and a command that has already ended gives 0.
        // A result equal to a_nLimit can mean that the command is still running, which is why
        // callers check for less than the limit.
        int nCalls = 0;
        while (IsLive(a_pAffect, a_nSlot) && nCalls < a_nLimit) {
            TickAndCall(a_pAffect, a_nSlot);
            ++nCalls;
        }
        return nCalls;
    }
    // The volume of the channel after each call until the command ends (-1 while it holds none).
    std::vector<int32_t> Volumes(QXBtlAffect* a_pAffect, int a_nSlot, int32_t a_nChannel)
    {
        std::vector<int32_t> volumes;
        // The cap of 200 turns a command that never ends into a wrong list instead of a hang. The
        // volume is read after the call, so the call that ends the command adds an entry too.
        for (int i = 0; i < 200 && IsLive(a_pAffect, a_nSlot); ++i) {
            TickAndCall(a_pAffect, a_nSlot);
            volumes.push_back(g_pMM->IsUsed(a_nChannel) != 0 ? g_pMM->GetMusic(a_nChannel)->GetVolume() : -1);
        }
        return volumes;
    }
    // Three characters targeted by the controller's command (serials 2 to 4), the caster (serial 1)
    // its friendly.
    void MakeBattle()
    {
        MakeHostChr(0, QXBT_PARTY, 1, {10, 0, 0});
        MakeHostChr(1, QXBT_ENEMY, 2, {100, 0, 0});
        MakeHostChr(2, QXBT_ENEMY, 3, {200, 50, 0});
        MakeHostChr(3, QXBT_ENEMY, 4, {300, -50, 0});
        QXCommandWorkInfo& rCmd = Dealer().Command;
        // nTarget is the number of valid entries in Target. Tests that want a shorter round lower
        // it to 2, which leaves serials 2 and 3.
        rCmd.nTarget = 3;
        // Serials are one above the slot index: slots 1 to 3 become targets 2, 3 and 4, and the
        // caster in slot 0 is serial 1.
        for (int32_t i = 0; i < 3; ++i)
            rCmd.Target[i] = 2 + i;
        rCmd.Friendly[0] = 1;
        rCmd.nFriendly = 1;
    }
    // The point the camera is expected to aim at: the character's location raised by its height
    // offset. A look keeps these two parts apart as vOwnPoint and vOffset, while the observer's
    // target is their sum.
    ORVVector3 LookPoint(int32_t a_nSerial)
    {
        QXBChr* pChr = Dealer().FindActor(a_nSerial);
        return pChr->GetLocation() + pChr->GetHeightOffset();
    }

    std::unique_ptr<QXSoundSystem> m_pSound = std::make_unique<QXSoundSystem>();
    // Empty until SetUp, which makes it after g_pSoundSystem is set. TearDown drops it before the
    // sound system shuts down.
    std::unique_ptr<QXMusicManager> m_pMusic;
    std::unique_ptr<QXMovieSystem> m_pMovies = std::make_unique<QXMovieSystem>();
    std::unique_ptr<QXGameObj2> m_pScreen;  // the curtains' parent
    // Declared before the camera, so that even plain member destruction, which runs in reverse
    // order, removes the camera first.
    std::unique_ptr<QXWorld> m_pWorld;
    std::unique_ptr<QXCamera> m_pCamera;
    // The parameter words of the commands started so far. A deque never moves its elements when it
    // grows at the end, so the pointer given to AllocObject stays valid however many commands
    // follow; a vector could reallocate and leave it dangling.
    std::deque<std::array<int32_t, 14>> m_Words;
};

TEST_F(AffectEnvTest, FogOfDensityZeroAndThirtyNineInTheRenderersOrderAndOff)
{
    QXBtlAffect* pAffect = MakeAffect();
    using L = RecordingOrvel;
    // The first three match entry 0 of the colour file from SetUp divided by 256, not 255: 128
    // gives 0.5, 64 gives 0.25 and 32 gives 0.125.
    const float fColor[4] = {0.5f, 0.25f, 0.125f, 0.2f};
    struct TCase {
        int32_t nDensity;
        float fDensity, fStart, fEnd;
    };
    // The two ends of the accepted range. The values fit a straight scale of the density word: 39
    // * 0.00025 = 0.00975, 39 * 2 = 78 and 39 * 50 = 1950, while 0 gives zero for all three.
    for (const TCase& c : {TCase{0, 0.0f, 0.0f, 0.0f}, TCase{39, 0.00975f, 78.0f, 1950.0f}}) {
        m_Orvel.ClearCalls();
        EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 511, {kFogColors, c.nDensity})));
        // The whole call list is compared, so an extra renderer call or a different order fails as
        // well as a wrong value.
        EXPECT_EQ(m_Orvel.Calls(), L::FogOnLines(fColor, c.fDensity, c.fStart, c.fEnd)) << c.nDensity;
    }
    // The values just outside 0 to 39. The result is compared with the text of the failed
    // assertion letter for letter, spaces included, here and in the other tests, so rewording an
    // assertion in the command means changing the string too.
    for (const int32_t nDensity : {-1, 40})
        EXPECT_EQ(FailedAssertion([&] {
                      StartCmd(pAffect, 511, {kFogColors, nDensity});
                  }),
                  "density >= 0 && density < 40");
    // Clears what the calls above may have recorded, so that the list below holds the fog-off
    // command alone.
    m_Orvel.ClearCalls();
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 512, {})));
    EXPECT_EQ(m_Orvel.Calls(), std::vector<std::string>{L::Line("orvDisable", GL_FOG)});
    delete pAffect;
}

TEST_F(AffectEnvTest, ACrossFadeOnAFreeChannelStartsTheMusicSilentAndFadesItInWithoutAFadeOut)
{
    QXBtlAffect* pAffect = MakeAffect();
    // The words are the music file, the fade flag and a selector for the step size. For this
    // command selector 0 changes the volume by 6 a call and selector 2 by 1.
    const int nSlot = StartCmd(pAffect, 605, {kMusic, 1, 0});
    EXPECT_EQ(g_pMM->IsUsed(0), 0) << "the music starts on the second call";
    ASSERT_TRUE(IsLive(pAffect, nSlot));
    // 6 points a step up to the current music volume of 12.
    EXPECT_EQ(Volumes(pAffect, nSlot, 0), (std::vector<int32_t>{0, 6, 12, 12}));
    EXPECT_EQ(g_pMM->GetMusicID(0), kMusic);
    // Command 605 works on channel 0, so the other channel must stay unused even during a
    // cross-fade.
    EXPECT_EQ(g_pMM->IsUsed(1), 0);
    delete pAffect;
}

TEST_F(AffectEnvTest, ACrossFadeFadesThePlayingMusicOutBeforeTheNewOneComesInAtOneAStepForSelectorTwo)
{
    QXBtlAffect* pAffect = MakeAffect();
    g_pMM->Play(0, kMusic, 0);
    // A low starting volume keeps the fade-out to three steps: 3 to 2 in StartCmd, then 1 and 0 in
    // the list below.
    g_pMM->GetMusic(0)->SetVolume(3);
    const int nSlot = StartCmd(pAffect, 605, {kMusic2, 1, 2});
    EXPECT_EQ(g_pMM->GetMusic(0)->GetVolume(), 2) << "the first call steps the fade out";
    // Read as a trace: 1 and 0 finish the fade-out, -1 is the call after which the channel is
    // empty, the next 0 is the new music starting silent, then it climbs by 1 to 12. The second 12
    // is the call that finds the goal reached and ends the command.
    const std::vector<int32_t> expected = {1, 0, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12};
    EXPECT_EQ(Volumes(pAffect, nSlot, 0), expected);
    EXPECT_EQ(g_pMM->GetMusicID(0), kMusic2);
    EXPECT_EQ(g_pMM->IsUsed(1), 0);
    delete pAffect;
}

TEST_F(AffectEnvTest, MusicWithoutAFadeReplacesTheChannelAndEnablesTheManager)
{
    QXBtlAffect* pAffect = MakeAffect();
    g_pMM->Play(0, kMusic, 0);
    // Disables the manager beforehand, so that IsDisabled() == 0 below shows the command enabled
    // it again.
    g_pMM->SetDisableTime(-1);
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 605, {kMusic2, 0, 0})));
    EXPECT_EQ(g_pMM->GetMusicID(0), kMusic2);
    EXPECT_EQ(g_pMM->IsDisabled(), 0);
    // 607 is the same command for channel 1. Channel 0 must keep the music it was given above.
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 607, {kMusic, 0, 0})));
    EXPECT_EQ(g_pMM->GetMusicID(1), kMusic);
    EXPECT_EQ(g_pMM->GetMusicID(0), kMusic2);
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 605, {-1, 0, 0}); }), "fileID != -1");
    delete pAffect;
}

TEST_F(AffectEnvTest, AStopWithAFadeNeedsMusicOnItsChannel)
{
    QXBtlAffect* pAffect = MakeAffect();
    // Only a stop that fades insists on playing music, because there must be a volume to lower.
    // 606 checks channel 0 and 608 checks channel 1.
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 606, {1, 0}); }), "g_pMM->IsUsed( 0 ) == TRUE");
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 608, {1, 0}); }), "g_pMM->IsUsed( 1 ) == TRUE");
    // Without a fade an empty channel is simply stopped.
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 606, {0, 0})));
    g_pMM->Play(0, kMusic, 0);
    g_pMM->GetMusic(0)->SetVolume(10);
    // Selector 1 steps by 3: 10 becomes 7 in the first call, then 4 and 1. The next step would
    // pass zero and is held at 0, and the last call leaves the channel empty, which Volumes
    // records as -1.
    const int nSlot = StartCmd(pAffect, 606, {1, 1});
    EXPECT_EQ(g_pMM->GetMusic(0)->GetVolume(), 7);
    EXPECT_EQ(Volumes(pAffect, nSlot, 0), (std::vector<int32_t>{4, 1, 0, -1}));
    delete pAffect;
}

TEST_F(AffectEnvTest, LookingAtTargetsWithoutALookMovesTheCameraTargetOneCharacterACall)
{
    MakeBattle();
    QXBtlAffect* pAffect = MakeAffect();
    QXObserver& rObserver = Dealer().Observer;
    // The words are the kind of character, p1 and p2. Kind 1 goes through the command's target
    // list, and with p1 and p2 both 0 the camera target is set directly, without a look to wait
    // for.
    const int nSlot = StartCmd(pAffect, 501, {1, 0, 0});
    EXPECT_EQ(rObserver.GetTarget(), LookPoint(2));
    TickAndCall(pAffect, nSlot);
    EXPECT_EQ(rObserver.GetTarget(), LookPoint(3));
    ASSERT_TRUE(IsLive(pAffect, nSlot));
    pAffect->RunObject(nSlot);
    EXPECT_EQ(rObserver.GetTarget(), LookPoint(4));
    // The call that handles the last target also ends the command; no further call is needed to
    // notice that the list is used up.
    EXPECT_FALSE(IsLive(pAffect, nSlot));
    EXPECT_EQ(rObserver.HasLook(), 0);
    EXPECT_TRUE(pAffect->m_AllocList.empty()) << "the characters' array goes with the command";
    delete pAffect;
}

TEST_F(AffectEnvTest, LookingAtTargetsWithLooksWaitsForEachLookAndEndsAfterTheLast)
{
    MakeBattle();
    Dealer().Command.nTarget = 2;
    QXBtlAffect* pAffect = MakeAffect();
    QXObserver& rObserver = Dealer().Observer;
    // With p1 = 1 the command gives the observer a fixed look. Such a look holds the character's
    // location as a point, unlike the follow look further down, which points at the live location.
    const int nSlot = StartCmd(pAffect, 501, {1, 1, 0});
    ASSERT_EQ(rObserver.HasLook(), 1);
    EXPECT_EQ(rObserver.GetCurrentLook()->nMode, QXLOOK_FIXED);
    EXPECT_EQ(rObserver.GetCurrentLook()->vOwnPoint, Dealer().FindActor(2)->GetLocation());
    EXPECT_EQ(rObserver.GetCurrentLook()->vOffset, Dealer().FindActor(2)->GetHeightOffset());
    // Popping the look lets the command go on to the next character.
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 504, {})));
    // This call only notices that the look is gone. The look at the next character takes a second
    // call, so the two calls here must not be merged into one.
    pAffect->RunObject(nSlot);
    EXPECT_EQ(rObserver.HasLook(), 0) << "the next look comes with the next call";
    pAffect->RunObject(nSlot);
    ASSERT_TRUE(IsLive(pAffect, nSlot));
    ASSERT_EQ(rObserver.HasLook(), 1);
    EXPECT_EQ(rObserver.GetCurrentLook()->vOwnPoint, Dealer().FindActor(3)->GetLocation());
    // Popping directly on the observer counts the same as command 504: the command only cares that
    // its look is no longer there. As this was the last target, one more call ends it.
    rObserver.PopLook();
    pAffect->RunObject(nSlot);
    EXPECT_FALSE(IsLive(pAffect, nSlot));

    // p2 = 1 with p1 = 0 points the target at the character at once and follows it.
    const int nFollow = StartCmd(pAffect, 501, {2, 0, 1});
    EXPECT_EQ(rObserver.GetTarget(), LookPoint(2));
    EXPECT_EQ(rObserver.GetCurrentLook()->nMode, QXLOOK_FOLLOW);
    // Compares addresses, not positions: the look must read the character's own location so that
    // it follows when the character moves.
    EXPECT_EQ(rObserver.GetCurrentLook()->pvLook, Dealer().FindActor(2)->GetLocationPtr());
    EXPECT_TRUE(IsLive(pAffect, nFollow));
    // A kind that names nobody ends at once; the controller's nobody (15) is a failed precondition.
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 501, {9, 0, 0})));
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 501, {QXBAT_NONE, 0, 0}); }), "nChr != 0");
    delete pAffect;
}

TEST_F(AffectEnvTest, LookingAtTargetsGoesOnOnceEachLookHasArrivedThoughNothingPopsIt)
{
    MakeBattle();
    Dealer().Command.nTarget = 2;
    QXBtlAffect* pAffect = MakeAffect();
    QXObserver& rObserver = Dealer().Observer;
    // A camera zone over the whole battle, so that the camera manager runs its looks.
    QXCCTVInfo zone;
    zone.nKey = 1;
    zone.vCamera = ORVVector3(0, -100, 50);
    zone.fKeepDistance = 100;
    // Half the side of the zone. The characters stand between x 10 and 300 and y -50 and 50, so a
    // box from -1000 to 1000 holds them all.
    const float f = 1000;
    // Four corners at the lower z, then the same four in the same order at the upper z. Keep this
    // order when changing the zone.
    const ORVVector3 corners[8] = {{-f, -f, -f}, {-f, f, -f}, {f, f, -f}, {f, -f, -f},
                                   {-f, -f, f},  {-f, f, f},  {f, f, f},  {f, -f, f}};
    rObserver.CreateCCTV(zone, corners);
    // Followed looks stay with the camera manager after they arrive.
    const int nSlot = StartCmd(pAffect, 501, {1, 0, 1});
    int nTicks = 0;
    for (; nTicks < 100 && IsLive(pAffect, nSlot); ++nTicks) {
        // The observer is processed directly because TickAndCall would leave it alone: there is no
        // event camera here. Without this call no look would ever arrive.
        rObserver.Process();
        pAffect->RunObject(nSlot);
    }
    EXPECT_LT(nTicks, 100) << "the command waits for ever";
    // The second look outlives the command. It has arrived, which was enough for the command to
    // end, but nothing has popped it.
    ASSERT_EQ(rObserver.HasLook(), 1);
    EXPECT_EQ(rObserver.GetCurrentLook()->pvLook, Dealer().FindActor(3)->GetLocationPtr());
    EXPECT_GT(rObserver.GetCurrentLook()->nArrive, 0);
    EXPECT_TRUE(pAffect->m_AllocList.empty());
    delete pAffect;
}

// A script with one camera and one location for command 500, whose words are the camera key, the
// number of plays and the location key. Key 4 leads to file kCameraFile and key 6 to a place at
// a_nTarget. The keys belong to the script, so {4, 2, 6} plays that file twice at that place.
datagen::EffectScript CameraScript(int32_t a_nTarget)
{
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_CAMERAS).push_back({4, kCameraFile});
    script.Locations.push_back({6, a_nTarget, 0, 0, {0, 0, 0}});
    return script;
}

TEST_F(AffectEnvTest, AnEventCameraAtNobodyPlaysFixedInTheWorldAndEndsWhenThePathHasPlayed)
{
    WriteCameraPath(Work(), kCameraFile);
    QXBtlAffect* pAffect = MakeAffect(CameraScript(QXBAT_NONE));
    QXObserver& rObserver = Dealer().Observer;
    const int nSlot = StartCmd(pAffect, 500, {4, 2, 6});
    ASSERT_EQ(rObserver.HasEventCam(), 1);
    const QXEventCamInfo* pCam = rObserver.GetCurrentEventCam();
    EXPECT_EQ(pCam->nMode, QXEVENTCAM_WORLD);
    EXPECT_EQ(pCam->pParentMatrix, nullptr);
    EXPECT_EQ(pCam->nRepeats, 2);
    // The event camera reads the key data that the player owns instead of a copy, so it must not
    // outlive the player.
    EXPECT_EQ(pCam->pData->pKeys, pAffect->FindCamera(4)->Get<QXBtlCameraInfo>()->pCam.get());
    EXPECT_EQ(rObserver.GetEventCamMode(), 1);
    // The player lists the event cameras it has started, and the entry has to disappear once the
    // path has played.
    EXPECT_EQ(pAffect->m_CamIDList.size(), 1u);
    const int nCalls = RunOut(pAffect, nSlot);
    // The bounds are loose on purpose: two plays need at least two calls, and fewer than ten shows
    // that the path ended by itself rather than at RunOut's limit.
    EXPECT_GE(nCalls, 2);
    EXPECT_LT(nCalls, 10);
    EXPECT_EQ(rObserver.GetEventCamMode(), 0);
    EXPECT_TRUE(pAffect->m_CamIDList.empty());
    delete pAffect;
}

TEST_F(AffectEnvTest, AnEventCameraAtACharacterFollowsItsPositionAndFacing)
{
    MakeBattle();
    WriteCameraPath(Work(), kCameraFile);
    QXBtlAffect* pAffect = MakeAffect(CameraScript(2));
    StartCmd(pAffect, 500, {4, 1, 6});
    const QXEventCamInfo* pCam = Dealer().Observer.GetCurrentEventCam();
    ASSERT_NE(pCam, nullptr);
    QXBChr* pChr = Dealer().FindActor(2);
    EXPECT_EQ(pCam->nMode, QXEVENTCAM_RELATIVE);
    // Both pointers must lead into the character itself. Copies would hold the right values now,
    // but the camera would stay behind when the character moves or turns.
    EXPECT_EQ(pCam->pParentLocation, pChr->GetLocalPosRef());
    EXPECT_EQ(pCam->pParentMatrix, &pChr->GetFacingMatrix());
    delete pAffect;
}

TEST_F(AffectEnvTest, AnUnknownCameraKeyIsSkippedWithOneWarning)
{
    WriteCameraPath(Work(), kCameraFile);
    QXBtlAffect* pAffect = MakeAffect(CameraScript(QXBAT_NONE));
    // Must exist before the commands run, so that the warning is recorded. The key is asked for
    // twice to show that the second request gives no second box.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 500, {5, 1, 6})));
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 500, {5, 1, 6})));
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_NE(RecordedBoxes()[0].strText.find("Unknown Affect Camera [ 5 ]"), std::string::npos);
    EXPECT_EQ(Dealer().Observer.HasEventCam(), 0);
    EXPECT_EQ(Dealer().Observer.GetEventCamMode(), 0);
    // An unknown location key is treated more strictly than an unknown camera key: it fails an
    // assertion instead of being skipped.
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 500, {4, 1, 7}); }), "pLoc != NULL");
    delete pAffect;
}

TEST_F(AffectEnvTest, AScriptThatGoesWithAnEndlessCameraGivesTheBattleItsCameraBack)
{
    WriteCameraPath(Work(), kCameraFile);
    QXBtlAffect* pAffect = MakeAffect(CameraScript(QXBAT_NONE));
    // A play count of 0 means without end. The same path played twice ends in fewer than ten
    // calls, so still running after 20 ticks shows that it repeats.
    const int nSlot = StartCmd(pAffect, 500, {4, 0, 6});
    for (int i = 0; i < 20; ++i)
        TickAndCall(pAffect, nSlot);
    EXPECT_TRUE(IsLive(pAffect, nSlot)) << "a path played without end";
    // The player goes while its camera still plays. Its destructor has to take the event camera
    // off the observer, which would otherwise go on reading key data the player has freed.
    delete pAffect;
    EXPECT_EQ(Dealer().Observer.HasEventCam(), 0);
    EXPECT_EQ(Dealer().Observer.GetEventCamMode(), 0);
}

TEST_F(AffectEnvTest, CurtainsStartWithTheirBlendAndGoalAndStayShownOrGoWhenPlayedBack)
{
    QXBtlAffect* pAffect = MakeAffect();
    QXFadeCurtain* pCurtain = Dealer().Curtains.pFadeOutCurtain;
    struct Case {
        int32_t nSelector, nBlend;
    };
    // Selectors 0 and 6 give blends 3 and 9. The values 9 and -1 give 3, as selector 0 does, and
    // raise no assertion. Each turn after the first also shows that a curtain can be started again
    // after it was played back.
    for (const Case& c : {Case{0, 3}, Case{6, 9}, Case{9, 3}, Case{-1, 3}}) {
        const int nSlot = StartCmd(pAffect, 503, {kCurtainColors, 1, 0, c.nSelector, 70});
        ASSERT_NE(pCurtain->GetPanel(), nullptr);
        EXPECT_EQ(static_cast<int32_t>(pCurtain->GetPanel()->m_nBlend), c.nBlend) << c.nSelector;
        EXPECT_EQ(pCurtain->GetGoal(), 70);
        // The frame word 1 becomes 2 ticks, so the word is not the tick count itself.
        EXPECT_EQ(pCurtain->GetFrames(), 2);
        EXPECT_EQ(pCurtain->IsHidden(), 0);
        EXPECT_LT(RunOut(pAffect, nSlot), 10);
        EXPECT_EQ(pCurtain->IsHidden(), 0) << "it stays shown";
        // 507 plays back the curtain that 503 started. Only this leaves it disabled; the end of
        // 503 alone keeps it on the screen.
        const int nPlay = StartCmd(pAffect, 507, {2, 0});
        EXPECT_LT(RunOut(pAffect, nPlay), 10);
        EXPECT_EQ(pCurtain->IsDisabled(), 1);
    }
    // The largest frame word fades over the most ticks an int holds.
    const int nLongest = StartCmd(pAffect, 503, {kCurtainColors, INT32_MAX, 0, 0, 70});
    EXPECT_EQ(pCurtain->GetFrames(), INT32_MAX);
    TickAndCall(pAffect, nLongest);
    EXPECT_TRUE(IsLive(pAffect, nLongest));
    // This fade would practically never finish, so the slot is freed by hand.
    pAffect->FreeObject(nLongest);
    for (const int32_t nWord : {-1, INT32_MIN})
        EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 502, {kCurtainColors, nWord, 0, 0, 100}); }), "nFrame > 0");
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 506, {0, 0}); }), "nFrame > 0");
    // Done last, since the checks above need the curtains. Only the dealer's pointers are cleared;
    // the objects still belong to m_pScreen.
    Dealer().Curtains.pFadeInCurtain = nullptr;
    Dealer().Curtains.pFadeOutCurtain = nullptr;
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 506, {2, 0}); }), "m_pBtlDealer->m_pFadeInCurtain != NULL");
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 507, {2, 0}); }), "m_pBtlDealer->m_pFadeOutCurtain != NULL");
    delete pAffect;
}

TEST_F(AffectEnvTest, PlayingBackACurtainWithoutItsPanelEndsAtOnce)
{
    QXBtlAffect* pAffect = MakeAffect();
    // Neither curtain was started: there is nothing to take back.
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 506, {2, 0})));
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 507, {2, 0})));
    // A second play-back after the first has removed the panel.
    QXFadeOutCurtain* pCurtain = Dealer().Curtains.pFadeOutCurtain;
    RunOut(pAffect, StartCmd(pAffect, 503, {kCurtainColors, 1, 0, 0, 100}));
    const int nFirst = StartCmd(pAffect, 507, {2, 0});
    EXPECT_LT(RunOut(pAffect, nFirst), 10);
    ASSERT_EQ(pCurtain->GetPanel(), nullptr);
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 507, {2, 0})));
    // Both curtains must end in the same state, disabled and without a panel, whether they were
    // never started or played back twice.
    for (QXFadeCurtain* p :
         {static_cast<QXFadeCurtain*>(Dealer().Curtains.pFadeInCurtain), static_cast<QXFadeCurtain*>(pCurtain)}) {
        EXPECT_EQ(p->IsDisabled(), 1);
        EXPECT_EQ(p->GetPanel(), nullptr);
    }
    delete pAffect;
}

TEST_F(AffectEnvTest, ScreenFadesRunSixtyTicksAndOnlyTheFadeInGoesWhenDone)
{
    QXBtlAffect* pAffect = MakeAffect();
    const int nOut = StartCmd(pAffect, 516, {});
    EXPECT_EQ(Dealer().Curtains.pFadeOut->GetGoal(), 100);
    EXPECT_EQ(Dealer().Curtains.pFadeOut->GetFrames(), 60);
    const int nOutCalls = RunOut(pAffect, nOut);
    // The range leaves room for the first call made in StartCmd, which RunOut does not count, and
    // for a call or two in which the command notices the end.
    EXPECT_GE(nOutCalls, 59);
    EXPECT_LE(nOutCalls, 62);
    // The fade-out must keep covering the screen after its command has ended; the fade-in below is
    // disabled once it reaches 0.
    EXPECT_EQ(Dealer().Curtains.pFadeOut->IsHidden(), 0);
    const int nIn = StartCmd(pAffect, 515, {});
    EXPECT_EQ(Dealer().Curtains.pFadeIn->GetGoal(), 0);
    RunOut(pAffect, nIn);
    EXPECT_EQ(Dealer().Curtains.pFadeIn->IsDisabled(), 1);
    delete pAffect;
}

// Both commands act on the dealer's level and end in their first call, so no ticks are needed
// between them.
TEST_F(AffectEnvTest, TheLevelIsHiddenAndShownAgain)
{
    QXBtlAffect* pAffect = MakeAffect();
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 700, {})));
    EXPECT_NE(Dealer().GetLevel()->IsHidden(), 0);
    EXPECT_FALSE(IsLive(pAffect, StartCmd(pAffect, 701, {})));
    EXPECT_EQ(Dealer().GetLevel()->IsHidden(), 0);
    delete pAffect;
}

TEST_F(AffectEnvTest, AnOverlayMovieOfItsTableIsDrawnAtTheMenusDepthAndGoesWhenFinished)
{
    datagen::EffectScript script;
    // Command 508 names its movie by a key of the script's table, here 3 for movie kMovie, whereas
    // 505 takes the movie number directly.
    script.Table(datagen::EFFECT_MOVIES).push_back({3, kMovie});
    QXBtlAffect* pAffect = MakeAffect(script);
    const int nSlot = StartCmd(pAffect, 508, {3, 2, 60});
    // The layer is empty before the command, so its first child can only be the new movie. The
    // cast relies on that.
    auto* pMov = static_cast<QXVMov2Obj*>(Dealer().MovieLayer->m_pChildHead);
    ASSERT_NE(pMov, nullptr);
    EXPECT_EQ(pMov->GetPosition().z, TestAffectDealer::kOverlayDepth);
    EXPECT_EQ(Dealer().IsDisabled(), 0) << "an overlay does not stop the battle";
    const int nCalls = RunOut(pAffect, nSlot);
    EXPECT_GT(nCalls, 0);
    EXPECT_LT(nCalls, 500);
    EXPECT_EQ(Dealer().MovieLayer->m_pChildHead, nullptr);
    // 101 is the first level above the accepted 0 to 100. The next line uses key 4, which the
    // table does not contain, so no movie object can be made.
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 508, {3, 0, 101}); }), "nLevel >= 0 && nLevel <= 100");
    EXPECT_EQ(FailedAssertion([&] { StartCmd(pAffect, 508, {4, 0, 50}); }), "pMov2Obj != NULL");
    delete pAffect;
}

TEST_F(AffectEnvTest, AMovieInACharactersScriptStopsTheBattleAndEndsWhenItHasPlayed)
{
    MakeBattle();
    TestAffectChr& rOwner = static_cast<TestAffectChr&>(*Dealer().FindActor(1));
    WritePlanScript(Work(), kScript, kMoviePlans);
    QXBtlAffect* pAffect = Start(kScript, &rOwner);
    // The owner's steps, with the movie's layer drawn by the interface every tick.
    int nStep = 1;
    // The loop ends when the owner reports its script as finished or after 300 ticks, so a script
    // that never sees its movie end fails the check below instead of hanging.
    int nTicks = 0;
    bool bHeld = false;
    for (; nTicks < 300 && rOwner.IsAffectTerminate() == 0; ++nTicks) {
        Tick();
        Dealer().MovieLayer->ProcessTree();
        // CreateObjects is tried once a tick until it returns 1. The player is then enabled once,
        // and nStep keeps both calls from being repeated.
        if (nStep == 1 && pAffect->CreateObjects() == 1) {
            pAffect->Enable();
            nStep = 2;
        }
        // Remembers that the battle was held at some point, because the hold is already over when
        // the loop ends.
        bHeld = bHeld || Dealer().IsDisabled() != 0;
    }
    EXPECT_TRUE(bHeld) << "the battle stopped while the movie played";
    ASSERT_EQ(rOwner.IsAffectTerminate(), 1) << "the script saw its movie end";
    EXPECT_EQ(Dealer().nMoviesBegun, 1);
    EXPECT_EQ(Dealer().nMoviesEnded, 1);
    EXPECT_EQ(Dealer().IsDisabled(), 0);
    EXPECT_EQ(Dealer().MovieLayer->m_pChildHead, nullptr);
    pAffect->ReleaseObjects();
    delete pAffect;
}

TEST_F(AffectEnvTest, AChildThatEndsDuringItsMovieIsDeletedByItsParentWhileBothHoldTheBattle)
{
    MakeBattle();
    TestAffectChr& rOwner = static_cast<TestAffectChr&>(*Dealer().FindActor(1));
    // The parent's movie holds the battle first; the child's joins it, and the child ends a tick
    // later with its movie still playing, so the parent deletes it (and its movie) while the held
    // players run.
    WritePlanScript(Work(), kScript, "plan 0\nthen 0 1\nplan 1\nthen 505 7\nthen 4 6\nthen 1\nthen 8\n");
    // This is the child: the 6 after "then 4" in the parent's plan is this script's number.
    WritePlanScript(Work(), 6, "plan 0\nthen 0 1\nplan 1\nthen 505 7\nthen 2 1\nthen 8\n");
    QXBtlAffect* pAffect = Start(kScript, &rOwner);
    int nStep = 1;
    for (int nTicks = 0; nTicks < 300 && rOwner.IsAffectTerminate() == 0; ++nTicks) {
        Tick();
        Dealer().MovieLayer->ProcessTree();
        if (nStep == 1 && pAffect->CreateObjects() == 1) {
            pAffect->Enable();
            nStep = 2;
        }
    }
    ASSERT_EQ(rOwner.IsAffectTerminate(), 1);
    // Each of the two movies must begin and end exactly once, including the child's, which is cut
    // short. A missed end would leave the battle held, and IsDisabled() below would show it.
    EXPECT_EQ(Dealer().nMoviesBegun, 2);
    EXPECT_EQ(Dealer().nMoviesEnded, 2);
    EXPECT_EQ(Dealer().IsDisabled(), 0);
    EXPECT_EQ(Dealer().MovieLayer->m_pChildHead, nullptr);
    pAffect->ReleaseObjects();
    delete pAffect;
}

TEST_F(AffectEnvTest, AScriptThatGoesDuringItsMovieLetsTheBattleGoOn)
{
    QXBtlAffect* pAffect = MakeAffect();
    // Starts the movie by hand in a player that has no owner. The battle is held from this first
    // call on, before any tick.
    StartCmd(pAffect, 505, {kMovie});
    EXPECT_EQ(Dealer().IsDisabled(), 1);
    EXPECT_NE(Dealer().MovieLayer->m_pChildHead, nullptr);
    delete pAffect;
    EXPECT_EQ(Dealer().IsDisabled(), 0);
    // Deleting the player must report the movie as ended to the dealer, not just remove the
    // picture, or the battle would stay stopped.
    EXPECT_EQ(Dealer().nMoviesEnded, 1);
    EXPECT_EQ(Dealer().MovieLayer->m_pChildHead, nullptr);
}

// The battle controller itself, its menu without its windows and its mouse cursor a sprite of the test
// set, with movies.
class ControllerMovieTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        MakeBattle({BattleCharacter(0)});
        g_pOM->InitObjSlotMov(QXKIND_MOV, 4);
        g_pMovieSystem = m_pMovies.get();
        ASSERT_EQ(m_pMovies->Init(), 1);
        WriteMovie(Work());
        // The sprite set has to be written before the cursor is created from it two lines further
        // down.
        datagen::WriteDataFile(Work(), datagen::OBS_FILE, kCursorSet, datagen::EncodeObs(TestSet()));
        m_pCursorLayer = std::make_unique<QXVObject>(nullptr, 1);
        // The cursor belongs to its layer. m_pCursor and g_pMouseCursor only point at it, and the
        // global is cleared before the layer goes.
        m_pCursor = new QXVObsObj(kCursorSet, 0, m_pCursorLayer.get(), QXOID_VOBSOBJ);
        g_pMouseCursor = m_pCursor;
        // A menu without its windows: the movies go under the menu itself.
        m_pMenu = std::make_unique<QXBtlMenu>(m_pBattle.get(), nullptr, nullptr, QXBM_MAIN);
        // The controller receives a raw pointer while m_pMenu keeps ownership, so TearDown
        // destroys the controller first.
        m_pBattle->SetMainWnd(m_pMenu.get());
    }
    void TearDown() override
    {
        m_pBattle.reset();
        m_pMenu.reset();
        g_pMouseCursor = nullptr;
        m_pCursorLayer.reset();
        // The movie pool goes only after the menu, since movies hang under the menu's object.
        g_pOM->DestroyObjSlotMov();
        g_pMovieSystem = nullptr;
        BattleDealerTest::TearDown();
    }
    // The controller's tick without its input: the countdowns, the interface, the scene.
    void Tick()
    {
        // The qualified name calls the base class's Process directly and passes by the
        // controller's own override.
        m_pBattle->QXDealer::Process();
        m_pMenu->GetVObject()->ProcessTree();
        m_pBattle->ProcessScene();
    }

    static constexpr int32_t kCursorSet = 207;
    std::unique_ptr<QXMovieSystem> m_pMovies = std::make_unique<QXMovieSystem>();
    std::unique_ptr<QXVObject> m_pCursorLayer;
    QXVObsObj* m_pCursor = nullptr;  // a child of the cursor layer
    std::unique_ptr<QXBtlMenu> m_pMenu;
};

TEST_F(ControllerMovieTest, ACharactersMovieRunsWhileTheBattleStopsWithTheCursorHiddenAndTheBattleGoesOnAfter)
{
    TestBChr& rChr = AddChr(0, QXBT_PARTY, 1);
    WritePlanScript(Work(), kScript, kMoviePlans);
    auto* pAffect = new QXBtlAffect(m_pBattle.get(), &rChr, QXOID_BTLAFFECT);
    // The character has to know the player, because the loop below waits for
    // rChr.IsAffectTerminate().
    rChr.AddAffect(pAffect);
    pAffect->Load(kScript);
    pAffect->Bind(&rChr, m_pBLevel);
    ASSERT_EQ(pAffect->CreateObjects(), 1);
    pAffect->Enable();
    // Counts the ticks on which the checks inside the loop ran. Without the EXPECT_GT below, a
    // battle that was never held would skip them all and still pass.
    int nHeldTicks = 0;
    for (int i = 0; i < 300 && rChr.IsAffectTerminate() == 0; ++i) {
        Tick();
        if (m_pBattle->IsDisabled() != 0) {
            ++nHeldTicks;
            EXPECT_EQ(m_pCursor->GetDisableTime(), -1) << "the cursor hides while the movie plays";
            // With the real controller the movie becomes a child of the menu's object, not of a
            // separate movie layer as in AffectEnvTest.
            EXPECT_NE(m_pMenu->GetVObject()->m_pChildHead, nullptr);
        }
    }
    EXPECT_GT(nHeldTicks, 0);
    ASSERT_EQ(rChr.IsAffectTerminate(), 1) << "the script saw its movie end";
    EXPECT_EQ(m_pBattle->IsDisabled(), 0);
    // The cursor must come back with the battle: its disable time goes from -1 while the movie
    // plays to 0.
    EXPECT_EQ(m_pCursor->GetDisableTime(), 0);
    EXPECT_EQ(m_pMenu->GetVObject()->m_pChildHead, nullptr);
    pAffect->ReleaseObjects();
    delete pAffect;
}

}  // namespace
