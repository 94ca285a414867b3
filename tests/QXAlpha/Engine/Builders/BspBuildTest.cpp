/*
 * Builds collision trees from scene files written by the tests and checks the whole path: meshes
 * become sub-levels with vertices and brushes, their faces are sorted into nodes and leaves, and
 * the result can be saved and loaded again. The later tests cover the limits on depth and vertex
 * count and the calls that must be refused. A failed build has to leave the tree empty, a refused
 * second build has to leave the first one untouched.
 */
#include "tests/QXAlpha/Engine/Builders/BuildTestSupport.h"

#include "platform/pivrel/Exception.h"

using namespace datagen;

namespace {

using BspBuildTest = BuildTest;

// Triangle i lies in the plane z = i and faces +z.
SceneObject StackedFloors(int a_nCount)
{
    // Every triangle gets three vertices of its own. The planes are parallel, so none cuts another
    // triangle and a tree of n floors needs no split; built in list order it becomes a chain n
    // nodes deep.
    std::vector<SceneVec3> vertices;
    std::vector<SceneIndices> faces;
    for (int i = 0; i < a_nCount; ++i) {
        const float z = static_cast<float>(i);
        vertices.push_back({0, 0, z});
        vertices.push_back({10, 0, z});
        vertices.push_back({0, 10, z});
        faces.push_back({3 * i, 3 * i + 1, 3 * i + 2});
    }
    return TriangleMesh("Stack", vertices, faces);
}

int Depth(const QXNode& a_rNode)
{
    // Leaves count as 0, so the result is the number of inner nodes on the longest path; this is
    // the number to hold against QXBSP_MAX_DEPTH.
    if (a_rNode.IsLeaf())
        return 0;
    return 1 + std::max(Depth(*a_rNode.m_pFront), Depth(*a_rNode.m_pBack));
}

TEST_F(BspBuildTest, OneTriangleGivesOneSubLevelAndANodeOverTwoLeaves)
{
    SceneObject mesh = TriangleMesh("Tri", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}, {{0, 1, 2}});
    mesh.Mesh.TexVertices = {{0.25f, 0.5f}, {0.75f, 0.5f}, {0.25f, 1.0f}};
    // The texture face deliberately differs from the vertex face {0, 1, 2}: corner 0 takes pair 2,
    // which is (0.25, 1), corner 1 takes pair 0 and corner 2 takes pair 1.
    mesh.Mesh.TexFaces = {{2, 0, 1}};
    QXBSPTree& tree = Build(SceneOf({mesh}));

    ASSERT_EQ(tree.m_SubLevels.size(), 1u);
    const QXSubLevel& sub = *tree.m_SubLevels[0];
    EXPECT_EQ(sub.nKey, 0);
    EXPECT_EQ(sub.nFaceCount, 1);
    EXPECT_EQ(sub.nVertexCount, 3);
    EXPECT_EQ(sub.nBrushCount, 1);
    EXPECT_EQ(sub.pBrush[0].nFaceCount, 1);
    // Corner texture pairs come through the texture face, not the vertex index.
    EXPECT_EQ(sub.pVertex[0].u, 0.25f);
    EXPECT_EQ(sub.pVertex[0].v, 1.0f);
    EXPECT_EQ(sub.pVertex[1].u, 0.25f);
    EXPECT_EQ(sub.pVertex[1].v, 0.5f);
    EXPECT_EQ(sub.pVertex[2].u, 0.75f);
    EXPECT_EQ(sub.pVertex[1].nz, 1.0f);

    const QXNode& head = *tree.m_pHead;
    EXPECT_EQ(head.m_nLeaf, 0);
    EXPECT_EQ(head.m_Poly.m_nKey, 0);
    EXPECT_EQ(head.m_Poly.m_nIndex[1], 1);
    EXPECT_EQ(head.m_Plane.m_Normal.z, 1.0f);
    // Numbers are given in pre-order, so the head is 0, its front leaf 1 and its back leaf 2, and
    // the counter ends at 3.
    EXPECT_EQ(head.m_nIndex, 0);
    EXPECT_EQ(head.m_pFront->m_nIndex, 1);
    EXPECT_EQ(head.m_pFront->m_nSolid, 0);
    EXPECT_EQ(head.m_pBack->m_nIndex, 2);
    EXPECT_EQ(head.m_pBack->m_nSolid, 1);
    EXPECT_EQ(tree.m_nNodeCounter, 3);
    EXPECT_EQ(tree.TestPoint(1, 1, 1), 0);
    EXPECT_EQ(tree.TestPoint(1, 1, -1), 1);
}

TEST_F(BspBuildTest, MeshesBecomeSubLevelsWithKeysInListOrderAndBrushesBySubMaterial)
{
    SceneMaterial multi;
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = 3;
    for (int i = 0; i < 3; ++i) {
        SceneMaterial sub;
        sub.nSubIndex = i;
        multi.SubMaterials.push_back(sub);
    }
    SceneObject floor = TriangleMesh("A", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}}, {{0, 1, 2}, {1, 3, 2}});
    floor.MaterialRef = 1;
    // Both faces name sub-material 2, which leaves brushes 0 and 1 without faces. They still have
    // to exist, because a face's brush number is the sub-material's index.
    floor.Mesh.Faces[0].nMtlId = 2;
    floor.Mesh.Faces[1].nMtlId = 2;
    SceneObject wall = TriangleMesh("B", {{0, 0, 5}, {0, 10, 5}, {0, 0, 9}}, {{0, 1, 2}}, {{1, 0, 0}});
    // The wall uses the plain material, which has no sub-materials and therefore gives a single
    // brush.
    wall.MaterialRef = 0;
    SceneFile scene = SceneOf({floor, wall});
    scene.Materials = std::vector<SceneMaterial>{SceneMaterial{}, multi};

    QXBSPTree& tree = Build(scene);
    ASSERT_EQ(tree.m_SubLevels.size(), 2u);
    const QXSubLevel& a = *tree.m_SubLevels[0];
    const QXSubLevel& b = *tree.m_SubLevels[1];
    EXPECT_EQ(a.nKey, 0);
    EXPECT_EQ(b.nKey, 1);
    EXPECT_EQ(a.nVertexCount, 4);
    EXPECT_EQ(b.nVertexCount, 3);
    ASSERT_EQ(a.nBrushCount, 3);
    EXPECT_EQ(a.pBrush[0].nFaceCount, 0);
    EXPECT_EQ(a.pBrush[2].nFaceCount, 2);
    EXPECT_EQ(a.pFaceBrush[1], 2);
    EXPECT_EQ(b.nBrushCount, 1);
    EXPECT_NE(a.nMaterial, b.nMaterial);
    for (const QXSubLevel* pSub : {&a, &b})
        for (int32_t i = 0; i < pSub->nBrushCount; ++i)
            EXPECT_EQ(pSub->pBrush[i].nMaterial, -1);
    // No plane here cuts a face of the other mesh, so the first face becomes the head. Brush 2
    // shows that it came from the floor; the wall has only brush 0.
    EXPECT_EQ(tree.m_pHead->m_Poly.m_nBrush, 2);
}

TEST_F(BspBuildTest, AVertexWithTwoCornerNormalsBecomesTwoVertices)
{
    // Vertex 0 is used by both faces with different normals; the scene also has vertices no face
    // uses, more than three per face, so the extra vertex goes past them.
    std::vector<SceneVec3> vertices = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {10, 0, 10}};
    // Ten vertices for two faces exceed the six corners. A builder that placed extra vertices at
    // three per face would overwrite the unused ones from index 6 on.
    for (int i = 0; i < 5; ++i)
        vertices.push_back({50.0f + i, 50, 50});
    const SceneObject mesh = TriangleMesh("Corner", vertices, {{0, 1, 2}, {0, 3, 4}}, {{0, 0, 1}, {0, -1, 0}});
    QXBSPTree& tree = Build(SceneOf({mesh}));

    const QXSubLevel& sub = *tree.m_SubLevels[0];
    // The ten scene vertices stay and one is added at index 10. Vertex 0 keeps the normal of the
    // first face, and its copy has the same position with the second face's normal.
    ASSERT_EQ(sub.nVertexCount, 11);
    EXPECT_EQ(sub.pVertex[0].nz, 1.0f);
    EXPECT_EQ(sub.pVertex[10].x, 0.0f);
    EXPECT_EQ(sub.pVertex[10].ny, -1.0f);
    EXPECT_EQ(sub.pVertex[5].x, 50.0f);  // unused, kept where it was
    // The second face now names the new vertex.
    const QXPoly* pWall = nullptr;
    // The wall may lie on either side of the floor, so the front chain is searched first and then
    // the back chain. Its second corner, index 3, identifies it, since only the shared corner was
    // renumbered.
    for (const QXNode* pNode = tree.m_pHead.get(); !pNode->IsLeaf(); pNode = pNode->m_pFront.get())
        if (pNode->m_Poly.m_nIndex[1] == 3)
            pWall = &pNode->m_Poly;
    for (const QXNode* pNode = tree.m_pHead.get(); !pNode->IsLeaf(); pNode = pNode->m_pBack.get())
        if (pNode->m_Poly.m_nIndex[1] == 3)
            pWall = &pNode->m_Poly;
    ASSERT_NE(pWall, nullptr);
    EXPECT_EQ(pWall->m_nIndex[0], 10);
}

TEST_F(BspBuildTest, CoplanarFacesStayInTheNodeOnlyWhenTheyFaceTheSameWay)
{
    struct Case {
        const char* szName;
        SceneVec3 normal;
        size_t nCoplanar;
        bool bBackIsNode;
    };
    // Vertices and faces are the same in both cases and only the given normal differs. The face
    // that points away cannot share the node and goes to the back, where it makes a node of its
    // own; the front stays a leaf.
    const Case cases[] = {
        {"same way", {0, 0, 1}, 1, false},
        {"facing away", {0, 0, -1}, 0, true},
    };
    for (const Case& c : cases) {
        const SceneObject mesh = TriangleMesh("Flat", {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {20, 0, 0}, {20, 10, 0}},
                                              {{0, 1, 2}, {1, 3, 4}}, {{0, 0, 1}, c.normal});
        QXBSPTree& tree = Build(SceneOf({mesh}));
        EXPECT_EQ(tree.m_pHead->m_Coplanar.size(), c.nCoplanar) << c.szName;
        EXPECT_EQ(!tree.m_pHead->m_pBack->IsLeaf(), c.bBackIsNode) << c.szName;
        EXPECT_TRUE(tree.m_pHead->m_pFront->IsLeaf()) << c.szName;
    }
}

TEST_F(BspBuildTest, TheBuiltTreeRoundTripsThroughTheLoader)
{
    // Each of the three planes cuts at least one other triangle: z = 0 and x = 0 cut the third, y
    // = 4 cuts the first two. Whichever is chosen first, the saved tree therefore holds split
    // faces and added vertices, not just the scene's own.
    const SceneObject mesh = TriangleMesh(
        "Box",
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 0}, {0, 10, 0}, {0, 0, 10}, {-5, 4, 3}, {5, 4, 3}, {0, 4, -6}},
        {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
    QXBSPTree& built = Build(SceneOf({mesh}));
    built.Save("built.gid");

    QXBSPTree& loaded = *m_Trees.emplace_back(std::make_unique<QXBSPTree>(&m_Renderer, "built.gid"));
    loaded.Save("again.gid");
    // Saving the loaded tree must give the same bytes, so a field lost or changed while loading
    // shows up here even if no query depends on it.
    EXPECT_EQ(ReadFileBytes(Work() / "again.gid"), ReadFileBytes(Work() / "built.gid"));
    ASSERT_EQ(loaded.m_SubLevels.size(), built.m_SubLevels.size());
    EXPECT_EQ(loaded.m_SubLevels[0]->nFaceCount, built.m_SubLevels[0]->nFaceCount);
    EXPECT_EQ(loaded.m_nNodeCounter, built.m_nNodeCounter);
    // The grid runs at y = 2 through both sides of x = 0 and z = 0 and compares the answers of the
    // two trees, not fixed values.
    for (float x = -6; x <= 11; x += 1.5f)
        for (float z = -7; z <= 11; z += 1.5f)
            EXPECT_EQ(loaded.TestPoint(x, 2, z), built.TestPoint(x, 2, z)) << x << ", " << z;
}

TEST_F(BspBuildTest, ATreeAsDeepAsTheLoaderTakesBuildsAndOneLevelMoreFails)
{
    QXBSPTree& deepest = Build(SceneOf({StackedFloors(QXBSP_MAX_DEPTH)}));
    EXPECT_EQ(Depth(*deepest.m_pHead), QXBSP_MAX_DEPTH);
    deepest.Save("deep.gid");
    QXBSPTree loaded(&m_Renderer, "deep.gid");
    // The point is in front of the floor z = 0 and behind the floor z = 1, so it ends in a solid
    // back leaf.
    EXPECT_EQ(loaded.TestPoint(1, 1, 0.5f), 1);
    // This tree is a local one outside the fixture's care, so the test releases it itself.
    loaded.Release();

    const std::string strScene = WriteScene(SceneOf({StackedFloors(QXBSP_MAX_DEPTH + 1)}), "deeper.orv");
    QXBSPTree& tree = NewTree();
    const std::vector<std::string> messages = SystemErrorMessages([&] { tree.BuildFromScene(strScene.c_str()); });
    // The first message gives the cause and the second adds the scene's path, so the user learns
    // which file failed.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[1].find(strScene), std::string::npos);
    // The failure comes after sub-levels were made, so head, sub-levels and counter must all be
    // taken back.
    EXPECT_EQ(tree.m_pHead, nullptr);
    EXPECT_TRUE(tree.m_SubLevels.empty());
    EXPECT_EQ(tree.m_nNodeCounter, 0);
}

TEST_F(BspBuildTest, AMeshWithMoreVerticesThanSixteenBitIndicesReachFailsTheBuild)
{
    // Only three vertices are used by the face, but unused ones are kept in the sub-level and so
    // count towards the limit. The scene has 65537, one more than sixteen-bit indices can name.
    std::vector<SceneVec3> vertices(static_cast<size_t>(QXBSP_MAX_VERTICES) + 1, SceneVec3{1, 2, 3});
    vertices[0] = {0, 0, 0};
    vertices[1] = {10, 0, 0};
    vertices[2] = {0, 10, 0};
    const std::string strScene = WriteScene(SceneOf({TriangleMesh("Big", vertices, {{0, 1, 2}})}));
    QXBSPTree& tree = NewTree();
    const size_t nBuffersBefore = m_Renderer.LiveVertexBuffers();
    const std::vector<std::string> messages = SystemErrorMessages([&] { tree.BuildFromScene(strScene.c_str()); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find("65536"), std::string::npos);
    EXPECT_NE(messages[1].find(strScene), std::string::npos);
    EXPECT_TRUE(tree.m_SubLevels.empty());
    // An unchanged number of live buffers shows that the refused mesh leaves none behind.
    EXPECT_EQ(m_Renderer.LiveVertexBuffers(), nBuffersBefore);
}

TEST_F(BspBuildTest, BuildingTwiceOrOnALoadedTreeIsAFailedPrecondition)
{
    const std::string strScene = WriteScene(SceneOf({StackedFloors(1)}));
    QXBSPTree& tree = NewTree();
    tree.BuildFromScene(strScene.c_str());
    EXPECT_THROW(tree.BuildFromScene(strScene.c_str()), AssertionFailedException);
    // BuildTree has to refuse on its own as well, since it can be called without BuildFromScene.
    std::vector<QXPoly> polys{tree.m_pHead->m_Poly};
    EXPECT_THROW(tree.BuildTree(polys), AssertionFailedException);
    EXPECT_EQ(tree.m_SubLevels.size(), 1u);  // the first build is left as it was

    // A scene without faces has nothing to build a tree of.
    QXBSPTree& empty = NewTree();
    // One mesh has nothing at all and the other has a vertex but no face; neither yields a polygon
    // that could become the head.
    const std::string strEmpty =
        WriteScene(SceneOf({TriangleMesh("None", {}, {}), TriangleMesh("Point", {{0, 0, 0}}, {})}), "empty.orv");
    EXPECT_THROW(empty.BuildFromScene(strEmpty.c_str()), AssertionFailedException);
    EXPECT_TRUE(empty.m_SubLevels.empty());
}

TEST_F(BspBuildTest, AMissingSceneIsTheFileLayersOpenError)
{
    QXBSPTree& tree = NewTree();
    const std::vector<std::string> messages = SystemErrorMessages([&] { tree.BuildFromScene("nowhere.orv"); });
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find("nowhere.orv"), std::string::npos);
}

}  // namespace
