// The battle's commands under test: the controller over a floor with the command tables (abilities
// with links and an Apocalypse ability, the key windows' values), a battle menu whose gauges are
// recorded, and the act key pressed at given ticks of the windows' clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Commands/QXBtlAI.h"
#include "QXAlpha/Battle/Commands/QXBtlCommandMenu.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"
#include "tools/datagen/lib/Field/LevelWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

constexpr int32_t kMap = 5;
constexpr float kAboveFloor = 1.0f;

// Abilities: id, shape, side, size in tiles, value, UseTP, links 1-3, Apocalypse ability.
struct TestAbility {
    int32_t nID, nShape, nSide, nSize, nValue, nUseTP;
    std::array<int32_t, 3> Links;
    int32_t nApocalypse;
};
enum : int32_t {
    kStrike = 1,  // one hostile, links 2, 3, 4
    kLink1 = 2,
    kLink2 = 3,
    kLink3 = 4,
    kHeal = 5,    // all friends, the actor first
    kBlast = 6,   // all hostiles in a circle
    kFree = 7,    // costs nothing
    kCharge = 8,  // has the Apocalypse ability 9
    kApocalypse = 9,
    kWeak1 = 11,    // value 50, UseTP 1
    kStrong2 = 12,  // value 80, UseTP 2
    kStrong1 = 13,  // value 80, UseTP 1
    kWeak2 = 14,    // value 50, UseTP 2
    kHeavy = 15,    // UseTP 3, six tiles
    kSweep = 16,    // a box in front of the actor
};
constexpr TestAbility kAbilities[] = {
    {kStrike, 0, 0, 3, 50, 1, {kLink1, kLink2, kLink3}, -1},
    {kLink1, 0, 0, 3, 60, 1, {-1, -1, -1}, -1},
    {kLink2, 0, 0, 3, 70, 2, {-1, -1, -1}, -1},
    {kLink3, 0, 0, 3, 90, 3, {-1, -1, -1}, -1},
    {kHeal, 1, 1, 3, 30, 1, {-1, -1, -1}, -1},
    {kBlast, 1, 0, 3, 40, 1, {-1, -1, -1}, -1},
    {kFree, 0, 0, 3, 10, 0, {-1, -1, -1}, -1},
    {kCharge, 0, 0, 3, 50, 1, {-1, -1, -1}, kApocalypse},
    {kApocalypse, 3, 0, 3, 99, 1, {-1, -1, -1}, -1},
    {kWeak1, 0, 0, 3, 50, 1, {-1, -1, -1}, -1},
    {kStrong2, 0, 0, 3, 80, 2, {-1, -1, -1}, -1},
    {kStrong1, 0, 0, 3, 80, 1, {-1, -1, -1}, -1},
    {kWeak2, 0, 0, 3, 50, 2, {-1, -1, -1}, -1},
    {kHeavy, 0, 0, 6, 50, 3, {-1, -1, -1}, -1},
    {kSweep, 2, 0, 4, 50, 1, {-1, -1, -1}, -1},
};
constexpr int32_t kHitScript = 41;  // every ability's script: one hit on its targets

// The key windows.
constexpr int32_t kComboStep = 10;
constexpr int32_t kComboWindow = 5;
constexpr int32_t kComboPerfect = 3;
constexpr int32_t kFullGauge = 3;
constexpr int32_t kApocalypseLimit = 30;
constexpr int32_t kApocalypseKeys = 4;
constexpr int32_t kApocalypseLate = 5;

enum : int {
    kSpace = 19,
    kTab = 27,
    kSevenUp = 36,
    kSixUp = 56,
};

class RecordingMenu : public QXBtlCommandMenu {
public:
    void SetTPGraph(int32_t a_nPercent) override { TPGraph.push_back(a_nPercent); }
    void ClearTargetingSeq() override { Faces.clear(); }
    void AddTargetingEntry(int32_t a_nFace) override { Faces.push_back(a_nFace); }
    void ShowApocalypse(int32_t a_nValue) override { Gauge = a_nValue; }
    QXBtlStatusPanel* GetStrategyInfo() override { return pPanel; }

    std::vector<int32_t> TPGraph;
    std::vector<int32_t> Faces;
    int32_t Gauge = -2;
    QXBtlStatusPanel* pPanel = nullptr;  // a child of the menu window when set
};

class CommandDealer : public TestBattleDealer {
public:
    void PlayCommandSound(int32_t a_nSound) override { Sounds.push_back(a_nSound); }
    int32_t DrawBonusChance() override { return bRealDraw ? QXBtlDealer::DrawBonusChance() : nBonusDraw; }
    using QXBtlDealer::DecideCommand;
    void SetState(int32_t a_nState) { QXBtlDealer::SetState(a_nState); }

    std::vector<int32_t> Sounds;
    int32_t nBonusDraw = 0;
    bool bRealDraw = false;  // the controller's own draw instead of nBonusDraw
};

class BattleCommandTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
        WriteBattleMenuScreens(Work());
        WriteBattleFonts(Work());
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 128, 16);
        m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pGlobal->Create(2000, 0, 0);
        g_pEvent = m_pGlobal.get();
    }
    void TearDown() override
    {
        EndBattle();
        g_pOM->DestroyObjSlotFont();
        g_pEvent = nullptr;
        m_pGlobal.reset();
        g_CreateInfo = m_SavedInfo;
        BattleDealerTest::TearDown();
    }

    // The command tables, characters 0 to a_nChrs - 1 with the abilities given (first ability
    // kStrike otherwise), values of the key windows (a_Values override them), and the controller over
    // a floor at height 0.
    void MakeCommandBattle(int32_t a_nChrs, const std::map<int32_t, std::vector<int32_t>>& a_Abilities = {},
                           const std::map<int32_t, int32_t>& a_Values = {})
    {
        std::vector<datagen::TargetRow> targets;
        std::vector<datagen::AbilityRow> abilities;
        for (const TestAbility& rAbility : kAbilities) {
            datagen::TargetRow target;
            target.nID = 100 + rAbility.nID;
            target.Word[0] = rAbility.nShape;
            target.Word[1] = rAbility.nSide;
            target.Word[2] = 0;  // physical
            target.Word[4] = rAbility.nSize;
            target.Word[5] = rAbility.nValue;
            target.Word[7] = kHitScript;
            target.Word[8] = rAbility.nUseTP;
            datagen::AbilityRow ability;
            ability.nID = rAbility.nID;
            ability.strName = "Ability" + std::to_string(rAbility.nID);
            ability.nTarget = target.nID;
            ability.Data = datagen::AbilityLinks(rAbility.Links);
            ability.nApocalypseAbility = rAbility.nApocalypse;
            targets.push_back(target);
            abilities.push_back(ability);
        }
        datagen::WriteDataFile(Work(), datagen::TARGET_FILE, 0, datagen::EncodeTargetTable(targets));
        datagen::WriteDataFile(Work(), datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
        std::map<int32_t, int32_t> values{{38, 7},
                                          {49, 0},
                                          {50, 0},
                                          {51, 0},
                                          {52, 1},
                                          {53, 0},
                                          {35, kComboStep},
                                          {36, kComboWindow},
                                          {37, kComboPerfect},
                                          {56, kFullGauge},
                                          {57, kApocalypseLimit},
                                          {58, kApocalypseKeys},
                                          {59, kApocalypseLate},
                                          {60, 0},
                                          {61, 8}};
        for (const auto& [nKey, nValue] : a_Values)
            values[nKey] = nValue;
        std::vector<datagen::ValueRow> rows;
        for (const auto& [nKey, nValue] : values)
            rows.push_back({nKey, nValue});
        datagen::WriteDataFile(Work(), datagen::VALUE_FILE, 1, datagen::EncodeValueTable(rows));
        datagen::EffectScript script;
        script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 800 1 0\nthen 2 4\nthen 8\n");
        datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, kHitScript, datagen::EncodeEffectScript(script));
        // Death scripts of enemies (159) and of the party side (160).
        for (int32_t nDeath : {159, 160}) {
            datagen::EffectScript death;
            death.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 2 10\nthen 8\n");
            datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, nDeath, datagen::EncodeEffectScript(death));
        }

        // The particles a hit throws (rows 12 to 14): a short-lived figure each.
        std::vector<datagen::ParticleRow> particles;
        for (int32_t nRow : {12, 13, 14}) {
            datagen::ParticleRow row;
            row.nID = nRow;
            row.Word = {1, kBattleFigure, 0, 1, -1, 0, 3, 0, 1};
            row.Word[12] = std::bit_cast<int32_t>(0.5f);
            particles.push_back(row);
        }
        datagen::WriteDataFile(Work(), datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable(particles));

        std::vector<datagen::Character> characters;
        for (int32_t nID = 0; nID < a_nChrs; ++nID) {
            datagen::Character chr = BattleCharacter(nID);
            const auto it = a_Abilities.find(nID);
            const std::vector<int32_t> list = it != a_Abilities.end() ? it->second : std::vector<int32_t>{kStrike};
            for (size_t i = 0; i < list.size(); ++i)
                chr.Ability[i] = list[i];
            // The menu shows the face's screen whenever the character's turn comes.
            chr.nTurnFace = static_cast<int16_t>(40 + nID);
            WriteBattleScreen(Work(), chr.nTurnFace);
            characters.push_back(chr);
        }
        MakeDataManager(characters);
        m_pDM->ZDLQ_0();
        m_pDM->ZDLQ_1();
        m_pDM->ZDLQ_3();
        m_pDM->LoadParticleTable();
        WriteLevel(kMap, {datagen::FloorBlock(0)});
        auto pBattle = std::make_unique<CommandDealer>();
        m_pCmd = pBattle.get();
        m_pBattle = std::move(pBattle);
        m_pBLevel = new CountingBLevel(kMap, m_pBattle.get(), m_pBattle->GetRemote(), QXOID_FLEVEL);
        m_pBattle->SetLevel(m_pBLevel);
        m_pBattle->SetSlotsInUse(a_nChrs + 1);
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        auto* pMenu = new QXBtlMenu(m_pBattle.get(), m_pBattle.get(), m_pWindowSystem.get(), QXBM_MAIN);
        pMenu->Create();
        m_pBattle->SetMainWnd(pMenu);
        m_pMenuWnd = pMenu;
        // The gauges the commands show are recorded rather than drawn.
        m_pBattle->SetCommandMenu(&m_Menu);
    }
    // The controller with its characters and the window system go; another battle may follow.
    void EndBattle()
    {
        m_pCmd = nullptr;
        m_Menu.pPanel = nullptr;
        m_pBattle.reset();
        if (m_pWindowSystem != nullptr) {
            m_pWindowSystem->DeleteChildren();
            g_pWindowSystem = nullptr;
            m_pWindowSystem.reset();
        }
    }
    // A standing character of the id (and the serial id + 1) on the floor.
    TestBChr& Put(int32_t a_nChrID, int32_t a_nTeam, ORVVector3 a_vAt)
    {
        // Just over the floor, so that a level sweep along the ground meets nothing.
        TestBChr& chr = AddChr(a_nChrID, a_nTeam, a_nChrID + 1, a_vAt + ORVVector3(0, 0, kAboveFloor));
        chr.StartAction(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
        chr.ProcessAction();
        return chr;
    }
    // The character's turn as state 3 starts it, and the input's first tick.
    void BeginTurn(TestBChr& a_rChr)
    {
        m_pBattle->SetCurActor(&a_rChr);
        m_pBattle->SetFirstCommand();
        a_rChr.SavePosition();
        a_rChr.BeginTurn();
        m_pBattle->ShowMoveRange();
    }
    std::vector<int32_t> Serials(const std::vector<QXBChr*>& a_List)
    {
        std::vector<int32_t> serials;
        for (const QXBChr* pChr : a_List)
            serials.push_back(pChr->GetSerial());
        return serials;
    }
    // Presses the act key at the ticks of the window's clock (the first press opens it at 0), then
    // lets the clock run until the act is ready or a_nMax ticks passed.
    void PressAt(const std::vector<int32_t>& a_Ticks, int a_nMax = 80)
    {
        m_pBattle->OnKey(nullptr, kSpace, 0, 0);
        size_t nNext = 1;
        for (int32_t t = 1; t <= a_nMax; ++t) {
            m_pBattle->TickKeyWindows();
            if (m_pBattle->GetCommand().nTarget > 0 ||
                (m_pBattle->IsComboActive() == 0 && m_pBattle->IsApocalypseActive() == 0))
                return;
            if (nNext < a_Ticks.size() && a_Ticks[nNext] == t) {
                m_pBattle->OnKey(nullptr, kSpace, 0, 0);
                ++nNext;
            }
        }
    }
    int32_t Count(int32_t a_nSound)
    {
        return static_cast<int32_t>(std::count(m_pCmd->Sounds.begin(), m_pCmd->Sounds.end(), a_nSound));
    }
    // Ticks of the scene and the state machine; false when a_nDone never held within a_nMax.
    template <typename F>
    bool RunStates(F&& a_nDone, int a_nMax)
    {
        for (int i = 0; i < a_nMax; ++i) {
            if (a_nDone())
                return true;
            RunScene(1);
            m_pBattle->UpdateState();
        }
        return a_nDone();
    }

    CommandDealer* m_pCmd = nullptr;
    RecordingMenu m_Menu;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    QXWindow* m_pMenuWnd = nullptr;
    std::unique_ptr<QXEvent> m_pGlobal;
    ORVCreateInfo m_SavedInfo{};
};

// An Apocalypse window over four presses; the last press at the tick given.
class ApocalypseTest : public BattleCommandTest {
protected:
    TestBChr& Start(int32_t a_nBonusChance)
    {
        MakeCommandBattle(2, {{0, {kCharge}}}, {{60, a_nBonusChance}});
        TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -10, 0});
        chr.SetApocalypse(kFullGauge);
        BeginTurn(chr);
        EXPECT_EQ(m_pCmd->Sounds, std::vector<int32_t>{578}) << "the full gauge announced";
        m_pCmd->Sounds.clear();
        return chr;
    }
};
