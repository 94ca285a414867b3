// A burst of 2,000 battle particles, each a camera-facing sprite, as a frame of the battle has them:
// every particle ticks (its actor's physics step, its sprite's tick) and queues its drawing through
// the renderer driver on an offscreen window (run with SDL_VIDEODRIVER=offscreen). Beside it, in the same run: a plain loop over the same
// particles that moves each by its velocity under the same gravity and writes out its position
// (gravity and friction as the actor applies them: what moving and listing them costs without the
// game objects, the sprites or the queue).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <bit>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/OffscreenDriver.h"
#include "bench/support/SideBySide.h"
#include "QXAlpha/Battle/Particles/QXBEffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Models/ObsWriter.h"
#include "tools/datagen/lib/Tables/CharacterWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

namespace {

constexpr int32_t kParticles = 2000;
constexpr int32_t kSet = 5;
constexpr int32_t kRow = 12;
constexpr float kTickMove = 0.03f;

OffscreenDriver* g_pDriver = nullptr;

// One 16 x 16 frame looping over 6 ticks.
datagen::ObsSet SparkSet()
{
    datagen::ObsSet set;
    datagen::ObsSprite spr;
    spr.nKey = 0;
    spr.Palette[3] = 255;
    spr.Frames.push_back(datagen::MakeObsFrame(0, 16, 16, std::vector<std::uint8_t>(256, 1), -8, -8));
    set.Sprites.push_back(spr);
    datagen::ObsAct act;
    act.Frames = {{0, 0}};
    act.nLength = 6;
    act.Timed = {datagen::MakeObsEvent(0, 0, {0, 0})};
    set.Acts.push_back(act);
    return set;
}

// A spark that flies for the whole run at speed 3 with a light pull of gravity.
datagen::ParticleRow SparkRow()
{
    datagen::ParticleRow row;
    row.nID = kRow;
    row.Word[0] = 0;
    row.Word[1] = kSet;
    row.Word[4] = -1;
    row.Word[6] = 1 << 30;
    row.Word[8] = 3;
    row.Word[10] = std::bit_cast<int32_t>(0.05f);
    row.Word[12] = std::bit_cast<int32_t>(0.5f);
    return row;
}

class Burst {
public:
    Burst()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krparticlesXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Root = strTemplate;
        datagen::WriteDataFile(m_Root, datagen::OBS_FILE, kSet, datagen::EncodeObs(SparkSet()));
        datagen::WriteDataFile(m_Root, datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable({SparkRow()}));
        datagen::WriteDataFile(m_Root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile({}));
        ORVSetRoots("", (m_Root.string() + "/").c_str());
        gOrvel = g_pDriver->Orvel();
        CreateObjManager(nullptr);
        g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
        // A slot for every particle's sprite.
        g_pOM->CreateTSlotBuffer(1024, 1024, 16, 16);
        m_pDM = std::make_unique<QXDataManager>();
        g_pDM = m_pDM.get();
        m_pDM->LoadParticleTable();
        g_pWorld = &m_World;
        g_pCamera = &m_Camera;
        m_Camera.SetEye(0, -400, 100);
        m_Camera.SetTarget(0, 0, 0);
        srand(1);
        QXEmitParticleBurst(kRow, kParticles, ORVVector3(0, 0, 0), &m_Dealer, &m_Level);
        for (QXGameObj2* p = m_Level.m_pChildHead; p != nullptr; p = p->m_pNext) {
            const auto* pParticle = static_cast<const QXBEffect*>(p);
            m_Plain.push_back({pParticle->GetLocation(), pParticle->GetVelocity(), pParticle->GetTimeStep()});
        }
        m_Out.resize(m_Plain.size());
    }
    ~Burst()
    {
        m_Level.DeleteChildren();
        g_pCamera = nullptr;
        g_pWorld = nullptr;
        g_pDM = nullptr;
        m_pDM.reset();
        g_pOM->DestroyObjSlotObs2();
        g_pOM->ReleaseTSlotBuffers();
        DestroyObjManager();
        gOrvel = nullptr;
        ORVSetRoots("", "");
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;

    // One frame: every particle ticks, then queues its sprite.
    void Frame()
    {
        ORVClearRender();
        m_Level.ProcessTree();
        m_Level.RenderTree();
    }

    // The baseline: the same particles moved by their velocities under gravity, positions listed.
    void Plain()
    {
        for (size_t i = 0; i < m_Plain.size(); ++i) {
            Spark& s = m_Plain[i];
            s.vVelocity += (g_vActorGravity + s.vVelocity * -0.002f) * s.fTimeStep;
            s.vAt += s.vVelocity * kTickMove;
            m_Out[i] = s.vAt;
        }
        benchmark::DoNotOptimize(m_Out.data());
    }

    size_t Count() const { return m_Plain.size(); }

private:
    struct Spark {
        ORVVector3 vAt, vVelocity;
        float fTimeStep;
    };

    std::filesystem::path m_Root;
    std::unique_ptr<QXDataManager> m_pDM;
    QXWorld m_World{640, 480, 60.0, 1.0, 5000.0};
    QXCamera m_Camera{&m_World};
    QXDealer m_Dealer{nullptr, nullptr, -1};
    QXGameObj2 m_Level{nullptr, 27};
    std::vector<Spark> m_Plain;
    std::vector<ORVVector3> m_Out;
};

void BM_ParticleBurstFrameBesidePlainLoop(benchmark::State& a_rState)
{
    Burst burst;
    if (burst.Count() != static_cast<size_t>(kParticles))
        throw std::runtime_error("the burst made too few particles");
    SideBySide(
        a_rState, [&] { return ThreadTimeOf([&] { burst.Frame(); }); },
        [&] { return ThreadTimeOf([&] { burst.Plain(); }); }, "plain");
    a_rState.SetItemsProcessed(a_rState.iterations() * kParticles);
}
BENCHMARK(BM_ParticleBurstFrameBesidePlainLoop)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    try {
        OffscreenDriver driver(640, 480);
        g_pDriver = &driver;
        benchmark::RunSpecifiedBenchmarks();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Shutdown();
    return 0;
}
