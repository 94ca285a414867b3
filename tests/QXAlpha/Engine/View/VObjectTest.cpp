#include <cmath>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "ViewTestSupport.h"

namespace {

std::vector<std::string> g_Events;

// A drawing kind as every kind draws: the model-view read between the second matrix's push and pop.
class MarkerObject : public QXVObject {
public:
    MarkerObject(const char* a_szName, QXGameObj2* a_pParent) : QXVObject(a_pParent, 500), m_strName(a_szName) {}
    void Process() override
    {
        QXVObject::Process();
        g_Events.push_back("process " + m_strName);
    }
    void Transform() override
    {
        QXVObject::Transform();
        g_Events.push_back("transform " + m_strName);
    }
    void Render() override
    {
        if (IsHidden())
            return;
        PushMatrix();
        PushMatrix2();
        GetModelViewMatrix(m_ModelView.data());
        g_Events.push_back("render " + m_strName);
        PopMatrix2();
        PopMatrix();
    }
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        m_pFrom = a_pFrom;
        return a_nCode + a_nA + a_nB;
    }

    std::string m_strName;
    TestMatrix m_ModelView{};
    QXGameObj2* m_pFrom = nullptr;
};

class VObjectTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        g_Events.clear();
    }
};

TestMatrix Rotation(int a_nAxis, float a_fAngle)
{
    const double dDegrees = a_fAngle * 180.0 / M_PI;
    return MatRotate(dDegrees, a_nAxis == 0, a_nAxis == 1, a_nAxis == 2);
}

TEST_F(VObjectTest, CountdownsRunDownHoldOrStayOff)
{
    struct Case {
        int32_t nStart;
        int32_t after[4];
    };
    const Case cases[] = {{3, {2, 1, 0, 0}}, {-1, {-1, -1, -1, -1}}, {0, {0, 0, 0, 0}}, {1, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        QXVObject object(nullptr, 1);
        object.SetHideTime(c.nStart);
        object.SetPauseTime(c.nStart);
        object.SetDisableTime(c.nStart);
        for (int32_t nExpected : c.after) {
            object.ProcessTree();
            EXPECT_EQ(object.GetHideTime(), nExpected) << c.nStart;
            EXPECT_EQ(object.GetPauseTime(), nExpected) << c.nStart;
            EXPECT_EQ(object.GetDisableTime(), nExpected) << c.nStart;
        }
    }
}

TEST_F(VObjectTest, DisableHidesAndPauses)
{
    QXVObject object(nullptr, 1);
    EXPECT_FALSE(object.IsHidden() || object.IsPaused() || object.IsDisabled());
    object.SetDisableTime(2);
    EXPECT_TRUE(object.IsHidden());
    EXPECT_TRUE(object.IsPaused());
    EXPECT_TRUE(object.IsDisabled());
    object.SetDisableTime(0);
    object.SetHideTime(-1);
    EXPECT_TRUE(object.IsHidden());
    EXPECT_FALSE(object.IsPaused());
    object.SetHideTime(0);
    object.SetPauseTime(4);
    EXPECT_FALSE(object.IsHidden());
    EXPECT_TRUE(object.IsPaused());
    EXPECT_FALSE(object.IsDisabled());
}

TEST_F(VObjectTest, ChildrenDrawOldestFirstAndProcessNewestFirst)
{
    QXVObject root(nullptr, 1);
    new MarkerObject("A", &root);
    new MarkerObject("B", &root);
    new MarkerObject("C", &root);
    g_Events.clear();
    root.RenderTree();
    root.ProcessTree();
    root.TransformTree();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"render A", "render B", "render C", "process C", "process B",
                                                  "process A", "transform C", "transform B", "transform A"}));
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);
}

TEST_F(VObjectTest, LocalMatrixIsTranslationScaleAndTheRotationsOfTheOrder)
{
    // Axes of each order, left to right: 0 X, 1 Y, 2 Z.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {2, 0, 1}, {1, 2, 0}, {2, 1, 0}};
    const float angles[3] = {0.3f, 0.7f, 1.1f};
    for (int32_t nOrder = 0; nOrder < 6; ++nOrder) {
        QXVObject object(nullptr, 1);
        object.SetPosition(5, -6, 7);
        object.SetScale(2, 3, 4);
        object.SetRotation(angles[0], angles[1], angles[2]);
        object.SetRotationOrder(nOrder);
        object.Transform();
        TestMatrix expected = MatMultiply(MatTranslate(5, -6, 7), MatScale(2, 3, 4));
        for (int nAxis : orders[nOrder])
            expected = MatMultiply(expected, Rotation(nAxis, angles[nAxis]));
        EXPECT_TRUE(MatrixNear(object.GetMatrix().m, expected)) << "order " << nOrder;
    }
    // Order 3 by its own setter: T x S x Rz x Rx x Ry.
    QXVObject object(nullptr, 1);
    object.SetPosition(ORVVector3(5, -6, 7));
    object.SetScale(ORVVector3(2, 3, 4));
    object.SetRotationZXY(angles[0], angles[1], angles[2]);
    object.Transform();
    TestMatrix expected = MatMultiply(MatTranslate(5, -6, 7), MatScale(2, 3, 4));
    expected = MatMultiply(expected, Rotation(2, angles[2]));
    expected = MatMultiply(expected, Rotation(0, angles[0]));
    expected = MatMultiply(expected, Rotation(1, angles[1]));
    EXPECT_TRUE(MatrixNear(object.GetMatrix().m, expected));

    // An unknown order turns nothing.
    object.SetRotationOrder(6);
    object.Transform();
    EXPECT_TRUE(MatrixNear(object.GetMatrix().m, MatMultiply(MatTranslate(5, -6, 7), MatScale(2, 3, 4))));
}

TEST_F(VObjectTest, SecondMatrixScalesItsTranslation)
{
    QXVObject object(nullptr, 1);
    object.SetScale2(2, 3, 4);
    object.SetPosition2(1, 1, 1);
    object.SetRotation2ZXY(0.2f, 0.4f, 0.6f);
    object.Transform();
    TestMatrix expected = MatMultiply(MatScale(2, 3, 4), MatTranslate(1, 1, 1));
    expected = MatMultiply(expected, Rotation(2, 0.6f));
    expected = MatMultiply(expected, Rotation(0, 0.2f));
    expected = MatMultiply(expected, Rotation(1, 0.4f));
    EXPECT_TRUE(MatrixNear(object.GetMatrix2().m, expected));
    EXPECT_TRUE(MatrixNear(object.GetMatrix().m, MatIdentity(), 0.0f));
}

TEST_F(VObjectTest, SecondRotationSettersKeepTheOrder)
{
    QXVObject object(nullptr, 1);
    object.SetRotation2Order(4);
    object.SetRotation2(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(object.GetRotation2Order(), 4);
    EXPECT_EQ(object.GetRotation2(), ORVVector3(0.1f, 0.2f, 0.3f));
    ORVVector3* pRotation2 = object.UpdateRotation2(0.4f, 0.5f, 0.6f);
    EXPECT_EQ(object.GetRotation2Order(), 4);
    EXPECT_EQ(*pRotation2, ORVVector3(0.4f, 0.5f, 0.6f));
    // Outside 0 to 5 nothing is stored.
    object.SetRotation2Order(9);
    object.SetRotation2(1, 1, 1);
    EXPECT_EQ(object.GetRotation2(), ORVVector3(0.4f, 0.5f, 0.6f));
}

TEST_F(VObjectTest, ScaledVariantScalesThePosition)
{
    QXVObject plain(10, 0, 0, nullptr, 1);
    QXVObjectScaled scaled(10, 0, 0, nullptr, 1);
    for (QXVObject* pObject : {static_cast<QXVObject*>(&plain), static_cast<QXVObject*>(&scaled)}) {
        pObject->SetScale(2, 2, 2);
        pObject->Transform();
    }
    const auto origin = [](const QXVObject& a_rObject) { return MatTransform(ToTest(a_rObject.GetMatrix()), 0, 0, 0); };
    EXPECT_EQ(origin(plain)[0], 10.0f);
    EXPECT_EQ(origin(scaled)[0], 20.0f);
    EXPECT_EQ(origin(scaled)[1], 0.0f);
}

TEST_F(VObjectTest, WorldValuesAddPositionsAndMultiplyScales)
{
    QXVObject parent(1, 2, 3, nullptr, 1);
    auto* pChild = new QXVObject(10, 0, 0, &parent, 2);
    parent.SetScale(2, 2, 2);
    pChild->SetScale(3, 4, 5);
    parent.TransformTree();
    EXPECT_EQ(pChild->GetWorldPosition(), ORVVector3(11, 2, 3));
    EXPECT_EQ(pChild->GetWorldScale(), ORVVector3(6, 8, 10));
    // A node that is not visual gives no world values.
    QXGameObj2 group(nullptr, 3);
    auto* pLoose = new QXVObject(4, 5, 6, &group, 4);
    group.TransformTree();
    EXPECT_EQ(pLoose->GetWorldPosition(), ORVVector3(4, 5, 6));
}

TEST_F(VObjectTest, HiddenParentStillDrawsItsChildInsideItsLocalMatrix)
{
    MarkerObject parent("P", nullptr);
    auto* pChild = new MarkerObject("C", &parent);
    parent.SetPosition(100, 0, 0);
    parent.SetPosition2(0, 50, 0);  // the parent's own second matrix does not reach the child
    pChild->SetPosition(0, 0, 7);
    pChild->SetScale2(2, 2, 2);
    parent.SetHideTime(-1);
    parent.TransformTree();
    g_Events.clear();
    parent.RenderTree();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"render C"}));
    const TestMatrix expected = MatMultiply(MatTranslate(100, 0, 7), MatScale(2, 2, 2));
    EXPECT_TRUE(MatrixNear(pChild->m_ModelView.data(), expected));
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);

    // A hidden subtree draws nothing.
    parent.SetHideTimeTree(-1);
    g_Events.clear();
    parent.RenderTree();
    EXPECT_TRUE(g_Events.empty());
}

TEST_F(VObjectTest, RenderOnItsOwnPushesAndPopsItsMatrices)
{
    MarkerObject object("O", nullptr);
    object.SetPosition(3, 0, 0);
    object.SetPosition2(0, 4, 0);
    object.Transform();
    m_Orvel.ClearCalls();
    object.Render();
    EXPECT_EQ(m_Orvel.CountOf("orvPushMatrix"), 2u);
    EXPECT_EQ(m_Orvel.CountOf("orvPopMatrix"), 2u);
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);
    EXPECT_TRUE(MatrixNear(object.m_ModelView.data(), MatTranslate(3, 4, 0)));
    EXPECT_TRUE(MatrixNear(m_Orvel.Top(GL_MODELVIEW).data(), MatIdentity(), 0.0f));

    // The base draws nothing and balances too.
    QXVObject plain(nullptr, 1);
    plain.Render();
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);
}

TEST_F(VObjectTest, LockMatrixSuppressesThePushOfRenderTree)
{
    MarkerObject object("O", nullptr);
    object.SetPosition(3, 0, 0);
    object.Transform();
    m_Orvel.ClearCalls();
    object.RenderTree();
    const size_t nUnlockedPushes = m_Orvel.CountOf("orvPushMatrix");
    EXPECT_EQ(nUnlockedPushes, 2u);  // the local matrix once, the second around the draw

    object.LockMatrix();
    EXPECT_TRUE(object.IsMatrixPushed());
    m_Orvel.ClearCalls();
    object.RenderTree();
    EXPECT_EQ(m_Orvel.CountOf("orvPushMatrix"), 1u);
    EXPECT_EQ(m_Orvel.CountOf("orvPopMatrix"), 1u);
    EXPECT_TRUE(MatrixNear(object.m_ModelView.data(), MatTranslate(3, 0, 0)));
    m_Orvel.ClearCalls();
    object.UnlockMatrix();
    EXPECT_EQ(m_Orvel.CountOf("orvPopMatrix"), 1u);
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);
    object.UnlockMatrix();  // not locked: nothing
    EXPECT_EQ(m_Orvel.CountOf("orvPopMatrix"), 1u);
}

TEST_F(VObjectTest, SendToOwner)
{
    MarkerObject owner("owner", nullptr);
    QXVObject object(nullptr, 1);
    EXPECT_EQ(object.SendToOwner(5, 6, 7), 0);
    object.SetOwner(&owner);
    EXPECT_EQ(object.SendToOwner(5, 6, 7), 18);
    EXPECT_EQ(owner.m_pFrom, &object);
}

TEST_F(VObjectTest, TreeSettersReachTheWholeSubtree)
{
    QXVObject root(nullptr, 1);
    auto* pChild = new QXVObject(&root, 2);
    auto* pGrandChild = new QXVObject(pChild, 3);
    root.SetPauseTimeTree(5);
    root.SetRotation2OrderTree(1);
    root.SetScale2Tree(ORVVector3(2, 3, 4));
    for (QXVObject* pObject : {&root, pChild, pGrandChild}) {
        EXPECT_EQ(pObject->GetPauseTime(), 5);
        EXPECT_EQ(pObject->GetRotation2Order(), 1);
    }
    root.TransformTree();
    EXPECT_TRUE(MatrixNear(pGrandChild->GetMatrix2().m, MatScale(2, 3, 4)));
}

}  // namespace
