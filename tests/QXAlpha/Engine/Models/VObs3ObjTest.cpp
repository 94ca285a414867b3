// The model visual kinds: the screen point, act events answered by the visual object (attached
// models, submesh values), attached models ending with their parent's act, counted models.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"
#include "tests/support/QueuedDraws.h"

namespace {

constexpr int kModel = 1;
constexpr int kChild = 2;
constexpr int kAnim = 1;

class VObs3ObjTest : public ModelObjTest {
protected:
    void SetUp() override
    {
        ModelObjTest::SetUp();
        m_SavedInfo = g_CreateInfo;
        g_CreateInfo.m_nWidth = 640;
        g_CreateInfo.m_nHeight = 480;
        WriteAni(kAnim, SlideAni({0, 10}));
        datagen::ModelFile child = CubeModel(1);
        child.Acts.push_back(PlainAct(300, kAnim, 2, 4, 8));
        WriteModel(kChild, child);
        m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
    }
    void TearDown() override
    {
        m_pRoot.reset();
        g_CreateInfo = m_SavedInfo;
        ModelObjTest::TearDown();
    }
    // A perspective of 90 degrees, aspect 4:3, near 1, far 100, the camera at the origin.
    void LookFromTheOrigin()
    {
        const float n = 1, f = 100, t = 1;
        const float p[16] = {t / (4.0f / 3.0f),   0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (n - f), -1, 0, 0,
                             2 * f * n / (n - f), 0};
        m_Orvel.orvMatrixMode(GL_PROJECTION);
        m_Orvel.orvLoadMatrixf(p);
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
    }
    void WriteParent(std::vector<datagen::ModelEvent> a_Events)
    {
        datagen::ModelFile file = CubeModel(1);
        file.Skin.SubMeshes.push_back(file.Skin.SubMeshes[0]);
        datagen::ModelAct act = PlainAct(100, kAnim, 2, 4, 8);
        act.Events = std::move(a_Events);
        file.Acts.push_back(act);
        file.Acts.push_back(PlainAct(200, kAnim, 2, 4, 8));
        file.bBox = true;
        file.Box[6] = {1, 2, 3};
        WriteModel(kModel, file);
    }

    ORVCreateInfo m_SavedInfo{};
    std::unique_ptr<QXVObject> m_pRoot;
};

TEST_F(VObs3ObjTest, ScreenPointInFrontIsOnTheWindowAndBehindTheCameraIsMinusOne)
{
    WriteParent({});
    auto* pModel = new QXVObs3Obj(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    struct Case {
        ORVVector3 point;
        int nX, nY;
    };
    // x = 3 at depth 10 is 0.3 x 3/4 of the half width right; y = 3 is 0.3 of the half height up.
    for (const Case& c : {Case{{0, 0, -10}, 320, 240}, Case{{3, 3, -10}, 320 + 72, 240 - 72}, Case{{0, 0, 10}, -1, -1},
                          Case{{3, 0, 0}, -1, -1}, Case{{50, 0, -10}, -1, -1}}) {
        LookFromTheOrigin();
        pModel->SetScreenPoint(c.point);
        pModel->Render();
        QXPoint pos;
        pModel->GetScreenPos(&pos);
        EXPECT_EQ(pos.x, c.nX) << c.point.x << " " << c.point.z;
        EXPECT_EQ(pos.y, c.nY) << c.point.x << " " << c.point.z;
    }
}

// The scene's models are queued before the camera is applied: the model-view matrix holds only the
// model's place in the world, and the screen point must be seen through the camera.
TEST_F(VObs3ObjTest, TheScreenPointIsSeenThroughTheCamera)
{
    WriteParent({});
    auto* pModel = new QXVObs3Obj(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    // The eye 100 units behind the origin on -y, looking along +y with z up.
    QXCamera camera(nullptr);
    camera.Set(0, 0, 0, 0, 1, 0, 100);
    QXCamera* const pSaved = g_pCamera;
    g_pCamera = &camera;
    struct Case {
        ORVVector3 place;  // the model in the world
        ORVVector3 point;  // its screen point
        int nX, nY;
    };
    // 30 up at depth 100 is 0.3 of the half height above the middle; a point behind the eye is off.
    for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, 320, 240}, Case{{0, 0, 0}, {0, 0, 30}, 320, 240 - 72},
                          Case{{0, 0, 30}, {0, 0, 0}, 320, 240 - 72}, Case{{0, -150, 0}, {0, 0, 0}, -1, -1}}) {
        LookFromTheOrigin();
        m_Orvel.orvTranslatef(c.place.x, c.place.y, c.place.z);
        pModel->SetScreenPoint(c.point);
        pModel->Render();
        QXPoint pos;
        pModel->GetScreenPos(&pos);
        EXPECT_EQ(pos.x, c.nX) << c.place.z << " " << c.point.z;
        EXPECT_EQ(pos.y, c.nY) << c.place.z << " " << c.point.z;
    }
    g_pCamera = pSaved;
}

TEST_F(VObs3ObjTest, BlendEventsSetOneSubmeshOrAllAndIgnoreOthers)
{
    // Two submeshes: parameter 0 of 2 sets both, 1 sets the second, 5 and -1 name none.
    // Key 0's events: the start of every pass clears the kinds first, then they fire.
    WriteParent(
        {Event(0, 1, {2, 4, 50}), Event(0, 2, {1, 6, 70}), Event(0, 2, {5, 9, 9}), Event(0, 1, {0xFFFFFFFFu, 9, 9})});
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    const ORVObs* pEngine = model.m_pObs3->m_pORVObs3;
    ASSERT_EQ(pEngine->m_nSubMesh, 2);
    EXPECT_EQ(pEngine->m_pGeff[0], 4);
    EXPECT_EQ(pEngine->m_pGeff[1], 4);
    EXPECT_EQ(pEngine->m_pGeffLvl[1], 50);
    EXPECT_EQ(pEngine->m_pCtn[0], 0);
    EXPECT_EQ(pEngine->m_pCtn[1], 6);
    EXPECT_EQ(pEngine->m_pCtnLvl[1], 70);
}

// The values of the draws a model's engine object queued, by draw: blend, alpha percent, effect,
// effect percent.
std::vector<std::array<unsigned int, 4>> ValuesOf(const QXVObs3Obj& a_rModel)
{
    std::vector<std::array<unsigned int, 4>> out;
    const unsigned int nBuffer = a_rModel.m_pObs3->Physique()->m_nVertexBuffer;
    for (bool bBlended : {false, true})
        for (const RENDERINFO& draw : QueuedDraws(bBlended))
            if (draw.vertexbuffer == nBuffer)
                out.push_back({draw.blend, draw.alphapercent, draw.effect, draw.effectpercent});
    return out;
}

// Hit flashes: the model's four colour values, when set, replace its submeshes' own pairs, each
// pair on its own, and a model attached to a bone draws with its parent's values.
TEST_F(VObs3ObjTest, ColourValuesOverrideTheSubmeshPairsAndReachABoneAttachedChild)
{
    // Every submesh's own pairs: blend 4 at 50, effect 6 at 70; the child on bone 0 has none.
    WriteParent({Event(0, 1, {2, 4, 50}), Event(0, 2, {2, 6, 70}), Event(-1, 0, {kChild, 300, 0})});
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    ASSERT_NE(model.m_pChildHead, nullptr);
    auto* pChild = static_cast<QXVObs3ChildObj*>(model.m_pChildHead);
    ASSERT_EQ(pChild->m_nBone, 0);
    using Values = std::array<unsigned int, 4>;
    struct Case {
        int nEffect, nEffectLevel, nTint, nTintLevel;
        Values parent, child;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {4, 50, 6, 70}, {0, 0, 0, 0}},
        {3, 40, 5, 60, {3, 40, 5, 60}, {3, 40, 5, 60}},
        {3, 40, 0, 0, {3, 40, 6, 70}, {3, 40, 0, 0}},
        {0, 0, 5, 60, {4, 50, 5, 60}, {0, 0, 5, 60}},
    };
    for (const Case& c : cases) {
        model.m_pObs3->m_nEffect = c.nEffect;
        model.m_pObs3->m_nEffectLevel = c.nEffectLevel;
        model.m_pObs3->m_nTint = c.nTint;
        model.m_pObs3->m_nTintLevel = c.nTintLevel;
        ResetRenderQueue();
        LookFromTheOrigin();
        model.RenderTree();
        EXPECT_EQ(ValuesOf(model), (std::vector<Values>{c.parent, c.parent})) << c.nEffect << " " << c.nTint;
        EXPECT_EQ(ValuesOf(*pChild), std::vector<Values>{c.child}) << c.nEffect << " " << c.nTint;
    }
}

TEST_F(VObs3ObjTest, AttachEventsSpawnAChildThatEndsWithTheParentsAct)
{
    WriteParent({Event(-1, 0, {kChild, 300, 0})});
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    ASSERT_NE(model.m_pChildHead, nullptr);
    EXPECT_EQ(model.m_pChildHead->m_ID, QXOID_VOBS3_CHILD);
    auto* pChild = static_cast<QXVObs3ChildObj*>(model.m_pChildHead);
    EXPECT_EQ(pChild->m_nParentAct, 100);
    EXPECT_EQ(pChild->m_nBone, 0);
    EXPECT_EQ(pChild->m_bKeep, 1);
    EXPECT_EQ(pChild->GetAct(), 300);
    model.ProcessTree();
    EXPECT_NE(model.m_pChildHead, nullptr);
    model.SetAct(200);
    model.ProcessTree();
    EXPECT_EQ(model.m_pChildHead, nullptr);
}

// A model whose act attaches the model itself, or a model that attaches its parent back, would
// attach without end: the attachment is refused.
TEST_F(VObs3ObjTest, AttachingAModelOfTheChainAboveIsRefused)
{
    WriteParent({Event(-1, 0, {kModel, 100, 0}), Event(-1, 0, {kChild, 300, 0})});
    datagen::ModelFile child = CubeModel(1);
    datagen::ModelAct act = PlainAct(300, kAnim, 2, 4, 8);
    act.Events = {Event(-1, 0, {kModel, 100, 0})};
    child.Acts = {act};
    WriteModel(kChild, child);
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    ASSERT_NE(model.m_pChildHead, nullptr);
    EXPECT_EQ(model.m_pChildHead->m_pNext, nullptr);
    EXPECT_EQ(static_cast<QXVObs3Obj*>(model.m_pChildHead)->m_pObs3->m_pObs3Obj->nKey, kChild);
    EXPECT_EQ(model.m_pChildHead->m_pChildHead, nullptr);
}

// Key 1 (frame 4) of act 100: kind 6 takes its matrix as the model's second matrix once the
// model's tick reaches the sixth word, kind 7 ends the pose blend, kinds 9 and 11 message the
// owner with their parameter.
TEST_F(VObs3ObjTest, KeyEventsMoveTheModelEndItsBlendAndMessageTheOwner)
{
    datagen::ModelEvent place = Event(1, 6);
    place.Place = {40, 0, 0, 0, 0, 0};
    place.nSixth = 3;
    datagen::ModelEvent late = Event(1, 6);
    late.Place = {200, 0, 0, 0, 0, 0};
    late.nSixth = 50;
    WriteParent({place, late, Event(1, 7), Event(1, 9, {33}), Event(1, 11, {44})});
    RecordingOwner owner;
    QXVObs3Obj model(kModel, 200, m_pRoot.get(), QXOID_VOBS3);
    model.SetOwner(&owner);
    LookFromTheOrigin();
    model.Render();     // drawn once, so the act change blends
    model.SetAct(100);  // frame 0
    QXObs3Physique* pPhy = model.m_pObs3->Physique();
    EXPECT_GT(pPhy->m_nBlendTick, 0);
    for (int i = 0; i < 4; ++i)
        model.Process();  // frames 1 to 4
    EXPECT_EQ(pPhy->m_nBlendTick, 0);
    EXPECT_FLOAT_EQ(pPhy->m_LocalMat.m[12], 2.0f);
    const std::vector<std::array<int, 3>> expected = {{1027, 33, 0}, {1028, 44, 0}};
    EXPECT_EQ(owner.Received, expected);
    EXPECT_EQ(owner.pFrom, &model);
}

// The act's own placement (kind 6) sits under the model's place in the world: a model turned a
// quarter about z turns its placement's offset with it.
TEST_F(VObs3ObjTest, AnActsPlacementTurnsWithTheModel)
{
    datagen::ModelEvent place = Event(1, 6);
    place.Place = {40, 0, 0, 0, 0, 0};
    WriteParent({place});
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    for (int i = 0; i < 4; ++i)
        model.Process();  // frame 4: key 1
    QXObs3Physique* pPhy = model.m_pObs3->Physique();
    ASSERT_FLOAT_EQ(pPhy->m_LocalMat.m[12], 2.0f);
    LookFromTheOrigin();
    m_Orvel.orvRotatef(90, 0, 0, 1);
    model.Render();
    EXPECT_NEAR(pPhy->m_WorldMat.m[12], 0.0f, 1e-5f);
    EXPECT_NEAR(pPhy->m_WorldMat.m[13], 2.0f, 1e-5f);
}

TEST_F(VObs3ObjTest, ACountedModelStopsAtItsLimit)
{
    WriteParent({});
    QXVObs3CountObj model(kModel, 100, 1, m_pRoot.get(), QXOID_VOBS3_COUNT);
    int nTicks = 0;
    while (model.IsDone() == 0 && nTicks < 50) {
        model.Process();
        ++nTicks;
    }
    EXPECT_EQ(nTicks, 6);  // frame 0 at construction, frames 1 to 6; the counter reached 7
    const int32_t nFrame = model.m_pObs3->m_nPrevFrame;
    model.Process();
    model.Process();
    EXPECT_EQ(model.m_pObs3->m_nPrevFrame, nFrame);
    model.SetLoopLimit(-1);
    EXPECT_EQ(model.IsDone(), 0);
    model.Process();
    EXPECT_NE(model.m_pObs3->m_nPrevFrame, nFrame);
}

TEST_F(VObs3ObjTest, GetBoxCopiesTheEightCorners)
{
    WriteParent({});
    QXVObs3Obj model(kModel, -1, m_pRoot.get(), QXOID_VOBS3);
    EXPECT_EQ(model.GetAct(), -1);
    float box[24] = {};
    int32_t nCount = 0;
    EXPECT_EQ(model.GetBox(box, &nCount), 8);
    EXPECT_EQ(nCount, 8);
    EXPECT_FLOAT_EQ(box[18], 1.0f);
    EXPECT_FLOAT_EQ(box[20], 3.0f);
}

}  // namespace
