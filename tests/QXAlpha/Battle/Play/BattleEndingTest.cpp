// The end of a battle: the ending script of each result, the bonus window of a victory, its skip,
// and when the game state is written back; the battle event's conditions and commands that lead
// there.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Battle/Events/QXBtlEvent.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/UI/QXWListScroll.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/support/AssertionText.h"
#include "orvel/Files/ORVFile.h"
#include "tools/datagen/lib/Battle/EffectScriptWriter.h"
#include "tools/datagen/lib/Battle/StageWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenLayout.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

// Each number names an effect script file and, less 100, the global switch that shows the script
// ran: 158 gives switch 58, 217 gives 117 and 218 gives 118.
constexpr int32_t kVictory = 158;
constexpr int32_t kGameOver = 217;
constexpr int32_t kClosing = 218;
// Each ending script raises the global switch of its number less 100, waits and ends.
constexpr int32_t kScriptTicks = 4;
// Index into the element stock that Arrange fills with 4 and the victory raises by 3.
constexpr int32_t kBonusElement = 2;

// Fixture for a battle on the point of ending. SetUp writes the files and installs the globals
// once per test, Arrange builds the battle and may be called again for a fresh one, End enters the
// end state with a result, and Tick or RunToFinish drives it from there.
class BattleEndingTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        // Screens and fonts are on disk before Arrange creates the menu at the end of this method.
        WriteBattleMenuScreens(Work());
        WriteBattleFonts(Work());
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        for (int32_t nScript : {kVictory, kGameOver, kClosing}) {
            datagen::EffectScript script;
            // Plan 0 only starts plan 1, which raises the switch, waits four ticks and ends. The
            // switch goes up before the wait, so Played tells that a script was started, not that
            // it finished.
            script.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 102 " + std::to_string(nScript - 100) +
                                               " 1\nthen 2 " + std::to_string(kScriptTicks) + "\nthen 8\n");
            datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, nScript, datagen::EncodeEffectScript(script));
        }
        m_pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
        m_pGlobal->Create(2000, 0, 0);
        // The globals are plain pointers to objects the fixture owns, and Arrange already relies
        // on the window system and the global event, so both are made before it is called.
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
        // Controller first, then the windows, the same order as in TearDown. Together with the
        // cleared switches this lets a test call Arrange in a loop without a trace of the previous
        // round.
        m_pBattle.reset();
        m_pWindowSystem->DeleteChildren();
        m_pGlobal->ClearSwitches();
        MakeBattle({BattleCharacter(0), BattleCharacter(1), BattleCharacter(7)});
        m_pMenu = new QXBtlMenu(m_pBattle.get(), m_pBattle.get(), m_pWindowSystem.get(), QXBM_MAIN);
        m_pMenu->Create();
        m_pBattle->SetMainWnd(m_pMenu);
        m_pBattle->ClearFinished();  // as the battle's set-up leaves it
        // Stock and HP are set in the data manager before the party data is copied into the
        // battle, so the battle starts from the same stock of 4. The stored 5 HP is the mark by
        // which the tests recognise a record that was not written back.
        g_pDM->m_PartyData.m_RunelPool[kBonusElement] = 4;
        g_pDM->FindCharacter(0)->m_CurHP = 5;
        m_pBattle->Party() = g_pDM->m_PartyData;
        // Slots 0 to 3 are in use; the three characters take 1 to 3 and nothing is placed in slot
        // 0.
        m_pBattle->SetSlotsInUse(4);
        AddChr(0, QXBT_PARTY, 1).SetHP(3);
        AddChr(1, QXBT_PARTY, 2).SetStatus(QXBCS_DEAD);
        AddChr(7, QXBT_ENEMY, 3).SetHP(1);
        // The bonus stays apart from the stock until a victory is settled: 4 + 3 = 7 then, 4 until
        // then.
        m_pBattle->AddRunelBonus(kBonusElement, 3);
    }
    void TearDown() override
    {
        // The battle is released before the windows, and each global is cleared before its object
        // is freed, so that no global is left pointing at a freed object.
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
        // GetAffect is null until the state machine has started a script, so the first tick after
        // End only runs UpdateState. The script goes first so that the state machine sees in the
        // same tick what the script has just done.
        if (QXBtlAffect* pAffect = m_pBattle->GetAffect())
            pAffect->ProcessTree();
        m_pBattle->UpdateState();
    }
    // Ticks until the battle is finished; the ticks taken, or -1 after a_nMax.
    int RunToFinish(int a_nMax = 60)
    {
        // Counts from 1, so that any success is above zero and callers can assert on that; ticks
        // made before the call are not included.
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
        // The result is set before the state, because the end state chooses its script by it.
        m_pBattle->SetBattleResult(a_nResult);
        m_pBattle->SetState(QXBS_END);
    }

    std::unique_ptr<QXEvent> m_pGlobal;
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<QXVObsObj> m_pCursor;
    QXBtlMenu* m_pMenu = nullptr;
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
    // The stock starts at 4 and only the victory adds the 3 won. Results 0 and 2 both leave 4, so
    // it is the stored HP that tells a battle written back from one that was lost. One survivor is
    // listed where the script addresses the party, since member 1 is dead.
    const Case cases[] = {
        {0, kClosing, true, 4, 0, QXBMM_NONE},
        {1, kVictory, true, 7, 1, QXBMM_RESULT},
        {2, kGameOver, false, 4, 1, QXBMM_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nResult);
        // The round before has written to the data manager and finished its controller, so each
        // case needs a new battle.
        Arrange();
        End(c.nResult);
        // No script exists yet, so this tick only lets the state machine pick one and move from
        // step 0 to step 1.
        Tick();
        EXPECT_EQ(m_pBattle->GetStep(), 1);
        EXPECT_EQ(m_pBattle->GetMenuMode(), c.nMenuMode);
        EXPECT_EQ(m_pBattle->GetRunelInfo() != nullptr, c.nResult == 1);
        // Everyone's HP restored, the dead too; the live party side listed.
        for (int32_t i = 1; i <= 3; ++i)
            EXPECT_EQ(m_pBattle->FindActor(i)->GetHP(), m_pBattle->FindActor(i)->GetMaxHP()) << i;
        ASSERT_EQ(m_pBattle->GetCommand().nFriendly, c.nFriendly);
        // The list holds serials: character 0 sits in slot 1. An empty list has -1 in its first
        // place.
        EXPECT_EQ(m_pBattle->GetCommand().Friendly[0], c.nFriendly > 0 ? 1 : -1);
        // Nothing reaches the data manager while the script plays.
        for (int i = 0; i < kScriptTicks; ++i) {
            Tick();
            ASSERT_EQ(m_pBattle->IsFinished(), 0);
            EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 4);
            EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, 5);
        }
        // Only the remaining ticks are left to run, as the script's wait has been used up by the
        // loop above.
        ASSERT_GT(RunToFinish(), 0);
        // All three switches are checked, so a second script started by mistake would show as
        // well.
        for (int32_t nScript : {kVictory, kGameOver, kClosing})
            EXPECT_EQ(Played(nScript), nScript == c.nScript ? 1 : 0) << nScript;
        EXPECT_EQ(m_pBattle->GetStep(), 3);
        EXPECT_EQ(m_pBattle->GetAffect(), nullptr);
        EXPECT_EQ(m_pBattle->GetRunelInfo(), nullptr);
        EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], c.nStock);
        // Actor 1 is character 0. Written back, the record has the restored maximum; otherwise it
        // still has the 5 from Arrange.
        EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, c.bWriteBack ? m_pBattle->FindActor(1)->GetMaxHP() : 5);
        // Step 3 stays put.
        Tick();
        EXPECT_EQ(m_pBattle->GetStep(), 3);
    }
}

TEST_F(BattleEndingTest, ASkippedVictoryClosesTheBonusWindowAndPlaysTheClosingScriptWithTheBonusesAddedOnce)
{
    End(1);
    // The bound of ten makes a step that is never reached fail at the assertion below instead of
    // looping forever.
    for (int i = 0; i < 10 && m_pBattle->GetStep() != 2; ++i)
        Tick();
    ASSERT_EQ(m_pBattle->GetStep(), 2);
    ASSERT_NE(m_pBattle->GetAffect(), nullptr);
    EXPECT_EQ(m_pBattle->GetAffect()->IsEnabled(), 1);
    // Sets directly the request that the menu's input makes when the player skips.
    m_pBattle->SetAffectPending();
    Tick();
    // One tick turns the victory into result 0 at step 0, with script and bonus window gone. The
    // next tick then starts the closing script just as for a battle ended with 0.
    EXPECT_EQ(m_pBattle->GetBattleResult(), 0);
    EXPECT_EQ(m_pBattle->GetStep(), 0);
    EXPECT_EQ(m_pBattle->IsAffectPending(), 0);
    EXPECT_EQ(m_pBattle->GetAffect(), nullptr);
    EXPECT_EQ(m_pBattle->GetRunelInfo(), nullptr);
    EXPECT_TRUE(m_pBattle->Affects.empty());
    ASSERT_GT(RunToFinish(), 0);
    EXPECT_EQ(Played(kClosing), 1);
    // Result 0 by itself adds no bonus, so 7 shows that the skip kept the three stones; 10 would
    // mean they were added twice.
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 7);
    EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, m_pBattle->FindActor(1)->GetMaxHP());
    // The closing script addresses nobody, so the survivor listed for the victory must be gone.
    EXPECT_EQ(m_pBattle->GetCommand().nFriendly, 0);
}

// The victory shows beside what the last turn left shown; its skip takes that away with the bonus
// window: the arrow over the member, the target marks over the characters (the last one's too),
// the bars, the TP graph, the faces and the gauge.
TEST_F(BattleEndingTest, ASkippedVictoryTakesTheTurnsMarksAndWindowsAway)
{
    QXBChr* pMember = m_pBattle->FindActor(1);
    pMember->BeginTurn();
    QXBChr* pFriend = m_pBattle->FindActor(2);
    QXBChr* pEnemy = m_pBattle->FindActor(3);
    // The enemy's serial 3 is the last slot in use, so clearing that stops one slot early would
    // leave its mark and fail the test.
    ASSERT_EQ(m_pBattle->GetActorCount(), 4);
    pFriend->ShowFriendlyIcon();
    pEnemy->ShowEnemyIcon();
    // Read afresh at each call, so one lambda serves before the skip, after it and after the
    // finish.
    const auto marks = [&] {
        return std::array{pFriend->GetFriendlyIcon()->IsHidden() == 0, pEnemy->GetEnemyIcon()->IsHidden() == 0};
    };
    m_pMenu->ShowTurnFace(0);
    m_pMenu->m_pTPGraph->Enable();
    m_pMenu->m_pStrategyInfo->AddEntry(1, pMember);
    m_pMenu->AddTargetingEntry(0);
    m_pMenu->ShowApocalypse(1);
    const auto shown = [&] {
        // One flag for each thing shown, in the order arrow, face, TP graph, bars, targeting list
        // and gauge; a gauge count of -1 means that none is shown.
        return std::array{
            pMember->GetTurnIcon()->IsHidden() == 0,           m_pMenu->m_pTurnFace != nullptr,
            m_pMenu->m_pTPGraph->GetState() != QXWND_DISABLED, m_pMenu->m_pStrategyInfo->GetEntryCount() > 0,
            m_pMenu->m_pTargetingSeqList->GetCount() > 0,      m_pMenu->GetApocalypseCount() != -1};
    };
    End(1);
    for (int i = 0; i < 10 && m_pBattle->GetStep() != 2; ++i)
        Tick();
    ASSERT_EQ(m_pBattle->GetStep(), 2);
    // Everything must still be there at step 2, otherwise the check after the skip would prove
    // nothing about the skip.
    EXPECT_EQ(shown(), (std::array{true, true, true, true, true, true}));
    EXPECT_EQ(marks(), (std::array{true, true}));
    m_pBattle->SetAffectPending();
    Tick();
    ASSERT_EQ(m_pBattle->GetBattleResult(), 0);
    EXPECT_EQ(shown(), (std::array{false, false, false, false, false, false}));
    EXPECT_EQ(marks(), (std::array{false, false}));
    // Played on to the end to see that the closing script brings none of it back.
    ASSERT_GT(RunToFinish(), 0);
    EXPECT_EQ(shown(), (std::array{false, false, false, false, false, false}));
    EXPECT_EQ(marks(), (std::array{false, false}));
}

TEST_F(BattleEndingTest, SpaceOrALeftReleaseDuringTheVictoryScriptAsksToSkipIt)
{
    // Message numbers as the menu passes them to OnReceive.
    constexpr int kSpacePressed = 19;
    constexpr int kLeftReleased = 60;
    // Before the script runs, the menu's input asks nothing.
    EXPECT_EQ(m_pBattle->OnReceive(m_pMenu, kSpacePressed, 0, 0), 0);
    EXPECT_EQ(m_pBattle->IsAffectPending(), 0);
    End(1);
    for (int i = 0; i < 10 && m_pBattle->GetStep() != 2; ++i)
        Tick();
    ASSERT_EQ(m_pBattle->GetStep(), 2);
    ASSERT_EQ(m_pBattle->GetMenuMode(), QXBMM_RESULT);
    // The number next to Space and two more messages leave the request unset, so not just any
    // input skips.
    for (const int nOther : {kSpacePressed + 1, 64, 24}) {
        m_pBattle->OnReceive(m_pMenu, nOther, 0, 0);
        EXPECT_EQ(m_pBattle->IsAffectPending(), 0) << nOther;
    }
    for (const int nSkip : {kSpacePressed, kLeftReleased}) {
        // Cleared before each message, so that each of the two has to raise the request by itself.
        // The one raised by the last round stays set for the tick after the loop.
        m_pBattle->ClearAffectPending();
        m_pBattle->OnReceive(m_pMenu, nSkip, 0, 0);
        EXPECT_EQ(m_pBattle->IsAffectPending(), 1) << nSkip;
    }
    Tick();
    EXPECT_EQ(m_pBattle->GetBattleResult(), 0) << "the skipped victory goes on to the closing script";
}

// A closing script that starts a child and ends at once: the battle ends when the child has played
// too, not when its own script has.
TEST_F(BattleEndingTest, TheEndingWaitsForTheScriptsItsScriptStarted)
{
    constexpr int32_t kChild = 219;
    constexpr int32_t kChildTicks = 8;
    datagen::EffectScript closing;
    // Replaces the closing script written in SetUp. In an effect script command 4 starts another
    // script, whereas the battle event's command 4 names a field. This version never raises switch
    // 118, so Played(kClosing) would stay 0 here.
    closing.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 4 " + std::to_string(kChild) + "\nthen 8\n");
    datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, kClosing, datagen::EncodeEffectScript(closing));
    datagen::EffectScript child;
    // The wait comes before the switch, the reverse of the scripts in SetUp, so switch 119 proves
    // that the child got past its eight ticks.
    child.Plans = datagen::ParsePlans("plan 0\nthen 0 1\nplan 1\nthen 2 " + std::to_string(kChildTicks) +
                                      "\nthen 102 " + std::to_string(kChild - 100) + " 1\nthen 8\n");
    datagen::WriteDataFile(Work(), datagen::EFFECT_SCRIPT_FILE, kChild, datagen::EncodeEffectScript(child));
    End(0);
    const int nTicks = RunToFinish();
    ASSERT_GT(nTicks, 0);
    // The parent alone would be over well within eight ticks; more than that means the battle
    // waited for the child.
    EXPECT_GT(nTicks, kChildTicks);
    EXPECT_EQ(Played(kChild), 1) << "the child played to its end";
    EXPECT_EQ(m_pBattle->GetAffect(), nullptr);
    // Both the controller's own pointer and the list of running scripts must be empty once the
    // battle has finished.
    EXPECT_TRUE(m_pBattle->Affects.empty());
    EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, m_pBattle->FindActor(1)->GetMaxHP()) << "written back";
}

TEST_F(BattleEndingTest, ABattleReleasedWhileItsEndingScriptPlaysLeavesNothingBehind)
{
    End(1);
    // The first tick starts the victory script and the second runs part of it, so the release
    // falls inside its wait.
    Tick();
    Tick();
    ASSERT_NE(m_pBattle->GetAffect(), nullptr);
    m_pBattle.reset();
    // Releasing the battle is not settling it: the three stones won are not added to the stock.
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 4);
}

// The battle event over the battle about to end: its plans, its switches, and the jobs and
// parameter records its ending commands ask for.
class BattleEventTest : public BattleEndingTest {
protected:
    void SetUp() override
    {
        // The base has arranged the battle by now, which MakeEvent below needs for the event's
        // controller.
        BattleEndingTest::SetUp();
        for (const auto& [nScreen, nWidth] : {std::pair{104, 320}, std::pair{106, 320}}) {
            datagen::ScreenLayout layout;
            layout.Size[0] = nWidth;
            layout.Size[1] = 40;
            datagen::WriteDataFile(Work(), datagen::FRAME_DATA_FILE, nScreen, datagen::EncodeScreen(layout));
        }
        datagen::WriteDataFile(Work(), datagen::OBS_FILE, 2, datagen::EncodeObs(TestSet()));  // the box's marker
        // Gives every test an event with nothing in its plan; tests that need plans call MakeEvent
        // again.
        MakeEvent("plan 0\n");
    }
    void TearDown() override
    {
        // The job manager is global, so a job left by this test would otherwise be met by the next
        // one; a field's record is freed on the way.
        TakeJob();
        // The battle keeps a plain pointer to the event, so it goes first.
        m_pBattle.reset();
        m_pEvent.reset();
        BattleEndingTest::TearDown();
    }
    // The battle's event with these plans, its timer 0 started.
    QXBtlEvent& MakeEvent(const std::string& a_strPlans)
    {
        // Assigning releases the previous event, so the battle is pointed at the new one with
        // SetEvent before this method returns.
        m_pEvent = std::make_unique<QXBtlEvent>(m_pBattle.get(), nullptr, QXOID_BTLEVENT);
        // The first number is the count of switches, so 0 to 1999 are valid and 2000 is the first
        // one outside.
        m_pEvent->Create(2000, 150, 10);
        const std::vector<uint8_t> bytes = datagen::AssemblePlans(a_strPlans);
        // LoadPlans reads from an open file, hence the detour over the disk; the stream is a
        // temporary, so it is closed and flushed before the file is opened for reading.
        const std::filesystem::path path = Work() / "plans.bin";
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        const CFilePtr pFile(Cfopen(path.c_str(), "rb"));
        m_pEvent->LoadPlans(pFile.get());
        m_pEvent->StartTimer(0);
        m_pBattle->SetEvent(m_pEvent.get());
        return *m_pEvent;
    }
    // The command's first call in a slot of plan 0; the slot.
    int Run(int32_t a_nCode, const std::vector<int32_t>& a_Words = {})
    {
        // Every array has its own allocation, kept until the fixture goes, so the pointer given to
        // AllocObject stays valid when m_Words grows. Words not given are 0, and a command can
        // have at most 14.
        auto& words = m_Words.emplace_back(std::make_unique<std::array<int32_t, 14>>());
        words->fill(0);
        std::copy(a_Words.begin(), a_Words.end(), words->begin());
        const int nSlot = m_pEvent->AllocObject(a_nCode, 0, words->data());
        // Runs the command once only. One that completes in its first call has already given its
        // slot back, which IsLive then reports.
        m_pEvent->RunObject(nSlot);
        return nSlot;
    }
    // A kind of -1 marks a free slot.
    bool IsLive(int a_nSlot) { return m_pEvent->GetObject(a_nSlot)->nKind != -1; }
    int Check(int32_t a_nKind, const std::vector<int32_t>& a_Words)
    {
        // The empty braces zero the parameters, so a condition given fewer words sees 0 for the
        // rest.
        QXEventCommand item{a_nKind, {}};
        std::copy(a_Words.begin(), a_Words.end(), item.nParam);
        return m_pEvent->CheckIf(&item);
    }
    struct Job {
        int32_t nJob = 0;
        int32_t nValue = 0;
        void* pParam = nullptr;
    };
    // The next job asked for, taken off the job manager; a field's parameter record is freed.
    Job TakeJob(std::unique_ptr<QXFieldParam>* a_pField = nullptr)
    {
        // With nothing waiting, the caller gets a job of number 0.
        Job job;
        if (g_JobManager.HasNextJob() == 0)
            return job;
        g_JobManager.TakeNextJob(&job.nJob, &job.nValue, &job.pParam);
        // Only job 31 carries a QXFieldParam. Unless the caller passes a_pField to take it over,
        // the record is freed on return, and the returned pParam is then good for nothing but a
        // comparison with null.
        std::unique_ptr<QXFieldParam> pField(job.nJob == 31 ? static_cast<QXFieldParam*>(job.pParam) : nullptr);
        if (a_pField != nullptr)
            *a_pField = std::move(pField);
        return job;
    }

    std::unique_ptr<QXBtlEvent> m_pEvent;
    std::vector<std::unique_ptr<std::array<int32_t, 14>>> m_Words;
};

TEST_F(BattleEventTest, ConditionsOnSwitchesOutsideTheirRangeHoldForNothing)
{
    m_pEvent->m_pSwitch[7] = 5;
    g_pEvent->m_pSwitch[9] = 3;
    // Words are switch, operator and value; 100 reads the battle event's switches and 101 the
    // global ones. Switch 7 holds 5, so operator 0 holds against 5 and operator 3 against 4, while
    // operator 1 does not against 4. Switches -1 and 2000 lie just outside the range and an
    // unknown condition such as 999 is no error either: all give 0 without an assertion.
    const std::pair<std::pair<int32_t, std::vector<int32_t>>, int> cases[] = {
        {{100, {7, 0, 5}}, 1},    {{100, {7, 3, 4}}, 1}, {{100, {7, 1, 4}}, 0}, {{100, {-1, 0, 0}}, 0},
        {{100, {2000, 0, 0}}, 0}, {{101, {9, 0, 3}}, 1}, {{101, {9, 5, 3}}, 0}, {{101, {-1, 0, 0}}, 0},
        {{101, {2000, 0, 0}}, 0}, {{999, {0, 0, 0}}, 0},
    };
    for (const auto& [item, nHolds] : cases)
        EXPECT_EQ(Check(item.first, item.second), nHolds) << item.first << " " << item.second[0];
}

TEST_F(BattleEventTest, TheFirstTickAndAWipedOutTeamAndANeverHoldingRegion)
{
    // Condition 0 holds only until the timers have been ticked once.
    EXPECT_EQ(Check(0, {}), 1);
    m_pEvent->TickTimers();
    EXPECT_EQ(Check(0, {}), 0);
    // Member 1 of the party lives, the enemy lives, no guest ever fought.
    EXPECT_EQ(Check(302, {QXBT_PARTY}), 0);
    EXPECT_EQ(Check(302, {QXBT_ENEMY}), 0);
    // A team without a single character counts as wiped out, the same as one whose members are all
    // dead.
    EXPECT_EQ(Check(302, {QXBT_GUEST}), 1);
    m_pBattle->FindActor(3)->SetStatus(QXBCS_DEAD);
    EXPECT_EQ(Check(302, {QXBT_ENEMY}), 1);

    QXFldInfo& stage = m_pBattle->Stage();
    // One region with ID 4. The condition's words are an actor key, 10001 for actor 1, and a
    // region ID: a known region gives 0, an unknown one such as 5 asserts.
    stage.nRegion = 1;
    stage.pRegion = std::make_unique<QXFldRegion[]>(1);
    stage.pRegion[0].ID = 4;
    EXPECT_EQ(Check(304, {10001, 4}), 0);
    EXPECT_EQ(FailedAssertion([&] { Check(304, {10001, 5}); }), "pRegion != NULL");
}

TEST_F(BattleEventTest, SwitchCommandsComputeAndADivisionByZeroOrAnUnknownOperatorChangesNothing)
{
    // Operator and operand applied to 20: 20 + 3 = 23, 20 - 3 = 17, 20 * 3 = 60. Division drops
    // the fraction towards zero, so 20 / 3 is 6 and 20 / -3 is -6. Dividing by 0 and the unknown
    // operator 4 leave 20.
    const std::pair<std::pair<int32_t, int32_t>, int32_t> cases[] = {
        {{0, 3}, 23}, {{1, 3}, 17}, {{2, 3}, 60}, {{3, 3}, 6}, {{3, -3}, -6}, {{3, 0}, 20}, {{4, 3}, 20},
    };
    for (const auto& [op, nExpected] : cases) {
        SCOPED_TRACE(op.first);
        // Commands 100 and 102 set a switch of the battle event and a global one, 101 and 103
        // compute on them. Both start again from 20 in each round, and the different indices 12
        // and 13 keep the two sets apart.
        Run(100, {12, 20});
        Run(102, {13, 20});
        EXPECT_EQ(m_pEvent->m_pSwitch[12], 20);
        EXPECT_EQ(g_pEvent->m_pSwitch[13], 20);
        const int nSlot = Run(101, {12, op.first, op.second});
        Run(103, {13, op.first, op.second});
        EXPECT_FALSE(IsLive(nSlot));
        EXPECT_EQ(m_pEvent->m_pSwitch[12], nExpected);
        EXPECT_EQ(g_pEvent->m_pSwitch[13], nExpected);
    }
    // Unlike the conditions, which just give 0, commands assert on a switch outside the range.
    EXPECT_EQ(FailedAssertion([&] { Run(101, {2000, 0, 1}); }), "nSwitch >= 0 && nSwitch < m_nSwitch");
    EXPECT_EQ(FailedAssertion([&] { Run(102, {-1, 0}); }), "nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch");
}

TEST_F(BattleEventTest, EndingCommandsEnterTheEndOfBattleAndNameTheNextJob)
{
    struct Case {
        int32_t nCode;
        std::vector<int32_t> words;
        Job expected;
        int32_t nResult;
    };
    // Commands 4 and 5 ask for job 31 with the field as its value, 9 for job 41 and 13 for job 51.
    // Only 13 is a defeat, result 2; the others end with 0 and so lead to the closing script.
    const Case cases[] = {
        {4, {651}, {31, 651}, 0},
        {5, {652, 3, 4}, {31, 652}, 0},
        {9, {12}, {41, 12}, 0},
        {13, {}, {51, 0}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCode);
        // The event is made for one controller, and Arrange replaces the controller, so MakeEvent
        // has to follow it.
        Arrange();
        MakeEvent("plan 0\n");
        g_pEvent->m_pSwitch[5] = 0;
        m_pBattle->SetState(QXBS_PLAYER);
        const int nSlot = Run(c.nCode, c.words);
        EXPECT_FALSE(IsLive(nSlot));
        EXPECT_EQ(m_pBattle->GetState(), QXBS_END);
        EXPECT_EQ(m_pBattle->GetBattleResult(), c.nResult);
        const Job job = TakeJob();
        EXPECT_EQ(job.nJob, c.expected.nJob);
        EXPECT_EQ(job.nValue, c.expected.nValue);
        EXPECT_EQ(job.pParam, nullptr);
        // Command 5 also hands two values to the field: global switch 5 is raised to say they are
        // there, and switches 6 and 7 take the 3 and the 4.
        EXPECT_EQ(g_pEvent->m_pSwitch[5], c.nCode == 5 ? 1 : 0);
        if (c.nCode == 5) {
            EXPECT_EQ(g_pEvent->m_pSwitch[6], 3);
            EXPECT_EQ(g_pEvent->m_pSwitch[7], 4);
        }
    }
}

TEST_F(BattleEventTest, ALaterEndingCommandOnlyNamesAnotherJob)
{
    Run(4, {651});
    m_pBattle->UpdateState();  // the ending script is started
    ASSERT_EQ(m_pBattle->GetStep(), 1);
    QXBtlAffect* pScript = m_pBattle->GetAffect();
    // The battle is already ending, so this command must not restart it: step and script stay the
    // same and only the job changes.
    Run(9, {12});
    EXPECT_EQ(m_pBattle->GetStep(), 1);
    EXPECT_EQ(m_pBattle->GetAffect(), pScript);
    const Job job = TakeJob();
    EXPECT_EQ(job.nJob, 41);
    EXPECT_EQ(job.nValue, 12);
    // The second job took the place of the first instead of queuing behind it, so field 651 is no
    // longer asked for.
    EXPECT_EQ(g_JobManager.HasNextJob(), 0);
}

TEST_F(BattleEventTest, BackToTheEncounterFieldOnlyFromAnEncounterThatCameFromAField)
{
    QXBattleParam call;
    call.nFromField = 651;
    call.vPosition = ORVVector3(10, 20, 30);
    call.vDirection = ORVVector3(0, -1, 0);
    // Type 1 is a battle started with a parameter, the only kind that knows a field to go back to.
    m_pBattle->SetCall(1, call);
    Run(11);
    EXPECT_EQ(m_pBattle->GetState(), QXBS_END);
    std::unique_ptr<QXFieldParam> pField;
    const Job job = TakeJob(&pField);
    EXPECT_EQ(job.nJob, 31);
    EXPECT_EQ(job.nValue, 651);
    // This way back to a field carries a record, with the position and direction the battle was
    // called with; command 4 leaves the parameter null.
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->nKind, QXFPK_BATTLE);
    EXPECT_FLOAT_EQ(pField->vPosition.y, 20);
    EXPECT_FLOAT_EQ(pField->vDirection.y, -1);

    // Each of the two preconditions is broken alone: first the type with a valid field, then the
    // field with a valid type. SetCall copies the parameter, so it is called again after the field
    // is changed.
    m_pBattle->SetCall(2, call);
    EXPECT_EQ(FailedAssertion([&] { Run(11); }), "m_pBtlDealer->m_BtlType == QXBT_ENCOUNTER");
    call.nFromField = -1;
    m_pBattle->SetCall(1, call);
    EXPECT_EQ(FailedAssertion([&] { Run(11); }), "m_pBtlDealer->m_BtlCallParam.FromFieldID != -1");
}

TEST_F(BattleEventTest, EventSequencesHoldTheBattleInTheEventState)
{
    m_pBattle->SetState(QXBS_PLAYER);
    // Command 7 opens a sequence and 8 closes one, and they are counted: after two openings the
    // first 8 leaves the event state on. The second goes on to the next actor, not back to the
    // player state from before.
    Run(7);
    Run(7);
    Run(8);
    EXPECT_EQ(m_pBattle->GetState(), QXBS_EVENT);
    Run(8);
    EXPECT_EQ(m_pBattle->GetState(), QXBS_NEXT_ACTOR);
}

TEST_F(BattleEventTest, VictoryThenAFieldInOnePlanWinsTheBattleAndEntersTheField)
{
    // Plan 1 waits for team 1 to be wiped out, then runs 12 for the victory and 4 for the field.
    // Command 4 alone would end the battle with result 0; after 12 the result has to stay 1.
    MakeEvent("plan 0\nthen 0 1\nplan 1\nif 302 1\nthen 12\nthen 4 651\n");
    m_pBattle->SetState(QXBS_PLAYER);
    EXPECT_EQ(m_pEvent->EvaluateAll(), 0);  // the enemy still stands
    m_pBattle->FindActor(3)->SetStatus(QXBCS_DEAD);
    // A return of 1 means that a plan fired; its commands take effect in the tick that follows.
    ASSERT_EQ(m_pEvent->EvaluateAll(), 1);
    Tick();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_END);
    EXPECT_EQ(m_pBattle->GetBattleResult(), 1);
    EXPECT_EQ(m_pEvent->IsFired(), 0);
    ASSERT_GT(RunToFinish(), 0);
    EXPECT_EQ(Played(kVictory), 1);
    // The victory is settled in full, 4 + 3 = 7 and the HP written back, although the field was
    // named before the script had played.
    EXPECT_EQ(g_pDM->m_PartyData.m_RunelPool[kBonusElement], 7);
    EXPECT_EQ(g_pDM->FindCharacter(0)->m_CurHP, m_pBattle->FindActor(1)->GetMaxHP());
    const Job job = TakeJob();
    EXPECT_EQ(job.nJob, 31);
    EXPECT_EQ(job.nValue, 651);
}

TEST_F(BattleEventTest, TalkFindsItsSpeakerByActorKeyAndTextBoxesStandUnderTheEventWindow)
{
    QXFldInfo& stage = m_pBattle->Stage();
    const char szText[] = "Hello";
    // A play book with one text, ID 5, that starts at offset 0 of a string pool of six bytes, the
    // five letters and the terminator.
    stage.PlayBook.nText = 1;
    stage.PlayBook.pText = std::make_unique<QXPlayText[]>(1);
    stage.PlayBook.pText[0] = {5, 0, 0};
    stage.PlayBook.nString = sizeof(szText);
    stage.PlayBook.pString = std::make_unique<char[]>(sizeof(szText));
    std::memcpy(stage.PlayBook.pString.get(), szText, sizeof(szText));

    // Below the base the command names nobody and ends.
    EXPECT_FALSE(IsLive(Run(700, {9999, 0, 0, -1, -1, 1, 5, -1, 0})));
    // With waits skipped the speaker (the actor of the stage's key 77, in slot 4) only acts.
    m_pBattle->SetSlotsInUse(5);
    // AddChr would make key and slot the same number. Here the key is 77 and the slot 4, so the
    // speaker is found only by a search for the key; the word 10077 is 10000 plus that key.
    auto* pSpeaker = new TestBChr(QXBT_GUEST, 77, 7, m_pBattle.get(), m_pBLevel);
    m_pBattle->Place(pSpeaker, 4);
    m_pEvent->m_bSkipWait = 1;
    EXPECT_FALSE(IsLive(Run(700, {10077, 3, 1, -1, -1, 1, 5, -1, 0})));
    EXPECT_EQ(pSpeaker->GetActionKind(), QXFCA_PLAY_THEN);
    // Member 1 must not act in the speaker's place.
    EXPECT_NE(m_pBattle->FindActor(1)->GetActionKind(), QXFCA_PLAY_THEN);
    m_pEvent->m_bSkipWait = 0;
    // Key 9 belongs to no actor, and the book has no text 6; both assert, in contrast to 9999,
    // which is below the base and names nobody.
    EXPECT_EQ(FailedAssertion([&] { Run(700, {10009, 0, 0, -1, -1, 1, 5, -1, 0}); }), "pChr != NULL");
    EXPECT_EQ(FailedAssertion([&] { Run(701, {6, 10}); }), "pText != NULL");

    const int nSlot = Run(701, {5, 10});
    ASSERT_TRUE(IsLive(nSlot));
    // The command stays live while its box is open and keeps it in temp1 of its slot.
    auto* pBox = m_pEvent->GetObject(nSlot)->temp1.Get<QXTalkBox>();
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_pParent, m_pMenu->m_pEventMenu);
    EXPECT_EQ(pBox->m_ID, 62);
}

TEST_F(BattleEventTest, AStageIsWrittenOnlyWithAPlanThatEndsTheBattle)
{
    const std::pair<const char*, bool> cases[] = {
        {"plan 0\n", false},
        {"plan 0\nthen 0 1\nplan 1\nif 302 1\nthen 12\n", false},  // a victory alone never ends it
        {"plan 0\nplan 1\nthen 13\n", false},                      // a plan nothing starts
        {"plan 0\nthen 0 1\nplan 1\nthen 0 1\n", false},           // a plan that calls itself
        {"plan 0\nthen 0 1\nplan 1\nif 302 1\nthen 12\nthen 4 651\n", true},
        {"plan 0\nthen 0 1\nplan 1\nthen 0 2\nplan 2\nthen 13\n", true},
        {"plan 0\nthen 0 1\nplan 1\nthen 11\n", true},
        {"plan 0\nthen 0 1\nplan 1\nthen 5 651 3 4\n", true},
        {"plan 0\nthen 0 1\nplan 1\nthen 9 2\n", true},
    };
    // A stage is written only if plan 0 leads, directly or through other plans, to one of the
    // commands 4, 5, 9, 11 or 13. Encoding any other throws, so those cases stop there with
    // nothing to load.
    for (const auto& [szPlans, bWritten] : cases) {
        SCOPED_TRACE(szPlans);
        const std::vector<datagen::PlanDesc> plans = datagen::ParsePlans(szPlans);
        if (!bWritten) {
            EXPECT_THROW(datagen::EncodeBattleStage({}, plans), std::runtime_error);
            continue;
        }
        // The stage loads with its plans into the battle's event.
        datagen::WriteDataFile(Work(), datagen::FIELD_FILE, 30, datagen::EncodeBattleStage({}, plans));
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        QXFldInfo stage;
        QXBtlEvent event(m_pBattle.get(), nullptr, QXOID_BTLEVENT);
        // Created before the load, since LoadField puts the stage's plans into this event.
        event.Create(2000, 150, 10);
        QXFldCommon::LoadField(30, &stage, &event);
        EXPECT_EQ(event.GetPlanCount(), static_cast<int>(plans.size()));
        // Gives back what LoadField attached to the local stage, once in each round.
        QXFldCommon::FreeField(&stage);
    }
}

TEST_F(BattleEventTest, TalkWithTheCameraLooksAtTheSpeakerThroughTheBattlesCameraManagerFirst)
{
    // A local object that the battle outlives, which is why the battle is told to forget it at the
    // end of the test.
    QXObserver observer;
    m_pBattle->SetObserver(&observer);
    // Gives the speaker a place of its own, away from the origin, so that the look point below can
    // only be his.
    m_pBattle->FindActor(1)->SetLocation(10, 20, 0);
    m_pBattle->FindActor(1)->TransformTree();
    const int nSlot = Run(704, {10001, 0, 0, -1, -1, 1, 5, -1, 1, 0});
    ASSERT_TRUE(IsLive(nSlot));
    const QXLookInfo* pLook = observer.GetCurrentLook();
    ASSERT_NE(pLook, nullptr);
    EXPECT_FLOAT_EQ(pLook->fRate, 10.0f);
    EXPECT_FLOAT_EQ(pLook->pvLook->x, 10.0f);  // the speaker's, found by its key
    EXPECT_FLOAT_EQ(pLook->pvLook->y, 20.0f);
    EXPECT_EQ(m_pEvent->GetObject(nSlot)->temp2.pObject, nullptr);  // no box before the camera arrives
    m_pBattle->SetObserver(nullptr);
}

TEST_F(BattleEventTest, WithNobodyLeftToActTheEventStillEndsTheBattle)
{
    // Plan 1 ends the battle in defeat as soon as team 0 is wiped out.
    MakeEvent("plan 0\nthen 0 1\nplan 1\nif 302 0\nthen 13\n");
    for (int32_t i = 1; i <= 3; ++i)
        m_pBattle->FindActor(i)->SetStatus(QXBCS_DEAD);
    // The search for the next actor finds nobody alive, so only the event can lead out of this
    // state.
    m_pBattle->SetState(QXBS_NEXT_ACTOR);
    // Five updates at most, so a battle stuck between states fails the check below instead of
    // hanging the test.
    for (int i = 0; i < 5 && m_pBattle->GetState() != QXBS_END; ++i)
        m_pBattle->UpdateState();
    EXPECT_EQ(m_pBattle->GetState(), QXBS_END);
    EXPECT_EQ(m_pBattle->GetBattleResult(), 2);
    // Job 51 is the one command 13 asks for, so the end came from the plan.
    EXPECT_EQ(TakeJob().nJob, 51);
}

}  // namespace
