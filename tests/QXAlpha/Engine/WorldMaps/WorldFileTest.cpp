// World maps of the object manager: "Map\%04d.wrd" read into light-map textures, engine meshes
// and animations, shared by later holders and refused when its counts do not fit.
#include "tests/QXAlpha/Engine/WorldMaps/WorldTestSupport.h"

#include "QXAlpha/Engine/LightMaps/LightMapSet.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"
#include "orvel/Tables/ORVMesh.h"
#include "tests/support/FileLayerTest.h"

#include <cstring>
#include <functional>

namespace {

using WorldFileTest = WorldTest;

// Follows each part of SmallWorld from the file into the engine's tables, then releases the only
// holder and expects the renderer to have no texture or buffer left.
TEST_F(WorldFileTest, PagesGroupsAndTailAreRead)
{
    WriteMap(3, datagen::WriteWorld(SmallWorld()));
    QXBrushObj* pObj = g_pOM->CreateBrushObj(3);
    ASSERT_NE(pObj, nullptr);
    EXPECT_EQ(pObj->nKey, 3);
    EXPECT_EQ(pObj->nGuide, 42);
    EXPECT_EQ(pObj->Vector[1], -2.5f);
    EXPECT_EQ(pObj->fScale, 1.0f);
    const QXBrushWorld& world = *pObj->pWorld;
    ASSERT_EQ(world.nPageCount, 3);
    ASSERT_EQ(world.PageTextures.size(), 3u);
    // One texture for each page, so key 7 has two of them.
    EXPECT_EQ(m_Orvel.LiveTextures(), 3u);
    EXPECT_TRUE(world.PairGroups.empty());
    EXPECT_TRUE(world.PairModels.empty());
    EXPECT_TRUE(world.Records.empty());

    ASSERT_EQ(world.Groups.size(), 1u);
    const QXBrushGroup& group = world.Groups[0];
    EXPECT_EQ(group.bDraw, 1);
    ASSERT_EQ(group.pMesh->nodecount, 2u);
    EXPECT_EQ(group.pMesh->nodepos[1].y, 5.0f);
    const ORVMeshNode& root = group.pMesh->meshnodes[0];
    EXPECT_EQ(root.vertexbuffer, 0u);  // no vertices: no buffer
    EXPECT_EQ(root.submeshcount, 0u);
    const ORVMeshNode& lit = group.pMesh->meshnodes[1];
    EXPECT_NE(lit.vertexbuffer, 0u);
    EXPECT_EQ(lit.vertexcount, 3u);
    EXPECT_EQ(lit.firstmaterial, 7u);
    // A submesh's key is the node's first material plus the submesh's index, which gives 7, 8 and
    // 9 here.
    ASSERT_EQ(lit.submeshcount, 3u);
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 1u);
    // The middle submesh has no triangles and gets no index buffer, so three submeshes make two.
    EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 2u);

    // Key 7: two pages from page 0; key 8: none; key 9: one at page 2.
    const ORVSubMesh& s7 = lit.submeshes[0];
    EXPECT_EQ(s7.facecount, 2u);
    ASSERT_NE(s7.lightmapfaces, nullptr);
    // The count for the key's second page. With one triangle on each page, the two counts add up
    // to the submesh's two faces.
    EXPECT_EQ(s7.lightmapfaces[1], 1u);
    EXPECT_EQ(GetORVMaterial(s7.material)->lightmapcount, 2);
    EXPECT_EQ(GetORVMaterial(s7.material)->lightmapbase, world.PageTextures[0]);
    // SmallWorld gives its submeshes 0.25, 0.5 and 0.75 here, so a material attached to the wrong
    // submesh would show.
    EXPECT_EQ(GetORVMaterial(s7.material)->diffuse[0], 0.25f);
    const ORVSubMesh& s8 = lit.submeshes[1];
    EXPECT_EQ(s8.facecount, 0u);
    // An index buffer of ~0u marks a submesh without one, since no buffer was made for it.
    EXPECT_EQ(s8.indexbuffer, ~0u);
    EXPECT_EQ(s8.lightmapfaces, nullptr);
    const ORVSubMesh& s9 = lit.submeshes[2];
    EXPECT_EQ(s9.facecount, 1u);
    EXPECT_EQ(GetORVMaterial(s9.material)->lightmapcount, 1);
    EXPECT_EQ(GetORVMaterial(s9.material)->lightmapbase, world.PageTextures[2]);
    EXPECT_EQ(GetORVMaterial(s9.material)->diffuse[0], 0.75f);
    // The second argument counts within the key: key 7 starts at page 0, so its entry 1 is page 1.
    // Key 9 has only entry 0, and asking for entry 1 gives -1 instead of running into another
    // key's pages.
    EXPECT_EQ(world.PageOfKey(7, 1), 1);
    EXPECT_EQ(world.PageOfKey(9, 0), 2);
    EXPECT_EQ(world.PageOfKey(9, 1), -1);

    const ORVBoneAnim& anim = *group.pAnim;
    EXPECT_EQ(anim.totalframe, 10u);
    EXPECT_EQ(anim.framepersample, 5u);
    ASSERT_EQ(anim.bonecount, 2u);
    EXPECT_EQ(anim.bones[0].childcount, 1u);
    EXPECT_EQ(anim.bones[0].children[0], 1u);
    // The pose is kept as the file has it: bone 1 has 10 + 2 = 12, without the root's 102 added.
    // Sample 2 is the closing one, as two samples are stored with three poses.
    EXPECT_EQ(anim.keys[1][2].m[12], 12.0f);  // bone 1, sample 2
    EXPECT_EQ(group.Pose.size(), 2u);

    g_pOM->ReleaseBrushObj(pObj);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
    EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
}

TEST_F(WorldFileTest, ASubmeshWithoutTrianglesSharesTheFirstAnonymousMaterial)
{
    ORVMaterial anonymous{};
    // Made before the map is read, so that the reader finds a material for 0 already there. The
    // next line checks that the lookup really returns this one.
    const int nShared = MakeORVMaterial(&anonymous);
    ASSERT_EQ(FindORVMaterial(0), nShared);
    WriteMap(3, datagen::WriteWorld(SmallWorld()));
    QXBrushObj* pObj = g_pOM->CreateBrushObj(3);
    const ORVMeshNode& lit = pObj->pWorld->Groups[0].pMesh->meshnodes[1];
    EXPECT_EQ(lit.submeshes[1].material, nShared);
    // One reference belongs to this test and one to the submesh without triangles. The lit
    // submeshes have materials of their own and add none.
    EXPECT_EQ(GetORVMaterial(nShared)->refcount, 2);
    EXPECT_NE(lit.submeshes[0].material, nShared);
    g_pOM->ReleaseBrushObj(pObj);
    // Releasing the map gives back only the reference it took. The test's own keeps the material
    // alive until the last line.
    EXPECT_EQ(GetORVMaterial(nShared)->refcount, 1);
    ReleaseORVMaterial(nShared);
}

TEST_F(WorldFileTest, VerticesOfAFormatThatStoresNothingGetAnEmptyBuffer)
{
    // Format 0 has no position, normal, colour or texture pair: its vertices take no bytes.
    datagen::WorldDesc desc = SmallWorld();
    // Only the count is set and no vertex data is given. At a stride of 0, four vertices take 0
    // bytes, so the count still fits the file.
    desc.Groups[0].Nodes[0].VertexCount = 4;
    WriteMap(3, datagen::WriteWorld(desc));
    QXBrushObj* pObj = g_pOM->CreateBrushObj(3);
    ASSERT_NE(pObj, nullptr);
    const ORVMeshNode& node = pObj->pWorld->Groups[0].pMesh->meshnodes[0];
    EXPECT_EQ(node.vertexcount, 4u);
    EXPECT_EQ(node.stride, 0u);
    EXPECT_NE(node.vertexbuffer, 0u);
    // The empty buffer counts as a live one beside the lit node's, and must be given back like any
    // other.
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 2u);
    g_pOM->ReleaseBrushObj(pObj);
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
}

TEST_F(WorldFileTest, PairsAndRecordsAreKeptInFileOrder)
{
    datagen::WorldDesc desc = SmallWorld();
    // The map has no group 5, yet the reader keeps the pair. Whether the group exists is settled
    // later, when a set piece is built from the world.
    desc.Pairs = {{0, 31}, {5, 77}};
    desc.Records.resize(2);
    // A value deep inside the second record shows that the first was stepped over by its full
    // size.
    desc.Records[1][63] = 9;
    WriteMap(4, datagen::WriteWorld(desc));
    QXBrushObj* pObj = g_pOM->CreateBrushObj(4);
    EXPECT_EQ(pObj->pWorld->PairGroups, (std::vector<int32_t>{0, 5}));
    EXPECT_EQ(pObj->pWorld->PairModels, (std::vector<int32_t>{31, 77}));
    ASSERT_EQ(pObj->pWorld->Records.size(), 2u);
    EXPECT_EQ(pObj->pWorld->Records[1][63], 9);
    // The guide number ends the file, after the pairs and records, so a wrong size for either
    // would shift what is read here.
    EXPECT_EQ(pObj->nGuide, 42);
    g_pOM->ReleaseBrushObj(pObj);
}

TEST_F(WorldFileTest, ASecondHolderSharesTheWorldUntilTheLastRelease)
{
    WriteMap(3, datagen::WriteWorld(SmallWorld()));
    QXBrushObj* pFirst = g_pOM->CreateBrushObj(3);
    QXBrushObj* pSecond = g_pOM->CreateBrushObj(3);
    // Each holder gets an object of its own, and both point to one world.
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(pSecond->pWorld, pFirst->pWorld);
    EXPECT_EQ(pSecond->nGuide, 42);
    g_pOM->ReleaseBrushObj(pFirst);
    // The first release must not free the pages, because the second holder still draws with them.
    EXPECT_EQ(m_Orvel.LiveTextures(), 3u);
    EXPECT_EQ(pSecond->pWorld->Groups[0].pMesh->nodecount, 2u);
    g_pOM->ReleaseBrushObj(pSecond);
    EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
}

TEST_F(WorldFileTest, TheSmallestMapHasNoGroups)
{
    datagen::WorldDesc desc;
    desc.nGuide = 7;
    const std::vector<std::uint8_t> bytes = datagen::WriteWorld(desc);
    // The parts add up to 548 bytes, the size of a world with no pages, groups, pairs or records.
    EXPECT_EQ(bytes.size(), 264u + 256u + 4u + 4u + 4u + 12u + 4u);
    WriteMap(1, bytes);
    QXBrushObj* pObj = g_pOM->CreateBrushObj(1);
    EXPECT_TRUE(pObj->pWorld->Groups.empty());
    EXPECT_EQ(pObj->pWorld->nPageCount, 0);
    EXPECT_EQ(pObj->nGuide, 7);
    g_pOM->ReleaseBrushObj(pObj);
}

TEST_F(WorldFileTest, AFileThatDoesNotFitIsRefusedAndLeavesNothing)
{
    // Change edits a fresh SmallWorld before it is written, and nCut then drops that many bytes
    // from the end of the file. Some edits set a count that disagrees with the data, which the
    // writer stores as given.
    struct Case {
        const char* szName;
        std::function<void(datagen::WorldDesc&)> Change;
        size_t nCut = 0;
    };
    const Case cases[] = {
        {"more bones than nodes", [](datagen::WorldDesc& s) { s.Groups[0].Bones.push_back(s.Groups[0].Bones[1]); }},
        {"a child index past the bones", [](datagen::WorldDesc& s) { s.Groups[0].Bones[0].Children = {2}; }},
        {"bone 0 as a child", [](datagen::WorldDesc& s) { s.Groups[0].Bones[1].Children = {0}; }},
        {"a bone two parents' child", [](datagen::WorldDesc& s) { s.Groups[0].Bones[1].Children = {1}; }},
        {"a vertex index past the node",
         [](datagen::WorldDesc& s) {
             // The node has three vertices, so 3 is the first index out of range.
             s.Groups[0].Nodes[1].Submeshes[2].Indices = {0, 1, 3};
         }},
        {"page triangles beyond the submesh",
         [](datagen::WorldDesc& s) {
             // The pages claim 2 + 1 = 3 triangles, while the submesh has two.
             s.Groups[0].Nodes[1].Submeshes[0].PageTriangles = {2, 1};
         }},
        {"a stride that is not the format's", [](datagen::WorldDesc& s) { s.Groups[0].Nodes[1].Stride = 32; }},
        {"more vertices than bytes", [](datagen::WorldDesc& s) { s.Groups[0].Nodes[1].VertexCount = 1000; }},
        {"more triangles than bytes",
         [](datagen::WorldDesc& s) { s.Groups[0].Nodes[1].Submeshes[2].TriangleCount = 100000; }},
        {"a sample count past the file", [](datagen::WorldDesc& s) { s.Groups[0].nSamples = 1000; }},
        {"a file cut inside the guide number", [](datagen::WorldDesc&) {}, 2},
    };
    for (const Case& c : cases) {
        datagen::WorldDesc desc = SmallWorld();
        c.Change(desc);
        std::vector<std::uint8_t> bytes = datagen::WriteWorld(desc);
        bytes.resize(bytes.size() - c.nCut);
        // The same number serves each case, so a world left behind by a failed read would be found
        // again by the next one.
        WriteMap(6, bytes);
        const std::vector<std::string> messages = SystemErrorMessages([] { (void)g_pOM->CreateBrushObj(6); });
        ASSERT_FALSE(messages.empty()) << c.szName;
        // The message must name the file, so that a damaged map can be found among many.
        EXPECT_NE(messages[0].find("0006.wrd"), std::string::npos) << c.szName << ": " << messages[0];
        // Pages may already have become textures when a later part is refused, so the reader has
        // to undo what it made before the error leaves it.
        EXPECT_EQ(m_Orvel.LiveTextures(), 0u) << c.szName;
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u) << c.szName;
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u) << c.szName;
    }
    // The slot went back each time: a sound file loads into it.
    WriteMap(6, datagen::WriteWorld(SmallWorld()));
    QXBrushObj* pObj = g_pOM->CreateBrushObj(6);
    EXPECT_EQ(pObj->nGuide, 42);
    g_pOM->ReleaseBrushObj(pObj);
}

}  // namespace
