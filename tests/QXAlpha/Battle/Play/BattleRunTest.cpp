// A battle set up from its stage over the whole engine layer and the demo data set, run tick by
// tick as its job runs it, until its event ends it.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"
#include "tools/datagen/lib/Battle/StageWriter.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

// The stage file is written under this number and Initialize is given the same one, so the battle
// loads what the test wrote.
constexpr int32_t kStage = 30;

class BattleRunTest : public EngineTest {
protected:
    // The demo data is written once for the suite, after the base class's own set-up. Each test
    // then adds its stage, window and effect script to the same root.
    static void SetUpTestSuite()
    {
        EngineTest::SetUpTestSuite();
        datagen::WriteDemoRoom(Root());
        datagen::WriteDemoWorld(Root());
        datagen::WriteDemoModels(Root());
        datagen::WriteDemoField(Root());
        datagen::WriteDemoBattle(Root());
    }
    void SetUp() override
    {
        EngineTest::SetUp();
        // The engine is started anew for each test, once the base fixture is ready.
        InitializeEngine();
    }
    void TearDown() override
    {
        // A next job still waiting here may own a heap parameter. Taking the job hands over the
        // pointer, which is deleted as a QXFieldParam; a null one is harmless to delete. This
        // comes before the base class's TearDown.
        if (g_JobManager.HasNextJob() != 0) {
            int32_t nJob = 0;
            int32_t nValue = 0;
            void* pParam = nullptr;
            g_JobManager.TakeNextJob(&nJob, &nValue, &pParam);
            delete static_cast<QXFieldParam*>(pParam);
        }
        EngineTest::TearDown();
    }
};

TEST_F(BattleRunTest, APlanThatWinsAndLeavesEndsTheBattleWithTheVictoryIntoThatField)
{
    datagen::FieldDesc stage;
    stage.nLevelID = datagen::DEMO_ROOM_MAP;
    stage.nPlayBookID = datagen::DEMO_PLAY_BOOK;
    // Each side gets four identical start positions: the friendly ones at x = 0, the enemy ones at
    // x = 60. The four share one ID, 900 plus their kind.
    for (const auto& [nKind, fX] : {std::pair{QXFOT_FRIENDLY_START, 0.0f}, std::pair{QXFOT_ENEMY_START, 60.0f}}) {
        datagen::FieldObject start;
        start.nID = 900 + nKind;
        start.nKind = nKind;
        start.Pos = {fX, 0, 0};
        stage.Objects.push_back(start);
        stage.Objects.push_back(start);
        stage.Objects.push_back(start);
        stage.Objects.push_back(start);
    }
    // The 651 in the plan's last step is the value the next job must carry at the end.
    datagen::WriteDataFile(
        Root(), datagen::FIELD_FILE, kStage,
        datagen::EncodeBattleStage(stage, datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 12\nthen 4 651\n")));
    datagen::ScreenLayout bonusWindow;  // the window of the bonuses won
    bonusWindow.Size[0] = 160;
    bonusWindow.Size[1] = 200;
    datagen::WriteDataFile(Root(), datagen::FRAME_DATA_FILE, 245, datagen::EncodeScreen(bonusWindow));
    datagen::EffectScript victory;
    victory.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 2 3\nthen 8\n");
    datagen::WriteDataFile(Root(), datagen::EFFECT_SCRIPT_FILE, 158, datagen::EncodeEffectScript(victory));
    // Nobody fights: the stage's plan ends the battle at its first turn.
    for (int32_t& nMember : g_pDM->m_PartyData.m_BtlActor)
        nMember = -1;
    // Set before Initialize, so this 2 is the amount the battle starts from and the one expected
    // back at the end.
    g_pDM->m_PartyData.m_RunelPool[3] = 2;
    const uint32_t nPlayTime = static_cast<uint32_t>(g_pDM->m_PartyData.m_PlayTime);

    auto pBattle = std::make_unique<QXBtlDealer>(nullptr, nullptr, -1);
    pBattle->Initialize(kStage, nullptr);
    g_pDM->m_PartyData.m_RunelPool[3] = 99;  // the battle's copy is written back over it
    int nTicks = 0;
    // The limit of 300 ticks makes a battle that never finishes fail the check below instead of
    // hanging the run; the tick count is printed with that failure.
    while (pBattle->IsFinished() == 0 && nTicks < 300) {
        pBattle->ProcessTree();
        ++nTicks;
    }
    EXPECT_EQ(pBattle->IsFinished(), 1) << nTicks;
    EXPECT_EQ(pBattle->GetBattleResult(), 1);
    // The battle is terminated and released before the next job and the party data are read, so
    // the checks see what outlives it.
    pBattle->Terminate();
    pBattle.reset();
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nValue, &pParam);
    EXPECT_EQ(nJob, 31);
    EXPECT_EQ(nValue, 651);
    EXPECT_EQ(pParam, nullptr);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[3], 2);
    // An equal play time passes too, since so short a run need not advance it.
    EXPECT_GE(static_cast<uint32_t>(g_pDM->m_PartyData.m_PlayTime), nPlayTime);
}

}  // namespace
