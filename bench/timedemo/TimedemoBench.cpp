// The timedemo: a battle replayed frame by frame through the Direct3D driver on an offscreen window,
// each frame as the battle's loop makes it (one tick of the battle job, the scene queued through the
// controller's tree, sorted and drawn, the interface pass, then the driver waits for its work) and
// timed on the wall clock, the rasteriser's threads included. The counters give the frames' average,
// 99th percentile and longest time in milliseconds and the share of the 33 ms tick the average uses.
// Beside it in the same run (bench/support/SideBySide.h), the baseline: the scene draws of the battle
// as it stands, queued once more (not timed) and made directly in queue order with the same world
// and camera, no tick, tree, sort or interface.
//
//     SDL_VIDEODRIVER=offscreen build/bench/timedemo_bench [--frames=N] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Engine/Startup/QXModeFrame.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "bench/support/OffscreenDriver.h"
#include "bench/support/OffscreenEngine.h"
#include "bench/support/SideBySide.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Battle/ArrangeWriter.h"
#include "tools/datagen/lib/Demo/DemoModels.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"
#include "tools/datagen/lib/Demo/DemoSprites.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/PlayBookWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Media/PictureWriter.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"
#include "tools/datagen/lib/Tables/PlanWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kTickSeconds = 0.033;  // the battle job's tick
constexpr int kDefaultFrames = 300;     // ten seconds of battle

OffscreenDriver* g_pDriver = nullptr;
bool g_bEndedEarly = false;  // the program then ends in failure

// What the replayed battle is started with, as a field's encounter starts it: the stage, and the
// monster group the encounter brings. The party is the one the engine's start-up loads.
struct TimedemoBattle {
    int32_t nStage;
    int32_t nGroup;
};

// Writes the data set of the replayed battle under a_Root: the demo data set, and on the demo room
// a stage with three friendly and two enemy start positions, one fixed camera, a light and fog, the
// battle's resident pictures, models and sprites, the party's fighting figure and a group of two
// enemies.
TimedemoBattle WriteBattleData(const std::filesystem::path& a_Root)
{
    constexpr int32_t kStage = 90;
    constexpr int32_t kPlayBook = 90;
    constexpr int32_t kGroup = 6;
    constexpr int32_t kFogColors = 12;
    constexpr int32_t kFightFigure = 60;
    datagen::WriteDemoData(a_Root);

    datagen::Picture picture;
    picture.nWidth = 8;
    picture.nHeight = 8;
    picture.Pixels.assign(8 * 8 * 3, 90);
    datagen::WriteDataFile(a_Root, datagen::BGR_FILE, 44,
                           datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, datagen::WriteBmp(picture)));
    const auto box = datagen::WriteModel(datagen::DemoBoxModel());
    for (int32_t nModel : {331, 335, 337, 338, 347, 348, 349, 350})  // range areas and marks
        datagen::WriteDataFile(a_Root, datagen::MODEL_FILE, nModel, box);
    const auto sprite = datagen::EncodeObs(datagen::DemoMarkerSet());
    for (int32_t nSprite = 194; nSprite <= 231; ++nSprite)
        datagen::WriteDataFile(a_Root, datagen::OBS_FILE, nSprite, sprite);

    // Battle costumes 1 and 2: the demo figure with the acts of a fight.
    datagen::WriteDataFile(
        a_Root, datagen::MODEL_FILE, kFightFigure,
        datagen::WriteModel(datagen::HumanoidModel({0, 2, 3, 4, 11, 100, 101, 102}, datagen::DEMO_FIGURE_ANIM, -1)));
    datagen::WriteDataFile(
        a_Root, datagen::MODEL_TABLE_FILE, datagen::DEMO_MODEL_TABLE,
        datagen::EncodeModelTable({{0, datagen::DEMO_FIGURE_MODEL}, {1, kFightFigure}, {2, kFightFigure}}));
    datagen::WriteDataFile(a_Root, datagen::MONSTER_GROUP_FILE, kGroup,
                           datagen::EncodeMonsterGroup({3, 4, -1, -1, -1, -1, -1, -1}));
    std::array<datagen::ColorEntry, 8> colors{};
    colors[0].Color = {128, 64, 32};
    datagen::WriteDataFile(a_Root, datagen::WINDI_DATA_FILE, kFogColors, datagen::EncodeWinDiData(colors));

    datagen::WriteDataFile(a_Root, datagen::PLAY_BOOK_FILE, kPlayBook, datagen::EncodePlayBook({{1, "stage"}}));
    datagen::FieldDesc stage;
    stage.nLevelID = datagen::DEMO_ROOM_MAP;
    stage.nPlayBookID = kPlayBook;
    stage.nFogColor = kFogColors;
    stage.nFogDensity = 10;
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
    datagen::FieldLight light;
    light.nID = 1;
    light.Position = {0, 0, 140, 1};
    light.fFar = 600;
    stage.Lights = {light};
    stage.Plans = datagen::AssemblePlans("plan 0\n");
    datagen::WriteDataFile(a_Root, datagen::FIELD_FILE, kStage, datagen::EncodeField(stage));
    return {kStage, kGroup};
}

class BattleScene {
public:
    BattleScene() : m_Set(WriteBattleData(m_Data.Path())), m_Engine(*g_pDriver, kWidth, kHeight, m_Data.Path())
    {
        auto pParam = std::make_unique<QXBattleParam>();
        pParam->nType = QXBPT_FIELD;
        pParam->MapID = -1;  // the stage's own map
        pParam->nMonsterGroup = m_Set.nGroup;
        m_Battle.Init(m_Set.nStage, std::move(pParam));
    }
    ~BattleScene() { m_Battle.Term(); }
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    // The battle's frame as its loop makes it, one tick a frame, less the clock and the message pump.
    void Frame()
    {
        QXBtlDealer* pDealer = m_Battle.GetDealer();
        ClearScreen();
        ORVClearRender();
        m_Battle.Tick();
        QXDrawModeScene(pDealer);
        pDealer->AfterFrame();
        PresentScreen();
        g_pDriver->Finish();
    }

    // Queues the scene draws of the battle as it stands; answers their number.
    unsigned int Queue()
    {
        ORVClearRender();
        m_Battle.GetDealer()->RenderTree();
        return ORVGetQueuedRenderCount(false) + ORVGetQueuedRenderCount(true);
    }

    // The queued draws made directly in queue order, opaque then blended; the queue is emptied.
    void Direct()
    {
        ORVEL* pOrvel = gOrvel;
        ClearScreen();
        pOrvel->orvColor3f(1, 1, 1);
        g_pWorld->Apply();
        g_pCamera->Apply();
        for (const bool bBlended : {false, true}) {
            for (unsigned int i = 0; i < ORVGetQueuedRenderCount(bBlended); ++i) {
                const RENDERINFO& draw = *ORVGetQueuedRender(bBlended, i);
                const bool bRaw = draw.vertexbuffer == ~0u;
                if (bBlended)
                    bRaw ? ORVDrawBlendRawEntry(pOrvel, draw) : ORVDrawBlendMeshEntry(pOrvel, draw);
                else
                    bRaw ? ORVDrawRawEntry(pOrvel, draw) : ORVDrawMeshEntry(pOrvel, draw);
            }
        }
        ORVClearRender();
        PresentScreen();
        g_pDriver->Finish();
    }

    bool Finished() const { return m_Battle.GetDealer()->IsFinished() != 0; }

private:
    TempDir m_Data;
    TimedemoBattle m_Set;
    OffscreenEngine m_Engine;
    QXBattle m_Battle;
};

// The a_fShare-th part of the sorted times (nearest rank).
double Percentile(std::vector<double> a_Times, double a_fShare)
{
    if (a_Times.empty())
        return 0;
    std::sort(a_Times.begin(), a_Times.end());
    const auto nRank = static_cast<size_t>(std::ceil(a_fShare * static_cast<double>(a_Times.size())));
    return a_Times[std::clamp<size_t>(nRank, 1, a_Times.size()) - 1];
}

void BM_BattleFramesBesideDirectDraws(benchmark::State& a_rState)
{
    BattleScene scene;
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(a_rState.max_iterations));
    double fDraws = 0;
    // A battle that ends before its last frame is not ticked on: the loop runs out doing nothing.
    SideBySide(
        a_rState,
        [&] {
            if (scene.Finished())
                return 0.0;
            const double fTime = TimeOf([&] { scene.Frame(); });
            frames.push_back(fTime);
            return fTime;
        },
        [&] {
            if (scene.Finished())
                return 0.0;
            fDraws += scene.Queue();
            return TimeOf([&] { scene.Direct(); });
        },
        "direct");
    if (frames.size() < static_cast<size_t>(a_rState.iterations())) {
        a_rState.SkipWithError(("the battle ended after " + std::to_string(frames.size()) + " frames").c_str());
        g_bEndedEarly = true;
        return;
    }
    double fTotal = 0;
    for (const double fTime : frames)
        fTotal += fTime;
    const double fAverage = fTotal / static_cast<double>(frames.size());
    a_rState.counters["avg_ms"] = fAverage * 1e3;
    a_rState.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    a_rState.counters["max_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
    a_rState.counters["tick_share"] = fAverage / kTickSeconds;
    a_rState.counters["draws"] = fDraws / static_cast<double>(frames.size());
}

// Takes --frames=N out of the arguments; answers N, or the default when it is not given. A value
// that is not a whole number above zero is refused.
int TakeFrames(int* a_pArgc, char** a_ppArgv)
{
    constexpr const char* kFlag = "--frames=";
    int nFrames = kDefaultFrames;
    int nKept = 1;
    for (int i = 1; i < *a_pArgc; ++i) {
        if (std::strncmp(a_ppArgv[i], kFlag, std::strlen(kFlag)) != 0) {
            a_ppArgv[nKept++] = a_ppArgv[i];
            continue;
        }
        const char* pValue = a_ppArgv[i] + std::strlen(kFlag);
        char* pEnd = nullptr;
        const long nValue = std::strtol(pValue, &pEnd, 10);
        if (pEnd == pValue || *pEnd != '\0' || nValue < 1 || nValue > 1000000)
            return -1;
        nFrames = static_cast<int>(nValue);
    }
    *a_pArgc = nKept;
    return nFrames;
}

}  // namespace

int main(int argc, char** argv)
{
    const int nFrames = TakeFrames(&argc, argv);
    if (nFrames < 1) {
        std::fprintf(stderr, "--frames takes a whole number from 1 to 1000000\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RegisterBenchmark("BM_BattleFramesBesideDirectDraws", BM_BattleFramesBesideDirectDraws)
        ->Iterations(nFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    try {
        OffscreenDriver driver(kWidth, kHeight);
        g_pDriver = &driver;
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return g_bEndedEarly ? 1 : 0;
}
