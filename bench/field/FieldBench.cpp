// One field frame on the demo field (the room, the player and its shadow) through the Direct3D
// driver on an offscreen window: the dealer's tick, the scene queued through the dealer's tree,
// sorted and drawn, and the interface pass, then the driver waits for its work. Beside it in the
// same run (bench/support/SideBySide.h), the baseline: the same scene draws, captured once from
// the queue, made directly in queue order with the same world and camera, no tick, tree or sort.
// Times are per frame on the wall clock, the rasteriser's threads included.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "bench/support/OffscreenDriver.h"
#include "bench/support/OffscreenEngine.h"
#include "bench/support/SideBySide.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

OffscreenDriver* g_pDriver = nullptr;

// The scene's draws of one frame, copied out of the queue with the lights they name.
struct CapturedDraw {
    RENDERINFO info;
    bool bBlended;
};

class FieldScene {
public:
    FieldScene()
    {
        datagen::WriteDemoData(m_Data.Path());
        m_Engine.emplace(*g_pDriver, kWidth, kHeight, m_Data.Path());
        // Without a parameter: no automatic save.
        m_Field.Init(datagen::DEMO_FIELD, nullptr);
        for (int i = 0; i < 3; ++i)
            m_Field.Tick();
        Capture();
    }
    ~FieldScene() { m_Field.Term(); }
    FieldScene(const FieldScene&) = delete;
    FieldScene& operator=(const FieldScene&) = delete;

    // The field's frame as its loop makes it, less the clock and the message pump.
    void Frame()
    {
        ClearScreen();
        ORVClearRender();
        m_Field.Tick();
        m_Field.Draw();
        PresentScreen();
        g_pDriver->Finish();
    }

    // The captured draws made directly.
    void Direct()
    {
        ORVEL* pOrvel = gOrvel;
        ClearScreen();
        pOrvel->orvColor3f(1, 1, 1);
        g_pWorld->Apply();
        g_pCamera->Apply();
        for (const CapturedDraw& draw : m_Draws) {
            const bool bRaw = draw.info.vertexbuffer == ~0u;
            if (draw.bBlended)
                bRaw ? ORVDrawBlendRawEntry(pOrvel, draw.info) : ORVDrawBlendMeshEntry(pOrvel, draw.info);
            else
                bRaw ? ORVDrawRawEntry(pOrvel, draw.info) : ORVDrawMeshEntry(pOrvel, draw.info);
        }
        PresentScreen();
        g_pDriver->Finish();
    }

    size_t DrawCount() const { return m_Draws.size(); }

private:
    void Capture()
    {
        ORVClearRender();
        m_Field.GetDealer()->RenderTree();
        for (const bool bBlended : {false, true}) {
            for (unsigned int i = 0; i < ORVGetQueuedRenderCount(bBlended); ++i)
                m_Draws.push_back({*ORVGetQueuedRender(bBlended, i), bBlended});
        }
        // The lights live in the queue until it is cleared: each draw keeps a copy of its own.
        m_Lights.resize(m_Draws.size());
        for (size_t i = 0; i < m_Draws.size(); ++i) {
            if (m_Draws[i].info.lights != nullptr) {
                m_Lights[i] = *m_Draws[i].info.lights;
                m_Draws[i].info.lights = &m_Lights[i];
            }
        }
        ORVClearRender();
    }

    TempDir m_Data;
    std::optional<OffscreenEngine> m_Engine;
    QXField m_Field;
    std::vector<CapturedDraw> m_Draws;
    std::vector<ORVRenderLights> m_Lights;
};

void BM_FieldFrameBesideDirectDraws(benchmark::State& a_rState)
{
    FieldScene scene;
    SideBySide(
        a_rState, [&] { return TimeOf([&] { scene.Frame(); }); }, [&] { return TimeOf([&] { scene.Direct(); }); },
        "direct");
    a_rState.counters["draws"] = static_cast<double>(scene.DrawCount());
}
BENCHMARK(BM_FieldFrameBesideDirectDraws)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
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
