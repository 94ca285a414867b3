// The active field objects: the treasure box and the wandering character with its strolls, its
// stops and its turns.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "QXAlpha/Field/Actors/QXFObj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Engine/Actors/ObserverTestSupport.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Ticks a treasure box and wandering characters and checks their position, heading, act and mover.
// The fixture adds a root object to the field stage; MakeChr hangs a placed character under that
// root, and Run ticks the whole tree. When a stroll starts is left to chance, so the tests either
// check rules that hold on each tick or wait, with a limit, for the walk to begin.
constexpr float kPi = std::numbers::pi_v<float>;

class ActiveObjTest : public FieldStageTest {
protected:
    void SetUp() override
    {
        FieldStageTest::SetUp();
        m_pRoot = std::make_unique<QXGameObj2>(nullptr, 9);
        // A fixed seed gives the same strolls on each run, so the counts of strolls and walking
        // ticks cannot vary.
        SeedRand(1234);
    }
    void TearDown() override
    {
        // The tree is dropped before the base class takes down the stage it was built on.
        m_pRoot.reset();
        FieldStageTest::TearDown();
    }
    QXFActiveChr& MakeChr(float a_fRadius, const ORVVector3& a_rHome)
    {
        auto* pChr = new QXFActiveChr(7, kFigureModel, nullptr, m_pRoot.get(), QXOID_FNPC);
        // Place gives the character its mover, without which Process fails its assertion.
        pChr->Place(a_fRadius, a_rHome.x, a_rHome.y, a_rHome.z, 0, 0, 0);
        return *pChr;
    }
    void Run(int a_nTicks)
    {
        for (int i = 0; i < a_nTicks; ++i)
            m_pRoot->ProcessTree();
    }

    std::unique_ptr<QXGameObj2> m_pRoot;
};

TEST_F(ActiveObjTest, ATreasureBoxLoopsItsModelAndIsPlacedWhereItsRecordSays)
{
    QXFActiveObj box(5, kFigureModel, nullptr, nullptr, QXOID_FBOXOBJ);
    EXPECT_EQ(box.m_nObjID, 5);
    EXPECT_EQ(box.m_fPlayerDist, 100000.0f);
    ASSERT_NE(box.m_pVObj, nullptr);
    EXPECT_EQ(box.m_pVObj->m_ID, QXOID_VOBS3_COUNT);
    EXPECT_EQ(box.m_pVObj->m_nLoopLimit, -1);
    EXPECT_EQ(box.m_pVObj->GetAct(), 0);
    EXPECT_EQ(box.m_pVObj->m_pParent, box.GetVObject());
    EXPECT_EQ(box.m_pVObj->m_pObs3->m_pObs3Obj->nKey, kFigureModel);
    box.Place(1, 2, 3, 0, 0, kPi);
    EXPECT_EQ(box.GetVisualPosition(), ORVVector3(1, 2, 3));
    EXPECT_EQ(box.GetVisualRotation(), ORVVector3(0, 0, kPi));
    // Place alone brings the world position and the matrix up to date; the test calls no transform
    // itself.
    EXPECT_EQ(box.GetWorldPos(), ORVVector3(1, 2, 3)) << "transformed";
    EXPECT_EQ(box.GetVObject()->GetMatrix().m[12], 1.0f);
    // Repeating without end: never done, however often the act has run.
    for (int i = 0; i < 3 * kActLength; ++i)
        box.ProcessTree();
    EXPECT_GE(box.m_pVObj->m_pObs3->m_nLoopCount, 2);
    EXPECT_EQ(box.m_pVObj->IsDone(), 0);
}

TEST_F(ActiveObjTest, AWanderingCharacterStartsStandingAtHome)
{
    QXFActiveChr& chr = MakeChr(30, {10, 20, 5});
    EXPECT_EQ(chr.m_nObjID, 7);
    EXPECT_EQ(chr.m_fPlayerDist, 100000.0f);
    EXPECT_EQ(chr.IsWandering(), 1);
    EXPECT_EQ(chr.GetModel()->GetAct(), 100);
    EXPECT_EQ(chr.GetModel()->m_pObs3->m_pObs3Obj->nKey, kFigureModel);
    // The shadow: model 198, act 0, 1.5 up, in the container with the model.
    ASSERT_EQ(chr.GetVObject()->m_nChild, 2);
    auto* pShadow = dynamic_cast<QXVObs3Obj*>(chr.GetVObject()->m_pChildHead);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(pShadow->m_pObs3->m_pObs3Obj->nKey, kShadowModel);
    EXPECT_EQ(pShadow->GetAct(), 0);
    EXPECT_EQ(pShadow->GetPosition(), ORVVector3(0, 0, 1.5f));
    // Placed at home with a mover resting there, outside the tree.
    EXPECT_EQ(chr.GetVisualPosition(), ORVVector3(10, 20, 5));
    EXPECT_EQ(chr.GetHome(), ORVVector3(10, 20, 5));
    EXPECT_EQ(chr.GetRadius(), 30.0f);
    ASSERT_NE(chr.GetMover(), nullptr);
    EXPECT_EQ(chr.GetMover()->IsActive(), 0);
    EXPECT_EQ(chr.GetMover()->GetValue(), ORVVector3(10, 20, 5));
    // Without a parent the mover is not reached by the root's ProcessTree, so the character's own
    // tick has to advance it.
    EXPECT_EQ(chr.GetMover()->m_pParent, nullptr);
}

TEST_F(ActiveObjTest, UnplacedItHasNoMoverToStrollWith)
{
    QXFActiveChr chr(7, kFigureModel, nullptr, nullptr, QXOID_FNPC);
    // The comparison is with the source text of the failed condition, so rewording that assertion
    // in the engine breaks this test.
    EXPECT_EQ(FailedAssertion([&] { chr.Process(); }), "m_pMover != NULL");
}

TEST_F(ActiveObjTest, StrollsStayWithinTheRadiusOfHomeAtWalkingSpeed)
{
    const ORVVector3 vHome(100, -50, 7);
    QXFActiveChr& chr = MakeChr(40, vHome);
    ORVVector3 vLast = chr.GetVisualPosition();
    int nWalking = 0;
    int nStrolls = 0;
    bool bWasWalking = false;
    for (int i = 0; i < 3000; ++i) {
        Run(1);
        const ORVVector3 v = chr.GetVisualPosition();
        // The radius limits x and y one by one: a spot in the corner of the square, about 56.6
        // from home, would pass as well.
        EXPECT_LE(std::fabs(v.x - vHome.x), 40.0f);
        EXPECT_LE(std::fabs(v.y - vHome.y), 40.0f);
        EXPECT_EQ(v.z, vHome.z);
        // 0.9 is the longest step of a tick; the small addition takes up float rounding.
        EXPECT_LE((v - vLast).Length(), 0.9f + 1e-4f);
        const bool bWalking = chr.GetMover()->IsActive() != 0;
        if (bWalking) {
            ++nWalking;
            EXPECT_EQ(chr.GetModel()->GetAct(), 101);
        } else if (!bWasWalking) {
            // The tick a walk ends it still shows act 101; the next resting tick stands.
            EXPECT_EQ(chr.GetModel()->GetAct(), 100);
        }
        // A stroll is counted on the change from resting to walking, not on each tick of it.
        if (bWalking && !bWasWalking)
            ++nStrolls;
        bWasWalking = bWalking;
        vLast = v;
    }
    // One chance in 40 a resting tick: many strolls, each some ticks long.
    EXPECT_GT(nStrolls, 20);
    EXPECT_GT(nWalking, 500);
}

TEST_F(ActiveObjTest, WithRadiusZeroItKeepsHome)
{
    const ORVVector3 vHome(5, 5, 0);
    QXFActiveChr& chr = MakeChr(0, vHome);
    for (int i = 0; i < 400; ++i) {
        Run(1);
        // With radius 0 the only goal is home itself, so no walk starts while the character stands
        // there.
        EXPECT_EQ(chr.GetVisualPosition(), vHome);
        EXPECT_EQ(chr.GetModel()->GetAct(), 100);
    }
    // Put elsewhere, it turns toward home and walks there.
    chr.SetVisualPosition(5, -15, 0);
    int nTicks = 0;
    // The start of the walk is random. The limit of 1000 ticks makes a character that stays put
    // fail the assertion below instead of hanging the test.
    while (chr.GetModel()->GetAct() != 101 && nTicks++ < 1000)
        Run(1);
    ASSERT_EQ(chr.GetModel()->GetAct(), 101);
    EXPECT_NEAR(chr.GetVisualRotation().z, kPi, 1e-5f) << "home lies to the +y";
    // Home is 20 away. At 0.9 a tick, 22 ticks cover 19.8 and the 23rd arrives, which leaves some
    // resting ticks for the act to go back to 100.
    Run(30);
    EXPECT_EQ(chr.GetVisualPosition(), vHome);
    EXPECT_EQ(chr.GetModel()->GetAct(), 100);
}

TEST_F(ActiveObjTest, StopAndPlayDoesNotRestartActOneHundred)
{
    QXFActiveChr& chr = MakeChr(0, {0, 0, 0});
    Run(3);
    QXObs3& model = *chr.GetModel()->m_pObs3;
    ASSERT_EQ(model.GetAct(), 100);
    const uint32_t nFrame = model.m_nFrame;
    // The ticks before this have moved the frame on, so a restart of the act would show as a
    // changed m_nFrame.
    EXPECT_GT(nFrame, 0u);
    chr.StopAndPlay(100);
    EXPECT_EQ(chr.IsWandering(), 0);
    EXPECT_EQ(model.m_nFrame, nFrame);
    // Any other act plays from its start (its first frame runs at once).
    chr.StopAndPlay(kActWave);
    EXPECT_EQ(model.GetAct(), kActWave);
    EXPECT_EQ(model.m_nFrame, 1u);
}

// Asked for the act it plays, the character plays on; asked for another, it plays that from its
// start.
TEST_F(ActiveObjTest, StopAndPlayLetsTheActItPlaysGoOn)
{
    QXFActiveChr& chr = MakeChr(0, {0, 0, 0});
    QXObs3& model = *chr.GetModel()->m_pObs3;
    chr.StopAndPlay(kActWave);
    Run(3);
    // StopAndPlay runs the first frame itself, which gives 1, and the three ticks bring it to 4.
    ASSERT_EQ(model.m_nFrame, 4u);
    chr.StopAndPlay(kActWave);
    EXPECT_EQ(model.GetAct(), kActWave);
    EXPECT_EQ(model.m_nFrame, 4u) << "not restarted";
    chr.StopAndPlay(kActBow);
    EXPECT_EQ(model.GetAct(), kActBow);
    EXPECT_EQ(model.m_nFrame, 1u);
}

TEST_F(ActiveObjTest, AStopCutsTheStrollShortAndResumeStrollsOnFromThere)
{
    QXFActiveChr& chr = MakeChr(40, {0, 0, 0});
    int nTicks = 0;
    while (chr.GetMover()->IsActive() == 0 && nTicks++ < 1000)
        Run(1);
    // A very near goal would be reached by now; the assertion that follows makes sure there is
    // still a stroll to cut.
    Run(2);
    ASSERT_EQ(chr.GetMover()->IsActive(), 1);
    chr.StopAndPlay(kActBow);
    const ORVVector3 vStopped = chr.GetVisualPosition();
    Run(20);
    EXPECT_EQ(chr.GetVisualPosition(), vStopped);
    EXPECT_EQ(chr.GetModel()->GetAct(), kActBow);
    // Had the old goal been kept, the character would walk on to it after Resume.
    EXPECT_EQ(chr.GetMover()->GetGoal(), vStopped) << "the goal follows the character";
    chr.Resume();
    EXPECT_EQ(chr.IsWandering(), 1);
    Run(1);
    EXPECT_EQ(chr.GetVisualPosition(), vStopped) << "the cut stroll ends where it stands";
    EXPECT_EQ(chr.GetMover()->IsActive(), 0);
}

TEST_F(ActiveObjTest, TurnAwayWalksOneRadiusTheOtherWay)
{
    QXFActiveChr& chr = MakeChr(9, {0, 0, 0});
    chr.StopAndPlay(kActBow);
    // Heading 0 faces -y, so the half turn faces +y and the goal is one radius from the origin, at
    // (0, 9, 0). TurnAway also ends the stop, without a call to Resume.
    chr.TurnAway();
    EXPECT_EQ(chr.IsWandering(), 1);
    EXPECT_FLOAT_EQ(chr.GetVisualRotation().z, kPi);
    EXPECT_EQ(chr.GetModel()->GetAct(), 101);
    EXPECT_TRUE(VectorNear(chr.GetMover()->GetGoal(), ORVVector3(0, 9, 0)));
    // Nine units at 0.9 a tick take exactly these ten ticks.
    Run(10);
    EXPECT_TRUE(VectorNear(chr.GetVisualPosition(), ORVVector3(0, 9, 0)));

    // Facing east (heading -pi/2 seen the stroll's way), away is west.
    chr.SetVisualPosition(0, 0, 0);
    // Heading pi/2 looks toward +x, so the way back leads to (-9, 0, 0).
    chr.SetVisualRotation(0, 0, kPi / 2);
    chr.TurnAway();
    EXPECT_TRUE(VectorNear(chr.GetMover()->GetGoal(), ORVVector3(-9, 0, 0)));
}

TEST_F(ActiveObjTest, FaceTowardTurnsToAPointSeenFromAbove)
{
    QXFActiveChr& chr = MakeChr(0, {10, 10, 0});
    struct Case {
        ORVVector3 vPoint;
        float fHeading;
    };
    // The points lie around the character at (10, 10): (20, 10) is toward +x and gives pi/2. The
    // order matters, because the last case expects the heading that the case before it left.
    const Case cases[] = {
        {{10, 0, 0}, 0},        {{20, 10, 0}, kPi / 2},   {{10, 20, 0}, kPi},
        {{0, 10, 0}, -kPi / 2}, {{10, 10, 50}, -kPi / 2},  // straight above: unchanged
    };
    for (const Case& c : cases) {
        chr.FaceToward(c.vPoint.x, c.vPoint.y, c.vPoint.z);
        EXPECT_NEAR(chr.GetVisualRotation().z, c.fHeading, 1e-5f) << c.vPoint.x << " " << c.vPoint.y;
    }
    EXPECT_NEAR(chr.GetVObject()->GetRotation().z, -kPi / 2, 1e-5f) << "transformed";
}

TEST_F(ActiveObjTest, APlainFieldObjectIsARuleObjectOfItsDealer)
{
    // Declared first, so that it outlives obj, which keeps its address.
    QXGameObj2 dealer(nullptr, 1);
    QXFObj obj(&dealer, m_pRoot.get(), 30);
    EXPECT_EQ(obj.GetDealer(), &dealer);
    EXPECT_EQ(obj.m_pParent, m_pRoot.get());
    QXFObj orphan(nullptr, 31);
    EXPECT_EQ(orphan.GetDealer(), nullptr);
}

}  // namespace
