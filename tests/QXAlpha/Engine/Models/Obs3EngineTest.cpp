// The skinned and static model engine objects: skinning, morph sets, dynamics wrappers, the
// light-map adoption, bone counts that differ between mesh and animation, texture swaps kept per
// object.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXDynamics.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXObs3Static.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "platform/pivrel/Exception.h"
#include "tools/datagen/lib/Media/PictureWriter.h"

namespace {

constexpr int kModel = 1;
constexpr int kAnim = 1;

// Bone b at (a_Xs[b], 0, 0) in every sample; with a_bTree every other bone a child of bone 0
// (which stays at x 0 in the cases here), else none the child of another.
datagen::AniFile BonesAni(const std::vector<float>& a_Xs, bool a_bTree = false)
{
    datagen::AniFile file;
    file.nSamples = 1;
    file.nFramesPerSample = 4;
    file.nTotalFrames = 4;
    for (float x : a_Xs) {
        datagen::AniBone bone;
        bone.Poses = {datagen::AniTranslate(x, 0, 0), datagen::AniTranslate(x, 0, 0)};
        file.Bones.push_back(bone);
    }
    for (uint32_t b = 1; a_bTree && b < file.Bones.size(); ++b)
        file.Bones[0].Children.push_back(b);
    return file;
}

class Obs3EngineTest : public ModelObjTest {
protected:
    std::unique_ptr<QXObs3> Make(const datagen::ModelFile& a_File)
    {
        WriteModel(kModel, a_File);
        return std::make_unique<QXObs3>(kModel, nullptr);
    }
    std::vector<ORVVector3> Draw(QXObs3& a_rModel)
    {
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        a_rModel.Draw();
        const QXObs3Physique* pPhy = a_rModel.Physique();
        const size_t nStride = (pPhy->Mesh()->vertexformat & ORVFVF_NORMAL) != 0 ? 32 : 28;
        return Positions(pPhy->m_nVertexBuffer, nStride);
    }
};

TEST_F(Obs3EngineTest, Format274SkinsRigidlyToTheFirstBone)
{
    WriteAni(kAnim, BonesAni({0, 50}));
    datagen::ModelFile file = CubeModel(1);
    file.Skin.BoneOffsets = {{0, 0, 0}, {0, 0, 0}};
    file.Skin.Bone2[0] = 1;
    file.Skin.Weight1[0] = 0.5f;
    file.Skin.Weight2[0] = 0.5f;
    file.Skin.Bone1[1] = 1;
    file.Acts.push_back(PlainAct(100, kAnim, 1, 4, 4));
    auto pModel = Make(file);
    pModel->SetAct(100);
    const std::vector<ORVVector3> p = Draw(*pModel);
    ASSERT_EQ(p.size(), 8u);
    EXPECT_FLOAT_EQ(p[0].x, -1.0f);      // on bone 0 alone despite its second link
    EXPECT_FLOAT_EQ(p[1].x, 1.0f + 50);  // first link bone 1
    EXPECT_FLOAT_EQ(p[2].x, -1.0f);
}

// The matrices are the mesh's bones; an animation of more or fewer bones poses the common ones.
TEST_F(Obs3EngineTest, BoneCountsOfMeshAndAnimationMayDiffer)
{
    struct Case {
        std::vector<float> AnimBones;
        size_t nMeshBones;
        float fExpected1;  // vertex 1's x, on bone 1
    };
    // The tree of the larger animation names children past the mesh's bones.
    for (const Case& c : {Case{{0, 20, 30, 40, 50}, 2, 21.0f}, Case{{0}, 5, 1.0f}}) {
        WriteAni(kAnim, BonesAni(c.AnimBones, true));
        datagen::ModelFile file = CubeModel(1);
        file.Skin.BoneOffsets.assign(c.nMeshBones, {0, 0, 0});
        file.Skin.Bone1[1] = 1;
        file.Acts.push_back(PlainAct(100, kAnim, 1, 4, 4));
        auto pModel = Make(file);
        pModel->SetAct(100);
        pModel->ProcessAct();  // an interpolated frame reads the next key too
        const std::vector<ORVVector3> p = Draw(*pModel);
        EXPECT_FLOAT_EQ(p[1].x, c.fExpected1) << c.nMeshBones;
        pModel.reset();
        g_pOM->DestroyObjSlotObs3();
        g_pOM->DestroyObjSlotBoneAnim();
        g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
        g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
    }
}

// The phase inside a key is measured against the animation's frames per sample; an animation
// that gives none takes the act's frames per key instead of dividing by zero.
TEST_F(Obs3EngineTest, AnAnimationWithoutFramesPerSampleInterpolatesByTheAct)
{
    WriteAni(kAnim, SlideAni({0, 8}, 0));
    datagen::ModelFile file = CubeModel(1);
    file.Acts.push_back(PlainAct(100, kAnim, 2, 4, 8));
    auto pModel = Make(file);
    pModel->SetAct(100);
    pModel->ProcessAct();
    pModel->ProcessAct();  // frame 2 of 4 toward x 8
    const std::vector<ORVVector3> p = Draw(*pModel);
    EXPECT_FLOAT_EQ(p[0].x, -1.0f + 4.0f);
}

TEST_F(Obs3EngineTest, VertexAnimationWeighsTargetsAndZeroRestoresTheBase)
{
    WriteAni(kAnim, BonesAni({0}));
    datagen::ModelFile file = CubeModel(1);
    file.Acts.push_back(PlainAct(100, kAnim, 1, 4, 4));
    file.bMorph = true;
    file.Morphs = {{5, {0, 3}, {{-9, -1, -1}, {5, 5, 5}}}};
    auto pModel = Make(file);
    QXObs3Physique* pPhy = pModel->Physique();
    const ORVPhyMesh* pMesh = pPhy->Mesh();
    pPhy->VertexAnimation(5, 1.0f);
    EXPECT_FLOAT_EQ(pMesh->vertices[0].position[0], -9.0f);
    EXPECT_FLOAT_EQ(pMesh->vertices[3].position[1], 5.0f);
    pPhy->VertexAnimation(5, 0.5f);
    EXPECT_FLOAT_EQ(pMesh->vertices[0].position[0], -5.0f);
    EXPECT_FLOAT_EQ(pMesh->vertices[3].position[2], 2.0f);  // between -1 and 5
    EXPECT_FLOAT_EQ(pPhy->m_pVertexAnim[0].weight, 0.5f);
    pPhy->VertexAnimation(5, 0.0f);
    for (uint32_t v = 0; v < 8; ++v) {
        EXPECT_FLOAT_EQ(pMesh->vertices[v].position[0], (v & 1) ? 1.0f : -1.0f) << v;
        EXPECT_FLOAT_EQ(pMesh->vertices[v].position[2], (v & 4) ? 1.0f : -1.0f) << v;
    }
    pModel->SetAct(100);
    pPhy->VertexAnimation(5, 1.0f);
    EXPECT_FLOAT_EQ(Draw(*pModel)[0].x, -9.0f);  // the next draw skins from the morphed positions
}

TEST_F(Obs3EngineTest, DynamicsWrappersOnlyWithTheOptionAndSeeTheRecordsMesh)
{
    WriteAni(kAnim, BonesAni({0}));
    datagen::ModelFile file = CubeModel(1);
    datagen::ModelDynamics dyn;
    dyn.nKind = 1;
    std::array<uint8_t, 36> vertex{};
    vertex[32] = 3;  // skinned-mesh vertex 3
    const float fMass = 1.0f;
    std::memcpy(&vertex[28], &fMass, 4);
    dyn.Vertices = {vertex};
    dyn.Indices = {{0, 3}};
    dyn.Params = {0, 0, 0};
    file.Dynamics = {dyn};
    file.Acts.push_back(PlainAct(100, kAnim, 1, 4, 4));
    WriteModel(kModel, file);
    for (int nMode : {0, 1}) {
        SetDynamicMode(nMode);
        QXObs3 model(kModel, nullptr);
        QXObs3Physique* pPhy = model.Physique();
        ASSERT_EQ(pPhy->m_DynList.size(), nMode == 1 ? 1u : 0u);
        EXPECT_EQ(pPhy->m_bDynamicUse, nMode);
        if (nMode == 1) {
            EXPECT_EQ(pPhy->usedyn[0], 1);
            EXPECT_EQ(pPhy->m_DynList[0]->GetPhyMesh(pPhy->m_nMesh), pPhy->Mesh());
            EXPECT_NE(dynamic_cast<QXDynamics1*>(pPhy->m_DynList[0]), nullptr);
        }
        ORVClearRender();
        model.SetAct(100);
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        model.Draw();
        // The submesh comes from the mesh without the option, from the wrapper (alone) with it.
        ASSERT_EQ(ORVGetQueuedRenderCount(false), 1u);
        EXPECT_EQ(ORVGetQueuedRender(false, 0)->count, 36u);
    }
}

// A texture event swaps the texture for its own model only: another holder of the same static
// model, sharing its mesh, keeps the file's texture, and the mesh is never written.
TEST_F(Obs3EngineTest, StaticTextureSwapsStayWithTheirObject)
{
    WriteAni(kAnim, BonesAni({0}));
    datagen::ModelFile file = datagen::BoxModel(1, -1);
    datagen::ModelAct act = PlainAct(100, kAnim, 1, 4, 4);
    act.Events = {Event(0, 3, {0, 77})};
    file.Acts.push_back(act);
    file.Acts.push_back(PlainAct(200, kAnim, 1, 4, 4));
    WriteModel(kModel, file);
    WriteLoose(Work(), "Txrs/0077.txr", datagen::WriteTxr(0, datagen::WriteBmp(datagen::PatternPicture(8, 8, 24))));

    QXObs3 swapped(kModel, nullptr);
    QXObs3 plain(kModel, nullptr);
    ASSERT_EQ(swapped.Static()->Mesh(), plain.Static()->Mesh());
    int32_t* pSwapped = nullptr;
    ORVSubMesh* pSub = swapped.Static()->SubMeshAt(0, &pSwapped);
    ASSERT_NE(pSub, nullptr);
    swapped.Engine()->ChangeTexture(swapped.m_pObs3Obj->pActs[0].pKeyCommand[0]);
    EXPECT_NE(*pSwapped, -1);
    EXPECT_EQ(pSub->texture, -1);
    swapped.SetAct(200);
    plain.SetAct(200);
    m_Orvel.orvMatrixMode(GL_MODELVIEW);
    m_Orvel.orvLoadIdentity();
    swapped.Draw();
    plain.Draw();
    ASSERT_EQ(ORVGetQueuedRenderCount(false), 2u);
    EXPECT_EQ(ORVGetQueuedRender(false, 0)->texture, *pSwapped);
    EXPECT_EQ(ORVGetQueuedRender(false, 1)->texture, -1);
}

// The texture an event names is loaded as the model stands up: a missing file fails the model,
// and the record it had taken goes back.
TEST_F(Obs3EngineTest, AModelWhoseEventTextureIsMissingGivesItsRecordBack)
{
    WriteAni(kAnim, BonesAni({0}));
    datagen::ModelFile file = datagen::BoxModel(1, -1);
    datagen::ModelAct act = PlainAct(100, kAnim, 1, 4, 4);
    act.Events = {Event(0, 3, {0, 78})};
    file.Acts.push_back(act);
    WriteModel(kModel, file);

    EXPECT_THROW(QXObs3(kModel, nullptr), SystemError);
    EXPECT_EQ(g_pOM->ObjSlotObs3()->GetUsedCount(), 0u);
    EXPECT_EQ(g_pOM->ObjSlotBoneAnim()->GetUsedCount(), 0u);
}

TEST_F(Obs3EngineTest, ASkinnedTextureEventOutsideTheMeshLoadsAndSwapsNothing)
{
    WriteAni(kAnim, BonesAni({0}));
    datagen::ModelFile file = CubeModel(1);
    datagen::ModelAct act = PlainAct(100, kAnim, 1, 4, 4);
    act.Events = {Event(0, 3, {4, 77})};
    file.Acts.push_back(act);
    WriteModel(kModel, file);
    QXObs3 model(kModel, nullptr);
    OBS_SEQ_COMMAND* pCmd = model.m_pObs3Obj->pActs[0].pKeyCommand[0];
    EXPECT_EQ(pCmd->m_Param[2], -1);
    model.Engine()->ChangeTexture(pCmd);
    EXPECT_EQ(model.Physique()->Mesh()->submeshes[0].texture, -1);
}

// A light-mapped world group: node 0 of 10 vertices in the 28-byte layout (8 at the cube's
// corners, two more at the x and y of vertices 0 and 7), one submesh of two pages.
struct LightMapGroup {
    ORVStaticMesh mesh{};
    ORVMeshNode node{};
    ORVSubMesh sub{};
    uint32_t pages[2] = {1, 2};
    int32_t nMaterial = -1;

    LightMapGroup(RecordingOrvel& a_rOrvel)
    {
        std::vector<float> data;
        for (int i = 0; i < 10; ++i) {
            const int c = i < 8 ? i : (i == 8 ? 0 : 7);
            const float z = i < 8 ? ((c & 4) ? 1.0f : -1.0f) : 3.0f;
            data.insert(data.end(), {(c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f, z, 0, 0, 0, 0});
        }
        node.vertexcount = 10;
        node.vertexformat = ORVFVF_XYZ | ORVFVF_TEX2;
        node.stride = 28;
        node.vertexbuffer = a_rOrvel.orvGenVertexBuffer(10, node.vertexformat);
        std::memcpy(a_rOrvel.orvLockVertexBuffer(node.vertexbuffer, 0, 10), data.data(), data.size() * 4);
        a_rOrvel.orvUnlockVertexBuffer(node.vertexbuffer);
        const uint16_t indices[9] = {0, 1, 2, 8, 9, 3, 4, 5, 6};
        sub.facecount = 3;
        sub.indexbuffer = a_rOrvel.orvGenIndexBuffer(9, GL_UNSIGNED_SHORT);
        std::memcpy(a_rOrvel.orvLockIndexBuffer(sub.indexbuffer, 0, 9), indices, sizeof indices);
        a_rOrvel.orvUnlockIndexBuffer(sub.indexbuffer);
        nMaterial = CreateORVMaterial(0);
        GetORVMaterial(nMaterial)->lightmapcount = 2;
        GetORVMaterial(nMaterial)->lightmapbase = 40;
        sub.material = nMaterial;
        sub.texture = -1;
        sub.lightmapfaces = pages;
        node.submeshcount = 1;
        node.submeshes = &sub;
        mesh.nodecount = 1;
        mesh.meshnodes = &node;
    }
    ~LightMapGroup() { ReleaseORVMaterial(nMaterial); }
};

TEST_F(Obs3EngineTest, LightMapAdoptionGivesTheObjectAMeshOfItsOwn)
{
    WriteAni(kAnim, BonesAni({0, 50}));
    datagen::ModelFile file = CubeModel(1);
    file.Skin.BoneOffsets = {{0, 0, 0}, {0, 0, 0}};
    file.Skin.Bone2[3] = 1;
    file.Skin.Weight1[3] = 0.5f;
    file.Skin.Weight2[3] = 0.5f;
    file.Acts.push_back(PlainAct(100, kAnim, 1, 4, 4));
    WriteModel(kModel, file);
    LightMapGroup group(m_Orvel);
    {
        QXObs3 adopter(kModel, nullptr);
        QXObs3 other(kModel, nullptr);
        const ORVPhyMesh* pRecord = adopter.Physique()->Mesh();
        ORVPhyVertex* pShared = other.Physique()->Mesh()->vertices;
        adopter.Physique()->GetLightMap(&group.mesh, nullptr);
        const ORVPhyMesh* pOwn = adopter.Physique()->Mesh();
        ASSERT_NE(pOwn, pRecord);
        EXPECT_EQ(pOwn->vertexcount, 10u);
        EXPECT_EQ(pOwn->vertexformat, ORVFVF_XYZ | ORVFVF_TEX2);
        EXPECT_EQ(pRecord->vertexcount, 8u);
        EXPECT_EQ(pRecord->vertexformat, 274u);
        EXPECT_EQ(other.Physique()->Mesh()->vertices, pShared);
        EXPECT_EQ(other.Physique()->Mesh()->vertexcount, 8u);
        // The added vertices take the skin of the first old vertex at their x and y (9: vertex 3).
        EXPECT_EQ(pOwn->bone2[9], 1);
        EXPECT_EQ(pOwn->bone1[8], 0);

        adopter.SetAct(100);
        other.SetAct(100);
        ORVClearRender();
        const std::vector<ORVVector3> p = Draw(adopter);
        ASSERT_EQ(p.size(), 10u);
        EXPECT_FLOAT_EQ(p[3].x, 1.0f + 25.0f);  // both links now, half on bone 1
        EXPECT_FLOAT_EQ(p[9].x, 1.0f + 25.0f);
        EXPECT_FLOAT_EQ(p[0].x, -1.0f);
        // One draw per page with triangles, with its page texture; the shared model unchanged.
        ASSERT_EQ(ORVGetQueuedRenderCount(false), 2u);
        EXPECT_EQ(ORVGetQueuedRender(false, 0)->count, 3u);
        EXPECT_EQ(ORVGetQueuedRender(false, 0)->texture2, 40u);
        EXPECT_EQ(ORVGetQueuedRender(false, 1)->start, 3u);
        EXPECT_EQ(ORVGetQueuedRender(false, 1)->texture2, 41u);
        EXPECT_EQ(GetORVMaterial(group.nMaterial)->refcount, 2);
        const std::vector<ORVVector3> q = Draw(other);
        EXPECT_EQ(q.size(), 8u);
        EXPECT_FLOAT_EQ(q[3].x, 1.0f);
    }
    EXPECT_EQ(GetORVMaterial(group.nMaterial)->refcount, 1);
}

TEST_F(Obs3EngineTest, AStaticModelPosesItsNodesWithLinearKeys)
{
    WriteAni(kAnim, SlideAni({0, 8}, 4));
    datagen::ModelFile file = datagen::BoxModel(1, -1);
    file.Acts.push_back(PlainAct(100, kAnim, 2, 4, 8));
    WriteModel(kModel, file);
    QXObs3 model(kModel, nullptr);
    model.SetAct(100);
    model.ProcessAct();  // frame 1 of 4 toward x 8
    m_Orvel.orvMatrixMode(GL_MODELVIEW);
    m_Orvel.orvLoadIdentity();
    model.Draw();
    ASSERT_EQ(ORVGetQueuedRenderCount(false), 1u);
    EXPECT_FLOAT_EQ(ORVGetQueuedRender(false, 0)->matrix.m[12], 2.0f);
}

}  // namespace
