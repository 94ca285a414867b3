// Segment queries per second on a generated collision tree of 10,000 splitter polygons, beside
// brute-force segment-triangle tests against the same polygons. The tree cuts a 1000-unit cube
// into cells, each split at a random place along x, y or z, with a triangle on every split plane
// and about a third of the cells solid. Segments are 20 units long, about a movement step.
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "orvel/Files/ORVFile.h"
#include "tests/support/RecordingOrvel.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/World/GidWriter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Each polygon adds three vertices of its own, so 10,000 make 30,000, within the 16-bit indices;
// above 21,845 polygons they would wrap.
constexpr int kPolygons = 10000;
constexpr int kSegments = 4096;
constexpr float kSize = 1000;
// The largest change per axis, either way, from a segment's start to its end.
constexpr float kStep = 20;

struct Box {
    std::array<float, 3> lo, hi;
};

struct Triangle {
    ORVVector3 p[3];
};

class Generator {
public:
    // Spends a_nBudget polygons on this cell: one splits it, the rest go to its two halves, and a
    // budget of 0 makes a leaf. The axis turns x, y, z with depth. Vertices and triangles are
    // appended as a side effect.
    std::unique_ptr<datagen::GidNode> Build(const Box& a_Box, int a_nBudget, int a_nAxis)
    {
        if (a_nBudget == 0)
            return datagen::GidLeaf(m_Random() % 3 == 0 ? 1 : 0);
        // Cutting between 30% and 70% of the extent keeps both halves from becoming slivers.
        std::uniform_real_distribution<float> where(0.3f, 0.7f);
        // The cyclic order makes b cross c point along +a, which gives the triangle below its
        // winding.
        const int a = a_nAxis, b = (a_nAxis + 1) % 3, c = (a_nAxis + 2) % 3;
        const float fCut = a_Box.lo[a] + (a_Box.hi[a] - a_Box.lo[a]) * where(m_Random);
        // A triangle over the cell's cross-section, counter-clockwise seen from the + side.
        std::array<float, 3> p0{}, p1{}, p2{};
        // The three corners cover half of the rectangular cross-section; a segment can cross the
        // plane through the other half and miss the triangle.
        p0[a] = p1[a] = p2[a] = fCut;
        p0[b] = a_Box.lo[b], p0[c] = a_Box.lo[c];
        p1[b] = a_Box.hi[b], p1[c] = a_Box.lo[c];
        p2[b] = a_Box.lo[b], p2[c] = a_Box.hi[c];
        // Taken before the vertices are pushed, so it is the index of this triangle's first one.
        const uint16_t nFirst = static_cast<uint16_t>(m_Vertices.size());
        Triangle triangle;
        int k = 0;
        for (const auto& p : {p0, p1, p2}) {
            m_Vertices.push_back(datagen::GidVertex{p[0], p[1], p[2]});
            triangle.p[k++] = ORVVector3(p[0], p[1], p[2]);
        }
        m_Triangles.push_back(triangle);
        datagen::GidPoly poly;
        poly.index = {nFirst, static_cast<uint16_t>(nFirst + 1), static_cast<uint16_t>(nFirst + 2)};
        datagen::GidPlane plane;
        (a == 0 ? plane.nx : a == 1 ? plane.ny : plane.nz) = 1;
        // The plane equation is n·p + d = 0: a cut at x = 400 gives d = -400, and points with x
        // above 400 come out positive, the front side.
        plane.d = -fCut;
        Box front = a_Box, back = a_Box;
        front.lo[a] = fCut;
        back.hi[a] = fCut;
        // With a budget of 10, one polygon is used here, 4 go to the front and 5 to the back.
        const int nLeft = (a_nBudget - 1) / 2;
        // Separate statements fix the order of the random draws; as arguments of one call, the two
        // builds could run in either order.
        auto pFront = Build(front, nLeft, (a_nAxis + 1) % 3);
        auto pBack = Build(back, a_nBudget - 1 - nLeft, (a_nAxis + 1) % 3);
        return datagen::GidInner(poly, plane, std::move(pFront), std::move(pBack));
    }

    // The fixed seed repeats the same tree from run to run; the segments draw from this generator
    // after the tree is built.
    std::mt19937 m_Random{12345};
    std::vector<datagen::GidVertex> m_Vertices;
    std::vector<Triangle> m_Triangles;
};

// Möller-Trumbore, both faces, the segment's whole length.
bool SegmentHitsTriangle(const ORVVector3& a_rA, const ORVVector3& a_rB, const Triangle& a_rT)
{
    const ORVVector3 dir = a_rB - a_rA;
    const ORVVector3 e1 = a_rT.p[1] - a_rT.p[0], e2 = a_rT.p[2] - a_rT.p[0];
    const ORVVector3 h = dir.Cross(e2);
    const float fDet = e1.Dot(h);
    // A determinant near zero means the segment runs parallel to the triangle or the triangle is
    // degenerate; leaving here also avoids the division by zero.
    if (fDet > -1e-7f && fDet < 1e-7f)
        return false;
    const float fInv = 1 / fDet;
    const ORVVector3 s = a_rA - a_rT.p[0];
    const float u = fInv * s.Dot(h);
    if (u < 0 || u > 1)
        return false;
    const ORVVector3 q = s.Cross(e1);
    const float v = fInv * dir.Dot(q);
    if (v < 0 || u + v > 1)
        return false;
    // The hit's position as a fraction of the segment: 0 is a_rA, 1 is a_rB, and anything outside
    // lies beyond an end.
    const float t = fInv * e2.Dot(q);
    return t >= 0 && t <= 1;
}

// Writes the generated tree to a temporary file, loads it through QXBSPTree and prepares the
// segments. The renderer is declared before the tree that receives its address, so it is destroyed
// after it.
struct Scene {
    Scene()
    {
        // mkdtemp replaces the X's in place, hence the writable string.
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krbspXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Root = strTemplate;
        datagen::GidDesc fixture;
        fixture.pHead = generator.Build(Box{{0, 0, 0}, {kSize, kSize, kSize}}, kPolygons, 0);
        // A binary tree with n splits has n + 1 leaves: 10,000 + 10,001 = 20,001 nodes.
        fixture.nNodeCounter = 2 * kPolygons + 1;
        // Build must have run by now, since it fills m_Vertices.
        fixture.subLevels.push_back(datagen::GidSubLevel{0, kPolygons, generator.m_Vertices});
        datagen::WriteFileBytes(m_Root / "bench.gid", datagen::WriteGid(fixture));
        tree = std::make_unique<QXBSPTree>(&renderer, (m_Root / "bench.gid").c_str());
        // Starting at least kStep from every wall keeps the far ends inside the cube too.
        std::uniform_real_distribution<float> inside(kStep, kSize - kStep), step(-kStep, kStep);
        for (int i = 0; i < kSegments; ++i) {
            const ORVVector3 a(inside(generator.m_Random), inside(generator.m_Random), inside(generator.m_Random));
            segments.push_back(
                {a, a + ORVVector3(step(generator.m_Random), step(generator.m_Random), step(generator.m_Random))});
        }
    }
    ~Scene()
    {
        tree->Release();
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_Root, error);
    }

    std::filesystem::path m_Root;
    Generator generator;
    RecordingOrvel renderer;
    std::unique_ptr<QXBSPTree> tree;
    std::vector<std::array<ORVVector3, 2>> segments;
};

// Built on the first call and shared by both benchmarks, which fetch it before their timed loops.
Scene& GetScene()
{
    static Scene scene;
    return scene;
}

void BM_TreeTestSegment(benchmark::State& a_rState)
{
    Scene& scene = GetScene();
    size_t i = 0;
    int nBlocked = 0;
    for (auto _ : a_rState) {
        // Cycles through the prepared segments, so no random numbers are drawn inside the timing.
        const auto& s = scene.segments[i++ % kSegments];
        nBlocked += scene.tree->TestSegment(s[0].x, s[0].y, s[0].z, s[1].x, s[1].y, s[1].z);
    }
    a_rState.SetItemsProcessed(a_rState.iterations());
    a_rState.counters["blocked%"] = 100.0 * nBlocked / static_cast<double>(a_rState.iterations());
}
BENCHMARK(BM_TreeTestSegment);

void BM_BruteForceSegment(benchmark::State& a_rState)
{
    Scene& scene = GetScene();
    size_t i = 0;
    int nHit = 0;
    for (auto _ : a_rState) {
        const auto& s = scene.segments[i++ % kSegments];
        bool bHit = false;
        // Stops at the first hit, so a segment that misses costs all 10,000 tests.
        for (const Triangle& t : scene.generator.m_Triangles)
            if (SegmentHitsTriangle(s[0], s[1], t)) {
                bHit = true;
                break;
            }
        nHit += bHit;
        benchmark::DoNotOptimize(bHit);
    }
    a_rState.SetItemsProcessed(a_rState.iterations());
    // The share of segments that cross a triangle; solid cells play no part in it.
    a_rState.counters["hit%"] = 100.0 * nHit / static_cast<double>(a_rState.iterations());
}
BENCHMARK(BM_BruteForceSegment);

}  // namespace
