// The game played from its title as a player plays it: GameMain with the launcher's command line,
// the real driver and the demo data, and a script that presses keys and clicks on the screen.
#include <gtest/gtest.h>

#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"

namespace {

TEST_F(PlaythroughTest, FromTheTitleThroughNewGameTheFieldPlaysAndThePlayerWalks)
{
    ORVVector3 vStart{};
    m_Player.Then("the logo plays", 300, TitleIn(QXTS_LOGO));
    m_Player.Then("Esc skips the logo", 2, m_Player.Tap(SDL_SCANCODE_ESCAPE));
    m_Player.Then("the opening plays", 100, TitleIn(QXTS_OPENING));
    m_Player.Then("Esc skips the opening", 2, m_Player.Tap(SDL_SCANCODE_ESCAPE));
    m_Player.Then("the menu waits", 300, TitleIn(QXTS_IDLE));
    // On the real clock a frame may run five ticks before the picture asked for is shown.
    m_Player.Then("the title looks right", 20, LooksLike("title"));
    m_Player.Then("New Game is clicked", 100, m_Player.Click([] { return TitleWindow(QXOID_TITLE_START); }));
    m_Player.Then("the field plays", 900, FieldPlays());
    m_Player.Then("the field looks right", 20, LooksLike("field"));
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
    // Entering the field saved the game in slot 0, in the new game's field; read while the game's
    // tables are up, as a save's party is checked against them.
    m_Player.Then("slot 0 holds the new game", 1, [] {
        EXPECT_TRUE(QXSaveFile::Exists(0));
        EXPECT_EQ(QXSaveFile::Exists(0) ? QXSaveFile::ForLoad(0, QXSaveFile::ReadSlot(0))->Game.FieldID : -1,
                  QX_NEW_GAME_FIELD);
        return true;
    });
    // The one run on the real clock: what it checks holds however many ticks a frame runs.
    Play("/job:51 /file:0", Clock::Real);
}

TEST_F(PlaythroughTest, WhatThePlayerGetsInTheFieldIsSavedAndLoadedBackFromTheTitle)
{
    EnterTheField();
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
    LoadSlotOne();
    m_Player.Then("the field plays again", 900, FieldPlays());
    m_Player.Then("the player stands where it saved, with the gift and the box's item", 1, [&] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LT(std::hypot(vAt.x - vSaved.x, vAt.y - vSaved.y), 1.0f);
        EXPECT_NE(Dealer()->GetParty().HasItem(datagen::DEMO_BOX_ITEM), 0);
        EXPECT_NE(Dealer()->GetParty().HasItem(datagen::DEMO_GIFT_ITEM), 0);
        EXPECT_EQ(g_pEvent->m_pSwitch[datagen::DEMO_BOX_SWITCH], 3);
        // The save read back as the game checks it (its length, CRC and party): the load above
        // would have ended the game with a message box otherwise.
        QXSaveHeader header;
        EXPECT_EQ(QXSaveFile::Check(1, &header), QXSAVE_GOOD);
        EXPECT_EQ(header.FieldID, QX_NEW_GAME_FIELD);
        return true;
    });
    Play("/job:51 /file:-1");
    EXPECT_GT(nRowText, 20) << "the automatic save's row shows no text";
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
    // Then each member ends its turn with D until an enemy has struck one of them (the members
    // act first, and the full HP after the battle would prove nothing otherwise); from then on it
    // strikes the enemy its marks show while its TP lasts, and ends its turn when no mark shows.
    m_Player.Then("the members fight until no enemy stands", 3000,
                  PlayTurns(
                      [&] {
                          noteMembers();
                          return bHurt && Battle()->IsTargetingReady() != 0 ? SDL_SCANCODE_SPACE : SDL_SCANCODE_D;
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
    m_Player.Then("space skips the victory", 300, SkipTheVictory());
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

// A save of a field the game has no file for is damaged: Continue ends the game with its message,
// and the status is not 0.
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

// A key held over a change of mode acts only when pressed again: the up arrow still held as the
// encounter strip leads to the battle walks no member on the battle's first turn, and held from the
// battle's victory into the field walks no player; let go and pressed again, it walks.
TEST_F(PlaythroughTest, TheUpArrowHeldIntoTheBattleAndBackIntoTheFieldWalksOnlyWhenPressedAgain)
{
    ORVVector3 vAt{};
    int32_t nHeldTicks = 0, nStillTicks = 0;
    float fWalked = 0.0f;
    const auto distance = [&](const ORVVector3& a_v) { return std::hypot(a_v.x - vAt.x, a_v.y - vAt.y); };
    // While the arrow stays held, a_Where is where the walker still stands.
    const auto stillFor = [&](std::function<ORVVector3()> a_Where) {
        return [&, a_Where] {
            ++nHeldTicks;
            if (distance(a_Where()) == 0.0f)
                ++nStillTicks;
            return nHeldTicks == 30;
        };
    };
    const auto member = [] { return Battle()->GetCurActor()->GetLocation(); };
    const auto player = [] { return Dealer()->GetPlayActor()->GetLocation(); };
    EnterTheField();
    m_Player.Then("walks into the encounter strip and on, the up arrow held", 900,
                  [this, bIn = false, Walk = WalkTo(datagen::DEMO_ENCOUNTER_EDGE_X - 30, 0, 6)]() mutable {
                      if (Dealer() == nullptr || Dealer()->GetMode() != kFieldPlayMode) {
                          for (SDL_Scancode nKey : {SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                              m_Player.SetKey(nKey, false);
                          m_Player.SetKey(SDL_SCANCODE_UP, true);
                          return true;
                      }
                      bIn = bIn || Walk();
                      if (bIn)
                          m_Player.SetKey(SDL_SCANCODE_UP, true);
                      return false;
                  });
    m_Player.Then("the battle's first turn waits for the player", 900, [&] {
        if (!MemberAwaitsInput())
            return false;
        vAt = member();
        EXPECT_EQ(Battle()->GetCurActor()->GetTP(), Battle()->GetCurActor()->GetMaxTP());
        return true;
    });
    m_Player.Then("the arrow held on", 31, stillFor(member));
    m_Player.Then("the arrow is let go and the TP seen", 1, [&] {
        EXPECT_EQ(nStillTicks, 30) << "the member walked on the arrow held from the field";
        EXPECT_EQ(Battle()->GetCurActor()->GetTP(), Battle()->GetCurActor()->GetMaxTP());
        m_Player.SetKey(SDL_SCANCODE_UP, false);
        return true;
    });
    m_Player.Then("the arrow is pressed again", 12, m_Player.Hold(SDL_SCANCODE_UP, 10));
    m_Player.Then("the member has walked", 1, [&] {
        EXPECT_GT(distance(member()), 5.0f);
        return true;
    });
    m_Player.Then("9 beats the enemies", 2, m_Player.Tap(SDL_SCANCODE_9));
    m_Player.Then("the battle is won", 600, [] { return Battle() != nullptr && Battle()->GetBattleResult() == 1; });
    m_Player.Then("the up arrow goes down during the victory", 1, [this] {
        m_Player.SetKey(SDL_SCANCODE_UP, true);
        return true;
    });
    m_Player.Then("space skips the victory", 300, SkipTheVictory());
    m_Player.Then("the field plays again", 900, [&] {
        m_Player.SetKey(SDL_SCANCODE_SPACE, false);
        if (Dealer() == nullptr || Dealer()->GetMode() != kFieldPlayMode)
            return false;
        vAt = player();
        nHeldTicks = nStillTicks = 0;
        return true;
    });
    m_Player.Then("the arrow held on", 31, stillFor(player));
    m_Player.Then("the arrow is let go", 1, [&] {
        EXPECT_EQ(nStillTicks, 30) << "the player walked on the arrow held from the battle";
        m_Player.SetKey(SDL_SCANCODE_UP, false);
        return true;
    });
    m_Player.Then("the arrow is pressed again", 12, m_Player.Hold(SDL_SCANCODE_UP, 10));
    m_Player.Then("the player has walked", 1, [&] {
        fWalked = distance(player());
        return true;
    });
    Play("/job:51 /file:-1");
    EXPECT_GT(fWalked, 5.0f);
}

}  // namespace
