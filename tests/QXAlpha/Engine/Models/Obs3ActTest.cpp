// QXObs3 playing acts: key events at their frames, completions, loops, act changes and restarts,
// blends between acts.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "orvel/Queue/ORVRender.h"
#include "tests/QXAlpha/Engine/Models/ModelObjTestSupport.h"

namespace {

constexpr int kModel = 1;
constexpr int kAnim = 1;
constexpr int kOther = 2;

class Obs3ActTest : public ModelObjTest {
protected:
    void SetUp() override
    {
        ModelObjTest::SetUp();
        WriteAni(kAnim, SlideAni({0, 10, 20, 30}));
        WriteAni(kOther, SlideAni({100, 100}, 8));
        datagen::ModelFile file = CubeModel(1);
        datagen::ModelAct act = PlainAct(100, kAnim, 3, 4, 12);
        act.Events = {Event(0, 9, {10}), Event(1, 9, {11}), Event(2, 9, {12}), Event(-1, 9, {7})};
        file.Acts.push_back(act);
        file.Acts.push_back(PlainAct(200, kOther, 1, 8, 16));
        WriteModel(kModel, file);
        m_pModel = std::make_unique<QXObs3>(kModel, &m_Listener);
        m_Listener.pModel = m_pModel.get();
    }
    void TearDown() override
    {
        m_pModel.reset();
        ModelObjTest::TearDown();
    }

    // The x of vertex 0 after drawing the frame processed last under the identity.
    float DrawnX()
    {
        m_Orvel.orvMatrixMode(GL_MODELVIEW);
        m_Orvel.orvLoadIdentity();
        m_pModel->Draw();
        return Positions(m_pModel->Physique()->m_nVertexBuffer, 32)[0].x;
    }

    RecordingListener m_Listener;
    std::unique_ptr<QXObs3> m_pModel;
};

TEST_F(Obs3ActTest, KeysFireAtTheirFramesAndTheCompletionRisesAtTheLastFrame)
{
    m_pModel->SetAct(100);  // processes frame 0
    std::vector<int32_t> completions = {m_pModel->m_nLoopCount};
    for (int i = 1; i < 24; ++i) {
        m_pModel->ProcessAct();
        completions.push_back(m_pModel->m_nLoopCount);
    }
    std::vector<std::pair<uint32_t, int>> keys;
    for (const auto& e : m_Listener.Entries) {
        if (e.bStart == 0)
            keys.emplace_back(e.nFrame, e.nParam0);
    }
    const std::vector<std::pair<uint32_t, int>> expected = {{0, 10}, {4, 11}, {8, 12}, {0, 10}, {4, 11}, {8, 12}};
    EXPECT_EQ(keys, expected);
    // The count goes up on the tick that processes frame 10 (the counter becomes 11), once a pass.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(completions[i], i < 10 ? 0 : (i < 22 ? 1 : 2)) << i;
    EXPECT_EQ(m_pModel->m_nPrevFrame, 11);
}

TEST_F(Obs3ActTest, StartEventsGoToTheListenerOnceWithTheStartFlag)
{
    m_pModel->SetAct(100);
    ASSERT_FALSE(m_Listener.Entries.empty());
    EXPECT_EQ(m_Listener.Entries[0].nParam0, 7);
    EXPECT_EQ(m_Listener.Entries[0].bStart, 1);
    EXPECT_EQ(m_Listener.Entries[1].nParam0, 10);
    EXPECT_EQ(m_Listener.Entries[1].bStart, 0);
}

TEST_F(Obs3ActTest, SetActOfThePlayingActDoesNotRestartButRestartActDoes)
{
    m_pModel->SetAct(100);
    for (int i = 0; i < 5; ++i)
        m_pModel->ProcessAct();
    EXPECT_EQ(m_pModel->m_nFrame, 6u);
    const size_t nEvents = m_Listener.Entries.size();
    m_pModel->SetAct(100);
    EXPECT_EQ(m_pModel->m_nFrame, 6u);
    EXPECT_EQ(m_Listener.Entries.size(), nEvents);

    m_pModel->RestartAct(100);
    EXPECT_EQ(m_pModel->m_nFrame, 1u);
    EXPECT_EQ(m_pModel->m_nPrevFrame, 0);
    ASSERT_EQ(m_Listener.Entries.size(), nEvents + 2);
    EXPECT_EQ(m_Listener.Entries[nEvents].nParam0, 7);  // the start list again
    EXPECT_EQ(m_Listener.Entries[nEvents].bStart, 1);
    EXPECT_EQ(m_Listener.Entries[nEvents + 1].nParam0, 10);
}

TEST_F(Obs3ActTest, AHeldActStopsAtItsEndAndSetActStartsItAgain)
{
    m_pModel->m_bLoop = 0;
    m_pModel->SetAct(100);
    for (int i = 0; i < 20; ++i)
        m_pModel->ProcessAct();
    EXPECT_EQ(m_pModel->m_nFrame, 12u);
    EXPECT_EQ(m_pModel->m_nPrevFrame, 11);
    m_pModel->SetAct(100);
    EXPECT_EQ(m_pModel->m_nFrame, 1u);
}

TEST_F(Obs3ActTest, AModelThatNeverProcessedDrawsNothing)
{
    m_Orvel.orvMatrixMode(GL_MODELVIEW);
    m_Orvel.orvLoadIdentity();
    m_pModel->Draw();
    EXPECT_EQ(ORVGetQueuedRenderCount(false) + ORVGetQueuedRenderCount(true), 0u);
    m_pModel->SetAct(100);
    m_pModel->Draw();
    EXPECT_EQ(ORVGetQueuedRenderCount(false), 1u);
}

TEST_F(Obs3ActTest, PosesFollowTheKeysAndInterpolateBetweenThem)
{
    m_pModel->SetAct(100);
    EXPECT_FLOAT_EQ(DrawnX(), -1.0f);  // key 0: x 0
    m_pModel->ProcessAct();
    m_pModel->ProcessAct();
    EXPECT_NEAR(DrawnX(), -1.0f + 5.0f, 1e-4);  // frame 2: half way to key 1
    m_pModel->ProcessAct();
    m_pModel->ProcessAct();
    EXPECT_NEAR(DrawnX(), -1.0f + 10.0f, 1e-4);  // frame 4: key 1
}

// After a drawn pose, an act change fades from it over the blend length: eased by default,
// linearly over 35 ticks, at once with blending off.
TEST_F(Obs3ActTest, ActChangesBlendFromTheLastDrawnPose)
{
    struct Case {
        int nMode;  // 0 default, 1 linear, 2 off
        float fAfterOne;
    };
    const float fEased = std::pow(24.0f / 25.0f, 1.5f);
    for (const Case& c : {Case{0, fEased}, Case{1, 34.0f / 35.0f}, Case{2, 0.0f}}) {
        if (c.nMode == 0)
            QXObs3::SetDefaultBlend();
        else if (c.nMode == 1)
            QXObs3::SetLinearBlend();
        else
            QXObs3::EnableBlend(0);
        m_pModel.reset();
        m_pModel = std::make_unique<QXObs3>(kModel, &m_Listener);
        m_Listener.pModel = m_pModel.get();
        m_pModel->SetAct(100);
        EXPECT_FLOAT_EQ(DrawnX(), -1.0f);
        m_pModel->SetAct(200);  // x 100; the change's tick counts the blend down once
        const float x = DrawnX() + 1.0f;
        EXPECT_NEAR(x, 100.0f * (1.0f - c.fAfterOne), 1e-3) << c.nMode;
    }
}

// Switching blending off in the middle of a blend ends it instead of dividing by a zero length.
TEST_F(Obs3ActTest, BlendSwitchedOffMidwayEndsAtOnce)
{
    m_pModel->SetAct(100);
    DrawnX();
    m_pModel->SetAct(200);
    m_pModel->ProcessAct();
    QXObs3::EnableBlend(0);
    const float x = DrawnX();
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_FLOAT_EQ(x, 99.0f);
    EXPECT_EQ(m_pModel->Physique()->m_nBlendTick, 0);
}

}  // namespace
