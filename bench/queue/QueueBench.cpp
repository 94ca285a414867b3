// One frame of the render queue at its full size: 1000 opaque and 1000 blended draws queued,
// sorted and drawn. Beside it, in the same run: the same draw calls made directly in queue order
// (what drawing costs without the queue), and std::sort of the same sort keys (what a plain sort
// costs). Each runs against the recording renderer the tests use and against a renderer whose
// operations do nothing, which leaves the queue's own cost. The ...Beside... cases run both in
// every iteration and give their ratio (bench/support/SideBySide.h) on this thread's processor time:
// direct / queue and std::sort / queue sort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/support/SideBySide.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/RecordingOrvel.h"

namespace {

constexpr int kTextures = 64;

struct Draw {
    int texture;
    unsigned int blend;
    unsigned int priority;
    ORVMatrix matrix;
};

// The frame's draws, the same every frame, and the textures they name.
class Frame {
public:
    Frame()
    {
        for (int i = 0; i < kTextures; ++i) {
            m_Textures.push_back(CreateORVTexture(static_cast<uint32_t>(i)));
            GetORVTexture(m_Textures.back())->texname = static_cast<ORVuint>(100 + i);
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> texture(0, kTextures - 1);
        std::uniform_real_distribution<float> depth(-200.0f, -1.0f);
        const unsigned int priorities[] = {0, 2, 3};
        for (unsigned int i = 0; i < 2 * ORV_MAX_RENDER; ++i) {
            Draw draw;
            draw.texture = m_Textures[static_cast<size_t>(texture(random))];
            draw.blend = i % 2 == 0 ? 0 : 2;
            draw.priority = priorities[i % 3];
            draw.matrix.SetTranslate(0, 0, depth(random));
            m_Draws.push_back(draw);
        }
    }
    ~Frame()
    {
        for (int h : m_Textures)
            ReleaseORVTexture(h);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    const std::vector<Draw>& Draws() const { return m_Draws; }

    void Queue() const
    {
        ORVClearRender();
        unsigned int nBuffer = 1;
        for (const Draw& draw : m_Draws) {
            ORVRegRender(ORVFVF_DIFFUSE | ORVFVF_TEX1, GL_TRIANGLES, nBuffer, nBuffer, 0, 36, -1, draw.texture, 0,
                         draw.blend, 100, 0, 0, draw.matrix, draw.priority);
            ++nBuffer;
        }
    }

    // What the queue sends for an opaque or blended buffer draw with vertex colours, made directly.
    void DrawDirect(ORVEL* a_pOrvel) const
    {
        unsigned int nBuffer = 1;
        for (const Draw& draw : m_Draws) {
            a_pOrvel->orvDisable(GL_CULL_FACE);
            a_pOrvel->orvDisable(GL_LIGHTING);
            if (draw.blend != 0)
                a_pOrvel->orvBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            a_pOrvel->orvSelectTextureUnit(1);
            a_pOrvel->orvDisable(GL_TEXTURE_2D);
            a_pOrvel->orvSelectTextureUnit(0);
            a_pOrvel->orvEnable(GL_TEXTURE_2D);
            a_pOrvel->orvBindTexture(GL_TEXTURE_2D, GetORVTexture(draw.texture)->texname);
            a_pOrvel->orvPushMatrixC();
            a_pOrvel->orvMultMatrixf(draw.matrix.m);
            a_pOrvel->orvDrawIndexedVertexBuffer(nBuffer, GL_TRIANGLES, nBuffer, 0, 36);
            a_pOrvel->orvPopMatrixC();
            ++nBuffer;
        }
    }

private:
    std::vector<int> m_Textures;
    std::vector<Draw> m_Draws;
};

const Frame& TheFrame()
{
    static const Frame frame;
    return frame;
}

void SetItems(benchmark::State& a_rState)
{
    a_rState.SetItemsProcessed(a_rState.iterations() * 2 * ORV_MAX_RENDER);
}

// ---- the whole frame -----------------------------------------------------------------------------

void BM_QueueFrame_Recording(benchmark::State& a_rState)
{
    RecordingOrvel orvel;
    for (auto _ : a_rState) {
        orvel.ClearCalls();
        TheFrame().Queue();
        ORVRender(&orvel);
        benchmark::DoNotOptimize(orvel.Calls().data());
    }
    SetItems(a_rState);
}
BENCHMARK(BM_QueueFrame_Recording)->Unit(benchmark::kMicrosecond);

void BM_DirectDraws_Recording(benchmark::State& a_rState)
{
    RecordingOrvel orvel;
    for (auto _ : a_rState) {
        orvel.ClearCalls();
        TheFrame().DrawDirect(&orvel);
        benchmark::DoNotOptimize(orvel.Calls().data());
    }
    SetItems(a_rState);
}
BENCHMARK(BM_DirectDraws_Recording)->Unit(benchmark::kMicrosecond);

void BM_QueueFrame_NullRenderer(benchmark::State& a_rState)
{
    ORVEL orvel;
    for (auto _ : a_rState) {
        TheFrame().Queue();
        ORVRender(&orvel);
        benchmark::ClobberMemory();
    }
    SetItems(a_rState);
}
BENCHMARK(BM_QueueFrame_NullRenderer)->Unit(benchmark::kMicrosecond);

void BM_DirectDraws_NullRenderer(benchmark::State& a_rState)
{
    ORVEL orvel;
    for (auto _ : a_rState) {
        TheFrame().DrawDirect(&orvel);
        benchmark::ClobberMemory();
    }
    SetItems(a_rState);
}
BENCHMARK(BM_DirectDraws_NullRenderer)->Unit(benchmark::kMicrosecond);

// ---- the parts -----------------------------------------------------------------------------------

void BM_QueueRegister(benchmark::State& a_rState)
{
    for (auto _ : a_rState) {
        TheFrame().Queue();
        benchmark::ClobberMemory();
    }
    SetItems(a_rState);
}
BENCHMARK(BM_QueueRegister)->Unit(benchmark::kMicrosecond);

void BM_QueueSort(benchmark::State& a_rState)
{
    ORVEL orvel;
    TheFrame().Queue();
    for (auto _ : a_rState) {
        ORVSortRender(&orvel);
        benchmark::ClobberMemory();
    }
    SetItems(a_rState);
}
BENCHMARK(BM_QueueSort)->Unit(benchmark::kMicrosecond);

// The same keys with std::sort: opaque draws by texture, blended ones by priority and eye depth.
class StdSort {
public:
    void operator()()
    {
        const std::vector<Draw>& draws = TheFrame().Draws();
        m_Opaque.clear();
        m_Blended.clear();
        for (unsigned int i = 0; i < draws.size(); ++i) {
            if (draws[i].blend <= 1)
                m_Opaque.push_back({static_cast<unsigned int>(draws[i].texture), 0, i});
            else
                m_Blended.push_back({draws[i].priority, draws[i].matrix.m[14], i});
        }
        std::stable_sort(m_Opaque.begin(), m_Opaque.end(),
                         [](const Key& a, const Key& b) { return a.primary < b.primary; });
        std::sort(m_Blended.begin(), m_Blended.end(), [](const Key& a, const Key& b) {
            return a.primary != b.primary ? a.primary < b.primary : a.depth < b.depth;
        });
        benchmark::DoNotOptimize(m_Opaque.data());
        benchmark::DoNotOptimize(m_Blended.data());
    }

private:
    struct Key {
        unsigned int primary;
        float depth;
        unsigned int index;
    };
    std::vector<Key> m_Opaque, m_Blended;
};

void BM_StdSortOfTheSameKeys(benchmark::State& a_rState)
{
    StdSort sort;
    for (auto _ : a_rState)
        sort();
    SetItems(a_rState);
}
BENCHMARK(BM_StdSortOfTheSameKeys)->Unit(benchmark::kMicrosecond);

// ---- side by side --------------------------------------------------------------------------------

void BM_QueueFrameBesideDirect_NullRenderer(benchmark::State& a_rState)
{
    ORVEL orvel;
    SideBySide(
        a_rState,
        [&orvel] {
            return ThreadTimeOf([&orvel] {
                TheFrame().Queue();
                ORVRender(&orvel);
                benchmark::ClobberMemory();
            });
        },
        [&orvel] {
            return ThreadTimeOf([&orvel] {
                TheFrame().DrawDirect(&orvel);
                benchmark::ClobberMemory();
            });
        },
        "direct");
}
BENCHMARK(BM_QueueFrameBesideDirect_NullRenderer)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_QueueSortBesideStdSort(benchmark::State& a_rState)
{
    ORVEL orvel;
    TheFrame().Queue();
    StdSort sort;
    SideBySide(
        a_rState,
        [&orvel] {
            return ThreadTimeOf([&orvel] {
                ORVSortRender(&orvel);
                benchmark::ClobberMemory();
            });
        },
        [&sort] { return ThreadTimeOf(sort); }, "std_sort");
}
BENCHMARK(BM_QueueSortBesideStdSort)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
