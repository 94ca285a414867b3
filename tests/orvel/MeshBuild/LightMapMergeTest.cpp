// The light-map merge: a skinned mesh takes the geometry of its light-mapped static twin; a mesh
// others hold is copied first, and the merged mesh no longer answers to its number.
#include <cstring>
#include <memory>

#include "MeshTestSupport.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/MeshBuild/ORVSkinning.h"
#include "orvel/Models/ORVPhysiqueObj.h"
#include "tests/support/AssertionText.h"

namespace {

// The skin of FourSkins in the physique tests, and beside it a plain mesh "Lit" of the same
// vertices and faces whose corners all have light-map coordinates of their own: vertices 0 and 2
// split (4 from vertex 0 at z 1, 5 from vertex 2 at z 0), faces on pages 3 and 4.
class LightMapMergeTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        SkinnedScene scene;
        scene.Vertices = {{3, 1, 1}, {1, 0, 2}, {2, 2, 0}, {0, 1, 1}};
        scene.Faces = {{0, 1, 2}, {0, 2, 3}};
        scene.Links = {{{"B1", 0.3f}}, {{"B0", 0.75f}, {"B1", 0.25f}}, {{"B1", 1.0f}}, {}};
        datagen::SceneFile file = scene.File();
        datagen::SceneObject lit = file.Objects[2];
        lit.nKind = datagen::SceneObjectKind::Mesh;
        lit.strName = "Lit";
        lit.Links.clear();
        file.Objects.push_back(lit);
        m_pScene = LoadScene(file);
        auto& mesh = const_cast<MAXMesh&>(Node<MAXMesh>(*m_pScene, "Lit"));
        for (int i = 0; i < 6; ++i)
            m_Coords[i] = {float(i) / 8, 0.5f};
        mesh.haslightmap = 1;
        mesh.lightmapindices = m_Pages;
        mesh.lightmapcoords = m_Coords;
        m_pScene->materials[1].auxcount = 2;
        m_pScene->materials[1].auxword = 3;
        m_nStatic = LoadMesh(&m_Orvel, 50, m_pScene.get(), m_pScene->GetNodeTree("Lit"));
        mesh.lightmapindices = nullptr;
        mesh.lightmapcoords = nullptr;
    }

    void TearDown() override
    {
        m_Objects.clear();
        DeleteORVStaticMesh(&m_Orvel, m_nStatic);
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
        MeshTest::TearDown();
    }

    ORVPhysiqueObj& Load(unsigned int a_nId)
    {
        m_Objects.push_back(std::make_unique<ORVPhysiqueObj>(&m_Orvel));
        auto& skin = const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(*m_pScene, "Skin"));
        m_Objects.back()->LoadFrom(a_nId, m_pScene.get(), &skin);
        return *m_Objects.back();
    }

    ORVStaticMesh* Static() { return GetORVStaticMesh(m_nStatic); }

    std::unique_ptr<MAXScene> m_pScene;
    int32_t m_Pages[2] = {3, 4};
    MAXTexVertex m_Coords[6];
    int m_nStatic = -1;
    std::vector<std::unique_ptr<ORVPhysiqueObj>> m_Objects;
};

}  // namespace

TEST_F(LightMapMergeTest, TheSkinnedMeshTakesTheStaticGeometryAndItsNewVerticesTheSkinOfTheirTwins)
{
    ORVPhysiqueObj& object = Load(8);
    const int nMesh = object.m_nMesh;
    const unsigned int nOldBuffer = object.m_nVertexBuffer;
    const ORVMeshNode& node = Static()->meshnodes[0];
    ASSERT_EQ(node.vertexcount, 6u);
    ASSERT_EQ(node.vertexformat, ORVFVF_XYZ | ORVFVF_TEX2);
    const int nStaticMaterial = node.submeshes[0].material;
    const int32_t nMaterialRefs = GetORVMaterial(nStaticMaterial)->refcount;

    const ORVBoneAnim* pAnim = GetORVBoneAnim(object.m_nBoneAnim);
    object.GetLightMap(Static(), const_cast<ORVBoneAnim*>(pAnim));

    // Held alone: changed in place, and no longer found by its number.
    EXPECT_EQ(object.m_nMesh, nMesh);
    const ORVPhyMesh& mesh = *GetORVPhyMesh(nMesh);
    EXPECT_EQ(mesh.id, ORV_PRIVATE_MESH_ID);
    EXPECT_EQ(FindORVPhyMesh(8), -1);
    EXPECT_EQ(mesh.vertexformat, ORVFVF_XYZ | ORVFVF_TEX2);
    ASSERT_EQ(mesh.vertexcount, 6u);
    EXPECT_TRUE(MatrixNear(object.m_WorldMat, pAnim->keys[0][0], 0));

    // A new vertex buffer holding the static vertices; the old one is gone.
    EXPECT_EQ(m_Orvel.CallsOf("orvDelVertexBuffer"),
              (std::vector<std::string>{RecordingOrvel::Line("orvDelVertexBuffer", nOldBuffer)}));
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 2u);  // the static mesh's and the object's
    EXPECT_EQ(m_Orvel.VertexBufferData(object.m_nVertexBuffer), m_Orvel.VertexBufferData(node.vertexbuffer));

    // The submesh: the static triangles in processor memory and in an index buffer of its own,
    // the static material with a reference, and the page counts.
    const ORVPhySubMesh& sub = mesh.submeshes[0];
    ASSERT_EQ(sub.facecount, 2u);
    const std::vector<uint16_t> indices = m_Orvel.IndexBufferData(node.submeshes[0].indexbuffer);
    EXPECT_EQ(std::vector<uint16_t>(sub.indexdata, sub.indexdata + 6), indices);
    EXPECT_NE(sub.indexbuffer, node.submeshes[0].indexbuffer);
    EXPECT_EQ(m_Orvel.IndexBufferData(sub.indexbuffer), indices);
    EXPECT_EQ(sub.material, nStaticMaterial);
    EXPECT_EQ(GetORVMaterial(nStaticMaterial)->refcount, nMaterialRefs + 1);
    ASSERT_NE(sub.lightmapfaces, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(sub.lightmapfaces, sub.lightmapfaces + 2), (std::vector<uint32_t>{1, 1}));

    // Vertex 4 is vertex 0 again (same x and y, z not 0): its record and skin; vertex 5 sits at
    // z 0 and matches nothing: bone 0 alone at the static position.
    EXPECT_EQ(std::memcmp(&mesh.vertices[4], &mesh.vertices[0], sizeof(ORVPhyVertex)), 0);
    EXPECT_EQ(mesh.bone1[4], mesh.bone1[0]);
    EXPECT_EQ(mesh.weight1[4], 0.3f);
    EXPECT_EQ(mesh.bone1[5], 0u);
    EXPECT_EQ(mesh.bone2[5], 0xFFFFu);
    EXPECT_EQ(mesh.weight1[5], 1.0f);
    EXPECT_EQ(std::vector<float>(mesh.vertices[5].position, mesh.vertices[5].position + 3),
              (std::vector<float>{2, 2, 0}));

    // Drawn as one submesh draw over the 28-byte vertices, skinned: vertex 4 where vertex 0 is.
    const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(0); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].nCount, 6);
    EXPECT_EQ(draws[0].Vertices.size(), 6u * 28);
    EXPECT_EQ(FloatsOf(draws[0].Vertices, 28 * 4, 3), FloatsOf(draws[0].Vertices, 0, 3));
    EXPECT_EQ(FloatsOf(draws[0].Vertices, 28 * 4 + 12, 4),
              FloatsOf(m_Orvel.VertexBufferData(node.vertexbuffer), 28 * 4 + 12, 4));

    // The number builds the plain mesh again.
    ORVPhysiqueObj& fresh = Load(8);
    EXPECT_NE(fresh.m_nMesh, nMesh);
    EXPECT_EQ(GetORVPhyMesh(fresh.m_nMesh)->vertexformat, 0x112u);
}

TEST_F(LightMapMergeTest, AMeshOthersHoldIsCopiedAndTheirsStaysAsItWas)
{
    ORVPhysiqueObj& merged = Load(9);
    ORVPhysiqueObj& other = Load(9);
    const int nShared = other.m_nMesh;
    ASSERT_EQ(merged.m_nMesh, nShared);
    const ORVPhyMesh& shared = *GetORVPhyMesh(nShared);
    const uint32_t nIndexBuffer = shared.submeshes[0].indexbuffer;
    const std::vector<uint16_t> indices = m_Orvel.IndexBufferData(nIndexBuffer);
    const int nMaterial = shared.submeshes[0].material;

    merged.GetLightMap(Static(), GetORVBoneAnim(merged.m_nBoneAnim));

    EXPECT_NE(merged.m_nMesh, nShared);
    EXPECT_EQ(GetORVPhyMesh(merged.m_nMesh)->id, ORV_PRIVATE_MESH_ID);
    EXPECT_EQ(GetORVPhyMesh(merged.m_nMesh)->vertexcount, 6u);
    EXPECT_EQ(shared.refcount, 1);
    EXPECT_EQ(shared.id, 9u);
    EXPECT_EQ(shared.vertexformat, 0x112u);
    EXPECT_EQ(shared.vertexcount, 4u);
    EXPECT_EQ(shared.submeshes[0].indexbuffer, nIndexBuffer);
    EXPECT_EQ(m_Orvel.IndexBufferData(nIndexBuffer), indices);
    EXPECT_EQ(shared.submeshes[0].material, nMaterial);
    EXPECT_EQ(shared.submeshes[0].lightmapfaces, nullptr);
    EXPECT_EQ(FindORVPhyMesh(9), nShared);
    // Both still draw: the other one its plain mesh.
    const std::vector<MeshOrvel::Draw> draws = Pass([&] {
        other.Render(0);
        merged.Render(0);
    });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].nCount + draws[1].nCount, 12);
}

TEST_F(LightMapMergeTest, TheMergeAssertsAStaticTwinThatFits)
{
    ORVPhysiqueObj& object = Load(10);
    ORVMeshNode& node = Static()->meshnodes[0];
    struct Case {
        const char* szExpression;
        void (*damage)(ORVMeshNode&);
        void (*repair)(ORVMeshNode&);
    };
    const Case cases[] = {
        {"mesh->vertexformat & ORVFVF_TEX2", [](ORVMeshNode& n) { n.vertexformat = 0x112; },
         [](ORVMeshNode& n) { n.vertexformat = 0x202; }},
        {"pmesh->vertexcount<=mesh->vertexcount", [](ORVMeshNode& n) { n.vertexcount = 3; },
         [](ORVMeshNode& n) { n.vertexcount = 6; }},
        {"pmesh->submeshcount==mesh->submeshcount", [](ORVMeshNode& n) { n.submeshcount = 2; },
         [](ORVMeshNode& n) { n.submeshcount = 1; }},
    };
    for (const Case& c : cases) {
        c.damage(node);
        EXPECT_EQ(FailedAssertion([&] { object.GetLightMap(Static(), GetORVBoneAnim(object.m_nBoneAnim)); }),
                  c.szExpression);
        c.repair(node);
    }
    EXPECT_EQ(GetORVPhyMesh(object.m_nMesh)->vertexformat, 0x112u);
}
