// The field set up, run and torn down on the engine layer over the demo field: the music of its two
// channels at set-up, at the encounter and at the end, the lights it adds, and the player's input
// while the encounter transition runs.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "tests/QXAlpha/Field/Play/FieldJobTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

constexpr int32_t kField = 661;
constexpr int32_t kMusic = 31;
constexpr int32_t kMusic2 = 32;
constexpr int32_t kOtherMusic = 33;

class FieldSceneRunTest : public FieldJobTest {
protected:
    static void SetUpTestSuite()
    {
        FieldJobTest::SetUpTestSuite();
        constexpr int kRate = 22050;
        for (const int32_t nMusic : {kMusic, kMusic2, kOtherMusic}) {
            datagen::WriteDataFile(
                Root(), "SMD\\%04d.smd", nMusic,
                datagen::MakeSoundResource(0, 0, {},
                                           datagen::MakeWav(datagen::MakeTone(kRate, 1, kRate, 262.0, 0.2), 1, kRate)));
        }
    }
    // The demo field with music on both channels and the battles given.
    static datagen::FieldDesc Field(bool a_bBattles)
    {
        datagen::FieldDesc field = datagen::DemoFieldDesc();
        field.nMusicID = kMusic;
        field.nMusicID2 = kMusic2;
        if (!a_bBattles)
            field.BattleID = {-1, -1, -1, -1, -1};
        return field;
    }
    // The music id of each of the two channels, -1 when empty; whether both were started.
    static std::pair<int32_t, int32_t> Channels() { return {g_pMM->GetMusicID(0), g_pMM->GetMusicID(1)}; }
    static bool BothStarted() { return g_pMM->IsStarted(0) != 0 && g_pMM->IsStarted(1) != 0; }
};

TEST_F(FieldSceneRunTest, SetUpPlaysEachChannelsMusicAndStopsAChannelTheFieldLeavesEmpty)
{
    WriteField(kField, Field(true));
    Enter(kField, Param(QXFPK_ENTER));
    EXPECT_EQ(Channels(), std::make_pair(kMusic, kMusic2));
    EXPECT_TRUE(BothStarted());
    Leave();

    datagen::FieldDesc quiet = Field(true);
    quiet.nMusicID2 = -1;
    WriteField(kField, quiet);
    Enter(kField, Param(QXFPK_ENTER));
    EXPECT_EQ(Channels(), std::make_pair(kMusic, -1));
}

// Music kept from the mode before and stopped there starts again with a field that names it.
TEST_F(FieldSceneRunTest, KeptMusicThatWasNotStartedStartsAtTheEndOfSetUp)
{
    g_pMM->SetMusic(0, kMusic, 0);
    g_pMM->SetMusic(1, kMusic2, 0);
    ASSERT_FALSE(g_pMM->IsStarted(0));
    WriteField(kField, Field(true));
    Enter(kField, Param(QXFPK_ENTER));
    EXPECT_EQ(Channels(), std::make_pair(kMusic, kMusic2));
    EXPECT_TRUE(BothStarted());
}

TEST_F(FieldSceneRunTest, LeavingAFieldWithoutBattlesStopsItsMusicAndOneWithBattlesKeepsIt)
{
    for (const bool bBattles : {false, true}) {
        SCOPED_TRACE(bBattles ? "battles" : "no battles");
        WriteField(kField, Field(bBattles));
        Enter(kField, Param(QXFPK_ENTER));
        Leave();
        EXPECT_EQ(Channels(), bBattles ? std::make_pair(kMusic, kMusic2) : std::make_pair(-1, -1));
        g_pMM->Stop(-1);
    }
}

TEST_F(FieldSceneRunTest, EveryLightOfTheFieldIsAddedAndTheEnabledOnesAreOn)
{
    datagen::FieldDesc field = Field(true);
    field.Lights.clear();
    for (const int32_t nID : {13, 14, 15}) {
        datagen::FieldLight light;
        light.nID = nID;
        light.bEnable = nID == 14 ? 0 : 1;
        field.Lights.push_back(light);
    }
    WriteField(kField, field);
    Enter(kField, Param(QXFPK_ENTER));
    ASSERT_NE(g_pLight, nullptr);
    EXPECT_EQ(g_pLight->GetLightCount(), 3);
    EXPECT_EQ(g_pLight->IsOn(13), 1);
    EXPECT_EQ(g_pLight->IsOn(14), 0);
    EXPECT_EQ(g_pLight->IsOn(15), 1);
}

// On either path of the encounter transition the music of both channels stops and the player's
// input is off: a right click opens no menu, the arrows turn no one.
TEST_F(FieldSceneRunTest, TheEncounterTransitionStopsTheMusicAndTakesNoInputOnEitherPath)
{
    datagen::FieldDesc field = Field(true);
    field.nDefaultMap = 7;
    WriteField(kField, field);
    for (const bool bBanner : {true, false}) {
        SCOPED_TRACE(bBanner ? "banner" : "view transition");
        QXFldDealer& dealer = Enter(kField, Param(QXFPK_ENTER));
        QXFldMenu* pMenu = dealer.GetMainWnd();
        Tick(2);
        ASSERT_EQ(Channels(), std::make_pair(kMusic, kMusic2));
        dealer.SetMode(4);
        SeedFor(bBanner);
        Tick(2);
        ASSERT_EQ(dealer.GetMode(), 4);
        EXPECT_EQ(Channels(), std::make_pair(-1, -1));
        EXPECT_EQ(pMenu->GetMenuMode(), QXFMM_NONE);
        const float fHeading = dealer.GetPlayActor()->GetAngles().z;
        dealer.OnReceive(pMenu, QXKEY_ARROW_LEFT + QXKS_HELD, 0, 0);
        dealer.OnReceive(pMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
        EXPECT_EQ(dealer.GetMode(), 4);
        EXPECT_EQ(dealer.GetPlayActor()->GetAngles().z, fHeading);
        int32_t nTicks = 0;
        while (dealer.GetMode() == 4 && nTicks++ < 200)
            Tick(1);
        EXPECT_EQ(dealer.GetMode(), 3);
        Tick(2);
        EXPECT_EQ(dealer.GetMode(), 7);
        const PendingJob job = TakePending();
        const std::unique_ptr<QXBattleParam> pBattle(static_cast<QXBattleParam*>(job.pParam));
        EXPECT_EQ(job.nJob, 41);
        Leave();
    }
}

}  // namespace
