// The set pieces of a world map: its groups queued in their first pose, one draw per light-map
// page with triangles.
#include "tests/QXAlpha/Engine/WorldMaps/WorldTestSupport.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "QXAlpha/Engine/WorldMaps/QXVBgrSetObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/QueuedDraws.h"

namespace {

class BgrSetObjTest : public WorldTest {
protected:
    // Empties the queue before rendering, so the result holds this object's draws and nothing left
    // by an earlier one.
    std::vector<RENDERINFO> Drawn(QXVBgrSetObj& a_rObject)
    {
        ResetRenderQueue();
        a_rObject.Render();
        return QueuedDraws(false);
    }
};

TEST_F(BgrSetObjTest, LightMappedSubmeshesDrawOncePerPageWithTriangles)
{
    WriteMap(2, datagen::WriteWorld(SmallWorld()));
    QXVBgrSetObj set(2, nullptr, 351);
    const QXBrushWorld& world = *set.GetBrushObj()->pWorld;
    const ORVMeshNode& lit = world.Groups[0].pMesh->meshnodes[1];
    const std::vector<RENDERINFO> draws = Drawn(set);
    ASSERT_EQ(draws.size(), 3u);
    struct Expected {
        int nSub;
        unsigned int nStart;
        size_t nPage;
    };
    // Submesh 0 has triangles on two pages: its first three indices go with page 0, and the next
    // three, from index 3, with page 1. Submesh 1 has no triangles and gives no draw. Submesh 2
    // starts again at 0 in its own index buffer, and its only page is the third of the world's
    // list.
    const Expected expected[] = {{0, 0, 0}, {0, 3, 1}, {2, 0, 2}};
    for (size_t i = 0; i < 3; ++i) {
        const RENDERINFO& draw = draws[i];
        const ORVSubMesh& sub = lit.submeshes[expected[i].nSub];
        EXPECT_EQ(draw.vertexformat, 0x202u) << i;
        EXPECT_EQ(draw.primitive, static_cast<unsigned int>(GL_TRIANGLES)) << i;
        EXPECT_EQ(draw.vertexbuffer, lit.vertexbuffer) << i;
        EXPECT_EQ(draw.indexbuffer, sub.indexbuffer) << i;
        EXPECT_EQ(draw.start, expected[i].nStart) << i;
        EXPECT_EQ(draw.count, 3u) << i;
        EXPECT_EQ(draw.material, sub.material) << i;
        EXPECT_EQ(draw.texture2, world.PageTextures[expected[i].nPage]) << i;
        EXPECT_EQ(draw.lighting, 0) << i;
        // Node 1 is posed by bone 1: bone 0's pose of sample 0 (x 100) times the node's vector.
        EXPECT_FLOAT_EQ(draw.matrix.m[12], 104.0f) << i;
        // The bone moves the node along x only: x is 100 + 4, while y and z stay the node's own 5
        // and 6.
        EXPECT_FLOAT_EQ(draw.matrix.m[13], 5.0f) << i;
        EXPECT_FLOAT_EQ(draw.matrix.m[14], 6.0f) << i;
    }
}

// A renderer that skips a name after every texture it makes: one key's pages get names that do
// not follow each other.
class GappyOrvel : public RecordingOrvel {
public:
    // The spare name is taken once per call, after the requested ones. The base version is named
    // explicitly, since an unqualified call would enter this override again without end.
    void orvGenTextures(ORVsizei n, ORVuint* textures) override
    {
        RecordingOrvel::orvGenTextures(n, textures);
        ORVuint nSpare = 0;
        RecordingOrvel::orvGenTextures(1, &nSpare);
    }
};

TEST_F(BgrSetObjTest, EachPageIsDrawnWithItsOwnTextureWhateverItsName)
{
    WriteMap(2, datagen::WriteWorld(SmallWorld()));
    GappyOrvel gappy;
    // Switched before the object is built, so that its page textures get their names from this
    // renderer. The inner block ends the object's life while this renderer is still current.
    gOrvel = &gappy;
    {
        QXVBgrSetObj set(2, nullptr, 351);
        const QXBrushWorld& world = *set.GetBrushObj()->pWorld;
        // Makes sure the gap exists; with consecutive names, code that adds the page number to the
        // first name would pass as well.
        ASSERT_NE(world.PageTextures[1], world.PageTextures[0] + 1);
        const std::vector<RENDERINFO> draws = Drawn(set);
        ASSERT_EQ(draws.size(), 3u);
        EXPECT_EQ(draws[0].texture2, world.PageTextures[0]);
        EXPECT_EQ(draws[1].texture2, world.PageTextures[1]);
        EXPECT_EQ(draws[2].texture2, world.PageTextures[2]);
    }
    // Set back before gappy goes out of scope, so the pointer does not outlive it.
    gOrvel = &m_Orvel;
}

TEST_F(BgrSetObjTest, NothingIsQueuedWhenThereIsNothingToDraw)
{
    // Change edits the description before the map is written; Set edits the object after it has
    // loaded.
    struct Case {
        const char* szName;
        std::function<void(datagen::WorldDesc&)> Change;
        std::function<void(QXVBgrSetObj&)> Set;
    };
    const Case cases[] = {
        {"hidden", [](datagen::WorldDesc&) {}, [](QXVBgrSetObj& a_rSet) { a_rSet.SetHideTime(-1); }},
        {"taken over", [](datagen::WorldDesc&) {},
         [](QXVBgrSetObj& a_rSet) { a_rSet.GetBrushObj()->pWorld->Groups[0].bDraw = 0; }},
        {"page counts all 0",
         [](datagen::WorldDesc& s) {
             // Submesh 0 has two pages and submesh 2 has one. Submesh 1 needs no change, as it
             // draws nothing in SmallWorld anyway.
             s.Groups[0].Nodes[1].Submeshes[0].PageTriangles = {0, 0};
             s.Groups[0].Nodes[1].Submeshes[2].PageTriangles = {0};
         },
         [](QXVBgrSetObj&) {}},
    };
    for (const Case& c : cases) {
        // Each case starts from a new description and rewrites map 2, so one case's change does
        // not reach the next.
        datagen::WorldDesc desc = SmallWorld();
        c.Change(desc);
        WriteMap(2, datagen::WriteWorld(desc));
        QXVBgrSetObj set(2, nullptr, 351);
        c.Set(set);
        EXPECT_TRUE(Drawn(set).empty()) << c.szName;
    }
}

TEST_F(BgrSetObjTest, FrameCountsOfZeroStillPoseAtSampleZero)
{
    datagen::WorldDesc desc = SmallWorld();
    // With both counts at 0 the result must equal that of the unchanged world: three draws, the
    // first with x at 104.
    desc.Groups[0].nTotalFrames = 0;
    desc.Groups[0].nFramesPerSample = 0;
    WriteMap(2, datagen::WriteWorld(desc));
    QXVBgrSetObj set(2, nullptr, 351);
    const std::vector<RENDERINFO> draws = Drawn(set);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[0].matrix.m[12], 104.0f);
}

TEST_F(BgrSetObjTest, NodesWithoutLightMapsDrawTheirTrianglesOnce)
{
    datagen::WorldDesc desc = SmallWorld();
    datagen::WorldNode& node = desc.Groups[0].Nodes[1];
    node.nFormat = 0x102;  // position and one texture pair
    // Three vertices of five floats: three for the position and two for the texture pair.
    node.Vertices = std::vector<float>(3 * 5, 0.5f);
    node.nFirstMaterial = 20;  // no page has these keys
    // Only the page counts go; the triangles stay in the submeshes and must still be drawn.
    for (datagen::WorldSubmesh& sub : node.Submeshes)
        sub.PageTriangles.clear();
    WriteMap(2, datagen::WriteWorld(desc));
    QXVBgrSetObj set(2, nullptr, 351);
    const std::vector<RENDERINFO> draws = Drawn(set);
    ASSERT_EQ(draws.size(), 2u);  // the submesh without triangles draws nothing
    // The six indices of submesh 0, split into 3 + 3 when it has two pages, now go out in one draw
    // without a page texture. Submesh 2 follows with its three.
    EXPECT_EQ(draws[0].count, 6u);
    EXPECT_EQ(draws[0].texture2, 0xFFFFFFFFu);
    EXPECT_EQ(draws[1].count, 3u);
}

}  // namespace
