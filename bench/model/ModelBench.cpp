// One game frame of 20 skinned models: each ticks (ProcessTime) and draws (Render) with a pose
// blend running all the time and a 64-vertex cloth on its cape, queued against the recording
// renderer the tests use. Beside it, in the same run: the plain skinning of the same vertices
// with a fixed pose into a buffer (what moving the vertices costs without sequences, blending,
// cloth or the queue).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Models/ORVDynamics2.h"
#include "orvel/Models/ORVObsPhysique.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/support/ModelRecords.h"
#include "tests/support/RecordingOrvel.h"

namespace {

constexpr int kModels = 20;
constexpr int kBones = 16;
constexpr int kSide = 32;  // vertices per side of the body
constexpr int kCloth = 8;  // vertices per side of the cape

// Key k of bone b in an animation whose bones bend by a_fBend per key.
ORVMatrix Key(uint32_t a_nBone, uint32_t a_nKey, float a_fBend)
{
    ORVMatrix m;
    // The sine keeps the angle within a_fBend either way, and adding key and bone shifts the wave
    // along the chain: bone 1 at key 2 bends like bone 0 at key 3.
    m.SetRotateZ(a_fBend * std::sin(0.7f * static_cast<float>(a_nKey + a_nBone)));
    m.m[13] = a_nBone == 0 ? 0.0f : 1.0f;
    return m;
}

// Holds what the models share: the recording renderer, the mesh, and two looping sequences that
// differ only in how far the bones bend. The constructor builds the models last, because each
// takes pointers to these members, so a Crowd must stay where it was built. The models are also
// declared last and are therefore destroyed first.
class Crowd {
public:
    Crowd()
    {
        std::vector<int> parents(kBones);
        // The bones form a single chain, each hanging from the one before; bone 0 keeps the zero
        // from the vector.
        for (int b = 1; b < kBones; ++b)
            parents[static_cast<size_t>(b)] = b - 1;
        m_nWalk = m_Records.BoneAnim(10, 8, parents, [](uint32_t b, uint32_t k) { return Key(b, k, 0.2f); });
        m_nRun = m_Records.BoneAnim(10, 8, parents, [](uint32_t b, uint32_t k) { return Key(b, k, 0.5f); });

        std::vector<PhyVertexDesc> vertices;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                // Rows map to bones 0 to 14: the last row, 31, gives 31 * 15 / 32 = 14. The second
                // bone, nBone + 1, thus stays within the 16 bones.
                const auto nBone = static_cast<uint16_t>(y * (kBones - 1) / kSide);
                vertices.push_back({{static_cast<float>(x) / kSide, static_cast<float>(y) / 2, 0},
                                    nBone,
                                    static_cast<uint16_t>(nBone + 1),
                                    0.6f,
                                    0.4f});
            }
        }
        std::vector<uint16_t> body, cape;
        for (int y = 0; y + 1 < kSide; ++y) {
            for (int x = 0; x + 1 < kSide; ++x) {
                const auto v = static_cast<uint16_t>(y * kSide + x);
                // Each grid cell gives one triangle, not two. The 8 by 8 cells in the corner at
                // vertex 0 go to the cape and the other 897 of the 961 to the body.
                std::vector<uint16_t>& out = (x < kCloth && y < kCloth) ? cape : body;
                out.insert(out.end(), {v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + kSide)});
            }
        }
        m_nMesh = m_Records.PhyMesh(ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1, vertices,
                                    {SubMeshDesc(0, body), SubMeshDesc(2, cape)},
                                    std::vector<ORVVector3>(kBones, ORVVector3(0, 1, 0)));

        for (unsigned int s = 0; s < 2; ++s) {
            m_Anims[s].assign(9, s == 0 ? m_nWalk : m_nRun);
            // Nine entries for eight samples: the last repeats key 0, so the cycle closes on its
            // start. At 10 ticks a sample that makes the 80 ticks of totalframe.
            m_Keys[s] = {0, 1, 2, 3, 4, 5, 6, 7, 0};
            m_Commands[s].assign(9, nullptr);
            ORVBoneAnimSeq& seq = m_Seqs[s];
            seq.seqid = s + 1;
            seq.framepersample = 10;
            seq.samplecount = 8;
            seq.totalframe = 80;
            // The sequence keeps bare pointers into these vectors, so they must not be resized
            // once the models run.
            seq.pAnim = m_Anims[s].data();
            seq.pKey = m_Keys[s].data();
            seq.pCommand = m_Commands[s].data();
        }
        for (int i = 0; i < kModels; ++i)
            m_Models.push_back(std::make_unique<Model>(*this));
    }

    void Frame()
    {
        // The queue is emptied before the models draw, so each iteration starts from the same
        // state instead of adding to the draws of the last one.
        ORVClearRender();
        m_Orvel.ClearCalls();
        for (const std::unique_ptr<Model>& model : m_Models)
            model->Frame();
    }

    // The baseline: every model's vertices skinned with one fixed pose.
    void PlainSkinning()
    {
        const ORVPhyMesh* pMesh = GetORVPhyMesh(m_nMesh);
        // Each model has its own output buffer, so the baseline also writes to 20 separate places
        // in memory.
        for (const std::unique_ptr<Model>& model : m_Models)
            ORVSkinVertices(pMesh, m_PlainPose, model->m_Plain.data());
    }

    RecordingOrvel m_Orvel;
    // Declared after m_Orvel, whose address it takes on construction.
    ModelRecords m_Records{&m_Orvel};
    int m_nWalk = -1, m_nRun = -1, m_nMesh = -1;
    std::vector<int> m_Anims[2], m_Keys[2];
    std::vector<OBS_SEQ_COMMAND*> m_Commands[2];
    ORVBoneAnimSeq m_Seqs[2];
    // Not filled by the constructor: a caller of PlainSkinning sets it first.
    ORVMatrix m_PlainPose[kBones];

private:
    // One animated figure with its cloth. obs points at the pose, blend and flag arrays of this
    // same object, so a Model must not be copied or moved; the Crowd holds it through a unique_ptr
    // for that reason.
    struct Model {
        explicit Model(Crowd& a_rCrowd) : obs(&a_rCrowd.m_Orvel)
        {
            obs.m_nMesh = a_rCrowd.m_nMesh;
            obs.animTM = pose;
            obs.m_pBlendMat = blend;
            obs.m_nSeq = 2;
            obs.m_pSeq = a_rCrowd.m_Seqs;
            obs.m_nSubMesh = 2;
            obs.m_pGeff = geff;
            obs.m_pGeffLvl = gefflvl;
            obs.m_pCtn = ctn;
            obs.m_pCtnLvl = ctnlvl;
            obs.m_nVertexBuffer = a_rCrowd.m_Records.VertexBuffer(a_rCrowd.m_nMesh);
            obs.usedyn = usedyn;
            obs.SetSequence(1);

            std::vector<DYN_VERTEX_STATICS2> records(kCloth * kCloth);
            std::vector<DYN_POLYGON_INDEX2> indices;
            for (int y = 0; y < kCloth; ++y) {
                for (int x = 0; x < kCloth; ++x) {
                    DYN_VERTEX_STATICS2& v = records[static_cast<size_t>(y * kCloth + x)];
                    v.pos = ORVVector3(static_cast<float>(x) / kSide, static_cast<float>(y) / 2, 0);
                    for (int16_t& link : v.link)
                        link = -1;
                    // The top row is held fixed, and the rest of the cloth hangs from it.
                    v.fix = y == 0 ? 1 : 0;
                    v.mass = 1.0f;
                    // Ties the cloth vertex to its vertex in the mesh, whose rows are 32 wide
                    // instead of 8: x = 3, y = 2 is cloth vertex 19 and mesh vertex 67.
                    v.index = static_cast<int16_t>(y * kSide + x);
                    indices.push_back({static_cast<int16_t>(y * kCloth + x), v.index});
                }
            }
            // A second pass, after the links of all records have been set to -1. Each vertex is
            // linked to its direct neighbours in the grid, so a corner gets two, an edge three and
            // an inner vertex four. Every pair is entered from both ends.
            for (int y = 0; y < kCloth; ++y) {
                for (int x = 0; x < kCloth; ++x) {
                    const int v = y * kCloth + x;
                    if (x > 0)
                        SetDynamicsIndex(records.data(), v, v - 1);
                    if (x + 1 < kCloth)
                        SetDynamicsIndex(records.data(), v, v + 1);
                    if (y > 0)
                        SetDynamicsIndex(records.data(), v, v - kCloth);
                    if (y + 1 < kCloth)
                        SetDynamicsIndex(records.data(), v, v + kCloth);
                }
            }
            ORVDynamics2Info info{2,
                                  0,
                                  kCloth * kCloth,
                                  records.data(),
                                  static_cast<int>(indices.size()),
                                  indices.data(),
                                  ORVVector3(0, 0, 0),
                                  1,
                                  0,
                                  0.8f,
                                  0.5f,
                                  0.1f,
                                  2.0f,
                                  0.0f,
                                  0.5f};
            cloth = std::make_unique<ORVDynamics2>(&info, &obs, &a_rCrowd.m_Orvel);
            cloth->SetWind(1);
            // The list gets a plain pointer; the cloth stays owned by this Model.
            obs.m_DynList.push_back(cloth.get());
            // Entry 1 is the cape, the second of the two submeshes.
            usedyn[1] = 1;
            obs.SetDynamicUse(1);
            // 1024 vertices of 32 bytes: 12 for the position, 12 for the normal and 8 for one pair
            // of texture coordinates.
            m_Plain.resize(static_cast<size_t>(kSide * kSide) * 32);
        }

        void Frame()
        {
            // Time advances before the draw, and a change of sequence falls between the two, so
            // Render already sees the new sequence.
            obs.ProcessTime();
            // A new sequence every 20 ticks: the 25-tick blend never ends.
            if (++tick % 20 == 0)
                obs.SetSequence(obs.m_nCurSeq == 1 ? 2 : 1);
            obs.Render(tick, &place, 0, 0, 0, 0, 0);
        }

        ORVObsPhysique obs;
        std::unique_ptr<ORVDynamics2> cloth;
        ORVMatrix pose[kBones], blend[kBones];
        ORVMatrix place = [] {
            ORVMatrix m;
            m.SetIdentity();
            return m;
        }();
        int geff[2] = {}, gefflvl[2] = {}, ctn[2] = {}, ctnlvl[2] = {}, usedyn[2] = {};
        int tick = 0;
        std::vector<unsigned char> m_Plain;
    };

    std::vector<std::unique_ptr<Model>> m_Models;
};

void BM_ModelsWithBlendAndCloth(benchmark::State& state)
{
    Crowd crowd;
    for (auto _ : state) {
        crowd.Frame();
        benchmark::ClobberMemory();
    }
    // An item is one model in one frame, in both benchmarks, so their rates compare directly.
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_ModelsWithBlendAndCloth)->Unit(benchmark::kMicrosecond);

void BM_PlainSkinning(benchmark::State& state)
{
    Crowd crowd;
    // The key matrices are used as they are, not multiplied down the bone chain: the baseline
    // needs some valid matrix per bone, not a believable figure.
    for (int b = 0; b < kBones; ++b)
        crowd.m_PlainPose[b] = Key(static_cast<uint32_t>(b), 0, 0.2f);
    for (auto _ : state) {
        crowd.PlainSkinning();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kModels);
}
BENCHMARK(BM_PlainSkinning)->Unit(benchmark::kMicrosecond);

}  // namespace
