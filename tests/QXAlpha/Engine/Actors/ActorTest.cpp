/*
 * Checks how an actor moves and turns. In one step the actor asks its dealer for four sweeps, one
 * for each axis and one for the whole velocity; the out vectors of the first three make up the new
 * velocity, and the answer of the fourth decides how far the location moves. SweepDealer records
 * these calls and answers them from its switches, and TestActor opens the velocity, the impulse
 * and the probe points to the tests. The facing tests do without a dealer, because turning and
 * looking need no step.
 */
#include "QXAlpha/Engine/Actors/QXActorObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ObserverTestSupport.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "tests/support/AssertionText.h"

namespace {

// One call of the dealer's sweep as the actor made it.
struct SweepCall {
    QXActorObj* pActor;
    // A copy of the points, so the record does not depend on the actor's array after the call.
    std::vector<ORVVector3> probes;
    ORVVector3 vLocation;
    // Whether the actor passed an out vector, not what was written into it.
    bool bOut;
    ORVVector3 vMove;
    float fBounce;
    int32_t nOption;
};

// A dealer whose sweep answers the free part from a rule: by default every move passes and the
// velocity is kept.
class SweepDealer : public QXDealer {
public:
    SweepDealer() : QXDealer(nullptr, nullptr, 1) {}
    ORVVector3 SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3* a_pProbes, int32_t a_nProbes,
                               ORVVector3 a_vLocation, ORVVector3* a_pVelocityOut, ORVVector3* a_pMovement,
                               float a_fBounce, int32_t a_nOption) override
    {
        // The call is recorded before the out vector is written, so the record shows what the
        // actor handed in.
        m_Calls.push_back({a_pActor, std::vector<ORVVector3>(a_pProbes, a_pProbes + a_nProbes), a_vLocation,
                           a_pVelocityOut != nullptr, *a_pMovement, a_fBounce, a_nOption});
        // Three outcomes: with m_bWriteOut off the out vector keeps the value the actor gave it;
        // otherwise it gets the movement, or m_vOut when m_bKeepVelocity is off.
        if (a_pVelocityOut != nullptr)
            *a_pVelocityOut = m_bWriteOut ? (m_bKeepVelocity ? *a_pMovement : m_vOut) : *a_pVelocityOut;
        // The answer is all or nothing, the full movement or zero, and does not depend on what
        // went into the out vector.
        return m_bPass ? *a_pMovement : ORVVector3(0, 0, 0);
    }
    std::vector<SweepCall> m_Calls;
    bool m_bPass = true;
    bool m_bWriteOut = true;
    bool m_bKeepVelocity = true;
    ORVVector3 m_vOut{0, 0, 0};
};

// An actor whose body can be read and pushed from the test.
class TestActor : public QXActorObj {
public:
    explicit TestActor(QXGameObj2* a_pDealer) : QXActorObj(a_pDealer, nullptr, 100) {}
    // Copies as many points as the capacity allows, drops the rest and returns the number copied,
    // so the count never runs past the caller's array.
    int32_t GetProbePoints(ORVVector3* a_pPoints, int32_t a_nCapacity) override
    {
        int32_t n = 0;
        for (const ORVVector3& v : m_Probes) {
            if (n < a_nCapacity)
                a_pPoints[n++] = v;
        }
        return n;
    }
    std::vector<ORVVector3> m_Probes;
    using QXActorObj::m_vImpulse;
    using QXActorObj::m_vVelocity;
};

TEST(ActorTest, TheFirstStepOfARestingActorFallsByGravity)
{
    SweepDealer dealer;
    TestActor actor(&dealer);
    actor.ProcessTree();
    // One step costs four sweeps; a change in their number or order breaks the indexes used below.
    ASSERT_EQ(dealer.m_Calls.size(), 4u);
    // X, Y and Z alone with an out vector each, then the whole velocity without one.
    EXPECT_TRUE(VectorNear(dealer.m_Calls[0].vMove, ORVVector3(0, 0, 0)));
    EXPECT_TRUE(VectorNear(dealer.m_Calls[1].vMove, ORVVector3(0, 0, 0)));
    // The velocity is the first impulse, -0.981 x 100 = -98.1. It is already in the sweeps of the
    // same step, so the actor falls at once and not one step later.
    EXPECT_TRUE(VectorNear(dealer.m_Calls[2].vMove, ORVVector3(0, 0, -98.1f)));
    EXPECT_TRUE(VectorNear(dealer.m_Calls[3].vMove, ORVVector3(0, 0, -98.1f)));
    EXPECT_EQ(std::vector<bool>(
                  {dealer.m_Calls[0].bOut, dealer.m_Calls[1].bOut, dealer.m_Calls[2].bOut, dealer.m_Calls[3].bOut}),
              std::vector<bool>({true, true, true, false}));
    // A step moves the location by 0.03 of the velocity: -98.1 x 0.03 = -2.943.
    EXPECT_TRUE(VectorNear(actor.GetLocation(), ORVVector3(0, 0, -2.943f)));
    EXPECT_TRUE(VectorNear(actor.m_vVelocity, ORVVector3(0, 0, -98.1f)));
    // The impulse is used up by the step; if it stayed, it would be added again in the next one.
    EXPECT_EQ(actor.m_vImpulse, ORVVector3(0, 0, 0));
    // The visual container follows the location in the same step.
    EXPECT_TRUE(VectorNear(actor.GetVisualPosition(), ORVVector3(0, 0, -2.943f)));
    EXPECT_TRUE(VectorNear(actor.GetWorldPos(), ORVVector3(0, 0, -2.943f)));

    // Friction slows the second step: impulse (-0.981 + 0.002 x 98.1) x 100.
    actor.ProcessTree();
    // The friction term takes the second impulse down to -78.48, which is added to the -98.1 of
    // the first step and gives -176.58.
    EXPECT_TRUE(VectorNear(actor.m_vVelocity, ORVVector3(0, 0, -98.1f - 78.48f), 1e-3f));
}

TEST(ActorTest, WithGravityOffFrictionDoesNotActAndOnlyTheImpulseChangesTheVelocity)
{
    SweepDealer dealer;
    TestActor actor(&dealer);
    actor.DisableGravity();
    EXPECT_EQ(actor.IsGravityEnabled(), 0);
    actor.m_vVelocity = ORVVector3(10, -20, 30);
    actor.ProcessTree();
    EXPECT_EQ(actor.m_vVelocity, ORVVector3(10, -20, 30));
    // The impulse is added to the velocity as it is, without a factor: 10 + 1, -20 + 2 and 30 + 3.
    actor.m_vImpulse = ORVVector3(1, 2, 3);
    actor.ProcessTree();
    EXPECT_EQ(actor.m_vVelocity, ORVVector3(11, -18, 33));
    // Both steps count, each with its own velocity: x is (10 + 11) x 0.03 = 0.63, y is (-20 - 18)
    // x 0.03 = -1.14 and z is (30 + 33) x 0.03 = 1.89.
    EXPECT_TRUE(VectorNear(actor.GetLocation(), ORVVector3(0.63f, -1.14f, 1.89f)));
}

TEST(ActorTest, AZeroSweepLeavesTheActorInPlaceWithTheVelocityTheSweepWrote)
{
    struct Case {
        bool bWriteOut;
        ORVVector3 vOut;
        ORVVector3 vVelocity;
    };
    // The first case leaves the out vectors alone and ends with no velocity, so they must start at
    // zero. In the second, each of the three axis sweeps writes (1, 2, 3), and their sum is (3, 6,
    // 9). The old velocity of (40, 50, 60) survives in neither.
    for (const Case& c : {Case{false, {0, 0, 0}, {0, 0, 0}}, Case{true, {1, 2, 3}, {3, 6, 9}}}) {
        SweepDealer dealer;
        dealer.m_bPass = false;
        dealer.m_bWriteOut = c.bWriteOut;
        dealer.m_bKeepVelocity = false;
        dealer.m_vOut = c.vOut;
        TestActor actor(&dealer);
        actor.SetLocation(5, 6, 7);
        actor.m_vVelocity = ORVVector3(40, 50, 60);
        actor.ProcessTree();
        // The fourth sweep answered zero, so the location stays although the velocity may not be
        // zero.
        EXPECT_EQ(actor.GetLocation(), ORVVector3(5, 6, 7));
        EXPECT_EQ(actor.m_vVelocity, c.vVelocity);
    }
    // The base dealer has no obstacles and answers zero.
    QXDealer base(nullptr, nullptr, 1);
    TestActor actor(&base);
    actor.SetLocation(1, 2, 3);
    actor.ProcessTree();
    EXPECT_EQ(actor.GetLocation(), ORVVector3(1, 2, 3));
}

TEST(ActorTest, TheSweepGetsTheProbesLocationBounceAndOption)
{
    SweepDealer dealer;
    TestActor actor(&dealer);
    actor.m_Probes = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
    actor.SetLocation(7, 8, 9);
    actor.SetBounce(0.25f);
    actor.SetSweepOption(6);
    actor.ProcessTree();
    ASSERT_EQ(dealer.m_Calls.size(), 4u);
    for (const SweepCall& call : dealer.m_Calls) {
        EXPECT_EQ(call.pActor, &actor);
        EXPECT_EQ(call.probes, actor.m_Probes);
        // All four sweeps start from the same place; the location changes after the last of them.
        EXPECT_EQ(call.vLocation, ORVVector3(7, 8, 9));
        EXPECT_EQ(call.fBounce, 0.25f);
        EXPECT_EQ(call.nOption, 6);
    }
    // More probes than the capacity are cut to it.
    actor.m_Probes.assign(12, ORVVector3(1, 1, 1));
    // The calls of the first step go, so that index 0 is a call with the twelve probes.
    dealer.m_Calls.clear();
    actor.ProcessTree();
    // The actor offers room for 8 points, and the other four are dropped.
    EXPECT_EQ(dealer.m_Calls[0].probes.size(), 8u);
}

TEST(ActorTest, AnActorWithoutADealerFailsItsFirstStep)
{
    // An actor may be built without a dealer; the lack shows when it first steps.
    TestActor actor(nullptr);
    EXPECT_EQ(FailedAssertion([&] { actor.ProcessTree(); }), "pDealer != NULL");
}

TEST(ActorTest, APausedActorDoesNotStepAndKeepsItsDealer)
{
    SweepDealer dealer;
    SweepDealer other;
    TestActor actor(&dealer);
    // A pause of 3 skips two ticks, and the third one steps again.
    actor.SetPauseTime(3);
    actor.ProcessTree();
    actor.ProcessTree();
    EXPECT_TRUE(dealer.m_Calls.empty());
    // The message comes between the second and the third tick, before the actor steps again. It is
    // answered with 0, and the sweeps below still go to the first dealer.
    EXPECT_EQ(actor.OnReceive(&other, QX_MSG_SET_DEALER, 0, 0), 0);
    EXPECT_EQ(actor.GetDealer(), &dealer);
    actor.ProcessTree();
    EXPECT_EQ(dealer.m_Calls.size(), 4u);
}

TEST(ActorTest, TheFacingVectorIsSinZMinusCosZ)
{
    QXActorObj actor(nullptr, nullptr, 100);
    EXPECT_TRUE(VectorNear(actor.GetFacingVector(), ORVVector3(0, -1, 0)));
    for (float fZ : {0.0f, 1.5707964f, 3.1415927f, 1.0f, -2.5f}) {
        actor.SetFacing(fZ);
        EXPECT_TRUE(VectorNear(actor.GetFacingVector(), ORVVector3(std::sin(fZ), -std::cos(fZ), 0)));
        EXPECT_EQ(actor.GetVisualRotation(), ORVVector3(0, 0, fZ));
    }
    actor.SetFacing(0);
    // One turn is 0.1 radians: ten of them give 1.0, and one back gives 0.9. The tolerance allows
    // for the rounding of repeated float sums.
    for (int i = 0; i < 10; ++i)
        actor.TurnPlus();
    EXPECT_NEAR(actor.GetAngles().z, 1.0f, 1e-5f);
    actor.TurnMinus();
    EXPECT_NEAR(actor.GetAngles().z, 0.9f, 1e-5f);
    // Pitch about X turns the facing up out of the ground plane.
    actor.SetFacing(0);
    // With no turn about Z, a pitch of 0.5 splits the unit vector into y = -cos(0.5), about
    // -0.878, and z = -sin(0.5), about -0.479.
    actor.SetAngleX(0.5f);
    EXPECT_TRUE(VectorNear(actor.GetFacingVector(), ORVVector3(0, -std::cos(0.5f), -std::sin(0.5f))));
}

TEST(ActorTest, LookAtTurnsTowardAnyHorizontalOffset)
{
    struct Case {
        float fX, fY;
        float fAngle;
    };
    // The expected angles follow from the facing (sin z, -cos z) and lie from 0 up to 2 pi. An
    // offset of (-3, 0) needs sin z = -1 and is given as 3 pi / 2, not as -pi / 2.
    const float kPi = 3.14159265f;
    const Case cases[] = {
        {1, 1, 3 * kPi / 4}, {-1, 1, 5 * kPi / 4}, {1, -1, kPi / 4},     {0, 5, kPi},
        {0, -5, 0},          {3, 0, kPi / 2},      {-3, 0, 3 * kPi / 2}, {0.001f, 0, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.fX << ", " << c.fY);
        QXActorObj actor(nullptr, nullptr, 100);
        actor.SetLocation(10, 20, 0);
        // None of the expected angles is 0.3, so a call that did nothing would fail.
        actor.SetFacing(0.3f);
        // LookAt takes a point and FaceDirection an offset; the same offset must give the same
        // angle, and the heights 7 and -4 must not count.
        actor.LookAt(10 + c.fX, 20 + c.fY, 7);
        EXPECT_NEAR(actor.GetAngles().z, c.fAngle, 1e-5f);
        actor.SetFacing(0.3f);
        actor.FaceDirection(c.fX, c.fY, -4);
        EXPECT_NEAR(actor.GetAngles().z, c.fAngle, 1e-5f);
    }
}

TEST(ActorTest, APointStraightAboveOrAZeroDirectionLeavesTheFacing)
{
    QXActorObj actor(nullptr, nullptr, 100);
    actor.SetLocation(1, 2, 3);
    actor.SetFacing(0.7f);
    actor.LookAt(1, 2, 50);
    EXPECT_EQ(actor.GetAngles().z, 0.7f);
    // An offset of 0.00005 on each axis counts as none, while the 0.001 of the test above still
    // turns the actor.
    actor.LookAt(1.00005f, 2.00005f, 0);
    EXPECT_EQ(actor.GetAngles().z, 0.7f);
    actor.FaceDirection(0, 0, 1);
    EXPECT_EQ(actor.GetAngles().z, 0.7f);
    // Scaling a zero offset to unit length would be 0 / 0, and the NaN would stay in the facing.
    EXPECT_FALSE(std::isnan(actor.GetFacingVector().x));
}

TEST(ActorTest, LookAtActorFacesTheOtherActor)
{
    QXActorObj actor(nullptr, nullptr, 100);
    QXActorObj other(nullptr, nullptr, 100);
    other.SetLocation(-4, 0, 9);
    actor.LookAtActor(&other);
    // The actor stands at the origin, so the offset is (-4, 0), and the other's height of 9 does
    // not count.
    EXPECT_NEAR(actor.GetAngles().z, 3 * 3.14159265f / 2, 1e-5f);
    EXPECT_EQ(FailedAssertion([&] { actor.LookAtActor(nullptr); }), "a_pActor != NULL");
}

TEST(ActorTest, DrivingSetsTheDriveVectorButTheBaseStepDoesNotMove)
{
    SweepDealer dealer;
    TestActor actor(&dealer);
    // Without this the step below would make the actor fall, and the location would no longer show
    // that the drive has no effect.
    actor.DisableGravity();
    actor.SetFacing(1.5707964f);
    actor.MoveForward();
    EXPECT_TRUE(VectorNear(actor.GetDrive(), ORVVector3(3, 0, 0)));
    // The move calls set the drive and do not add to it: backward after forward gives -3, not 0.
    // AddDrive does add, which gives (-2, 1, 1).
    actor.MoveBackward();
    EXPECT_TRUE(VectorNear(actor.GetDrive(), ORVVector3(-3, 0, 0)));
    actor.AddDrive(1, 1, 1);
    EXPECT_TRUE(VectorNear(actor.GetDrive(), ORVVector3(-2, 1, 1)));
    actor.ProcessTree();
    EXPECT_EQ(actor.GetLocation(), ORVVector3(0, 0, 0));
    actor.MoveLocation(10, 0, -20);
    // MoveLocation acts at once and scales by the 0.03 of a step: 10 becomes 0.3 and -20 becomes
    // -0.6.
    EXPECT_TRUE(VectorNear(actor.GetLocation(), ORVVector3(0.3f, 0, -0.6f)));
}

TEST(ActorTest, TransformHandsTheLocationAndAnglesToTheVisualObject)
{
    QXActorObj actor(nullptr, nullptr, 100);
    // A different order is set first, so the ZXY below must come from the actor's own transform.
    actor.GetVObject()->SetRotationOrder(QXROT_XYZ);
    actor.SetLocation(4, 5, 6);
    actor.SetFacing(0.5f);
    EXPECT_EQ(actor.GetVisualPosition(), ORVVector3(4, 5, 6));
    EXPECT_EQ(actor.GetWorldPos(), ORVVector3(4, 5, 6));
    EXPECT_EQ(actor.GetVObject()->GetRotationOrder(), QXROT_ZXY);
    EXPECT_EQ(actor.IsShown(), 1);
    // The hiding shows at once, without a step in between.
    actor.SetHideTime(-1);
    EXPECT_EQ(actor.IsShown(), 0);
}

}  // namespace
