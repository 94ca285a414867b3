// The demo data set's battle: every resource a battle opens is in the data beside the program and
// reads through the game's own reader, and the demo field's encounter stage runs as job 41 with
// the real driver on an offscreen window.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Battle/Actors/QXBtlTables.h"
#include "QXAlpha/Battle/Commands/QXBtlAbilityRows.h"
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Data/QXDataFile.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Act.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "QXAlpha/Engine/UI/QXWNumber.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXCursorFacing.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Files/ORVFile.h"
#include "tests/QXAlpha/Battle/Demo/BattleDemoSupport.h"
#include "tests/QXAlpha/Battle/Demo/DemoGameTest.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"
#include "tests/QXAlpha/Engine/Startup/HeadlessGameTestSupport.h"
#include "tests/support/FakeGameClock.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoBattleScreens.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

// What a battle opens, by its own numbers.
constexpr int32_t kBackground = 44;
constexpr int32_t kResidentModels[] = {331, 335, 337, 338, 350};
constexpr int32_t kMarkModels[] = {347, 348, 349};
constexpr int32_t kParticles[] = {12, 13, 14};
constexpr int32_t kGameOverScript = 217;
constexpr int32_t kEndingScripts[] = {158, kGameOverScript, 218};
constexpr int32_t kDeathScripts[] = {159, 160};
// The ticks after which a dying character counts as dead: its death script must last longer.
constexpr int kDeadAfter = 50;
// The battle menu's windows, the pop-ups' marks and numbers, the status panel's bars and the
// reward window.
const std::vector<int32_t>& BattleScreens()
{
    static const std::vector<int32_t> screens = [] {
        std::vector<int32_t> list = {57,  22,  16,  56,  238, 239, 43,  44,  53,  54,  47,  48,  17,  20,  55,
                                     58,  100, 206, 216, 25,  26,  27,  28,  29,  30,  40,  139, 140, 141, 142,
                                     258, 259, 260, 261, 262, 263, 264, 265, 267, 268, 245, 215, 216, 0};
        for (int32_t n = 79; n <= 99; ++n)
            list.push_back(n);
        for (int32_t n : {177, 179, 181, 178, 182, 184, 183, 185, 218, 219, 217, 220, 222, 221, 223})
            list.push_back(n);
        return list;
    }();
    return screens;
}
std::vector<int32_t> BattleSounds()
{
    std::vector<int32_t> sounds = {221, 358, 538};
    for (int32_t n = 566; n <= 581; ++n)
        sounds.push_back(n);
    return sounds;
}
std::vector<int32_t> BattleValueKeys()
{
    std::vector<int32_t> keys;
    for (int32_t n = 35; n <= 41; ++n)
        keys.push_back(n);
    for (int32_t n = 49; n <= 53; ++n)
        keys.push_back(n);
    for (int32_t n = 56; n <= 61; ++n)
        keys.push_back(n);
    return keys;
}

class BattleDemoTest : public DemoGameTest {
protected:
    // The acts of model a_nModel as the object manager reads them.
    static std::set<uint32_t> ModelActs(int32_t a_nModel)
    {
        std::set<uint32_t> acts;
        QXObs3Obj* pModel = g_pOM->CreateObs3Obj(a_nModel, 0);
        EXPECT_NE(pModel, nullptr) << "model " << a_nModel;
        if (pModel == nullptr)
            return acts;
        for (int32_t i = 0; i < pModel->nActs; ++i)
            acts.insert(pModel->pActs[i].nAct);
        g_pOM->ReleaseObs3Obj(pModel);
        return acts;
    }
    // Act a_nAct of sprite set a_nSet as the object manager reads it (a missing act or frame is
    // a critical error).
    static void ExpectSpriteAct(int32_t a_nSet, int32_t a_nAct)
    {
        QXObs2Obj* pSet = g_pOM->CreateObs2Obj(a_nSet, 0, a_nAct, 0);
        ASSERT_NE(pSet, nullptr) << "sprite set " << a_nSet;
        EXPECT_GT(pSet->nAct, a_nAct) << "sprite set " << a_nSet;
        g_pOM->ReleaseObs2Obj(pSet, a_nAct);
    }
};

TEST_F(BattleDemoTest, TheEncounterStageHasBothSidesACameraZoneAndTheEndingPlans)
{
    QXFldInfo field;
    QXEvent fieldPlans(nullptr, nullptr, 6);
    fieldPlans.Create(2000, 150, 10);
    QXFldCommon::LoadField(datagen::DEMO_FIELD, &field, &fieldPlans);
    const int32_t nStage = field.BattleID[0];
    EXPECT_EQ(field.MonsterGroup[0], datagen::DEMO_MONSTER_GROUP);
    QXFldCommon::FreeField(&field);
    fieldPlans.Destroy();
    ASSERT_EQ(nStage, datagen::DEMO_BATTLE_STAGE);

    QXFldInfo stage;
    QXEvent plans(nullptr, nullptr, 7);
    plans.Create(2000, 150, 10);
    QXFldCommon::LoadField(nStage, &stage, &plans);
    EXPECT_EQ(stage.LevelID, datagen::DEMO_ROOM_MAP);
    EXPECT_GE(stage.nCCTV, 1);  // no follow camera with its warning
    EXPECT_LT(stage.FogDensity, 40);
    // The stage places the members itself, so they come first in the actor table; the group's
    // enemies take the start positions across from them.
    QXBtlArrangeInfo arrange;
    QXBtlCommon::BuildArrange(stage, arrange);
    EXPECT_EQ(arrange.FriendlyPos.size(), 0u);
    ASSERT_EQ(arrange.EnemyPos.size(), 2u);
    ASSERT_EQ(stage.nActor, datagen::DEMO_BATTLE_MEMBERS);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(stage.pActor[i].TeamWord(), QXFAT_PARTY);
        EXPECT_EQ(stage.pActor[i].CharID, i);
        EXPECT_FLOAT_EQ(stage.pActor[i].Pos.y, datagen::DEMO_BATTLE_SIDE_Y);
        EXPECT_FLOAT_EQ(arrange.EnemyPos[static_cast<size_t>(i)].vPosition.y, -datagen::DEMO_BATTLE_SIDE_Y);
    }
    QXBtlCommon::FreeArrange(arrange);

    // Plan 0 starts the two endings: no enemy left (302 on team 1) wins and goes back to the field,
    // no member left (302 on team 0) loses.
    ASSERT_EQ(plans.GetPlanCount(), 3);
    struct Ending {
        int32_t nTeam;
        std::vector<int32_t> thens;
    };
    const Ending endings[2] = {{1, {12, 11}}, {0, {13}}};
    for (int p = 1; p <= 2; ++p) {
        QXEventPlan* pPlan = plans.GetPlan(p);
        ASSERT_EQ(pPlan->nIf, 1) << p;
        EXPECT_EQ(pPlan->pIf[0].nKind, 302) << p;
        EXPECT_EQ(pPlan->pIf[0].nParam[0], endings[p - 1].nTeam) << p;
        std::vector<int32_t> thens;
        for (int i = 0; i < pPlan->nThen; ++i)
            thens.push_back(pPlan->pThen[i].nKind);
        EXPECT_EQ(thens, endings[p - 1].thens) << p;
    }
    EXPECT_NE(stage.PlayBook.FindText(1), nullptr);
    QXFldCommon::FreeField(&stage);
    plans.Destroy();
}

TEST_F(BattleDemoTest, ThePartyOfTwoTheEnemiesAndTheirAbilitiesHaveModelsTablesAndScripts)
{
    EXPECT_EQ(g_pDM->m_PartyData.CountBattleMembers(), datagen::DEMO_BATTLE_MEMBERS);
    int32_t group[8] = {};
    g_pDM->LoadMonsterGroup(group, datagen::DEMO_MONSTER_GROUP);
    std::vector<int32_t> fighters;
    for (int32_t nID : group)
        if (nID != -1)
            fighters.push_back(nID);
    EXPECT_EQ(fighters.size(), 2u);
    for (int32_t i = 0; i < 4; ++i)
        if (g_pDM->m_PartyData.m_BtlActor[i] != -1)
            fighters.push_back(g_pDM->m_PartyData.GetMember(g_pDM->m_PartyData.m_BtlActor[i]));
    ASSERT_EQ(fighters.size(), 4u);

    std::set<int32_t> scripts;
    for (int32_t nChr : fighters) {
        const QXChrParam* pChr = g_pDM->FindCharacter(nChr);
        ASSERT_NE(pChr, nullptr) << nChr;
        EXPECT_GT(pChr->m_MaxTP, 0) << nChr;
        EXPECT_GT(pChr->m_WTP, 0) << nChr;
        // Both battle costumes wear a model with every act a battle plays.
        for (int32_t nCostume : {1, 2}) {
            const std::set<uint32_t> acts = ModelActs(pChr->FindModel(nCostume));
            for (uint32_t nAct : datagen::DEMO_BATTLE_ACTS)
                EXPECT_EQ(acts.count(nAct), 1u) << "character " << nChr << " act " << nAct;
        }
        EXPECT_NE(pChr->m_Ability[0], -1) << nChr;
        for (int32_t nAbility : pChr->m_Ability) {
            if (nAbility == -1)
                continue;
            const QXAbilityData* pAbility = g_pDM->FindAbility(nAbility);
            ASSERT_NE(pAbility, nullptr) << nAbility;
            const QXTargetData* pTarget = g_pDM->FindTarget(pAbility->nTarget);
            ASSERT_NE(pTarget, nullptr) << nAbility;
            const int32_t nUseTP = QXTargetWord(*pTarget, QX_TARGET_WORD_USE_TP);
            EXPECT_TRUE(nUseTP >= 0 && nUseTP <= 3) << nAbility;
            EXPECT_LE(nUseTP * 10, pChr->m_MaxTP) << nAbility;
            scripts.insert(QXTargetWord(*pTarget, QX_TARGET_WORD_SCRIPT));
        }
    }
    EXPECT_EQ(scripts.size(), 3u);

    // Each ability's script loads with its camera paths and ends with a hit on its targets.
    TestBattleDealer dealer;
    auto* pLevel = new QXBLevel(-1, &dealer, dealer.GetRemote(), QXOID_FLEVEL);
    dealer.SetLevel(pLevel);
    for (int32_t nScript : scripts) {
        QXBtlAffect script(&dealer, nullptr, QXOID_BTLAFFECT);
        script.Load(nScript);
        script.Bind(nullptr, pLevel);
        int nCalls = 1;
        while (script.CreateObjects() != 1 && nCalls < 5)
            ++nCalls;
        EXPECT_LT(nCalls, 5) << nScript;
        bool bHit = false, bEnd = false;
        for (int p = 0; p < script.GetPlanCount(); ++p) {
            const QXEventPlan* pPlan = script.GetPlan(p);
            for (int i = 0; i < pPlan->nThen; ++i) {
                bHit = bHit || (pPlan->pThen[i].nKind == 800 && pPlan->pThen[i].nParam[0] == 1);
                bEnd = bEnd || pPlan->pThen[i].nKind == 8;
            }
        }
        EXPECT_TRUE(bHit) << nScript;
        EXPECT_TRUE(bEnd) << nScript;
        script.ReleaseObjects();
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(BattleDemoTest, EveryPictureModelSpriteParticleSoundAndConstantTheBattleOpensReads)
{
    QXBgrObj* pBgr = g_pOM->CreateBgrObj(kBackground, 0);
    ASSERT_NE(pBgr, nullptr);
    EXPECT_GT(pBgr->nWidth, 0);
    EXPECT_NE(pBgr->nTexture, -1);
    g_pOM->ReleaseBgrObj(pBgr);

    for (int32_t nModel : kResidentModels)
        EXPECT_EQ(ModelActs(nModel).count(0), 1u) << nModel;
    for (int32_t nModel : kMarkModels)
        EXPECT_EQ(ModelActs(nModel).count(0), 1u) << nModel;
    for (int32_t nSet = 194; nSet <= 231; ++nSet)
        ExpectSpriteAct(nSet, 0);

    // A particle shows a sprite set (type 0) or a model (type 1) while it flies and, unless its
    // destruction id is -1, another as it ends; its spreads are not negative.
    for (int32_t nRow : kParticles) {
        const QXParticleData* pRow = g_pDM->FindParticle(nRow);
        ASSERT_NE(pRow, nullptr) << nRow;
        for (int nLook : {0, 3}) {
            const int32_t nType = pRow->nWord[nLook];
            const int32_t nID = pRow->nWord[nLook + 1];
            if (nLook == 3 && nID == -1)
                continue;
            ASSERT_TRUE(nType == 0 || nType == 1) << nRow;
            if (nType == 0)
                ExpectSpriteAct(nID, pRow->nWord[nLook + 2]);
            else
                EXPECT_EQ(ModelActs(nID).count(static_cast<uint32_t>(pRow->nWord[nLook + 2])), 1u) << nRow;
        }
        EXPECT_GT(pRow->nWord[6], 0) << nRow;  // life
        for (int nSpread : {16, 17, 18})
            EXPECT_GE(pRow->nWord[nSpread], 0) << nRow;
    }

    for (int32_t nSound : BattleSounds()) {
        QXSndObj* pSound = g_pOM->CreateSndObj(nSound, 0);
        ASSERT_NE(pSound, nullptr) << nSound;
        EXPECT_GT(pSound->nDataLength, 0) << nSound;
        g_pOM->ReleaseSndObj(pSound);
    }
    // A missing constant would end the game.
    for (int32_t nKey : BattleValueKeys())
        g_pDM->GetValue(nKey);
    // The combo and Apocalypse windows can be met: a beat, its window within it, and keys to press.
    EXPECT_GT(g_pDM->GetValue(35), 0);
    EXPECT_GT(g_pDM->GetValue(36), 0);
    EXPECT_LE(g_pDM->GetValue(36), g_pDM->GetValue(35));
    EXPECT_GT(g_pDM->GetValue(58), 0);
    EXPECT_GT(g_pDM->GetValue(57), g_pDM->GetValue(59));
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(BattleDemoTest, EveryScreenOfTheMenuPopupsAndPanelsBuildsAWindow)
{
    for (int32_t nScreen : BattleScreens()) {
        QXFrameData data;
        data.Load(nScreen);
        EXPECT_GT(data.GetLayout()->Size2.sx, 0) << nScreen;
        EXPECT_GT(data.GetLayout()->Size2.sy, 0) << nScreen;
        auto* pWindow = new QXWindow(nScreen, 0, 0, nullptr, g_pWindowSystem, 46);
        delete pWindow;
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

// Calls its function once a tick of the job manager.
class TickJob : public QXJob {
public:
    explicit TickJob(std::function<void()> a_Tick) : m_Tick(std::move(a_Tick)) {}
    void Tick() override { m_Tick(); }

private:
    std::function<void()> m_Tick;
};

// A battle's controller with its level, its menu and its curtains, where the endings and deaths
// play their scripts.
class ScriptStage {
public:
    explicit ScriptStage(QXWindowSystem* a_pWindowSystem)
    {
        m_pLevel = new QXBLevel(-1, &m_Dealer, m_Dealer.GetRemote(), QXOID_FLEVEL);
        m_Dealer.SetLevel(m_pLevel);
        // The endings show their words in the battle menu's event window, over the scene the game
        // over darkens with the battle's curtain.
        m_pMenu = std::make_unique<QXBtlMenu>(&m_Dealer, &m_Dealer, a_pWindowSystem, QXBM_MAIN);
        m_pMenu->Create();
        m_Dealer.SetMainWnd(m_pMenu.get());
        m_Dealer.CreateCurtains();
    }
    ~ScriptStage() { m_Dealer.SetMainWnd(nullptr); }
    ScriptStage(const ScriptStage&) = delete;
    ScriptStage& operator=(const ScriptStage&) = delete;

    // Played as the controller plays its ending: disabled until its objects exist, then ticked by
    // the job manager, a_BetweenFrames called before each frame, until it takes itself off the
    // controller's list. The ticks it took (1000 when it did not end).
    int Play(int32_t a_nScript, const std::function<void()>& a_BetweenFrames)
    {
        auto pScript = std::make_unique<QXBtlAffect>(&m_Dealer, nullptr, QXOID_BTLAFFECT);
        m_Dealer.AddAffect(pScript.get());
        pScript->Load(a_nScript);
        pScript->Bind(nullptr, m_pLevel);
        pScript->Disable();
        while (pScript->CreateObjects() != 1) {}
        pScript->Enable();
        int nTicks = 0;
        TickJob job([&] {
            pScript->ProcessTree();
            pScript->TickTimers();
            m_pMenu->ProcessTree();
            ++nTicks;
        });
        QXJob* const hJob = g_JobManager.AddJob(33, &job);
        while (m_Dealer.IsAffectDone(pScript.get()) == 0 && nTicks < 1000) {
            a_BetweenFrames();
            g_JobManager.Update();
        }
        g_JobManager.RemoveJob(hJob);
        pScript->ReleaseObjects();
        return nTicks;
    }
    int Play(int32_t a_nScript)
    {
        return Play(a_nScript, [] {});
    }

private:
    TestBattleDealer m_Dealer;
    QXBLevel* m_pLevel = nullptr;  // the controller's
    std::unique_ptr<QXBtlMenu> m_pMenu;
};

TEST_F(BattleDemoTest, TheEndingAndDeathScriptsEndAndADeathOutlastsTheTicksOfDying)
{
    ScriptStage stage(m_pWindowSystem.get());
    for (int32_t nScript : kEndingScripts) {
        const int nTicks = stage.Play(nScript);
        EXPECT_GT(nTicks, 0) << nScript;
        EXPECT_LT(nTicks, 300) << nScript;
    }
    for (int32_t nScript : kDeathScripts) {
        const int nTicks = stage.Play(nScript);
        EXPECT_GT(nTicks, kDeadAfter) << nScript;
        EXPECT_LT(nTicks, 300) << nScript;
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

// The game over darkens the scene, then shows its words as a movie of their own pace: on the
// game's clock, so that it lasts as many ticks however long its frames take (here none at all,
// then a quarter of a second each).
TEST_F(BattleDemoTest, TheGameOverLastsAsManyTicksWhetherItsFramesAreFastOrSlow)
{
    FakeGameClock clock(5000);
    // Each on a controller of its own: a curtain left shown by one ending starts the next sooner.
    const auto gameOverTicks = [&](const std::function<void()>& a_BetweenFrames) {
        ScriptStage stage(m_pWindowSystem.get());
        return stage.Play(kGameOverScript, a_BetweenFrames);
    };
    const int nFast = gameOverTicks([] {});
    const int nSlow = gameOverTicks([&] { clock.Step(250); });
    EXPECT_EQ(nFast, nSlow);
    // The words' movie alone lasts its frames at its rate, in ticks of 33 ms.
    EXPECT_GE(nFast, datagen::DEMO_GAME_OVER_MOVIE_FRAMES * 100 / 33);
    EXPECT_LT(nFast, 300);
}

TEST_F(BattleDemoTest, TheTestBattlesFileNamesThePartyTheRoomAndTheDemoEnemies)
{
    int32_t words[3] = {};
    {
        const CFilePtr pFile(Cfopen("Affect.dat", "rb"));
        QXReadData(pFile.get(), words, sizeof(words));
    }
    g_pDM->LoadPartyById(words[0]);
    EXPECT_EQ(g_pDM->m_PartyData.CountBattleMembers(), datagen::DEMO_BATTLE_MEMBERS);
    EXPECT_EQ(words[1], datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(words[2], datagen::DEMO_MONSTER_GROUP);
}

// The controller on the demo's stage. The member whose turn it is waits in the input state for
// the player's command, which the test gives as the command list would.
constexpr int32_t kPlayerState = 5;

// The job the battle's end asked for: the field the encounter came from.
void ExpectTheDemoFieldNext()
{
    ASSERT_TRUE(g_JobManager.HasNextJob());
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pNext = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nValue, &pNext);
    std::unique_ptr<QXFieldParam> pField(static_cast<QXFieldParam*>(pNext));
    EXPECT_EQ(nJob, 31);
    EXPECT_EQ(nValue, datagen::DEMO_FIELD);
}

// Registers the script behind the jobs already there on its first tick: ticking after the battle,
// the script sees each battle tick's outcome, and its keys reach the battle's next sample.
class ScriptBehind : public QXJob {
public:
    explicit ScriptBehind(ScriptedPlayer& a_rPlayer) : m_rPlayer(a_rPlayer) {}
    ~ScriptBehind() override
    {
        if (m_bAdded)
            g_JobManager.RemoveJob(&m_rPlayer);
    }
    void Tick() override
    {
        if (!m_bAdded)
            g_JobManager.AddJob(33, &m_rPlayer);
        m_bAdded = true;
    }

private:
    ScriptedPlayer& m_rPlayer;
    bool m_bAdded = false;
};

// Job 41 on the demo field's encounter stage, as the field's encounter starts it, with the script
// ticking beside it, before the battle, or after it when a_bBehind.
void PlayEncounterStage(ScriptedPlayer& a_rPlayer, bool a_bBehind = false)
{
    ScriptBehind behind(a_rPlayer);
    QXJob* const hPlayer = g_JobManager.AddJob(33, a_bBehind ? static_cast<QXJob*>(&behind) : &a_rPlayer);
    auto* pParam = new QXBattleParam;
    pParam->MapID = datagen::DEMO_ROOM_MAP;
    pParam->nMonsterGroup = datagen::DEMO_MONSTER_GROUP;
    pParam->nFromField = datagen::DEMO_FIELD;
    QXBattleJobEntry(datagen::DEMO_BATTLE_STAGE, pParam);
    g_JobManager.RemoveJob(hPlayer);
}

TEST_F(BattleDemoTest, JobFortyOneRunsTheEncounterStageUntilAMembersStrikeKillsBothEnemies)
{
    ScriptedPlayer player;
    // The characters live as long as the battle; their ids are kept for after it.
    std::vector<QXBChr*> enemies, members;
    std::vector<int32_t> enemyIDs, memberIDs;
    QXBChr* pStriker = nullptr;
    player.Then("the battle sets up and the first member's turn comes", 300, [&] {
        QXBtlDealer* pDealer = RunningBattle();
        if (pDealer == nullptr || pDealer->GetState() != kPlayerState)
            return false;
        for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
            QXBChr* pChr = pDealer->FindActor(i);
            if (pChr == nullptr)
                continue;
            (pChr->GetTeam() == QXBT_PARTY ? members : enemies).push_back(pChr);
            (pChr->GetTeam() == QXBT_PARTY ? memberIDs : enemyIDs).push_back(pChr->GetChrID());
        }
        pStriker = pDealer->GetCurActor();
        return true;
    });
    // Both enemies one point of HP from death; the strike's hit, if it lands, finishes them.
    player.Then("the member strikes both enemies", 1, [&] {
        QXBtlDealer* pDealer = RunningBattle();
        QXCommandWorkInfo& rCmd = pDealer->GetCommand();
        rCmd = QXCommandWorkInfo();
        rCmd.Type = QXCWT_ACT;
        rCmd.Key = rCmd.BaseKey = pStriker->GetChrParam().m_Ability[0];
        for (QXBChr* pEnemy : enemies) {
            pEnemy->TakeDamage(pEnemy->GetHP() - 1);
            rCmd.Target[rCmd.nTarget++] = pEnemy->GetSerial();
        }
        for (QXBChr* pMember : members)
            if (pMember != pStriker)
                rCmd.Friendly[rCmd.nFriendly++] = pMember->GetSerial();
        rCmd.Point = pStriker->GetLocation();
        rCmd.Dir = pStriker->GetDirection();
        pDealer->SetCommandReady();
        return true;
    });
    player.Then("both enemies die and go", 400, [&] {
        for (const QXBChr* pChr : enemies)
            if (pChr->IsAlive() || pChr->IsDisabled() == 0)
                return false;
        return true;
    });
    player.Then("the victory's script plays", 400, [&] {
        const QXBtlDealer* pDealer = RunningBattle();
        return pDealer == nullptr || pDealer->GetBattleResult() == 1;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_EQ(enemyIDs, (std::vector<int32_t>{datagen::DEMO_ENEMY_ID, datagen::DEMO_ENEMY_ID}));
    EXPECT_EQ(memberIDs, (std::vector<int32_t>{0, 1}));
    // The stage's plan for a beaten enemy side wins the battle and goes back to the field it came from.
    ExpectTheDemoFieldNext();
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The development key 9 at a member's turn: both enemies die, and the stage's plan for a beaten
// enemy side wins the battle and goes back to the field.
TEST_F(BattleDemoTest, KeyNineAtAMembersTurnKillsBothEnemiesAndTheStageWinsTheBattle)
{
    ScriptedPlayer player;
    std::vector<QXBChr*> enemies;
    player.Then("a member's turn waits for the player", 600, [&] {
        QXBtlDealer* pDealer = RunningBattle();
        if (pDealer == nullptr || pDealer->GetState() != kPlayerState || pDealer->GetStep() != 1)
            return false;
        for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
            QXBChr* pChr = pDealer->FindActor(i);
            if (pChr != nullptr && !pChr->IsPartySide())
                enemies.push_back(pChr);
        }
        return true;
    });
    player.Then("9 is pressed", 2, player.Tap(SDL_SCANCODE_9));
    player.Then("both enemies die", 200, [&] {
        for (const QXBChr* pChr : enemies)
            if (pChr->IsAlive())
                return false;
        return true;
    });
    player.Then("the battle is won", 200, [] {
        const QXBtlDealer* pDealer = RunningBattle();
        return pDealer == nullptr || pDealer->GetBattleResult() == 1;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_EQ(enemies.size(), 2u);
    ExpectTheDemoFieldNext();
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The turn order of the demo's battle by the characters' wait counts: every character acts in the
// first round, in the order of the actor table, so the members take the first turns; each member's
// turn is ended with D.
TEST_F(BattleDemoTest, TheMembersTakeTheFirstTurnsBeforeAnyEnemyActs)
{
    struct Turn {
        const QXBChr* pActor;
        bool bMember;
        bool bEnemy;
    };
    ScriptedPlayer player;
    std::vector<Turn> turns;
    bool bHurtBeforeTheirTurns = false;
    bool bDown = false;
    player.Then("four turns come", 900, [&] {
        QXBtlDealer* pDealer = RunningBattle();
        if (pDealer == nullptr)
            return false;
        const QXBChr* pActor = pDealer->GetCurActor();
        if (pActor != nullptr && (turns.empty() || turns.back().pActor != pActor)) {
            turns.push_back({pActor, pActor->IsPlayer(), !pActor->IsPartySide()});
            if (pActor->IsPlayer() && pActor->GetHP() < pActor->GetMaxHP())
                bHurtBeforeTheirTurns = true;
        }
        // D down at a member's input, up the next tick: its release ends the turn.
        bDown = !bDown && pActor != nullptr && pActor->IsPlayer() && pDealer->GetState() == kPlayerState &&
                pDealer->GetStep() == 1;
        player.SetKey(SDL_SCANCODE_D, bDown);
        return turns.size() >= 4;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    ASSERT_GE(turns.size(), 4u);
    EXPECT_TRUE(turns[0].bMember);
    EXPECT_TRUE(turns[1].bMember);
    EXPECT_NE(turns[0].pActor, turns[1].pActor);
    EXPECT_TRUE(turns[2].bEnemy);
    EXPECT_TRUE(turns[3].bEnemy);
    EXPECT_FALSE(bHurtBeforeTheirTurns);
}

// A member walks at its turn, away from the others, with the up arrow or with the left button held
// toward the pointer, until the edge of its move range stops it: the range is a ring of 10 units a
// tile around where the turn began, and a character steps lifted by 15 units, which the range's
// test sees too, so the stop lies a few units inside the ring.
class BattleWalkTest : public BattleDemoTest {
protected:
    // Held for four seconds: longer than the walk to the edge takes.
    static constexpr int32_t kHold = 120;

    // a_Walk: the steps of the walk, given the player; a_fStraight: the least cosine between the
    // walk's whole way and where the member faces at its end (a walk toward the pointer bends as
    // the camera follows it and the pointer's direction turns).
    void Walk(const std::function<void(ScriptedPlayer&)>& a_Walk, float a_fStraight = 0.99f)
    {
        ScriptedPlayer player;
        player.Then("a member's turn waits for the player", 600, [&] {
            QXBtlDealer* pDealer = RunningBattle();
            if (pDealer == nullptr || pDealer->GetState() != kPlayerState || pDealer->GetStep() != 1)
                return false;
            const QXBChr* pMember = pDealer->GetCurActor();
            m_vOrigin = pMember->GetSavedPosition();
            m_fRing = 10.0f * static_cast<float>(QXBLevel::GetMoveRangeTiles(pMember->GetDex()));
            return true;
        });
        a_Walk(player);
        player.Then("the walk is seen", 1, [this] {
            const QXBChr* pMember = RunningBattle()->GetCurActor();
            m_vEnd = pMember->GetLocation();
            m_vFacing = pMember->GetDirection();
            return true;
        });
        PlayEncounterStage(player);

        EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
        ASSERT_GT(m_fRing, 15.0f) << "a range that the lifted step never fits in";
        const ORVVector3 vWalk = m_vEnd - m_vOrigin;
        const float fWalked = std::hypot(vWalk.x, vWalk.y);
        EXPECT_GT(fWalked, m_fRing - 5.0f);
        EXPECT_LE(fWalked, m_fRing);
        EXPECT_GT((vWalk.x * m_vFacing.x + vWalk.y * m_vFacing.y) / fWalked, a_fStraight) << "it walked where it faces";
        for (const TRecordedBox& box : RecordedBoxes())
            ADD_FAILURE() << "a message box: " << box.strText;
    }

    ORVVector3 m_vOrigin, m_vEnd, m_vFacing;
    float m_fRing = 0.0f;
};

TEST_F(BattleWalkTest, TheUpArrowWalksTheMemberToTheEdgeOfItsMoveRange)
{
    Walk([](ScriptedPlayer& a_rPlayer) {
        // Turned round, away from the enemies.
        a_rPlayer.Then("the down arrow is tapped", 3, a_rPlayer.Tap(SDL_SCANCODE_DOWN));
        a_rPlayer.Then("the up arrow is held", kHold + 2, a_rPlayer.Hold(SDL_SCANCODE_UP, kHold));
    });
}

TEST_F(BattleWalkTest, TheLeftButtonWalksTheMemberTowardThePointerToTheEdgeOfItsMoveRange)
{
    ORVVector3 vPointer;
    Walk(
        [&](ScriptedPlayer& a_rPlayer) {
            // Left of the picture's centre, away from the other member; where the pointer points when
            // the button goes down (the camera turns as it follows the walk, the pointer does not move).
            auto press = a_rPlayer.PressAt(20, g_CreateInfo.m_nHeight / 2, kHold);
            a_rPlayer.Then("the left button is held", kHold + 2, [&vPointer, press, nTick = 0]() mutable {
                if (++nTick == 3)
                    vPointer = QXCursorFacing();
                return press();
            });
        },
        0.95f);
    const float fPointer = std::hypot(vPointer.x, vPointer.y);
    ASSERT_GT(fPointer, 0.0f);
    EXPECT_GT((m_vFacing.x * vPointer.x + m_vFacing.y * vPointer.y) / fPointer, 0.99f) << "it faces the pointer";
}

// The ability of a_nSlot as the player chooses it: ctrl opens the command list, down and space
// its abilities entry, down to the slot's row in the ability list and space.
void ChooseAbility(ScriptedPlayer& a_rPlayer, int32_t a_nSlot)
{
    a_rPlayer.Then("ctrl opens the command list", 2, a_rPlayer.Tap(SDL_SCANCODE_LCTRL));
    a_rPlayer.Then("the command list shows", 60, [] { return MenuMode() == QXBMENU_COMMAND; });
    a_rPlayer.Then("down", 2, a_rPlayer.Tap(SDL_SCANCODE_DOWN));
    a_rPlayer.Then("the abilities are chosen", 5, [] { return SelectedRow(QXBMENU_COMMAND) == QXBM_KEY_ABILITY; });
    a_rPlayer.Then("space opens them", 2, a_rPlayer.Tap(SDL_SCANCODE_SPACE));
    a_rPlayer.Then("the ability list shows", 60, [] { return MenuMode() == QXBMENU_ABILITY; });
    for (int32_t nSlot = 2; nSlot <= a_nSlot; ++nSlot) {
        a_rPlayer.Then("down", 2, a_rPlayer.Tap(SDL_SCANCODE_DOWN));
        a_rPlayer.Then("the next row is chosen", 5,
                       [nSlot] { return SelectedRow(QXBMENU_ABILITY) == QXBM_ABILITY_ROW + nSlot; });
    }
    a_rPlayer.Then("space chooses the row", 2, a_rPlayer.Tap(SDL_SCANCODE_SPACE));
}

// The member's command holds the ability and its marks show: the act key will carry it out.
ScriptedPlayer::Step ReadyWith(int32_t a_nAbility)
{
    return [a_nAbility] {
        QXBtlDealer* pDealer = RunningBattle();
        return MemberAwaitsInput() && pDealer->GetCommand().Key == a_nAbility && pDealer->IsTargetingReady() != 0;
    };
}

// The number of the recovery popup over the character, or -1 when none shows.
int32_t RecoveryShown(QXBChr* a_pChr)
{
    constexpr int kRecoverPopupKind = 39;
    const auto* pPopup = static_cast<const QXBtlNumberPopup*>(a_pChr->FindChild(kRecoverPopupKind));
    return pPopup != nullptr && pPopup->GetNumberObj() != nullptr ? pPopup->GetNumberObj()->GetNumber() : -1;
}

// Mend on the other member, wounded: the green number over it is what its HP rises by.
TEST_F(BattleDemoTest, AMendOnAWoundedMemberRaisesItsHPByTheNumberShownOverIt)
{
    ScriptedPlayer player;
    QXBChr* pMember = nullptr;
    QXBChr* pFriend = nullptr;
    int32_t nBefore = 0, nShown = -1, nAfter = 0, nMax = 0;
    player.Then("a member's turn waits for the player", 600, [&] {
        if (!MemberAwaitsInput())
            return false;
        QXBtlDealer* pDealer = RunningBattle();
        pMember = pDealer->GetCurActor();
        for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
            QXBChr* pChr = pDealer->FindActor(i);
            if (pChr != nullptr && pChr != pMember && pChr->IsPlayer())
                pFriend = pChr;
        }
        return pFriend != nullptr;
    });
    player.Then("the other member is wounded", 1, [&] {
        nMax = pFriend->GetMaxHP();
        pFriend->TakeDamage(nMax / 3);
        nBefore = pFriend->GetHP();
        return true;
    });
    ChooseAbility(player, datagen::DEMO_ABILITY_MEND);
    player.Then("Mend marks the member itself first", 60, [&] {
        return ReadyWith(datagen::DEMO_ABILITY_MEND)() && RunningBattle()->GetCurTargetActor() == pMember;
    });
    player.Then("tab", 2, player.Tap(SDL_SCANCODE_TAB));
    player.Then("tab marks the wounded member", 5, [&] { return RunningBattle()->GetCurTargetActor() == pFriend; });
    player.Then("space mends", 2, player.Tap(SDL_SCANCODE_SPACE));
    player.Then("a number shows over the wounded member", 200, [&] {
        nShown = RecoveryShown(pFriend);
        return nShown != -1;
    });
    player.Then("the act ends", 300, [&] {
        nAfter = pFriend->GetHP();
        return MemberAwaitsInput();
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_GT(nShown, 0);
    EXPECT_LT(nBefore + nShown, nMax) << "a heal the maximum cuts short";
    EXPECT_EQ(nAfter - nBefore, nShown);
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The yellow arrow stays over the acting member through every act of its turn: a Strike, a Blast
// and a Mend on the member itself (whose green mark stands in its place while Mend aims at it).
TEST_F(BattleDemoTest, TheTurnArrowStaysOverTheMemberThroughEachOfItsThreeAbilities)
{
    ScriptedPlayer player;
    QXBChr* pMember = nullptr;
    std::set<std::string> seen;
    // The arrow over the member and no target mark in its place.
    const auto arrowShown = [&] {
        return pMember->GetTurnIcon()->IsHidden() == 0 && pMember->GetFriendlyIcon()->IsHidden() != 0 &&
               pMember->GetEnemyIcon()->IsHidden() != 0;
    };
    // The act carried out, the arrow watched every tick of it, and looked at once the member steers
    // again.
    const auto act = [&](const char* a_szAbility) {
        auto bActing = std::make_shared<bool>(false);
        player.Then(std::string("the ") + a_szAbility + " is carried out", 300, [&, bActing, a_szAbility] {
            const int32_t nState = RunningBattle()->GetState();
            *bActing = *bActing || nState == QXBS_ACT;
            if (*bActing && !arrowShown())
                seen.insert(std::string("no arrow in state ") + std::to_string(nState) + " of the " + a_szAbility);
            return *bActing && MemberAwaitsInput();
        });
        player.Then(std::string("the arrow after the ") + a_szAbility, 1, [&, a_szAbility] {
            if (!arrowShown())
                seen.insert(std::string("no arrow after the ") + a_szAbility);
            return true;
        });
    };
    player.Then("a member's turn waits for the player", 600, [&] {
        if (!MemberAwaitsInput())
            return false;
        pMember = RunningBattle()->GetCurActor();
        return true;
    });
    // Acts cost no TP: the three fit in one turn.
    player.Then("8", 2, player.Tap(SDL_SCANCODE_8));
    player.Then("acts are free", 5, [] { return RunningBattle()->IsFreeTP() != 0; });
    player.Then("the Strike is ready", 5, ReadyWith(datagen::DEMO_ABILITY_STRIKE));
    player.Then("space strikes", 2, player.Tap(SDL_SCANCODE_SPACE));
    act("Strike");
    ChooseAbility(player, datagen::DEMO_ABILITY_BLAST);
    player.Then("the Blast is ready", 60, ReadyWith(datagen::DEMO_ABILITY_BLAST));
    player.Then("space blasts", 2, player.Tap(SDL_SCANCODE_SPACE));
    act("Blast");
    ChooseAbility(player, datagen::DEMO_ABILITY_MEND);
    player.Then("Mend is ready, aimed at the member itself", 60, [&] {
        return ReadyWith(datagen::DEMO_ABILITY_MEND)() && RunningBattle()->GetCurTargetActor() == pMember;
    });
    player.Then("space mends", 2, player.Tap(SDL_SCANCODE_SPACE));
    act("Mend");
    player.Then("the same member's turn goes on", 1, [&] { return RunningBattle()->GetCurActor() == pMember; });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_EQ(seen, std::set<std::string>{});
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The combo's beat in ticks (the demo's game value 35).
constexpr int kBeat = 10;

// What one act of the first ability did: the ability carried out, the damage its target took and
// the acting member's gauge after it.
struct ActSeen {
    int32_t nAbility = -1;
    int32_t nDamage = -1;
    int32_t nGauge = -1;
};

// The enemies' HP for the acts of a test: high enough that no blow ends one, so that each takes
// the whole of what it is dealt.
constexpr int32_t kEnduringHP = 5000;

// Space pressed on each tick of a_Presses from the step's first and let go the tick after, by a
// member whose turn waits for the player; what the act did goes to a_pSeen once the member steers
// again.
void ActWithPresses(ScriptedPlayer& a_rPlayer, const std::string& a_strName, std::vector<int> a_Presses,
                    ActSeen* a_pSeen)
{
    auto nTick = std::make_shared<int>(-1);
    a_rPlayer.Then(a_strName, 600, [&a_rPlayer, a_Presses, a_pSeen, nTick] {
        QXBtlDealer* pDealer = RunningBattle();
        const std::vector<QXBChr*> enemies = [pDealer] {
            std::vector<QXBChr*> list;
            for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
                QXBChr* pChr = pDealer->FindActor(i);
                if (pChr != nullptr && !pChr->IsPartySide())
                    list.push_back(pChr);
            }
            return list;
        }();
        if (*nTick == -1) {
            for (QXBChr* pEnemy : enemies)
                pEnemy->SetHP(kEnduringHP);
        }
        const int t = ++*nTick;
        for (const int nPress : a_Presses) {
            if (t == nPress)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, true);
            if (t == nPress + 1)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, false);
        }
        if (pDealer->GetState() == QXBS_ACT)
            a_pSeen->nAbility = pDealer->GetCommand().Key;
        if (t <= a_Presses.back() + 1 || pDealer->GetState() == QXBS_ACT || !MemberAwaitsInput())
            return false;
        a_pSeen->nDamage = 0;
        for (const QXBChr* pEnemy : enemies)
            a_pSeen->nDamage += kEnduringHP - pEnemy->GetHP();
        a_pSeen->nGauge = pDealer->GetCurActor()->GetApocalypse();
        return true;
    });
}

// The strike's combo pays for its timing: a second press on its beat strikes harder than one press,
// a third harder again, a perfect combo hardest and fills a third of the gauge; the full gauge's
// keys, all in time, strike harder than any of them. The gauge stays full once it is.
TEST_F(BattleDemoTest, EachBeatOfTheStrikesComboHitsHarderAndPerfectCombosFillTheGaugeForItsBlow)
{
    struct Act {
        const char* pName;
        std::vector<int> Presses;
        int32_t nAbility;
        int32_t nGauge;
    };
    // Late in each press's window, but for the perfect combos on the beat.
    const Act acts[] = {
        {"one press", {0}, datagen::DEMO_ABILITY_STRIKE, 0},
        {"two presses", {0, kBeat + 5}, datagen::DEMO_ABILITY_COMBO_2, 0},
        {"three presses", {0, kBeat + 5, 2 * kBeat + 5}, datagen::DEMO_ABILITY_COMBO_3, 0},
        {"a perfect combo", {0, kBeat, 2 * kBeat}, datagen::DEMO_ABILITY_PERFECT, 1},
        {"a second perfect combo", {0, kBeat + 1, 2 * kBeat + 2}, datagen::DEMO_ABILITY_PERFECT, 2},
        {"a third perfect combo", {0, kBeat, 2 * kBeat}, datagen::DEMO_ABILITY_PERFECT, 3},
        // Four presses within the keys' time, none late.
        {"the full gauge's keys", {0, 8, 16, 24}, datagen::DEMO_ABILITY_FINISHER, 3},
    };
    ScriptedPlayer player;
    std::vector<ActSeen> seen(std::size(acts));
    player.Then("a member's turn waits for the player", 600, [] { return MemberAwaitsInput(); });
    // Acts cost no TP: every one fits in the turn.
    player.Then("8", 2, player.Tap(SDL_SCANCODE_8));
    player.Then("acts are free", 5, [] { return RunningBattle()->IsFreeTP() != 0; });
    for (size_t i = 0; i < std::size(acts); ++i)
        ActWithPresses(player, acts[i].pName, acts[i].Presses, &seen[i]);
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    for (size_t i = 0; i < std::size(acts); ++i) {
        SCOPED_TRACE(acts[i].pName);
        EXPECT_EQ(seen[i].nAbility, acts[i].nAbility);
        EXPECT_EQ(seen[i].nGauge, acts[i].nGauge);
        EXPECT_GT(seen[i].nDamage, 0);
        if (i > 0 && i < 3) {
            EXPECT_GT(seen[i].nDamage, seen[i - 1].nDamage) << "than " << acts[i - 1].pName;
        }
    }
    EXPECT_GT(seen[3].nDamage, seen[2].nDamage) << "the perfect combo's than three presses'";
    EXPECT_EQ(seen[4].nDamage, seen[3].nDamage);
    EXPECT_GT(seen[6].nDamage, seen[5].nDamage) << "the gauge's blow than the perfect combo's";
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// With one action's TP left, Blast (two) is refused: the ability list stays for another choice and
// the command does not change; Mend (one) is taken.
TEST_F(BattleDemoTest, ABlastTheMemberHasNoTPForIsRefusedAndTheListStays)
{
    ScriptedPlayer player;
    QXBChr* pMember = nullptr;
    bool bStayed = true;
    int32_t nTP = -1;
    player.Then("a member's turn waits for the player", 600, [&] {
        if (!MemberAwaitsInput())
            return false;
        pMember = RunningBattle()->GetCurActor();
        return true;
    });
    player.Then("two actions' TP are spent", 1, [&] {
        pMember->SpendTP(2 * QX_TP_PER_ACTION);
        return true;
    });
    ChooseAbility(player, datagen::DEMO_ABILITY_BLAST);
    player.Then("the list stays, the command unchanged", 30, [&, nTick = 0]() mutable {
        bStayed = bStayed && MenuMode() == QXBMENU_ABILITY &&
                  RunningBattle()->GetCommand().Key == datagen::DEMO_ABILITY_STRIKE;
        return ++nTick == 20;
    });
    player.Then("down", 2, player.Tap(SDL_SCANCODE_DOWN));
    player.Then("Mend's row is chosen", 5,
                [] { return SelectedRow(QXBMENU_ABILITY) == QXBM_ABILITY_ROW + datagen::DEMO_ABILITY_MEND; });
    player.Then("space chooses it", 2, player.Tap(SDL_SCANCODE_SPACE));
    player.Then("Mend is ready", 60, ReadyWith(datagen::DEMO_ABILITY_MEND));
    player.Then("the TP is seen", 1, [&] {
        nTP = pMember->GetTP();
        return true;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_TRUE(bStayed);
    EXPECT_EQ(nTP, QX_TP_PER_ACTION) << "the refusal cost nothing";
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The up arrow held while the command list closes: back at its steering, the member does not walk
// until the arrow is let go and pressed again.
TEST_F(BattleDemoTest, AnArrowHeldWhileTheCommandListClosesWalksOnlyWhenPressedAgain)
{
    ScriptedPlayer player;
    QXBChr* pMember = nullptr;
    ORVVector3 vStart;
    float fHeldWalk = -1.0f, fPressedWalk = -1.0f;
    const auto walked = [&] {
        const ORVVector3 v = pMember->GetLocation() - vStart;
        return std::hypot(v.x, v.y);
    };
    player.Then("a member's turn waits for the player", 600, [&] {
        if (!MemberAwaitsInput())
            return false;
        pMember = RunningBattle()->GetCurActor();
        vStart = pMember->GetLocation();
        return true;
    });
    player.Then("ctrl opens the command list", 2, player.Tap(SDL_SCANCODE_LCTRL));
    player.Then("the command list shows", 60, [] { return MenuMode() == QXBMENU_COMMAND; });
    player.Then("the up arrow goes down", 1, [&] {
        player.SetKey(SDL_SCANCODE_UP, true);
        return true;
    });
    player.Then("D closes the list", 2, player.Tap(SDL_SCANCODE_D));
    player.Then("the member steers again", 60, [] { return MemberAwaitsInput(); });
    player.Then("the arrow is held a second", 30, [&, nTick = 0]() mutable { return ++nTick == 30; });
    player.Then("the arrow is let go", 2, [&] {
        fHeldWalk = walked();
        player.SetKey(SDL_SCANCODE_UP, false);
        return true;
    });
    player.Then("the arrow is pressed again", 12, player.Hold(SDL_SCANCODE_UP, 10));
    player.Then("the walk is seen", 1, [&] {
        fPressedWalk = walked();
        return true;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_EQ(fHeldWalk, 0.0f);
    EXPECT_GT(fPressedWalk, 5.0f);
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The up arrow pressed in the very sample in which a member's turn begins (the turn takes the input
// after that sample's keys went out, to no window) is the turn's: held on, it walks the member.
TEST_F(BattleDemoTest, AnArrowPressedAsAMembersTurnBeginsWalksIt)
{
    ScriptedPlayer player;
    QXBChr* pMember = nullptr;
    ORVVector3 vStart;
    float fWalked = -1.0f;
    // The battle's last tick made it a member's turn; the next, the turn's first, gives it the input.
    player.Then("a member's turn is set", 600, [&] {
        const QXBtlDealer* pDealer = RunningBattle();
        if (pDealer == nullptr || pDealer->GetState() != kPlayerState || pDealer->GetStep() != 0)
            return false;
        player.SetKey(SDL_SCANCODE_UP, true);
        return true;
    });
    player.Then("the turn begins", 1, [&] {
        if (!MemberAwaitsInput())
            return false;
        pMember = RunningBattle()->GetCurActor();
        vStart = pMember->GetLocation();
        return true;
    });
    player.Then("the arrow is held", 20, [&, nTick = 0]() mutable { return ++nTick == 20; });
    player.Then("the walk is seen", 1, [&] {
        const ORVVector3 v = pMember->GetLocation() - vStart;
        fWalked = std::hypot(v.x, v.y);
        player.SetKey(SDL_SCANCODE_UP, false);
        return true;
    });
    PlayEncounterStage(player, true);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    EXPECT_GT(fWalked, 5.0f);
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

TEST_F(BattleDemoTest, ClosingTheWindowWhileAMembersTurnShowsItsRangesEndsTheBattleCleanly)
{
    // The first member's turn shows its move range and its first ability's reach, whose marker
    // hangs below the member; the window closes then, and the battle is taken down around them.
    ScriptedPlayer player;
    player.Then("the first member's turn shows its ranges", 300, [] {
        const QXBtlDealer* pDealer = RunningBattle();
        return pDealer != nullptr && pDealer->GetState() == kPlayerState && pDealer->IsRangeShown() != 0 &&
               pDealer->GetLevel()->IsInRange(1, 0, 0, 0, 1000.0f) != 0;
    });
    PlayEncounterStage(player);
    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// The characters of the party's side or of the enemies'.
std::vector<QXBChr*> BattleSide(bool a_bPartySide)
{
    std::vector<QXBChr*> side;
    QXBtlDealer* pDealer = RunningBattle();
    for (int32_t i = 1; pDealer != nullptr && i < pDealer->GetActorCount(); ++i) {
        QXBChr* pChr = pDealer->FindActor(i);
        if (pChr != nullptr && pChr->IsPartySide() == a_bPartySide)
            side.push_back(pChr);
    }
    return side;
}

float Distance(const QXBChr* a_pA, const QXBChr* a_pB)
{
    const ORVVector3 v = a_pA->GetLocation() - a_pB->GetLocation();
    return std::hypot(v.x, v.y);
}

// The live member nearest to a_pEnemy, or null.
QXBChr* NearestMember(const QXBChr* a_pEnemy)
{
    QXBChr* pNearest = nullptr;
    for (QXBChr* pMember : BattleSide(true)) {
        if (pMember->IsAlive() && (pNearest == nullptr || Distance(pMember, a_pEnemy) < Distance(pNearest, a_pEnemy)))
            pNearest = pMember;
    }
    return pNearest;
}

// D down at a member's input and up the next tick: its release ends the member's turn.
class WaitingPlayer {
public:
    void Wait(ScriptedPlayer& a_rPlayer)
    {
        m_bDown = !m_bDown && MemberAwaitsInput();
        a_rPlayer.SetKey(SDL_SCANCODE_D, m_bDown);
    }

private:
    bool m_bDown = false;
};

// The first member turns round and walks to the edge of its move range, out of every enemy's
// strike, and from then on the player only ends the members' turns with D. The enemies come for
// the member who walked away as they do for the one who stayed, and the battle is lost: the stage
// ends it as a game over, which leads to the title.
TEST_F(BattleDemoTest, AMemberWhoWalkedAwayAndAPlayerWhoOnlyWaitsLoseTheBattle)
{
    // Held longer than the walk to the edge of the range takes.
    constexpr int32_t kWalk = 120;
    // The enemies take about 1100 ticks to win: a few rounds of their turns.
    constexpr int32_t kWaitingTicks = 3000;
    ScriptedPlayer player;
    WaitingPlayer waiting;
    QXBChr* pWalker = nullptr;
    float fWalkedFromEnemies = 0.0f;
    int32_t nEnemyWalks = 0;
    bool bWalkerFell = false;
    int32_t nTicks = 0;
    player.Then("the first member's turn waits for the player", 600, [&] {
        if (!MemberAwaitsInput())
            return false;
        pWalker = RunningBattle()->GetCurActor();
        return true;
    });
    player.Then("the down arrow turns it round", 3, player.Tap(SDL_SCANCODE_DOWN));
    player.Then("the up arrow walks it away", kWalk + 2, player.Hold(SDL_SCANCODE_UP, kWalk));
    player.Then("the walk is seen", 1, [&] {
        fWalkedFromEnemies = 1e9f;
        for (const QXBChr* pEnemy : BattleSide(false))
            fWalkedFromEnemies = std::min(fWalkedFromEnemies, Distance(pWalker, pEnemy));
        return true;
    });
    player.Then("D at every member's turn until the battle is lost", kWaitingTicks, [&, bMoving = false]() mutable {
        ++nTicks;
        const QXBtlDealer* pDealer = RunningBattle();
        if (pDealer == nullptr)
            return false;
        const QXBChr* pActor = pDealer->GetCurActor();
        const bool bEnemyMoves = pActor != nullptr && !pActor->IsPartySide() && pDealer->GetState() == QXBS_MOVE;
        nEnemyWalks += bEnemyMoves && !bMoving ? 1 : 0;
        bMoving = bEnemyMoves;
        waiting.Wait(player);
        bWalkerFell = !pWalker->IsAlive();
        return pDealer->GetBattleResult() == 2;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\" after " << nTicks
                                 << " ticks of waiting";
    // Out of the strike's reach (its circle and the margin a target is measured with) of both.
    EXPECT_GT(fWalkedFromEnemies, static_cast<float>(datagen::DEMO_ABILITY_REACH + 1) * QX_BTL_TILE);
    EXPECT_GT(nEnemyWalks, 0);
    EXPECT_TRUE(bWalkerFell);
    ASSERT_TRUE(g_JobManager.HasNextJob());
    int32_t nJob = 0, nValue = 0;
    void* pNext = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nValue, &pNext);
    EXPECT_EQ(nJob, 51);
    EXPECT_EQ(pNext, nullptr);
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

// Both members stand in the far corner of the stage, out of every enemy's strike, and wait: at its
// turn each enemy walks toward the member nearest to it.
TEST_F(BattleDemoTest, AnEnemyWhoseNearestMemberStandsAcrossTheStageWalksTowardIt)
{
    struct Walk {
        ORVVector3 vFrom, vTo, vTarget;
    };
    ScriptedPlayer player;
    WaitingPlayer waiting;
    std::vector<Walk> walks;
    std::set<const QXBChr*> walked;
    QXBChr* pWalking = nullptr;
    Walk walk;
    // How far the enemy nearest to a member stands from it.
    float fClosest = 0.0f;
    player.Then("the first member's turn waits for the player", 600, [&] {
        if (!MemberAwaitsInput())
            return false;
        const std::vector<QXBChr*> members = BattleSide(true);
        const float fCorner = datagen::DEMO_ROOM_HALF - 30.0f;
        for (size_t i = 0; i < members.size(); ++i) {
            QXBChr* pMember = members[i];
            pMember->SetLocation(fCorner - 45.0f * static_cast<float>(i), fCorner, pMember->GetLocation().z);
            pMember->SavePosition();
        }
        fClosest = 1e9f;
        for (const QXBChr* pEnemy : BattleSide(false))
            fClosest = std::min(fClosest, Distance(NearestMember(pEnemy), pEnemy));
        return true;
    });
    player.Then("each enemy takes its turn", 3000, [&] {
        const QXBtlDealer* pDealer = RunningBattle();
        if (pDealer == nullptr)
            return false;
        waiting.Wait(player);
        QXBChr* pActor = pDealer->GetCurActor();
        if (pWalking != nullptr && pActor != pWalking) {
            walk.vTo = pWalking->GetLocation();
            walks.push_back(walk);
            pWalking = nullptr;
        }
        if (pWalking == nullptr && pActor != nullptr && !pActor->IsPartySide() && walked.insert(pActor).second) {
            pWalking = pActor;
            walk.vFrom = pActor->GetLocation();
            walk.vTarget = NearestMember(pActor)->GetLocation();
        }
        return walks.size() == 2;
    });
    PlayEncounterStage(player);

    EXPECT_TRUE(player.IsDone()) << "stopped at \"" << player.GetFailedStep() << "\"";
    // Twice as far as a strike reaches (its circle and the margin a target is measured with).
    EXPECT_GT(fClosest, static_cast<float>(datagen::DEMO_ABILITY_REACH + 1) * QX_BTL_TILE * 2.0f);
    for (const Walk& w : walks) {
        const ORVVector3 vWay = w.vTo - w.vFrom;
        const ORVVector3 vToTarget = w.vTarget - w.vFrom;
        const float fWay = std::hypot(vWay.x, vWay.y);
        const float fToTarget = std::hypot(vToTarget.x, vToTarget.y);
        EXPECT_GT(fWay, 5.0f * QX_BTL_TILE) << "it walked a good way";
        if (fWay > 0.0f) {
            EXPECT_GT((vWay.x * vToTarget.x + vWay.y * vToTarget.y) / (fWay * fToTarget), 0.95f) << "toward it";
        }
    }
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

}  // namespace
