// The field's compass: where its frames stand by screen width and depth, the needle turned toward the
// target as seen from a turned player, the link marker closing in, show and hide by play mode; and
// the loading frame that takes the event picture's place.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Field/Level/FieldStageTestSupport.h"
#include "tests/QXAlpha/Field/Play/CompassTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The event window is at level -2 (the menu -1 under the root): one level below it, two steps to
// the front.
constexpr float kCompassDepth = ((-2 - 1) * 40 - 2) * 0.0001f;
constexpr float kLoadingDepth = ((-2 - 2) * 40 - 2) * 0.0001f;

class CompassTest : public FieldStageTest {
protected:
    void SetUp() override
    {
        FieldStageTest::SetUp();
        MakeDataManager(TestCharacters());
        WriteCompassScreens(Work());
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
    }
    void TearDown() override
    {
        m_pDealer.reset();
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        FieldStageTest::TearDown();
    }
    // A dealer with its compass, and a player at the point turned to heading a_fHeading.
    CompassFldDealer& MakeDealer(const ORVVector3& a_vPlayer = {100, 100, 0}, float a_fHeading = 0.5f)
    {
        m_pDealer = std::make_unique<CompassFldDealer>();
        m_pPlayer = m_pDealer->AddPlayer(0, a_vPlayer);
        m_pPlayer->SetFacing(a_fHeading);
        m_pDealer->CreateCompass();
        return *m_pDealer;
    }
    static float NeedleZ(const CompassFldDealer& a_rDealer)
    {
        return a_rDealer.GetCompassNeedle()->GetVisualRotation().z;
    }

    ScreenSizeGuard m_Screen{640, 480};
    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    std::unique_ptr<CompassFldDealer> m_pDealer;
    QXFChr* m_pPlayer = nullptr;
};

TEST_F(CompassTest, TheCompassStandsAtColumn540OnNarrowScreensAnd700OnWideOnes)
{
    struct TCase {
        int32_t nWidth;
        float fColumn;
    };
    for (const TCase c : {TCase{640, 540}, TCase{699, 540}, TCase{700, 700}, TCase{800, 700}}) {
        ScreenSizeGuard screen(c.nWidth, 600);
        CompassFldDealer& dealer = MakeDealer();
        QXFrame* pDial = dealer.GetCompassPlane();
        QXFrame* pNeedle = dealer.GetCompassNeedle();
        ASSERT_NE(pDial, nullptr);
        ASSERT_NE(pNeedle, nullptr);
        EXPECT_EQ(pDial->GetVisualPosition(), ORVVector3(c.fColumn, 0, kCompassDepth)) << c.nWidth;
        EXPECT_EQ(pNeedle->GetVisualPosition(), ORVVector3(c.fColumn + 48, 47, kCompassDepth)) << c.nWidth;
        EXPECT_EQ(pDial->m_pParent, g_pWindowSystem);
        EXPECT_EQ(pDial->m_ID, 45);
        EXPECT_EQ(pNeedle->m_ID, 45);

        // The marker follows the same column: a point straight ahead shows above the centre.
        dealer.SetCompassTargetPoint({100, 0, 0});
        dealer.SetCompassTarget(100 + 25 * std::sin(0.5f), 100 - 25 * std::cos(0.5f), 0);
        dealer.UpdateCompass();
        const ORVVector3 vMarker = dealer.GetCompassLinkObj()->GetVisualPosition();
        EXPECT_NEAR(vMarker.x, c.fColumn + 48, 1e-3f) << c.nWidth;
        EXPECT_NEAR(vMarker.y, 47 - 25, 1e-3f) << c.nWidth;
        m_pDealer.reset();
    }
}

// The needle's angle is the player's heading less the target's bearing (0 toward -y, a quarter turn
// toward +x, negative toward -x): a bearing toward +x lies on the left of a player facing -y, and a
// positive angle turns the needle clockwise on the screen.
TEST_F(CompassTest, TheNeedlePointsAtTheTargetAsSeenFromTheTurnedPlayer)
{
    struct TCase {
        ORVVector3 vOffset;
        float fBearing;
    };
    const TCase cases[] = {
        {{0, -50, 0}, 0},
        {{50, 0, 0}, kPi / 2},
        {{0, 50, 0}, kPi},
        {{-50, 0, 0}, -kPi / 2},
        {{30, -30, 9}, kPi / 4},
        {{30, 30, 0}, 3 * kPi / 4},
        {{-30, 30, 0}, -3 * kPi / 4},
        {{-30, -30, -5}, -kPi / 4},
    };
    CompassFldDealer& dealer = MakeDealer({100, 100, 0}, 0.5f);
    ASSERT_FLOAT_EQ(m_pPlayer->GetAngles().z, 0.5f);
    for (const TCase& c : cases) {
        dealer.SetCompassTargetPoint(ORVVector3(100, 100, 0) + c.vOffset);
        dealer.UpdateCompass();
        EXPECT_NEAR(NeedleZ(dealer), 0.5f - c.fBearing, 1e-5f)
            << c.vOffset.x << ", " << c.vOffset.y << ", " << c.vOffset.z;
    }
}

TEST_F(CompassTest, TheNeedleHoldsWhileThePlayerStandsOnTheTargetsXAndY)
{
    CompassFldDealer& dealer = MakeDealer({100, 100, 0}, 0.5f);
    dealer.SetCompassTargetPoint({150, 100, 0});
    dealer.UpdateCompass();
    const float fHeld = NeedleZ(dealer);
    EXPECT_NEAR(fHeld, 0.5f - kPi / 2, 1e-5f);
    dealer.SetCompassTargetPoint({100, 100, 80});
    dealer.UpdateCompass();
    EXPECT_EQ(NeedleZ(dealer), fHeld);
}

TEST_F(CompassTest, EachPlayTickTurnsTheNeedle)
{
    CompassFldDealer& dealer = MakeDealer({100, 100, 0}, 0.5f);
    dealer.FieldInfo().EncounterFreq = 5;  // no encounters
    dealer.SetCompassTargetPoint({150, 100, 0});
    dealer.DropMenu();
    dealer.SetMode(2);
    dealer.ProcessPlay();
    EXPECT_NEAR(NeedleZ(dealer), 0.5f - kPi / 2, 1e-5f) << "the first tick";
    dealer.SetCompassTargetPoint({100, 150, 0});
    dealer.ProcessPlay();
    EXPECT_NEAR(NeedleZ(dealer), 0.5f - kPi, 1e-5f);
}

// The marker and the needle show a point by one rule: a link point where the compass target lies
// puts the marker on the needle's line, whichever way the player faces.
TEST_F(CompassTest, TheLinkMarkerStandsWhereTheNeedlePointsAtTheSamePoint)
{
    const ORVVector3 offsets[] = {{0, -50, 0},  {50, 0, 0},   {0, 50, 0},   {-50, 0, 0},
                                  {30, -40, 9}, {40, 30, -5}, {-30, 40, 0}, {-40, -30, 0}};
    for (const float fHeading : {0.0f, 0.5f, -2.0f}) {
        for (const ORVVector3& vOffset : offsets) {
            CompassFldDealer& dealer = MakeDealer({100, 100, 0}, fHeading);
            const ORVVector3 vPoint = ORVVector3(100, 100, 0) + vOffset;
            dealer.SetCompassTargetPoint(vPoint);
            dealer.SetCompassTarget(vPoint.x, vPoint.y, vPoint.z);
            dealer.UpdateCompass();
            const ORVVector3 v =
                dealer.GetCompassLinkObj()->GetVisualPosition() - ORVVector3(540 + 48, 47, kCompassDepth);
            // 25 units out on the ground; a point above or below the player starts a little nearer.
            const float fReach = std::hypot(vOffset.x, vOffset.y) * dealer.LinkScale();
            EXPECT_NEAR(fReach, 25 * 50 / vOffset.Length(), 1e-3f);
            const float fNeedle = NeedleZ(dealer);
            EXPECT_NEAR(v.x, fReach * std::sin(fNeedle), 1e-3f) << fHeading << ": " << vOffset.x << ", " << vOffset.y;
            EXPECT_NEAR(v.y, -fReach * std::cos(fNeedle), 1e-3f) << fHeading << ": " << vOffset.x << ", " << vOffset.y;
            m_pDealer.reset();
        }
    }
}

// The marker starts 25 units from the needle's centre, where the player sees the link point, and
// closes in as the player approaches it; the compass target has no say in where it stands.
TEST_F(CompassTest, TheLinkMarkerClosesInAsThePlayerApproachesTheLinkPoint)
{
    CompassFldDealer& dealer = MakeDealer({0, 0, 0}, 0);
    const ORVVector3 vCentre(540 + 48, 47, kCompassDepth);
    dealer.SetCompassTargetPoint({0, -1000, 0});
    dealer.SetCompassTarget(30, 40, 7);  // 50 away (z counted), behind and to the left
    ASSERT_NE(dealer.GetCompassLinkObj(), nullptr);
    EXPECT_EQ(dealer.GetCompassLinkObj()->m_pParent, g_pWindowSystem);
    EXPECT_FLOAT_EQ(dealer.LinkScale(), 25.0f / std::sqrt(30.0f * 30 + 40 * 40 + 7 * 7));
    dealer.UpdateCompass();
    ORVVector3 v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    const float s = dealer.LinkScale();
    EXPECT_NEAR(v.x, -30 * s, 1e-3f);
    EXPECT_NEAR(v.y, 40 * s, 1e-3f);
    EXPECT_NEAR(v.z, 0, 1e-6f);

    // Half way there, the offset is half as long.
    m_pPlayer->SetLocation(15, 20, 0);
    dealer.UpdateCompass();
    v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    EXPECT_NEAR(v.x, -15 * s, 1e-3f);
    EXPECT_NEAR(v.y, 20 * s, 1e-3f);

    // A target elsewhere leaves it; the player turned a quarter left turns it a quarter clockwise.
    dealer.SetCompassTargetPoint({1015, 20, 0});
    dealer.UpdateCompass();
    v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    EXPECT_NEAR(v.x, -15 * s, 1e-3f);
    EXPECT_NEAR(v.y, 20 * s, 1e-3f);
    m_pPlayer->SetFacing(kPi / 2);
    dealer.UpdateCompass();
    v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    EXPECT_NEAR(v.x, -20 * s, 1e-3f);
    EXPECT_NEAR(v.y, -15 * s, 1e-3f);

    // At the point: the needle's centre.
    m_pPlayer->SetLocation(30, 40, 7);
    dealer.UpdateCompass();
    v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    EXPECT_NEAR(v.Length(), 0, 1e-4f);
}

TEST_F(CompassTest, ALinkPointUnderThePlayersFeetKeepsTheMarkerOnTheDial)
{
    CompassFldDealer& dealer = MakeDealer({10, 20, 0}, 0.5f);
    const ORVVector3 vCentre(540 + 48, 47, kCompassDepth);
    dealer.SetCompassTargetPoint({10, -1000, 0});
    dealer.SetCompassTarget(10, 20, 0);
    EXPECT_TRUE(std::isfinite(dealer.LinkScale()));
    dealer.UpdateCompass();
    ORVVector3 v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    EXPECT_NEAR(v.Length(), 0, 1e-4f);
    m_pPlayer->SetLocation(10, 21, 0);
    dealer.SetCompassTargetPoint({10, -1000, 0});
    dealer.UpdateCompass();
    v = dealer.GetCompassLinkObj()->GetVisualPosition() - vCentre;
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << v.x << ", " << v.y;
}

TEST_F(CompassTest, ASecondLinkPointMovesTheSameMarker)
{
    CompassFldDealer& dealer = MakeDealer({0, 0, 0}, 0.5f);
    dealer.SetCompassTarget(0, 100, 0);
    QXFrame* pMarker = dealer.GetCompassLinkObj();
    EXPECT_FLOAT_EQ(dealer.LinkScale(), 0.25f);
    const int nChildren = g_pWindowSystem->m_nChild;
    dealer.SetCompassTarget(0, 50, 0);
    EXPECT_EQ(dealer.GetCompassLinkObj(), pMarker);
    EXPECT_EQ(g_pWindowSystem->m_nChild, nChildren);
    EXPECT_FLOAT_EQ(dealer.LinkScale(), 0.5f);
}

TEST_F(CompassTest, PlayShowsTheCompassAndEventsHideIt)
{
    CompassFldDealer& dealer = MakeDealer();
    dealer.SetCompassTarget(0, 100, 0);
    const QXFrame* parts[] = {dealer.GetCompassPlane(), dealer.GetCompassNeedle(), dealer.GetCompassLinkObj()};
    dealer.DropMenu();
    auto expectHidden = [&](int32_t a_nHide, const char* a_szWhen) {
        for (const QXFrame* pPart : parts)
            EXPECT_EQ(pPart->GetHideTime(), a_nHide) << a_szWhen;
    };
    dealer.SetMode(6);
    expectHidden(-1, "event mode");
    dealer.SetMode(2);
    expectHidden(0, "play");
    dealer.LockEvent();
    expectHidden(-1, "first lock");
    dealer.LockEvent();
    dealer.UnlockEvent();
    expectHidden(-1, "an inner unlock");
    dealer.UnlockEvent();
    expectHidden(0, "the last unlock");
}

TEST_F(CompassTest, DestroyingTheCompassDeletesItsParts)
{
    CompassFldDealer& dealer = MakeDealer();
    const int nChildren = g_pWindowSystem->m_nChild;
    dealer.SetCompassTarget(0, 100, 0);
    ASSERT_EQ(g_pWindowSystem->m_nChild, nChildren + 1);
    dealer.DestroyCompass();
    EXPECT_EQ(g_pWindowSystem->m_nChild, nChildren - 2);
    EXPECT_EQ(dealer.GetCompassPlane(), nullptr);
    EXPECT_EQ(dealer.GetCompassLinkObj(), nullptr);
    EXPECT_EQ(FailedAssertion([&] { dealer.DestroyCompass(); }), "m_pCompassPlane != NULL");
}

TEST_F(CompassTest, TheLoadingFrameReplacesTheEventPictureAndHidesTheMenuAndTheCompass)
{
    ScreenSizeGuard screen(800, 600);
    CompassFldDealer& dealer = MakeDealer();
    dealer.SetEventPicture(new QXFrame(0, 0, kScreenDial, g_pWindowSystem, 45));
    const int nChildren = g_pWindowSystem->m_nChild;
    dealer.ShowLoadingFrame();
    QXFrame* pFrame = dealer.GetEventPicture();
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(g_pWindowSystem->m_nChild, nChildren) << "the old picture went";
    EXPECT_EQ(pFrame->m_pParent, g_pWindowSystem);
    EXPECT_EQ(pFrame->m_ID, 45);
    EXPECT_EQ(pFrame->GetVisualPosition(), ORVVector3(800 - 365, 600 - 155, kLoadingDepth));
    EXPECT_EQ(static_cast<QXRuleObject*>(dealer.MainWnd())->GetHideTime(), -1);
    EXPECT_EQ(dealer.EventMenu()->GetHideTime(), -1);
    EXPECT_EQ(dealer.GetCompassNeedle()->GetHideTime(), -1);
    EXPECT_EQ(dealer.GetCompassPlane()->GetHideTime(), -1);
}

}  // namespace
