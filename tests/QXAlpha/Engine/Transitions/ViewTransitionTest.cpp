// The encounter swing: the world view's rotation tick by tick, the reset that marks the world for
// a rebuild, and its one-shot sound, which may end and delete itself before the swing does.
#include <gtest/gtest.h>

#include <memory>

#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/Transitions/QXViewTransition.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "tests/QXAlpha/Engine/Transitions/TransitionTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

// In radians, a quarter turn halved about x (-pi/4) and a half turn about z (pi).
const ORVVector3 kGoal(-0.7853982f, 0.0f, 3.1415927f);

// Each test gets its own world behind the global g_pWorld. The tests then drive a swing under
// m_pRoot with Tick and read the result from the world's rotation.
class ViewTransitionTest : public TransitionTest {
protected:
    void SetUp() override
    {
        TransitionTest::SetUp();
        m_pWorld = std::make_unique<QXWorld>(320, 240, 45.0, 9.0, 20000.0);
        g_pWorld = m_pWorld.get();
    }
    void TearDown() override
    {
        // The tree goes first, while the world and the base fixture still stand: a swing left
        // running still has its sound, and it turns the world through g_pWorld.
        m_pRoot->DeleteChildren();
        g_pWorld = nullptr;
        m_pWorld.reset();
        TransitionTest::TearDown();
    }

    // Started and let run, as the field does it; its sound plays on until a test ends it.
    QXViewTransition* StartSwing()
    {
        auto* pSwing = new QXViewTransition(m_pRoot.get(), QXOID_ENCOUNTER_TRANSITION);
        StartAndPlay(*pSwing);
        // A new swing is disabled and ticks pass it by; time 0 lets the next tick run it.
        pSwing->SetDisableTime(0);
        return pSwing;
    }
    // The sound library takes new data only on a sample that is done.
    static void StartAndPlay(QXViewTransition& a_rSwing)
    {
        g_Fake.nSampleStatus = SMP_DONE;
        a_rSwing.Start();
        // Back to playing at once, or the one-shot would find its sample done at its first tick
        // and delete itself.
        g_Fake.nSampleStatus = SMP_PLAYING;
    }
    // The sounds under the swing's visual container.
    static int Sounds(const QXViewTransition& a_rSwing) { return a_rSwing.GetVObject()->m_nChild; }

    std::unique_ptr<QXWorld> m_pWorld;
};

TEST_F(ViewTransitionTest, TheSwingReachesItsGoalInTick24AndFinishesIn25)
{
    QXViewTransition* pSwing = StartSwing();
    // The mover starts at (0, 1, 0), not at the world's rest rotation, so the world's zero
    // rotation below shows that the mover's value has not reached it yet.
    EXPECT_EQ(pSwing->GetMover()->GetValue(), ORVVector3(0, 1, 0));
    EXPECT_EQ(m_pWorld->GetRotation(), ORVVector3(0, 0, 0)) << "Start's own tick ran while disabled";

    // About 3.39, the root of 0.62 + 1 + 9.87. After tick 1 the distance must be larger, which a
    // straight path to the goal would not give.
    const float fStartDistance = (kGoal - ORVVector3(0, 1, 0)).Length();
    for (int nTick = 1; nTick <= 23; ++nTick) {
        Tick();
        EXPECT_EQ(m_pWorld->GetRotation(), pSwing->GetMover()->GetValue()) << nTick;
        EXPECT_NE(m_pWorld->GetRotation(), kGoal) << nTick;
        if (nTick == 1) {
            EXPECT_GT((kGoal - m_pWorld->GetRotation()).Length(), fStartDistance) << "first away from the goal";
        }
    }
    Tick();
    EXPECT_EQ(m_pWorld->GetRotation(), kGoal) << "tick 24";
    // The mover stops in tick 24, but the swing is done only a tick later, so the goal rotation
    // stays for one frame.
    EXPECT_EQ(pSwing->GetMover()->IsActive(), 0);
    EXPECT_EQ(pSwing->IsDone(), 0);
    EXPECT_EQ(pSwing->IsFinished(), 0);

    // Clears the dirty flag, so that finding it set after tick 25 proves the reset itself marked
    // the world.
    m_pWorld->UpdateMatrix();
    ASSERT_EQ(m_pWorld->IsDirty(), 0);
    Tick();
    EXPECT_EQ(pSwing->IsDone(), 1) << "tick 25";
    EXPECT_EQ(pSwing->IsFinished(), 1);
    EXPECT_EQ(m_pWorld->GetRotation(), ORVVector3(0, 0, 0));
    EXPECT_EQ(m_pWorld->IsDirty(), 1) << "the rest rotation reaches the next frame";

    // Done, it leaves the world alone.
    m_pWorld->SetRotation(ORVVector3(1, 2, 3));
    Tick();
    EXPECT_EQ(m_pWorld->GetRotation(), ORVVector3(1, 2, 3));
}

TEST_F(ViewTransitionTest, EveryRunningTickMarksTheWorldDirty)
{
    StartSwing();
    for (int nTick = 1; nTick <= 24; ++nTick) {
        // Cleared before every tick; otherwise the flag left by an earlier tick would satisfy the
        // check.
        m_pWorld->UpdateMatrix();
        Tick();
        EXPECT_EQ(m_pWorld->IsDirty(), 1) << nTick;
    }
}

TEST_F(ViewTransitionTest, ADisabledSwingMovesNothing)
{
    auto* pSwing = new QXViewTransition(m_pRoot.get(), QXOID_ENCOUNTER_TRANSITION);
    // StartSwing is not used here because it also enables the swing. The 30 ticks are more than
    // the 25 a running swing needs.
    StartAndPlay(*pSwing);
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_EQ(m_pWorld->GetRotation(), ORVVector3(0, 0, 0));
    EXPECT_EQ(pSwing->GetMover()->GetValue(), ORVVector3(0, 1, 0));
    EXPECT_EQ(pSwing->IsDone(), 0);
}

TEST_F(ViewTransitionTest, ItsSoundPlaysFromStartAndIsRemovedAtTheEnd)
{
    QXViewTransition* pSwing = StartSwing();
    QXVSnd3OnceObj* pSound = pSwing->GetSound();
    ASSERT_NE(pSound, nullptr);
    EXPECT_EQ(pSound->m_ID, QXOID_SND3_ONCE);
    EXPECT_EQ(pSound->m_pParent, pSwing->GetVObject());
    EXPECT_EQ(pSound->m_pSndObj->nKey, QX_VIEW_TRANSITION_SOUND);
    EXPECT_EQ(pSound->GetLoopCount(), 1);
    EXPECT_EQ(pSound->GetAct(), -1);
    EXPECT_EQ(pSound->GetPlayState(), QXSND_PLAYING);
    for (int i = 0; i < 24; ++i)
        Tick();
    ASSERT_EQ(pSwing->GetSound(), pSound) << "still playing";
    EXPECT_EQ(pSound->GetPlayState(), QXSND_PLAYING);
    // Counted just before tick 25, so the difference of one belongs to the swing's end and not to
    // earlier calls.
    const size_t nStops = CountCalls("AIL_stop_3D_sample");
    Tick();
    EXPECT_EQ(pSwing->GetSound(), nullptr);
    EXPECT_EQ(Sounds(*pSwing), 0);
    EXPECT_EQ(CountCalls("AIL_stop_3D_sample"), nStops + 1) << "stopped on its way out";

    // Over, it can run again with a new sound.
    pSwing->SetDisableTime(-1);
    // Starting again works because the finished swing has let go of its sound, which Start
    // asserts.
    StartAndPlay(*pSwing);
    EXPECT_NE(pSwing->GetSound(), nullptr);
    EXPECT_EQ(Sounds(*pSwing), 1);
    EXPECT_EQ(pSwing->IsDone(), 0);
}

TEST_F(ViewTransitionTest, ASoundThatEndedFirstIsNotTouchedAgain)
{
    QXViewTransition* pSwing = StartSwing();
    for (int i = 0; i < 5; ++i)
        Tick();
    // The one-shot sees its sample done in the next tick and deletes itself, while the swing is
    // only at tick 6 of 25.
    g_Fake.nSampleStatus = SMP_DONE;
    Tick();
    EXPECT_EQ(Sounds(*pSwing), 0) << "the one-shot deleted itself";
    // GetSound already reads null here, yet Start still fails its assertion on m_pSound below: a
    // reference whose object is gone stays taken until the swing ends and resets it.
    EXPECT_EQ(pSwing->GetSound(), nullptr);
    // A second run may not start before this one ends, sound or no sound.
    EXPECT_EQ(FailedAssertion([&] { pSwing->Start(); }), "m_pSound == NULL");
    EXPECT_EQ(Sounds(*pSwing), 0);
    pSwing->SetDisableTime(0);
    while (pSwing->IsDone() == 0)
        Tick();
    EXPECT_EQ(m_pWorld->GetRotation(), ORVVector3(0, 0, 0));
}

TEST_F(ViewTransitionTest, ASecondStartWhileTheSoundPlaysFails)
{
    QXViewTransition* pSwing = StartSwing();
    Tick();
    EXPECT_EQ(FailedAssertion([&] { pSwing->Start(); }), "m_pSound == NULL");
    // Still one sound, so the assertion stops Start before it makes a second.
    EXPECT_EQ(Sounds(*pSwing), 1);
}

TEST_F(ViewTransitionTest, DeletingARunningSwingTakesItsSoundAlong)
{
    QXViewTransition* pSwing = StartSwing();
    Tick();
    const size_t nStops = CountCalls("AIL_stop_3D_sample");
    // The swing unlinks itself from the root when deleted, so the fixture's DeleteChildren does
    // not meet it again.
    delete pSwing;
    EXPECT_EQ(CountCalls("AIL_stop_3D_sample"), nStops + 1);
    EXPECT_EQ(m_pRoot->m_nChild, 0);
}

}  // namespace
