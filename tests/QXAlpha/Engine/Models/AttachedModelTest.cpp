// The models a model attaches by its acts' start events: swapping the attached model number in
// every act, turning an attachment of the playing act before it is made, and turning an attached
// model that is already there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"

namespace {

constexpr int kModel = 1;
constexpr int kChild = 2;
constexpr int kOther = 3;
constexpr int kThird = 4;
constexpr int kAnim = 1;

// An attachment of model a_nModel (its act 300, bone 0), placed at a_Place / 20.
datagen::ModelEvent Attach(int32_t a_nKey, int a_nModel, std::array<int32_t, 3> a_Place = {})
{
    datagen::ModelEvent event = Event(a_nKey, 0, {static_cast<uint32_t>(a_nModel), 300, 0});
    event.Place = {a_Place[0], a_Place[1], a_Place[2], 0, 0, 0};
    return event;
}

ORVVector3 TurnX(float a_fAngle, const ORVVector3& p)
{
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return {p.x, c * p.y - s * p.z, s * p.y + c * p.z};
}

ORVVector3 TurnY(float a_fAngle, const ORVVector3& p)
{
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
}

ORVVector3 TurnZ(float a_fAngle, const ORVVector3& p)
{
    const float c = std::cos(a_fAngle), s = std::sin(a_fAngle);
    return {c * p.x - s * p.y, s * p.x + c * p.y, p.z};
}

void ExpectNear(const ORVVector3& a_rGot, const ORVVector3& a_rWant, const char* a_szWhat)
{
    EXPECT_NEAR(a_rGot.x, a_rWant.x, 1e-4f) << a_szWhat;
    EXPECT_NEAR(a_rGot.y, a_rWant.y, 1e-4f) << a_szWhat;
    EXPECT_NEAR(a_rGot.z, a_rWant.z, 1e-4f) << a_szWhat;
}

class AttachedModelTest : public ModelObjTest {
protected:
    void SetUp() override
    {
        ModelObjTest::SetUp();
        WriteAni(kAnim, SlideAni({0, 10}));
        for (int nID : {kChild, kOther, kThird}) {
            datagen::ModelFile file = CubeModel(1);
            file.Acts.push_back(PlainAct(300, kAnim, 2, 4, 8));
            WriteModel(nID, file);
        }
        m_pRoot = std::make_unique<QXVObject>(nullptr, 1);
    }
    void TearDown() override
    {
        m_pRoot.reset();
        ModelObjTest::TearDown();
    }
    // Acts 100 and 200 (two keys of four frames, length 8) with these events.
    void WriteParent(std::vector<datagen::ModelEvent> a_Act100, std::vector<datagen::ModelEvent> a_Act200)
    {
        datagen::ModelFile file = CubeModel(1);
        datagen::ModelAct act = PlainAct(100, kAnim, 2, 4, 8);
        act.Events = std::move(a_Act100);
        file.Acts.push_back(act);
        act = PlainAct(200, kAnim, 2, 4, 8);
        act.Events = std::move(a_Act200);
        file.Acts.push_back(act);
        WriteModel(kModel, file);
    }
    // The attached models of a_rModel, newest first.
    static std::vector<QXVObs3ChildObj*> Attached(QXVObs3Obj& a_rModel)
    {
        std::vector<QXVObs3ChildObj*> out;
        for (QXGameObj2* p = a_rModel.m_pChildHead; p != nullptr; p = p->m_pNext)
            if (p->m_ID == QXOID_VOBS3_CHILD)
                out.push_back(static_cast<QXVObs3ChildObj*>(p));
        return out;
    }
    // Their model numbers, sorted.
    static std::vector<int> AttachedNumbers(QXVObs3Obj& a_rModel)
    {
        std::vector<int> out;
        for (QXVObs3ChildObj* p : Attached(a_rModel))
            out.push_back(p->m_pObs3->m_pObs3Obj->nKey);
        std::sort(out.begin(), out.end());
        return out;
    }

    std::unique_ptr<QXVObject> m_pRoot;
};

// Only the attachments of the start lists change, in every act; key events and the start events
// of other kinds keep their first parameter, and other attached models stay.
TEST_F(AttachedModelTest, ReplacingTheAttachedModelChangesTheStartAttachmentsOfEveryAct)
{
    WriteParent({Attach(-1, kChild), Attach(-1, kOther), Event(-1, 9, {kChild}), Attach(1, kChild)},
                {Attach(-1, kChild)});
    RecordingOwner owner;
    QXVObs3Obj model(kModel, -1, m_pRoot.get(), QXOID_VOBS3);
    model.SetOwner(&owner);
    model.m_pObs3->ReplaceAttachModel(kChild, kThird);

    model.SetAct(100);
    EXPECT_EQ(AttachedNumbers(model), (std::vector<int>{kOther, kThird}));
    const std::vector<std::array<int, 3>> sent = {{1027, kChild, 0}};
    EXPECT_EQ(owner.Received, sent);
    for (int i = 0; i < 4; ++i)
        model.Process();  // frame 4: key 1
    EXPECT_EQ(AttachedNumbers(model), (std::vector<int>{kChild, kOther, kThird}));

    model.SetAct(200);
    model.ProcessTree();  // the attachments of act 100 end
    EXPECT_EQ(AttachedNumbers(model), (std::vector<int>{kThird}));
}

TEST_F(AttachedModelTest, ReplacingAModelThatNoActAttachesChangesNothing)
{
    WriteParent({Attach(-1, kChild)}, {Attach(-1, kOther)});
    QXVObs3Obj model(kModel, -1, m_pRoot.get(), QXOID_VOBS3);
    model.m_pObs3->ReplaceAttachModel(kThird, kOther);
    model.SetAct(100);
    EXPECT_EQ(AttachedNumbers(model), (std::vector<int>{kChild}));
}

// The first start attachment of that model in the playing act is turned by X, then Y, then Z
// after its own placement: a point p lands at placement(Rx(Ry(Rz(p)))). The second attachment of
// the same model, other models, key events and other acts keep their placement.
TEST_F(AttachedModelTest, SetAttachRotationTurnsTheFirstStartAttachmentOfThePlayingAct)
{
    WriteParent({Attach(-1, kChild, {20, 40, -60}), Attach(-1, kOther, {20, 40, -60}), Attach(-1, kChild, {60, 0, 0}),
                 Attach(1, kChild, {20, 40, -60})},
                {Attach(-1, kChild, {20, 40, -60})});
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    const float fX = 0.4f, fY = 0.9f, fZ = 1.3f;
    model.m_pObs3->SetAttachRotation(kChild, fX, fY, fZ);
    model.m_pObs3->SetAttachRotation(kThird, 2.0f, 2.0f, 2.0f);  // not attached: nothing happens

    const ORVVector3 p(1, 2, 3);
    const ORVVector3 moved = p + ORVVector3(1, 2, -3);
    const ORVVector3 turned = TurnX(fX, TurnY(fY, TurnZ(fZ, p))) + ORVVector3(1, 2, -3);

    model.SetAct(200);
    model.ProcessTree();
    ASSERT_EQ(Attached(model).size(), 1u);
    ExpectNear(Attached(model)[0]->m_mAttach * p, moved, "another act");

    // Act 100 again: its attachments are made from the commands once more.
    model.SetAct(100);
    model.ProcessTree();
    const std::vector<QXVObs3ChildObj*> children = Attached(model);
    ASSERT_EQ(children.size(), 3u);
    for (QXVObs3ChildObj* pChild : children) {
        const ORVMatrix& m = pChild->m_mAttach;
        if (pChild->m_pObs3->m_pObs3Obj->nKey == kOther)
            ExpectNear(m * p, moved, "another model");
        else if (m.m[12] > 2.0f)
            ExpectNear(m * p, p + ORVVector3(3, 0, 0), "the second attachment of the model");
        else
            ExpectNear(m * p, turned, "the first attachment of the model");
    }

    for (int i = 0; i < 3; ++i)
        model.Process();  // frame 4: key 1
    ASSERT_EQ(Attached(model).size(), 4u);
    ExpectNear(Attached(model)[0]->m_mAttach * p, moved, "a key event");
}

TEST_F(AttachedModelTest, SetAttachRotationBeforeAnyActDoesNothing)
{
    WriteParent({Attach(-1, kChild, {20, 40, -60})}, {});
    QXVObs3Obj model(kModel, -1, m_pRoot.get(), QXOID_VOBS3);
    model.m_pObs3->SetAttachRotation(kChild, 0.4f, 0.9f, 1.3f);
    model.SetAct(100);
    ASSERT_EQ(Attached(model).size(), 1u);
    ExpectNear(Attached(model)[0]->m_mAttach * ORVVector3(1, 2, 3), ORVVector3(2, 4, 0), "unchanged");
}

// The newest attached model of that number turns further, in its own rotation order; a model of
// the tree kind that is no attachment, the older attachment of the same model and other models
// keep their rotation.
TEST_F(AttachedModelTest, RotateAttachedTurnsTheFirstAttachedModelOfThatNumber)
{
    WriteParent({Attach(-1, kChild), Attach(-1, kOther), Attach(-1, kChild)}, {});
    QXVObs3Obj model(kModel, 100, m_pRoot.get(), QXOID_VOBS3);
    auto* pPlain = new QXVObs3Obj(kChild, 300, &model, QXOID_VOBS3);
    const std::vector<QXVObs3ChildObj*> children = Attached(model);
    ASSERT_EQ(children.size(), 3u);
    QXVObs3ChildObj* pNewest = children[0];
    QXVObs3ChildObj* pOlder = children[2];
    QXVObs3ChildObj* pOther = children[1];
    ASSERT_EQ(pNewest->m_pObs3->m_pObs3Obj->nKey, kChild);
    ASSERT_EQ(pOlder->m_pObs3->m_pObs3Obj->nKey, kChild);
    ASSERT_EQ(pOther->m_pObs3->m_pObs3Obj->nKey, kOther);
    for (QXVObject* pObj : std::vector<QXVObject*>{pNewest, pOlder, pOther, pPlain}) {
        pObj->SetRotation2Order(QXROT_YZX);
        pObj->SetRotation2(0.1f, 0.2f, 0.3f);
    }

    model.RotateAttached(kChild, 1.0f, 2.0f, 3.0f);
    model.RotateAttached(kThird, 5.0f, 5.0f, 5.0f);  // none attached

    ExpectNear(pNewest->GetRotation2(), ORVVector3(1.1f, 2.2f, 3.3f), "the newest attachment");
    EXPECT_EQ(pNewest->GetRotation2Order(), QXROT_YZX);
    for (QXVObject* pObj : std::vector<QXVObject*>{pOlder, pOther, pPlain}) {
        ExpectNear(pObj->GetRotation2(), ORVVector3(0.1f, 0.2f, 0.3f), "left alone");
        EXPECT_EQ(pObj->GetRotation2Order(), QXROT_YZX);
    }

    model.RotateAttached(kChild, 1.0f, 2.0f, 3.0f);
    ExpectNear(pNewest->GetRotation2(), ORVVector3(2.1f, 4.2f, 6.3f), "turned twice");
}

}  // namespace
