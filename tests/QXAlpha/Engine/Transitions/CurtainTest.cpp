// Fade curtains: the full-screen panel in the colour table's corners, its alpha tick by tick,
// the done flag, Play's way back and the panel's removal.
#include <gtest/gtest.h>

#include <vector>

#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "tests/QXAlpha/Engine/Transitions/TransitionTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/QueuedDraws.h"

namespace {

using CurtainTest = TransitionTest;

// Panels under the curtain's visual container.
int Panels(const QXFadeCurtain& a_rCurtain)
{
    // Counting by ID among the children shows a replaced panel that was left in the tree, which
    // GetPanel alone would not reveal.
    int nPanels = 0;
    for (QXGameObj2* p = a_rCurtain.GetVObject()->m_pChildHead; p != nullptr; p = p->m_pNext)
        nPanels += p->m_ID == QXOID_FADE_PANEL ? 1 : 0;
    return nPanels;
}

// The alpha after each of a_nTicks ticks.
template <class Tick>
std::vector<int> Alphas(const QXFadeCurtain& a_rCurtain, int a_nTicks, Tick&& a_Tick)
{
    // A missing panel is recorded as -1, a value no alpha can have, so the tick that deletes the
    // panel shows up in the list.
    std::vector<int> alphas;
    for (int i = 0; i < a_nTicks; ++i) {
        a_Tick();
        alphas.push_back(a_rCurtain.GetPanel() != nullptr ? static_cast<int>(a_rCurtain.GetPanel()->m_nAlphaPercent)
                                                          : -1);
    }
    return alphas;
}

// The start value itself is left out: Ramp(100, -2, 50) runs from 98 down to 0, matching Alphas,
// which reads after each tick.
std::vector<int> Ramp(int a_nFrom, int a_nStep, int a_nCount)
{
    std::vector<int> values;
    for (int i = 1; i <= a_nCount; ++i)
        values.push_back(a_nFrom + a_nStep * i);
    return values;
}

// Before Start the curtain has no panel and is not done, and its mover stands outside the object
// tree, with neither parent nor dealer.
TEST_F(CurtainTest, StartBuildsAFullScreenPanelInTheTablesCorners)
{
    auto* pCurtain = new QXFadeInCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    EXPECT_EQ(pCurtain->GetPanel(), nullptr);
    EXPECT_EQ(pCurtain->GetState(), QXWND_DISABLED);
    EXPECT_EQ(pCurtain->IsDone(), 0);
    EXPECT_EQ(pCurtain->GetMover()->m_ID, QXOID_TRANSITION_MOVER);
    EXPECT_EQ(pCurtain->GetMover()->m_pParent, nullptr);
    EXPECT_EQ(pCurtain->GetMover()->GetDealer(), nullptr);

    // The arguments are blend, goal alpha, colour table, frames and acceleration. A fade-in begins
    // at alpha 100 and moves towards the goal, here 0.
    pCurtain->Start(5, 0, 8, 50, 0);
    const QXVBoxObj* pPanel = pCurtain->GetPanel();
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->m_ID, 326);
    EXPECT_EQ(pPanel->m_pParent, pCurtain->GetVObject());
    EXPECT_EQ(pPanel->m_nBlend, 5u);
    EXPECT_EQ(pPanel->m_nAlphaPercent, 100u);
    // The panel begins one unit outside the origin, so the screen's edge pixels are covered as
    // well.
    EXPECT_EQ(pPanel->m_vCorner0, ORVVector3(-1, -1, 0));
    EXPECT_EQ(pPanel->m_vCorner1, ORVVector3(321, 241, 0));
    // Vertices (x0, y0), (x0, y1), (x1, y0), (x1, y1) take entries 0, 2, 1, 3.
    const int order[4] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const QXColorVertex& v = pPanel->GetVertices()[i];
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(v.Color[c], kCorner[order[i]][c]) << "vertex " << i << " colour " << c;
    }
    EXPECT_EQ(pCurtain->GetPhase(), QXFADE_STARTED);
    EXPECT_EQ(pCurtain->GetGoal(), 0);
    EXPECT_EQ(pCurtain->GetFrames(), 50);
    EXPECT_EQ(pCurtain->GetMover()->GetGoal(), ORVVector3(0, 0, 0));
    // The alpha travels in the mover's x component; y and z stay 0.
    EXPECT_EQ(pCurtain->GetMover()->GetValue(), ORVVector3(100, 0, 0));

    // A second Start replaces the panel.
    pCurtain->Start(3, 40, 8, 10, 0);
    EXPECT_EQ(Panels(*pCurtain), 1);
    EXPECT_EQ(pCurtain->GetPanel()->m_nBlend, 3u);
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 100u);
}

TEST_F(CurtainTest, FadeInOverFiftyTicksShowsEveryStepAndIsDoneWhenTheMoverIsFoundStopped)
{
    auto* pCurtain = new QXFadeInCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    pCurtain->Start(3, 0, 8, 50, 0);
    // Left disabled, it holds its alpha.
    EXPECT_EQ(Alphas(*pCurtain, 3, [&] { Tick(); }), std::vector<int>(3, 100));
    EXPECT_EQ(pCurtain->GetMover()->GetValue(), ORVVector3(100, 0, 0));

    // Ending the disable countdown is what lets the fade run. From here each tick takes 100 / 50 =
    // 2 off the alpha.
    pCurtain->SetDisableTime(0);
    std::vector<int> alphas;
    for (int i = 0; i < 50; ++i) {
        Tick();
        alphas.push_back(static_cast<int>(pCurtain->GetPanel()->m_nAlphaPercent));
        EXPECT_EQ(pCurtain->IsDone(), 0) << "tick " << i + 1;
    }
    EXPECT_EQ(alphas, Ramp(100, -2, 50));
    EXPECT_EQ(pCurtain->GetPhase(), QXFADE_STARTED);
    // The alpha reaches its goal on tick 50, but the done flag follows one tick later. Code that
    // waits for IsDone therefore sees the final alpha for one tick first.
    Tick();
    EXPECT_EQ(pCurtain->IsDone(), 1) << "tick 51 finds the mover stopped";
    EXPECT_EQ(pCurtain->GetPhase(), QXFADE_HELD);
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 0u);
    Tick();
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 0u) << "the panel stays";
    EXPECT_EQ(Panels(*pCurtain), 1);
}

TEST_F(CurtainTest, FadeOutPlayBringsTheAlphaBackAndDeletesThePanel)
{
    auto* pCurtain = new QXFadeOutCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    pCurtain->Start(3, 100, 8, 30, 0);
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 0u) << "starts transparent";
    pCurtain->SetDisableTime(0);
    // 30 ticks of movement and one more that finds the mover stopped.
    for (int i = 0; i < 31; ++i)
        Tick();
    ASSERT_EQ(pCurtain->IsDone(), 1);
    ASSERT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 100u);

    // Play leads back from 100 to 0 in 20 frames, 5 a tick. Its own tick gives 95, the next 19
    // give 90 down to 0, and the one after that sets the done flag and deletes the panel.
    pCurtain->Play(20, 0);
    EXPECT_EQ(pCurtain->IsDone(), 0);
    EXPECT_EQ(pCurtain->GetPhase(), QXFADE_PLAYED);
    EXPECT_EQ(pCurtain->GetFrames(), 20);
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 95u) << "Play runs one tick itself on a running curtain";
    EXPECT_EQ(Alphas(*pCurtain, 19, [&] { Tick(); }), Ramp(95, -5, 19));
    EXPECT_EQ(pCurtain->IsDone(), 0);
    Tick();
    EXPECT_EQ(pCurtain->IsDone(), 1);
    EXPECT_EQ(pCurtain->GetPanel(), nullptr);
    EXPECT_EQ(Panels(*pCurtain), 0);
    Tick();
    EXPECT_EQ(pCurtain->IsDone(), 1);

    // Play needs a panel to work on, so after the panel's deletion it fails its assertion until
    // Start has built a new one.
    EXPECT_EQ(FailedAssertion([&] { pCurtain->Play(20, 0); }), "m_pBox2 != NULL");
    pCurtain->Start(3, 100, 8, 30, 0);
    EXPECT_EQ(Panels(*pCurtain), 1) << "a later Start builds a new panel";
    EXPECT_EQ(pCurtain->IsDone(), 0);
}

// Play starts from the current alpha, not from the goal. Four of ten ticks bring 100 down to 60;
// the way back is (100 - 60) / 4 = 10 a tick, with 70 already reached inside Play. The final -1 is
// the tick that deletes the panel.
TEST_F(CurtainTest, FadeInPlayReturnsToOpaqueFromWhereverTheAlphaStands)
{
    auto* pCurtain = new QXFadeInCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    pCurtain->Start(3, 0, 8, 10, 0);
    pCurtain->SetDisableTime(0);
    for (int i = 0; i < 4; ++i)
        Tick();
    ASSERT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 60u);
    // Played back half-way: from 60 to 100 in four ticks.
    pCurtain->Play(4, 0);
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 70u);
    EXPECT_EQ(Alphas(*pCurtain, 4, [&] { Tick(); }), (std::vector<int>{80, 90, 100, -1}));
    EXPECT_EQ(pCurtain->IsDone(), 1);
}

// The speed starts at 100 / 50 = 2 and grows before each move: 100 - 3 = 97, 97 - 4 = 93, 93 - 5 =
// 88. Steps growing like this add up to 102 by the twelfth tick, so the last one has to be cut
// short to end on 0.
TEST_F(CurtainTest, AcceleratedFadeLandsOnItsGoal)
{
    auto* pCurtain = new QXFadeInCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    pCurtain->Start(3, 0, 8, 50, 1);
    EXPECT_EQ(pCurtain->GetAcceleration(), 1.0f);
    pCurtain->SetDisableTime(0);
    // The step grows by one each tick: 3, 4, 5, ... after the speed of 2.
    EXPECT_EQ(Alphas(*pCurtain, 3, [&] { Tick(); }), (std::vector<int>{97, 93, 88}));
    // The three ticks run by Alphas are counted in. The limit of 50 makes a fade that does not
    // finish fail the test instead of looping forever.
    int nTicks = 3;
    while (pCurtain->IsDone() == 0 && nTicks < 50) {
        Tick();
        ++nTicks;
    }
    EXPECT_EQ(pCurtain->IsDone(), 1);
    EXPECT_LT(nTicks, 50);
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 0u);
}

// Each tick adds 100 / 10 = 10. The two paused ticks are not made up afterwards, so the alpha goes
// on from 10 to 20.
TEST_F(CurtainTest, PausedCurtainHoldsItsAlpha)
{
    auto* pCurtain = new QXFadeOutCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    pCurtain->Start(3, 100, 8, 10, 0);
    pCurtain->SetDisableTime(0);
    Tick();
    pCurtain->SetPauseTime(-1);
    Tick();
    Tick();
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 10u);
    pCurtain->SetPauseTime(0);
    Tick();
    EXPECT_EQ(pCurtain->GetPanel()->m_nAlphaPercent, 20u);
}

// These constructors take Start's arguments ahead of the parent and the ID. Both fades move 70 in
// 7 frames, 10 a tick, from 100 towards 30 and from 0 towards 70. They still wait for the disable
// countdown, which is why it is ended before the tick.
TEST_F(CurtainTest, TheStartingConstructorsStartAtOnce)
{
    auto* pIn = new QXFadeInCurtain(4, 30, 8, 7, 0, m_pRoot.get(), QXOID_FADE_CURTAIN);
    auto* pOut = new QXFadeOutCurtain(6, 70, 8, 7, 0, m_pRoot.get(), QXOID_FADE_CURTAIN);
    ASSERT_NE(pIn->GetPanel(), nullptr);
    ASSERT_NE(pOut->GetPanel(), nullptr);
    EXPECT_EQ(pIn->GetPanel()->m_nAlphaPercent, 100u);
    EXPECT_EQ(pOut->GetPanel()->m_nAlphaPercent, 0u);
    EXPECT_EQ(pIn->GetPanel()->m_nBlend, 4u);
    EXPECT_EQ(pOut->GetPanel()->m_nBlend, 6u);
    EXPECT_EQ(pIn->GetGoal(), 30);
    EXPECT_EQ(pOut->GetGoal(), 70);
    pIn->SetDisableTime(0);
    pOut->SetDisableTime(0);
    Tick();
    EXPECT_EQ(pIn->GetPanel()->m_nAlphaPercent, 90u);
    EXPECT_EQ(pOut->GetPanel()->m_nAlphaPercent, 10u);
}

TEST_F(CurtainTest, ARunningCurtainDrawsInTheDisabledStateUnlessHidden)
{
    auto* pCurtain = new QXFadeInCurtain(m_pRoot.get(), QXOID_FADE_CURTAIN);
    pCurtain->Start(3, 0, 8, 10, 0);
    // The queue is reset first so that each call counts a single pass, and both groups that
    // QueuedDraws can return are added together.
    auto Draws = [&] {
        ResetRenderQueue();
        m_pRoot->TransformTree();
        m_pRoot->RenderTree();
        return QueuedDraws(false).size() + QueuedDraws(true).size();
    };
    EXPECT_EQ(Draws(), 0u) << "disabled countdown running: hidden";
    pCurtain->SetDisableTime(0);
    ASSERT_EQ(pCurtain->GetState(), QXWND_DISABLED);
    // No tick has run since the countdown ended, so the state is still disabled and the curtain
    // draws all the same.
    EXPECT_EQ(Draws(), 1u);
    pCurtain->SetHideTime(-1);
    EXPECT_EQ(Draws(), 0u);
    // Leaves no draws in the queue for whatever runs next.
    ResetRenderQueue();
}

}  // namespace
