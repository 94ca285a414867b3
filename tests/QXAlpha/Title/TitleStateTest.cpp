// The title's way through its states on the recording renderer: the movies by start value and by
// Esc, the menu's fades, and the job each choice asks for.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

class TitleStateTest : public ::testing::Test {
protected:
    void SetUp() override { m_pWorld = std::make_unique<TitleWorld>(&m_Orvel); }
    void TearDown() override { m_pWorld.reset(); }

    TitleWorld& World() { return *m_pWorld; }
    // From a start at the menu to the idle menu.
    void StartAtMenu()
    {
        World().StartTitle(-1);
        ASSERT_TRUE(World().TickUntilState(QXTS_IDLE));
    }

    RecordingOrvel m_Orvel;
    std::unique_ptr<TitleWorld> m_pWorld;
};

TEST_F(TitleStateTest, StartValueZeroPlaysTheLogoThenTheOpeningEachSkippedWithEsc)
{
    World().StartTitle(0);
    QXTitleScene& scene = World().Scene();
    EXPECT_EQ(scene.GetState(), QXTS_START_LOGO);
    // The menu waits, disabled, while the movies play.
    EXPECT_TRUE(World().Menu().IsDisabled());
    World().Tick();
    EXPECT_EQ(scene.GetState(), QXTS_LOGO);
    ASSERT_NE(scene.GetLogo(), nullptr);
    EXPECT_EQ(scene.GetLogo()->m_pParent, g_pWindowSystem);
    EXPECT_TRUE(scene.IsPaused());

    World().PressEsc();
    EXPECT_EQ(scene.GetLogo(), nullptr);
    EXPECT_EQ(scene.GetState(), QXTS_OPENING);
    ASSERT_NE(scene.GetOpening(), nullptr);
    EXPECT_EQ(scene.GetSkip(), 0) << "the Esc that ended the logo is used up";

    World().PressEsc();
    EXPECT_EQ(scene.GetOpening(), nullptr);
    EXPECT_EQ(scene.GetState(), QXTS_FADE_IN);
    EXPECT_FALSE(World().Menu().IsDisabled());
    EXPECT_EQ(scene.GetCurtain()->GetPhase(), QXFADE_STARTED);
    EXPECT_EQ(g_pMM->GetMusicID(0), QX_TITLE_MUSIC);
    EXPECT_TRUE(IsMouseCursorShown());
    EXPECT_TRUE(World().TickUntilState(QXTS_IDLE));
    EXPECT_TRUE(scene.GetCurtain()->IsDisabled());
}

TEST_F(TitleStateTest, StartValueOnePlaysOnlyTheOpening)
{
    World().StartTitle(1);
    World().Tick();
    EXPECT_EQ(World().Scene().GetState(), QXTS_OPENING);
    EXPECT_EQ(World().Scene().GetLogo(), nullptr);
    EXPECT_NE(World().Scene().GetOpening(), nullptr);
}

TEST_F(TitleStateTest, OtherStartValuesFadeTheMenuInAtOnce)
{
    for (int32_t nValue : {-1, 2}) {
        SCOPED_TRACE(nValue);
        World().StartTitle(nValue);
        QXTitleScene& scene = World().Scene();
        EXPECT_EQ(scene.GetState(), QXTS_FADE_IN);
        EXPECT_FALSE(scene.IsPaused());
        EXPECT_FALSE(World().Menu().IsDisabled());
        EXPECT_EQ(g_pMM->GetMusicID(0), QX_TITLE_MUSIC);
        EXPECT_TRUE(g_pMM->IsStarted(0));
        // Fifty ticks of fade, then the idle menu; no movie was made on the way.
        World().Tick(49);
        EXPECT_EQ(scene.GetState(), QXTS_FADE_IN);
        EXPECT_TRUE(World().TickUntilState(QXTS_IDLE, 5));
        EXPECT_EQ(scene.GetLogo(), nullptr);
        EXPECT_EQ(scene.GetOpening(), nullptr);
        World().Title().End();
    }
}

TEST_F(TitleStateTest, MoviesThatEndByThemselvesLeadToTheMenu)
{
    TitleWorld::WriteShortMovie(QX_TITLE_LOGO_MOVIE, 3);
    TitleWorld::WriteShortMovie(QX_TITLE_OPENING_MOVIE, 3);
    World().StartTitle(0);
    World().Tick();
    ASSERT_NE(World().Scene().GetLogo(), nullptr);
    EXPECT_TRUE(World().TickUntilState(QXTS_OPENING, 100));
    EXPECT_TRUE(World().TickUntilState(QXTS_FADE_IN, 100));
}

TEST_F(TitleStateTest, EscOnTheMenuIsForgottenByTheNextTitle)
{
    StartAtMenu();
    World().PressEsc();
    EXPECT_EQ(World().Scene().GetSkip(), 1);
    World().Title().End();
    World().StartTitle(0);
    World().Tick(3);
    EXPECT_EQ(World().Scene().GetState(), QXTS_LOGO) << "the logo was not skipped";
}

TEST_F(TitleStateTest, ButtonsAndBackBoardFollowTheScreenWidth)
{
    struct Case {
        int32_t nWidth, nHeight;
        float fX, fFirstY, fSpacing;
        int32_t nBoardWidth;  // of the demo's back board of that layout
    };
    // A screen larger than its layout shows the layout in its middle: 29 and 22 pixels in on
    // 699 x 524, 112 and 84 on 1024 x 768.
    const Case cases[] = {{640, 480, 261, 292, 30, 640},
                          {699, 524, 261 + 29, 292 + 22, 30, 640},
                          {800, 600, 342, 362, 35, 800},
                          {1024, 768, 342 + 112, 362 + 84, 35, 800}};
    const int ids[4] = {QXOID_TITLE_START, QXOID_TITLE_LOAD, QXOID_TITLE_CONTINUE, QXOID_TITLE_EXIT};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nWidth);
        g_CreateInfo.m_nWidth = c.nWidth;
        g_CreateInfo.m_nHeight = c.nHeight;
        World().StartTitle(-1);
        for (int nRow = 0; nRow < 4; ++nRow) {
            QXButton* pButton = World().Menu().GetButton(ids[nRow]);
            ASSERT_NE(pButton, nullptr);
            EXPECT_FLOAT_EQ(pButton->GetWorldPos().x, c.fX);
            EXPECT_FLOAT_EQ(pButton->GetWorldPos().y, c.fFirstY + c.fSpacing * nRow);
        }
        EXPECT_EQ(World().Scene().GetBackBoard()->GetSize().sx, c.nBoardWidth);
        World().Title().End();
    }
}

TEST_F(TitleStateTest, MissingUserVolumesTakeTheGameDefaultsAndAllComeIntoForce)
{
    g_pSoundSystem->SetBgmVolume(-1);
    g_pSoundSystem->SetVoiceVolume(55);
    g_pSoundSystem->SetEffectVolume(-1);
    World().StartTitle(-1);
    // The demo's constants 39 and 41: 30 and 100.
    EXPECT_EQ(g_pSoundSystem->GetBgmVolume(), 30);
    EXPECT_EQ(g_pSoundSystem->GetVoiceVolume(), 55);
    EXPECT_EQ(g_pSoundSystem->GetEffectVolume(), 100);
    EXPECT_EQ(g_pSoundSystem->GetBgmCurrent(), 30);
    EXPECT_EQ(g_pSoundSystem->GetVoiceCurrent(), 55);
    EXPECT_EQ(g_pSoundSystem->GetEffectCurrent(), 100);
    EXPECT_EQ(g_pSoundSystem->GetMasterVolume(), g_pSoundSystem->GetMaxVolume());
}

TEST_F(TitleStateTest, RevisionZeroShowsNoLetterAfterTheVersion)
{
    int32_t nWidth[2] = {};
    for (int32_t nRevision : {0, 1}) {
        QXTitle title;
        QXTitle::ReloadData();
        for (int i = 0; i < g_pDM->m_nValue; ++i)
            if (g_pDM->m_pValue[i].nKey == 29)
                g_pDM->m_pValue[i].nValue = nRevision;
        title.Init(-1, 0);
        nWidth[nRevision] = title.GetScene()->GetVersionLabel()->GetFontObj()->nTextWidth;
        title.End();
    }
    EXPECT_GT(nWidth[0], 0);
    EXPECT_GT(nWidth[1], nWidth[0]) << "\"v1.10a\" is wider than \"v1.10\"";
}

TEST_F(TitleStateTest, ButtonsDoNothingBeforeTheMenuShows)
{
    World().StartTitle(0);
    World().Tick();
    World().Click(World().Menu().GetButton(QXOID_TITLE_START));
    EXPECT_EQ(World().Scene().GetState(), QXTS_LOGO);
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(TitleStateTest, StartGameStartsFieldSixFiftyOneWithANewGame)
{
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_START));
    EXPECT_EQ(World().Scene().GetState(), QXTS_NEW_GAME);
    EXPECT_EQ(World().Scene().GetCurtain()->GetPhase(), QXFADE_PLAYED);
    ASSERT_TRUE(World().TickUntilState(QXTS_LEAVE, 40));
    EXPECT_FALSE(World().Scene().IsFinished());
    World().Tick();
    EXPECT_TRUE(World().Scene().IsFinished());
    EXPECT_FALSE(IsMouseCursorShown());
    const TakenJob job = TakeNextJob();
    EXPECT_EQ(job.nJob, 31);
    EXPECT_EQ(job.nNumber, 651);
    ASSERT_TRUE(job.bParam);
    EXPECT_EQ(job.nKind, QXFPK_ENTER);
}

// The buttons answer while the menu fades out: a second click asks again, and the request it
// replaces goes with its parameter (the leak checker of the sanitised build sees one left behind).
TEST_F(TitleStateTest, ASecondClickDuringTheFadeReplacesTheFirstRequest)
{
    World().WriteSave(0, "Harbour", 652, 5000);
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_START));
    World().Click(World().Menu().GetButton(QXOID_TITLE_CONTINUE));
    ASSERT_TRUE(World().TickUntilState(QXTS_LEAVE, 40));
    const TakenJob job = TakeNextJob();
    EXPECT_EQ(job.nJob, 31);
    EXPECT_EQ(job.nNumber, 652);
    EXPECT_EQ(job.nKind, QXFPK_LOAD);
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(TitleStateTest, ContinueWithoutAnAutomaticSaveReturnsToTheIdleMenu)
{
    World().WriteSave(3, "Elsewhere", 700, 1000);
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_CONTINUE));
    EXPECT_EQ(World().Scene().GetState(), QXTS_IDLE);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    World().Tick(60);
    EXPECT_FALSE(World().Scene().IsFinished());
}

TEST_F(TitleStateTest, ContinueLoadsTheAutomaticSaveInItsField)
{
    World().WriteSave(0, "Harbour", 652, 5000);
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_CONTINUE));
    EXPECT_EQ(World().Scene().GetState(), QXTS_LEAVE_FADE);
    EXPECT_TRUE(World().TickUntilState(QXTS_LEAVE, 40));
    EXPECT_TRUE(TookLoadJob(652, 0));
}

// The automatic save as Continue read it is the one the field is handed, though the file was
// written again (another save of the same field) while the menu faded out.
TEST_F(TitleStateTest, ContinueHandsTheFieldTheSaveItReadThoughTheFileChangedDuringTheFade)
{
    World().WriteSave(0, "Harbour", 652, 5000);
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_CONTINUE));
    ASSERT_EQ(World().Scene().GetState(), QXTS_LEAVE_FADE);
    World().WriteSave(0, "Harbour", 652, 7380000);
    ASSERT_TRUE(World().TickUntilState(QXTS_LEAVE, 40));
    const TakenJob job = TakeNextJob();
    EXPECT_EQ(job.nNumber, 652);
    ASSERT_NE(job.pSave, nullptr);
    EXPECT_EQ(job.pSave->Game.FieldID, 652);
    EXPECT_EQ(job.pSave->Game.Party.m_PlayTime, 5000);
}

TEST_F(TitleStateTest, ContinueChecksTheWholeAutomaticSaveBeforeItsFieldIsAskedFor)
{
    // The field id's byte changed: its field is never asked for, the game ends naming the file.
    World().WriteSave(0, "Harbour", 652, 5000);
    TitleWorld::DamageSave(0, 22);
    StartAtMenu();
    // The object manager's loader thread runs: the dying child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(World().Click(World().Menu().GetButton(QXOID_TITLE_CONTINUE)), testing::ExitedWithCode(1),
                "Save File이 손상되었거나 조작되었습니다!(.|\n)*QX00\\.sav");
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(TitleStateTest, ExitEndsTheTitleWithoutANextJob)
{
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_EXIT));
    EXPECT_EQ(World().Scene().GetState(), QXTS_LEAVE_FADE);
    World().Tick(30);
    EXPECT_TRUE(World().Scene().IsFinished());
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(TitleStateTest, StartGamePlaysTheClickSound)
{
    StartAtMenu();
    World().Click(World().Menu().GetButton(QXOID_TITLE_START));
    QXGameObj2* pSound = World().Menu().GetVObject()->FindChild(QXOID_SND_ONCE);
    EXPECT_NE(pSound, nullptr);
}

// With the window closed the frame loop ends after one frame; the title leaves the job manager free
// running, unregistered, and names no next job.
TEST_F(TitleStateTest, TheJobEntryRunsTheTitleUntilTheWindowClosesAndKeepsFreeRun)
{
    SetFreeRun();
    g_bWindowClosed = 1;
    QXTitleJobEntry(-1, nullptr);
    g_bWindowClosed = 0;
    EXPECT_EQ(g_bFreeRun, 1);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    EXPECT_EQ(g_pWindowSystem->FindChild(QXOID_TITLE_MENU), nullptr) << "the title took its menu with it";
}

TEST_F(TitleStateTest, ReloadDataStartsFromANewGame)
{
    g_pEvent->m_pSwitch[5] = 7;
    g_pDM->m_PartyData.m_PlayTime = 123456;
    World().StartTitle(-1);
    EXPECT_EQ(g_pEvent->m_pSwitch[5], 0);
    EXPECT_EQ(g_pDM->m_PartyData.m_PlayTime, 0);
    EXPECT_GT(g_pDM->m_nValue, 0);
}

// The title starts a new game from the data set it reloads; one whose new game no save could be
// written of (here every member's first ability without its targeting row) ends the game in the
// reload, before the title shows, with the critical error naming the character and the fault.
TEST_F(TitleStateTest, ReloadDataRefusesADataSetWhoseNewGameCouldNeverBeSaved)
{
    const auto WriteAbilities = [](const std::vector<datagen::AbilityRow>& a_Rows) {
        datagen::WriteDataFile(TitleWorld::Root(), datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(a_Rows));
    };
    std::vector<datagen::AbilityRow> rows = datagen::DemoAbilities();
    rows[datagen::DEMO_ABILITY_STRIKE].nTarget = 9999;
    WriteAbilities(rows);
    // The object manager's loader thread runs: the dying child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(World().StartTitle(-1), testing::ExitedWithCode(1),
                "\\[CharData.0000.cha\\] Character 0 Ability Error");
    // The demo's table again for the tests after.
    WriteAbilities(datagen::DemoAbilities());
}

}  // namespace
