/*
 * Checks a rule object by itself: its hide, pause and disable counts, its link to a dealer, and
 * the visual container it forwards its transforms to. A setter stores a copy in the rule object
 * and passes the value on to the container, whose matrices follow at the next Transform. Visuals
 * are hung under that container, so ticks counted there show whether processing got through.
 * Tables of lambdas run the same checks over the different countdowns and setters. Children made
 * with new are handed to their parent and not deleted by the tests.
 */
#include "QXAlpha/Engine/Rules/QXRuleObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/AssertionText.h"

namespace {

// A visual object that counts the ticks its container passes on to it.
class TickCounter : public QXVObject {
public:
    explicit TickCounter(QXGameObj2* a_pParent, int a_ID = 400) : QXVObject(a_pParent, a_ID) {}
    void Process() override
    {
        QXVObject::Process();
        ++m_nTicks;
    }
    // Grows only when processing reaches the container's children, so a paused rule object shows
    // up as missing ticks.
    int m_nTicks = 0;
};

// A dealer that records what it receives.
class RecordingDealer : public QXGameObj2 {
public:
    RecordingDealer() : QXGameObj2(nullptr, 1) {}
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        m_pFrom = a_pFrom;
        // Code and arguments each get their own decimal place, so a swapped or lost one changes
        // the result: 3, 4, 5 give 345.
        return a_nCode * 100 + a_nA * 10 + a_nB;
    }
    QXGameObj2* m_pFrom = nullptr;
};

// Starts out invalid, whereas a plain rule object is valid from construction.
class InvalidRule : public QXRuleObject {
public:
    InvalidRule() : QXRuleObject(nullptr, 20) { m_bValid = 0; }
};

// The two flags say what must hold right after set has been called with a count other than zero.
struct CountdownCase {
    const char* szName;
    std::function<void(QXRuleObject&, int32_t)> set;
    bool bHides;
    bool bPauses;
};

const CountdownCase kCountdowns[] = {
    {"hide", [](QXRuleObject& o, int32_t n) { o.SetHideTime(n); }, true, false},
    {"pause", [](QXRuleObject& o, int32_t n) { o.SetPauseTime(n); }, false, true},
    {"disable", [](QXRuleObject& o, int32_t n) { o.SetDisableTime(n); }, true, true},
};

// The count is lowered before it is tested, so the tick that brings it to zero already runs. With
// n = 4, three of the six calls are paused and three get through; with n = 1 none is lost. Hiding
// does not hold up processing, so all six arrive.
TEST(RuleObjectTest, ACountOfNSetBetweenTicksPausesNMinusOneProcessingCalls)
{
    for (const CountdownCase& c : kCountdowns) {
        for (int32_t n : {1, 2, 4}) {
            SCOPED_TRACE(std::string(c.szName) + " " + std::to_string(n));
            QXRuleObject rule(nullptr, 20);
            auto* pCounter = new TickCounter(rule.GetVObject());
            c.set(rule, n);
            // The state holds as soon as the count is set, before any tick.
            EXPECT_EQ(rule.IsHidden() != 0, c.bHides);
            EXPECT_EQ(rule.IsPaused() != 0, c.bPauses);
            for (int i = 0; i < 6; ++i)
                rule.ProcessTree();
            EXPECT_EQ(pCounter->m_nTicks, c.bPauses ? 6 - (n - 1) : 6);
            EXPECT_FALSE(rule.IsHidden());
            EXPECT_FALSE(rule.IsPaused());
        }
    }
}

TEST(RuleObjectTest, AHeldCountStaysUntilSetAgain)
{
    for (const CountdownCase& c : kCountdowns) {
        SCOPED_TRACE(c.szName);
        QXRuleObject rule(nullptr, 20);
        auto* pCounter = new TickCounter(rule.GetVObject());
        // A count of -1 is not lowered by ticks: after 20 of them the state is unchanged, and
        // setting 0 ends it.
        c.set(rule, -1);
        for (int i = 0; i < 20; ++i)
            rule.ProcessTree();
        EXPECT_EQ(rule.IsHidden() != 0, c.bHides);
        EXPECT_EQ(rule.IsPaused() != 0, c.bPauses);
        // Both flags are true just for the disable case. Hiding alone or pausing alone does not
        // count as disabled.
        EXPECT_EQ(rule.IsDisabled() != 0, c.bHides && c.bPauses);
        EXPECT_EQ(pCounter->m_nTicks, c.bPauses ? 0 : 20);
        c.set(rule, 0);
        rule.ProcessTree();
        EXPECT_FALSE(rule.IsHidden() || rule.IsPaused());
    }
}

TEST(RuleObjectTest, CountdownSettersActOnlyWhileValid)
{
    InvalidRule rule;
    // On an invalid object the setters leave the counts alone; the same call takes effect once
    // SetValid has run.
    rule.SetHideTime(5);
    rule.SetPauseTime(5);
    rule.SetDisableTime(5);
    EXPECT_FALSE(rule.IsHidden() || rule.IsPaused() || rule.IsDisabled());
    rule.SetValid();
    rule.SetPauseTime(5);
    EXPECT_TRUE(rule.IsPaused());
}

TEST(RuleObjectTest, MessageEightyOneMakesTheSenderTheDealer)
{
    RecordingDealer first;
    RecordingDealer second;
    QXRuleObject rule(&first, nullptr, 20);
    EXPECT_EQ(rule.GetDealer(), &first);
    // Another code is answered with 1 and keeps the dealer. The set-dealer message is answered
    // with 0 and puts its sender in the dealer's place.
    EXPECT_EQ(rule.OnReceive(&second, 80, 0, 0), 1);
    EXPECT_EQ(rule.GetDealer(), &first);
    EXPECT_EQ(rule.OnReceive(&second, QX_MSG_SET_DEALER, 0, 0), 0);
    EXPECT_EQ(rule.GetDealer(), &second);

    EXPECT_EQ(rule.SendToDealer(3, 4, 5), 345);
    // The message went to the new dealer, with the rule object itself as sender; the old dealer
    // received nothing.
    EXPECT_EQ(second.m_pFrom, &rule);
    EXPECT_EQ(first.m_pFrom, nullptr);
    EXPECT_EQ(FailedAssertion([&] { rule.OnReceive(nullptr, QX_MSG_SET_DEALER, 0, 0); }), "a_pFrom != NULL");
}

TEST(RuleObjectTest, SendingWithoutADealerIsAFailedPrecondition)
{
    // This constructor sets no dealer, so SendToDealer must stop at its assertion before it uses
    // the pointer.
    QXRuleObject rule(nullptr, 20);
    EXPECT_EQ(FailedAssertion([&] { rule.SendToDealer(1, 0, 0); }), "m_pDealer != NULL");
}

// One setter with two ways to read the result: kept asks the rule object for its copy, forwarded
// asks the container what arrived there.
struct SetterCase {
    const char* szName;
    std::function<void(QXRuleObject&, const ORVVector3&)> set;
    std::function<ORVVector3(const QXRuleObject&)> kept;
    std::function<ORVVector3(QXVObject&)> forwarded;
};

// Each property comes in two forms, three floats and a vector. The second scale is read from the
// matrix diagonal, which equals the scale because no second rotation is set in that test; the
// second position is the matrix's column 3.
const SetterCase kSetters[] = {
    {"scale", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualScale(v.x, v.y, v.z); },
     [](const QXRuleObject& o) { return o.GetScale(); }, [](QXVObject& v) { return v.GetScale(); }},
    {"scale vec", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualScaleVec(v); },
     [](const QXRuleObject& o) { return o.GetScale(); }, [](QXVObject& v) { return v.GetScale(); }},
    {"rotation", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualRotation(v.x, v.y, v.z); },
     [](const QXRuleObject& o) { return o.GetVisualRotation(); }, [](QXVObject& v) { return v.GetRotation(); }},
    {"rotation vec", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualRotationVec(v); },
     [](const QXRuleObject& o) { return o.GetVisualRotation(); }, [](QXVObject& v) { return v.GetRotation(); }},
    {"position", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualPosition(v.x, v.y, v.z); },
     [](const QXRuleObject& o) { return o.GetVisualPosition(); }, [](QXVObject& v) { return v.GetPosition(); }},
    {"position vec", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualPositionVec(v); },
     [](const QXRuleObject& o) { return o.GetVisualPosition(); }, [](QXVObject& v) { return v.GetPosition(); }},
    {"scale2", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualScale2(v.x, v.y, v.z); },
     [](const QXRuleObject& o) { return o.GetScale2(); },
     [](QXVObject& v) { return ORVVector3(v.GetMatrix2()(0, 0), v.GetMatrix2()(1, 1), v.GetMatrix2()(2, 2)); }},
    {"scale2 vec", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualScale2Vec(v); },
     [](const QXRuleObject& o) { return o.GetScale2(); },
     [](QXVObject& v) { return ORVVector3(v.GetMatrix2()(0, 0), v.GetMatrix2()(1, 1), v.GetMatrix2()(2, 2)); }},
    {"rotation2", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualRotation2(v.x, v.y, v.z); },
     [](const QXRuleObject& o) { return o.GetRotation2(); }, [](QXVObject& v) { return v.GetRotation2(); }},
    {"rotation2 vec", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualRotation2Vec(v); },
     [](const QXRuleObject& o) { return o.GetRotation2(); }, [](QXVObject& v) { return v.GetRotation2(); }},
    {"position2", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualPosition2(v.x, v.y, v.z); },
     [](const QXRuleObject& o) { return o.GetPosition2(); }, [](QXVObject& v) { return v.GetMatrix2().GetCol(3); }},
    {"position2 vec", [](QXRuleObject& o, const ORVVector3& v) { o.SetVisualPosition2Vec(v); },
     [](const QXRuleObject& o) { return o.GetPosition2(); }, [](QXVObject& v) { return v.GetMatrix2().GetCol(3); }},
};

TEST(RuleObjectTest, VisualSettersKeepACopyAndForwardToTheContainer)
{
    // Three different components, so exchanged axes are noticed.
    const ORVVector3 v(2.0f, 3.0f, 4.0f);
    for (const SetterCase& c : kSetters) {
        SCOPED_TRACE(c.szName);
        // A new object for each case keeps one setter's values out of the next one's matrix.
        QXRuleObject rule(nullptr, 20);
        c.set(rule, v);
        EXPECT_EQ(c.kept(rule), v);
        rule.GetVObject()->Transform();  // the second transform is read from its matrix
        const ORVVector3 forwarded = c.forwarded(*rule.GetVObject());
        EXPECT_NEAR(forwarded.x, v.x, 1e-5f);
        EXPECT_NEAR(forwarded.y, v.y, 1e-5f);
        EXPECT_NEAR(forwarded.z, v.z, 1e-5f);
    }
}

TEST(RuleObjectTest, TheFirstRotationAlwaysGoesInOrderThreeTheSecondKeepsTheContainers)
{
    QXRuleObject rule(nullptr, 20);
    QXVObject& visual = *rule.GetVObject();
    // Both orders start at something other than QXROT_ZXY, so the check below can tell a rotation
    // call that sets the order from one that leaves it alone. The first order is changed again
    // before the vector form for the same reason.
    visual.SetRotationOrder(QXROT_ZYX);
    visual.SetRotation2Order(QXROT_YXZ);
    rule.SetVisualRotation(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(visual.GetRotationOrder(), QXROT_ZXY);
    visual.SetRotationOrder(QXROT_XYZ);
    rule.SetVisualRotationVec(ORVVector3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(visual.GetRotationOrder(), QXROT_ZXY);
    rule.SetVisualRotation2(0.4f, 0.5f, 0.6f);
    rule.SetVisualRotation2Vec(ORVVector3(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(visual.GetRotation2Order(), QXROT_YXZ);
}

TEST(RuleObjectTest, MovesAddToTheLocalValuesAndForwardTheSum)
{
    QXRuleObject rule(nullptr, 20);
    rule.SetVisualPosition(1, 2, 3);
    // The container must receive the sum, not the step: x is 1 + 10 + 1 = 12 in both places.
    rule.MovePosition(10, 20, 30);
    rule.MovePosition(1, 1, 1);
    EXPECT_EQ(rule.GetVisualPosition(), ORVVector3(12, 23, 34));
    EXPECT_EQ(rule.GetVObject()->GetPosition(), ORVVector3(12, 23, 34));
    // The world position follows only at the next Transform.
    EXPECT_EQ(rule.GetWorldPos(), ORVVector3(0, 0, 0));
    rule.Transform();
    EXPECT_EQ(rule.GetWorldPos(), ORVVector3(12, 23, 34));

    rule.MovePosition2(5, 6, 7);
    rule.MovePosition2(-1, -1, -1);
    EXPECT_EQ(rule.GetPosition2(), ORVVector3(4, 5, 6));
    rule.Transform();
    EXPECT_EQ(rule.GetVObject()->GetMatrix2().GetCol(3), ORVVector3(4, 5, 6));
}

TEST(RuleObjectTest, RemoveVisualDeletesTheNewestChildOfThatKind)
{
    QXRuleObject rule(nullptr, 20);
    auto* pOld = new TickCounter(rule.GetVObject(), 401);
    // No pointer is kept, since this is the child that RemoveVisual deletes: it is newer than pOld
    // and shares its id, while the still newer pOther has another one.
    new TickCounter(rule.GetVObject(), 401);
    auto* pOther = new TickCounter(rule.GetVObject(), 402);
    rule.RemoveVisual(401);
    EXPECT_EQ(rule.GetVObject()->m_nChild, 2);
    EXPECT_EQ(rule.GetVObject()->FindChild(401), pOld);
    // An id that no child has removes nothing.
    rule.RemoveVisual(999);
    EXPECT_EQ(rule.GetVObject()->m_nChild, 2);
    EXPECT_EQ(rule.GetVObject()->FindChild(402), pOther);
}

TEST(RuleObjectTest, FormZeroScalesThePositionFormOneDoesNot)
{
    for (int nForm : {0, 1}) {
        SCOPED_TRACE(nForm);
        QXRuleObject rule(nForm, nullptr, 20);
        EXPECT_EQ(rule.GetDealer(), nullptr);
        rule.SetVisualPosition(1, 0, 0);
        rule.SetVisualScale(3, 3, 3);
        rule.Transform();
        // Position 1 under scale 3 lands at 3 in form 0, where the scale also acts on the offset,
        // and stays at 1 in form 1.
        EXPECT_FLOAT_EQ(rule.GetVObject()->GetMatrix().GetCol(3).x, nForm == 0 ? 3.0f : 1.0f);
    }
}

TEST(RuleObjectTest, ResetValues)
{
    QXRuleObject rule(nullptr, 20);
    EXPECT_EQ(rule.GetScale(), ORVVector3(1, 1, 1));
    EXPECT_EQ(rule.GetScale2(), ORVVector3(1, 1, 1));
    EXPECT_EQ(rule.GetWorldScale(), ORVVector3(1, 1, 1));
    EXPECT_EQ(rule.GetVisualPosition(), ORVVector3(0, 0, 0));
    EXPECT_EQ(rule.IsValid(), 1);
    EXPECT_EQ(rule.GetVObject()->m_ID, QX_RULE_VISUAL_TYPE);
    // The container has no parent and is not counted among the rule object's children, so a plain
    // walk over those children does not meet it.
    EXPECT_EQ(rule.GetVObject()->m_pParent, nullptr);
    EXPECT_EQ(rule.m_nChild, 0);
}

}  // namespace
