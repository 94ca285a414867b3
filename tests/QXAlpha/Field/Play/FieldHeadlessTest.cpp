// The demo field run headless as the program runs it, played by a script: the player walks and
// steers, the right button's menu saves and sets a volume, and a walk into the encounter area ends
// in a battle that returns to the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Text.h"
#include "tests/QXAlpha/Field/Play/EncounterPathSeed.h"
#include "tests/QXAlpha/Field/Play/FieldRunTestSupport.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/SdlEventPusher.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoNames.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

TEST_F(FieldHeadlessTest, TheJobEntryRunsTheFieldUntilTheWindowClosesAndSavesOnEntering)
{
    PushClose();
    SetFreeRun();
    QXFieldJobEntry(datagen::DEMO_FIELD, new QXFieldParam);
    EXPECT_EQ(g_bFreeRun, 0);
    EXPECT_TRUE(QXSaveFile::Exists(0));
    EXPECT_EQ(g_JobManager.HasNextJob(), 0);
    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(FieldHeadlessTest, ScriptedTicksRunTheFieldFrameByFrame)
{
    std::vector<ORVVector3> track;
    RunField([&](int32_t a_nTick, QXFldDealer& a_rDealer) {
        track.push_back(a_rDealer.GetPlayActor()->GetLocation());
        return a_nTick < 30;
    });
    EXPECT_GE(m_nScriptTicks, 30);
    EXPECT_TRUE(QXSaveFile::Exists(0));
    // Nothing moved the player.
    ASSERT_FALSE(track.empty());
    EXPECT_EQ(track.back(), track.front());
    EXPECT_TRUE(RecordedBoxes().empty());
}

// One sample of the player per script tick.
struct Step {
    int32_t nTick;
    ORVVector3 vAt;
    ORVVector3 vFacing;
};

TEST_F(FieldHeadlessTest, KeysAndMouseWalkThePlayerIntoTheWallAndSteerItAway)
{
    // Up held from tick 10 to 300 walks the player toward the wall at y -200; then the left button
    // held to the right of the screen's centre from tick 320 to 360 steers it away.
    constexpr int32_t kUpDown = 10, kUpUp = 300, kButtonDown = 320, kButtonUp = 360, kEnd = 380;
    std::vector<Step> track;
    RunField([&](int32_t a_nTick, QXFldDealer& a_rDealer) {
        const QXFChr* pPlayer = a_rDealer.GetPlayActor();
        track.push_back({a_nTick, pPlayer->GetLocation(), pPlayer->GetDirection()});
        if (a_nTick == kUpDown)
            PushKey(SDL_SCANCODE_UP, true);
        else if (a_nTick == kUpUp)
            PushKey(SDL_SCANCODE_UP, false);
        else if (a_nTick == kButtonDown)
            PushButton(SDL_BUTTON_LEFT, true, kClientWidth - 20, kClientHeight / 2);
        else if (a_nTick == kButtonUp)
            PushButton(SDL_BUTTON_LEFT, false, kClientWidth - 20, kClientHeight / 2);
        return a_nTick < kEnd;
    });
    ASSERT_GE(track.size(), static_cast<size_t>(kEnd));
    EXPECT_TRUE(QXSaveFile::Exists(0));
    EXPECT_TRUE(RecordedBoxes().empty());
    auto at = [&](int32_t a_nTick) { return track[static_cast<size_t>(a_nTick - 1)]; };

    // Standing until the key went down, facing -y.
    EXPECT_EQ(at(kUpDown).vAt, at(1).vAt);
    EXPECT_NEAR(at(kUpDown).vFacing.y, -1, 1e-3);
    // Walking along its facing: y falls, x stays.
    const ORVVector3 vWalked = at(kUpDown + 40).vAt;
    EXPECT_LT(vWalked.y, at(kUpDown).vAt.y - 10);
    EXPECT_NEAR(vWalked.x, at(kUpDown).vAt.x, 0.5);
    // The wall stops it: never past it, and standing at it while the key is still held.
    float fLowest = 0;
    for (const Step& step : track)
        fLowest = std::min(fLowest, step.vAt.y);
    EXPECT_GT(fLowest, -datagen::DEMO_ROOM_HALF);
    EXPECT_LT(at(kUpUp).vAt.y, -datagen::DEMO_ROOM_HALF + 40);
    EXPECT_NEAR(at(kUpUp).vAt.y, at(kUpUp - 30).vAt.y, 0.01);
    // Released, it stays; steered toward the cursor it turns away from -y and walks off the wall.
    EXPECT_NEAR(at(kButtonDown).vAt.y, at(kUpUp + 5).vAt.y, 0.01);
    const Step steered = at(kButtonUp);
    EXPECT_GT(std::fabs(steered.vFacing.x), 0.5f);
    EXPECT_GT((steered.vAt - at(kButtonDown).vAt).Length(), 10.0f);
    EXPECT_GT(steered.vAt.y, -datagen::DEMO_ROOM_HALF);
}

TEST_F(FieldHeadlessTest, TheRightButtonsMenuOpensTheStatusScreenFromItsFirstEntryAndTheRightButtonLeavesIt)
{
    // On 320 x 240 the system menu's first entry (status) stands at (123, 45), 160 x 30.
    constexpr int32_t kRightDown = 10, kRightUp = 12, kLeftDown = 20, kLeftUp = 22, kBackDown = 30, kBackUp = 32,
                      kEnd = 40;
    std::vector<int32_t> modes;
    int32_t nStatusTab = 0;
    bool bStatusDrawn = false;
    RunField([&](int32_t a_nTick, QXFldDealer& a_rDealer) {
        QXFldMenu* pMenu = a_rDealer.GetMainWnd();
        modes.push_back(pMenu->GetMenuMode());
        if (a_nTick == kLeftUp + 2) {
            nStatusTab = pMenu->m_nStatusTab;
            const QXWindow* pHP = pMenu->StatusWindow(135);
            bStatusDrawn =
                pMenu->m_pStatusMenu->GetState() != QXWND_DISABLED && pHP != nullptr && pHP->GetNameObj() != nullptr;
        }
        if (a_nTick == kRightDown || a_nTick == kBackDown)
            PushButton(SDL_BUTTON_RIGHT, true, kClientWidth / 2, kClientHeight / 2);
        else if (a_nTick == kRightUp || a_nTick == kBackUp)
            PushButton(SDL_BUTTON_RIGHT, false, kClientWidth / 2, kClientHeight / 2);
        else if (a_nTick == kLeftDown)
            PushButton(SDL_BUTTON_LEFT, true, 150, 55);
        else if (a_nTick == kLeftUp)
            PushButton(SDL_BUTTON_LEFT, false, 150, 55);
        return a_nTick < kEnd;
    });
    ASSERT_GE(modes.size(), static_cast<size_t>(kEnd));
    EXPECT_TRUE(RecordedBoxes().empty());
    auto at = [&](int32_t a_nTick) { return modes[static_cast<size_t>(a_nTick - 1)]; };
    EXPECT_EQ(at(kRightDown), QXFMM_ADVENTURE);
    EXPECT_EQ(at(kLeftDown), QXFMM_SYSTEM);
    EXPECT_EQ(at(kLeftUp + 2), QXFMM_STATUS);
    EXPECT_EQ(nStatusTab, QXFM_TAB_STATUS);
    EXPECT_TRUE(bStatusDrawn);
    EXPECT_EQ(at(kEnd), QXFMM_ADVENTURE);
}

TEST_F(FieldHeadlessTest, TheRightButtonsMenuSavesIntoASlotAndSetsTheMusicVolumeOverTheDemoSet)
{
    // On 320 x 240 the save screen stands at (35, -82): row 4 at y 113, the box's yes at (92, 130);
    // the sound options at (35, 20), the music track at (55, 88). The menu's entries are chosen as
    // the system list reports them.
    struct Step {
        int32_t nTick;
        std::function<void(QXFldMenu&)> Act;
    };
    const auto press = [this](int a_nButton, int a_nX, int a_nY) {
        return [this, a_nButton, a_nX, a_nY](QXFldMenu&) { PushButton(a_nButton, true, a_nX, a_nY); };
    };
    const auto release = [this](int a_nButton, int a_nX, int a_nY) {
        return [this, a_nButton, a_nX, a_nY](QXFldMenu&) { PushButton(a_nButton, false, a_nX, a_nY); };
    };
    const auto choose = [](int a_nKey) {
        return [a_nKey](QXFldMenu& a_rMenu) { a_rMenu.OnReceive(a_rMenu.m_pSystemMenu, 71, a_nKey, 0); };
    };
    const std::vector<Step> steps = {
        {10, press(SDL_BUTTON_RIGHT, 160, 120)},
        {12, release(SDL_BUTTON_RIGHT, 160, 120)},
        {20, choose(QXFM_KEY_SAVE)},
        {25, press(SDL_BUTTON_LEFT, 100, 120)},
        {27, release(SDL_BUTTON_LEFT, 100, 120)},
        {35, press(SDL_BUTTON_LEFT, 110, 140)},
        {37, release(SDL_BUTTON_LEFT, 110, 140)},
        {45, press(SDL_BUTTON_RIGHT, 160, 120)},
        {47, release(SDL_BUTTON_RIGHT, 160, 120)},
        {55, press(SDL_BUTTON_RIGHT, 160, 120)},
        {57, release(SDL_BUTTON_RIGHT, 160, 120)},
        {65, choose(QXFM_KEY_SOUND)},
        {70, press(SDL_BUTTON_LEFT, 35 + 157, 95)},
        {72, release(SDL_BUTTON_LEFT, 35 + 157, 95)},
        {80, press(SDL_BUTTON_RIGHT, 160, 120)},
        {82, release(SDL_BUTTON_RIGHT, 160, 120)},
    };
    std::vector<int32_t> modes;
    RunField([&](int32_t a_nTick, QXFldDealer& a_rDealer) {
        QXFldMenu& rMenu = *a_rDealer.GetMainWnd();
        for (const Step& step : steps)
            if (step.nTick == a_nTick)
                step.Act(rMenu);
        modes.push_back(rMenu.GetMenuMode());
        return a_nTick < 90;
    });
    ASSERT_GE(modes.size(), 90u);
    EXPECT_TRUE(RecordedBoxes().empty());
    // The system menu, then the save screen until the right button leaves it for play.
    EXPECT_EQ(modes[18], QXFMM_SYSTEM);
    EXPECT_EQ(modes[40], QXFMM_SAVE);
    EXPECT_EQ(modes[52], QXFMM_ADVENTURE);
    QXSaveHeader header;
    ASSERT_EQ(QXSaveFile::Check(4, &header), QXSAVE_GOOD);
    EXPECT_EQ(std::string(header.Name), Utf8ToCp949(datagen::DEMO_ROOM_NAME));
    EXPECT_FALSE(QXSaveFile::Exists(3));
    // The sound options, and play again.
    EXPECT_EQ(modes[75], QXFMM_SOUND);
    EXPECT_EQ(m_Sound.GetBgmVolume(), 50);
    EXPECT_EQ(modes[88], QXFMM_ADVENTURE);
}

TEST_F(FieldHeadlessTest, WalkingIntoTheFarSideMeetsAnEncounterAndTheBattleReturnsToTheSamePlace)
{
    // Turned toward -x with the right arrow, the player walks until it is well inside the encounter
    // area and stops there; an encounter comes due within the field's rate and leads through the
    // transition to the battle's start, which ends the field.
    constexpr int32_t kTurnDown = 10, kEnd = 900;
    const float fInside = datagen::DEMO_ENCOUNTER_EDGE_X - 30;
    int32_t nUpDown = 0, nUpUp = 0, nTransition = 0, nBattleStart = 0;
    ORVVector3 vStop, vAtTransition, vFacing;
    bool bStrayed = false;
    RunField([&](int32_t a_nTick, QXFldDealer& a_rDealer) {
        const QXFChr* pPlayer = a_rDealer.GetPlayActor();
        const ORVVector3 vAt = pPlayer->GetLocation();
        if (a_rDealer.GetMode() == 4 && nTransition == 0) {
            nTransition = a_nTick;
            vAtTransition = vAt;
        }
        if (a_rDealer.GetMode() == 3 && nBattleStart == 0)
            nBattleStart = a_nTick;
        if (a_nTick == kTurnDown) {
            PushKey(SDL_SCANCODE_RIGHT, true);
        } else if (a_nTick > kTurnDown && nUpDown == 0 && pPlayer->GetDirection().x < -0.98f) {
            PushKey(SDL_SCANCODE_RIGHT, false);
            PushKey(SDL_SCANCODE_UP, true);
            nUpDown = a_nTick;
        } else if (nUpDown != 0 && nUpUp == 0 && vAt.x < fInside) {
            PushKey(SDL_SCANCODE_UP, false);
            nUpUp = a_nTick;
        } else if (nUpUp != 0 && a_nTick == nUpUp + 5) {
            vStop = vAt;
            vFacing = pPlayer->GetDirection();
        }
        // The walk stays clear of the walls and of the character's stroll.
        if (std::fabs(vAt.y) > 40)
            bStrayed = true;
        return a_nTick < kEnd;
    });
    EXPECT_TRUE(RecordedBoxes().empty());
    ASSERT_NE(nUpUp, 0) << "the player never reached the encounter area";
    EXPECT_FALSE(bStrayed);
    // No encounter on the way: the transition starts inside the area, and the battle after it.
    ASSERT_NE(nTransition, 0) << "no encounter came";
    EXPECT_LT(vAtTransition.x, datagen::DEMO_ENCOUNTER_EDGE_X);
    EXPECT_GT(nTransition, nUpDown);
    EXPECT_GT(nBattleStart, nTransition);
    EXPECT_LT(m_nScriptTicks, kEnd);

    // The battle is requested with the room as its map, the demo's monster group, and the place and
    // facing the player stood at.
    int32_t nJob = 0, nNumber = 0;
    void* pVoid = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pVoid);
    auto* pBattle = static_cast<QXBattleParam*>(pVoid);
    ASSERT_EQ(nJob, 41);
    ASSERT_NE(pBattle, nullptr);
    EXPECT_EQ(pBattle->nType, QXBPT_FIELD);
    EXPECT_EQ(pBattle->MapID, datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(pBattle->nFromField, datagen::DEMO_FIELD);
    EXPECT_EQ(pBattle->nMonsterGroup, datagen::DEMO_MONSTER_GROUP);
    EXPECT_NEAR((pBattle->vPosition - vStop).Length(), 0, 0.01);
    EXPECT_NEAR((pBattle->vDirection - vFacing).Length(), 0, 0.01);
    const ORVVector3 vBattleAt = pBattle->vPosition;
    const ORVVector3 vBattleFacing = pBattle->vDirection;

    // The encounter's battle is the demo's stage. Its way back to the field (the stage's return
    // command) is stood in for by the battle of a field that lists none, which takes the parameter
    // and names the field again, at that place, as that command does.
    EXPECT_EQ(nNumber, datagen::DEMO_BATTLE_STAGE);
    QXBattleJobEntry(-1, pBattle);
    void* pBack = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pBack);
    std::unique_ptr<QXFieldParam> pReturn(static_cast<QXFieldParam*>(pBack));
    ASSERT_EQ(nJob, 31);
    EXPECT_EQ(nNumber, datagen::DEMO_FIELD);
    ASSERT_NE(pReturn, nullptr);
    EXPECT_EQ(pReturn->nKind, QXFPK_BATTLE);

    // The field starts again with the player where the encounter found it, facing the same way.
    ORVVector3 vBackAt, vBackFacing;
    int32_t nBackMode = 0;
    RunField(
        [&](int32_t a_nTick, QXFldDealer& a_rDealer) {
            vBackAt = a_rDealer.GetPlayActor()->GetLocation();
            vBackFacing = a_rDealer.GetPlayActor()->GetDirection();
            nBackMode = a_rDealer.GetMode();
            return a_nTick < 3;
        },
        std::move(pReturn));
    EXPECT_TRUE(RecordedBoxes().empty());
    EXPECT_EQ(nBackMode, 2);
    EXPECT_NEAR((vBackAt - vBattleAt).Length(), 0, 0.01);
    EXPECT_NEAR((vBackFacing - vBattleFacing).Length(), 0, 0.01);
}

// The encounter takes the player's input the moment it comes: a right button held as it comes and
// released on the transition's first tick, whose keys and mouse go out before the transition runs,
// opens no menu, on the banner's way as on the view's, and the battle comes. Held over the change of
// the window that takes the input, its release is not even seen.
TEST_F(FieldHeadlessTest, ARightReleaseOnTheEncountersFirstTickOpensNoMenuOnEitherPath)
{
    constexpr int32_t kDown = 10, kEncounter = 12, kEnd = 300;
    for (const bool bBanner : {true, false}) {
        SCOPED_TRACE(bBanner ? "banner" : "view transition");
        std::vector<int32_t> modes;  // after each tick of the field
        int32_t nReleased = 0;       // the tick whose sample saw the release
        int32_t nFirstModeTick = 0;  // the transition's tick count after its first tick
        RunField([&](int32_t a_nTick, QXFldDealer& a_rDealer) {
            modes.push_back(a_rDealer.GetMode());
            if (nReleased == 0 && g_KeyCount[VK_RBUTTON] == -1)
                nReleased = a_nTick;
            if (a_nTick == kEncounter + 1)
                nFirstModeTick = a_rDealer.GetModeTick();
            if (a_nTick == kDown) {
                PushButton(SDL_BUTTON_RIGHT, true, kClientWidth / 2, kClientHeight / 2);
            } else if (a_nTick == kEncounter) {
                PushButton(SDL_BUTTON_RIGHT, false, kClientWidth / 2, kClientHeight / 2);
                // As the play tick's encounter check comes due, at the end of this tick of the field,
                // with the player in the encounter area.
                QXFChr* pPlayer = a_rDealer.GetPlayActor();
                pPlayer->SetLocation(datagen::DEMO_ENCOUNTER_EDGE_X - 30, 0, pPlayer->GetLocation().z);
                a_rDealer.SetMode(4);
                SeedFor(bBanner);
            }
            return a_nTick < kEnd;
        });
        EXPECT_TRUE(RecordedBoxes().empty());
        EXPECT_EQ(nReleased, 0);
        ASSERT_GT(modes.size(), static_cast<size_t>(kEncounter + 1));
        EXPECT_EQ(modes[kEncounter], 4);
        EXPECT_EQ(nFirstModeTick, bBanner ? 2 : 1002);
        EXPECT_EQ(std::count(modes.begin() + kEncounter, modes.end(), 5), 0);
        EXPECT_EQ(modes.back(), 7);
        int32_t nJob = 0, nNumber = 0;
        void* pVoid = nullptr;
        g_JobManager.TakeNextJob(&nJob, &nNumber, &pVoid);
        const std::unique_ptr<QXBattleParam> pBattle(static_cast<QXBattleParam*>(pVoid));
        EXPECT_EQ(nJob, 41);
        EXPECT_NE(pBattle, nullptr);
    }
}

// Back from a battle the player stands where the encounter found it, deep in the encounter area at
// worst, facing the wall there, and the encounter count goes on from where that encounter left it:
// its countdown ran out. Standing still, the next encounter is at least three seconds away; a player
// who takes a second and a half to react, turns round and walks out meets none.
class BackFromBattleTest : public FieldHeadlessTest {
protected:
    static constexpr int32_t kPlayerTicks = 90;  // three seconds
    static constexpr int32_t kReactTicks = 45;
    static constexpr int32_t kEnd = 600;

    // The tick of the next encounter, 0 when none came; a_pOut: the tick the player was out of the
    // area, 0 when it never was.
    int32_t Return(bool a_bWalkOut, int32_t* a_pOut)
    {
        g_pDM->m_nEncounterStep = 0;
        g_pDM->m_nEncounterCnt = 0;
        auto pReturn = std::make_unique<QXFieldParam>();
        pReturn->nKind = QXFPK_BATTLE;
        pReturn->vPosition = ORVVector3(-datagen::DEMO_ROOM_HALF + 15, 0, 0);
        pReturn->vDirection = ORVVector3(-1, 0, 0);
        int32_t nEncounter = 0;
        *a_pOut = 0;
        RunField(
            [&](int32_t a_nTick, QXFldDealer& a_rDealer) {
                if (a_rDealer.GetMode() == 4) {
                    nEncounter = a_nTick;
                    return false;
                }
                if (a_bWalkOut && a_nTick == kReactTicks)
                    PushKey(SDL_SCANCODE_DOWN, true);
                if (a_bWalkOut && a_nTick == kReactTicks + 1) {
                    PushKey(SDL_SCANCODE_DOWN, false);  // turned round
                    PushKey(SDL_SCANCODE_UP, true);
                }
                if (a_bWalkOut && *a_pOut == 0 &&
                    a_rDealer.GetPlayActor()->GetLocation().x > datagen::DEMO_ENCOUNTER_EDGE_X + 10) {
                    PushKey(SDL_SCANCODE_UP, false);
                    *a_pOut = a_nTick;
                }
                return a_nTick < kEnd;
            },
            std::move(pReturn));
        EXPECT_TRUE(RecordedBoxes().empty());
        EXPECT_FALSE(g_JobManager.HasNextJob());
        return nEncounter;
    }
};

TEST_F(BackFromBattleTest, StandingInTheEncounterAreaTheNextEncounterIsThreeSecondsAway)
{
    int32_t nOut = 0;
    const int32_t nEncounter = Return(false, &nOut);
    EXPECT_NE(nEncounter, 0) << "standing in the area, no encounter came";
    EXPECT_GE(nEncounter, kPlayerTicks);
}

TEST_F(BackFromBattleTest, APlayerWhoReactsInASecondAndAHalfWalksOutWithoutAnEncounter)
{
    int32_t nOut = 0;
    EXPECT_EQ(Return(true, &nOut), 0);
    EXPECT_NE(nOut, 0) << "the player never left the area";
}

}  // namespace
