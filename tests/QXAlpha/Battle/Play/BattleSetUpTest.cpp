// The battle set up on a real stage over the whole engine layer: the stage, its play book, its
// start positions and the resident pictures, models and sprites written by the data writers, the
// controller built and released, and the battle jobs 41 and 42 run frame by frame until the window
// closes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXBgrObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobEntries.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tests/QXAlpha/Engine/Startup/EngineTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/ArrangeWriter.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoSprites.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tests/support/SteppedClock.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int32_t kStage = 90;
constexpr int32_t kPlayBook = 90;
constexpr int32_t kMissingMap = 77;  // no world of this number is written
constexpr int32_t kParty = 7;        // members: character 2, then character 0
constexpr int32_t kGroup = 6;        // enemies 4 and 3, with gaps
constexpr int32_t kFogColors = 12;
constexpr int32_t kEnemyChr = 4;

constexpr int32_t kResidentPicture = 44;
constexpr int32_t kResidentModels[] = {331, 335, 337, 338, 350};
constexpr int32_t kResidentSprites[] = {194, 195, 218, 219, 220, 221, 222, 223, 225, 227, 228, 229, 230, 231};

// The controller as the battle job builds it, with what the set-up made in view.
class SetUpDealer : public QXBtlDealer {
public:
    SetUpDealer() : QXBtlDealer(nullptr, nullptr, -1) {}
    QXRuleObject* Environment() const { return m_pEnvironmentObj; }
    QXObserver* Observer() const { return m_pObserver.get(); }
};

// Holders of the resource of that number in one of the object manager's tables.
template <class Record>
uint32_t Holders(QXObjSlot<Record>* a_pTable, int32_t a_nKey)
{
    uint32_t nHolders = 0;
    for (uint32_t i = 0; i < a_pTable->GetSlotCount(); ++i) {
        const auto nSlot = static_cast<int32_t>(i);
        if (a_pTable->GetRef(nSlot) > 0 && a_pTable->SlotObj(nSlot)->nKey == a_nKey)
            nHolders += a_pTable->GetRef(nSlot);
    }
    return nHolders;
}

// Ticks beside the battle job: hands the battle's controller to the script each tick until the
// script says it is done, then closes the window, which ends the battle's frame loop.
class BattleScriptJob : public QXJob {
public:
    explicit BattleScriptJob(std::function<bool(int32_t, QXBtlDealer&)> a_Script) : m_Script(std::move(a_Script)) {}
    void Tick() override
    {
        QXBattle* pBattle = nullptr;
        for (int32_t i = 0; i < g_JobManager.GetJobCount() && pBattle == nullptr; ++i)
            pBattle = dynamic_cast<QXBattle*>(g_JobManager.GetJobAt(i));
        if (pBattle == nullptr || pBattle->GetDealer() == nullptr || g_bWindowClosed != 0)
            return;
        if (!m_Script(++m_nTick, *pBattle->GetDealer()))
            g_bWindowClosed = 1;
    }
    int32_t GetTick() const { return m_nTick; }

private:
    std::function<bool(int32_t, QXBtlDealer&)> m_Script;
    int32_t m_nTick = 0;
};

// What a run saw of the battle's controller on its first tick.
struct Seen {
    int32_t nBattleType = 0;
    QXBattleParam Param{};
    std::vector<std::pair<int32_t, int32_t>> Actors;  // character id and team, by slot
    int32_t nState = 0;
};

Seen Look(QXBtlDealer& a_rDealer)
{
    Seen seen;
    seen.nBattleType = a_rDealer.GetBattleType();
    seen.Param = a_rDealer.GetCallParam();
    for (int32_t i = 1; i < a_rDealer.GetActorCount(); ++i) {
        if (QXBChr* pChr = a_rDealer.FindActor(i))
            seen.Actors.emplace_back(pChr->GetChrID(), pChr->GetTeam());
    }
    seen.nState = a_rDealer.GetState();
    return seen;
}

using ActorList = std::vector<std::pair<int32_t, int32_t>>;

class BattleSetUpTest : public EngineTest {
protected:
    static void SetUpTestSuite()
    {
        EngineTest::SetUpTestSuite();
        const auto& root = Root();
        datagen::WriteDemoRoom(root);
        datagen::WriteDemoWorld(root);
        datagen::WriteDemoModels(root);
        WriteBattleMenuScreens(root);
        datagen::WriteDataFile(root, datagen::PLAY_BOOK_FILE, kPlayBook, datagen::EncodePlayBook({{1, "stage"}}));

        datagen::Picture picture;
        picture.nWidth = 8;
        picture.nHeight = 8;
        picture.Pixels.assign(8 * 8 * 3, 90);
        datagen::WriteDataFile(root, datagen::BGR_FILE, kResidentPicture,
                               datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, datagen::WriteBmp(picture)));
        const auto model = datagen::WriteModel(datagen::DemoBoxModel());
        for (int32_t nModel : kResidentModels)
            datagen::WriteDataFile(root, datagen::MODEL_FILE, nModel, model);
        for (int32_t nMark : {347, 348, 349})  // the characters' marks
            datagen::WriteDataFile(root, datagen::MODEL_FILE, nMark, model);
        const auto sprite = datagen::EncodeObs(datagen::DemoMarkerSet());
        for (int32_t nSprite : kResidentSprites)
            datagen::WriteDataFile(root, datagen::OBS_FILE, nSprite, sprite);

        // The battle costumes (1 and 2) of every character: a box figure with the acts of a fight.
        constexpr int32_t kFightFigure = 60;
        datagen::WriteDataFile(root, datagen::ANI_FILE, kFightFigure, datagen::WriteAni(SlideAni({0, 0})));
        datagen::ModelFile figure = datagen::BoxModel(5, -1);
        for (uint32_t nAct : {0u, 2u, 3u, 4u, 11u, 100u, 101u, 102u})
            figure.Acts.push_back(PlainAct(nAct, kFightFigure, 2, 4, 8));
        datagen::WriteDataFile(root, datagen::MODEL_FILE, kFightFigure, datagen::WriteModel(figure));
        for (int32_t n = 0; n < static_cast<int32_t>(datagen::DEMO_PARTY_CHARACTERS.size()); ++n) {
            datagen::WriteDataFile(
                root, datagen::MODEL_TABLE_FILE, datagen::DEMO_MODEL_TABLE + n,
                datagen::EncodeModelTable({{0, datagen::DEMO_FIGURE_MODEL + n}, {1, kFightFigure}, {2, kFightFigure}}));
        }

        datagen::Party party;
        party.ActorID = {2, 0, -1, -1, -1, -1, -1};
        party.BtlActor = {0, -1, 1, -1};
        datagen::WriteDataFile(root, datagen::PARTY_FILE, kParty, datagen::EncodePartyFile(party));
        datagen::WriteDataFile(root, datagen::MONSTER_GROUP_FILE, kGroup,
                               datagen::EncodeMonsterGroup({-1, kEnemyChr, -1, 3, -1, 1, 1, 1}));
        std::array<datagen::ColorEntry, 8> colors{};
        colors[0].Color = {128, 64, 32};
        datagen::WriteDataFile(root, datagen::WINDI_DATA_FILE, kFogColors, datagen::EncodeWinDiData(colors));
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        InitializeEngine();
        g_bWindowClosed = 0;
    }
    void TearDown() override
    {
        if (m_pDealer != nullptr) {
            m_pDealer->Terminate();
            m_pDealer.reset();
        }
        if (g_JobManager.HasNextJob() != 0) {
            int32_t nJob = 0;
            int32_t nNumber = 0;
            void* pParam = nullptr;
            g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
            delete static_cast<QXFieldParam*>(pParam);
        }
        g_bWindowClosed = 0;
        SetFreeRun();
        EngineTest::TearDown();
    }

    // A stage on the demo room: three friendly and two enemy start positions, one fixed camera, no fog.
    static datagen::FieldDesc Stage()
    {
        datagen::FieldDesc stage;
        stage.nLevelID = datagen::DEMO_ROOM_MAP;
        stage.nPlayBookID = kPlayBook;
        stage.nFogColor = kFogColors;
        stage.nFogDensity = -1;
        stage.Objects = {datagen::StartPosition(false, {-40, 0, 0}, {0, 0, 1.5f}),
                         datagen::StartPosition(false, {-40, 30, 0}, {0, 0, 1.5f}),
                         datagen::StartPosition(false, {-40, -30, 0}, {0, 0, 1.5f}),
                         datagen::StartPosition(true, {40, 0, 0}, {0, 0, -1.5f}),
                         datagen::StartPosition(true, {40, 30, 0}, {0, 0, -1.5f})};
        datagen::FieldCCTV camera;
        camera.nKey = 3;
        camera.Camera = {0, -150, 120};
        camera.Corner = datagen::FieldBox({-100, -200, 50}, {100, -100, 200});
        camera.nCornerScale = 5;
        camera.nWordA = 10;
        stage.CCTVs = {camera};
        stage.Plans = datagen::AssemblePlans("plan 0\n");
        return stage;
    }
    static void WriteStage(const datagen::FieldDesc& a_rStage)
    {
        datagen::WriteDataFile(Root(), datagen::FIELD_FILE, kStage, datagen::EncodeField(a_rStage));
    }
    static std::unique_ptr<QXBattleParam> Param(int32_t a_nMap, int32_t a_nGroup)
    {
        auto pParam = std::make_unique<QXBattleParam>();
        pParam->nType = QXBPT_FIELD;
        pParam->MapID = a_nMap;
        pParam->nMonsterGroup = a_nGroup;
        pParam->nFromField = 651;
        return pParam;
    }

    // The controller set up on the stage as the battle job does it.
    SetUpDealer& Build(const QXBattleParam* a_pParam)
    {
        m_pDealer = std::make_unique<SetUpDealer>();
        m_pDealer->Initialize(kStage, a_pParam);
        return *m_pDealer;
    }

    // A battle job's entry run with the script beside it; the script sees the controller each tick.
    int32_t RunJob(void (*a_pEntry)(int32_t, void*), std::unique_ptr<QXBattleParam> a_pParam,
                   const std::function<bool(int32_t, QXBtlDealer&)>& a_Script)
    {
        BattleScriptJob script(a_Script);
        QXJob* const hScript = g_JobManager.AddJob(33, &script);
        a_pEntry(kStage, a_pParam.release());
        g_JobManager.RemoveJob(hScript);
        return script.GetTick();
    }
    // The first tick's view of a job's battle.
    Seen RunJobOnce(void (*a_pEntry)(int32_t, void*), std::unique_ptr<QXBattleParam> a_pParam)
    {
        Seen seen;
        const int32_t nTicks = RunJob(a_pEntry, std::move(a_pParam), [&](int32_t, QXBtlDealer& a_rDealer) {
            seen = Look(a_rDealer);
            return false;
        });
        EXPECT_EQ(nTicks, 1);
        return seen;
    }

    size_t BoxesWith(const std::string& a_strText) const
    {
        const auto& boxes = RecordedBoxes();
        return static_cast<size_t>(std::count_if(boxes.begin(), boxes.end(), [&](const TRecordedBox& a_rBox) {
            return a_rBox.strText.find(a_strText) != std::string::npos;
        }));
    }

    // Nothing of a battle stays published: no world, camera, light, battle menu or job of it.
    static void ExpectNoBattleLeft()
    {
        EXPECT_EQ(g_pWorld, nullptr);
        EXPECT_EQ(g_pCamera, nullptr);
        EXPECT_EQ(g_pLight, nullptr);
        EXPECT_EQ(g_pWindowSystem->FindChild(246), nullptr) << "the battle menu went with the battle";
        EXPECT_EQ(g_JobManager.GetJobCount(), 0);
    }

    std::unique_ptr<SetUpDealer> m_pDealer;
    SteppedClock m_Clock;
};

const char* const kFollowWarning = "Follow Camera가 설치되지 않아 임의로 한대 설치하였습니다.";

TEST_F(BattleSetUpTest, TheTestBattleWithAParameterTakesItsMapAndGroupButLoadsThePartyOfItsFile)
{
    // The file names a map that does not exist and the demo group; the parameter the room, no group.
    WriteStage(Stage());
    datagen::WriteDataFile(Root(), datagen::AFFECT_FILE, 0, datagen::EncodeAffectFile(kParty, kMissingMap, 0));
    const Seen seen = RunJobOnce(QXBattleTestJobEntry, Param(datagen::DEMO_ROOM_MAP, -1));
    EXPECT_EQ(seen.nBattleType, 1);
    EXPECT_EQ(seen.Param.MapID, datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(seen.Param.nMonsterGroup, -1);
    EXPECT_EQ(seen.Param.nFromField, 651);
    // The file's party, in battle order: member slot 0 (character 2), then slot 2 (character 0).
    EXPECT_EQ(seen.Actors, (ActorList{{2, QXBT_PARTY}, {0, QXBT_PARTY}}));
    EXPECT_EQ(g_pDM->m_PartyData.m_ActorID[0], 2);
    EXPECT_EQ(seen.nState, QXBS_NEXT_ACTOR);
    EXPECT_EQ(g_bFreeRun, 0);
    EXPECT_EQ(g_pWorld, nullptr) << "the battle let its world go";
    EXPECT_EQ(BoxesWith(kFollowWarning), 0u);
}

TEST_F(BattleSetUpTest, TheTestBattleWithoutAParameterFightsTheGroupOfItsFileOnItsMap)
{
    WriteStage(Stage());
    datagen::WriteDataFile(Root(), datagen::AFFECT_FILE, 0,
                           datagen::EncodeAffectFile(kParty, datagen::DEMO_ROOM_MAP, kGroup));
    const Seen seen = RunJobOnce(QXBattleTestJobEntry, nullptr);
    // The job makes a zeroed parameter of its own: still a battle with a parameter.
    EXPECT_EQ(seen.nBattleType, 1);
    EXPECT_EQ(seen.Param.MapID, datagen::DEMO_ROOM_MAP);
    EXPECT_EQ(seen.Param.nMonsterGroup, kGroup);
    EXPECT_EQ(seen.Param.nFromField, 0);
    // The group's gaps take no position; entries past the fifth are not read.
    EXPECT_EQ(seen.Actors, (ActorList{{kEnemyChr, QXBT_ENEMY}, {3, QXBT_ENEMY}, {2, QXBT_PARTY}, {0, QXBT_PARTY}}));
}

TEST_F(BattleSetUpTest, AShortTestBattleFileEndsTheGameNamingIt)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    WriteStage(Stage());
    std::vector<uint8_t> bytes = datagen::EncodeAffectFile(kParty, datagen::DEMO_ROOM_MAP, kGroup);
    bytes.resize(8);
    datagen::WriteDataFile(Root(), datagen::AFFECT_FILE, 0, bytes);
    EXPECT_EXIT(QXBattleTestJobEntry(kStage, nullptr), testing::ExitedWithCode(1), "\\[Affect.dat\\] File Read Error");
}

TEST_F(BattleSetUpTest, TheBattleJobRunsTheFirstTurnOnTheStageUntilTheWindowCloses)
{
    // The sides stand farther apart than an actor reaches (six times its move range): the enemies
    // find nobody to act on, so they wait and rest and the later actors get their turns.
    datagen::FieldDesc stage = Stage();
    for (datagen::FieldObject& rObject : stage.Objects)
        rObject.Pos[0] *= 3;
    WriteStage(stage);
    std::vector<int32_t> states;
    std::vector<int32_t> actors;
    int32_t nLooksAtActor = 0;  // ticks the camera manager looked at the current actor
    int32_t nStrayLooks = 0;    // ticks it looked elsewhere
    const int32_t nTicks = RunJob(QXBattleJobEntry, Param(-1, kGroup), [&](int32_t a_nTick, QXBtlDealer& a_rDealer) {
        states.push_back(a_rDealer.GetState());
        actors.push_back(a_rDealer.GetCurActorNo());
        const QXLookInfo* pLook = a_rDealer.GetObserver()->GetCurrentLook();
        if (pLook != nullptr && a_rDealer.GetCurActor() != nullptr) {
            // A followed look keeps the actor's position; a fixed one (the arrival) a copy of it.
            const ORVVector3* pAt = a_rDealer.GetCurActor()->GetLocalPosRef();
            if (pLook->pvLook == pAt || (pLook->pvLook == &pLook->vOwnPoint && pLook->vOwnPoint == *pAt))
                ++nLooksAtActor;
            else
                ++nStrayLooks;
        }
        return a_nTick < 60;
    });
    EXPECT_GT(nLooksAtActor, 0);
    EXPECT_EQ(nStrayLooks, 0);
    EXPECT_EQ(nTicks, 60);
    ASSERT_FALSE(states.empty());
    EXPECT_EQ(states.front(), QXBS_NEXT_ACTOR);
    // The camera arrives at the first actor (slot 1, the first enemy), whose input then runs: the
    // enemies wait and rest, so later actors get their turns.
    EXPECT_NE(std::find(states.begin(), states.end(), QXBS_AI), states.end());
    EXPECT_NE(std::find(actors.begin(), actors.end(), 1), actors.end());
    EXPECT_GT(*std::max_element(actors.begin(), actors.end()), 1);
    EXPECT_EQ(g_pWorld, nullptr);
    EXPECT_EQ(BoxesWith(kFollowWarning), 0u);
}

// A fault while the battle runs (a job beside it fails on its third tick) goes up to the game's
// handler with the battle torn down: nothing of it stays published.
TEST_F(BattleSetUpTest, AFailureWhileTheBattleRunsLeavesNoBattleBehind)
{
    WriteStage(Stage());
    BattleScriptJob script([](int32_t a_nTick, QXBtlDealer&) {
        if (a_nTick == 3)
            throw SystemError("battle script fault");
        return true;
    });
    QXJob* const hScript = g_JobManager.AddJob(33, &script);
    std::string strError;
    try {
        QXBattleJobEntry(kStage, Param(-1, kGroup).release());
    } catch (const std::exception& e) {
        strError = e.what();
    }
    g_JobManager.RemoveJob(hScript);
    EXPECT_NE(strError.find("battle script fault"), std::string::npos) << strError;
    EXPECT_EQ(script.GetTick(), 3);
    ExpectNoBattleLeft();
}

// The status panel lists the party side as soon as the battle is built, before any turn.
TEST_F(BattleSetUpTest, TheStatusPanelListsThePartyOnceTheBattleIsBuilt)
{
    WriteStage(Stage());
    g_pDM->LoadPartyById(kParty);
    SetUpDealer& dealer = Build(nullptr);
    ASSERT_NE(dealer.GetMenu(), nullptr);
    const QXBtlStatusPanel* pPanel = dealer.GetMenu()->GetStrategyInfo();
    ASSERT_NE(pPanel, nullptr);
    ASSERT_EQ(pPanel->GetEntryCount(), 2);
    EXPECT_EQ(pPanel->GetEntry(0).pChr->GetChrID(), 2);
    EXPECT_EQ(pPanel->GetEntry(1).pChr->GetChrID(), 0);
    EXPECT_EQ(pPanel->GetEntry(0).nKind, 0) << "nobody has the turn yet";
}

// Which map the level shows: the parameter's, the stage's for a map of -1 or no parameter. A map
// that does not exist ends in the file layer's open error, so the case shows which one was read.
TEST_F(BattleSetUpTest, TheLevelIsTheParametersMapOrTheStagesOwn)
{
    struct Case {
        const char* szName;
        int32_t nStageLevel;
        bool bParam;
        int32_t nParamMap;
        int32_t nBattleType;
        bool bLoads;
    };
    const Case cases[] = {
        {"parameter's map", kMissingMap, true, datagen::DEMO_ROOM_MAP, 1, true},
        {"map -1: the stage's", datagen::DEMO_ROOM_MAP, true, -1, 1, true},
        {"no parameter: the stage's", datagen::DEMO_ROOM_MAP, false, kMissingMap, 2, true},
        {"parameter's missing map", datagen::DEMO_ROOM_MAP, true, kMissingMap, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        datagen::FieldDesc stage = Stage();
        stage.nLevelID = c.nStageLevel;
        WriteStage(stage);
        const auto pParam = Param(c.nParamMap, -1);
        try {
            SetUpDealer& dealer = Build(c.bParam ? pParam.get() : nullptr);
            EXPECT_TRUE(c.bLoads);
            EXPECT_EQ(dealer.GetBattleType(), c.nBattleType);
            EXPECT_EQ(dealer.GetCallParam().MapID, c.bParam ? c.nParamMap : 0);
            EXPECT_NE(dealer.GetLevel(), nullptr);
        } catch (const std::exception& e) {
            EXPECT_FALSE(c.bLoads) << e.what();
            EXPECT_NE(std::string(e.what()).find("File Open Error"), std::string::npos) << e.what();
        }
        if (m_pDealer != nullptr) {
            m_pDealer->Terminate();
            m_pDealer.reset();
        }
    }
}

TEST_F(BattleSetUpTest, FogIsOffBelowZeroFromTheStageUpTo39AndRefusedFrom40)
{
    using L = RecordingOrvel;
    const float fColor[4] = {0.5f, 0.25f, 0.125f, 0.2f};  // the table's first colour, 128 64 32
    struct Case {
        int32_t nDensity;
        std::vector<std::string> Fog;  // the fog calls, in order
    };
    const Case cases[] = {
        {-1, {L::Line("orvDisable", GL_FOG)}},
        {0,
         {L::Line("orvFogf", GL_FOG_DENSITY, 0.0f), L::Line("orvFogi", GL_FOG_MODE, GL_EXP),
          L::Line("orvFogfv", GL_FOG_COLOR, L::Floats{fColor, 4}), L::Line("orvHint", GL_FOG_HINT, GL_NICEST),
          L::Line("orvFogf", GL_FOG_START, 0.0f), L::Line("orvFogf", GL_FOG_END, 0.0f), L::Line("orvEnable", GL_FOG)}},
        {20,
         {L::Line("orvFogf", GL_FOG_DENSITY, 20 * 0.00025f), L::Line("orvFogi", GL_FOG_MODE, GL_EXP),
          L::Line("orvFogfv", GL_FOG_COLOR, L::Floats{fColor, 4}), L::Line("orvHint", GL_FOG_HINT, GL_NICEST),
          L::Line("orvFogf", GL_FOG_START, 40.0f), L::Line("orvFogf", GL_FOG_END, 1000.0f),
          L::Line("orvEnable", GL_FOG)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nDensity);
        datagen::FieldDesc stage = Stage();
        stage.nFogDensity = c.nDensity;
        WriteStage(stage);
        m_Orvel.ClearCalls();
        Build(nullptr);
        std::vector<std::string> fog;
        const std::string strFogCap = "(" + std::to_string(GL_FOG) + ")";
        const std::string strFogHint = "orvHint(" + std::to_string(GL_FOG_HINT) + ",";
        for (const std::string& line : m_Orvel.Calls()) {
            if (line.rfind("orvFog", 0) == 0 || line.find(strFogCap) != std::string::npos ||
                line.rfind(strFogHint, 0) == 0)
                fog.push_back(line);
        }
        EXPECT_EQ(fog, c.Fog);
        m_pDealer->Terminate();
        m_pDealer.reset();
    }

    datagen::FieldDesc stage = Stage();
    stage.nFogDensity = 40;
    WriteStage(stage);
    EXPECT_EQ(FailedAssertion([&] { Build(nullptr); }), "m_BtlInfo.FogDensity >= 0 && m_BtlInfo.FogDensity < 40");
}

// The renderer keeps its light-model colour across modes: the battle sets its stage's, whatever the
// mode before it left (here a dim one, as the renderer's own default is), and keeps its view's
// distances.
TEST_F(BattleSetUpTest, TheStagesAmbientColourLightsTheBattleWhateverTheModeBeforeLeft)
{
    using L = RecordingOrvel;
    datagen::FieldDesc stage = Stage();
    stage.Ambient = {0.75f, 0.625f, 0.5f, 1.0f};
    stage.fNear = 2.0f;
    stage.fFar = 300.0f;
    WriteStage(stage);
    const float dim[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    m_Orvel.orvLightModelfv(GL_LIGHT_MODEL_AMBIENT, dim);
    m_Orvel.ClearCalls();
    Build(nullptr);
    const std::vector<std::string> ambient = m_Orvel.CallsOf("orvLightModelfv");
    ASSERT_FALSE(ambient.empty()) << "the battle left the light model as it found it";
    EXPECT_EQ(ambient.back(), L::Line("orvLightModelfv", GL_LIGHT_MODEL_AMBIENT, L::Floats{stage.Ambient.data(), 4}));
    EXPECT_EQ(m_Orvel.CallsOf("orvLightModeli").back(),
              L::Line("orvLightModeli", GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR));
    ASSERT_NE(g_pWorld, nullptr);
    EXPECT_EQ(std::vector<float>(g_pWorld->GetAmbient(), g_pWorld->GetAmbient() + 4),
              std::vector<float>(stage.Ambient.begin(), stage.Ambient.end()));
    EXPECT_DOUBLE_EQ(g_pWorld->GetNear(), QXWorld().GetNear());
    EXPECT_DOUBLE_EQ(g_pWorld->GetFar(), QXWorld().GetFar());
}

TEST_F(BattleSetUpTest, AStageWithoutFixedCamerasWarnsOnceAndPlaysWithTheFollowCamera)
{
    datagen::FieldDesc stage = Stage();
    stage.CCTVs.clear();
    WriteStage(stage);
    SetUpDealer& dealer = Build(nullptr);
    EXPECT_EQ(BoxesWith(kFollowWarning), 1u);
    for (int i = 0; i < 5; ++i)
        dealer.ProcessTree();
    EXPECT_EQ(BoxesWith(kFollowWarning), 1u) << "the battle goes on without a second box";
    const QXCCTVInfo* pZone = dealer.Observer()->FindCCTV(dealer.Observer()->GetCurrentCCTV());
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(pZone->nKey, 0);
    EXPECT_EQ(pZone->nSpeedLevel, 15);
    EXPECT_FLOAT_EQ(pZone->fKeepDistance, 100.0f);

    // The stage's own camera: no warning, and its zone is the one in use.
    dealer.Terminate();
    m_pDealer.reset();
    RecordedBoxes().clear();
    WriteStage(Stage());
    SetUpDealer& staged = Build(nullptr);
    staged.ProcessTree();
    EXPECT_EQ(BoxesWith(kFollowWarning), 0u);
    const QXCCTVInfo* pStaged = staged.Observer()->FindCCTV(staged.Observer()->GetCurrentCCTV());
    ASSERT_NE(pStaged, nullptr);
    EXPECT_EQ(pStaged->nKey, 3);
    EXPECT_FLOAT_EQ(pStaged->fKeepDistance, 50.0f);
}

TEST_F(BattleSetUpTest, EveryStageLightIsLitAndOnlyObjectsOfKindOneBecomeDecoration)
{
    datagen::FieldDesc stage = Stage();
    datagen::FieldLight light;
    light.nID = 1;
    stage.Lights = {light, light};
    datagen::FieldObject decor;
    decor.nID = 40;
    decor.nFileID = 335;
    decor.nKind = 1;
    decor.Pos = {12, -8, 3};
    datagen::FieldObject other = decor;
    other.nID = 41;
    other.nKind = 5;
    stage.Objects.push_back(decor);
    stage.Objects.push_back(other);
    WriteStage(stage);
    SetUpDealer& dealer = Build(nullptr);
    EXPECT_EQ(g_pLight->GetLightCount(), 2);
    QXVObject* pDecor = dealer.GetLevel()->FindDecor(40);
    ASSERT_NE(pDecor, nullptr);
    EXPECT_EQ(pDecor->GetPosition(), ORVVector3(12, -8, 3));
    EXPECT_EQ(dealer.GetLevel()->FindDecor(41), nullptr);
    // Start positions are no decoration either.
    EXPECT_EQ(dealer.GetLevel()->FindDecor(0), nullptr);
}

TEST_F(BattleSetUpTest, TheResidentPicturesModelsAndSpritesStayLoadedAndHiddenUntilTheRelease)
{
    WriteStage(Stage());
    SetUpDealer& dealer = Build(nullptr);
    QXVObject* pHolder = dealer.Environment()->GetVObject();
    ASSERT_NE(pHolder, nullptr);
    EXPECT_EQ(pHolder->m_nChild, 21);
    for (QXGameObj2* pChild = pHolder->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext) {
        const auto* pVisual = dynamic_cast<QXVObject*>(pChild);
        ASSERT_NE(pVisual, nullptr);
        EXPECT_EQ(pVisual->GetHideTime(), -1) << pChild->m_ID;
    }
    EXPECT_EQ(Holders(g_pOM->ObjSlotBgr(), kResidentPicture), 1u);
    for (int32_t nModel : kResidentModels)
        EXPECT_EQ(Holders(g_pOM->ObjSlotObs3(), nModel), 1u) << nModel;
    for (int32_t nSprite : kResidentSprites)
        EXPECT_EQ(Holders(g_pOM->ObjSlotObs2(), nSprite), nSprite == 231 ? 2u : 1u) << nSprite;

    dealer.Terminate();
    m_pDealer.reset();
    EXPECT_EQ(Holders(g_pOM->ObjSlotBgr(), kResidentPicture), 0u);
    EXPECT_EQ(Holders(g_pOM->ObjSlotObs3(), 331), 0u);
    EXPECT_EQ(Holders(g_pOM->ObjSlotObs2(), 231), 0u);
}

}  // namespace

namespace {

// Stage, arrangement and test-battle data that do not hold up, each fed to a battle job: the job
// ends in an error that names the fault, and no world, camera, light, menu or job of the battle
// that never began is left behind.
TEST_F(BattleSetUpTest, BadStagesEndInAClearErrorAndLeaveNoBattleBehind)
{
    datagen::FieldActor stranger;
    stranger.nActorID = 5;
    stranger.nCharID = 999;  // no such character
    struct Case {
        const char* szName;
        std::function<void(datagen::FieldDesc&)> Damage;
        int32_t nGroup;
        const char* szError;
        size_t nCut = 0;  // the stage file cut to this many bytes; 0 whole
    };
    const Case cases[] = {
        {"stage actor of an unknown character", [&](datagen::FieldDesc& a_rStage) { a_rStage.Actors = {stranger}; }, -1,
         "pChrParam != NULL"},
        {"group of an unknown character", [](datagen::FieldDesc&) {}, 8, "pChrParam != NULL"},
        {"more actors than the table holds",
         [](datagen::FieldDesc& a_rStage) {
             for (int32_t i = 0; i < QX_BTL_MAX_ACTOR; ++i) {
                 datagen::FieldActor actor;
                 actor.nActorID = i;
                 actor.nCharID = 3;
                 a_rStage.Actors.push_back(actor);
             }
         },
         -1, "m_nActors <= QX_BTL_MAX_ACTOR"},
        {"a level that does not exist", [](datagen::FieldDesc& a_rStage) { a_rStage.nLevelID = kMissingMap; }, -1,
         "File Open Error"},
        {"fog density 40", [](datagen::FieldDesc& a_rStage) { a_rStage.nFogDensity = 40; }, -1,
         "m_BtlInfo.FogDensity >= 0 && m_BtlInfo.FogDensity < 40"},
        {"fog density 1000", [](datagen::FieldDesc& a_rStage) { a_rStage.nFogDensity = 1000; }, -1,
         "m_BtlInfo.FogDensity >= 0 && m_BtlInfo.FogDensity < 40"},
        {"a stage cut inside its start positions", [](datagen::FieldDesc&) {}, -1,
         "The object count does not fit the file", datagen::FIELD_HEADER_SIZE + 40},
    };
    datagen::WriteDataFile(Root(), datagen::MONSTER_GROUP_FILE, 8,
                           datagen::EncodeMonsterGroup({3, 999, -1, -1, -1, -1, -1, -1}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        datagen::FieldDesc stage = Stage();
        c.Damage(stage);
        std::vector<uint8_t> bytes = datagen::EncodeField(stage);
        if (c.nCut != 0)
            bytes.resize(c.nCut);
        datagen::WriteDataFile(Root(), datagen::FIELD_FILE, kStage, bytes);
        std::string strError;
        try {
            QXBattleJobEntry(kStage, Param(-1, c.nGroup).release());
        } catch (const std::exception& e) {
            strError = e.what();
        }
        EXPECT_NE(strError.find(c.szError), std::string::npos) << strError;
        ExpectNoBattleLeft();
    }
}

// Faults that end the game: the box names them and the process ends.
TEST_F(BattleSetUpTest, BadStagesThatEndTheGameNameTheirFault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    datagen::FieldActor odd;
    odd.nActorID = 5;
    odd.nCharID = 3;
    odd.Block[2] = 3;  // team word 3: no side
    datagen::FieldDesc stage = Stage();
    stage.Actors = {odd};
    WriteStage(stage);
    EXPECT_EXIT(QXBattleJobEntry(kStage, Param(-1, -1).release()), testing::ExitedWithCode(1),
                "Unknown Actor Team Type \\[ 3 \\]");

    // A test battle naming a party file that does not exist, or a monster group out of range.
    WriteStage(Stage());
    datagen::WriteDataFile(Root(), datagen::AFFECT_FILE, 0, datagen::EncodeAffectFile(55, datagen::DEMO_ROOM_MAP, -1));
    EXPECT_EXIT(QXBattleTestJobEntry(kStage, nullptr), testing::ExitedWithCode(1), "Pat.0055.pat. Fiile Open Error");
    datagen::WriteDataFile(Root(), datagen::AFFECT_FILE, 0,
                           datagen::EncodeAffectFile(kParty, datagen::DEMO_ROOM_MAP, -7));
    EXPECT_EXIT(QXBattleTestJobEntry(kStage, nullptr), testing::ExitedWithCode(1), "Mon.-007.mon");
}

}  // namespace
