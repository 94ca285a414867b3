// The game played from its title as a player plays it: GameMain with the launcher's command line,
// the real driver and the demo data, and a script that presses keys and clicks on the screen.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/QXAlphaEntry.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Title/QXTitle.h"
#include "QXAlpha/Title/QXTitleMenu.h"
#include "QXAlpha/Title/QXTitleScene.h"
#include "tests/QXAlpha/Playthrough/ScreenPicture.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"
#include "tests/support/DriverTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Field/SaveWriter.h"
#include "platform/win32/Win32Time.h"

namespace {

constexpr int32_t kFieldPlayMode = 2;

class PlaythroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings and the saves of a run of its own.
        setenv("XDG_CONFIG_HOME", m_Store.Path().c_str(), 1);
        RecordedBoxes().clear();
    }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }

    // GameMain as the launcher calls it, with the script ticking beside the game's jobs.
    void Play(const char* a_szCommandLine)
    {
        QXJob* const hPlayer = g_JobManager.AddJob(33, &m_Player);
        EXPECT_EQ(GameMain(0, nullptr, a_szCommandLine, 0), 0);
        g_JobManager.RemoveJob(hPlayer);
        EXPECT_TRUE(m_Player.IsDone()) << "stopped at \"" << m_Player.GetFailedStep() << "\"";
        for (const TRecordedBox& box : RecordedBoxes())
            ADD_FAILURE() << "a message box: " << box.strText;
    }

    // A step that waits for the title to reach a_nState.
    ScriptedPlayer::Step TitleIn(int32_t a_nState)
    {
        return [a_nState] {
            const QXTitle* pTitle = FindRunningJob<QXTitle>();
            return pTitle != nullptr && pTitle->GetScene() != nullptr && pTitle->GetScene()->GetState() == a_nState;
        };
    }
    // A step that waits until the field has played for a few ticks.
    static ScriptedPlayer::Step FieldPlays()
    {
        return [] {
            const QXFldDealer* pDealer = Dealer();
            return pDealer != nullptr && pDealer->GetMode() == kFieldPlayMode && pDealer->GetModeTick() > 10;
        };
    }
    static QXFldMenu* Menu() { return Dealer() != nullptr ? Dealer()->GetMainWnd() : nullptr; }
    // An entry of the field's system menu, while it shows.
    static QXWindow* SystemEntry(int a_nKey)
    {
        const QXFldMenu* pMenu = Menu();
        if (pMenu == nullptr || pMenu->GetMenuMode() != QXFMM_SYSTEM)
            return nullptr;
        const QXWListInfo* pInfo = pMenu->m_pSystemMenu->FindInfoByType(a_nKey);
        return pInfo != nullptr ? pInfo->pWindow : nullptr;
    }
    static QXTitleMenu* TitleMenu()
    {
        const QXTitle* pTitle = FindRunningJob<QXTitle>();
        return pTitle != nullptr && pTitle->GetScene() != nullptr ? pTitle->GetScene()->GetMenu() : nullptr;
    }
    static QXWindow* TitleWindow(int a_ID)
    {
        const QXTitleMenu* pMenu = TitleMenu();
        return pMenu != nullptr ? static_cast<QXWindow*>(pMenu->GetButton(a_ID)) : nullptr;
    }
    // A step that counts the light pixels (a text's strokes) inside a window's hit region on the
    // next picture shown.
    static ScriptedPlayer::Step CountLightPixels(std::function<QXWindow*()> a_GetWindow, int* a_pCount)
    {
        auto bAsked = std::make_shared<bool>(false);
        return [a_GetWindow, a_pCount, bAsked] {
            if (!*bAsked) {
                AskForNextPicture();
                *bAsked = true;
                return false;
            }
            BackBufferImage image;
            if (!TakeShownPicture(&image))
                return false;
            *bAsked = false;
            const QXWindow* pWindow = a_GetWindow();
            *a_pCount = 0;
            for (int y = 0; pWindow != nullptr && y < image.nHeight; ++y) {
                for (int x = 0; x < image.nWidth; ++x) {
                    const uint32_t dwPixel = image.At(x, y);
                    const bool bLight =
                        ((dwPixel >> 16) & 0xFF) > 200 && ((dwPixel >> 8) & 0xFF) > 200 && (dwPixel & 0xFF) > 200;
                    if (bLight && pWindow->IsInRegion(x, y) != 0)
                        ++*a_pCount;
                }
            }
            return true;
        };
    }
    // A right click in the middle of the screen, as big as the screen is once the game runs.
    ScriptedPlayer::Step RightClick()
    {
        auto Clicking = std::make_shared<ScriptedPlayer::Step>();
        return [this, Clicking] {
            if (!*Clicking)
                *Clicking = m_Player.ClickAt(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2, SDL_BUTTON_RIGHT);
            if (!(*Clicking)())
                return false;
            *Clicking = nullptr;
            return true;
        };
    }
    static QXFldDealer* Dealer()
    {
        const QXField* pField = FindRunningJob<QXField>();
        return pField != nullptr ? pField->GetDealer() : nullptr;
    }
    // A step that compares the next picture shown with a reference picture.
    static ScriptedPlayer::Step LooksLike(const char* a_szName)
    {
        auto bAsked = std::make_shared<bool>(false);
        return [a_szName, bAsked] {
            if (!*bAsked) {
                AskForNextPicture();
                *bAsked = true;
                return false;
            }
            BackBufferImage image;
            if (!TakeShownPicture(&image))
                return false;
            EXPECT_TRUE(MatchesReference(ScreenPicture::Reduce(image), a_szName));
            *bAsked = false;
            return true;
        };
    }

    // A step that walks the player to within a_fReach of a point with the arrow keys, as a player
    // steers: it turns while the point lies more than 20 degrees off its heading, and walks while it
    // lies ahead.
    ScriptedPlayer::Step WalkTo(float a_fX, float a_fY, float a_fReach)
    {
        return [this, a_fX, a_fY, a_fReach] {
            const QXFChr* pPlayer = Dealer()->GetPlayActor();
            const ORVVector3 vAt = pPlayer->GetLocation();
            const ORVVector3 vFacing = pPlayer->GetDirection();
            const float fDX = a_fX - vAt.x, fDY = a_fY - vAt.y;
            if (std::hypot(fDX, fDY) <= a_fReach) {
                for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                    m_Player.SetKey(nKey, false);
                return true;
            }
            const float fOff = std::atan2(vFacing.x * fDY - vFacing.y * fDX, vFacing.x * fDX + vFacing.y * fDY);
            const bool bTurn = std::fabs(fOff) > 20.0f * 3.14159265f / 180.0f;
            m_Player.SetKey(SDL_SCANCODE_LEFT, bTurn && fOff > 0);
            m_Player.SetKey(SDL_SCANCODE_RIGHT, bTurn && fOff < 0);
            m_Player.SetKey(SDL_SCANCODE_UP, !bTurn || std::fabs(fOff) < 1.2f);
            return false;
        };
    }

    // On the field menu's save screen: slot 1 clicked and the overwrite answered yes.
    void SaveIntoSlotOne()
    {
        m_Player.Then("slot 1 is clicked", 100, m_Player.Click([] {
            const QXFldMenu* pMenu = Menu();
            return pMenu != nullptr && pMenu->GetMenuMode() == QXFMM_SAVE
                       ? dynamic_cast<QXWindow*>(pMenu->m_pSaveMenu->FindChild(QXFM_SAVE_ROW + 1))
                       : nullptr;
        }));
        m_Player.Then("yes is clicked", 100, m_Player.Click([] {
            const QXFldMenu* pMenu = Menu();
            return pMenu != nullptr && pMenu->m_pConfirmBox != nullptr
                       ? dynamic_cast<QXWindow*>(pMenu->m_pConfirmBox->FindChild(QXFM_SAVE_YES))
                       : nullptr;
        }));
    }
    // The running battle's controller, or null outside a battle.
    static QXBtlDealer* Battle()
    {
        const QXBattle* pBattle = FindRunningJob<QXBattle>();
        return pBattle != nullptr ? pBattle->GetDealer() : nullptr;
    }
    // A party member's turn waits for the player: the member steers, no key window is open and no
    // other state is asked for.
    static bool MemberAwaitsInput()
    {
        const QXBtlDealer* pDealer = Battle();
        return pDealer != nullptr && pDealer->GetState() == QXBS_PLAYER && pDealer->GetMenu() != nullptr &&
               pDealer->GetMenu()->GetMode() == QXBMENU_STEER && pDealer->IsRangeShown() != 0 &&
               !pDealer->HasPendingState() && pDealer->GetCurActor() != nullptr && pDealer->GetCurActor()->IsPlayer() &&
               pDealer->IsComboActive() == 0 && pDealer->IsApocalypseActive() == 0;
    }
    // An entry of the battle menu's list, while the menu shows it in a_nMode.
    static QXWindow* BattleEntry(int32_t a_nMode, int32_t a_nKey)
    {
        const QXBtlDealer* pDealer = Battle();
        const QXBtlMenu* pMenu = pDealer != nullptr ? pDealer->GetMenu() : nullptr;
        if (pMenu == nullptr || pMenu->GetMode() != a_nMode)
            return nullptr;
        const QXWList* pList = a_nMode == QXBMENU_COMMAND ? static_cast<const QXWList*>(pMenu->m_pMenuCommand)
                                                          : pMenu->m_pAbilityMenuCommand;
        const QXWListInfo* pInfo = pList != nullptr ? pList->FindInfoByType(a_nKey) : nullptr;
        return pInfo != nullptr ? pInfo->pWindow : nullptr;
    }
    // A step that taps a_nKey whenever a member's turn waits for the player, as long as a_Act says
    // which key (or none), until a_Done holds.
    ScriptedPlayer::Step PlayTurns(std::function<SDL_Scancode()> a_Act, std::function<bool()> a_Done)
    {
        auto nDown = std::make_shared<SDL_Scancode>(SDL_SCANCODE_UNKNOWN);
        return [this, a_Act, a_Done, nDown] {
            if (*nDown != SDL_SCANCODE_UNKNOWN) {
                m_Player.SetKey(*nDown, false);
                *nDown = SDL_SCANCODE_UNKNOWN;
                return false;
            }
            if (a_Done())
                return true;
            if (MemberAwaitsInput()) {
                *nDown = a_Act();
                if (*nDown != SDL_SCANCODE_UNKNOWN)
                    m_Player.SetKey(*nDown, true);
            }
            return false;
        };
    }
    // Title, new game, and a walk into the encounter strip until the battle's first member's turn
    // waits for the player.
    void ReachTheBattle()
    {
        m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
        m_Player.Then("New Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_START); }));
        m_Player.Then("the field plays", 900, FieldPlays());
        // The encounter may come before the walk's end: the field then stops playing.
        m_Player.Then("walks into the encounter strip", 900,
                      [this, Walk = WalkTo(datagen::DEMO_ENCOUNTER_EDGE_X - 30, 0, 6)] {
                          if (Dealer() == nullptr || Dealer()->GetMode() != kFieldPlayMode) {
                              for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                                  m_Player.SetKey(nKey, false);
                              return true;
                          }
                          m_nPlayTimeBefore = Dealer()->GetParty().m_PlayTime;
                          return Walk();
                      });
        m_Player.Then("the encounter leads to the battle", 900, [] { return MemberAwaitsInput(); });
    }
    int32_t m_nPlayTimeBefore = 0;

    // Continue clicked on the title's menu, in a process of its own that ends as the launcher ends:
    // with what GameMain returns, unless the game ended it before. The title's music still plays
    // then, and whatever owns it must not outlive the sound system on the way out.
    void ExpectContinueExitsWith(int a_nStatus)
    {
        m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
        m_Player.Then("Continue is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_CONTINUE); }));
        // The window stays open for the game to end on its own.
        m_Player.Then("the game ends", 900, [] { return false; });
        // The game's threads run by then: the dying child starts afresh, with the environment
        // given here. A sanitiser that finds a fault on the way out ends a process with status 1
        // as well; in the child it ends it with 66 (leaks of a game ended at once are not looked
        // for).
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const SavedEnvironment asan("ASAN_OPTIONS", ":exitcode=66:detect_leaks=0");
        const SavedEnvironment ubsan("UBSAN_OPTIONS", ":exitcode=66");
        EXPECT_EXIT(
            {
                g_JobManager.AddJob(33, &m_Player);
                std::exit(GameMain(0, nullptr, "/job:51 /file:-1", 0));
            },
            testing::ExitedWithCode(a_nStatus), "");
    }
    // Appends to an environment variable while it lives.
    class SavedEnvironment {
    public:
        SavedEnvironment(const char* a_szName, const char* a_szAppend) : m_szName(a_szName)
        {
            const char* szOld = std::getenv(a_szName);
            m_bHad = szOld != nullptr;
            m_strOld = m_bHad ? szOld : "";
            setenv(a_szName, (m_strOld + a_szAppend).c_str(), 1);
        }
        ~SavedEnvironment()
        {
            if (m_bHad)
                setenv(m_szName, m_strOld.c_str(), 1);
            else
                unsetenv(m_szName);
        }
        SavedEnvironment(const SavedEnvironment&) = delete;
        SavedEnvironment& operator=(const SavedEnvironment&) = delete;

    private:
        const char* m_szName;
        bool m_bHad = false;
        std::string m_strOld;
    };

    TempDir m_Store;
    MessageBoxRecorder m_Boxes;
    ScriptedPlayer m_Player;
};

TEST_F(PlaythroughTest, FromTheTitleThroughNewGameTheFieldPlaysAndThePlayerWalks)
{
    ORVVector3 vStart{};
    m_Player.Then("the logo plays", 300, TitleIn(QXTS_LOGO));
    m_Player.Then("Esc skips the logo", 2, m_Player.Tap(SDL_SCANCODE_ESCAPE));
    m_Player.Then("the opening plays", 100, TitleIn(QXTS_OPENING));
    m_Player.Then("Esc skips the opening", 2, m_Player.Tap(SDL_SCANCODE_ESCAPE));
    m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
    m_Player.Then("the title looks right", 3, LooksLike("title"));
    m_Player.Then("New Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_START); }));
    m_Player.Then("the field plays", 900, FieldPlays());
    m_Player.Then("the field looks right", 3, LooksLike("field"));
    m_Player.Then("the start is noted", 1, [&] {
        vStart = Dealer()->GetPlayActor()->GetLocation();
        return true;
    });
    m_Player.Then("up walks", 50, m_Player.Hold(SDL_SCANCODE_UP, 40));
    m_Player.Then("the player has walked", 1, [&] {
        const ORVVector3 vNow = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_GT(std::hypot(vNow.x - vStart.x, vNow.y - vStart.y), 20.0f);
        return true;
    });
    Play("/job:51 /file:0");
    // Entering the field saved the game in slot 0, in the new game's field.
    ASSERT_TRUE(QXSaveFile::Exists(0));
    EXPECT_EQ(QXSaveFile::ReadFieldID(0), QX_NEW_GAME_FIELD);
}

TEST_F(PlaythroughTest, WhatThePlayerGetsInTheFieldIsSavedAndLoadedBackFromTheTitle)
{
    m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
    m_Player.Then("New Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_START); }));
    m_Player.Then("the field plays", 900, FieldPlays());
    // The box opens as the player walks up to it, and its item goes into the pack.
    m_Player.Then("walks up to the box", 600, WalkTo(40, -60, 8));
    m_Player.Then("the box opens", 400, [] {
        return g_pEvent->m_pSwitch[datagen::DEMO_BOX_SWITCH] == 3 &&
               Dealer()->GetParty().HasItem(datagen::DEMO_BOX_ITEM) != 0;
    });
    m_Player.Then("walks over to the character", 900, [this, Walk = ScriptedPlayer::Step()]() mutable {
        if (Dealer()->IsNpcTalkShown() != 0) {
            for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                m_Player.SetKey(nKey, false);
            return true;
        }
        // The character strolls: each tick aims at where it stands now.
        const ORVVector3 vAt = Dealer()->FindActiveObject(datagen::DEMO_NPC_OBJECT)->GetWorldPos();
        Walk = WalkTo(vAt.x, vAt.y, 0);
        Walk();
        return false;
    });
    // Space held talks; each line then closes with space, and the gift comes after the last.
    m_Player.Then("talks until the gift comes", 900, [this, nTick = 0]() mutable {
        m_Player.SetKey(SDL_SCANCODE_SPACE, (++nTick % 6) < 3);
        return g_pEvent->m_pSwitch[datagen::DEMO_GIFT_SWITCH] != 0 &&
               Dealer()->GetParty().HasItem(datagen::DEMO_GIFT_ITEM) != 0;
    });
    m_Player.Then("lets go of space", 1, [this] {
        m_Player.SetKey(SDL_SCANCODE_SPACE, false);
        return true;
    });
    // Saved into slot 1 from the right button's menu.
    ORVVector3 vSaved{};
    m_Player.Then("the right button opens the menu", 5, RightClick());
    m_Player.Then("Save is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_SAVE); }));
    // The automatic save's row names the field it was made in.
    int nRowText = 0;
    const auto automaticRow = [] {
        const QXFldMenu* pMenu = Menu();
        return pMenu != nullptr ? dynamic_cast<QXWindow*>(pMenu->m_pSaveMenu->FindChild(QXFM_SAVE_ROW)) : nullptr;
    };
    m_Player.Then("the save screen shows", 100, [automaticRow] {
        return Menu() != nullptr && Menu()->GetMenuMode() == QXFMM_SAVE && automaticRow() != nullptr;
    });
    m_Player.Then("the automatic save's row is read", 3, CountLightPixels(automaticRow, &nRowText));
    SaveIntoSlotOne();
    m_Player.Then("slot 1 holds the save", 60, [&] {
        if (!QXSaveFile::Exists(1))
            return false;
        vSaved = Dealer()->GetPlayActor()->GetLocation();
        // Read back as the game reads a save: its length and CRC hold, and it holds the pack.
        QXSaveGame game;
        EXPECT_TRUE(
            QXSaveFile::Load(1, QX_NEW_GAME_FIELD, Dealer()->GetEvent()->m_nSwitch, g_pEvent->m_nSwitch, &game));
        EXPECT_NE(game.Party.HasItem(datagen::DEMO_GIFT_ITEM), 0);
        return true;
    });
    m_Player.Then("the right button leaves the save screen", 5, RightClick());
    m_Player.Then("the player walks again", 60,
                  [] { return Menu() != nullptr && Menu()->GetMenuMode() == QXFMM_ADVENTURE; });
    // Back to the title, and slot 1 loaded from its list.
    m_Player.Then("the right button opens the menu again", 5, RightClick());
    m_Player.Then("Quit is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_QUIT); }));
    m_Player.Then("the title's menu waits", 900, TitleIn(QXTS_IDLE));
    m_Player.Then("Load Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_LOAD); }));
    m_Player.Then("slot 1 is chosen", 300, m_Player.Click([] {
        const QXTitleMenu* pMenu = TitleMenu();
        return pMenu != nullptr && pMenu->GetSlotList() != nullptr
                   ? dynamic_cast<QXWindow*>(pMenu->GetSlotList()->FindChild(QXOID_TITLE_SLOT_ITEM + 1))
                   : nullptr;
    }));
    m_Player.Then("the load is confirmed", 300, m_Player.Click([] {
        const QXTitleMenu* pMenu = TitleMenu();
        return pMenu != nullptr && pMenu->GetConfirm() != nullptr
                   ? dynamic_cast<QXWindow*>(pMenu->GetConfirm()->FindChild(QXOID_TITLE_CONFIRM_OK))
                   : nullptr;
    }));
    m_Player.Then("the field plays again", 900, FieldPlays());
    m_Player.Then("the player stands where it saved, with the gift and the box's item", 1, [&] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LT(std::hypot(vAt.x - vSaved.x, vAt.y - vSaved.y), 1.0f);
        EXPECT_NE(Dealer()->GetParty().HasItem(datagen::DEMO_BOX_ITEM), 0);
        EXPECT_NE(Dealer()->GetParty().HasItem(datagen::DEMO_GIFT_ITEM), 0);
        EXPECT_EQ(g_pEvent->m_pSwitch[datagen::DEMO_BOX_SWITCH], 3);
        return true;
    });
    Play("/job:51 /file:-1");
    EXPECT_GT(nRowText, 20) << "the automatic save's row shows no text";
    // The save read back as the game checks it (its length, CRC and party): the load above would
    // have ended the game with a message box otherwise.
    QXSaveHeader header;
    ASSERT_EQ(QXSaveFile::Check(1, &header), QXSAVE_GOOD);
    EXPECT_EQ(header.FieldID, QX_NEW_GAME_FIELD);
}

TEST_F(PlaythroughTest, AnEncounterIsWonWithKeysAndMouseAndTheFieldSavesWhatTheBattleWroteBack)
{
    // What the battle shows while it runs, kept for the checks on the save: each member's full HP
    // and gauge, whether a member was hurt, the element stock before and the bonuses won.
    std::map<int32_t, int32_t> maxHP, gauge;
    bool bHurt = false;
    std::array<int32_t, MAX_RUNEL_ELEMENT> stockBefore{}, bonus{};
    uint32_t dwFightStart = 0, dwFightEnd = 0;
    const auto noteMembers = [&] {
        QXBtlDealer* pDealer = Battle();
        for (int32_t i = 1; pDealer != nullptr && i < pDealer->GetActorCount(); ++i) {
            const QXBChr* pChr = pDealer->FindActor(i);
            if (pChr == nullptr || !pChr->IsPlayer())
                continue;
            maxHP[pChr->GetChrID()] = pChr->GetMaxHP();
            gauge[pChr->GetChrID()] = pChr->GetApocalypse();
            bHurt = bHurt || pChr->GetHP() < pChr->GetMaxHP();
        }
    };
    ReachTheBattle();
    m_Player.Then("the battle is noted", 1, [&] {
        dwFightStart = timeGetTime();
        std::copy(std::begin(g_pDM->m_PartyData.m_RunelPool), std::end(g_pDM->m_PartyData.m_RunelPool),
                  stockBefore.begin());
        noteMembers();
        return true;
    });
    m_Player.Then("the battle looks right", 3, LooksLike("battle"));
    // The first member blasts both enemies: the right button's command list, its abilities entry,
    // the ability list's row, and space.
    m_Player.Then("the right button opens the command list", 5, RightClick());
    m_Player.Then("Abilities is clicked", 100,
                  m_Player.Click([] { return BattleEntry(QXBMENU_COMMAND, QXBM_KEY_ABILITY); }));
    m_Player.Then("Blast is clicked", 100, m_Player.Click([] {
        return BattleEntry(QXBMENU_ABILITY, QXBM_ABILITY_ROW + datagen::DEMO_ABILITY_BLAST);
    }));
    m_Player.Then("both enemies are marked", 100, [] {
        return MemberAwaitsInput() && Battle()->IsTargetingReady() != 0 && Battle()->GetTargetingList().size() == 2;
    });
    m_Player.Then("space blasts them", 2, m_Player.Tap(SDL_SCANCODE_SPACE));
    // Then each member strikes the enemy its marks show while its TP lasts, and ends its turn
    // with D when no mark shows.
    m_Player.Then("the members fight until no enemy stands", 3000,
                  PlayTurns(
                      [&] {
                          noteMembers();
                          return Battle()->IsTargetingReady() != 0 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_D;
                      },
                      [&] {
                          noteMembers();
                          return Battle() != nullptr && Battle()->GetBattleResult() == 1;
                      }));
    m_Player.Then("the bonuses won show", 300, [&] {
        QXBtlDealer* pDealer = Battle();
        if (pDealer == nullptr || pDealer->GetRunelInfo() == nullptr)
            return false;
        for (int32_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
            bonus[static_cast<size_t>(i)] = pDealer->GetRunelBonus(i);
        return true;
    });
    // Space ends the victory's script early; the closing one plays and the field comes back.
    m_Player.Then("space skips the victory", 300, [this, nTick = 0]() mutable {
        if (Battle() == nullptr || Battle()->GetBattleResult() == 0)
            return true;
        m_Player.SetKey(SDL_SCANCODE_SPACE, (++nTick % 6) < 2);
        return false;
    });
    m_Player.Then("the field plays after the battle", 900, [&] {
        m_Player.SetKey(SDL_SCANCODE_SPACE, false);
        if (dwFightEnd == 0 && Battle() == nullptr)
            dwFightEnd = timeGetTime();
        return FieldPlays()();
    });
    // The members' records hold the battle's full HP: a save does not keep the HP, a load starts
    // every character at its HP base, so they are seen here.
    m_Player.Then("the members come back with full HP", 1, [&] {
        for (const auto& [nID, nMax] : maxHP)
            EXPECT_EQ(g_pDM->FindCharacter(nID)->GetCurHP(), nMax) << "member " << nID;
        return true;
    });
    // Saved into slot 1 from the right button's menu.
    m_Player.Then("the right button opens the field's menu", 5, RightClick());
    m_Player.Then("Save is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_SAVE); }));
    SaveIntoSlotOne();
    m_Player.Then("slot 1 holds the battle's results", 60, [&] {
        if (!QXSaveFile::Exists(1))
            return false;
        // The members' gauges as the data manager holds them are spoilt first, so that what is
        // checked is what the load reads from the file.
        for (const auto& [nID, nGauge] : gauge) {
            QXChrParam spoilt = *g_pDM->FindCharacter(nID);
            spoilt.m_ApocalypseGauge = nGauge + 7;
            g_pDM->ReplaceCharacter(nID, &spoilt);
        }
        QXSaveGame game;
        EXPECT_TRUE(
            QXSaveFile::Load(1, QX_NEW_GAME_FIELD, Dealer()->GetEvent()->m_nSwitch, g_pEvent->m_nSwitch, &game));
        for (const auto& [nID, nGauge] : gauge)
            EXPECT_EQ(g_pDM->FindCharacter(nID)->GetApocalypseGauge(), nGauge) << "member " << nID;
        int32_t nWon = 0;
        for (size_t i = 0; i < bonus.size(); ++i) {
            EXPECT_EQ(game.Party.m_RunelPool[i], stockBefore[i] + bonus[i]) << "element " << i;
            nWon += bonus[i];
        }
        EXPECT_GT(nWon, 0) << "the beaten enemies left no stones";
        EXPECT_GE(static_cast<uint32_t>(game.Party.m_PlayTime),
                  static_cast<uint32_t>(m_nPlayTimeBefore) + (dwFightEnd - dwFightStart));
        return true;
    });
    Play("/job:51 /file:-1");
    EXPECT_EQ(maxHP.size(), static_cast<size_t>(datagen::DEMO_BATTLE_MEMBERS));
    EXPECT_TRUE(bHurt) << "no member was hurt: the full HP saved would prove nothing";
    EXPECT_NE(dwFightEnd, 0u);
}

TEST_F(PlaythroughTest, ADamagedSaveContinuedFromTheTitleEndsTheGameWithStatusOne)
{
    std::vector<uint8_t> bytes = datagen::EncodeSave(datagen::SlotSave("Harbour", QX_NEW_GAME_FIELD, 5000));
    bytes[40] ^= 0x01;
    datagen::WriteFileBytes(QXSaveFile::GetPath(0), bytes);
    ExpectContinueExitsWith(1);
}

// GameMain shows the file layer's error, and its status is not 0.
TEST_F(PlaythroughTest, AFieldWithoutItsFileContinuedFromTheTitleEndsTheGameWithStatusOne)
{
    datagen::WriteFileBytes(QXSaveFile::GetPath(0), datagen::EncodeSave(datagen::SlotSave("Nowhere", 9999, 5000)));
    ExpectContinueExitsWith(1);
}

TEST_F(PlaythroughTest, AnEncounterInWhichTheMembersOnlyWaitIsLostAndTheTitleComesBack)
{
    ReachTheBattle();
    m_Player.Then("the members end every turn with D until none stands", 3000,
                  PlayTurns([] { return SDL_SCANCODE_D; },
                            [] { return Battle() != nullptr && Battle()->GetBattleResult() == 2; }));
    // The game over's script plays and the battle ends.
    m_Player.Then("the game over's script ends the battle", 600, [] { return Battle() == nullptr; });
    // The title comes; Esc skips its logo and opening.
    m_Player.Then("the title's menu waits", 900, [this, nTick = 0]() mutable {
        if (TitleIn(QXTS_IDLE)()) {
            m_Player.SetKey(SDL_SCANCODE_ESCAPE, false);
            return true;
        }
        m_Player.SetKey(SDL_SCANCODE_ESCAPE, FindRunningJob<QXTitle>() != nullptr && (++nTick % 6) < 2);
        return false;
    });
    Play("/job:51 /file:-1");
}

}  // namespace
