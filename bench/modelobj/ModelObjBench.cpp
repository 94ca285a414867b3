// CPU time of one frame (the time per iteration, in ms) of 30 skinned figures against the recording renderer: each plays an act
// of the humanoid animation, changes act now and then (so blends run), carries a secondary-motion
// description with the dynamic option on, ticks once and is posed, skinned and queued. The
// baseline queues the same 30 figures' submeshes from vertex buffers filled with the bind pose,
// without posing, blending, skinning or dynamics.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/TempDir.h"
#include "tools/datagen/lib/Models/AniWriter.h"
#include "tools/datagen/lib/Models/ModelWriter.h"

namespace {

constexpr int kFigures = 30;
// This number has to match the model file the workspace writes, 0001.3do, just as kAnim matches
// 0001.ani.
constexpr int kModel = 1;
constexpr uint32_t kAnim = 1;

// Creates the parent folders first, because fopen in write mode does not make them. An existing
// file is replaced.
void WriteFile(const std::filesystem::path& a_Path, const std::vector<uint8_t>& a_Bytes)
{
    std::filesystem::create_directories(a_Path.parent_path());
    FILE* pFile = std::fopen(a_Path.c_str(), "wb");
    std::fwrite(a_Bytes.data(), 1, a_Bytes.size(), pFile);
    std::fclose(pFile);
}

// The humanoid with a springy tail on its head's box (vertices 16 to 23).
datagen::ModelFile FigureWithDynamics()
{
    // Acts 100 and 101 are the two that the workspace and the skinning benchmark switch between,
    // so these numbers must change together.
    datagen::ModelFile file = datagen::HumanoidModel({100, 101}, kAnim, -1);
    datagen::ModelDynamics dyn;
    dyn.nKind = 1;
    const float fMass = 1.0f, fStiff = 0.5f, fStep = 0.1f, fDamp = 0.9f;
    for (int16_t v = 16; v < 24; ++v) {
        // Zero-filled, so the bytes not set below stay 0. The mass goes in as a float at byte 28
        // and the vertex number as 16 bits at byte 32.
        std::array<uint8_t, 36> record{};
        std::memcpy(&record[28], &fMass, 4);
        std::memcpy(&record[32], &v, 2);
        dyn.Vertices.push_back(record);
        // Pairs the record's position with its mesh vertex: v = 16 gives {0, 16} and v = 23 gives
        // {7, 23}.
        dyn.Indices.push_back({static_cast<int16_t>(v - 16), v});
    }
    // The parameters are stored as 32-bit words, so the floats' bits are copied unchanged rather
    // than converted to integers.
    uint32_t words[3];
    std::memcpy(&words[0], &fStiff, 4);
    std::memcpy(&words[1], &fStep, 4);
    std::memcpy(&words[2], &fDamp, 4);
    dyn.Params = {words[0], words[1], words[2]};
    file.Dynamics = {dyn};
    return file;
}

// Holds the globals both benchmarks run on. The library may call a benchmark function several
// times while it settles the iteration count, so each construction must be fully undone by the
// destructor. The temporary folder is declared first and therefore removed last.
struct Workspace {
    TempDir temp;
    RecordingOrvel orvel;
    std::vector<std::unique_ptr<QXObs3>> figures;

    Workspace()
    {
        ORVSetRoots("", (temp.Path().string() + "/").c_str());
        WriteFile(temp.Path() / "Ainim/0001.ani", datagen::WriteAni(datagen::HumanoidAni(4, 8, 0.8f)));
        WriteFile(temp.Path() / "3dOBS/0001.3do", datagen::WriteModel(FigureWithDynamics()));
        gOrvel = &orvel;
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 10);
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 10);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
        SetDynamicMode(1);
        // Spreads the figures out so they don't move in step: even ones start in act 100, odd ones
        // in 101, and figure i is advanced i ticks, from 0 for the first to 29 for the last.
        for (int i = 0; i < kFigures; ++i) {
            figures.push_back(std::make_unique<QXObs3>(kModel, nullptr));
            figures.back()->SetAct(100 + i % 2);
            for (int f = 0; f < i; ++f)
                figures.back()->ProcessAct();
        }
    }
    // Undoes the set-up from the users down: figures go before the slots, and the slots before
    // their manager. gOrvel is reset here because it points at a member that is about to die.
    ~Workspace()
    {
        figures.clear();
        g_pOM->DestroyObjSlotObs3();
        g_pOM->DestroyObjSlotBoneAnim();
        g_pOM->DestroyObjSlotTexture();
        DestroyObjManager();
        SetDynamicMode(0);
        ORVClearRender();
        gOrvel = nullptr;
        ORVOffFile();
    }
};

void BM_SkinnedFiguresWithActsAndDynamics(benchmark::State& a_rState)
{
    // Built before the loop, so writing files and loading models stay out of the measured time.
    Workspace work;
    int nTick = 0;
    for (auto _ : a_rState) {
        // Calls and queue entries would otherwise pile up over the iterations, and later frames
        // would cost more than earlier ones.
        work.orvel.ClearCalls();
        ORVClearRender();
        work.orvel.orvMatrixMode(GL_MODELVIEW);
        work.orvel.orvLoadIdentity();
        for (size_t i = 0; i < work.figures.size(); ++i) {
            QXObs3& figure = *work.figures[i];
            // Every 40 ticks some figures change act, which starts a blend.
            if ((nTick + static_cast<int>(i)) % 40 == 0)
                figure.SetAct(figure.GetAct() == 100 ? 101 : 100);
            else
                figure.ProcessAct();
            figure.Draw();
        }
        ++nTick;
        benchmark::DoNotOptimize(ORVGetQueuedRenderCount(false));
    }
    // A plain count, not a rate. The reported time covers all 30 figures, so 3 ms would mean 0.1
    // ms for each.
    a_rState.counters["figures"] = kFigures;
}
BENCHMARK(BM_SkinnedFiguresWithActsAndDynamics)->Unit(benchmark::kMillisecond);

void BM_PlainQueueOfTheSameFigures(benchmark::State& a_rState)
{
    Workspace work;
    ORVMatrix identity;
    identity.SetIdentity();
    for (auto _ : a_rState) {
        work.orvel.ClearCalls();
        ORVClearRender();
        for (const auto& pFigure : work.figures) {
            const QXObs3Physique& phy = *pFigure->Physique();
            const ORVPhyMesh& mesh = *phy.Mesh();
            // Queues one entry per submesh, with three indices per triangle. The figures share the
            // identity matrix, as only the queueing cost matters here.
            for (uint32_t s = 0; s < mesh.submeshcount; ++s) {
                const ORVPhySubMesh& sub = mesh.submeshes[s];
                ORVRegRender(mesh.vertexformat, GL_TRIANGLES, phy.m_nVertexBuffer, sub.indexbuffer, 0,
                             3 * sub.facecount, sub.material, sub.texture, ~0u, 0, 0, 0, 0, identity, 3);
            }
        }
        benchmark::DoNotOptimize(ORVGetQueuedRenderCount(false));
    }
    a_rState.counters["figures"] = kFigures;
}
BENCHMARK(BM_PlainQueueOfTheSameFigures)->Unit(benchmark::kMillisecond);

}  // namespace
