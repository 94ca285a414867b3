// The end of a battle: the ending script of each result, the bonus window of a victory, its skip,
// and when the game state is written back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"

namespace {

constexpr int32_t kVictory = 158;
constexpr int32_t kGameOver = 217;
constexpr int32_t kClosing = 218;
// Each ending script raises the global switch of its number less 100, waits and ends.
constexpr int32_t kScriptTicks = 4;
constexpr int32_t kBonusElement = 2;

class BattleEndingTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        WriteBattleScreens(Work());
        WriteBattleFonts(Work());
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        for (int32_t nScript : {kVictory, kGameOver, kClosing}) {
            datagen::EffectScript script;
            script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 102 " + std::to_string(nScript - 100) +
                                               " 1\nthen 2 " + std::to_string(kScriptTicks) + "\nthen 8\n");
            datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, nScript, datagen::EncodeEffectScript(script));
        }
        m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pGlobal->Create(2000, 0, 0);
        g_pEvent = m_pGlobal.get();
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        m_pCursor = std::make_unique<QXVObsObj>(-1, 0, nullptr, 333);
        g_pMouseCursor = m_pCursor.get();
        Arrange();
    }
    // A battle about to end: member 0 wounded, member 1 dead, enemy 7 wounded, three stones of
    // element 2 won over a stock of four; character 0 stored with 5 HP.
    void Arrange()
    {
        m_pBattle.reset();
        m_pWindowSystem->DeleteChildren();
        m_pGlobal->ClearSwitches();
        MakeBattle({BattleCharacter(0), BattleCharacter(1), BattleCharacter(7)});
        m_pMenu = new QXWindow(-1, 0, 0, nullptr, m_pWindowSystem.get(), 246);
        m_pBattle->SetMainWnd(m_pMenu);
        m_pBattle->ClearFinished();  // as the battle's set-up leaves it
        g_pDM->m_PartyData.m_RunelPool[kBonusElement] = 4;
        g_pDM->FindCharacter(0)->m_CurHP = 5;
        m_pBattle->Party() = g_pDM->m_PartyData;
        m_pBattle->SetSlotsInUse(4);
        AddChr(0, QXBT_PARTY, 1).SetHP(3);
        AddChr(1, QXBT_PARTY, 2).SetStatus(QXBCS_DEAD);
        AddChr(7, QXBT_ENEMY, 3).SetHP(1);
        m_pBattle->AddRunelBonus(kBonusElement, 3);
    }
    void TearDown() override
    {
        m_pBattle.reset();
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_pMouseCursor = nullptr;
        m_pCursor.reset();
        g_pEvent = nullptr;
        m_pGlobal.reset();
        g_pOM->DestroyObjSlotFont();
        BattleDealerTest::TearDown();
    }
    // One tick: the controller's own script, then the state machine.
    void Tick()
    {
        if (QXBtlAffect* pAffect = m_pBattle->GetAffect())
            pAffect->ProcessTree();
        m_pBattle->UpdateState();
    }
    // Ticks until the battle is finished; the ticks taken, or -1 after a_nMax.
    int RunToFinish(int a_nMax = 60)
    {
        for (int i = 1; i <= a_nMax; ++i) {
            Tick();
            if (m_pBattle->IsFinished() != 0)
                return i;
        }
        return -1;
    }
    int32_t Played(int32_t a_nScript) const { return g_pEvent->m_pSwitch[a_nScript - 100]; }
    void End(int32_t a_nResult)
    {
        m_pBattle->SetBattleResult(a_nResult);
        m_pBattle->SetState(QXBS_END);
    }

    std::unique_ptr<QXEvent> m_pGlobal;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<QXVObsObj> m_pCursor;
    QXWindow* m_pMenu = nullptr;
};

TEST_F(BattleEndingTest, EachResultPlaysItsScriptAndWritesBackUnlessTheBattleWasLost)
{
    struct Case {
        int32_t nResult;
        int32_t nScript;
        bool bWriteBack;
        int32_t nStock;     // the element stock stored after the battle
        int32_t nFriendly;  // the survivors the script addresses
        int32_t nMenuMode;
    };
    const Case cases[] = {
        {0, kClosing, true, 4, 0, QXBMM_NONE},
        {1, kVictory, true, 7, 1, QXBMM_RESULT},
        {2, kGameOver, false, 4, 1, QXBMM_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nResult);
        Arrange();
        End(c.nResult);
        Tick();
        EXPECT_EQ(m_pBattle->GetStep(), 1);
        EXPECT_EQ(m_pBattle->GetMenuMode(), c.nMenuMode);
        EXPECT_EQ(m_pBattle->GetRunelInfo() != nullptr, c.nResult == 1);
        // Everyone's HP restored, the dead too; the live party side listed.
        for (int32_t i = 1; i <= 3; ++i)
            EXPECT_EQ(m_pBattle->FindActor(i)->GetHP(), m_pBattle->FindActor(i)->GetMaxHP()) << i;
        ASSERT_EQ(m_pBattle->GetCommand().nFriendly, c.nFriendly);
        EXPECT_EQ(m_pBattle->GetCommand().Friendly[0], c.nFriendly > 0 ? 1 : -1);
        // Nothing reaches the data manager while the script plays.
        for (int i = 0; i < kScriptTicks; ++i) {
            Tick();
            ASSERT_EQ(m_pBattle->IsFinished(), 0);
            EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 4);
            EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, 5);
        }
        ASSERT_GT(RunToFinish(), 0);
        for (int32_t nScript : {kVictory, kGameOver, kClosing})
            EXPECT_EQ(Played(nScript), nScript == c.nScript ? 1 : 0) << nScript;
        EXPECT_EQ(m_pBattle->GetStep(), 3);
        EXPECT_EQ(m_pBattle->GetAffect(), nullptr);
        EXPECT_EQ(m_pBattle->GetRunelInfo(), nullptr);
        EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], c.nStock);
        EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, c.bWriteBack ? m_pBattle->FindActor(1)->GetMaxHP() : 5);
        // Step 3 stays put.
        Tick();
        EXPECT_EQ(m_pBattle->GetStep(), 3);
    }
}

TEST_F(BattleEndingTest, ASkippedVictoryClosesTheBonusWindowAndPlaysTheClosingScriptWithTheBonusesAddedOnce)
{
    End(1);
    for (int i = 0; i < 10 && m_pBattle->GetStep() != 2; ++i)
        Tick();
    ASSERT_EQ(m_pBattle->GetStep(), 2);
    ASSERT_NE(m_pBattle->GetAffect(), nullptr);
    EXPECT_EQ(m_pBattle->GetAffect()->IsEnabled(), 1);
    m_pBattle->SetAffectPending();
    Tick();
    EXPECT_EQ(m_pBattle->GetBattleResult(), 0);
    EXPECT_EQ(m_pBattle->GetStep(), 0);
    EXPECT_EQ(m_pBattle->IsAffectPending(), 0);
    EXPECT_EQ(m_pBattle->GetAffect(), nullptr);
    EXPECT_EQ(m_pBattle->GetRunelInfo(), nullptr);
    EXPECT_TRUE(m_pBattle->Affects.empty());
    ASSERT_GT(RunToFinish(), 0);
    EXPECT_EQ(Played(kClosing), 1);
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 7);
    EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, m_pBattle->FindActor(1)->GetMaxHP());
    EXPECT_EQ(m_pBattle->GetCommand().nFriendly, 0);
}

TEST_F(BattleEndingTest, ABattleReleasedWhileItsEndingScriptPlaysLeavesNothingBehind)
{
    End(1);
    Tick();
    Tick();
    ASSERT_NE(m_pBattle->GetAffect(), nullptr);
    m_pBattle.reset();
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 4);
}

}  // namespace
