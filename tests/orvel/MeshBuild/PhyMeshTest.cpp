// Skinned meshes: the skin of each vertex from its links, positions in bind space, skinning on the
// processor, splitting against the first definition, submeshes, and the scenes that are refused.
#include <cmath>

#include "MeshTestSupport.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVSkinning.h"

namespace {

using datagen::SceneLink;

// Build keeps the handle of each load that succeeds and TearDown gives each one back, so a test
// may load freely and still prove that no index buffer outlives its mesh. Refused runs the same
// load where an error is expected and keeps no handle. Both take the first tree of the scene as
// the bone tree.
class PhyMeshTest : public MeshTest {
protected:
    void TearDown() override
    {
        // One delete for each load, not for each mesh: a number loaded twice stands here twice
        // with the same handle, which matches its reference count of 2.
        for (int h : m_Meshes)
            DeletePhyMesh(&m_Orvel, h);
        // Counted after the deletes, while the recorder still exists; a submesh buffer that a
        // delete missed shows up here.
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
        MeshTest::TearDown();
    }

    // For loads that are meant to succeed. The result refers to the mesh in the builder's own
    // table, and it stays there until TearDown deletes the handle. A test that builds a second,
    // different mesh has to pass another number, because a number already loaded is shared and not
    // built again.
    ORVPhyMesh& Build(MAXScene& a_rScene, unsigned int a_nId = 1)
    {
        // Node gives a const object while the loader takes a plain pointer, hence the cast.
        auto& skin = const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(a_rScene, "Skin"));
        m_Meshes.push_back(LoadPhysiqueMesh(&m_Orvel, a_nId, &a_rScene, &skin, a_rScene.trees[0].get()));
        return *GetORVPhyMesh(m_Meshes.back());
    }

    // Returns the system error messages of a load. The number must not be loaded yet, or the
    // existing mesh would be shared and the scene under test never looked at.
    std::vector<std::string> Refused(MAXScene& a_rScene, unsigned int a_nId = 1)
    {
        auto& skin = const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(a_rScene, "Skin"));
        return SystemErrorMessages(
            [&] { (void)LoadPhysiqueMesh(&m_Orvel, a_nId, &a_rScene, &skin, a_rScene.trees[0].get()); });
    }

    std::vector<int> m_Meshes;
};

// Brings a position of the scene writer into the vector type that the matrices multiply, so
// expected values can be worked out from the written scene.
ORVVector3 Point(const datagen::SceneVec3& a_P)
{
    return ORVVector3(a_P[0], a_P[1], a_P[2]);
}

::testing::AssertionResult Near(const float* a_pActual, const ORVVector3& a_Expected, float a_fTolerance = 1e-5f)
{
    // Each component is compared by its absolute difference, with the limit included: a tolerance
    // of 0 asks for equal values. A NaN makes the comparison false and so counts as a failure.
    if (std::fabs(a_pActual[0] - a_Expected.x) <= a_fTolerance &&
        std::fabs(a_pActual[1] - a_Expected.y) <= a_fTolerance &&
        std::fabs(a_pActual[2] - a_Expected.z) <= a_fTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a_pActual[0] << ", " << a_pActual[1] << ", " << a_pActual[2]
                                         << ") instead of (" << a_Expected.x << ", " << a_Expected.y << ", "
                                         << a_Expected.z << ")";
}

// Four vertices on one face pair: one link of weight 0.3 on B1; B0 0.75 and B1 0.25; three links
// B1 0.5, B0 0.25, B1 0.25; no link.
SkinnedScene FourSkins()
{
    SkinnedScene scene;
    scene.Vertices = {{3, 1, 1}, {1, 0, 2}, {2, 2, 0}, {0, 1, 1}};
    // The faces share vertices 0 and 2. Corner data such as normals is stored per face, three in a
    // row, so entries 3 to 5 belong to face 1 and entry 3 is its corner on vertex 0.
    scene.Faces = {{0, 1, 2}, {0, 2, 3}};
    // The weight of 0.3 is not 1 on purpose: it separates the weight that is stored from the full
    // pull the bone has on a vertex with one link.
    scene.Links = {{{"B1", 0.3f}}, {{"B0", 0.75f}, {"B1", 0.25f}}, {{"B1", 0.5f}, {"B0", 0.25f}, {"B1", 0.25f}}, {}};
    return scene;
}

}  // namespace

TEST_F(PhyMeshTest, EachVertexTakesItsFirstTwoLinksAndABlendOfTheirBindMatrices)
{
    const SkinnedScene scene = FourSkins();
    const auto pScene = LoadScene(scene.File());
    const ORVPhyMesh& mesh = Build(*pScene);
    ASSERT_EQ(mesh.vertexcount, 4u);
    // The same value that the static mesh tests expect for a mesh with normals and texture
    // coordinates, a record of 32 bytes.
    EXPECT_EQ(mesh.vertexformat, 0x112u);
    EXPECT_EQ(mesh.bonecount, 2);
    // The bones' world matrices in the bind pose. B1 is given in world space here, not relative to
    // its parent B0.
    const ORVMatrix tm0 = MatrixOf(Rows(0, 0, 0, 1)), tm1 = MatrixOf(Rows(90, 2, 0, 1));
    struct Expect {
        uint16_t nBone1, nBone2;
        float fWeight1, fWeight2;
        ORVMatrix bind;
    };
    // 0xFFFF stands for no second bone. The last column is the matrix whose inverse takes the
    // vertex into bind space; with one link it is the bone's matrix unscaled, even at weight 0.3.
    const Expect expected[] = {
        {1, 0xFFFF, 0.3f, 0.0f, tm1},                     // one link: its weight as stored
        {0, 1, 0.75f, 0.25f, tm0 * 0.75f + tm1 * 0.25f},  // two links blended
        {1, 0, 0.5f, 0.25f, tm1 * 0.5f + tm0 * 0.25f},    // the third link is dropped, no renormalising
        {0, 0xFFFF, 1.0f, 0.0f, tm0},                     // no link: bone 0 fully
    };
    for (uint32_t v = 0; v < 4; ++v) {
        SCOPED_TRACE(v);
        EXPECT_EQ(mesh.bone1[v], expected[v].nBone1);
        EXPECT_EQ(mesh.bone2[v], expected[v].nBone2);
        EXPECT_EQ(mesh.weight1[v], expected[v].fWeight1);
        EXPECT_EQ(mesh.weight2[v], expected[v].fWeight2);
        // Vertex 0 as an example: (3, 1, 1) less B1's place (2, 0, 1) is (1, 1, 0), and turned
        // back a quarter about z it is (1, -1, 0).
        EXPECT_TRUE(Near(mesh.vertices[v].position, ~expected[v].bind * Point(scene.Vertices[v])));
        EXPECT_EQ(mesh.vertices[v].normal[2], 1.0f);
        EXPECT_EQ(mesh.vertices[v].u, 0.5f);
    }
    // The bones' rest offsets from their parents.
    EXPECT_TRUE(Near(&mesh.boneoffsets[0].x, ORVVector3(0, 0, 1)));
    // B1 at (2, 0, 1) less B0 at (0, 0, 1) leaves (2, 0, 0); B0 is not turned, so no rotation
    // enters.
    EXPECT_TRUE(Near(&mesh.boneoffsets[1].x, ORVVector3(2, 0, 0)));
}

TEST_F(PhyMeshTest, SkinningInTheBindPoseGivesTheScenePositionsAndAOneLinkVertexFollowsItsBoneFully)
{
    const SkinnedScene scene = FourSkins();
    const auto pScene = LoadScene(scene.File());
    const ORVPhyMesh& mesh = Build(*pScene);
    // Posed with the bind matrices, the blend meets its own inverse and cancels. That holds for
    // vertex 2 as well, whose weights add up to only 0.75, because the same weights went into its
    // bind position.
    ORVMatrix pose[2] = {MatrixOf(Rows(0, 0, 0, 1)), MatrixOf(Rows(90, 2, 0, 1))};
    // Every vertex record is 32 bytes; the skinning writes the first 12 and leaves the rest.
    std::vector<ORVPhyVertex> out(4);
    // A marker behind the position: if the skinning wrote whole records, the 7 would be replaced
    // by the mesh's own 0.5.
    for (ORVPhyVertex& vertex : out)
        vertex.u = 7.0f;
    ORVSkinVertices(&mesh, pose, out.data());
    for (uint32_t v = 0; v < 4; ++v) {
        EXPECT_TRUE(Near(out[v].position, Point(scene.Vertices[v]), 1e-4f)) << v;
        EXPECT_EQ(out[v].u, 7.0f) << v;
    }
    // B1 five up: the one-link vertex moves all five whatever its weight of 0.3; the two-link ones
    // by their stored weight of B1 (0.25 and 0.5, the three-link vertex not renormalised).
    pose[1] = MatrixOf(Rows(90, 2, 0, 6));
    ORVSkinVertices(&mesh, pose, out.data());
    // Five times the pull of B1: 5 x 1, 5 x 0.25, 5 x 0.5, and 0 for the vertex that hangs on B0.
    const float rise[] = {5, 1.25f, 2.5f, 0};
    for (uint32_t v = 0; v < 4; ++v)
        EXPECT_TRUE(Near(out[v].position, Point(scene.Vertices[v]) + ORVVector3(0, 0, rise[v]), 1e-4f)) << v;
    // A 28-byte layout (after a light-map merge) is written at 28-byte steps.
    ORVPhyMesh merged = mesh;
    // Only the format of the copy changes, so the step through the output must be taken from it
    // and not from the size of ORVPhyVertex.
    merged.vertexformat = ORVFVF_XYZ | ORVFVF_TEX2;
    EXPECT_EQ(ORVSkinStride(merged.vertexformat), 28u);
    std::vector<float> packed(7 * 4, -1.0f);
    ORVSkinVertices(&merged, pose, packed.data());
    // Record 3 starts at float 21; with 32-byte steps it would start at float 24. Its vertex
    // follows B0, so it is still at its scene position although B1 is raised.
    EXPECT_TRUE(Near(&packed[7 * 3], Point(scene.Vertices[3])));
    // Float 20 is the last of record 2 and lies behind that record's position, so it must keep its
    // filling of -1.
    EXPECT_EQ(packed[7 * 3 - 1], -1.0f);
}

TEST_F(PhyMeshTest, LaterCornersSplitAgainstTheFirstDefinitionAndTheNewVerticesCarryItsSkin)
{
    SkinnedScene scene = FourSkins();
    // Vertex 0 is now a corner of three faces, the least that can tell a comparison with the first
    // definition from a search through the new vertices.
    scene.Faces = {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}};
    auto pScene = LoadScene(scene.File());
    auto& skin = const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(*pScene, "Skin"));
    // Faces 1 and 2 give vertex 0 the same other normal: two new vertices, not one.
    skin.normals[3] = skin.normals[6] = ORVVector3(1, 0, 0);
    const ORVPhyMesh& mesh = Build(*pScene);
    ASSERT_EQ(mesh.vertexcount, 6u);
    ASSERT_EQ(mesh.submeshcount, 1u);
    ASSERT_EQ(mesh.submeshes[0].facecount, 3u);
    // Face 0 defines vertex 0. Face 1 disagrees and gets vertex 4; face 2 disagrees with vertex 0
    // too and gets 5, though 4 would have matched. The mesh keeps these indices itself as well as
    // in the renderer's buffer.
    EXPECT_EQ(std::vector<uint16_t>(mesh.submeshes[0].indexdata, mesh.submeshes[0].indexdata + 9),
              (std::vector<uint16_t>{0, 1, 2, 4, 2, 3, 5, 3, 1}));
    EXPECT_EQ(m_Orvel.IndexBufferData(mesh.submeshes[0].indexbuffer),
              (std::vector<uint16_t>{0, 1, 2, 4, 2, 3, 5, 3, 1}));
    for (uint32_t v : {4u, 5u}) {
        EXPECT_EQ(mesh.vertices[v].normal[0], 1.0f);
        // Tolerance 0: the bind position is copied, not worked out a second time.
        EXPECT_TRUE(Near(
            mesh.vertices[v].position,
            ORVVector3(mesh.vertices[0].position[0], mesh.vertices[0].position[1], mesh.vertices[0].position[2]), 0));
        EXPECT_EQ(mesh.bone1[v], mesh.bone1[0]);
        EXPECT_EQ(mesh.bone2[v], mesh.bone2[0]);
        EXPECT_EQ(mesh.weight1[v], mesh.weight1[0]);
    }
    EXPECT_EQ(mesh.vertices[0].normal[0], 0.0f);
}

TEST_F(PhyMeshTest, ABlendOfBindMatricesWithoutAnInverseFallsBackToTheFirstBone)
{
    SkinnedScene scene = FourSkins();
    scene.Links[1] = {{"B1", 0.5f}, {"B1", -0.5f}};  // the blend is all zero
    const auto pScene = LoadScene(scene.File());
    const ORVPhyMesh& mesh = Build(*pScene);
    EXPECT_EQ(mesh.bone2[1], 1u);
    EXPECT_EQ(mesh.weight2[1], -0.5f);
    // The links stay recorded as given, only the bind matrix is replaced by B1's: (1, 0, 2)
    // becomes (0, 1, 1).
    EXPECT_TRUE(Near(mesh.vertices[1].position, ~MatrixOf(Rows(90, 2, 0, 1)) * Point(scene.Vertices[1])));
}

TEST_F(PhyMeshTest, SubmeshesFollowTheSubMaterialsAndASingleMaterialTakesEveryFace)
{
    datagen::SceneMaterial multi;
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = 2;
    multi.SubMaterials = {PlainMaterial(), PlainMaterial()};
    multi.SubMaterials[1].nSubIndex = 1;
    multi.SubMaterials[1].fTransparency = 0.5f;
    for (bool bMulti : {false, true}) {
        SCOPED_TRACE(bMulti);
        SkinnedScene scene = FourSkins();
        datagen::SceneFile file = scene.File();
        if (bMulti) {
            file.Materials = std::vector<datagen::SceneMaterial>{multi};
            // The skin is the third object, after the two bones. Its face 0 moves to sub-material
            // 1 and face 1 stays on 0, which gives one face to each submesh.
            file.Objects[2].Mesh.Faces[0].nMtlId = 1;
        }
        const auto pScene = LoadScene(file);
        // The mesh of the first round is still loaded in the second, so the second needs a number
        // of its own.
        const ORVPhyMesh& mesh = Build(*pScene, bMulti ? 2 : 1);
        EXPECT_EQ(mesh.firstmaterial, pScene->submaterialstart[1]);
        ASSERT_EQ(mesh.submeshcount, bMulti ? 2u : 1u);
        if (!bMulti) {
            EXPECT_EQ(mesh.submeshes[0].facecount, 2u);
            continue;
        }
        EXPECT_EQ(mesh.submeshes[0].facecount, 1u);
        EXPECT_EQ(mesh.submeshes[1].facecount, 1u);
        EXPECT_EQ(std::vector<uint16_t>(mesh.submeshes[1].indexdata, mesh.submeshes[1].indexdata + 3),
                  (std::vector<uint16_t>{0, 1, 2}));
        const ORVMaterial& material = *GetORVMaterial(mesh.submeshes[1].material);
        // A transparency of 0.5 arrives as an alpha of 0.25, as in the static mesh tests.
        EXPECT_FLOAT_EQ(material.diffuse[3], 0.25f);
        EXPECT_EQ(material.lightmapcount, 0);
        EXPECT_EQ(material.texture, 0xFFFFFFFFu);
        EXPECT_EQ(mesh.submeshes[1].texture, -1);
        EXPECT_EQ(mesh.submeshes[1].lightmapfaces, nullptr);
    }
}

TEST_F(PhyMeshTest, ScenesTheBuilderCannotUseAreRefusedAndLeaveNothing)
{
    struct Case {
        const char* szWhat;
        void (*damage)(MAXPhysiqueMesh&);
        const char* szMessage;
    };
    // The damage is done to the loaded scene, so it meets the builder and not the file reader. In
    // the last case only the count grows while the arrays keep four entries: the count has to be
    // refused before the vertices are read.
    const Case cases[] = {
        {"a bone outside the tree", [](MAXPhysiqueMesh& m) { m.linkbones[2][1] = "Skin"; },
         "bone \"Skin\" is not a node of the bone tree"},
        {"no normals", [](MAXPhysiqueMesh& m) { m.normals.reset(); }, "2 faces without normals"},
        {"too few texture faces", [](MAXPhysiqueMesh& m) { m.numtvfaces = 1; }, "1 texture faces for 2 faces"},
        {"too many vertices", [](MAXPhysiqueMesh& m) { m.numvertex = 65537; },
         "65537 vertices are more than 16-bit indices reach"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        auto pScene = LoadScene(FourSkins().File());
        c.damage(const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(*pScene, "Skin")));
        // The number 3 serves all four cases, which works because a refused load leaves nothing
        // registered under it.
        const std::vector<std::string> messages = Refused(*pScene, 3);
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0], "Scene Mesh Error : Skin");
        EXPECT_EQ(messages[1], c.szMessage);
        EXPECT_EQ(FindORVPhyMesh(3), -1);
        // Materials made from a scene carry the number 0, so this finds any that a refused load
        // left behind.
        EXPECT_EQ(FindORVMaterial(0), -1);
    }
}

TEST_F(PhyMeshTest, SplitsPastSixtyFiveThousandFiveHundredAndThirtySixVerticesAreRefused)
{
    auto pScene = LoadScene(FourSkins().File());
    auto& skin = const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(*pScene, "Skin"));
    const int32_t nVertices = 65535;
    skin.vertexlist.reset(new ORVVector3[nVertices]);
    // The counts are zeroed, so no vertex has a link and the empty link arrays below are enough;
    // all of them hang on bone 0.
    skin.linkcounts.reset(new int32_t[nVertices]());
    skin.linkbones.reset(new MAXArray<std::string>[nVertices]);
    skin.linkweights.reset(new MAXArray<float>[nVertices]);
    for (int32_t v = 0; v < nVertices; ++v)
        skin.vertexlist[v] = ORVVector3(float(v), 0, 0);
    skin.numvertex = nVertices;
    // Vertex 0 split once is the 65536th vertex; split again it would be one too many.
    skin.normals[3] = ORVVector3(1, 0, 0);
    EXPECT_EQ(Build(*pScene, 1).vertexcount, 65536u);
    // Face 1's second corner, on vertex 2. Together with the split of vertex 0 this asks for 65537
    // vertices. The load uses number 2, since number 1 would hand back the mesh just built.
    skin.normals[4] = ORVVector3(1, 0, 0);
    const std::vector<std::string> messages = Refused(*pScene, 2);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "more than 65536 vertices after splitting");
}

TEST_F(PhyMeshTest, ARendererOutOfIndexBuffersFailsTheLoad)
{
    const auto pScene = LoadScene(FourSkins().File());
    m_Orvel.m_nIndexBuffersLeft = 0;
    const std::vector<std::string> messages = Refused(*pScene, 4);
    // Lifted before the checks, so a failing one does not leave the limit on the recorder.
    m_Orvel.m_nIndexBuffersLeft = -1;
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "the renderer gave no index buffer of 6 indices");
    EXPECT_EQ(FindORVPhyMesh(4), -1);
}

TEST_F(PhyMeshTest, ANumberLoadedTwiceIsShared)
{
    const auto pScene = LoadScene(FourSkins().File());
    const ORVPhyMesh& mesh = Build(*pScene, 6);
    // Equal addresses show that one mesh is shared; its one submesh asked for an index buffer only
    // once.
    EXPECT_EQ(&Build(*pScene, 6), &mesh);
    EXPECT_EQ(mesh.refcount, 2);
    EXPECT_EQ(m_Orvel.CountOf("orvGenIndexBuffer"), 1u);
}
