// The game played from its title as a player plays it: GameMain with the launcher's command line,
// the real driver and the demo data, and a script that presses keys and clicks on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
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
#include "tools/datagen/lib/Demo/DemoField.h"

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
    // A right click in the middle of the screen.
    ScriptedPlayer::Step RightClick()
    {
        return m_Player.ClickAt(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2, SDL_BUTTON_RIGHT);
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
    // The save read back as the game checks it (its length and CRC): the load above would have
    // ended the game with a message box otherwise.
    QXSaveHeader header;
    ASSERT_TRUE(QXSaveFile::ReadHeader(1, &header));
    EXPECT_EQ(header.FieldID, QX_NEW_GAME_FIELD);
}

}  // namespace
