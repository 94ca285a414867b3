// Skinning on the processor: 20 skinned models of 3000 vertices, every vertex on two bones of a
// 32-bone pose, written into 32-byte vertex records as a Render does. Beside it, in the same run,
// a plain loop that moves the same points by one matrix each (the least a transform of every
// vertex costs), and the same skinning with one bone a vertex.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Tables/ORVMesh.h"

namespace {

constexpr int kModels = 20;
constexpr uint32_t kVertices = 3000;
constexpr uint32_t kBones = 32;

// The records of one skinned mesh, owned here rather than by the engine's tables.
struct Model {
    std::vector<ORVPhyVertex> Vertices;
    std::vector<uint16_t> Bone1, Bone2;
    std::vector<float> Weight1, Weight2;
    std::vector<ORVPhyVertex> Buffer;  // stands for the locked vertex buffer
    ORVPhyMesh Mesh{};

    Model(std::mt19937& a_rRandom, bool a_bTwoBones)
        : Vertices(kVertices),
          Bone1(kVertices),
          Bone2(kVertices),
          Weight1(kVertices),
          Weight2(kVertices),
          Buffer(kVertices)
    {
        std::uniform_real_distribution<float> coordinate(-1.0f, 1.0f), weight(0.0f, 1.0f);
        std::uniform_int_distribution<int> bone(0, kBones - 1);
        for (uint32_t v = 0; v < kVertices; ++v) {
            Vertices[v] = {{coordinate(a_rRandom), coordinate(a_rRandom), coordinate(a_rRandom)}, {0, 0, 1}, 0, 0};
            Bone1[v] = static_cast<uint16_t>(bone(a_rRandom));
            Weight1[v] = weight(a_rRandom);
            Bone2[v] = a_bTwoBones ? static_cast<uint16_t>(bone(a_rRandom)) : 0xFFFF;
            Weight2[v] = a_bTwoBones ? 1.0f - Weight1[v] : 0.0f;
        }
        Mesh.vertexcount = kVertices;
        Mesh.vertexformat = ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1;
        Mesh.vertices = Vertices.data();
        Mesh.bone1 = Bone1.data();
        Mesh.bone2 = Bone2.data();
        Mesh.weight1 = Weight1.data();
        Mesh.weight2 = Weight2.data();
    }
};

std::vector<ORVMatrix> Pose()
{
    std::vector<ORVMatrix> pose(kBones);
    for (uint32_t i = 0; i < kBones; ++i) {
        pose[i].SetRotateZ(0.1f * static_cast<float>(i));
        pose[i].m[12] = static_cast<float>(i);
    }
    return pose;
}

void Skinning(benchmark::State& a_rState, bool a_bTwoBones)
{
    std::mt19937 random(11);
    std::vector<Model> models;
    for (int i = 0; i < kModels; ++i)
        models.emplace_back(random, a_bTwoBones);
    for (Model& model : models)
        model.Mesh.vertices = model.Vertices.data();
    const std::vector<ORVMatrix> pose = Pose();
    for (auto _ : a_rState) {
        for (Model& model : models)
            ORVSkinVertices(&model.Mesh, pose.data(), model.Buffer.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kModels * kVertices);
}

void BM_SkinTwoBones(benchmark::State& a_rState)
{
    Skinning(a_rState, true);
}
BENCHMARK(BM_SkinTwoBones);

void BM_SkinOneBone(benchmark::State& a_rState)
{
    Skinning(a_rState, false);
}
BENCHMARK(BM_SkinOneBone);

// Baseline: every vertex moved by its first bone's matrix in a plain loop, into the same records.
void BM_PlainTransform(benchmark::State& a_rState)
{
    std::mt19937 random(11);
    std::vector<Model> models;
    for (int i = 0; i < kModels; ++i)
        models.emplace_back(random, true);
    const std::vector<ORVMatrix> pose = Pose();
    for (auto _ : a_rState) {
        for (Model& model : models) {
            for (uint32_t v = 0; v < kVertices; ++v) {
                const float* m = pose[model.Bone1[v]].m;
                const float* p = model.Vertices[v].position;
                float* q = model.Buffer[v].position;
                q[0] = m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12];
                q[1] = m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13];
                q[2] = m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14];
            }
        }
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * kModels * kVertices);
}
BENCHMARK(BM_PlainTransform);

}  // namespace
