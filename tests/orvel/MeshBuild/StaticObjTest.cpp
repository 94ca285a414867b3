// The simple static model: posing nodes for a frame, the draws it queues, sharing by number,
// textures per scene material, and a second load.
#include <memory>

#include "MeshTestSupport.h"
#include "orvel/Models/ORVStaticObj.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

using datagen::SceneFile;
using datagen::SceneObject;

// A triangle node "name" under a_strParent, at (x, 0, 0), with samples moving it along x.
SceneObject Triangle(const std::string& a_strName, const std::string& a_strParent, float a_fX,
                     const std::vector<float>& a_SampleX, int32_t a_nMaterialRef = 0)
{
    // With an empty a_SampleX the object gets no samples at all, and the node is then posed from
    // TM alone, as in the tests that pass {}.
    SceneObject object;
    object.strName = a_strName;
    object.strParent = a_strParent;
    object.TM = Rows(0, a_fX, 0, 0);
    // Samples are world transforms, not offsets from the parent, so a child has to include its
    // parent's motion in its own values.
    for (float x : a_SampleX)
        object.Samples.push_back(Rows(0, x, 0, 0));
    object.MaterialRef = a_nMaterialRef;
    object.Mesh.Vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The single face carries material id 0, so under a multi-material only the first sub-material
    // gets geometry.
    object.Mesh.Faces = {{{0, 1, 2}, 0}};
    object.Mesh.Normals = {{{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}}};
    return object;
}

// Frames 0 to 30, ten a sample: 4 samples and 40 frames.
SceneFile Scene(const std::vector<SceneObject>& a_Objects)
{
    // All objects go in with one plain material, which the default a_nMaterialRef of 0 refers to.
    // Tests that need more materials change the file before loading it.
    SceneFile file;
    file.Header = Header(0, 30, 10);
    file.Materials = std::vector<datagen::SceneMaterial>{PlainMaterial()};
    file.Objects = a_Objects;
    return file;
}

// Matrices keep their translation in elements 12, 13 and 14, for x, y and z. The tests below read
// 13 and 14 directly.
float TranslationX(const TestMatrix& a_M)
{
    return a_M[12];
}

// Holds the loaded objects so that their lifetime ends inside TearDown, where the leftover
// graphics resources can still be counted.
class StaticObjTest : public MeshTest {
protected:
    void TearDown() override
    {
        // Destroying the objects is what gives back their buffers and textures, so this has to
        // come before the counts. Left to the fixture's destructor, it would happen after them and
        // each loaded mesh would look like a leak.
        m_Objects.clear();
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
        MeshTest::TearDown();
    }

    // Loads the scene's first tree under number a_nId. The reference stays valid when later calls
    // grow the vector, because the vector moves only the pointers. It ends when the entry is
    // erased or the vector is cleared.
    ORVStaticObj& Load(MAXScene& a_rScene, unsigned int a_nId)
    {
        m_Objects.push_back(std::make_unique<ORVStaticObj>(&m_Orvel));
        m_Objects.back()->LoadFrom(a_nId, &a_rScene, a_rScene.trees[0].get());
        return *m_Objects.back();
    }

    std::vector<std::unique_ptr<ORVStaticObj>> m_Objects;
};

}  // namespace

// An index of -1 stands for "no mesh" and "no animation". The overloads of LoadFrom and SaveTo
// that take a name leave the object as it was, without a mesh.
TEST_F(StaticObjTest, AFreshObjectHoldsNothing)
{
    ORVStaticObj object(&m_Orvel);
    EXPECT_EQ(object.m_pOrvel, &m_Orvel);
    EXPECT_EQ(object.m_nMesh, -1);
    EXPECT_EQ(object.m_nBoneAnim, -1);
    EXPECT_EQ(object.m_pBoneMat, nullptr);
    EXPECT_EQ(object.m_bAnimTranslate, 1);
    ORVMatrix identity;
    identity.SetIdentity();
    EXPECT_TRUE(MatrixNear(object.m_WorldMat, identity, 0));
    object.LoadFrom(1, "ignored");
    object.SaveTo("ignored");
    EXPECT_EQ(object.m_nMesh, -1);
}

TEST_F(StaticObjTest, FramesBetweenSamplesBlendAndTheLastSampleBlendsTowardTheFirst)
{
    // The four samples sit at x = 0, 10, 20 and 30, ten frames apart, so between two neighbouring
    // samples the expected x equals the frame number: frame 12 is 0.8 * 10 + 0.2 * 20 = 12.
    const auto pScene = LoadScene(Scene({Triangle("T", "", 0, {0, 10, 20, 30})}));
    ORVStaticObj& object = Load(*pScene, 1);
    const ORVBoneAnim* pAnim = GetORVBoneAnim(object.m_nBoneAnim);
    // The wrapped cases below hold only for a cycle of 40 frames, so a different length stops the
    // test here.
    ASSERT_EQ(pAnim->totalframe, 40u);
    ASSERT_EQ(pAnim->framepersample, 10u);
    // The world matrix moves along y while the samples move along x, so the two parts can be
    // checked separately in one draw matrix.
    object.m_WorldMat.SetTranslate(0, 100, 0);
    struct Case {
        int nFrame;
        float fX;
    };
    // 45 is frame 5: half sample 0, half sample 1; 39 is nine tenths of the way from sample 3 back
    // to sample 0; frames count as unsigned, so -1 is frame 4294967295 = 15 of 40.
    for (const Case c : {Case{0, 0}, Case{20, 20}, Case{12, 12}, Case{45, 5}, Case{39, 3}, Case{-1, 15}}) {
        SCOPED_TRACE(c.nFrame);
        const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(c.nFrame); });
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(TranslationX(draws[0].Matrix), c.fX, 1e-4);
        EXPECT_NEAR(draws[0].Matrix[13], 100, 1e-4);  // under the world matrix
        EXPECT_NEAR(object.m_pBoneMat[0].m[12], c.fX, 1e-4);
    }
}

TEST_F(StaticObjTest, ChildNodesMoveWithTheirParentsAndKeepTheirRestOffsetWithoutAnimatedTranslation)
{
    // Root R moves along x; child C sits 2 above it and moves along x of its own in its samples.
    SceneObject root = Triangle("R", "", 0, {0, 10, 20, 30});
    // These values only set the number of samples to four; the loop below replaces each of them
    // with a world transform that includes the parent's motion.
    SceneObject child = Triangle("C", "R", 0, {0, 1, 2, 3});
    child.TM = Rows(0, 0, 2, 0);
    for (size_t s = 0; s < child.Samples.size(); ++s)
        child.Samples[s] = Rows(0, 11.0f * float(s), 2, 0);  // the world: parent's x + s
    const auto pScene = LoadScene(Scene({root, child}));
    ORVStaticObj& object = Load(*pScene, 1);
    ASSERT_EQ(GetORVStaticMesh(object.m_nMesh)->nodecount, 2u);

    // Frame 20 falls exactly on sample 2, so nothing is blended: the root is at 20 and the child
    // at 11 * 2 = 22, which is 20 from the parent and 2 of its own.
    std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(20); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NEAR(draws[0].Matrix[12], 20, 1e-4);
    EXPECT_NEAR(draws[1].Matrix[12], 22, 1e-4);
    EXPECT_NEAR(draws[1].Matrix[13], 2, 1e-4);

    // The child loses its own 2 along x and ends at 20 + 0, yet still follows the root. The root
    // itself goes on moving, so the flag does not hold it at its rest position.
    object.m_bAnimTranslate = 0;  // the child keeps (0, 2, 0) from its parent
    draws = Pass([&] { object.Render(20); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_NEAR(draws[0].Matrix[12], 20, 1e-4);
    EXPECT_NEAR(draws[1].Matrix[12], 20, 1e-4);
    EXPECT_NEAR(draws[1].Matrix[13], 2, 1e-4);
}

TEST_F(StaticObjTest, NodesWithoutGeometryQueueNothing)
{
    SceneObject helper;
    helper.nKind = datagen::SceneObjectKind::Helper;
    helper.strName = "H";
    helper.TM = Rows(0, 0, 0, 0);
    SceneObject skin = Triangle("S", "H", 0, {});
    skin.nKind = datagen::SceneObjectKind::PhysiqueMesh;
    skin.Mesh.TexVertices = {{0, 0}};
    skin.Mesh.TexFaces = {{0, 0, 0}};
    // One list of links for each of the three vertices, each bound fully to "H".
    skin.Links = {{{"H", 1.0f}}, {{"H", 1.0f}}, {{"H", 1.0f}}};
    const auto pScene = LoadScene(Scene({helper, skin, Triangle("T", "H", 4, {})}));
    ORVStaticObj& object = Load(*pScene, 1);
    const ORVStaticMesh* pMesh = GetORVStaticMesh(object.m_nMesh);
    ASSERT_EQ(pMesh->nodecount, 3u);
    // Nodes without submeshes still take their place in the node list, so indices stay in step
    // with the scene's objects and "T" is node 2.
    EXPECT_EQ(pMesh->meshnodes[0].submeshcount, 0u);
    EXPECT_EQ(pMesh->meshnodes[1].submeshcount, 0u);  // "S", the skinned mesh
    EXPECT_EQ(pMesh->meshnodes[2].submeshcount, 1u);
    EXPECT_NEAR(pMesh->nodepos[2].x, 4, 1e-6);
    const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(0); });
    ASSERT_EQ(draws.size(), 1u);
    // The buffer shows that the one draw comes from "T" and not from the skinned mesh.
    EXPECT_EQ(draws[0].nVertexBuffer, pMesh->meshnodes[2].vertexbuffer);
    EXPECT_NEAR(draws[0].Matrix[12], 4, 1e-6);
}

TEST_F(StaticObjTest, ObjectsOfOneNumberShareTheMeshAndTheLastReleasesItsBuffersOnce)
{
    const auto pScene = LoadScene(Scene({Triangle("T", "", 0, {0, 10, 20, 30})}));
    ORVStaticObj& first = Load(*pScene, 3);
    ORVStaticObj& second = Load(*pScene, 3);
    EXPECT_EQ(first.m_nMesh, second.m_nMesh);
    EXPECT_EQ(first.m_nBoneAnim, second.m_nBoneAnim);
    EXPECT_EQ(GetORVStaticMesh(first.m_nMesh)->refcount, 2);
    EXPECT_EQ(GetORVBoneAnim(first.m_nBoneAnim)->refcount, 2);
    // Each object has its own bone matrices, since two objects sharing a mesh may be posed at
    // different frames.
    EXPECT_NE(first.m_pBoneMat, second.m_pBoneMat);

    // Destroys the first object, so the reference first must not be used from here on. The count
    // drops from 2 to 1 and the buffers stay for the second object.
    m_Objects.erase(m_Objects.begin());
    EXPECT_EQ(m_Orvel.CountOf("orvDelVertexBuffer"), 0u);
    EXPECT_EQ(Pass([&] { second.Render(5); }).size(), 1u);
    m_Objects.clear();
    EXPECT_EQ(m_Orvel.CountOf("orvDelVertexBuffer"), 1u);
    EXPECT_EQ(m_Orvel.CountOf("orvDelIndexBuffer"), 1u);
    // Once the last user is gone the number is free again, for the mesh and for the animation.
    EXPECT_EQ(FindORVStaticMesh(3), -1);
    EXPECT_EQ(FindORVBoneAnim(3), -1);
}

TEST_F(StaticObjTest, ASecondLoadGivesBackWhatTheFirstTook)
{
    const auto pScene = LoadScene(Scene({Triangle("T", "", 0, {0, 10, 20, 30})}));
    ORVStaticObj& object = Load(*pScene, 1);
    // The second load uses another number on purpose: with number 1 again, a released mesh could
    // not be told from a shared one.
    object.LoadFrom(2, pScene.get(), pScene->trees[0].get());
    EXPECT_EQ(FindORVStaticMesh(1), -1);
    EXPECT_EQ(FindORVBoneAnim(1), -1);
    EXPECT_EQ(GetORVStaticMesh(object.m_nMesh)->id, 2u);
    // One live buffer means that the mesh of number 1 is gone and only that of number 2 remains.
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 1u);
}

TEST_F(StaticObjTest, AFailedLoadLeavesAnEmptyObjectAndNoResources)
{
    SceneFile file = Scene({Triangle("T", "", 0, {})});
    // A frame step of 0 makes the load fail, since no sample spacing can be derived from it.
    file.Header->nFramePerSample = 0;
    const auto pScene = LoadScene(file);
    ORVStaticObj object(&m_Orvel);
    const std::vector<std::string> messages =
        SystemErrorMessages([&] { object.LoadFrom(1, pScene.get(), pScene->trees[0].get()); });
    // The messages come in order: first the node being read, then the reason.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Scene Mesh Error : T");
    EXPECT_EQ(messages[1], "the scene's frame step is 0");
    EXPECT_EQ(object.m_nMesh, -1);
    EXPECT_EQ(object.m_nBoneAnim, -1);
    // The number must not stay registered after the failure, or a later object could find and
    // share a half-built mesh.
    EXPECT_EQ(FindORVStaticMesh(1), -1);
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
}

TEST_F(StaticObjTest, TexturesGoToTheSubmeshesOfTheirSceneMaterialAndLoadOnce)
{
    // Two nodes on material reference 0; the material list has a second entry no node uses.
    SceneFile file = Scene({Triangle("A", "", 0, {}), Triangle("B", "A", 1, {})});
    // Makes nMaterial + 1 a real entry of the material list, so the call below tests an unused
    // material rather than an index out of range.
    file.Materials->push_back(PlainMaterial());
    const auto pScene = LoadScene(file);
    ORVStaticObj& object = Load(*pScene, 1);
    const ORVStaticMesh* pMesh = GetORVStaticMesh(object.m_nMesh);
    const uint32_t nMaterial = pMesh->meshnodes[0].firstmaterial;
    ASSERT_EQ(pMesh->meshnodes[1].firstmaterial, nMaterial);
    WriteLoose(Work(), "tex.bmp", datagen::WriteBmp(datagen::PatternPicture(8, 8, 24)));
    std::string strPath = WorkPath("tex.bmp");

    // Neither an unused material nor a negative index may load the picture; the check is that no
    // texture is generated at all.
    object.SetMaterialTexture(static_cast<int>(nMaterial) + 1, 20, strPath.data());  // no node's material
    object.SetMaterialTexture(-1, 20, strPath.data());
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 0u);

    object.SetMaterialTexture(static_cast<int>(nMaterial), 20, strPath.data());
    // One texture of number 20, shared by both submeshes; each material names it.
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 1u);
    const ORVSubMesh& a = pMesh->meshnodes[0].submeshes[0];
    const ORVSubMesh& b = pMesh->meshnodes[1].submeshes[0];
    ASSERT_NE(a.texture, -1);
    EXPECT_EQ(a.texture, b.texture);
    // One reference for each submesh, not one for each call.
    EXPECT_EQ(GetORVTexture(a.texture)->refcount, 2);
    EXPECT_EQ(GetORVMaterial(a.material)->texture, 20u);

    // Setting the same number again must leave the count at 2. Taking new references without
    // giving back the old ones would make it 4 and keep the texture alive after the object.
    object.SetMaterialTexture(static_cast<int>(nMaterial), 20, strPath.data());
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 1u);
    EXPECT_EQ(GetORVTexture(a.texture)->refcount, 2);

    // Textures are shared by number, not by path: the same picture under number 21 is generated
    // anew, and number 20 goes away when both submeshes let go of it.
    object.SetMaterialTexture(static_cast<int>(nMaterial), 21, strPath.data());
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 2u);
    EXPECT_EQ(FindORVTexture(20), -1);
    EXPECT_EQ(m_Orvel.LiveTextures(), 1u);
    const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(0); });
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].nTexture[0], GetORVTexture(a.texture)->texname);
}

// A faceless submesh borrows another submesh's material; giving it a texture would make that
// material claim a texture its own submesh never got.
TEST_F(StaticObjTest, AFacelessSubmeshTakesNoTexture)
{
    datagen::SceneMaterial multi;
    multi.strClass = "Multi/Sub-Object";
    multi.nSubCount = 2;
    // The triangle's only face has material id 0, so the second sub-material yields a submesh with
    // no faces.
    multi.SubMaterials = {PlainMaterial(), PlainMaterial()};
    multi.SubMaterials[1].nSubIndex = 1;
    SceneFile file = Scene({Triangle("A", "", 0, {})});
    file.Materials = std::vector<datagen::SceneMaterial>{multi};
    const auto pScene = LoadScene(file);
    ORVStaticObj& object = Load(*pScene, 1);
    const ORVMeshNode& node = GetORVStaticMesh(object.m_nMesh)->meshnodes[0];
    ASSERT_EQ(node.submeshcount, 2u);
    ASSERT_EQ(node.submeshes[1].facecount, 0u);
    ASSERT_EQ(node.submeshes[1].material, node.submeshes[0].material);
    WriteLoose(Work(), "tex.bmp", datagen::WriteBmp(datagen::PatternPicture(8, 8, 24)));
    std::string strPath = WorkPath("tex.bmp");

    object.SetMaterialTexture(static_cast<int>(node.firstmaterial) + 1, 30, strPath.data());
    EXPECT_EQ(node.submeshes[1].texture, -1);
    // The same number and picture do take effect on the submesh that has the face, so the refusal
    // above was not caused by a bad file.
    object.SetMaterialTexture(static_cast<int>(node.firstmaterial), 30, strPath.data());
    EXPECT_NE(node.submeshes[0].texture, -1);
}

TEST_F(StaticObjTest, LightMappedNodesQueueOneDrawPerPageWithTriangles)
{
    auto pScene = LoadScene(Scene({Triangle("L", "", 0, {})}));
    // The light map data is written straight into the loaded scene, hence the cast away from
    // const.
    auto& mesh = const_cast<MAXMesh&>(Node<MAXMesh>(*pScene, "L"));
    mesh.numfaces = 4;
    mesh.facelist.reset(new MAXFace[4]{{{0, 1, 2}}, {{0, 1, 2}}, {{0, 1, 2}}, {{0, 1, 2}}});
    mesh.mtlids.reset(new int32_t[4]{});
    // One page for each face, deliberately out of order: the faces have to be regrouped by page
    // before they can be drawn in runs.
    std::int32_t pages[4] = {12, 10, 12, 12};
    // Three corners for each of the four faces.
    MAXTexVertex coords[12] = {};
    mesh.haslightmap = 1;
    mesh.lightmapindices = pages;
    mesh.lightmapcoords = coords;
    // Three pages counted from 10 are 10, 11 and 12. No face lies on 11, so two draws are expected
    // and not three.
    pScene->materials[1].auxcount = 3;
    pScene->materials[1].auxword = 10;
    ORVStaticObj& object = Load(*pScene, 1);
    // The scene was declared before the local arrays and outlives them, so it must not keep
    // pointers to them once the load is done.
    mesh.lightmapindices = nullptr;
    mesh.lightmapcoords = nullptr;
    object.m_WorldMat.SetTranslate(0, 0, -3);

    const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(0); });
    ASSERT_EQ(draws.size(), 2u);
    // Page 10 comes first with its one triangle, indices 0 to 2. Page 12 follows at index 3 with
    // three triangles, 3 * 3 = 9 indices. The page number is the texture of the second unit.
    EXPECT_EQ(draws[0].nFirst, 0u);
    EXPECT_EQ(draws[0].nCount, 3);
    EXPECT_EQ(draws[0].nTexture[1], 10u);
    EXPECT_EQ(draws[1].nFirst, 3u);
    EXPECT_EQ(draws[1].nCount, 9);
    EXPECT_EQ(draws[1].nTexture[1], 12u);
    EXPECT_NEAR(draws[1].Matrix[14], -3, 1e-6);
}
