// Static meshes: vertex formats, splitting of vertices where faces disagree, node space, colours,
// submeshes and their materials, light-map page groups, 16-bit limits and renderer failures.
#include <cmath>
#include <cstring>

#include "MeshTestSupport.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "platform/pivrel/Exception.h"

namespace {

using datagen::SceneFace;
using datagen::SceneFile;
using datagen::SceneIndices;
using datagen::SceneObject;
using datagen::SceneVec2;
using datagen::SceneVec3;

// A mesh object at the root with vertices (v, v / 2, -1 - v / 4), the given faces (sub-material 0)
// and every corner's normal (0, 0, 1).
SceneObject MeshNode(const std::string& a_strName, int a_nVertices, const std::vector<SceneIndices>& a_Faces)
{
    SceneObject object;
    object.strName = a_strName;
    object.TM = datagen::IdentityRows();
    object.MaterialRef = 0;
    // No two vertices share a position, so a copied vertex can be traced to its source; vertex 2,
    // for example, is (2, 1, -1.5).
    for (int v = 0; v < a_nVertices; ++v)
        object.Mesh.Vertices.push_back({float(v), float(v) / 2, -1.0f - float(v) / 4});
    for (const SceneIndices& face : a_Faces) {
        object.Mesh.Faces.push_back({face, 0});
        // Normals are kept per face and corner, not per vertex. That lets a test make one face
        // disagree at a shared vertex by changing a single entry.
        object.Mesh.Normals.push_back({{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}});
    }
    return object;
}

SceneFile OneObject(const SceneObject& a_Object, const std::vector<datagen::SceneMaterial>& a_Materials = {})
{
    SceneFile file;
    file.Header = Header(0, 30, 10);
    // An empty list means one plain material here, not a scene without materials; a test that
    // wants none resets the field afterwards.
    file.Materials = a_Materials.empty() ? std::vector<datagen::SceneMaterial>{PlainMaterial()} : a_Materials;
    file.Objects = {a_Object};
    return file;
}

// Build loads the first tree of a scene and keeps the handle; TearDown deletes one handle per load
// and then expects no vertex or index buffer to be left. Because meshes stay loaded until then, a
// test that builds several gives each its own number, or the first would be shared. What was built
// is read back from the buffers the recorder holds.
class StaticMeshTest : public MeshTest {
protected:
    void TearDown() override
    {
        for (int h : m_Meshes)
            DeleteORVStaticMesh(&m_Orvel, h);
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
        MeshTest::TearDown();
    }

    // The mesh of the scene's first tree, built with number a_nId.
    ORVStaticMesh* Build(MAXScene& a_rScene, unsigned int a_nId = 1)
    {
        const int h = LoadMesh(&m_Orvel, a_nId, &a_rScene, a_rScene.trees[0].get());
        // Kept before the mesh is looked at, so TearDown releases it even when a check in the test
        // fails.
        m_Meshes.push_back(h);
        return GetORVStaticMesh(h);
    }

    std::vector<int> m_Meshes;
};

// The uv of each vertex of a 32-byte (normal and texture) buffer.
std::vector<SceneVec2> TexCoords(const std::vector<uint8_t>& a_Bytes)
{
    std::vector<SceneVec2> uvs;
    // The pair of texture coordinates follows the position and the normal, 12 bytes each. An
    // incomplete record at the end is left out.
    for (size_t o = 0; o + 32 <= a_Bytes.size(); o += 32) {
        const std::vector<float> uv = FloatsOf(a_Bytes, o + 24, 2);
        uvs.push_back({uv[0], uv[1]});
    }
    return uvs;
}

// The position is the first 12 bytes in each of the formats, so the stride alone is enough to walk
// a buffer.
std::vector<SceneVec3> Positions(const std::vector<uint8_t>& a_Bytes, size_t a_nStride)
{
    std::vector<SceneVec3> positions;
    for (size_t o = 0; o + a_nStride <= a_Bytes.size(); o += a_nStride) {
        const std::vector<float> p = FloatsOf(a_Bytes, o, 3);
        positions.push_back({p[0], p[1], p[2]});
    }
    return positions;
}

}  // namespace

TEST_F(StaticMeshTest, CornersThatDisagreeSplitTheirVertexAndNewVerticesAreNotComparedAgain)
{
    // Texture vertices 0 to 3 at the quad's corners, 4 to 6 elsewhere (6 differs from 0 in v only).
    const std::vector<SceneVec2> uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0}, {0.5f, 1}, {0, 0.5f}};
    struct Case {
        const char* szWhat;
        std::vector<SceneIndices> Faces, TexFaces;
        uint32_t nVertices;
        std::vector<uint16_t> Indices;
        std::vector<SceneVec2> NewUVs;  // of the vertices after the first four
        std::vector<int> NewFrom;       // the scene vertex each new one copies its position from
    };
    // In the second case face 1 brings (0.5, 0) to vertex 0 and (0.5, 1) to vertex 2, which hold
    // (0, 0) and (1, 1): vertices 4 and 5 are added. Vertex 3 is met for the first time and simply
    // takes its value. In the last case face 2 repeats what vertex 4 holds, but is compared with
    // vertex 0 alone and adds vertex 6.
    const Case cases[] = {
        {"shared corners agree", {{0, 1, 2}, {0, 2, 3}}, {{0, 1, 2}, {0, 2, 3}}, 4, {0, 1, 2, 0, 2, 3}, {}, {}},
        {"second face moves two corners",
         {{0, 1, 2}, {0, 2, 3}},
         {{0, 1, 2}, {4, 5, 3}},
         6,
         {0, 1, 2, 4, 5, 3},
         {{0.5f, 0}, {0.5f, 1}},
         {0, 2}},
        {"a corner that differs in v alone",
         {{0, 1, 2}, {0, 2, 3}},
         {{0, 1, 2}, {6, 2, 3}},
         5,
         {0, 1, 2, 4, 2, 3},
         {{0, 0.5f}},
         {0}},
        {"a third face like the second still splits",
         {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}},
         {{0, 1, 2}, {4, 5, 3}, {4, 3, 1}},
         7,
         {0, 1, 2, 4, 5, 3, 6, 3, 1},
         {{0.5f, 0}, {0.5f, 1}, {0.5f, 0}},
         {0, 2, 0}},
    };
    unsigned int nId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SceneObject object = MeshNode("Q", 4, c.Faces);
        object.Mesh.TexVertices = uvs;
        object.Mesh.TexFaces = c.TexFaces;
        const auto pScene = LoadScene(OneObject(object));
        // A number per case, since the meshes of the earlier cases are still loaded.
        const ORVMeshNode& node = Build(*pScene, nId++)->meshnodes[0];
        EXPECT_EQ(node.vertexformat, ORVFVF_XYZ | ORVFVF_NORMAL | ORVFVF_TEX1);
        EXPECT_EQ(node.stride, 32u);
        ASSERT_EQ(node.vertexcount, c.nVertices);
        ASSERT_EQ(node.submeshcount, 1u);
        EXPECT_EQ(m_Orvel.IndexBufferData(node.submeshes[0].indexbuffer), c.Indices);
        const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(node.vertexbuffer);
        const std::vector<SceneVec2> got = TexCoords(bytes);
        const std::vector<SceneVec3> positions = Positions(bytes, 32);
        ASSERT_EQ(got.size(), c.nVertices);
        // The scene's vertices keep their places and the values of the first corner that used
        // them; new ones are only appended, so indices handed out earlier stay right.
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(got[v], uvs[v]) << v;
        for (size_t i = 0; i < c.NewUVs.size(); ++i) {
            EXPECT_EQ(got[4 + i], c.NewUVs[i]) << i;
            EXPECT_EQ(positions[4 + i], positions[c.NewFrom[i]]) << i;
        }
    }
}

TEST_F(StaticMeshTest, ANormalThatDiffersInItsLastBitAddsAVertex)
{
    struct Case {
        const char* szWhat;
        float fZ;  // of the second face's first corner, on vertex 0
        uint32_t nVertices;
    };
    // Corners are compared for exact equality, without a tolerance: the next float above 1 already
    // costs a vertex.
    const Case cases[] = {{"equal", 1.0f, 4}, {"last bit", std::nextafter(1.0f, 2.0f), 5}};
    unsigned int nId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SceneObject object = MeshNode("N", 4, {{0, 1, 2}, {0, 2, 3}});
        object.Mesh.Normals[1][0] = {0, 0, c.fZ};
        const auto pScene = LoadScene(OneObject(object));
        const ORVMeshNode& node = Build(*pScene, nId++)->meshnodes[0];
        EXPECT_EQ(node.vertexformat, ORVFVF_XYZ | ORVFVF_NORMAL);
        EXPECT_EQ(node.stride, 24u);
        ASSERT_EQ(node.vertexcount, c.nVertices);
        const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(node.vertexbuffer);
        // The last record, with the normal 12 bytes in. It is vertex 3 when nothing split and the
        // added vertex 4 otherwise, and both carry the z of the case.
        EXPECT_EQ(FloatsOf(bytes, 24 * (c.nVertices - 1) + 12, 3), (std::vector<float>{0, 0, c.fZ}));
    }
}

TEST_F(StaticMeshTest, TheVertexFormatFollowsWhatTheMeshCarries)
{
    struct Case {
        const char* szWhat;
        bool bTexture, bColour;
        uint32_t nFormat, nStride;
    };
    // A position takes 12 bytes, a normal 12, a colour 4 and a texture coordinate 8. Colours take
    // the place of the normal: 12 + 4 + 8 = 24 with a texture and 12 + 4 = 16 without, against 12
    // + 12 + 8 = 32 and 12 + 12 = 24 for meshes without colours.
    const Case cases[] = {
        {"texture and colour", true, true, 0x142, 24},
        {"texture", true, false, 0x112, 32},
        {"colour", false, true, 0x042, 16},
        {"neither", false, false, 0x012, 24},
    };
    unsigned int nId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SceneObject object = MeshNode("F", 3, {{0, 1, 2}});
        if (c.bTexture) {
            // One texture vertex serves the three corners, as one colour does below, so nothing
            // splits and the buffer holds exactly three records.
            object.Mesh.TexVertices = {{0.25f, 0.75f}};
            object.Mesh.TexFaces = {{0, 0, 0}};
        }
        if (c.bColour) {
            object.Mesh.ColorVertices = {{1, 0, 0}};
            object.Mesh.ColorFaces = {{0, 0, 0}};
        }
        const auto pScene = LoadScene(OneObject(object));
        const ORVMeshNode& node = Build(*pScene, nId++)->meshnodes[0];
        EXPECT_EQ(node.vertexformat, c.nFormat);
        EXPECT_EQ(node.stride, c.nStride);
        EXPECT_EQ(m_Orvel.VertexBufferData(node.vertexbuffer).size(), 3 * c.nStride);
        if (c.bTexture) {  // the texture coordinate is the last pair of floats
            EXPECT_EQ(FloatsOf(m_Orvel.VertexBufferData(node.vertexbuffer), c.nStride - 8, 2),
                      (std::vector<float>{0.25f, 0.75f}));
        }
    }
}

// The driver reads a vertex colour as the Direct3D colour word: blue, green, red, alpha in memory.
TEST_F(StaticMeshTest, ColoursAreTruncatedBytesInTheDriversOrderWithAnOpaqueFourthByte)
{
    SceneObject object = MeshNode("C", 3, {{0, 1, 2}});
    object.Mesh.ColorVertices = {{1.0f, 0.5f, 0.25f}, {1.5f, -0.25f, 0.999f}};
    // Corners 0 and 2 share the first colour and corner 1 has the second, with its out-of-range
    // values.
    object.Mesh.ColorFaces = {{0, 1, 0}};
    const auto pScene = LoadScene(OneObject(object));
    const ORVMeshNode& node = Build(*pScene)->meshnodes[0];
    ASSERT_EQ(node.vertexformat, ORVFVF_XYZ | ORVFVF_DIFFUSE);
    const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(node.vertexbuffer);
    ASSERT_EQ(bytes.size(), 3u * 16);
    const auto colour = [&](int v) {
        // The four colour bytes directly behind the position of a 16-byte record.
        return std::vector<uint8_t>(bytes.begin() + 16 * v + 12, bytes.begin() + 16 * v + 16);
    };
    // Blue 0.25 x 255 = 63.75 and green 0.5 x 255 = 127.5 lose their fractions; rounding would
    // give 64 and 128.
    EXPECT_EQ(colour(0), (std::vector<uint8_t>{63, 127, 255, 255}));
    // Out of range values are held to 0 and 255; 0.999 x 255 truncates to 254.
    EXPECT_EQ(colour(1), (std::vector<uint8_t>{254, 0, 255, 255}));
    EXPECT_EQ(colour(2), colour(0));
}

TEST_F(StaticMeshTest, PositionsComeIntoTheNodesSpaceThroughItsFirstPose)
{
    struct Case {
        const char* szWhat;
        bool bSamples;
    };
    unsigned int nId = 1;
    for (const Case c : {Case{"transform", false}, Case{"first sample", true}}) {
        SCOPED_TRACE(c.szWhat);
        SceneObject object = MeshNode("P", 3, {{0, 1, 2}});
        object.Mesh.Vertices = {{5, 1, 0}, {5, 2, 0}, {4, 1, 3}};
        // Turned a quarter about z and moved to (5, 0, 0); with samples the node's own transform is
        // another one that must not be used.
        object.TM = c.bSamples ? Rows(0, 100, 100, 100) : Rows(90, 5, 0, 0);
        // With samples present the first one is the pose that counts. The second sample is
        // different as well, so taking the wrong one cannot go unnoticed.
        if (c.bSamples)
            object.Samples = {Rows(90, 5, 0, 0), Rows(0, 7, 7, 7)};
        const auto pScene = LoadScene(OneObject(object));
        const ORVMeshNode& node = Build(*pScene, nId++)->meshnodes[0];
        const std::vector<SceneVec3> positions = Positions(m_Orvel.VertexBufferData(node.vertexbuffer), 24);
        ASSERT_EQ(positions.size(), 3u);
        // Scene positions are in world space and the inverse of the pose brings them in: (4, 1, 3)
        // less (5, 0, 0) is (-1, 1, 3), and turned back a quarter about z it is (1, 1, 3).
        const SceneVec3 expected[] = {{1, 0, 0}, {2, 0, 0}, {1, 1, 3}};
        for (int v = 0; v < 3; ++v)
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(positions[v][i], expected[v][i], 1e-5) << v << " " << i;
        // The normals stay as the scene gives them.
        EXPECT_EQ(FloatsOf(m_Orvel.VertexBufferData(node.vertexbuffer), 12, 3), (std::vector<float>{0, 0, 1}));
    }
}

// More scene vertices than three a face: the new vertices go behind all of them.
TEST_F(StaticMeshTest, SplitsBehindManyUnusedVerticesStayInsideTheWorkArray)
{
    // Twelve vertices but only six face corners: room worked out from the corners alone would be
    // too small, and new vertices must start at 12, not behind the highest one used so far.
    SceneObject object = MeshNode("U", 12, {{9, 10, 11}, {9, 10, 11}});
    // The second face lies on the first with other normals, so its three corners all split.
    object.Mesh.Normals[1] = {{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}};
    const auto pScene = LoadScene(OneObject(object));
    const ORVMeshNode& node = Build(*pScene)->meshnodes[0];
    // Twelve scene vertices and three new ones; vertices 0 to 8, which no face uses, are kept.
    ASSERT_EQ(node.vertexcount, 15u);
    EXPECT_EQ(m_Orvel.IndexBufferData(node.submeshes[0].indexbuffer), (std::vector<uint16_t>{9, 10, 11, 12, 13, 14}));
    const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(node.vertexbuffer);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(FloatsOf(bytes, 24 * (12 + i), 3), FloatsOf(bytes, 24 * (9 + i), 3)) << i;
        EXPECT_EQ(FloatsOf(bytes, 24 * (12 + i) + 12, 3), (std::vector<float>{1, 0, 0})) << i;
    }
}

TEST_F(StaticMeshTest, SubmeshesFollowTheSubMaterialsWithConvertedMaterials)
{
    datagen::SceneMaterial multi;
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = 3;
    for (int i = 0; i < 3; ++i) {
        datagen::SceneMaterial sub;
        sub.nSubIndex = i;
        // Ambient is the one value that differs between the three, so it shows which sub-material
        // a submesh was given.
        sub.Ambient = {0.1f * float(i + 1), 0.2f, 0.3f};
        sub.Diffuse = {0.8f, 0.4f, 0.2f};
        sub.Specular = {1.0f, 0.5f, 0.25f};
        sub.fShine = 0.5f;
        sub.fShineStrength = 12.0f;
        sub.fTransparency = 0.5f;
        sub.fSelfIllum = 0.25f;
        multi.SubMaterials.push_back(sub);
    }
    SceneObject object = MeshNode("S", 5, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}});
    object.Mesh.Faces[0].nMtlId = 0;
    // Sub-material 1 gets no face, which leaves a submesh without faces between two that have
    // some.
    object.Mesh.Faces[1].nMtlId = 2;
    object.Mesh.Faces[2].nMtlId = 0;
    const auto pScene = LoadScene(OneObject(object, {multi}));
    const ORVMeshNode& node = Build(*pScene)->meshnodes[0];
    ASSERT_EQ(node.submeshcount, 3u);
    // Submesh j belongs to material firstmaterial + j in the scene's running count of
    // sub-materials, so the start must be kept with the node.
    EXPECT_EQ(node.firstmaterial, static_cast<uint32_t>(pScene->submaterialstart[1]));
    EXPECT_EQ(node.submeshes[0].facecount, 2u);
    EXPECT_EQ(node.submeshes[1].facecount, 0u);
    EXPECT_EQ(node.submeshes[2].facecount, 1u);
    // Faces 0 and 2 stand one after the other in the order of the scene. The indices of both
    // submeshes point into the node's one vertex buffer.
    EXPECT_EQ(m_Orvel.IndexBufferData(node.submeshes[0].indexbuffer), (std::vector<uint16_t>{0, 1, 2, 2, 3, 4}));
    EXPECT_EQ(m_Orvel.IndexBufferData(node.submeshes[2].indexbuffer), (std::vector<uint16_t>{1, 2, 3}));
    for (uint32_t j : {0u, 2u}) {
        const ORVMaterial& m = *GetORVMaterial(node.submeshes[j].material);
        EXPECT_EQ(m.id, 0u);
        EXPECT_FLOAT_EQ(m.ambient[0], 0.1f * float(j + 1));
        EXPECT_FLOAT_EQ(m.ambient[3], 0.25f);
        // Self-illumination divides the diffuse colour: red 0.8 keeps 0.8 x 0.75 = 0.6, and 0.8 x
        // 0.25 = 0.2 goes to the emission. Blue gives the 0.05 below in the same way, 0.2 x 0.25.
        EXPECT_FLOAT_EQ(m.diffuse[0], 0.6f);
        EXPECT_FLOAT_EQ(m.diffuse[3], 0.25f);
        EXPECT_FLOAT_EQ(m.specular[1], 0.25f);
        EXPECT_FLOAT_EQ(m.specular[3], 1.0f);
        EXPECT_FLOAT_EQ(m.emission[0], 0.2f);
        EXPECT_FLOAT_EQ(m.emission[2], 0.05f);
        // The exponent is the scene's shine strength, taken unchanged, not its shine of 0.5.
        EXPECT_FLOAT_EQ(m.shininess, 12.0f);
        EXPECT_EQ(m.texture, 0xFFFFFFFFu);
        EXPECT_EQ(m.blend, 0u);
        EXPECT_EQ(node.submeshes[j].texture, -1);
    }
    // The faceless submesh borrows the first material of number 0, here submesh 0's own, with a
    // reference.
    EXPECT_EQ(node.submeshes[1].material, node.submeshes[0].material);
    // One reference for each of the two submeshes, so deleting the mesh must give the material
    // back twice.
    EXPECT_EQ(GetORVMaterial(node.submeshes[0].material)->refcount, 2);
    EXPECT_EQ(GetORVMaterial(node.submeshes[2].material)->refcount, 1);
    EXPECT_EQ(node.submeshes[1].texture, -1);
}

TEST_F(StaticMeshTest, OnlyPlainMeshObjectsGetGeometryButEveryNodeItsOffset)
{
    SceneObject root;
    // A helper has a place in the tree but no faces; it is there to be the parent of a mesh.
    root.nKind = datagen::SceneObjectKind::Helper;
    root.strName = "A";
    root.TM = Rows(90, 1, 2, 3);
    SceneObject child = MeshNode("B", 3, {{0, 1, 2}});
    child.strParent = "A";
    child.TM = Rows(90, 1, 5, 3);  // three up from A in the world, three along A's -x in A's space
    SceneFile file = OneObject(root);
    file.Objects.push_back(child);
    const auto pScene = LoadScene(file);
    // Parents come before children, and meshnodes and nodepos use this order: index 0 is A and
    // index 1 is B.
    ASSERT_EQ(pScene->trees[0]->names, (std::vector<std::string>{"A", "B"}));
    const ORVStaticMesh* pMesh = Build(*pScene);
    ASSERT_EQ(pMesh->nodecount, 2u);
    EXPECT_EQ(pMesh->meshnodes[0].submeshcount, 0u);
    EXPECT_EQ(pMesh->meshnodes[1].submeshcount, 1u);
    EXPECT_NEAR(pMesh->nodepos[0].x, 1, 1e-6);
    EXPECT_NEAR(pMesh->nodepos[0].y, 2, 1e-6);
    EXPECT_NEAR(pMesh->nodepos[0].z, 3, 1e-6);
    // An offset is measured in the parent's space. From A to B is (0, 3, 0) in the world; taken
    // back through A's quarter turn it becomes (3, 0, 0).
    EXPECT_NEAR(pMesh->nodepos[1].x, 3, 1e-5);
    EXPECT_NEAR(pMesh->nodepos[1].y, 0, 1e-5);
    EXPECT_NEAR(pMesh->nodepos[1].z, 0, 1e-5);
    // Only B made a vertex buffer; the helper got none.
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 1u);
}

TEST_F(StaticMeshTest, LightMappedFacesGatherByPageAndStrayPagesStayBehind)
{
    SceneObject object = MeshNode("L", 7, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}, {4, 5, 6}});
    object.Mesh.TexVertices = {{0.5f, 0.5f}};
    object.Mesh.TexFaces = std::vector<SceneIndices>(5, SceneIndices{0, 0, 0});
    auto pScene = LoadScene(OneObject(object));
    auto& mesh = const_cast<MAXMesh&>(Node<MAXMesh>(*pScene, "L"));
    // The light-map page of each face. The material set up below starts at page 5 and has 3 pages,
    // so it covers 5 to 7, and face 3 with page 9 belongs to none of them.
    std::int32_t pages[5] = {7, 5, 7, 9, 5};
    MAXTexVertex coords[15];
    for (int i = 0; i < 15; ++i)
        coords[i] = {float(i) / 16, 0.25f};  // every corner its own: each corner of a shared vertex splits it
    // These fields are set on the loaded scene, and the two arrays are only lent to it. They hold
    // one page per face and three coordinates per face, in face order.
    mesh.haslightmap = 1;
    mesh.lightmapindices = pages;
    mesh.lightmapcoords = coords;
    pScene->materials[1].auxcount = 3;
    pScene->materials[1].auxword = 5;
    ASSERT_EQ(pScene->submaterialstart[mesh.materialref], 1);
    const ORVMeshNode node = Build(*pScene)->meshnodes[0];
    // The arrays live in this function. Their pointers are taken back as soon as the build has
    // read them, so the scene does not hold them when it is destroyed.
    mesh.lightmapindices = nullptr;
    mesh.lightmapcoords = nullptr;

    EXPECT_EQ(node.vertexformat, ORVFVF_XYZ | ORVFVF_TEX2);
    // Position, uv and light-map uv are 12 + 8 + 8 bytes; the light map takes the place of the
    // normal.
    EXPECT_EQ(node.stride, 28u);
    // Fifteen corners with coordinates of their own: the first use of each of the seven scene
    // vertices fills it, and the other eight corners are added behind.
    ASSERT_EQ(node.vertexcount, 15u);
    const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(node.vertexbuffer);
    // Face 0's third corner is the first definition of vertex 2: uv, then its own light-map uv.
    EXPECT_EQ(FloatsOf(bytes, 28 * 2 + 12, 4), (std::vector<float>{0.5f, 0.5f, 2.0f / 16, 0.25f}));
    const ORVSubMesh& sub = node.submeshes[0];
    const ORVMaterial& material = *GetORVMaterial(sub.material);
    EXPECT_EQ(material.lightmapcount, 3);
    EXPECT_EQ(material.lightmapbase, 5u);
    ASSERT_EQ(sub.facecount, 5u);
    ASSERT_NE(sub.lightmapfaces, nullptr);
    // The face counts of pages 5, 6 and 7. They add up to 4 of the 5 faces; the stray one is
    // counted nowhere, and page 6 keeps its entry of 0 so that entry i is still page 5 + i.
    EXPECT_EQ(std::vector<uint32_t>(sub.lightmapfaces, sub.lightmapfaces + 3), (std::vector<uint32_t>{2, 0, 2}));
    // Faces in page groups as the swaps leave them: 1 and 4 (page 5), 2 and 0 (page 7), then 3.
    const std::vector<uint16_t> indices = m_Orvel.IndexBufferData(sub.indexbuffer);
    ASSERT_EQ(indices.size(), 15u);
    // Every corner has a light-map u of its own, (3 x face + corner) / 16: the second corners tell
    // the faces apart.
    const std::vector<uint16_t> seconds = {indices[1], indices[4], indices[7], indices[10], indices[13]};
    std::vector<float> order;
    for (uint16_t v : seconds)
        order.push_back(FloatsOf(bytes, 28 * v + 20, 1)[0] * 16);  // the light-map u of the corner
    // From 0 1 2 3 4, page 5 swaps faces 1 and 4 to the front, which gives 1 4 2 3 0. Page 6 finds
    // nothing, and page 7 keeps 2 and swaps 0 forward: 1 4 2 0 3. The second corner of face f
    // reads 3f + 1, hence 4, 13, 7, 1 and 10.
    EXPECT_EQ(order, (std::vector<float>{4, 13, 7, 1, 10}));
}

TEST_F(StaticMeshTest, SixtyFiveThousandFiveHundredAndThirtySixVerticesFitAndOneMoreFails)
{
    struct Case {
        const char* szWhat;
        int32_t nVertices;
        bool bSplit;  // a second face on the last three vertices with other normals
        bool bFits;
    };
    // 16-bit indices reach 0 to 65535, which is 65536 vertices. The limit counts vertices after
    // splitting, so the last case fails although the scene itself would fit.
    const Case cases[] = {
        {"all indices used", 65536, false, true},
        {"one more vertex", 65537, false, false},
        {"a split past the limit", 65536, true, false},
    };
    unsigned int nId = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // A small scene is written and read, and its vertex list is then replaced in memory, which
        // saves writing a file of that size.
        auto pScene = LoadScene(OneObject(MeshNode("Big", 3, {{0, 1, 2}, {0, 1, 2}})));
        auto& mesh = const_cast<MAXMesh&>(Node<MAXMesh>(*pScene, "Big"));
        mesh.numvertex = c.nVertices;
        mesh.vertexlist.reset(new ORVVector3[static_cast<size_t>(c.nVertices)]);
        for (int32_t v = 0; v < c.nVertices; ++v)
            mesh.vertexlist[v] = ORVVector3(float(v), 0, 0);
        const int32_t last = 65535;
        // The third corner uses the highest index there is, so an index cut short or taken as
        // signed would show in the buffer.
        mesh.facelist[0] = {{0, 1, last}};
        mesh.facelist[1] = {{0, 1, last}};
        if (c.bSplit)
            mesh.normals[3] = mesh.normals[4] = mesh.normals[5] = ORVVector3(1, 0, 0);
        if (c.bFits) {
            const ORVMeshNode& node = Build(*pScene, nId++)->meshnodes[0];
            EXPECT_EQ(node.vertexcount, 65536u);
            EXPECT_EQ(m_Orvel.IndexBufferData(node.submeshes[0].indexbuffer),
                      (std::vector<uint16_t>{0, 1, 65535, 0, 1, 65535}));
        } else {
            // The handle is dropped because no mesh comes out of this load, and the number is not
            // counted up, so it is still free for another case.
            const std::vector<std::string> messages =
                SystemErrorMessages([&] { LoadMesh(&m_Orvel, nId, pScene.get(), pScene->trees[0].get()); });
            ASSERT_EQ(messages.size(), 2u);
            EXPECT_EQ(messages[0], "Scene Mesh Error : Big");
            EXPECT_EQ(FindORVStaticMesh(nId), -1);
        }
    }
}

TEST_F(StaticMeshTest, ARendererOutOfBuffersFailsTheLoadAndLeavesNothingBehind)
{
    struct Case {
        const char* szWhat;
        int nVertexBuffers, nIndexBuffers;
        const char* szMessage;
    };
    // The renderer gives out runs at different depths of the load: at once, between the two
    // submeshes of A, and after A is complete. In the last case A's finished buffers have to be
    // given back too.
    const Case cases[] = {
        {"no vertex buffer", 0, -1, "the renderer gave no vertex buffer of 3 vertices"},
        {"one index buffer of two", -1, 1, "the renderer gave no index buffer of 3 indices"},
        {"second node's vertex buffer", 1, -1, "the renderer gave no vertex buffer of 3 vertices"},
    };
    datagen::SceneMaterial multi;
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = 2;
    multi.SubMaterials = {PlainMaterial(), PlainMaterial()};
    multi.SubMaterials[1].nSubIndex = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        SceneObject first = MeshNode("A", 3, {{0, 1, 2}, {0, 1, 2}});
        // One face for each sub-material, so A needs two index buffers of 3 indices each.
        first.Mesh.Faces[1].nMtlId = 1;
        SceneObject second = MeshNode("B", 3, {{0, 1, 2}});
        second.strParent = "A";
        SceneFile file = OneObject(first, {multi});
        file.Objects.push_back(second);
        const auto pScene = LoadScene(file);
        m_Orvel.m_nVertexBuffersLeft = c.nVertexBuffers;
        m_Orvel.m_nIndexBuffersLeft = c.nIndexBuffers;
        const std::vector<std::string> messages =
            SystemErrorMessages([&] { LoadMesh(&m_Orvel, 4, pScene.get(), pScene->trees[0].get()); });
        // Lifted before the checks; the next case sets both limits anew.
        m_Orvel.m_nVertexBuffersLeft = m_Orvel.m_nIndexBuffersLeft = -1;
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], c.szMessage);
        EXPECT_EQ(FindORVStaticMesh(4), -1);
        // Counted inside the loop, so a buffer left behind is reported with the case that left it.
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
        EXPECT_EQ(FindORVMaterial(0), -1);  // the anonymous materials went with the mesh
    }
}

TEST_F(StaticMeshTest, SceneDataTheBuilderCannotUseIsAnError)
{
    struct Case {
        const char* szWhat;
        void (*damage)(MAXMesh&);
        const char* szMessage;
    };
    // Each entry damages one kind of data for a mesh of two faces. A kind that is present must
    // cover both of them, because the builder reads it with the face's number.
    const Case cases[] = {
        {"no normals", [](MAXMesh& m) { m.normals.reset(); }, "2 faces without normals"},
        {"too few texture faces",
         [](MAXMesh& m) {
             m.numtvertex = 1;
             m.tvertlist.reset(new MAXTexVertex[1]{{0, 0}});
             m.numtvfaces = 1;
             m.tfacelist.reset(new MAXFace[1]{{{0, 0, 0}}});
         },
         "1 texture faces for 2 faces"},
        {"too few colour faces",
         [](MAXMesh& m) {
             // A colour vertex alone makes the mesh count as coloured; its colour faces, still
             // none, are then too few.
             m.numcvertex = 1;
             m.cvertlist.reset(new MAXColorVertex[1]{{0, 0, 0}});
         },
         "0 colour faces for 2 faces"},
        {"light map without faces", [](MAXMesh& m) { m.haslightmap = 1; }, "light-mapped without light-map faces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        auto pScene = LoadScene(OneObject(MeshNode("D", 3, {{0, 1, 2}, {0, 1, 2}})));
        c.damage(const_cast<MAXMesh&>(Node<MAXMesh>(*pScene, "D")));
        const std::vector<std::string> messages =
            SystemErrorMessages([&] { LoadMesh(&m_Orvel, 2, pScene.get(), pScene->trees[0].get()); });
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], c.szMessage);
        // Nothing may stay under number 2, or the next case would share that mesh and report no
        // error.
        EXPECT_EQ(FindORVStaticMesh(2), -1);
    }
}

TEST_F(StaticMeshTest, ASceneWithoutMaterialsIsAnError)
{
    SceneFile file = OneObject(MeshNode("M", 3, {{0, 1, 2}}));
    // Removes the material list altogether, while the object still refers to material 0. The
    // message gives that reference and the number of materials, 0 of 0.
    file.Materials.reset();
    const auto pScene = LoadScene(file);
    const std::vector<std::string> messages =
        SystemErrorMessages([&] { LoadMesh(&m_Orvel, 2, pScene.get(), pScene->trees[0].get()); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "material reference 0 of 0");
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
}

TEST_F(StaticMeshTest, LoadingANumberTwiceSharesTheMesh)
{
    const auto pScene = LoadScene(OneObject(MeshNode("M", 3, {{0, 1, 2}})));
    const int h = LoadMesh(&m_Orvel, 9, pScene.get(), pScene->trees[0].get());
    m_Meshes.push_back(h);
    // The recorder's log grows with each renderer call, so an equal length after the second load
    // shows that the renderer was not asked for anything.
    const size_t nCalls = m_Orvel.Calls().size();
    EXPECT_EQ(LoadMesh(&m_Orvel, 9, pScene.get(), pScene->trees[0].get()), h);
    // Pushed a second time on purpose: two references need two deletes in TearDown.
    m_Meshes.push_back(h);
    EXPECT_EQ(GetORVStaticMesh(h)->refcount, 2);
    EXPECT_EQ(m_Orvel.Calls().size(), nCalls);  // nothing built
}
