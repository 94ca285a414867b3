// Parsing a generated 5 MB text scene of static and skinned meshes with LoadMAXScene, beside
// reading the same bytes through the file layer alone (Cfopen and Cfread in the parser's block
// size). The file is written once into a temporary directory.
#include "orvel/Files/ORVFile.h"
#include "orvel/Scene/MAXLexer.h"
#include "orvel/Scene/MAXScene.h"
#include "platform/win32/Win32MessageBox.h"
#include "tools/datagen/lib/Models/SceneWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

// A lower bound of 5,242,880 bytes: the scene grows by whole meshes until its text is at least
// this long.
constexpr size_t SCENE_SIZE = 5u << 20;

// Coordinates as an exporter writes them: four decimals.
class Values {
public:
    // Takes the top 53 bits of the state as a fraction in [0, 1), stretches it to
    // -a_fRange..a_fRange and rounds to four decimals. With a range of 100, a fraction of 0.75
    // gives 50; a value of 0.123456 becomes 1235 / 10000 = 0.1235.
    float Next(float a_fRange)
    {
        // Unsigned overflow wraps, which makes the step a linear congruential one modulo 2^64.
        m_nState = m_nState * 6364136223846793005ull + 1442695040888963407ull;
        const double fUnit = static_cast<double>(m_nState >> 11) / static_cast<double>(1ull << 53);
        return static_cast<float>(std::round((fUnit * 2.0 - 1.0) * a_fRange * 10000.0) / 10000.0);
    }

private:
    // A fixed start value, so every run parses the same scene.
    std::uint64_t m_nState = 12345;
};

// Builds a grid of 400 vertices and 2 * 19 * 19 = 722 triangles, drawing its numbers from
// a_rValues. The order of the draws is part of the result, so a new call to Next changes all that
// follows.
datagen::SceneObject Mesh(Values& a_rValues, int a_nIndex, bool a_bSkinned)
{
    using namespace datagen;
    SceneObject object;
    object.nKind = a_bSkinned ? SceneObjectKind::PhysiqueMesh : SceneObjectKind::Mesh;
    object.strName = (a_bSkinned ? "Skin" : "Mesh") + std::to_string(a_nIndex);
    object.strParent = "Bip01";
    object.TM = IdentityRows();
    object.MaterialRef = 0;
    constexpr std::int32_t SIDE = 20;  // a grid of SIDE x SIDE vertices
    for (std::int32_t y = 0; y < SIDE; ++y) {
        for (std::int32_t x = 0; x < SIDE; ++x) {
            object.Mesh.Vertices.push_back({a_rValues.Next(100), a_rValues.Next(100), a_rValues.Next(100)});
            object.Mesh.TexVertices.push_back({a_rValues.Next(1), a_rValues.Next(1)});
        }
    }
    for (std::int32_t y = 0; y + 1 < SIDE; ++y) {
        for (std::int32_t x = 0; x + 1 < SIDE; ++x) {
            // Each cell is split into two triangles of the same winding. For x = 2, y = 1, v is 22
            // and the corners are 22, 23, 42 and 23, 43, 42.
            const std::int32_t v = y * SIDE + x;
            for (const SceneIndices& corners :
                 {SceneIndices{v, v + 1, v + SIDE}, SceneIndices{v + 1, v + SIDE + 1, v + SIDE}}) {
                // The second value alternates 0 and 1 from cell to cell, matching the two
                // sub-materials BenchScene defines.
                object.Mesh.Faces.push_back({corners, (x + y) % 2});
                object.Mesh.TexFaces.push_back(corners);
                std::array<SceneVec3, 3> normals;
                for (SceneVec3& n : normals)
                    n = {a_rValues.Next(1), a_rValues.Next(1), a_rValues.Next(1)};
                object.Mesh.Normals.push_back(normals);
            }
        }
    }
    if (a_bSkinned) {
        // One entry per vertex, in vertex order, each with two weights that add up to 1.
        for (std::int32_t v = 0; v < SIDE * SIDE; ++v)
            object.Links.push_back({{"Bip01", 0.75f}, {"Bip01 Spine", 0.25f}});
    }
    return object;
}

class BenchScene {
public:
    BenchScene()
    {
        std::string strTemplate = (std::filesystem::temp_directory_path() / "krsceneXXXXXX").string();
        if (::mkdtemp(strTemplate.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_Root = strTemplate;
        datagen::SceneFile file;
        file.Header = datagen::SceneHeader{};
        datagen::SceneMaterial multi;
        multi.strClass = "Multi/Sub-Object";
        multi.nSubCount = 2;
        multi.SubMaterials.resize(2);
        multi.SubMaterials[1].nSubIndex = 1;
        file.Materials = std::vector<datagen::SceneMaterial>{multi};
        datagen::SceneObject root;
        root.nKind = datagen::SceneObjectKind::Helper;
        root.strName = "Bip01";
        root.TM = datagen::IdentityRows();
        // The meshes name this object as their parent and in their links, so it goes in ahead of
        // them.
        file.Objects.push_back(root);
        Values values;
        std::string strText;
        // The whole text is generated again after each added mesh, which is slow but happens
        // before any timing. Even indices give static meshes and odd ones skinned: Mesh0, Skin1,
        // Mesh2.
        for (int i = 0; (strText = datagen::SceneText(file)).size() < SCENE_SIZE; ++i)
            file.Objects.push_back(Mesh(values, i, i % 2 == 1));
        // BM_FileLayerRead checks its total against this, so the text measured here must match the
        // written file byte for byte.
        m_nBytes = strText.size();
        datagen::WriteSceneFile(m_Root / "bench.orv", file);
        ORVSetRoots("", m_Root.c_str());
        // Answers any message box with OK at once, so that none waits for a user during a run.
        SetMessageBoxSink([](const char*, const char*, uint32_t) { return IDOK; });
    }
    ~BenchScene()
    {
        std::error_code error;
        std::filesystem::remove_all(m_Root, error);
    }
    std::string Path() const { return (m_Root / "bench.orv").string(); }
    size_t Bytes() const { return m_nBytes; }

private:
    std::filesystem::path m_Root;
    size_t m_nBytes = 0;
};

const BenchScene& Scene()
{
    static BenchScene scene;
    return scene;
}

void BM_FileLayerRead(benchmark::State& a_State)
{
    const BenchScene& scene = Scene();  // written before the timing
    std::vector<char> buffer(MAXLexer::DEFAULT_BLOCK);
    for (auto _ : a_State) {
        CFILE* pFile = Cfopen(scene.Path().c_str(), "rt");
        size_t nTotal = 0;
        // With an item size of 1 the result is the number of bytes read. The last block may be
        // short, and 0 ends the loop.
        for (std::uint32_t n; (n = Cfread(buffer.data(), 1, static_cast<std::uint32_t>(buffer.size()), pFile)) > 0;)
            nTotal += n;
        Cfclose(pFile);
        if (nTotal != scene.Bytes())
            a_State.SkipWithError("short read");
        benchmark::DoNotOptimize(buffer.data());
    }
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(scene.Bytes()));
}

void BM_LoadMAXScene(benchmark::State& a_State)
{
    // The first call generates and writes the file, so it has to stand before the loop.
    const BenchScene& scene = Scene();
    size_t nMeshes = 0;
    for (auto _ : a_State) {
        // pScene leaves scope inside the iteration, so the cost of releasing it is in the time as
        // well.
        const auto pScene = LoadMAXScene(scene.Path().c_str());
        // Static and skinned meshes are listed apart; their sum shows in the report how much was
        // parsed.
        nMeshes = pScene->meshnames.size() + pScene->physiquemeshnames.size();
        benchmark::DoNotOptimize(pScene.get());
    }
    a_State.counters["meshes"] = static_cast<double>(nMeshes);
    a_State.counters["MB"] = static_cast<double>(scene.Bytes()) / (1 << 20);
    a_State.SetBytesProcessed(static_cast<int64_t>(a_State.iterations()) * static_cast<int64_t>(scene.Bytes()));
}

}  // namespace

BENCHMARK(BM_FileLayerRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMAXScene)->Unit(benchmark::kMillisecond);
