// The camera, curtain, fog, picture and movie commands.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Field/Events/FieldCommandTest.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr int32_t kPath = 3;

class FieldScreenCommandTest : public FieldCommandTest {
protected:
    // An event camera record of key kPath: frames 10 at 5 a key over a_nSamples + 1 samples.
    void AddPath(int32_t a_nSamples, int32_t a_nFrames = 10)
    {
        QXFldInfo& rInfo = m_pDealer->FieldInfo();
        rInfo.nEventCam = 1;
        rInfo.pEventCam = std::make_unique<QXFldEventCam[]>(1);
        QXFldEventCam& rCam = rInfo.pEventCam[0];
        rCam.ID = kPath;
        rCam.Param[1] = a_nFrames;
        rCam.Param[2] = 5;
        rCam.nSampleCnt = a_nSamples;
        rCam.pCam = std::make_unique<QXEventCamKey[]>(static_cast<size_t>(a_nSamples) + 1);
        rCam.Path = QXEventCamData{rCam.Param[1], rCam.Param[2], rCam.pCam.get()};
    }
    int Alpha(const QXFadeCurtain* a_pCurtain) const
    {
        return static_cast<int>(a_pCurtain->GetPanel()->m_nAlphaPercent);
    }
};

TEST_F(FieldScreenCommandTest, ACutscenePlaysOnceThenHoldsItsCountAndAtLeastOneTick)
{
    AddPath(2);
    QXObserver* pObserver = m_pDealer->GetObserver();
    struct TCase {
        int32_t nHold, nExpect;
    };
    for (const TCase& c : {TCase{5, 5}, TCase{0, 1}, TCase{-1, 1}}) {
        const int nSlot = Start(500, {kPath, c.nHold, -1});
        ASSERT_TRUE(IsLive(nSlot));
        const QXEventCamInfo* pInfo = pObserver->GetCurrentEventCam();
        ASSERT_NE(pInfo, nullptr);
        EXPECT_EQ(pInfo->nRepeats, 1) << c.nHold;
        EXPECT_EQ(pInfo->nHold, c.nExpect) << c.nHold;
        EXPECT_EQ(pInfo->nMode, QXEVENTCAM_WORLD);
        EXPECT_EQ(pObserver->GetEventCamMode(), 1);
        EXPECT_EQ(m_pEvent->GetEventCamIDs(), std::vector<int32_t>{pInfo->nID});
        pObserver->FinishEventCam();
        EXPECT_EQ(Call(nSlot), 0);
        EXPECT_TRUE(m_pEvent->GetEventCamIDs().empty());
    }
    // Keys relative to a character follow its position.
    Start(500, {kPath, 1, kChr2});
    EXPECT_EQ(pObserver->GetCurrentEventCam()->nMode, QXEVENTCAM_RELATIVE);
    EXPECT_EQ(pObserver->GetCurrentEventCam()->pParentLocation, Chr(kActor2)->GetLocalPosRef());
}

TEST_F(FieldScreenCommandTest, TheEventCameraModeEndsOnlyWithTheLastCamera)
{
    AddPath(2);
    QXObserver* pObserver = m_pDealer->GetObserver();
    const int nFirst = Start(500, {kPath, 1, -1});
    const int nSecond = Start(500, {kPath, 1, -1});
    pObserver->FinishEventCam();
    EXPECT_EQ(Call(nFirst), 0);
    EXPECT_EQ(pObserver->GetEventCamMode(), 1) << "the second camera still plays";
    EXPECT_EQ(Call(nSecond), 1);
    pObserver->FinishEventCam();
    EXPECT_EQ(Call(nSecond), 0);
    EXPECT_EQ(pObserver->GetEventCamMode(), 0);
}

TEST_F(FieldScreenCommandTest, APathThatRunsPastItsSamplesOrAMissingOneFails)
{
    AddPath(1);  // 10 frames at 5 a key need three samples
    const std::string strText = FailedAssertion([&] { Start(500, {kPath, 1, -1}); });
    EXPECT_NE(strText.find("nSampleCnt"), std::string::npos) << strText;
    EXPECT_EQ(m_pDealer->GetObserver()->HasEventCam(), 0);
    EXPECT_EQ(FailedAssertion([&] { Start(500, {kPath + 1, 1, -1}); }), "pCamera != NULL");
}

TEST_F(FieldScreenCommandTest, ACurtainOfFrameWordZeroRunsOneFrameAndMinusOneFails)
{
    QXFadeCurtain* pCurtain = m_pDealer->GetFadeInCurtain();
    // Fade in from black toward alpha 40 in one frame.
    const int nSlot = Start(502, {9, 0, 0, 0, 40});
    EXPECT_EQ(pCurtain->GetFrames(), 1);
    EXPECT_EQ(pCurtain->IsHidden(), 0) << "shown";
    EXPECT_EQ(Alpha(pCurtain), 100);
    EXPECT_EQ(TickAndCall(nSlot), 1);
    EXPECT_EQ(Alpha(pCurtain), 40) << "its one frame";
    EXPECT_EQ(TickAndCall(nSlot), 0) << "done in the next tick";
    EXPECT_EQ(pCurtain->IsHidden(), 0) << "a started curtain stays";
    EXPECT_EQ(FailedAssertion([&] { Start(502, {9, -1, 0, 0, 40}); }), "nFrame > 0");
    EXPECT_EQ(FailedAssertion([&] { Start(503, {9, 3, -1, 0, 40}); }), "nAccelFrame >= 0");
}

TEST_F(FieldScreenCommandTest, BlendSelectorsZeroToSixGiveBlendsThreeToNineAndOthersThree)
{
    struct TCase {
        int32_t nSelector, nBlend;
    };
    for (const TCase& c : {TCase{0, 3}, TCase{6, 9}, TCase{2, 5}, TCase{7, 3}, TCase{-1, 3}}) {
        Start(503, {9, 9, 0, c.nSelector, 100});
        EXPECT_EQ(m_pDealer->GetFadeOutCurtain()->GetPanel()->m_nBlend, static_cast<uint32_t>(c.nBlend)) << c.nSelector;
    }
}

TEST_F(FieldScreenCommandTest, AFadeOutReachesBlackAndStaysDrawnAfterItsCommandEnds)
{
    QXFadeCurtain* pCurtain = m_pDealer->GetFadeOut();
    const int nSlot = Start(516, {});
    int nTicks = 0;
    while (TickAndCall(nSlot) != 0 && nTicks < 100)
        ++nTicks;
    EXPECT_GE(nTicks, 60) << "not before its sixty frames";
    EXPECT_LE(nTicks, 62);
    EXPECT_EQ(Alpha(pCurtain), 100);
    EXPECT_EQ(pCurtain->IsHidden(), 0) << "still drawn";
    EXPECT_NE(pCurtain->IsPaused(), 0) << "frozen";
    WindowSystem()->ProcessTree();
    EXPECT_EQ(Alpha(pCurtain), 100);

    // The fade in starts from black and clears the screen again.
    QXFadeCurtain* pIn = m_pDealer->GetFadeIn();
    const int nIn = Start(515, {});
    EXPECT_EQ(Alpha(pIn), 100);
    TickAndCall(nIn);
    EXPECT_LT(Alpha(pIn), 100);
    RunOutTicks(nIn);
    EXPECT_EQ(Alpha(pIn), 0);
}

TEST_F(FieldScreenCommandTest, FogLevelsZeroAndThirtyNineInTheRenderersOrder)
{
    std::array<datagen::ColorEntry, 8> colors{};
    colors[0].Color = {128, 64, 32};
    datagen::WriteDataFile(Work(), datagen::WINDI_DATA_FILE, 12, datagen::EncodeWinDiData(colors));
    using L = RecordingOrvel;
    const float fColor[4] = {0.5f, 0.25f, 0.125f, 0.2f};
    struct TCase {
        int32_t nLevel;
        float fDensity, fStart, fEnd;
    };
    for (const TCase& c : {TCase{0, 0.0f, 0.0f, 0.0f}, TCase{39, 0.00975f, 78.0f, 1950.0f}}) {
        m_Orvel.ClearCalls();
        EXPECT_FALSE(IsLive(Start(511, {12, c.nLevel})));
        EXPECT_EQ(m_Orvel.Calls(), L::FogOnLines(fColor, c.fDensity, c.fStart, c.fEnd)) << c.nLevel;
    }
    for (const int32_t nLevel : {-1, 40})
        EXPECT_EQ(FailedAssertion([&] { Start(511, {12, nLevel}); }), "density >= 0 && density < 40");
    m_Orvel.ClearCalls();
    Start(512, {});
    EXPECT_EQ(m_Orvel.Calls(), std::vector<std::string>{L::Line("orvDisable", GL_FOG)});
}

TEST_F(FieldScreenCommandTest, APictureByTheScreensWidthReplacesTheOneBeforeAndGoesAgain)
{
    WriteScreen(41, 300, 200);
    WriteScreen(42, 400, 300);
    struct TCase {
        int32_t nWidth, nExpectW;
    };
    for (const TCase& c : {TCase{800, 400}, TCase{640, 300}, TCase{700, 400}}) {
        SetScreen(c.nWidth, 600);
        Start(518, {41, 42});
        QXFrame* pPicture = m_pDealer->GetEventPicture();
        ASSERT_NE(pPicture, nullptr);
        EXPECT_EQ(pPicture->GetSize().sx, c.nExpectW) << c.nWidth;
        EXPECT_EQ(pPicture->m_ID, 45);
    }
    // A second picture deleted the first: one picture under the window system.
    int nPictures = 0;
    for (QXGameObj2* pChild = WindowSystem()->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext)
        nPictures += pChild->m_ID == 45 ? 1 : 0;
    EXPECT_EQ(nPictures, 1);
    Start(519, {});
    EXPECT_EQ(m_pDealer->GetEventPicture(), nullptr);
}

TEST_F(FieldScreenCommandTest, AMovieWhileWaitsAreSkippedEndsAtOnceWithoutAMovie)
{
    m_pEvent->m_bSkipWait = 1;
    const int nChildren = Menu()->m_pEventMenu->GetVObject()->m_nChild;
    EXPECT_FALSE(IsLive(Start(505, {77})));
    EXPECT_EQ(Menu()->m_pEventMenu->GetVObject()->m_nChild, nChildren);
    EXPECT_EQ(m_pDealer->IsDisabled(), 0);
}

TEST_F(FieldScreenCommandTest, LooksAtACharacterFollowWaitOrSetTheTarget)
{
    QXObserver* pObserver = m_pDealer->GetObserver();
    EXPECT_FALSE(IsLive(Start(508, {42, 1, 0}))) << "no character below the base";
    EXPECT_EQ(pObserver->HasLook(), 0);

    const ORVVector3 vHead = Chr(kActor2)->GetLocation() + Chr(kActor2)->GetHeightOffset();
    EXPECT_FALSE(IsLive(Start(508, {kChr2, 2, 0})));
    EXPECT_EQ(pObserver->GetTarget(), vHead);
    EXPECT_EQ(pObserver->HasLook(), 0);

    pObserver->SetTarget(0, 0, 0);
    EXPECT_FALSE(IsLive(Start(508, {kChr2, 0, 1})));
    EXPECT_EQ(pObserver->GetTarget(), vHead) << "the follow look jumps first in mode 0";
    ASSERT_NE(pObserver->GetCurrentLook(), nullptr);
    EXPECT_EQ(pObserver->GetCurrentLook()->nMode, QXLOOK_FOLLOW);
    pObserver->ClearLooks();

    const int nSlot = Start(508, {kChr2, 1, 0});
    EXPECT_TRUE(IsLive(nSlot));
    EXPECT_EQ(Call(nSlot), 1);
    Start(510, {});  // drops the look: it counts as arrived
    EXPECT_EQ(Call(nSlot), 0);

    const int nObject = Start(509, {kFarObj, 1, 0});
    EXPECT_TRUE(IsLive(nObject));
    EXPECT_EQ(pObserver->GetCurrentLook()->vOwnPoint, ORVVector3(100, 0, 30));
    Start(504, {});
    EXPECT_EQ(Call(nObject), 0);
}

}  // namespace
