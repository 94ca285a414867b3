// The threaded-loading test's cycle on the recording renderer: requests queued for the loader
// thread, taken once all are read, given back, and queued again.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Test/QXTest1.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Test/TestJobsSupport.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/RecordingOrvel.h"
#include "tests/support/WaitFor.h"

namespace {

class LoadCycleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteTestJobFiles();
        m_pWorld = std::make_unique<TitleWorld>(&m_Orvel);
        m_pJob = std::make_unique<QXTest1>();
        m_hJob = g_JobManager.AddJob(33, m_pJob.get());
        m_pJob->Init(0);
    }
    void TearDown() override
    {
        m_pJob->End();
        g_JobManager.RemoveJob(m_hJob);
        m_pJob.reset();
        m_pWorld.reset();
    }

    // Steps the cycle until it leaves step 1 (a bounded wait): the loader thread reads the files
    // meanwhile.
    bool StepUntilTaken()
    {
        WaitFor([&] {
            m_pJob->StepLoadCycle();
            return m_pJob->GetLoadStep() != QXLS_TAKE;
        });
        return m_pJob->GetLoadStep() == QXLS_RELEASE;
    }

    RecordingOrvel m_Orvel;
    std::unique_ptr<TitleWorld> m_pWorld;
    std::unique_ptr<QXTest1> m_pJob;
    QXJob* m_hJob = nullptr;
};

TEST_F(LoadCycleTest, StepsZeroOneTwoZeroTakingWhatTheLoaderReadAndGivingItBack)
{
    const uint32_t nTextures = g_pOM->ObjSlotTexture()->GetUsedCount();
    for (int nRound = 0; nRound < 2; ++nRound) {
        SCOPED_TRACE(nRound);
        ASSERT_EQ(m_pJob->GetLoadStep(), QXLS_REQUEST);
        m_pJob->StepLoadCycle();
        ASSERT_EQ(m_pJob->GetLoadStep(), QXLS_TAKE);
        // All three asked of the loader thread, none taken yet.
        EXPECT_NE(g_pOM->FindRequest(QXKIND_BGM, QX_TEST1_MUSIC), -1);
        EXPECT_NE(g_pOM->FindRequest(QXKIND_IMAGE, QX_TEST1_PICTURES[0]), -1);
        EXPECT_NE(g_pOM->FindRequest(QXKIND_IMAGE, QX_TEST1_PICTURES[1]), -1);
        EXPECT_EQ(m_pJob->GetPicture(0), nullptr);

        const size_t nUploads = m_Orvel.CallsOf("orvTexImage2D").size();
        ASSERT_TRUE(StepUntilTaken());
        ASSERT_NE(m_pJob->GetPicture(0), nullptr);
        ASSERT_NE(m_pJob->GetPicture(1), nullptr);
        ASSERT_NE(m_pJob->GetMusic(), nullptr);
        EXPECT_EQ(m_pJob->GetPicture(0)->nKey, QX_TEST1_PICTURES[0]);
        EXPECT_EQ(m_pJob->GetPicture(1)->nKey, QX_TEST1_PICTURES[1]);
        EXPECT_EQ(m_pJob->GetMusic()->nKey, QX_TEST1_MUSIC);
        EXPECT_GT(m_pJob->GetMusic()->nDataLength, 0);
        // Both textures are the request picture, uploaded at its size.
        const std::vector<std::string> uploads = m_Orvel.CallsOf("orvTexImage2D");
        ASSERT_EQ(uploads.size(), nUploads + 2);
        EXPECT_NE(uploads.back().find(", 32, 32, 0,"), std::string::npos) << uploads.back();
        EXPECT_EQ(g_pOM->ObjSlotTexture()->GetUsedCount(), nTextures + 2);
        EXPECT_EQ(g_pOM->ObjSlotBGM()->GetUsedCount(), 1u);

        m_pJob->StepLoadCycle();
        EXPECT_EQ(m_pJob->GetLoadStep(), QXLS_REQUEST);
        EXPECT_EQ(m_pJob->GetPicture(0), nullptr);
        EXPECT_EQ(m_pJob->GetMusic(), nullptr);
        EXPECT_EQ(g_pOM->ObjSlotTexture()->GetUsedCount(), nTextures);
        EXPECT_EQ(g_pOM->ObjSlotBGM()->GetUsedCount(), 0u);
    }
}

TEST_F(LoadCycleTest, EndingWhileHoldingGivesTheLoadedBack)
{
    const uint32_t nTextures = g_pOM->ObjSlotTexture()->GetUsedCount();
    m_pJob->StepLoadCycle();
    ASSERT_TRUE(StepUntilTaken());
    m_pJob->End();
    EXPECT_EQ(g_pOM->ObjSlotTexture()->GetUsedCount(), nTextures);
    EXPECT_EQ(g_pOM->ObjSlotBGM()->GetUsedCount(), 0u);
}

// A frame shows the step the cycle reached and the rate, untextured and unlit: the set-up's enable
// of the light model's ambient colour is no capability and must not turn into one.
TEST_F(LoadCycleTest, AFrameStepsTheCycleAndWritesItsStep)
{
    m_Orvel.ClearCalls();
    m_pJob->DrawFrame();
    EXPECT_EQ(m_pJob->GetLoadStep(), QXLS_TAKE);
    const std::vector<std::string> texts = m_Orvel.CallsOf("BackOut");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_NE(texts[1].find("Thread Loading Step 1"), std::string::npos) << texts[1];
    EXPECT_FALSE(m_Orvel.IsOn(GL_LIGHTING));
    EXPECT_FALSE(m_Orvel.IsOn(GL_TEXTURE_2D));
}

// The cube turns by the cosine and the camera swings back and forth by the sine of a time that
// grows by 0.05 a frame; the view follows the swing.
TEST_F(LoadCycleTest, TheCubeTurnsAndTheViewSwingsFrameByFrame)
{
    const ORVMatrix first = m_pJob->GetCamera().GetViewMatrix();
    float fAngle = 0.0f;
    float fY = -140.0f;
    for (int nFrame = 0; nFrame < 4; ++nFrame) {
        const float t = 0.05f * static_cast<float>(nFrame);
        fAngle -= std::cos(t) / 15.0f;
        fY -= std::sin(t) * 4.0f;
        m_pJob->DrawFrame();
    }
    EXPECT_NEAR(m_pJob->GetAngle(), fAngle, 1e-5f);
    EXPECT_NEAR(m_pJob->GetCamera().GetPosition().y, fY, 1e-4f);
    EXPECT_LT(fY, -140.5f);
    // The last frame's view stands where the frame before moved the camera.
    m_pJob->DrawFrame();
    const ORVMatrix& now = m_pJob->GetCamera().GetViewMatrix();
    EXPECT_NEAR(now.m[14] - first.m[14], fY + 140.0f, 1e-3f);
}

}  // namespace
