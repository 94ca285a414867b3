// The timedemo: the demo's battle replayed frame by frame through the Direct3D driver on an offscreen window,
// each frame as the battle's loop makes it (one tick of the battle job, the scene queued through the
// controller's tree, sorted and drawn, the interface pass, then the driver waits for its work) and
// timed on the wall clock, the rasteriser's threads included. The game runs under its job clock, as
// the battle job runs it, and that clock steps one tick a frame, so whatever keeps its pace (the
// movies) plays over as many frames as in the game. The counters give the frames' average,
// 99th percentile and longest time in milliseconds and the share of the 33 ms tick the average uses.
// Beside it in the same run (bench/support/SideBySide.h), the baseline: the scene draws of the battle
// as it stands, queued once more (not timed) and made directly in queue order with the same world
// and camera, no tick, tree, sort or interface.
//
// Where a frame goes, per frame on average, each part drawn again after the frame it belongs to
// and waited for: tick_ms (the tick inside the timed frame), scene_ms (the scene pass: the tree
// queued, sorted and drawn), interface_ms (the interface pass) and markers_ms (the draws of the
// move-range and reach areas, the marks over the heads and the shadows alone, made directly), with
// the draws each makes (draws, interface_draws, marker_draws).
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
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Engine/Startup/QXModeFrame.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "bench/support/OffscreenDriver.h"
#include "bench/support/OffscreenEngine.h"
#include "bench/support/SideBySide.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/FakeGameClock.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kTickSeconds = 0.033;  // the battle job's tick
constexpr uint64_t kTickMilliseconds = 33;
constexpr int kDefaultFrames = 300;  // ten seconds of battle

OffscreenDriver* g_pDriver = nullptr;

// What the replayed battle is started with, as a field's encounter starts it: the stage, and the
// monster group the encounter brings. The party is the one the engine's start-up loads.
struct TimedemoBattle {
    int32_t nStage;
    int32_t nGroup;
};

// Writes the demo data set under a_Root; its encounter's battle is the one replayed.
TimedemoBattle WriteBattleData(const std::filesystem::path& a_Root)
{
    datagen::WriteDemoData(a_Root);
    return {datagen::DEMO_BATTLE_STAGE, datagen::DEMO_MONSTER_GROUP};
}

// The objects that mark the battle on its floor and over its characters: the models of the move
// range and the reach areas, the marks over the heads and the shadows under the feet.
std::vector<QXVObject*> Markers(QXBtlDealer* a_pDealer)
{
    std::vector<QXVObject*> markers;
    const auto add = [&](QXVObject* a_pObject) {
        if (a_pObject != nullptr)
            markers.push_back(a_pObject);
    };
    if (const QXBLevel* pLevel = a_pDealer->GetLevel(); pLevel != nullptr)
        for (int32_t i = 0; i < pLevel->GetRangeCount(); ++i)
            add(pLevel->GetRange(i).pMarker.get());
    for (int32_t i = 1; i < a_pDealer->GetActorCount(); ++i) {
        const QXBChr* pChr = a_pDealer->FindActor(i);
        if (pChr == nullptr)
            continue;
        add(pChr->GetTurnIcon());
        add(pChr->GetFriendlyIcon());
        add(pChr->GetEnemyIcon());
        add(pChr->GetShadow());
    }
    return markers;
}

// Hides the objects with their subtrees while it lives; each keeps the hide time it had.
class HiddenObjects {
public:
    explicit HiddenObjects(const std::vector<QXVObject*>& a_Objects)
    {
        for (QXVObject* pObject : a_Objects)
            Hide(pObject);
    }
    ~HiddenObjects()
    {
        for (const auto& [pObject, nHideTime] : m_Kept)
            pObject->SetHideTime(nHideTime);
    }
    HiddenObjects(const HiddenObjects&) = delete;
    HiddenObjects& operator=(const HiddenObjects&) = delete;

private:
    void Hide(QXVObject* a_pObject)
    {
        m_Kept.emplace_back(a_pObject, a_pObject->GetHideTime());
        a_pObject->SetHideTime(-1);
        // A visual object's children are visual objects.
        for (QXGameObj2* pChild = a_pObject->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext)
            Hide(static_cast<QXVObject*>(pChild));
    }

    std::vector<std::pair<QXVObject*, int32_t>> m_Kept;
};

// What tells one queued draw from another: its list, buffers or vertices, range, texture, blend
// and model matrix.
std::string DrawKey(bool a_bBlended, const RENDERINFO& a_rDraw)
{
    std::string strKey(1, a_bBlended ? 'b' : 'o');
    const auto append = [&](const auto& a_rValue) {
        strKey.append(reinterpret_cast<const char*>(&a_rValue), sizeof(a_rValue));
    };
    append(a_rDraw.vertexbuffer);
    append(a_rDraw.indexbuffer);
    append(a_rDraw.vertices);
    append(a_rDraw.start);
    append(a_rDraw.count);
    append(a_rDraw.texture);
    append(a_rDraw.blend);
    append(a_rDraw.matrix.m);
    return strKey;
}

// The queued draws made directly in queue order, opaque then blended.
void DrawDirectly(const std::vector<std::pair<bool, const RENDERINFO*>>& a_Draws)
{
    ORVEL* pOrvel = gOrvel;
    for (const bool bBlended : {false, true}) {
        for (const auto& [bList, pDraw] : a_Draws) {
            if (bList != bBlended)
                continue;
            const bool bRaw = pDraw->vertexbuffer == ~0u;
            if (bBlended)
                bRaw ? ORVDrawBlendRawEntry(pOrvel, *pDraw) : ORVDrawBlendMeshEntry(pOrvel, *pDraw);
            else
                bRaw ? ORVDrawRawEntry(pOrvel, *pDraw) : ORVDrawMeshEntry(pOrvel, *pDraw);
        }
    }
}

// Every draw queued now, in queue order.
std::vector<std::pair<bool, const RENDERINFO*>> QueuedDraws()
{
    std::vector<std::pair<bool, const RENDERINFO*>> draws;
    for (const bool bBlended : {false, true})
        for (unsigned int i = 0; i < ORVGetQueuedRenderCount(bBlended); ++i)
            draws.emplace_back(bBlended, ORVGetQueuedRender(bBlended, i));
    return draws;
}

// Seconds and draws of the parts of one frame.
struct FrameParts {
    double fScene = 0, fInterface = 0, fMarkers = 0;
    unsigned int nInterfaceDraws = 0, nMarkerDraws = 0;
};

// The player's side of the replay: whenever a member's input is awaited, the member strikes every
// enemy still standing with its first ability, as the command list and the targeting would give it.
void StrikeWhenAsked(QXBtlDealer* a_pDealer)
{
    QXBChr* pStriker = a_pDealer->GetCurActor();
    if (a_pDealer->GetState() != QXBS_PLAYER || a_pDealer->HasPendingState() || pStriker == nullptr)
        return;
    QXCommandWorkInfo& rCmd = a_pDealer->GetCommand();
    rCmd = QXCommandWorkInfo();
    rCmd.Type = QXCWT_ACT;
    rCmd.Key = rCmd.BaseKey = pStriker->GetChrParam().m_Ability[0];
    for (int32_t i = 1; i < a_pDealer->GetActorCount(); ++i) {
        QXBChr* pChr = a_pDealer->FindActor(i);
        if (pChr == nullptr || !pChr->IsAlive() || pChr == pStriker)
            continue;
        if (pChr->GetTeam() == QXBT_ENEMY)
            rCmd.Target[rCmd.nTarget++] = pChr->GetSerial();
        else
            rCmd.Friendly[rCmd.nFriendly++] = pChr->GetSerial();
    }
    rCmd.Point = pStriker->GetLocation();
    rCmd.Dir = pStriker->GetDirection();
    a_pDealer->SetCommandReady();
}

class BattleScene {
public:
    BattleScene() : m_Set(WriteBattleData(m_Data.Path())), m_Engine(*g_pDriver, kWidth, kHeight, m_Data.Path())
    {
        ClearFreeRun();
        Start();
    }
    ~BattleScene()
    {
        m_Battle.Term();
        SetFreeRun();
    }

    // The battle again from its start once it has ended, so that any number of frames can be replayed.
    void RestartWhenEnded()
    {
        if (m_Battle.GetDealer()->IsFinished() == 0)
            return;
        m_Battle.Term();
        // The field or the title the ended battle asked for is not started.
        int32_t nJob = 0;
        int32_t nValue = 0;
        void* pParam = nullptr;
        if (g_JobManager.HasNextJob() != 0) {
            g_JobManager.TakeNextJob(&nJob, &nValue, &pParam);
            if (nJob == 31)
                delete static_cast<QXFieldParam*>(pParam);
        }
        Start();
        ++m_nBattles;
    }
    int Battles() const { return m_nBattles; }
    // Seconds the ticks of the timed frames took.
    double TickTime() const { return m_fTickTime; }
    BattleScene(const BattleScene&) = delete;
    BattleScene& operator=(const BattleScene&) = delete;

    // The battle's frame as its loop makes it, one tick a frame, less the clock and the message pump.
    void Frame()
    {
        QXBtlDealer* pDealer = m_Battle.GetDealer();
        StrikeWhenAsked(pDealer);
        ClearScreen();
        ORVClearRender();
        m_Clock.Step(kTickMilliseconds);
        m_fTickTime += TimeOf([&] { m_Battle.Tick(); });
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
        ClearScreen();
        ApplyView();
        DrawDirectly(QueuedDraws());
        ORVClearRender();
        PresentScreen();
        g_pDriver->Finish();
        LeaveAsTheLoop();
    }

    // The parts of the frame drawn last, each drawn again and waited for: the scene pass, the
    // interface pass, and the markers' draws alone (those the scene loses when they are hidden).
    FrameParts Parts()
    {
        QXBtlDealer* pDealer = m_Battle.GetDealer();
        FrameParts parts;
        Prepare();
        parts.fScene = TimeOf([&] {
            QXDrawScenePass(pDealer);
            g_pDriver->Finish();
        });
        parts.fInterface = TimeOf([&] {
            QXDrawInterfacePass();
            g_pDriver->Finish();
        });
        parts.nInterfaceDraws = ORVGetQueuedRenderCount(false) + ORVGetQueuedRenderCount(true);

        std::multiset<std::string> withoutMarkers;
        const std::vector<QXVObject*> markers = Markers(pDealer);
        {
            const HiddenObjects hidden(markers);
            ORVClearRender();
            pDealer->RenderTree();
            for (const auto& [bBlended, pDraw] : QueuedDraws())
                withoutMarkers.insert(DrawKey(bBlended, *pDraw));
        }
        ORVClearRender();
        pDealer->RenderTree();
        std::vector<std::pair<bool, const RENDERINFO*>> markerDraws;
        for (const auto& draw : QueuedDraws()) {
            const auto found = withoutMarkers.find(DrawKey(draw.first, *draw.second));
            if (found != withoutMarkers.end())
                withoutMarkers.erase(found);
            else
                markerDraws.push_back(draw);
        }
        parts.nMarkerDraws = static_cast<unsigned int>(markerDraws.size());
        Prepare();
        ApplyView();
        parts.fMarkers = TimeOf([&] {
            DrawDirectly(markerDraws);
            g_pDriver->Finish();
        });
        ORVClearRender();
        LeaveAsTheLoop();
        return parts;
    }

private:
    // A cleared screen with the driver's work done, as a frame begins.
    static void Prepare()
    {
        ClearScreen();
        ORVClearRender();
        g_pDriver->Finish();
    }
    // The model-view as a frame's interface pass leaves it for the next frame, whose scene the
    // objects queue under it: the view is applied only when the queue is drawn.
    static void LeaveAsTheLoop()
    {
        gOrvel->orvMatrixMode(GL_MODELVIEW);
        gOrvel->orvLoadIdentity();
    }
    // The world and camera of the scene pass, for draws made directly.
    static void ApplyView()
    {
        gOrvel->orvColor3f(1, 1, 1);
        g_pWorld->Apply();
        g_pCamera->Apply();
    }

    void Start()
    {
        auto pParam = std::make_unique<QXBattleParam>();
        pParam->nType = QXBPT_FIELD;
        pParam->MapID = -1;  // the stage's own map
        pParam->nMonsterGroup = m_Set.nGroup;
        pParam->nFromField = datagen::DEMO_FIELD;
        m_Battle.Init(m_Set.nStage, std::move(pParam));
    }

    FakeGameClock m_Clock{0};
    TempDir m_Data;
    TimedemoBattle m_Set;
    OffscreenEngine m_Engine;
    QXBattle m_Battle;
    int m_nBattles = 1;
    double m_fTickTime = 0;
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
    FrameParts total;
    // A battle that has ended starts again, untimed, before the next frame.
    SideBySide(
        a_rState,
        [&] {
            scene.RestartWhenEnded();
            const double fTime = TimeOf([&] { scene.Frame(); });
            frames.push_back(fTime);
            const FrameParts parts = scene.Parts();
            total.fScene += parts.fScene;
            total.fInterface += parts.fInterface;
            total.fMarkers += parts.fMarkers;
            total.nInterfaceDraws += parts.nInterfaceDraws;
            total.nMarkerDraws += parts.nMarkerDraws;
            return fTime;
        },
        [&] {
            scene.RestartWhenEnded();
            fDraws += scene.Queue();
            return TimeOf([&] { scene.Direct(); });
        },
        "direct");
    double fTotal = 0;
    for (const double fTime : frames)
        fTotal += fTime;
    const double fAverage = fTotal / static_cast<double>(frames.size());
    a_rState.counters["avg_ms"] = fAverage * 1e3;
    a_rState.counters["p99_ms"] = Percentile(frames, 0.99) * 1e3;
    a_rState.counters["max_ms"] = *std::max_element(frames.begin(), frames.end()) * 1e3;
    a_rState.counters["tick_share"] = fAverage / kTickSeconds;
    const auto perFrame = [&](double a_fTotal) { return a_fTotal / static_cast<double>(frames.size()); };
    a_rState.counters["draws"] = perFrame(fDraws);
    a_rState.counters["tick_ms"] = perFrame(scene.TickTime()) * 1e3;
    a_rState.counters["scene_ms"] = perFrame(total.fScene) * 1e3;
    a_rState.counters["interface_ms"] = perFrame(total.fInterface) * 1e3;
    a_rState.counters["markers_ms"] = perFrame(total.fMarkers) * 1e3;
    a_rState.counters["interface_draws"] = perFrame(total.nInterfaceDraws);
    a_rState.counters["marker_draws"] = perFrame(total.nMarkerDraws);
    a_rState.counters["battles"] = scene.Battles();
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
    return 0;
}
