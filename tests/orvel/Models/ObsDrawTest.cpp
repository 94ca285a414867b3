// What a skinned model object writes and queues: skinned positions, the blend and colour pairs of
// its submeshes, light-map pages, and its secondary-motion objects.
#include <cstring>

#include "ModelTestSupport.h"
#include "orvel/Models/ORVDynamics.h"

namespace {

// A secondary-motion object that counts its calls.
class CountingDynamics : public ORVDynamics {
public:
    // The counters stand in for real motion: nothing is written or queued, so any draw a test
    // finds in the queue comes from the model object itself.
    explicit CountingDynamics(ORVObsPhysique* a_pOwner) : ORVDynamics(a_pOwner, nullptr, 1, 0) {}
    void ProcessTime() override { ++ticks; }
    void Draw(int a_nGeff, int a_nGeffLvl, int a_nCtn, int a_nCtnLvl) override
    {
        ++draws;
        // The sum shows in one number that all four arguments were 0, as long as none is negative.
        // The starting value -1 marks an object that has not been drawn.
        args = a_nGeff + a_nGeffLvl + a_nCtn + a_nCtnLvl;
    }
    void Initialize() override { ++inits; }
    int ticks = 0, draws = 0, inits = 0, args = -1;
};

// The order is by queue and not by submesh, so a test that needs a certain submesh has to search
// for it.
std::vector<RENDERINFO> AllDraws()
{
    std::vector<RENDERINFO> draws = QueuedDraws(false);
    for (const RENDERINFO& d : QueuedDraws(true))
        draws.push_back(d);
    return draws;
}

}  // namespace

// A vertex is 8 floats: position, normal and one texture pair. Vertex 2 has the offset (1, 0, 0)
// on both bones, so it comes to 0.25 x (1, 0, 5) + 0.75 x (1, 1, 5) = (1, 0.75, 5). The last five
// floats must keep the mesh's own values, which differ from vertex to vertex in the texture pair,
// so a write at a wrong place shows.
TEST_F(ModelTest, SkinnedPositionsGoToTheVertexBufferAndTheRestStays)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    obs.SetSequence(kStand);
    obs.Render(1, nullptr, 0, 0, 0, 0, 0);  // bone 0 at (0, 0, 5), bone 1 at (0, 1, 5)
    const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(m_nVertexBuffer);
    ASSERT_EQ(bytes.size(), 4u * 32u);
    const float expected[4][8] = {
        {0, 0, 5, 0, 0, 1, 0, 0},
        {0, 2, 5, 0, 0, 1, 1, 2},
        {1, 0.75f, 5, 0, 0, 1, 2, 4},  // a quarter on bone 0, three quarters on bone 1
        {1, 2, 5, 0, 0, 1, 3, 6},
    };
    for (int v = 0; v < 4; ++v) {
        float actual[8];
        std::memcpy(actual, bytes.data() + 32 * v, sizeof actual);
        for (int c = 0; c < 8; ++c)
            EXPECT_NEAR(actual[c], expected[v][c], 1e-6f) << "vertex " << v << " float " << c;
    }
}

// Each pair is replaced as a whole and for both submeshes: the override (3, 70) also wins over the
// mode 2 that submesh 1 takes from its material, while the effect pairs stay (1, 40) and (2, 50).
TEST_F(ModelTest, SubmeshesAreQueuedWithTheirOwnPairsOrTheOverrides)
{
    struct Case {
        const char* szWhat;
        int nGeff, nGeffLvl, nCtn, nCtnLvl;
        unsigned int expected[2][4];  // blend, alpha percent, effect, effect percent of submeshes 0, 1
    };
    // Submesh 1's material blends (2), which replaces its own mode before the draw.
    const Case cases[] = {
        {"own", 0, 0, 0, 0, {{0, 10, 1, 40}, {2, 20, 2, 50}}},
        {"blend override", 3, 70, 0, 0, {{3, 70, 1, 40}, {3, 70, 2, 50}}},
        {"effect override", 0, 0, 6, 80, {{0, 10, 6, 80}, {2, 20, 6, 80}}},
    };
    for (const Case& c : cases) {
        ResetRenderQueue();
        const int geff[kSubMeshes] = {0, 0, 0}, gefflvl[kSubMeshes] = {10, 20, 30};
        const int ctn[kSubMeshes] = {1, 2, 3}, ctnlvl[kSubMeshes] = {40, 50, 60};
        // The arrays are filled again for each case because the render writes the material's mode
        // 2 into m_Geff[1], and the next case would otherwise begin with it.
        std::copy(geff, geff + kSubMeshes, m_Geff);
        std::copy(gefflvl, gefflvl + kSubMeshes, m_GeffLvl);
        std::copy(ctn, ctn + kSubMeshes, m_Ctn);
        std::copy(ctnlvl, ctnlvl + kSubMeshes, m_CtnLvl);
        ORVObsPhysique obs(&m_Orvel);
        SetUpPhysique(obs);
        obs.SetSequence(kWalk);
        ORVMatrix place;
        place.SetTranslate(7, 0, 0);
        obs.Render(1, &place, 0, c.nGeff, c.nGeffLvl, c.nCtn, c.nCtnLvl);

        const std::vector<RENDERINFO> draws = AllDraws();
        ASSERT_EQ(draws.size(), 2u) << c.szWhat;  // submesh 2 has no faces
        const ORVPhyMesh* pMesh = GetORVPhyMesh(m_nMesh);
        for (int s = 0; s < 2; ++s) {
            // Opaque draws come first in AllDraws; find the submesh by its index buffer.
            const RENDERINFO* pDraw = nullptr;
            for (const RENDERINFO& d : draws) {
                if (d.indexbuffer == pMesh->submeshes[s].indexbuffer)
                    pDraw = &d;
            }
            ASSERT_NE(pDraw, nullptr) << c.szWhat << " submesh " << s;
            const unsigned int actual[4] = {pDraw->blend, pDraw->alphapercent, pDraw->effect, pDraw->effectpercent};
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(actual[k], c.expected[s][k]) << c.szWhat << " submesh " << s << " value " << k;
            EXPECT_EQ(pDraw->vertexformat, pMesh->vertexformat);
            EXPECT_EQ(pDraw->primitive, static_cast<unsigned int>(GL_TRIANGLES));
            EXPECT_EQ(pDraw->vertexbuffer, m_nVertexBuffer);
            EXPECT_EQ(pDraw->start, 0u);
            EXPECT_EQ(pDraw->count, 3u);
            EXPECT_EQ(pDraw->material, pMesh->submeshes[s].material);
            EXPECT_EQ(pDraw->texture2, ~0u);
            EXPECT_EQ(pDraw->priority, 3u);
            // The placement travels in the queued matrix, where element 12 is the x translation.
            EXPECT_EQ(pDraw->matrix.m[12], 7.0f);
        }
    }
}

// The pages hold 1, 0 and 2 faces. Page 70 draws indices 0 to 2, page 71 has no faces and queues
// nothing, and page 72 starts at index 3 with 6 indices. An empty page still takes up its number,
// so the second draw uses 72 and not 71.
TEST_F(ModelTest, ALightMappedMeshQueuesOneDrawPerPageWithItsOwnValues)
{
    SubMeshDesc paged(0, {0, 1, 2, 1, 2, 3, 0, 2, 3});
    paged.lightmapcount = 3;
    paged.lightmapbase = 70;
    paged.lightmapfaces = {1, 0, 2};
    const int nMesh = m_Records.PhyMesh(ORVFVF_XYZ | ORVFVF_TEX2, {{{0, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}, {{1, 1, 0}}},
                                        {paged}, {{0, 0, 0}, {0, 0, 0}});
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    // The mesh and the buffer are replaced after SetUpPhysique, which would otherwise set them
    // back to the fixture's own.
    obs.m_nMesh = nMesh;
    obs.m_nVertexBuffer = m_Records.VertexBuffer(nMesh);
    m_Geff[0] = 1;
    m_GeffLvl[0] = 15;
    obs.SetSequence(kStand);
    obs.Render(1, nullptr, 0, 3, 90, 0, 0);  // the overrides do not reach light-mapped draws
    const std::vector<RENDERINFO> draws = QueuedDraws(false);
    ASSERT_EQ(draws.size(), 2u);
    const unsigned int starts[] = {0, 3}, counts[] = {3, 6}, pages[] = {70, 72};
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(draws[k].start, starts[k]) << k;
        EXPECT_EQ(draws[k].count, counts[k]) << k;
        EXPECT_EQ(draws[k].texture2, pages[k]) << k;
        EXPECT_EQ(draws[k].blend, 1u) << k;
        EXPECT_EQ(draws[k].alphapercent, 15u) << k;
    }
    // The light-mapped vertices are 28 bytes: vertex 1's position at byte 28.
    float position[3];
    // Vertex 1 has the offset (0, 1, 0) on bone 0, which the stand puts at (0, 0, 5), so y is 1
    // and z is 5.
    std::memcpy(position, m_Orvel.VertexBufferData(obs.m_nVertexBuffer).data() + 28, sizeof position);
    EXPECT_EQ(position[1], 1.0f);
    EXPECT_EQ(position[2], 5.0f);
}

TEST_F(ModelTest, SecondaryMotionRunsAndDrawsOnlyWhileSwitchedOn)
{
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    CountingDynamics first(&obs), second(&obs);
    // The list holds plain pointers to locals of this test, so the model object must not delete
    // them.
    obs.m_DynList = {&first, &second};
    // The owner reads this array through the pointer it was given in SetUpPhysique, so the change
    // takes effect without another set-up.
    m_UseDyn[1] = 1;  // submesh 1 is drawn by the secondary motion
    obs.SetSequence(kWalk);

    obs.ProcessTime();
    obs.Render(1, nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(first.ticks + first.draws, 0);
    // The owner's tick advances even while secondary motion is off.
    EXPECT_EQ(obs.m_nTick, 1);
    EXPECT_EQ(AllDraws().size(), 2u);  // off: the object draws submesh 1 itself

    ResetRenderQueue();
    obs.SetDynamicUse(1);
    obs.ProcessTime();
    obs.Render(2, nullptr, 0, 5, 5, 5, 5);
    EXPECT_EQ(first.ticks, 1);
    EXPECT_EQ(second.ticks, 1);
    EXPECT_EQ(first.draws, 1);
    EXPECT_EQ(first.args, 0);  // drawn with (0, 0, 0, 0)
    // Only submesh 0 is left: submesh 1 is handed to the secondary motion, whose counting objects
    // queue nothing, and submesh 2 has no faces.
    EXPECT_EQ(AllDraws().size(), 1u);

    obs.SetDynamicUse(0);
    // The reset reaches both objects although secondary motion has just been switched off.
    obs.ResetDynamic();
    EXPECT_EQ(first.inits + second.inits, 2);

    // A copy holds the same objects in a list of its own.
    ORVObsPhysique copy(obs);
    copy.m_DynList.pop_back();
    EXPECT_EQ(obs.m_DynList.size(), 2u);
}

// The static node supplies six vertices of 28 bytes, and two faces for each submesh but the last.
// With one face a page, page 40 draws from index 0 and page 41 from index 3.
TEST_F(ModelTest, ALightMapMergeGivesTheObjectNewBuffersAndPagedDraws)
{
    StaticNodeDesc node;
    node.vertexcount = 6;
    node.vertexformat = ORVFVF_XYZ | ORVFVF_TEX2;
    for (int s = 0; s < kSubMeshes; ++s) {
        SubMeshDesc sub(0, s == 2 ? std::vector<uint16_t>{} : std::vector<uint16_t>{0, 1, 2, 3, 4, 5});
        sub.lightmapcount = 2;
        sub.lightmapbase = 40;
        sub.lightmapfaces = {1, 1};
        node.submeshes.push_back(sub);
    }
    const int nStatic = m_Records.StaticMesh({node});
    ORVObsPhysique obs(&m_Orvel);
    SetUpPhysique(obs);
    obs.GetLightMap(GetORVStaticMesh(nStatic), nullptr);
    EXPECT_EQ(m_Orvel.VertexBufferData(obs.m_nVertexBuffer).size(), 6u * 28u);  // the merged vertices
    // The merged mesh is looked up through the object's own number, because the fixture's m_nMesh
    // still names the mesh from before the merge.
    const ORVPhyMesh* pMesh = GetORVPhyMesh(static_cast<int>(obs.m_nMesh));
    EXPECT_EQ(pMesh->vertexformat, static_cast<uint32_t>(ORVFVF_XYZ | ORVFVF_TEX2));
    EXPECT_EQ(pMesh->vertexcount, 6u);

    obs.SetSequence(kWalk);
    obs.Render(1, nullptr, 0, 0, 0, 0, 0);
    const std::vector<RENDERINFO> draws = AllDraws();
    ASSERT_EQ(draws.size(), 4u);  // two pages of each submesh with faces
    EXPECT_EQ(draws[0].texture2, 40u);
    EXPECT_EQ(draws[1].texture2, 41u);
    EXPECT_EQ(draws[1].start, 3u);
    EXPECT_EQ(draws[0].vertexbuffer, obs.m_nVertexBuffer);
}
