// The chapter prototype on the recording renderer: what each mode puts in the scene and where it
// puts the camera, the warning for a mode it does not know, and the keys that change the mode or
// leave it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Chapter/QXChapter.h"
#include "QXAlpha/Chapter/QXChapterBox.h"
#include "QXAlpha/Chapter/QXChapterScene.h"
#include "QXAlpha/Chapter/QXChapterSceneObj.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RecordingOrvel.h"

namespace {

class ChapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pWorld = std::make_unique<TitleWorld>(&m_Orvel);
        m_pChapter = std::make_unique<QXChapter>();
        m_hJob = g_JobManager.AddJob(33, m_pChapter.get());
        m_pChapter->Init(0);
        RecordedBoxes().clear();
    }
    void TearDown() override
    {
        m_pChapter->End();
        g_JobManager.RemoveJob(m_hJob);
        m_pChapter.reset();
        m_pWorld.reset();
    }

    QXChapterScene& Scene() { return *m_pChapter->GetScene(); }

    // The key goes down, input is sampled, the chapter reacts; then the key goes up again.
    void PressKey(SDL_Scancode a_nKey)
    {
        SetScancodeState(a_nKey, true);
        UpdateInput();
        m_pChapter->HandleKeys();
        SetScancodeState(a_nKey, false);
        UpdateInput();
    }

    RecordingOrvel m_Orvel;
    std::unique_ptr<TitleWorld> m_pWorld;
    std::unique_ptr<QXChapter> m_pChapter;
    QXJob* m_hJob = nullptr;
};

struct ModeCase {
    int32_t nMode;
    int nChildren;    // boxes and the scene placeholder
    int32_t nStored;  // boxes the scene keeps a list of
    int nSceneFile;   // the placeholder's scene, -1 for none
    float Eye[3];     // the camera's position
};

TEST_F(ChapterTest, EachModeBuildsItsPlaceholdersAndPlacesTheCamera)
{
    const ModeCase cases[] = {
        {QXCM_NAVIGATION, 2, 0, 0, {0, -600, 400}},
        {QXCM_TOWN, 11, 10, 1, {100, -400, 200}},
        {QXCM_SHOP, 1, 0, 2, {-100, -400, 200}},
        {QXCM_LEAVE, 0, 0, -1, {-100, -400, 200}},
    };
    // From each mode into each other, so that nothing of the mode before is left.
    for (const ModeCase& from : cases) {
        for (const ModeCase& c : cases) {
            SCOPED_TRACE(std::to_string(from.nMode) + " -> " + std::to_string(c.nMode));
            Scene().SetMode(from.nMode);
            Scene().SetMode(c.nMode);
            EXPECT_EQ(Scene().GetMode(), c.nMode);
            EXPECT_EQ(Scene().m_nChild, c.nChildren);
            EXPECT_EQ(Scene().GetObjectCount(), c.nStored);
            if (c.nSceneFile < 0) {
                EXPECT_EQ(Scene().GetSceneObj(), nullptr);
            } else {
                ASSERT_NE(Scene().GetSceneObj(), nullptr);
                EXPECT_EQ(Scene().GetSceneObj()->GetSceneFile(), QX_CHAPTER_SCENE_FILES[c.nSceneFile]);
                EXPECT_EQ(Scene().GetSceneObj()->m_pParent, &Scene());
            }
            // Leaving keeps the camera where the mode before put it.
            const ModeCase& placed = c.nMode == QXCM_LEAVE ? from : c;
            if (placed.nMode != QXCM_LEAVE) {
                const ORVVector3 eye = Scene().GetCamera()->GetPosition();
                EXPECT_FLOAT_EQ(eye.x, placed.Eye[0]);
                EXPECT_FLOAT_EQ(eye.y, placed.Eye[1]);
                EXPECT_FLOAT_EQ(eye.z, placed.Eye[2]);
            }
        }
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

TEST_F(ChapterTest, TheNavigationBoxGoesWithItsModeAndDoesNotPileUp)
{
    ASSERT_EQ(Scene().GetMode(), QXCM_NAVIGATION);
    for (int i = 0; i < 3; ++i) {
        Scene().SetMode(QXCM_TOWN);
        Scene().SetMode(QXCM_NAVIGATION);
    }
    int nBoxes = 0;
    for (QXGameObj2* pChild = Scene().m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext)
        nBoxes += pChild != Scene().GetSceneObj() ? 1 : 0;
    EXPECT_EQ(nBoxes, 1);
}

TEST_F(ChapterTest, AnUnknownModeIsWarnedAboutAndLeavesNothing)
{
    for (const int32_t nMode : {0, 5, -1, 21}) {
        SCOPED_TRACE(nMode);
        Scene().SetMode(QXCM_TOWN);
        RecordedBoxes().clear();
        Scene().SetMode(nMode);
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        EXPECT_NE(RecordedBoxes()[0].strText.find("Unknown Chapter Mode"), std::string::npos);
        EXPECT_NE(RecordedBoxes()[0].strCaption.find("Warning"), std::string::npos) << RecordedBoxes()[0].strCaption;
        EXPECT_EQ(Scene().GetMode(), QXCM_NONE);
        EXPECT_EQ(Scene().m_nChild, 0);
        EXPECT_EQ(Scene().GetObjectCount(), 0);
    }
}

TEST_F(ChapterTest, KeysOneTwoThreeChooseTheModes)
{
    PressKey(SDL_SCANCODE_2);
    EXPECT_EQ(Scene().GetMode(), QXCM_TOWN);
    PressKey(SDL_SCANCODE_3);
    EXPECT_EQ(Scene().GetMode(), QXCM_SHOP);
    PressKey(SDL_SCANCODE_1);
    EXPECT_EQ(Scene().GetMode(), QXCM_NAVIGATION);
    // A key held on does not choose again.
    SetScancodeState(SDL_SCANCODE_2, true);
    UpdateInput();
    m_pChapter->HandleKeys();
    Scene().SetMode(QXCM_SHOP);
    UpdateInput();
    m_pChapter->HandleKeys();
    EXPECT_EQ(Scene().GetMode(), QXCM_SHOP);
    SetScancodeState(SDL_SCANCODE_2, false);
    UpdateInput();
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

TEST_F(ChapterTest, KeyZeroAsksForFieldZeroWithoutAParameterAndLeaves)
{
    PressKey(SDL_SCANCODE_0);
    EXPECT_EQ(Scene().GetMode(), QXCM_LEAVE);
    const TakenJob job = TakeNextJob();
    EXPECT_EQ(job.nJob, 31);
    EXPECT_EQ(job.nNumber, 0);
    EXPECT_FALSE(job.bParam);
}

TEST_F(ChapterTest, KeyXLeavesWithNoNextJob)
{
    PressKey(SDL_SCANCODE_X);
    EXPECT_EQ(Scene().GetMode(), QXCM_LEAVE);
    EXPECT_FALSE(g_JobManager.HasNextJob());
}

// The loop ends at once when the mode is "leave"; a frame writes the rate, the mode and the count
// of live objects.
TEST_F(ChapterTest, AFrameWritesTheModeAndTheObjectCount)
{
    const std::pair<int32_t, const char*> modes[] = {{QXCM_NAVIGATION, "Chapter Mode - NAVIGATION"},
                                                     {QXCM_TOWN, "Chapter Mode - TOWN"},
                                                     {QXCM_SHOP, "Chapter Mode - SHOP"}};
    for (const auto& [nMode, szText] : modes) {
        SCOPED_TRACE(szText);
        Scene().SetMode(nMode);
        m_Orvel.ClearCalls();
        m_pChapter->DrawFrame();
        const std::vector<std::string> texts = m_Orvel.CallsOf("BackOut");
        ASSERT_EQ(texts.size(), 3u);
        EXPECT_NE(texts[1].find(szText), std::string::npos) << texts[1];
        EXPECT_NE(texts[2].find("Objects : " + std::to_string(g_nObjectCount)), std::string::npos) << texts[2];
    }
    Scene().SetMode(QXCM_LEAVE);
    EXPECT_EQ(m_pChapter->Run(), 0);
}

}  // namespace
