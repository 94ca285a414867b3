// Mesh objects: mesh data, material references and the sub-material clamp, two-sided faces, face
// map lists, skin links and animation frames.
#include "tests/orvel/Scene/SceneTestSupport.h"

namespace {

using datagen::SceneFace;
using datagen::SceneMaterial;
using datagen::SceneObject;
using datagen::SceneObjectKind;

SceneMaterial Material(const std::string& a_strName, bool a_bTwoSided)
{
    // Fields not set here keep the defaults of SceneMaterial, so the result has a name and a
    // two-sided flag and no sub-materials of its own.
    SceneMaterial material;
    material.strName = a_strName;
    material.bTwoSided = a_bTwoSided;
    return material;
}

// Copies the corner indices into plain arrays, so that a test compares a whole list at once and a
// failure prints it. The count comes from the caller, who must have checked it against the mesh
// first; that is why the tests assert numfaces, numtvfaces or numcvfaces before the call.
std::vector<std::array<std::int32_t, 3>> Faces(const MAXArray<MAXFace>& a_rFaces, std::int32_t a_nCount)
{
    std::vector<std::array<std::int32_t, 3>> faces;
    for (std::int32_t f = 0; f < a_nCount; ++f)
        faces.push_back({a_rFaces[f].v[0], a_rFaces[f].v[1], a_rFaces[f].v[2]});
    return faces;
}

// Reads numfaces entries, so the result also covers the copies that a two-sided material adds
// behind the faces of the file.
std::vector<std::int32_t> Ids(const MAXMesh& a_Mesh)
{
    return std::vector<std::int32_t>(a_Mesh.mtlids.get(), a_Mesh.mtlids.get() + a_Mesh.numfaces);
}

bool SameVector(const ORVVector3& a_A, const ORVVector3& a_B)
{
    return a_A == a_B;
}

using MeshObjects = SceneTest;

}  // namespace

TEST_F(MeshObjects, MeshDataFillsEveryList)
{
    SceneObject object = MeshObject("Box", 4, {{{0, 1, 2}, 0}, {{2, 3, 0}, 0}});
    // The mesh has 4 vertices, 3 texture vertices and 2 colours. The three counts differ on
    // purpose of the checks below: a list sized or filled by the count of another would not match.
    object.Mesh.TexVertices = {{0.0f, 0.25f}, {1.0f, 0.5f}, {0.75f, 1.0f}};
    object.Mesh.TexFaces = {{0, 1, 2}, {2, 1, 0}};
    object.Mesh.ColorVertices = {{1.0f, 0.5f, 0.25f}, {0.125f, 0.0f, 1.0f}};
    object.Mesh.ColorFaces = {{0, 1, 1}, {1, 0, 0}};
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{Material("m", false)};
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    ASSERT_EQ(pScene->meshnames, (std::vector<std::string>{"Box"}));
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "Box");

    ASSERT_EQ(mesh.numvertex, 4);
    // The generated vertex v lies at (v, v / 2, -1), so vertex 2 is expected at (2, 1, -1). The
    // index is printed when a vertex differs.
    for (std::int32_t v = 0; v < 4; ++v)
        EXPECT_TRUE(
            SameVector(mesh.vertexlist[v], ORVVector3(static_cast<float>(v), 0.5f * static_cast<float>(v), -1.0f)))
            << v;
    ASSERT_EQ(mesh.numfaces, 2);
    EXPECT_EQ(Faces(mesh.facelist, 2), (std::vector<std::array<std::int32_t, 3>>{{0, 1, 2}, {2, 3, 0}}));
    // Normals are stored by face corner and not by vertex, three to a face. Index 0 is the first
    // corner of face 0, and index 5 is the last corner of face 1, the end of the list for two
    // faces.
    EXPECT_TRUE(SameVector(mesh.normals[0], ORVVector3(0.25f, 0.0f, 1.0f)));
    EXPECT_TRUE(SameVector(mesh.normals[5], ORVVector3(0.0f, 0.0f, -2.0f)));
    ASSERT_EQ(mesh.numtvertex, 3);
    EXPECT_EQ(mesh.tvertlist[1].u, 1.0f);
    EXPECT_EQ(mesh.tvertlist[1].v, 0.5f);  // the third texture coordinate on the line is skipped
    ASSERT_EQ(mesh.numtvfaces, 2);
    EXPECT_EQ(Faces(mesh.tfacelist, 2), (std::vector<std::array<std::int32_t, 3>>{{0, 1, 2}, {2, 1, 0}}));
    ASSERT_EQ(mesh.numcvertex, 2);
    EXPECT_EQ(mesh.cvertlist[0].g, 0.5f);
    EXPECT_EQ(mesh.cvertlist[1].r, 0.125f);
    ASSERT_EQ(mesh.numcvfaces, 2);
    EXPECT_EQ(Faces(mesh.cfacelist, 2), (std::vector<std::array<std::int32_t, 3>>{{0, 1, 1}, {1, 0, 0}}));
    // The light-map fields stay empty: the world geometry fills them.
    EXPECT_EQ(mesh.haslightmap, 0);
    EXPECT_EQ(mesh.lightmapindices, nullptr);
    EXPECT_EQ(mesh.lightmapcoords, nullptr);
}

TEST_F(MeshObjects, MaterialRefsAndTheSubMaterialClamp)
{
    struct Case {
        // Index into the material list of the file. The mesh stores it one higher, because entry 0
        // of the scene's tables is the default material: 0 becomes 1 and 1 becomes 2. An object
        // without a reference gets 0.
        std::optional<std::int32_t> Ref;
        // One sub-material index for each face, so its length is also the number of faces in the
        // mesh.
        std::vector<std::int32_t> FileIds;
        std::int32_t nExpectedRef;
        std::vector<std::int32_t> ExpectedIds;
    };
    // Material 0 is single, material 1 a multi-material of two.
    const Case cases[] = {
        {std::nullopt, {0, 1, 3}, 0, {0, 0, 0}},
        {0, {3, 1, 0}, 1, {0, 0, 0}},
        {1, {0, 1, 2, 5}, 2, {0, 1, 0, 0}},
    };
    // An index at or above the number of sub-materials becomes 0, not the last valid index.
    // Reference 1 has two sub-materials, so {0, 1, 2, 5} becomes {0, 1, 0, 0}. The default and the
    // single material leave 0 as the one valid index, and {3, 1, 0} becomes {0, 0, 0}.
    for (const Case& c : cases) {
        datagen::SceneFile file;
        file.Materials = std::vector<SceneMaterial>{Material("single", false), MultiMaterial({false, false})};
        file.Objects = {MeshWithSubMaterials(c.Ref, c.FileIds)};
        const auto pScene = LoadScene(file);
        const MAXMesh& mesh = Node<MAXMesh>(*pScene, "M");
        EXPECT_EQ(mesh.materialref, c.nExpectedRef);
        EXPECT_EQ(Ids(mesh), c.ExpectedIds) << c.nExpectedRef;
    }
}

TEST_F(MeshObjects, TwoSidedSingleMaterialMirrorsEveryFace)
{
    SceneObject object = MeshObject("Leaf", 4, {{{0, 1, 2}, 0}, {{2, 3, 0}, 0}});
    object.Mesh.TexVertices = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    object.Mesh.TexFaces = {{0, 1, 2}, {2, 3, 0}};
    object.Mesh.ColorVertices = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    // The colour faces use other corner orders than the vertex and texture faces, so copies made
    // from the wrong list would show up below.
    object.Mesh.ColorFaces = {{3, 2, 1}, {1, 0, 3}};
    object.MaterialRef = 0;
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{Material("leaf", true)};
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "Leaf");

    // The two copies stand behind the two faces of the file, in the same order, so the copy of
    // face f is face 2 + f. Each copy keeps corner A and swaps B and C, which reverses its
    // winding: {2, 3, 0} becomes {2, 0, 3}.
    ASSERT_EQ(mesh.numfaces, 4);
    EXPECT_EQ(Faces(mesh.facelist, 4),
              (std::vector<std::array<std::int32_t, 3>>{{0, 1, 2}, {2, 3, 0}, {0, 2, 1}, {2, 0, 3}}));
    EXPECT_EQ(Ids(mesh), (std::vector<std::int32_t>{0, 0, 0, 0}));
    // Texture and colour faces run parallel to the faces, so they must grow with them and swap the
    // same corners. Otherwise a copy would have no entry there, or would pair its corners with the
    // wrong coordinates and colours.
    ASSERT_EQ(mesh.numtvfaces, 4);
    EXPECT_EQ(Faces(mesh.tfacelist, 4),
              (std::vector<std::array<std::int32_t, 3>>{{0, 1, 2}, {2, 3, 0}, {0, 2, 1}, {2, 0, 3}}));
    ASSERT_EQ(mesh.numcvfaces, 4);
    EXPECT_EQ(Faces(mesh.cfacelist, 4),
              (std::vector<std::array<std::int32_t, 3>>{{3, 2, 1}, {1, 0, 3}, {3, 1, 2}, {1, 3, 0}}));
    // The copies' corner normals: those of A, C and B, negated.
    for (std::int32_t f = 0; f < 2; ++f) {
        // Face p is the copy of face f. Its second normal comes from the third corner of f and its
        // third from the second, to follow the swap of B and C.
        const std::int32_t p = 2 + f;
        EXPECT_TRUE(SameVector(mesh.normals[3 * p], -mesh.normals[3 * f])) << f;
        EXPECT_TRUE(SameVector(mesh.normals[3 * p + 1], -mesh.normals[3 * f + 2])) << f;
        EXPECT_TRUE(SameVector(mesh.normals[3 * p + 2], -mesh.normals[3 * f + 1])) << f;
    }
    // The loop compares the mesh only with itself, so it would pass if both sides were wrong
    // alike. This ties it to a known value: normal 6 is the first corner of face 2, the copy of
    // face 0.
    EXPECT_TRUE(SameVector(mesh.normals[6], ORVVector3(-0.25f, -0.0f, -1.0f)));
}

TEST_F(MeshObjects, TwoSidedSubMaterialMirrorsOnlyItsFaces)
{
    // The last number of each face is its sub-material index. Only sub-material 1 of the three is
    // two-sided, so faces 0 and 2 get copies, which become faces 4 and 5.
    SceneObject object = MeshObject("Mixed", 5, {{{0, 1, 2}, 1}, {{1, 2, 3}, 0}, {{2, 3, 4}, 1}, {{4, 3, 2}, 2}});
    object.MaterialRef = 0;
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{MultiMaterial({false, true, false})};
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "Mixed");
    ASSERT_EQ(mesh.numfaces, 6);
    EXPECT_EQ(Faces(mesh.facelist, 6), (std::vector<std::array<std::int32_t, 3>>{
                                           {0, 1, 2}, {1, 2, 3}, {2, 3, 4}, {4, 3, 2}, {0, 2, 1}, {2, 4, 3}}));
    // A copy keeps the sub-material index of its face, so both new entries are 1.
    EXPECT_EQ(Ids(mesh), (std::vector<std::int32_t>{1, 0, 1, 2, 1, 1}));
    // Mirroring does not need texture faces: when the mesh has none, none are made.
    EXPECT_EQ(mesh.numtvfaces, 0);
}

TEST_F(MeshObjects, FaceLineWithExtraWords)
{
    // The text is written by hand because the line needs words that lie between the corners and
    // the index: a tab, a smoothing list with a comma and a loose 9.5. All eight vertices are
    // listed, as corners 5, 6 and 7 must lie inside the vertex list.
    const auto pScene = LoadText(
        "*MESH {\n*NODE_NAME \"F\"\n*MESH {\n*MESH_NUMVERTEX 8\n*MESH_NUMFACES 1\n*MESH_VERTEX_LIST {\n"
        "*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 0 0 0\n*MESH_VERTEX 2 0 0 0\n*MESH_VERTEX 3 0 0 0\n"
        "*MESH_VERTEX 4 0 0 0\n*MESH_VERTEX 5 0 0 0\n*MESH_VERTEX 6 0 0 0\n*MESH_VERTEX 7 0 0 0\n}\n"
        "*MESH_FACE_LIST {\n"
        "*MESH_FACE 0:    A:    5 B:    6 C:    7 AB: 1 BC: 0 CA: 1\t *MESH_SMOOTHING 1,2 9.5 *MESH_MTLID 2\n"
        "}\n}\n}\n");
    // No material list: the clamp makes the index 0 afterwards; read it before with a multi.
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "F");
    ASSERT_EQ(mesh.numfaces, 1);
    EXPECT_EQ(Faces(mesh.facelist, 1), (std::vector<std::array<std::int32_t, 3>>{{5, 6, 7}}));

    // The same face again, now behind a multi-material of three. Index 2 is in range there, so the
    // clamp leaves it alone and the value read from the line can be seen.
    datagen::SceneFile file;
    file.Materials = std::vector<SceneMaterial>{MultiMaterial({false, false, false})};
    const auto pMulti =
        LoadText(datagen::SceneText(file) +
                 "*MESH {\n*NODE_NAME \"F\"\n*MATERIAL_REF 0\n*MESH {\n*MESH_NUMVERTEX 8\n*MESH_NUMFACES 1\n"
                 "*MESH_VERTEX_LIST {\n*MESH_VERTEX 0 0 0 0\n*MESH_VERTEX 1 0 0 0\n*MESH_VERTEX 2 0 0 0\n"
                 "*MESH_VERTEX 3 0 0 0\n*MESH_VERTEX 4 0 0 0\n*MESH_VERTEX 5 0 0 0\n*MESH_VERTEX 6 0 0 0\n"
                 "*MESH_VERTEX 7 0 0 0\n}\n*MESH_FACE_LIST {\n"
                 "*MESH_FACE 0:    A:    5 B:    6 C:    7 AB: 1 BC: 0 CA: 1\t *MESH_SMOOTHING 1,2 9.5 "
                 "*MESH_MTLID 2\n}\n}\n}\n");
    const MAXMesh& multi = Node<MAXMesh>(*pMulti, "F");
    EXPECT_EQ(Faces(multi.facelist, 1), (std::vector<std::array<std::int32_t, 3>>{{5, 6, 7}}));
    EXPECT_EQ(Ids(multi), (std::vector<std::int32_t>{2}));
}

TEST_F(MeshObjects, FaceMapListGivesThreeTextureVerticesPerFace)
{
    SceneObject object = MeshObject("Mapped", 3, {{{0, 1, 2}, 0}, {{2, 1, 0}, 0}});
    // Here the coordinates come by face and corner, with no separate vertex and face lists.
    // Counted through both faces, pair i is (0.25 * i, 0.25 * i + 0.125), so the second corner of
    // face 1, pair 4, is (1.0, 1.125).
    object.Mesh.FaceMap = {{{{0.0f, 0.125f}, {0.25f, 0.375f}, {0.5f, 0.625f}}},
                           {{{0.75f, 0.875f}, {1.0f, 1.125f}, {1.25f, 1.375f}}}};
    datagen::SceneFile file;
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    const MAXMesh& mesh = Node<MAXMesh>(*pScene, "Mapped");
    ASSERT_EQ(mesh.numtvertex, 6);
    for (std::int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(mesh.tvertlist[i].u, 0.25f * static_cast<float>(i)) << i;
        EXPECT_EQ(mesh.tvertlist[i].v, 0.25f * static_cast<float>(i) + 0.125f) << i;
    }
    ASSERT_EQ(mesh.numtvfaces, 2);
    // The texture faces simply count through the new vertices: face f gets 3f, 3f + 1 and 3f + 2.
    // No texture vertex is shared between faces.
    EXPECT_EQ(Faces(mesh.tfacelist, 2), (std::vector<std::array<std::int32_t, 3>>{{0, 1, 2}, {3, 4, 5}}));
    // The normals after the list are read in step.
    ASSERT_NE(mesh.normals, nullptr);
    EXPECT_TRUE(SameVector(mesh.normals[4], ORVVector3(0.0f, 0.5f, 2.0f)));
}

TEST_F(MeshObjects, SkinLinks)
{
    SceneObject object = MeshObject("Skin", 3, {{{0, 1, 2}, 0}});
    object.nKind = SceneObjectKind::PhysiqueMesh;
    // One entry for each vertex: no link, two links, one link. The bone names include one with a
    // space and one with two bytes above 127, and both must come back byte for byte.
    object.Links = {{}, {{"Bip01 Spine", 0.75f}, {"\xC6\xC8", 0.25f}}, {{"Bip01", 1.0f}}};
    datagen::SceneFile file;
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    // Skinned meshes have a name list of their own.
    ASSERT_EQ(pScene->physiquemeshnames, (std::vector<std::string>{"Skin"}));
    const auto& skin = Node<MAXPhysiqueMesh>(*pScene, "Skin");
    ASSERT_EQ(skin.numvertex, 3);
    // A vertex without links has null arrays, so code that walks the links must go by the count.
    EXPECT_EQ(skin.linkcounts[0], 0);
    EXPECT_EQ(skin.linkbones[0], nullptr);
    EXPECT_EQ(skin.linkweights[0], nullptr);
    ASSERT_EQ(skin.linkcounts[1], 2);
    EXPECT_EQ(skin.linkbones[1][0], "Bip01 Spine");
    EXPECT_EQ(skin.linkbones[1][1], "\xC6\xC8");
    EXPECT_EQ(skin.linkweights[1][0], 0.75f);
    EXPECT_EQ(skin.linkweights[1][1], 0.25f);
    ASSERT_EQ(skin.linkcounts[2], 1);
    EXPECT_EQ(skin.linkbones[2][0], "Bip01");
    EXPECT_EQ(skin.numfaces, 1);
}

TEST_F(MeshObjects, AnimationFrameCounts)
{
    struct Case {
        // The expected counts follow (last - first + 1) / step + 1 in integer division. Frames -10
        // to 9 by 4 give 20 / 4 + 1 = 6, and 5 to 5 by 7 gives 1 / 7 + 1 = 1. With step 1, 0 to
        // 100 gives 102, one more than there are frame numbers.
        std::int32_t nFirst, nLast, nStep;
        // Number of frames written to the file. It may be lower than the count from the header, as
        // with 3 of 11.
        size_t nSupplied;
        std::int32_t nFrames;
    };
    const Case cases[] = {
        {0, 100, 10, 11, 11}, {0, 100, 1, 102, 102}, {0, 100, 10, 3, 11}, {-10, 9, 4, 6, 6}, {5, 5, 7, 1, 1},
    };
    for (const Case& c : cases) {
        SceneObject object = MeshObject("Flag", 3, {{{0, 1, 2}, 0}});
        object.nKind = SceneObjectKind::AnimMesh;
        for (size_t i = 0; i < c.nSupplied; ++i) {
            datagen::SceneMeshData frame = object.Mesh;
            // Puts the frame number into the y of vertex 1, so the check below can tell the frames
            // apart and see their order.
            frame.Vertices[1][1] = static_cast<float>(i);
            object.Frames.push_back(frame);
        }
        // A plain mesh behind the animation. It is read properly only if the reader leaves the
        // animation block at its end, also when frames are missing.
        SceneObject after = MeshObject("After", 3, {{{0, 1, 2}, 0}});
        datagen::SceneFile file;
        file.Header = datagen::SceneHeader{c.nFirst, c.nLast, 30, c.nStep, {}, {}};
        file.Objects = {object, after};
        const auto pScene = LoadScene(file);
        ASSERT_EQ(pScene->animmeshnames, (std::vector<std::string>{"Flag"})) << c.nLast << "/" << c.nStep;
        EXPECT_EQ(pScene->meshnames, (std::vector<std::string>{"After"}));
        const auto& anim = Node<MAXAnimMesh>(*pScene, "Flag");
        ASSERT_EQ(anim.framecount, c.nFrames) << c.nLast << "/" << c.nStep;
        EXPECT_EQ(anim.numvertex, 3);
        for (std::int32_t i = 0; i < anim.framecount; ++i) {
            const MAXMesh& frame = anim.frames[i];
            if (static_cast<size_t>(i) < c.nSupplied) {
                ASSERT_EQ(frame.numvertex, 3) << i;
                EXPECT_EQ(frame.vertexlist[1].y, static_cast<float>(i));
                // A frame is a MAXMesh but not a node, so the name stays with the animation
                // object.
                EXPECT_TRUE(frame.name.empty());
            } else {
                // Frames that the file does not supply still count in framecount, so a user must
                // expect an empty mesh among them.
                EXPECT_EQ(frame.numvertex, 0) << i;
                EXPECT_EQ(frame.vertexlist, nullptr);
            }
        }
    }
}

TEST_F(MeshObjects, FramesOfATwoSidedAnimationAreMirroredToo)
{
    SceneObject object = MeshObject("Cloth", 3, {{{0, 1, 2}, 0}});
    object.nKind = SceneObjectKind::AnimMesh;
    object.MaterialRef = 0;
    object.Frames = {object.Mesh, object.Mesh};
    datagen::SceneFile file;
    // Frames 0 to 10 by 10 give 11 / 10 + 1 = 2, which matches the two frames supplied.
    file.Header = datagen::SceneHeader{0, 10, 30, 10, {}, {}};
    file.Materials = std::vector<SceneMaterial>{Material("cloth", true)};
    file.Objects = {object};
    const auto pScene = LoadScene(file);
    const auto& anim = Node<MAXAnimMesh>(*pScene, "Cloth");
    // The mesh of the animation itself is mirrored as well as its frames. The frames have no
    // material reference of their own and take the one of the object.
    EXPECT_EQ(anim.numfaces, 2);
    ASSERT_EQ(anim.framecount, 2);
    for (std::int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(Faces(anim.frames[i].facelist, anim.frames[i].numfaces),
                  (std::vector<std::array<std::int32_t, 3>>{{0, 1, 2}, {0, 2, 1}}));
}

TEST_F(MeshObjects, SceneLeavesAttachedLightMapsAlone)
{
    // The world geometry owns the light-map arrays; deleting the scene must not free them (a free
    // of these stack arrays would stop the sanitizer).
    std::int32_t indices[2] = {7, 8};
    MAXTexVertex coords[6] = {};
    {
        datagen::SceneFile file;
        file.Objects = {MeshObject("Lit", 3, {{{0, 1, 2}, 0}, {{2, 1, 0}, 0}})};
        auto pScene = LoadScene(file);
        // Node gives a const reference. The cast lets the test attach the arrays, as the world
        // geometry would.
        auto& mesh = const_cast<MAXMesh&>(Node<MAXMesh>(*pScene, "Lit"));
        mesh.haslightmap = 1;
        mesh.lightmapindices = indices;
        mesh.lightmapcoords = coords;
    }
    // The scene is gone here while the arrays still live, so this also notices a scene that wrote
    // to them on its way out.
    EXPECT_EQ(indices[1], 8);
}
