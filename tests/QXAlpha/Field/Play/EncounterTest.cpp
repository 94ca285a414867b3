// Random encounters of the field: the step counter and countdown of the data manager, the rows
// that apply at a point, and the monster groups and battle stages drawn.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"

namespace {

// One number serves both sides: Load writes the field file under it and loads it back, and a
// battle must name it as the field to return to.
constexpr int32_t kField = 22;

// The box is a cube with the same bounds on all three axes, so a point such as (5, 5, 5) lies in
// Region(2, 0, 10) and (50, 50, 50) does not.
datagen::FieldRegion Region(int32_t a_nID, float a_fMin, float a_fMax)
{
    datagen::FieldRegion region;
    region.nID = a_nID;
    region.Corner = datagen::FieldBox({a_fMin, a_fMin, a_fMin}, {a_fMax, a_fMax, a_fMax});
    return region;
}

// A test edits m_Field, then calls Load, which writes it to disk and builds a dealer from that
// file; later edits need another Load to take effect. The step counter and countdown live in the
// data manager, not in the dealer, so they outlast a Load and only SetValues clears them.
class EncounterTest : public FieldStageTest {
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, and the data manager must exist before
        // SetValues writes through m_pDM. The fixed seed makes the random draws repeat from run to
        // run.
        FieldStageTest::SetUp();
        MakeDataManager(TestCharacters());
        datagen::WriteDataFile(Work(), datagen::PLAY_BOOK_FILE, 0, datagen::EncodePlayBook({}));
        SetValues(40, 4);
        SeedRand(7);
    }
    void TearDown() override
    {
        // The dealer goes first, while what the base fixture set up still stands.
        m_pDealer.reset();
        FieldStageTest::TearDown();
    }

    // Classes 0 to 4 at rates 10, 20, 30, a_nRate (class 3, also the default) and 50; value 48.
    void SetValues(int32_t a_nRate, int32_t a_nDivisor)
    {
        // The divisor bounds the countdown: it is drawn from 1 to rate / divisor, so 40 and 4 give
        // 1 to 10, while 40 and 40 always give 1.
        const std::vector<QXValueData> rows = {{43, 10}, {44, 20}, {45, 30}, {46, a_nRate}, {47, 50}, {48, a_nDivisor}};
        m_pDM->m_pValue = std::make_unique<QXValueData[]>(rows.size());
        std::copy(rows.begin(), rows.end(), m_pDM->m_pValue.get());
        // The count must match the array just replaced, since the raw array carries no length of
        // its own.
        m_pDM->m_nValue = static_cast<int32_t>(rows.size());
        m_pDM->m_nEncounterStep = 0;
        m_pDM->m_nEncounterCnt = 0;
    }
    // The fixture owns the dealer, and each call replaces it, so a reference from an earlier Load
    // must not be used afterwards. Other settings in m_Field carry over from one Load to the next.
    TestFldDealer& Load(int32_t a_nClass)
    {
        m_Field.nEncounterFreq = a_nClass;
        datagen::WriteDataFile(Work(), datagen::FIELD_FILE, kField, datagen::EncodeField(m_Field));
        m_pDealer = std::make_unique<TestFldDealer>(-1);
        m_pDealer->LoadField(kField);
        return *m_pDealer;
    }

    datagen::FieldDesc m_Field;
    std::unique_ptr<TestFldDealer> m_pDealer;
};

// Each cycle is 40 quiet calls, the last of which arms the countdown, followed by as many calls as
// the countdown holds. The first cycle arms at step 40, the second at step 80.
TEST_F(EncounterTest, CountdownArmsEveryRateStepsAndFreezesTheCounter)
{
    TestFldDealer& dealer = Load(3);
    std::set<int32_t> countdowns;
    int32_t nArmedAt = 0;
    for (int32_t nEncounter = 0; nEncounter < 40; ++nEncounter) {
        // Quiet steps up to the next multiple of the rate, which arms the countdown.
        for (int32_t nStep = nArmedAt + 1; nStep <= nArmedAt + 40; ++nStep) {
            ASSERT_FALSE(dealer.CheckEncounter());
            ASSERT_EQ(m_pDM->m_nEncounterStep, nStep);
            ASSERT_EQ(m_pDM->m_nEncounterCnt > 0, nStep == nArmedAt + 40) << nStep;
        }
        nArmedAt += 40;
        const int32_t nCount = m_pDM->m_nEncounterCnt;
        ASSERT_GE(nCount, 1);
        ASSERT_LE(nCount, 10);
        countdowns.insert(nCount);
        // A countdown of 3 gives two quiet calls and fires on the third; a countdown of 1 skips
        // this loop and fires at once.
        for (int32_t nTick = 1; nTick < nCount; ++nTick)
            ASSERT_FALSE(dealer.CheckEncounter());
        ASSERT_TRUE(dealer.CheckEncounter());
        // The counter stood still while the countdown ran, so the next cycle starts one step past
        // this multiple.
        ASSERT_EQ(m_pDM->m_nEncounterStep, nArmedAt);
    }
    // The whole range 1 to 10 is drawn, not one value.
    EXPECT_GT(countdowns.size(), 5u);
    EXPECT_TRUE(countdowns.count(10) == 1 || countdowns.count(9) == 1);
}

TEST_F(EncounterTest, EachClassUsesItsRate)
{
    for (const auto& [nClass, nRate] : std::vector<std::pair<int32_t, int32_t>>{{0, 10}, {2, 30}, {4, 50}}) {
        // Clears the counters left by the class before; otherwise its steps would count toward
        // this class's first multiple.
        SetValues(40, 4);
        TestFldDealer& dealer = Load(nClass);
        // One call short of the rate must leave the countdown unarmed: for class 2 that is 29
        // calls, and the thirtieth arms it.
        for (int32_t i = 1; i < nRate; ++i)
            dealer.CheckEncounter();
        EXPECT_EQ(m_pDM->m_nEncounterCnt, 0) << nClass;
        dealer.CheckEncounter();
        EXPECT_GT(m_pDM->m_nEncounterCnt, 0) << nClass;
    }
}

TEST_F(EncounterTest, ClassFiveAndANegativeCounterNeverEncounter)
{
    TestFldDealer& dealer = Load(5);
    for (int32_t i = 0; i < 500; ++i)
        ASSERT_FALSE(dealer.CheckEncounter());
    // Class 5 does not merely suppress the encounter, it leaves the counter untouched.
    EXPECT_EQ(m_pDM->m_nEncounterStep, 0);

    // Class 3 normally arms at step 40, so here it is the negative counter alone that holds
    // encounters off.
    TestFldDealer& other = Load(3);
    m_pDM->m_nEncounterStep = -1;
    for (int32_t i = 0; i < 500; ++i)
        ASSERT_FALSE(other.CheckEncounter());
    EXPECT_EQ(m_pDM->m_nEncounterStep, -1);
}

TEST_F(EncounterTest, UnknownClassWarnsAndUsesTheDefaultRate)
{
    // Class 9 has no rate of its own and falls back to that of class 3, so 40 calls are enough to
    // arm the countdown.
    TestFldDealer& dealer = Load(9);
    MessageBoxRecorder boxes;
    for (int32_t i = 0; i < 40; ++i)
        dealer.CheckEncounter();
    EXPECT_GT(m_pDM->m_nEncounterCnt, 0);
    ASSERT_FALSE(RecordedBoxes().empty());
    EXPECT_NE(RecordedBoxes()[0].strText.find("Unknown Battle Encounter Frequency [ 9 ]"), std::string::npos);
}

// A divisor that leaves no countdown range gives a countdown of one tick.
TEST_F(EncounterTest, DivisorWithoutARangeCountsDownOneTick)
{
    // With rate 40, a divisor of 0 allows no division, -3 gives a negative quotient and 41 gives
    // 0; all three must still arm a countdown of 1.
    for (const int32_t nDivisor : {0, -3, 41}) {
        SetValues(40, nDivisor);
        TestFldDealer& dealer = Load(3);
        for (int32_t i = 0; i < 40; ++i)
            ASSERT_FALSE(dealer.CheckEncounter());
        EXPECT_EQ(m_pDM->m_nEncounterCnt, 1) << nDivisor;
        EXPECT_TRUE(dealer.CheckEncounter()) << nDivisor;
    }
}

// Rows take a point outside one of their regions; the last such row wins, else the default.
TEST_F(EncounterTest, RowAppliesWhereThePointIsOutsideOneOfItsRegions)
{
    m_Field.nDefaultMap = 99;
    m_Field.Regions = {Region(2, 0, 10), Region(3, 20, 30)};
    // A slot of -1 names no region and does not count as being outside one: at (25, 25, 25) row
    // 101 fails although four of its slots are -1.
    m_Field.Encounter[0] = {100, {2, -1, -1, -1, -1}};
    m_Field.Encounter[1] = {101, {-1, 3, -1, -1, -1}};
    TestFldDealer& dealer = Load(3);
    EXPECT_EQ(dealer.FindEncounterMap({5, 5, 5}).MapID, 101);     // inside 2, outside 3
    EXPECT_EQ(dealer.FindEncounterMap({25, 25, 25}).MapID, 100);  // outside 2, inside 3
    EXPECT_EQ(dealer.FindEncounterMap({50, 50, 50}).MapID, 101);  // outside both: the last row
    // The whole row comes back, not just its map.
    EXPECT_EQ(dealer.FindEncounterMap({50, 50, 50}).Region[1], 3);

    m_Field.Encounter[0] = {100, {2, 3, -1, -1, -1}};
    // The second row is emptied because it would otherwise win at (5, 5, 5) as the later match and
    // hide the result of row 0.
    m_Field.Encounter[1] = {};
    TestFldDealer& both = Load(3);
    EXPECT_EQ(both.FindEncounterMap({5, 5, 5}).MapID, 100);  // outside its second region
}

TEST_F(EncounterTest, FieldWithoutRowsKeepsItsDefault)
{
    m_Field.nDefaultMap = -1;
    TestFldDealer& dealer = Load(3);
    const QXFldEncounter result = dealer.FindEncounterMap({5, 5, 5});
    EXPECT_EQ(result.MapID, -1);
    EXPECT_EQ(result.Region[0], -1);
}

TEST_F(EncounterTest, GroupsAndStagesAreDrawnFromTheListedEntries)
{
    // Entries of -1 are gaps that a draw must skip wherever they stand; 50 draws leave room for
    // both 7 and 9 to turn up.
    m_Field.MonsterGroup = {-1, 7, -1, 9, -1};
    m_Field.BattleID = {7, -1, -1, -1, -1};
    TestFldDealer& dealer = Load(3);
    std::set<int32_t> groups;
    for (int32_t i = 0; i < 50; ++i) {
        groups.insert(dealer.PickMonsterGroup());
        ASSERT_EQ(dealer.PickBattleID(), 7);
    }
    EXPECT_EQ(groups, (std::set<int32_t>{7, 9}));

    // With nothing listed, the draw reports -1 instead of an entry.
    m_Field.MonsterGroup = {-1, -1, -1, -1, -1};
    m_Field.BattleID = {-1, -1, -1, -1, -1};
    TestFldDealer& none = Load(3);
    EXPECT_EQ(none.PickMonsterGroup(), -1);
    EXPECT_EQ(none.PickBattleID(), -1);
}

TEST_F(EncounterTest, BattleStartWaitsATickThenLeavesForTheRowAtThePlayer)
{
    m_Field.nDefaultMap = 99;
    m_Field.Regions = {Region(2, 0, 10)};
    m_Field.Encounter[0] = {100, {2, -1, -1, -1, -1}};
    m_Field.MonsterGroup = {-1, -1, 5, -1, -1};
    m_Field.BattleID = {-1, 7, -1, -1, -1};
    TestFldDealer& dealer = Load(3);
    QXFChr* pPlayer = dealer.AddPlayer(0, {50, 50, 50});
    pPlayer->FaceToward(0, -1, 0);
    // Read back from the player, so the battle is compared with the direction actually held rather
    // than with the one asked for.
    const ORVVector3 vFacing = pPlayer->GetDirection();
    dealer.SetMode(4);
    dealer.SetMode(3);
    // The first call only waits: the mode stays 3 and no job is requested. The second requests the
    // battle and ends the field.
    dealer.StartBattle();
    EXPECT_EQ(dealer.GetMode(), 3);
    EXPECT_FALSE(g_JobManager.HasNextJob());
    EXPECT_FALSE(dealer.IsFinished());

    dealer.StartBattle();
    EXPECT_EQ(dealer.GetMode(), 7);
    EXPECT_TRUE(dealer.IsFinished());
    int32_t nJob = 0;
    int32_t nNumber = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
    // The parameter arrives as an untyped pointer that the receiver must free; taking ownership
    // before the assertions frees it even if one of them ends the test early.
    const std::unique_ptr<QXBattleParam> pBattle(static_cast<QXBattleParam*>(pParam));
    EXPECT_EQ(nJob, 41);
    // The job number is the drawn battle stage, while the monster group travels inside the
    // parameter.
    EXPECT_EQ(nNumber, 7);
    ASSERT_NE(pBattle, nullptr);
    EXPECT_EQ(pBattle->nType, QXBPT_FIELD);
    EXPECT_EQ(pBattle->MapID, 100);  // outside region 2: the row applies
    EXPECT_EQ(pBattle->nMonsterGroup, 5);
    EXPECT_EQ(pBattle->nFromField, kField);
    EXPECT_FLOAT_EQ(pBattle->vPosition.x, 50);
    EXPECT_FLOAT_EQ(pBattle->vPosition.z, 50);
    EXPECT_FLOAT_EQ(pBattle->vDirection.x, vFacing.x);
    EXPECT_FLOAT_EQ(pBattle->vDirection.y, vFacing.y);
    EXPECT_FLOAT_EQ(pBattle->vDirection.z, vFacing.z);
}

// The encounter fires where a row applies; the player then stands still, and the battle takes
// that row even when the player stands where none applies by the time the battle starts.
TEST_F(EncounterTest, TheBattleTakesTheRowWhereTheEncounterCameAndThePlayerStandsStill)
{
    SetValues(40, 40);
    m_Field.nDefaultMap = -1;
    m_Field.Regions = {Region(2, 0, 10)};
    m_Field.Encounter[0] = {100, {2, -1, -1, -1, -1}};
    TestFldDealer& dealer = Load(3);
    QXFChr* pPlayer = dealer.AddPlayer(0, {50, 50, 50});
    // Without gravity the player keeps its height, and walking along -x leaves y and z at 50, so
    // it stays outside region 2 however far it goes.
    pPlayer->DisableGravity();
    pPlayer->FaceToward(-1, 0, 0);
    dealer.SetMode(2);
    // The limit of 100 ticks only keeps a missing encounter from looping forever; with a countdown
    // of 1 it is due well before that.
    for (int32_t nTick = 0; nTick < 100 && dealer.GetMode() == 2; ++nTick) {
        pPlayer->MoveForward();
        pPlayer->Step();
        dealer.ProcessPlay();
    }
    ASSERT_EQ(dealer.GetMode(), 4);
    EXPECT_EQ(pPlayer->GetActionKind(), QXFCA_STAND);
    const ORVVector3 vFired = pPlayer->GetLocation();
    // One more step would carry the player on if the encounter had left it any walking speed.
    pPlayer->Step();
    EXPECT_EQ(pPlayer->GetLocation(), vFired) << "no velocity left";

    // Inside region 2 no row applies; the battle still takes row 0.
    pPlayer->SetLocation(5, 5, 5);
    // Confirms the premise: a fresh lookup here finds no map, so the 100 checked below can only
    // come from the row kept when the encounter fired.
    ASSERT_EQ(dealer.FindEncounterMap(pPlayer->GetLocation()).MapID, -1);
    dealer.SetMode(3);
    dealer.StartBattle();
    dealer.StartBattle();
    EXPECT_EQ(dealer.GetMode(), 7);
    int32_t nJob = 0;
    int32_t nNumber = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
    const std::unique_ptr<QXBattleParam> pBattle(static_cast<QXBattleParam*>(pParam));
    ASSERT_NE(pBattle, nullptr);
    EXPECT_EQ(pBattle->MapID, 100);
}

// Rate 40, value 48 at 40: the countdown armed at the 40th play tick after the first runs out at
// the next.
TEST_F(EncounterTest, PlayMovesToTheTransitionWhenADueEncounterHasABattleMap)
{
    SetValues(40, 40);
    m_Field.nDefaultMap = 99;
    TestFldDealer& dealer = Load(3);
    dealer.AddPlayer(0, {5, 5, 5});
    dealer.SetMode(2);
    dealer.ProcessPlay();  // the first tick draws nothing
    EXPECT_EQ(m_pDM->m_nEncounterStep, 0);
    for (int32_t nTick = 1; nTick <= 40; ++nTick) {
        dealer.ProcessPlay();
        ASSERT_EQ(dealer.GetMode(), 2) << nTick;
    }
    // The first tick and the 40 counted ones make 41; entering the transition then starts the tick
    // count again from 0.
    EXPECT_EQ(dealer.GetModeTick(), 41);
    dealer.ProcessPlay();
    EXPECT_EQ(dealer.GetMode(), 4);
    EXPECT_EQ(dealer.GetModeTick(), 0);
}

TEST_F(EncounterTest, ADueEncounterWithoutABattleMapIsConsumedAndPlayGoesOn)
{
    SetValues(40, 40);
    TestFldDealer& dealer = Load(3);  // default map -1, no rows
    dealer.AddPlayer(0, {5, 5, 5});
    dealer.SetMode(2);
    // Tick 0 draws nothing, ticks 1 to 40 count to step 40, and tick 41 uses up the first
    // encounter. Ticks 42 to 81 count to step 80, and tick 82 uses up the second.
    for (int32_t nTick = 0; nTick <= 82; ++nTick) {  // both countdowns run out
        dealer.ProcessPlay();
        ASSERT_EQ(dealer.GetMode(), 2) << nTick;
    }
    EXPECT_EQ(m_pDM->m_nEncounterStep, 80);
    EXPECT_EQ(m_pDM->m_nEncounterCnt, 0);
}

TEST(FieldExitTest, OnlyTheExitModeEndsTheField)
{
    TestFldDealer dealer(-1);
    // Mode 7 is left out because it is the one that ends the field, as the battle start tests
    // show.
    for (int32_t nMode : {2, 3, 4, 5, 6, 10}) {
        dealer.SetMode(nMode);
        EXPECT_FALSE(dealer.IsFinished()) << nMode;
    }
}

}  // namespace
