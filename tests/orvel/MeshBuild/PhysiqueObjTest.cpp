// The simple skinned model: loading from a scene, posing and skinning per frame into its own
// vertex buffer, the draws it queues, textures, another animation and repeated or failed loads.
#include <cstring>
#include <memory>

#include "MeshTestSupport.h"
#include "orvel/MeshBuild/ORVMeshBuild.h"
#include "orvel/Models/ORVPhysiqueObj.h"
#include "platform/pivrel/Exception.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

// A triangle on B1 alone (vertex 0), on B0 alone (vertex 1) and half and half (vertex 2); B1
// rises 4 a sample over three samples.
SkinnedScene Strip()
{
    SkinnedScene scene;
    // The three vertices rest at z = 1, so a height is 1 plus B1's rise times the vertex's weight
    // of B1: all of it, none and half.
    scene.Vertices = {{2, 1, 1}, {0, 0, 1}, {1, 0, 1}};
    scene.Faces = {{0, 1, 2}};
    scene.Links = {{{"B1", 1.0f}}, {{"B0", 1.0f}}, {{"B0", 0.5f}, {"B1", 0.5f}}};
    // Samples lie at frames 0, 10 and 20. The step from the last sample back to the first takes
    // ten frames too, so the animation is 30 frames long.
    scene.nSamples = 3;
    scene.fStep = 4.0f;
    return scene;
}

// Owns the models of a test and proves that destroying them returns their vertex and index buffers
// and textures to the recorder. Load builds a model from a scene; HeightsAt renders one frame and
// reads the result from the vertex bytes the recorder copied at the draw, so a pose is checked in
// the state in which it was drawn.
class PhysiqueObjTest : public MeshTest {
protected:
    void TearDown() override
    {
        // Before the counts, because a loaded model holds its buffers until it is destroyed.
        m_Objects.clear();
        EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveIndexBuffers(), 0u);
        EXPECT_EQ(m_Orvel.LiveTextures(), 0u);
        MeshTest::TearDown();
    }

    static MAXPhysiqueMesh* Skin(MAXScene& a_rScene)
    {
        return &const_cast<MAXPhysiqueMesh&>(Node<MAXPhysiqueMesh>(a_rScene, "Skin"));
    }

    // Mesh and animation are both registered under a_nId, so two models of one test share them
    // unless the numbers differ.
    ORVPhysiqueObj& Load(MAXScene& a_rScene, unsigned int a_nId = 1)
    {
        // Held by pointer: the reference handed out stays valid when a later load makes the list
        // grow.
        m_Objects.push_back(std::make_unique<ORVPhysiqueObj>(&m_Orvel));
        m_Objects.back()->LoadFrom(a_nId, &a_rScene, Skin(a_rScene));
        return *m_Objects.back();
    }

    // The skinned z of each vertex in the buffer drawn at a frame.
    std::vector<float> HeightsAt(ORVPhysiqueObj& a_rObject, int a_nFrame)
    {
        const std::vector<MeshOrvel::Draw> draws = Pass([&] { a_rObject.Render(a_nFrame); });
        std::vector<float> heights;
        // Anything but a single draw gives an empty list, which the callers' size checks turn into
        // a failure.
        if (draws.size() != 1)
            return heights;
        // Records of 32 bytes with the position first, so z lies 8 bytes in.
        for (size_t o = 0; o + 32 <= draws[0].Vertices.size(); o += 32)
            heights.push_back(FloatsOf(draws[0].Vertices, o + 8, 1)[0]);
        return heights;
    }

    std::vector<std::unique_ptr<ORVPhysiqueObj>> m_Objects;
};

}  // namespace

TEST_F(PhysiqueObjTest, AFreshObjectHoldsNothing)
{
    ORVPhysiqueObj object(&m_Orvel);
    EXPECT_EQ(object.m_pOrvel, &m_Orvel);
    EXPECT_EQ(object.m_nMesh, -1);
    EXPECT_EQ(object.m_nBoneAnim, -1);
    EXPECT_EQ(object.m_pBoneMat, nullptr);
    EXPECT_EQ(object.m_nVertexBuffer, 0xFFFFFFFFu);
    EXPECT_EQ(object.m_bAnimTranslate, 1);
    // The forms that take a name are called on an object that holds nothing; the test asks only
    // that they return. The object then goes out of scope still empty, so its destructor runs
    // without resources as well.
    object.LoadFrom(1, "ignored");
    object.SaveTo("ignored");
}

TEST_F(PhysiqueObjTest, LoadFromBuildsAnimationMeshPoseAndAVertexBufferOfTheRecords)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene, 7);
    const ORVPhyMesh& mesh = *GetORVPhyMesh(object.m_nMesh);
    const ORVBoneAnim& anim = *GetORVBoneAnim(object.m_nBoneAnim);
    EXPECT_EQ(mesh.id, 7u);
    EXPECT_EQ(anim.id, 7u);
    EXPECT_EQ(anim.bonecount, 2u);
    // Three samples of ten frames each, the way back to the first sample included.
    EXPECT_EQ(anim.totalframe, 30u);
    ASSERT_NE(object.m_pBoneMat, nullptr);
    const std::vector<uint8_t> bytes = m_Orvel.VertexBufferData(object.m_nVertexBuffer);
    ASSERT_EQ(bytes.size(), 32u * mesh.vertexcount);
    // Before the first Render the buffer holds the mesh's records as they are, with positions in
    // bind space. Render then replaces the positions and can leave normals and texture coordinates
    // alone.
    EXPECT_EQ(std::memcmp(bytes.data(), mesh.vertices, bytes.size()), 0);
}

TEST_F(PhysiqueObjTest, RenderSkinsTheFrameIntoTheBufferAndQueuesEachSubmeshUnderTheWorldMatrix)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene);
    object.m_WorldMat.SetTranslate(0, 0, -50);
    const ORVPhyMesh& mesh = *GetORVPhyMesh(object.m_nMesh);
    const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(0); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].nVertexBuffer, object.m_nVertexBuffer);
    EXPECT_EQ(draws[0].nIndexBuffer, mesh.submeshes[0].indexbuffer);
    EXPECT_EQ(draws[0].nFirst, 0u);
    EXPECT_EQ(draws[0].nCount, 3);
    EXPECT_EQ(draws[0].nTexture[1], 0u);  // no second texture
    // Element 14 is the z translation. The world matrix acts through the model-view only; the
    // vertex positions checked below do not contain the -50.
    EXPECT_EQ(draws[0].Matrix[14], -50.0f);
    // The skinned positions at frame 0 are the scene's.
    EXPECT_EQ(FloatsOf(draws[0].Vertices, 0, 3), (std::vector<float>{2, 1, 1}));

    struct Case {
        int nFrame;
        std::vector<float> Heights;  // B1's vertex, B0's vertex, the half-and-half vertex
    };
    // B1 rises 4 a sample: frame 15 is half way from sample 1 to 2; frame 25 half way from sample
    // 2 back to sample 0; frame 30 is frame 0.
    const Case cases[] = {{10, {5, 1, 3}}, {15, {7, 1, 4}}, {25, {5, 1, 3}}, {30, {1, 1, 1}}};
    for (const Case& c : cases) {
        const std::vector<float> heights = HeightsAt(object, c.nFrame);
        ASSERT_EQ(heights.size(), 3u) << c.nFrame;
        for (size_t v = 0; v < 3; ++v)
            EXPECT_NEAR(heights[v], c.Heights[v], 1e-4) << c.nFrame << " " << v;
    }
}

TEST_F(PhysiqueObjTest, WithoutAnimatedTranslationBonesKeepTheirRestOffsets)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene);
    // At frame 20 B1 stands 8 higher, which would give heights of 9 and 5. With the switch off the
    // bone takes the mesh's rest offset instead, and the vertices stay at 1.
    object.m_bAnimTranslate = 0;
    const std::vector<float> heights = HeightsAt(object, 20);
    ASSERT_EQ(heights.size(), 3u);
    EXPECT_NEAR(heights[0], 1, 1e-5);
    EXPECT_NEAR(heights[2], 1, 1e-5);
}

TEST_F(PhysiqueObjTest, AnotherAnimationOfTheSameBonesPlaysFromTheNextRender)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene, 1);
    SkinnedScene faster = Strip();
    faster.fStep = 8.0f;
    const auto pOther = LoadScene(faster.File());
    // Another number than the model's own: under number 1 the animation already loaded would come
    // back.
    const int nOther = LoadBoneAnim(2, pOther.get(), pOther->trees[0].get());
    object.SetBoneAnim(nOther);
    DeleteBoneAnim(nOther);  // the object holds its own reference
    // Changing over gave back the model's reference to its first animation, which was the only
    // one, so that animation is gone.
    EXPECT_EQ(FindORVBoneAnim(1), -1);
    EXPECT_EQ(object.m_nBoneAnim, nOther);
    // Loaded with one reference, raised to two by SetBoneAnim, then lowered to one by the delete
    // above.
    EXPECT_EQ(GetORVBoneAnim(nOther)->refcount, 1);
    // Frame 10 is sample 1, where B1 is now up by 8: 1 + 8 = 9.
    EXPECT_NEAR(HeightsAt(object, 10)[0], 9, 1e-4);
}

TEST_F(PhysiqueObjTest, AnAnimationOfAnotherBoneCountIsRefused)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene, 1);
    datagen::SceneFile file;
    file.Header = Header(0, 10, 10);
    // A single helper makes a tree of one node, so its animation has one bone against the two of
    // the mesh.
    datagen::SceneObject lone;
    lone.nKind = datagen::SceneObjectKind::Helper;
    lone.strName = "Lone";
    file.Objects = {lone};
    const auto pOther = LoadScene(file);
    const int nOther = LoadBoneAnim(2, pOther.get(), pOther->trees[0].get());
    // The counts must agree before anything changes hands: the refused animation gains no
    // reference, and the old one stays in place and still renders.
    EXPECT_EQ(FailedAssertion([&] { object.SetBoneAnim(nOther); }),
              "pNew->bonecount == GetORVBoneAnim(m_nBoneAnim)->bonecount");
    EXPECT_EQ(GetORVBoneAnim(nOther)->refcount, 1);
    EXPECT_EQ(GetORVBoneAnim(object.m_nBoneAnim)->id, 1u);
    DeleteBoneAnim(nOther);
    EXPECT_EQ(HeightsAt(object, 0).size(), 3u);
}

TEST_F(PhysiqueObjTest, TexturesGoToTheSubmeshOfTheirMaterialOnceAndOtherIndicesChangeNothing)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene);
    const ORVPhyMesh& mesh = *GetORVPhyMesh(object.m_nMesh);
    WriteLoose(Work(), "skin.bmp", datagen::WriteBmp(datagen::PatternPicture(8, 8, 24)));
    std::string strPath = WorkPath("skin.bmp");
    // The model has one submesh, so the indices just below and just above its material both miss,
    // as does one far below zero. None of them may load a picture.
    for (int nIndex : {mesh.firstmaterial - 1, mesh.firstmaterial + 1, -100000})
        object.SetMaterialTexture(nIndex, 40, strPath.data());
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 0u);
    object.SetMaterialTexture(mesh.firstmaterial, 40, strPath.data());
    // The second call with the same number finds the texture in place; the recorder sees one
    // texture made in total.
    object.SetMaterialTexture(mesh.firstmaterial, 40, strPath.data());
    EXPECT_EQ(m_Orvel.CountOf("orvGenTextures"), 1u);
    ASSERT_NE(mesh.submeshes[0].texture, -1);
    EXPECT_EQ(GetORVMaterial(mesh.submeshes[0].material)->texture, 40u);
    const std::vector<MeshOrvel::Draw> draws = Pass([&] { object.Render(0); });
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].nTexture[0], GetORVTexture(mesh.submeshes[0].texture)->texname);
}

TEST_F(PhysiqueObjTest, ASecondLoadGivesBackWhatTheFirstTook)
{
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj& object = Load(*pScene, 1);
    // Kept now, because the second load puts its own buffer in this field.
    const unsigned int nFirstBuffer = object.m_nVertexBuffer;
    object.LoadFrom(2, pScene.get(), Skin(*pScene));
    EXPECT_EQ(FindORVPhyMesh(1), -1);
    EXPECT_EQ(FindORVBoneAnim(1), -1);
    // Exactly one buffer was given back, the first one. Its mesh and animation had no other
    // holder, so their numbers are free again.
    EXPECT_EQ(m_Orvel.CallsOf("orvDelVertexBuffer"),
              (std::vector<std::string>{RecordingOrvel::Line("orvDelVertexBuffer", nFirstBuffer)}));
    EXPECT_EQ(m_Orvel.LiveVertexBuffers(), 1u);
}

TEST_F(PhysiqueObjTest, FailedLoadsLeaveAnEmptyObjectAndNoResources)
{
    struct Case {
        const char* szWhat;
        void (*damage)(MAXScene&, MAXPhysiqueMesh&);
        int nVertexBuffers;
        const char* szMessage;
    };
    // LoadFrom is given no bone tree, so the skin's links have to lead to one. The first two cases
    // break that path: no link at all, and a first link that names no node.
    const Case cases[] = {
        {"no linked vertex",
         [](MAXScene&, MAXPhysiqueMesh& m) {
             // Only the counts are cleared and the bone names stay, so it is the count that
             // decides whether a vertex is linked.
             for (int32_t v = 0; v < m.numvertex; ++v)
                 m.linkcounts[v] = 0;
         },
         -1, "no vertex is linked to a bone"},
        {"a first bone the scene lacks", [](MAXScene&, MAXPhysiqueMesh& m) { m.linkbones[0][0] = "Nobody"; }, -1,
         "bone \"Nobody\" is not a node of the scene"},
        {"no frame step", [](MAXScene& s, MAXPhysiqueMesh&) { s.framepersample = 0; }, -1,
         "the scene's frame step is 0"},
        {"no vertex buffer", [](MAXScene&, MAXPhysiqueMesh&) {}, 0, "the renderer gave no vertex buffer of 3 vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        auto pScene = LoadScene(Strip().File());
        c.damage(*pScene, *Skin(*pScene));
        ORVPhysiqueObj object(&m_Orvel);
        // 0 makes the renderer refuse the first request, -1 leaves it without limit. The limit is
        // lifted again before the checks.
        m_Orvel.m_nVertexBuffersLeft = c.nVertexBuffers;
        const std::vector<std::string> messages =
            SystemErrorMessages([&] { object.LoadFrom(3, pScene.get(), Skin(*pScene)); });
        m_Orvel.m_nVertexBuffersLeft = -1;
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[1], c.szMessage);
        // A failed load must leave the fields as in a fresh object, so that its destructor has
        // nothing to give back twice.
        EXPECT_EQ(object.m_nMesh, -1);
        EXPECT_EQ(object.m_nBoneAnim, -1);
        EXPECT_EQ(object.m_pBoneMat, nullptr);
        EXPECT_EQ(object.m_nVertexBuffer, 0xFFFFFFFFu);
        EXPECT_EQ(FindORVPhyMesh(3), -1);
        EXPECT_EQ(FindORVBoneAnim(3), -1);
    }
}

// Mesh and animation are found by number: an animation of that number made from other bones
// must not be played on the mesh.
TEST_F(PhysiqueObjTest, AnAnimationOfTheNumberFromAnotherTreeIsRefused)
{
    datagen::SceneFile file;
    file.Header = Header(0, 10, 10);
    datagen::SceneObject lone;
    lone.nKind = datagen::SceneObjectKind::Helper;
    lone.strName = "Lone";
    file.Objects = {lone};
    const auto pOther = LoadScene(file);
    // Loaded first and under the number the model will use, so LoadFrom meets this animation
    // instead of making one from its own bones.
    const int nOther = LoadBoneAnim(3, pOther.get(), pOther->trees[0].get());
    const auto pScene = LoadScene(Strip().File());
    ORVPhysiqueObj object(&m_Orvel);
    const std::vector<std::string> messages =
        SystemErrorMessages([&] { object.LoadFrom(3, pScene.get(), Skin(*pScene)); });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "the mesh has 2 bones and the animation 1");
    // Back to the test's own reference: whatever the failed load took has been returned, and the
    // mesh it built is gone too.
    EXPECT_EQ(GetORVBoneAnim(nOther)->refcount, 1);
    EXPECT_EQ(FindORVPhyMesh(3), -1);
    DeleteBoneAnim(nOther);
}
