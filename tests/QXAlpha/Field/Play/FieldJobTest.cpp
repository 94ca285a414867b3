// The field set up on the engine layer over the demo field and run tick by tick: where the player
// starts for each way into the field, the automatic save, the event-only field, the corner event of
// the field's plans, walking into a wall, the encounter transition into a battle request, where the
// demo field's encounters lie, loading a save, and the tear-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Field/Play/FieldJobTestSupport.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"

namespace {

constexpr int32_t kEventOnlyField = 652;
constexpr int32_t kBattleField = 653;
constexpr int32_t kBattleMap = 7;
constexpr int32_t kBattleStage = 5;

// Slot a_nSlot: the automatic save with the party's words from its member count on (the count,
// the seven members, the field player, the battle order) replaced by a_Words, its CRC made to hold.
void WriteAutoSaveWithParty(int32_t a_nSlot, const std::vector<int32_t>& a_Words)
{
    std::vector<uint8_t> bytes = ReadFileBytes(QXSaveFile::GetPath(0));
    ASSERT_GT(bytes.size(), 30 + 4 * a_Words.size() + 4);
    std::memcpy(bytes.data() + 30, a_Words.data(), 4 * a_Words.size());
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, bytes.data(), bytes.size() - 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &uCrc, 4);
    datagen::WriteFileBytes(QXSaveFile::GetPath(a_nSlot), bytes);
}

class FieldRunTest : public FieldJobTest {
protected:
    // The field entered shows the walker and its plans find it: the player is the walker's
    // character, in its figure, as the actor the plans name, and the corner event starts for it.
    void ExpectTheWalkerPlaysTheField(int32_t a_nWalker)
    {
        QXFChr* pPlayer = m_pDealer->GetPlayActor();
        ASSERT_NE(pPlayer, nullptr);
        EXPECT_EQ(pPlayer->GetChrID(), a_nWalker);
        EXPECT_EQ(pPlayer->GetChrParam().m_ID, a_nWalker);
        EXPECT_EQ(pPlayer->GetActorID(), datagen::DEMO_PLAYER_ACTOR);
        EXPECT_EQ(m_pDealer->FindActor(datagen::DEMO_PLAYER_ACTOR), pPlayer);
        EXPECT_NE(pPlayer->GetModel(), nullptr);
        EXPECT_EQ(pPlayer->IsHidden(), 0);
        Tick(2);
        EXPECT_EQ(m_pDealer->GetMode(), 2);
        pPlayer->SetLocation(150, 0, pPlayer->GetLocation().z);
        Tick(1);
        EXPECT_EQ(m_pDealer->GetMode(), 6);
    }
};

TEST_F(FieldRunTest, EnteringPutsThePlayerAtItsRecordInPlayAndTheViewInPlace)
{
    const int nWindows = g_pWindowSystem->m_nChild;
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    ASSERT_NE(dealer.GetPlayActor(), nullptr);
    EXPECT_EQ(dealer.GetPlayActor()->GetLocation(), ORVVector3(0, 0, 0));
    EXPECT_EQ(dealer.GetActorSlot(0), dealer.GetPlayActor());
    EXPECT_EQ(dealer.GetMode(), 2);
    EXPECT_NE(g_pWorld, nullptr);
    EXPECT_NE(g_pCamera, nullptr);
    EXPECT_NE(g_pLight, nullptr);
    EXPECT_NE(dealer.GetCompassPlane(), nullptr);
    EXPECT_NE(dealer.GetCompassNeedle(), nullptr);
    Leave();
    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_EQ(g_pCamera, nullptr);
    EXPECT_EQ(g_pLight, nullptr);
    EXPECT_EQ(g_pWindowSystem->m_nChild, nWindows);
}

TEST_F(FieldRunTest, EnteringAndReturningFromABattleSaveToSlotZeroAndLoadingDoesNot)
{
    // Slot 3 holds a save of the demo field to load.
    Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Leave();
    ASSERT_TRUE(QXSaveFile::Exists(0));
    std::filesystem::copy_file(QXSaveFile::GetPath(0), QXSaveFile::GetPath(3));

    struct Case {
        const char* szName;
        std::unique_ptr<QXFieldParam> (*pMake)();
        bool bSaved;
    };
    const Case cases[] = {
        {"kind 0", [] { return Param(QXFPK_ENTER); }, true},
        {"kind 1", [] { return Param(QXFPK_LOAD, 3); }, false},
        {"kind 2", [] { return Param(QXFPK_BATTLE); }, true},
        {"none", [] { return std::unique_ptr<QXFieldParam>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        std::filesystem::remove(QXSaveFile::GetPath(0));
        Enter(datagen::DEMO_FIELD, c.pMake());
        EXPECT_EQ(QXSaveFile::Exists(0), c.bSaved);
        Leave();
    }
}

TEST_F(FieldRunTest, ReturningFromABattlePutsThePlayerWhereItWasFacingItsWay)
{
    auto pParam = Param(QXFPK_BATTLE);
    pParam->vPosition = ORVVector3(50, -60, 0);
    pParam->vDirection = ORVVector3(1, 0, 0);
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, std::move(pParam));
    ASSERT_NE(dealer.GetPlayActor(), nullptr);
    EXPECT_EQ(dealer.GetPlayActor()->GetLocation(), ORVVector3(50, -60, 0));
    const ORVVector3 vFacing = dealer.GetPlayActor()->GetDirection();
    EXPECT_NEAR(vFacing.x, 1, 1e-4);
    EXPECT_NEAR(vFacing.y, 0, 1e-4);
}

TEST_F(FieldRunTest, AnEventOnlyFieldHasNoPlayerNoSaveAndReturnsToModeTenAfterItsEvents)
{
    datagen::FieldDesc field = datagen::DemoFieldDesc();
    field.bEventOnly = 1;
    // The demo's corner event asks about the player, which this field has not.
    field.Plans = datagen::AssemblePlans("plan 0\n");
    WriteField(kEventOnlyField, field);
    QXFldDealer& dealer = Enter(kEventOnlyField, Param(QXFPK_ENTER));
    EXPECT_EQ(dealer.GetPlayActor(), nullptr);
    EXPECT_EQ(dealer.GetMode(), 10);
    EXPECT_FALSE(QXSaveFile::Exists(0));
    Tick(3);
    EXPECT_EQ(dealer.GetMode(), 10);
    dealer.LockEvent();
    Tick(2);
    EXPECT_EQ(dealer.GetMode(), 6);
    dealer.UnlockEvent();
    Tick(2);
    EXPECT_EQ(dealer.GetMode(), 10);
}

TEST_F(FieldRunTest, TheCornerRegionEventTurnsThePlayerAndCarriesItBackIntoTheRoom)
{
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    QXFChr* pPlayer = dealer.GetPlayActor();
    ASSERT_NE(pPlayer, nullptr);
    Tick(2);
    EXPECT_EQ(dealer.GetMode(), 2);  // nothing happens in the middle of the room
    pPlayer->SetLocation(150, 0, pPlayer->GetLocation().z);
    Tick(1);
    EXPECT_EQ(dealer.GetMode(), 6);
    int32_t nTicks = 1;
    bool bLine = false;
    uint32_t nDarkest = 0;
    const auto darkness = [&dealer] {
        const QXVBoxObj* pPanel = dealer.GetFadeOutCurtain()->GetPanel();
        return pPanel != nullptr ? pPanel->m_nAlphaPercent : 0u;
    };
    while (dealer.GetMode() == 6 && nTicks < 300) {
        Tick(1);
        ++nTicks;
        for (QXGameObj2* pChild = dealer.GetMainWnd()->m_pEventMenu->m_pChildHead; pChild; pChild = pChild->m_pNext)
            bLine = bLine || pChild->m_ID == 61;
        nDarkest = std::max(nDarkest, darkness());
    }
    EXPECT_EQ(dealer.GetMode(), 2);
    // Ten frames of turning, the player's line, then twenty of moving 80 units toward the centre
    // while the screen is dark; the player steers again before the screen comes back, and it is
    // light again half a second later.
    EXPECT_GT(nTicks, 28 + datagen::DEMO_EVENT_LINE_LIFE + 15);
    EXPECT_TRUE(bLine);
    EXPECT_EQ(nDarkest, 100u);
    EXPECT_GT(darkness(), 80u);
    Tick(16);
    EXPECT_EQ(dealer.GetFadeOutCurtain()->GetPanel(), nullptr);
    EXPECT_NEAR(pPlayer->GetLocation().x, 70, 0.5);
    EXPECT_NEAR(pPlayer->GetDirection().x, -1, 1e-3);
    EXPECT_EQ(dealer.GetEvent()->m_pSwitch[datagen::DEMO_EVENT_SWITCH], 1);
    Tick(5);
    EXPECT_EQ(dealer.GetMode(), 2);
    EXPECT_EQ(dealer.GetEvent()->m_pSwitch[datagen::DEMO_EVENT_SWITCH], 1);
}

TEST_F(FieldRunTest, HeldForwardWalksThePlayerAlongItsFacingAndTheWallStopsIt)
{
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    QXFChr* pPlayer = dealer.GetPlayActor();
    ASSERT_NE(pPlayer, nullptr);
    const ORVVector3 vFacing = pPlayer->GetDirection();
    ASSERT_NEAR(vFacing.y, -1, 1e-4);  // toward the wall at y -200
    Tick(2);
    for (int32_t i = 0; i < 10; ++i) {
        pPlayer->MoveForward();
        Tick(1);
    }
    const ORVVector3 vAfterTen = pPlayer->GetLocation();
    EXPECT_LT(vAfterTen.y, -5);
    EXPECT_NEAR(vAfterTen.x, 0, 0.5);

    float fLowest = vAfterTen.y;
    ORVVector3 vLast = vAfterTen;
    for (int32_t i = 0; i < 400; ++i) {
        pPlayer->MoveForward();
        Tick(1);
        vLast = pPlayer->GetLocation();
        fLowest = std::min(fLowest, vLast.y);
    }
    // Stopped at the wall, not through it: the last ticks did not move it.
    EXPECT_GT(fLowest, -datagen::DEMO_ROOM_HALF);
    EXPECT_LT(vLast.y, -datagen::DEMO_ROOM_HALF + 40);
    pPlayer->MoveForward();
    Tick(1);
    EXPECT_NEAR(pPlayer->GetLocation().y, vLast.y, 0.01);
}

TEST_F(FieldRunTest, TheRightButtonOpensTheSystemMenuOnTheNextTickAndPlayResumesWhenItCloses)
{
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    QXFldMenu* pMenu = dealer.GetMainWnd();
    Tick(2);
    ASSERT_EQ(pMenu->GetMenuMode(), QXFMM_ADVENTURE);
    dealer.OnReceive(pMenu, QXMOUSE_RIGHT + QXKS_RELEASED, 0, 0);
    EXPECT_EQ(dealer.GetMode(), 5);
    EXPECT_EQ(pMenu->GetMenuMode(), QXFMM_ADVENTURE);
    Tick(1);
    EXPECT_EQ(pMenu->GetMenuMode(), QXFMM_SYSTEM);
    Tick(3);
    EXPECT_EQ(dealer.GetMode(), 5);
    pMenu->SetMenuMode(QXFMM_ADVENTURE);
    Tick(1);
    EXPECT_EQ(dealer.GetMode(), 2);
}

TEST_F(FieldRunTest, TheEncounterTransitionEndsTheFieldWithABattleRequestOnEitherPath)
{
    datagen::FieldDesc field = datagen::DemoFieldDesc();
    field.nDefaultMap = kBattleMap;
    field.BattleID = {kBattleStage, -1, -1, -1, -1};
    WriteField(kBattleField, field);
    for (const bool bBanner : {true, false}) {
        SCOPED_TRACE(bBanner ? "banner" : "view transition");
        QXFldDealer& dealer = Enter(kBattleField, Param(QXFPK_ENTER));
        dealer.SetMode(4);
        SeedFor(bBanner);
        Tick(2);
        EXPECT_EQ(dealer.GetMode(), 4);
        EXPECT_EQ(dealer.GetEventPicture() != nullptr, bBanner);
        int32_t nTicks = 2;
        while (dealer.GetMode() == 4 && nTicks < 200) {
            Tick(1);
            ++nTicks;
        }
        EXPECT_EQ(dealer.GetMode(), 3);
        if (bBanner) {
            EXPECT_EQ(nTicks, 61);  // the banner's ticks 1 to 61
        }
        Tick(2);
        EXPECT_EQ(dealer.GetMode(), 7);
        EXPECT_TRUE(dealer.IsFinished());
        const PendingJob job = TakePending();
        EXPECT_EQ(job.nJob, 41);
        EXPECT_EQ(job.nNumber, kBattleStage);
        std::unique_ptr<QXBattleParam> pParam(static_cast<QXBattleParam*>(job.pParam));
        ASSERT_NE(pParam, nullptr);
        EXPECT_EQ(pParam->MapID, kBattleMap);
        EXPECT_EQ(pParam->nFromField, kBattleField);
        // Leaving with the banner still up frees it once.
        Leave();
    }
}

TEST_F(FieldRunTest, TheDemoFieldsEncountersLieOnlyBeyondItsFarEdgeOnTheMinusXSide)
{
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    const float fEdge = datagen::DEMO_ENCOUNTER_EDGE_X;
    const float fWall = datagen::DEMO_ROOM_HALF - 10;
    const struct {
        const char* pWhere;
        ORVVector3 vAt;
        bool bBattle;
    } cases[] = {
        {"the start", {0, 0, 0}, false},
        {"before the box", {40, -60, 0}, false},
        {"the character's stroll, far end", {-80, -70, 0}, false},
        {"the corner event", {150, 0, 0}, false},
        {"just short of the edge", {fEdge + 5, 0, 0}, false},
        {"just past the edge", {fEdge - 5, 0, 0}, true},
        {"the -x wall's middle", {-fWall, 0, 0}, true},
        {"the +y corner", {-fWall, fWall, 0}, true},
        {"the -y corner", {-fWall, -fWall, 0}, true},
        {"up in the air", {fEdge - 5, 0, 100}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pWhere);
        EXPECT_EQ(dealer.FindEncounterMap(c.vAt).MapID, c.bBattle ? datagen::DEMO_ROOM_MAP : -1);
    }
    Leave();
}

TEST_F(FieldRunTest, LoadingASaveEndsTheFieldAndAsksForTheSavedFieldWithItsSlot)
{
    Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Leave();
    std::filesystem::copy_file(QXSaveFile::GetPath(0), QXSaveFile::GetPath(4));
    datagen::FieldDesc field = datagen::DemoFieldDesc();
    WriteField(kBattleField, field);
    QXFldDealer& dealer = Enter(kBattleField, Param(QXFPK_ENTER));
    g_pDM->m_nEncounterStep = 17;
    g_pDM->m_nEncounterCnt = 3;
    dealer.LoadGame(4);
    EXPECT_EQ(dealer.GetMode(), 7);
    EXPECT_EQ(dealer.HasLoadingFrame(), 1);
    EXPECT_EQ(g_pDM->m_nEncounterStep, 0);
    EXPECT_EQ(g_pDM->m_nEncounterCnt, 0);
    const PendingJob job = TakePending();
    EXPECT_EQ(job.nJob, 31);
    EXPECT_EQ(job.nNumber, datagen::DEMO_FIELD);
    std::unique_ptr<QXFieldParam> pParam(static_cast<QXFieldParam*>(job.pParam));
    ASSERT_NE(pParam, nullptr);
    EXPECT_EQ(pParam->nKind, QXFPK_LOAD);
    EXPECT_EQ(pParam->nValue, 4);
}

// A load handed the save a slot list read takes that save, not the slot's file as it stands when
// the field is set up: here another save of the same field, with another member walking.
TEST_F(FieldRunTest, ALoadTakesTheSaveItIsHandedNotTheSlotsFileAsItNowStands)
{
    Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Leave();
    WriteAutoSaveWithParty(3, {1, -1, -1, -1, -1, -1, -1, 20, 6, 6, -1, -1, -1});
    const QXSlotSave read = QXSaveFile::ReadSlot(3);
    ASSERT_EQ(read.State, QXSAVE_GOOD);
    WriteAutoSaveWithParty(3, {3, 0, 1, 2, -1, -1, -1, -1, 1, 0, 1, -1, -1});
    auto pParam = Param(QXFPK_LOAD, 3);
    pParam->pSave = read.pRecord;
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, std::move(pParam));
    EXPECT_EQ(dealer.GetParty().m_nActor, 1);
    ASSERT_NE(dealer.GetPlayActor(), nullptr);
    EXPECT_EQ(dealer.GetPlayActor()->GetChrID(), 20);
}

// A save whose CRC holds but whose party block the game cannot use (2000 members) is refused
// before any of it is taken, naming its file.
TEST_F(FieldRunTest, LoadingASaveWhosePartyBlockDoesNotHoldUpEndsTheGameNamingItsFile)
{
    Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Leave();
    WriteAutoSaveWithParty(3, {2000});
    // The object manager's loader thread runs: the dying child starts afresh.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(Enter(datagen::DEMO_FIELD, Param(QXFPK_LOAD, 3)), testing::ExitedWithCode(1),
                "Save File이 손상되었거나 조작되었습니다!(.|\n)*QX03\\.sav");
}

// Whichever member of a saved party walks, the loaded field shows it and its plans find it: member
// 1 or 2 of the three, or the only member, standing in the last slot, a character other than 0.
TEST_F(FieldRunTest, WhicheverMemberWalksALoadedSaveTheFieldShowsItAndItsPlansFindIt)
{
    Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Leave();
    struct Case {
        const char* szWhat;
        std::vector<int32_t> Words;
        int32_t nWalker;
    };
    const Case cases[] = {
        {"member 1", {3, 0, 1, 2, -1, -1, -1, -1, 1, 0, 1, -1, -1}, 1},
        {"member 2", {3, 0, 1, 2, -1, -1, -1, -1, 2, 0, 1, -1, -1}, 2},
        {"the only member, in slot 6", {1, -1, -1, -1, -1, -1, -1, 20, 6, 6, -1, -1, -1}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        WriteAutoSaveWithParty(3, c.Words);
        Enter(datagen::DEMO_FIELD, Param(QXFPK_LOAD, 3));
        ExpectTheWalkerPlaysTheField(c.nWalker);
        Leave();
    }
}

// The party commands change the walker in play: the member named walks, or, when the walker
// leaves the party, the first who stays. Saved and loaded, the field shows that member.
TEST_F(FieldRunTest, AWalkerThePartyCommandsChoseIsShownAfterASaveAndALoad)
{
    struct Case {
        const char* szCommand;
        int32_t nWalker;
    };
    for (const Case& c : {Case{"809 2", 2}, Case{"805 0", 1}}) {
        SCOPED_TRACE(c.szCommand);
        g_pDM->LoadParty();  // the new game's: members 0, 1 and 2, 0 walking
        datagen::FieldDesc field = datagen::DemoFieldDesc();
        field.Plans = datagen::AssemblePlans(std::string("plan 0\nthen 0 1\nplan 1\nthen ") + c.szCommand + "\n");
        WriteField(kBattleField, field);
        QXFldDealer& before = Enter(kBattleField, Param(QXFPK_ENTER));
        Tick(2);
        EXPECT_EQ(before.GetParty().GetFieldPlayer(), c.nWalker);
        ASSERT_TRUE(before.Save(3));
        Leave();
        field.Plans = datagen::DemoFieldDesc().Plans;
        WriteField(kBattleField, field);
        Enter(kBattleField, Param(QXFPK_LOAD, 3));
        ExpectTheWalkerPlaysTheField(c.nWalker);
        Leave();
    }
}

// A save whose party lost a member keeps the gap, and here its battle order names the empty slot
// too. The field closes the party up: the formation tab has a row for each member and none for
// the gap, the order names each member once and nobody else, and it keeps one member to the end.
TEST_F(FieldRunTest, ASavedPartyWithAGapComesToTheFormationTabClosedUpWithAnOrderOfMembersOnly)
{
    Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Leave();
    // Members 0 and 2 with the gap between them, the order naming 0, the gap and 2.
    WriteAutoSaveWithParty(3, {2, 0, -1, 2, -1, -1, -1, -1, 0, 0, 1, 2, -1});

    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_LOAD, 3));
    const QXPartyData& rParty = dealer.GetParty();
    EXPECT_EQ(std::vector<int32_t>(rParty.m_ActorID, rParty.m_ActorID + 3), (std::vector<int32_t>{0, 2, -1}));
    std::vector<int32_t> order(std::begin(rParty.m_BtlActor), std::end(rParty.m_BtlActor));
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int32_t>{-1, -1, 0, 1}));

    QXFldMenu* pMenu = dealer.GetMainWnd();
    Tick(2);
    pMenu->SetMenuMode(QXFMM_SYSTEM);
    pMenu->OnReceive(pMenu->m_pSystemMenu, QXWL_CHOSEN, QXFM_KEY_STATUS, 0);
    pMenu->OnStatusMenu(nullptr, QXWL_CHOSEN, QXFM_TAB_STATUS + 3, 0);  // the formation tab
    const auto button = [&](int a_ID) { return dynamic_cast<QXButton*>(pMenu->StatusWindow(a_ID)); };
    for (const int l : {0, 1}) {
        ASSERT_NE(button(221 + l), nullptr) << l;
        EXPECT_EQ(button(221 + l)->IsPressed(), 1) << l;
        EXPECT_EQ(button(228 + l)->IsPressed(), 0) << l;
    }
    EXPECT_EQ(pMenu->StatusWindow(221 + 2), nullptr);
    // Reserving the members one by one leaves the last in the order: the battle has someone.
    const auto press = [&](int a_ID) { pMenu->OnReceive(button(a_ID), QXMOUSE_LEFT + QXKS_PRESSED, 0, 0); };
    press(228 + 1);
    EXPECT_EQ(rParty.CountBattleMembers(), 1);
    press(228 + 0);
    EXPECT_EQ(rParty.CountBattleMembers(), 1);
    EXPECT_NE(std::find(std::begin(rParty.m_BtlActor), std::end(rParty.m_BtlActor), 0), std::end(rParty.m_BtlActor));
}

// The demo field's box and talking character stand a short walk from the player's start.
TEST_F(FieldRunTest, TheDemoFieldsBoxGivesItsItemAndItsCharacterTalks)
{
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    QXFChr* pPlayer = dealer.GetPlayActor();
    ASSERT_NE(pPlayer, nullptr);
    // The character's strolls are drawn at random: the same ones every run.
    SeedRand(7);
    Tick(2);
    ASSERT_EQ(g_pEvent->m_pSwitch[datagen::DEMO_BOX_SWITCH], 0);
    pPlayer->SetLocation(35, -70, 0);
    for (int32_t i = 0; i < 400 && g_pEvent->m_pSwitch[datagen::DEMO_BOX_SWITCH] != 3; ++i)
        Tick(1);
    EXPECT_EQ(g_pEvent->m_pSwitch[datagen::DEMO_BOX_SWITCH], 3);
    EXPECT_EQ(dealer.GetParty().HasItem(datagen::DEMO_BOX_ITEM), 1);

    // Over to the character in steps, each one clear of it (a step into it is held back).
    for (float x = pPlayer->GetLocation().x; x > -60; x -= 4) {
        pPlayer->SetLocation(x, -50, 0);
        Tick(1);
    }
    for (int32_t i = 0; i < 4 && dealer.IsNpcTalkShown() == 0; ++i)
        Tick(1);
    EXPECT_EQ(dealer.IsNpcTalkShown(), 1);
    // Away from the character the prompt goes at the next tick; back again it shows.
    const ORVVector3 vNear = pPlayer->GetLocation();
    pPlayer->SetLocation(0, 60, 0);
    Tick(2);
    EXPECT_EQ(dealer.IsNpcTalkShown(), 0);
    EXPECT_NE(dealer.GetNpcTalk()->IsHidden(), 0);
    pPlayer->SetLocation(vNear.x, vNear.y, vNear.z);
    Tick(2);
    EXPECT_EQ(dealer.IsNpcTalkShown(), 1);
    for (int32_t i = 0; i < 4 && dealer.GetInteractTarget() == -1; ++i) {
        dealer.OnReceive(dealer.GetMainWnd(), QXKEY_SPACE + QXKS_HELD, 0, 0);
        Tick(1);
    }
    EXPECT_EQ(dealer.GetInteractTarget(), datagen::DEMO_NPC_OBJECT);
    EXPECT_EQ(dealer.GetMainWnd()->GetMenuMode(), QXFMM_EVENT);
}

TEST_F(FieldRunTest, LeavingTheFieldWhileTheRewardSoundPlaysStopsIt)
{
    QXFldDealer& dealer = Enter(datagen::DEMO_FIELD, Param(QXFPK_ENTER));
    Tick(2);
    dealer.GetPlayActor()->SetLocation(35, -70, 0);
    // The item goes into the pack as the box's message and its sound start.
    for (int32_t i = 0; i < 400 && dealer.GetParty().HasItem(datagen::DEMO_BOX_ITEM) == 0; ++i)
        Tick(1);
    ASSERT_NE(g_pWindowSystem->FindChild(QXOID_SND_ONCE), nullptr);
    Leave();
    EXPECT_EQ(g_pWindowSystem->FindChild(QXOID_SND_ONCE), nullptr);
}

}  // namespace
