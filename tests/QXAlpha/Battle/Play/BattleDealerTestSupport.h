// The battle controller under test: a scene root and a battle level set up by hand, characters
// placed in the actor table, the current actor and the battle menu chosen by the test, as the
// battle's set-up will leave them; with levels that count the collision questions they are asked.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "tests/QXAlpha/Battle/Actors/BattleChrTestSupport.h"

// The controller's own scripts stand in: a list of them, no target kinds but nobody (15), a camera
// manager only when the test gives one; the characters' acts find their battle level through it.
class TestBattleDealer : public QXBtlDealer {
public:
    // Every slot of the table in use and no level yet.
    TestBattleDealer();

    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax) override;
    void AddAffect(QXBtlAffect* a_pAffect) override { Affects.push_back(a_pAffect); }
    void RemoveAffect(QXBtlAffect* a_pAffect) override;
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override;
    int32_t IsAffectTerminate() override { return Affects.empty() ? 1 : 0; }
    QXBLevel* GetBattleLevel() override { return m_pLevel; }
    QXObserver* GetObserver() override { return m_pTestObserver; }

    // The level made by the test with this dealer and GetRemote() as parent.
    void SetLevel(QXBLevel* a_pLevel) { m_pLevel = a_pLevel; }
    void SetSlotsInUse(int32_t a_nActors) { m_nActors = a_nActors; }
    void Place(QXBChr* a_pChr, int32_t a_nSerial);
    void SetCurActor(QXBChr* a_pChr) { m_pCurActor = a_pChr; }
    // The menu, which is also what the commands show their gauges on, as the battle's set-up makes it.
    void SetMainWnd(QXBtlMenu* a_pMenu);
    // The fades and curtains the scripts darken the scene with, on the menu, as the battle's set-up
    // makes them; they go with the menu, and SetMainWnd(nullptr) forgets them.
    void CreateCurtains();
    void SetDefeatEnemies(int32_t a_bOn) { m_bDefeatEnemies = a_bOn; }
    // The camera manager the battle's scripts and event look through; none unless set.
    void SetObserver(QXObserver* a_pObserver) { m_pTestObserver = a_pObserver; }
    QXFldInfo& Stage() { return m_BtlInfo; }
    QXPartyData& Party() { return m_PartyData; }
    void SetPlayStart(uint32_t a_dwStart) { m_dwPlayStart = a_dwStart; }
    // The battle event the states run; the test owns it.
    void SetEvent(QXEvent* a_pEvent) { m_pEvent = a_pEvent; }
    // The start parameter's copy and the battle's type (1 with a parameter, 2 without).
    void SetCall(int32_t a_nType, const QXBattleParam& a_rParam)
    {
        m_BtlType = a_nType;
        m_BtlCallParam = a_rParam;
    }

    std::vector<QXBtlAffect*> Affects;

private:
    QXObserver* m_pTestObserver = nullptr;
};

using CountingBLevel = CountingLevel<QXBLevel>;

// Screen a_nScreen, a_nScreen pixels wide and 20 high so that a window tells which screen it was built
// from, with its own rectangle as hit region when a_bRegion is set.
void WriteBattleScreen(const std::filesystem::path& a_Root, int32_t a_nScreen, bool a_bRegion = false);
// Every screen the pop-ups, the status panel and the reward window name, each a_nScreen pixels wide
// and 20 high so that a window tells which screen it was built from; the bar screens with their
// own rectangle as hit region. Colour table 43 (the bars) is red.
void WriteBattleScreens(const std::filesystem::path& a_Root);
constexpr uint32_t kBarColor = 0xFFE03010u;  // A8R8G8B8 of (224, 48, 16)
// Every screen the battle menu names, built the same way (a_nScreen pixels wide, 20 high), the TP
// graph's (58) with its rectangle as hit region and colour table 31 for its bar; the list's scroll
// buttons too.
void WriteBattleMenuScreens(const std::filesystem::path& a_Root);
// The font sets the texts of the panels are drawn with.
void WriteBattleFonts(const std::filesystem::path& a_Root);

class BattleDealerTest : public BattleChrTest {
protected:
    void TearDown() override;

    // The tables of BattleChrTest over these characters, and the controller over a level of map
    // 3 made of the blocks (no ground without any).
    void MakeBattle(const std::vector<datagen::Character>& a_Characters,
                    const std::vector<datagen::SolidBlock>& a_Blocks = {});
    // A character of the team in the serial's slot at the point.
    TestBChr& AddChr(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, ORVVector3 a_vAt = {0, 0, 0});
    // a_nTicks of the battle scene's processing.
    void RunScene(int a_nTicks);

    std::unique_ptr<TestBattleDealer> m_pBattle;
    CountingBLevel* m_pBLevel = nullptr;
};
