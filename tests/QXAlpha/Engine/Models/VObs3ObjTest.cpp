// The model visual kinds: the screen point, act events answered by the visual object (attached
// models, submesh values), attached models ending with their parent's act, counted models.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"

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
