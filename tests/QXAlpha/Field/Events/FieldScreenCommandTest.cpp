// The camera, curtain, fog, light, picture and movie commands.
#include <gtest/gtest.h>

#include <climits>

#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/Visual/QXVBoxObj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "tests/QXAlpha/Field/Events/FieldCommandTest.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr int32_t kPath = 3;

// Gives the camera tests a path record to play and the curtain tests a short way to read how
// opaque a curtain is.
class FieldScreenCommandTest : public FieldCommandTest {
protected:
    // An event camera record of key kPath: frames 10 at 5 a key over a_nSamples + 1 samples.
    void AddPath(int32_t a_nSamples, int32_t a_nFrames = 10)
    {
        // Replaces the field's event cameras with this single record, so kPath is the one key that
        // can be found afterwards.
        QXFldInfo& rInfo = m_pDealer->FieldInfo();
        rInfo.nEventCam = 1;
        rInfo.pEventCam = std::make_unique<QXFldEventCam[]>(1);
        QXFldEventCam& rCam = rInfo.pEventCam[0];
        rCam.ID = kPath;
        rCam.Param[1] = a_nFrames;
        rCam.Param[2] = 5;
        rCam.nSampleCnt = a_nSamples;
        // One entry more than nSampleCnt: 10 frames at 5 a key touch keys 0, 1 and 2, so
        // a_nSamples = 2 gives the three entries needed. The keys keep their default values, as
        // the tests look at the bookkeeping and not at the view.
        rCam.pCam = std::make_unique<QXEventCamKey[]>(static_cast<size_t>(a_nSamples) + 1);
        // Path points into the array that pCam owns, so it is good only as long as this record
        // keeps that array.
        rCam.Path = QXEventCamData{rCam.Param[1], rCam.Param[2], rCam.pCam.get()};
    }
    int Alpha(const QXFadeCurtain* a_pCurtain) const
    {
        // Needs a live panel. A curtain played back by 506 or 507 loses its panel at the end, so
        // check GetPanel first there.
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
    // The hold word is raised to at least 1: 5 stays 5, while 0 and -1 both become 1. The last
    // word, -1, names no parent, so the keys are taken in world space.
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
        // Ending the camera by hand saves playing its frames; the command notices on its next
        // call, ends and takes its id off the list.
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
    // Finishes the first camera only. The first command then ends, but the mode has to stay 1
    // because the second command's camera is still there.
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
    // The assertion's text is a longer expression, so only the field name is looked for. The
    // missing key below is compared with the whole text.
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
    // The frame word counts from zero: word 0 is one frame, and word -1 comes to 0 frames, which
    // the nFrame > 0 assertion below refuses.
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

// The largest frame word counts 2^31 frames: the curtain runs for the most frames there are.
TEST_F(FieldScreenCommandTest, ACurtainOfTheLargestFrameWordRunsTheMostFramesAndTheLowestFails)
{
    const std::pair<int32_t, QXFadeCurtain*> curtains[] = {{502, m_pDealer->GetFadeInCurtain()},
                                                           {503, m_pDealer->GetFadeOutCurtain()}};
    for (const auto& [nCode, pCurtain] : curtains) {
        const int nSlot = Start(nCode, {9, INT32_MAX, 0, 0, 40});
        EXPECT_EQ(pCurtain->GetFrames(), INT32_MAX) << nCode;
        EXPECT_EQ(TickAndCall(nSlot), 1) << nCode;
        // INT32_MIN plus one is still negative, so the lowest word meets the same assertion and
        // does not wrap round to a long fade.
        EXPECT_EQ(FailedAssertion([&] { Start(nCode, {9, INT32_MIN, 0, 0, 40}); }), "nFrame > 0") << nCode;
    }
}

TEST_F(FieldScreenCommandTest, BlendSelectorsZeroToSixGiveBlendsThreeToNineAndOthersThree)
{
    struct TCase {
        int32_t nSelector, nBlend;
    };
    // Selectors 0 to 6 map to selector + 3, so 2 gives 5. Selector 7 runs right after a blend of
    // 5, so its 3 has to come from the fallback and cannot be left over from the case before.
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
    // Counts the ticks after which the command is still live, so the tick that ends it is not
    // included. The cap of 100 keeps a fade that never ends from hanging the test.
    while (TickAndCall(nSlot) != 0 && nTicks < 100)
        ++nTicks;
    EXPECT_GE(nTicks, 60) << "not before its sixty frames";
    EXPECT_LE(nTicks, 62);
    EXPECT_EQ(Alpha(pCurtain), 100);
    EXPECT_EQ(pCurtain->IsHidden(), 0) << "still drawn";
    EXPECT_NE(pCurtain->IsPaused(), 0) << "frozen";
    // One more pass over the window tree must not move a frozen curtain.
    WindowSystem()->ProcessTree();
    EXPECT_EQ(Alpha(pCurtain), 100);

    // The fade in starts from black and clears the screen again.
    QXFadeCurtain* pIn = m_pDealer->GetFadeIn();
    // The start alone already puts the curtain at full black; the first tick is what begins to
    // clear it.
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
    // The colour bytes are divided by 256, not 255: 128 gives 0.5, 64 gives 0.25 and 32 gives
    // 0.125.
    const float fColor[4] = {0.5f, 0.25f, 0.125f, 0.2f};
    struct TCase {
        int32_t nLevel;
        float fDensity, fStart, fEnd;
    };
    // All three values grow in line with the level. At 39 the density is 39 * 0.00025 = 0.00975,
    // the start 39 * 2 = 78 and the end 39 * 50 = 1950; level 0 gives zero for each.
    for (const TCase& c : {TCase{0, 0.0f, 0.0f, 0.0f}, TCase{39, 0.00975f, 78.0f, 1950.0f}}) {
        // The recorded calls are compared as a whole list, so whatever was recorded before has to
        // be dropped first.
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
    // Width 640 takes the first screen, 300 wide, and both 700 and 800 take the second, 400 wide.
    // The expected width changes from case to case, so a picture left over from the case before
    // would show.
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
    // Three pictures were started above, so any that was not deleted would still be found here by
    // its id 45.
    for (QXGameObj2* pChild = WindowSystem()->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext)
        nPictures += pChild->m_ID == 45 ? 1 : 0;
    EXPECT_EQ(nPictures, 1);
    Start(519, {});
    EXPECT_EQ(m_pDealer->GetEventPicture(), nullptr);
}

TEST_F(FieldScreenCommandTest, AMovieWhileWaitsAreSkippedEndsAtOnceWithoutAMovie)
{
    m_pEvent->m_bSkipWait = 1;
    // The event menu may already have children, so the test compares the count before and after
    // instead of expecting none.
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

    // The point looked at is the character's location raised by its height offset, not the
    // location itself.
    const ORVVector3 vHead = Chr(kActor2)->GetLocation() + Chr(kActor2)->GetHeightOffset();
    EXPECT_FALSE(IsLive(Start(508, {kChr2, 2, 0})));
    EXPECT_EQ(pObserver->GetTarget(), vHead);
    EXPECT_EQ(pObserver->HasLook(), 0);

    // The case before left the target on the head already. Moving it away makes the jump of mode 0
    // visible.
    pObserver->SetTarget(0, 0, 0);
    EXPECT_FALSE(IsLive(Start(508, {kChr2, 0, 1})));
    EXPECT_EQ(pObserver->GetTarget(), vHead) << "the follow look jumps first in mode 0";
    ASSERT_NE(pObserver->GetCurrentLook(), nullptr);
    EXPECT_EQ(pObserver->GetCurrentLook()->nMode, QXLOOK_FOLLOW);
    // Clears the follow look, so the waiting look below starts with none before it.
    pObserver->ClearLooks();

    // Mode 1 holds its command until the look has arrived; no tick runs here, so the second call
    // still finds it waiting.
    const int nSlot = Start(508, {kChr2, 1, 0});
    EXPECT_TRUE(IsLive(nSlot));
    EXPECT_EQ(Call(nSlot), 1);
    Start(510, {});  // drops the look: it counts as arrived
    EXPECT_EQ(Call(nSlot), 0);

    const int nObject = Start(509, {kFarObj, 1, 0});
    EXPECT_TRUE(IsLive(nObject));
    // A field object is looked at by its bare position, without a height offset.
    EXPECT_EQ(pObserver->GetCurrentLook()->vOwnPoint, ORVVector3(100, 0, 30));
    // 504 releases a waiting look command too, just as 510 did above.
    Start(504, {});
    EXPECT_EQ(Call(nObject), 0);
}

// A zone whose eye box runs from a_fMin to a_fMin + 20 on every axis, camera at its centre.
QXCCTVHandle AddZone(QXObserver* a_pObserver, int32_t a_nKey, float a_fMin)
{
    const float a = a_fMin;
    const float b = a_fMin + 20;
    // Corners 0 to 3 go round the bottom face and 4 to 7 round the top in the same order, so
    // corner i + 4 lies straight above corner i. With a_fMin = 100 the box runs from 100 to 120
    // and the camera sits at 110.
    const ORVVector3 corners[8] = {{a, a, a}, {b, a, a}, {b, b, a}, {a, b, a},
                                   {a, a, b}, {b, a, b}, {b, b, b}, {a, b, b}};
    QXCCTVInfo zone;
    zone.nKey = a_nKey;
    zone.vCamera = ORVVector3(a + 10, a + 10, a + 10);
    return a_pObserver->CreateCCTV(zone, corners);
}

// 501 locks the zone of its key with the target zone grown by ten times its scale word, its speed
// level and smooth flag; from a character id on it also follows that character.
TEST_F(FieldScreenCommandTest, AFixedCameraChangeLocksTheZoneOfItsKeyAndMayFollowACharacter)
{
    QXObserver* pObserver = m_pDealer->GetObserver();
    // The two boxes, 0 to 20 and 100 to 120, do not touch, and their handles tell which zone got
    // locked.
    const QXCCTVHandle hFour = AddZone(pObserver, 4, 0);
    const QXCCTVHandle hFive = AddZone(pObserver, 5, 100);
    struct TCase {
        int32_t nKey, nScale, nSpeed, nSmooth;
        QXCCTVHandle hZone;
        float fMargin;
    };
    // The margin is the scale word times ten, so 3 gives 30. The last case multiplies as float,
    // because INT32_MAX * 10 does not fit an int.
    const TCase cases[] = {
        {5, 3, 2, 1, hFive, 30.0f},
        {4, 0, 4, 0, hFour, 0.0f},
        {5, INT32_MAX, 1, 0, hFive, static_cast<float>(INT32_MAX) * 10.0f},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.nScale);
        // The fourth word, 9999, lies below the character ids, so these cases lock a zone without
        // adding a look.
        EXPECT_FALSE(IsLive(Start(501, {c.nKey, c.nScale, c.nSpeed, 9999, 1, c.nSmooth})));
        EXPECT_EQ(pObserver->IsLocked(), 1);
        EXPECT_EQ(pObserver->GetLockedCCTV(), c.hZone);
        const QXCCTVInfo* pLock = pObserver->GetLockRecord();
        EXPECT_EQ(pLock->nSpeedLevel, c.nSpeed);
        EXPECT_EQ(pLock->bSmooth, c.nSmooth);
        // Growing the zone lowers the distance term of each of its six planes by the margin,
        // measured against the zone's own eye box.
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(pLock->TargetZone[i].m_fD, pObserver->FindCCTV(c.hZone)->EyeBox[i].m_fD - c.fMargin) << i;
        EXPECT_EQ(pObserver->HasLook(), 0) << "no character below the base";
    }

    EXPECT_FALSE(IsLive(Start(501, {4, 1, 0, kChr2, 1, 0})));
    EXPECT_EQ(pObserver->GetLockedCCTV(), hFour);
    const QXLookInfo* pLook = pObserver->GetCurrentLook();
    ASSERT_NE(pLook, nullptr);
    EXPECT_EQ(pLook->nMode, QXLOOK_FOLLOW);
    // The look is tied to the character's own position, so it keeps following when the character
    // moves.
    EXPECT_EQ(pLook->pvLook, Chr(kActor2)->GetLocalPosRef());
    EXPECT_EQ(pLook->vOffset, Chr(kActor2)->GetHeightOffset());
    EXPECT_EQ(pLook->nPriority, 10);
    // An id from the base on has to name a character that exists. Build creates actors 1 and 2, so
    // 7 fails the assertion, while an id below the base is passed over quietly.
    EXPECT_EQ(FailedAssertion([&] { Start(501, {4, 1, 0, QXV_FIELD_OBJ_BASE + 7, 1, 0}); }), "pChr != NULL");
}

// 506 and 507 take their curtain back to where it rests over their frame count, then the command
// ends and the panel is gone.
TEST_F(FieldScreenCommandTest, PlayingACurtainTakesItBackToItsRestInItsFrames)
{
    struct TCase {
        int32_t nStart, nPlay, nFrom, nRest;
        QXFadeCurtain* pCurtain;
    };
    // The two commands run in opposite directions: 506 takes the fade-in curtain from 30 up to
    // 100, and 507 takes the fade-out curtain from 100 down to 0.
    const TCase cases[] = {
        {502, 506, 30, 100, m_pDealer->GetFadeInCurtain()},
        {503, 507, 100, 0, m_pDealer->GetFadeOutCurtain()},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.nPlay);
        // Frame word 0 is a one-frame fade, which brings the curtain to nFrom before it is played
        // back.
        RunOutTicks(Start(c.nStart, {9, 0, 0, 0, c.nFrom}));
        ASSERT_EQ(Alpha(c.pCurtain), c.nFrom);
        const int nSlot = Start(c.nPlay, {10, 0});
        EXPECT_EQ(c.pCurtain->GetPhase(), QXFADE_PLAYED);
        // Here the frame word is the count itself: 10 means 10 frames, where 502 and 503 add one.
        // That is why a word of 0 fails below though it is fine for 502.
        EXPECT_EQ(c.pCurtain->GetFrames(), 10);
        int nLast = c.nFrom;
        int nTicks = 0;
        while (IsLive(nSlot) && nTicks < 100) {
            TickAndCall(nSlot);
            ++nTicks;
            // The panel may already be gone after the closing tick, and Alpha would read through
            // it. nLast then keeps the last value seen.
            if (c.pCurtain->GetPanel() == nullptr)
                continue;
            const int nAlpha = Alpha(c.pCurtain);
            // The alpha may pause but must never turn back on its way to the rest value.
            EXPECT_TRUE(c.nRest > c.nFrom ? nAlpha >= nLast : nAlpha <= nLast) << nTicks;
            nLast = nAlpha;
        }
        EXPECT_GE(nTicks, 9);
        EXPECT_LE(nTicks, 12);
        EXPECT_EQ(nLast, c.nRest);
        EXPECT_EQ(c.pCurtain->GetPanel(), nullptr);
    }
    EXPECT_EQ(FailedAssertion([&] { Start(506, {0, 0}); }), "nFrame > 0");
    EXPECT_EQ(FailedAssertion([&] { Start(507, {5, -1}); }), "nAccelFrame >= 0");
}

// 513 and 514 switch the light of their id and end at once.
TEST_F(FieldScreenCommandTest, LightsAreSwitchedOnAndOffByTheirId)
{
    QXLight light;
    // The global points to a light object on this test's stack, so it has to be cleared before the
    // test returns.
    g_pLight = &light;
    for (const int32_t nID : {3, 4}) {
        QXLightParam param{};
        param.nID = nID;
        param.fFar = 100;
        light.AddLight(param);
    }
    // Both lights start off, so switching on 3 must leave 4 dark; the id has to pick the light,
    // not its place in the list.
    EXPECT_FALSE(IsLive(Start(513, {3})));
    EXPECT_EQ(light.IsOn(3), 1);
    EXPECT_EQ(light.IsOn(4), 0);
    Start(513, {4});
    EXPECT_FALSE(IsLive(Start(514, {3})));
    EXPECT_EQ(light.IsOn(3), 0);
    EXPECT_EQ(light.IsOn(4), 1);
    // The checks above are EXPECTs, which carry on after a failure, so this line is reached even
    // then. An ASSERT would return early and leave g_pLight pointing to a dead object.
    g_pLight = nullptr;
}

}  // namespace
