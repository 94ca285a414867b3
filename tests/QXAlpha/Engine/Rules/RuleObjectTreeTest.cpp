// The rule object inside a tree: combined transforms, the subtree countdowns and nested drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/support/RecordingOrvel.h"

namespace {

// Shared by NamedRule and Marker. It outlives a single test, so it has to be cleared before events
// are compared.
std::vector<std::string> g_Events;

// For values read back from matrices, where rounding rules out an exact comparison.
void ExpectNear(const ORVVector3& a_rActual, const ORVVector3& a_rExpected)
{
    EXPECT_NEAR(a_rActual.x, a_rExpected.x, 1e-5f);
    EXPECT_NEAR(a_rActual.y, a_rExpected.y, 1e-5f);
    EXPECT_NEAR(a_rActual.z, a_rExpected.z, 1e-5f);
}

// Records every countdown it is given, through the virtual setters.
class NamedRule : public QXRuleObject {
public:
    NamedRule(const char* a_szName, QXGameObj2* a_pParent, int a_ID)
        : QXRuleObject(a_pParent, a_ID), m_strName(a_szName)
    {}
    void SetHideTime(int32_t a_nFrames) override
    {
        // Logged before the base call. The pause and disable setters are not overridden, so they
        // add no events.
        g_Events.push_back("hide " + m_strName);
        QXRuleObject::SetHideTime(a_nFrames);
    }
    std::string m_strName;
};

TEST(RuleObjectTreeTest, AParentOutsideTheRuleTypeIdsIsIgnored)
{
    QXRuleObject outside(nullptr, 4);
    outside.SetVisualPosition(5, 6, 7);
    outside.SetVisualRotation(1, 1, 1);
    auto* pChild = new QXRuleObject(&outside, 20);
    pChild->SetVisualPosition(0, 1, 0);
    pChild->SetVisualScale(2, 2, 2);
    // The parent's values (5, 6, 7) and its rotation must not show up in the child: its world
    // values equal its local ones.
    outside.TransformTree();
    EXPECT_EQ(pChild->GetWorldPos(), ORVVector3(0, 1, 0));
    EXPECT_EQ(pChild->GetWorldRotation(), ORVVector3(0, 0, 0));
    EXPECT_EQ(pChild->GetWorldScale(), ORVVector3(2, 2, 2));

    // A node in the range that is not a rule object has no world values to give.
    QXGameObj2 plain(nullptr, 100);
    auto* pUnder = new QXRuleObject(&plain, 20);
    pUnder->SetVisualPosition(3, 0, 0);
    plain.TransformTree();
    EXPECT_EQ(pUnder->GetWorldPos(), ORVVector3(3, 0, 0));
}

TEST(RuleObjectTreeTest, AChildAddsItsParentsWorldValuesWithoutTurningTheOffset)
{
    QXRuleObject parent(nullptr, 17);
    parent.SetVisualPosition(1, 0, 0);
    parent.SetVisualRotation(0, 0, 1.5f);
    parent.SetVisualScale(2, 3, 4);
    auto* pChild = new QXRuleObject(&parent, 20);
    pChild->SetVisualPosition(0, 1, 0);
    pChild->SetVisualScale(1, 2, 0.5f);
    auto* pGrandchild = new QXRuleObject(pChild, 319);
    pGrandchild->SetVisualPosition(0, 0, 2);
    pGrandchild->SetVisualRotation(0.25f, 0, 0);
    // A parent has to be finished before its children, because the grandchild's sum uses the
    // child's world values. Positions and rotations add up and scales multiply: (2, 3, 4) by (1,
    // 2, 0.5) gives (2, 6, 2). Had the parent's turn of 1.5 or its scale acted on the offset, the
    // child would not be at (1, 1, 0).
    parent.TransformTree();
    EXPECT_EQ(pChild->GetWorldPos(), ORVVector3(1, 1, 0));
    EXPECT_EQ(pChild->GetWorldRotation(), ORVVector3(0, 0, 1.5f));
    EXPECT_EQ(pChild->GetWorldScale(), ORVVector3(2, 6, 2));
    EXPECT_EQ(pGrandchild->GetWorldPos(), ORVVector3(1, 1, 2));
    EXPECT_EQ(pGrandchild->GetWorldRotation(), ORVVector3(0.25f, 0, 1.5f));
    // The visual containers built their matrices in the same pass.
    ExpectNear(pChild->GetVObject()->GetMatrix().GetCol(3), ORVVector3(0, 1, 0));
}

TEST(RuleObjectTreeTest, SubtreeCountdownsReachOnlyRuleChildrenOldestFirst)
{
    g_Events.clear();
    NamedRule root("root", nullptr, 20);
    auto* pOld = new NamedRule("old", &root, 30);
    auto* pNew = new NamedRule("new", &root, 31);
    auto* pOutside = new NamedRule("outside", &root, 4);
    auto* pBelowOutside = new NamedRule("below outside", pOutside, 40);
    auto* pVisual = new QXVObject(&root, 330);
    auto* pGrandchild = new NamedRule("grandchild", pOld, 50);

    root.SetHideTimeTree(3);
    // A child's whole subtree comes before its next sibling, hence the grandchild ahead of "new".
    EXPECT_EQ(g_Events, (std::vector<std::string>{"hide root", "hide old", "hide grandchild", "hide new"}));
    for (QXRuleObject* p : std::vector<QXRuleObject*>{&root, pOld, pNew, pGrandchild})
        EXPECT_EQ(p->GetHideTime(), 3);
    EXPECT_EQ(pOutside->GetHideTime(), 0);
    // Skipping a node cuts off everything under it: this one has an id like the others that were
    // reached, but its parent does not pass the count on.
    EXPECT_EQ(pBelowOutside->GetHideTime(), 0);
    EXPECT_EQ(pVisual->GetHideTime(), 0);

    // The three counts are separate: a held pause of -1 and a disable count of 2 stand side by
    // side on the same object.
    root.SetPauseTimeTree(-1);
    root.SetDisableTimeTree(2);
    EXPECT_EQ(pGrandchild->GetPauseTime(), -1);
    EXPECT_EQ(pGrandchild->GetDisableTime(), 2);
    EXPECT_EQ(pBelowOutside->GetPauseTime(), 0);
    EXPECT_EQ(pBelowOutside->GetDisableTime(), 0);
    EXPECT_EQ(pVisual->GetPauseTime(), 0);
}

// A drawing visual object: the model-view matrix it draws under.
class Marker : public QXVObject {
public:
    Marker(const char* a_szName, QXGameObj2* a_pParent) : QXVObject(a_pParent, 400), m_strName(a_szName) {}
    void Render() override
    {
        if (IsHidden())
            return;
        PushMatrix();
        // The cast needs gOrvel to be a RecordingOrvel, which RuleRenderTest sets up. The matrix
        // is read between push and pop, while the marker's own transform is on the stack.
        const auto* pOrvel = static_cast<RecordingOrvel*>(gOrvel);
        m_ModelView = pOrvel->Top(GL_MODELVIEW);
        g_Events.push_back("draw " + m_strName);
        PopMatrix();
    }
    std::string m_strName;
    TestMatrix m_ModelView{};
};

class RuleRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gOrvel = &m_Orvel;
        g_Events.clear();
    }
    // The pointer is cleared before the fixture's m_Orvel is destroyed.
    void TearDown() override { gOrvel = nullptr; }
    RecordingOrvel m_Orvel;
};

TEST_F(RuleRenderTest, AChildsContainerDrawsInItsParentsSpaceOldestChildFirst)
{
    QXRuleObject parent(nullptr, 20);
    parent.SetVisualPosition(10, 0, 0);
    auto* pParentMark = new Marker("parent", parent.GetVObject());
    auto* pFirst = new QXRuleObject(&parent, 21);
    pFirst->SetVisualPosition(0, 5, 0);
    auto* pFirstMark = new Marker("first", pFirst->GetVObject());
    auto* pSecond = new QXRuleObject(&parent, 22);
    new Marker("second", pSecond->GetVObject());
    // Matrices are built here, so this must come before RenderTree for the positions to have any
    // effect.
    parent.TransformTree();

    parent.RenderTree();
    // Rule children draw before their parent's own container.
    EXPECT_EQ(g_Events, (std::vector<std::string>{"draw first", "draw second", "draw parent"}));
    // Elements 12 and 13 are the x and y translation of a column-major matrix. The first child
    // gets 10 from its parent and 5 from itself; the parent's marker has just the 10.
    EXPECT_FLOAT_EQ(pFirstMark->m_ModelView[12], 10.0f);
    EXPECT_FLOAT_EQ(pFirstMark->m_ModelView[13], 5.0f);
    EXPECT_FLOAT_EQ(pParentMark->m_ModelView[12], 10.0f);
    EXPECT_FLOAT_EQ(pParentMark->m_ModelView[13], 0.0f);
    EXPECT_EQ(m_Orvel.CountOf("orvPushMatrix"), m_Orvel.CountOf("orvPopMatrix"));
    // One matrix left means that drawing took back all it pushed.
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);
}

TEST_F(RuleRenderTest, HidingSkipsOnlyTheObjectsOwnContainer)
{
    QXRuleObject parent(nullptr, 20);
    new Marker("parent", parent.GetVObject());
    auto* pChild = new QXRuleObject(&parent, 21);
    new Marker("child", pChild->GetVObject());
    parent.TransformTree();
    // Nothing is processed between here and the drawing, so the count of 2 does not run down.
    parent.SetHideTime(2);
    parent.RenderTree();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"draw child"}));
    // The stack must also be level when the hidden container is skipped.
    EXPECT_EQ(m_Orvel.Depth(GL_MODELVIEW), 1u);

    g_Events.clear();
    parent.SetHideTime(0);
    // Disabling also hides, so now the child's marker is missing while the parent's is drawn
    // again.
    pChild->SetDisableTime(-1);
    parent.RenderTree();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"draw parent"}));
}

}  // namespace
