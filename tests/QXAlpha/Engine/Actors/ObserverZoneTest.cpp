// Camera zones: the choice of zone, the entry move, distance keeping inside the eye box, the lock.
#include <string>

#include "ObserverTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

class ObserverZoneTest : public ObserverTest {};

TEST_F(ObserverZoneTest, OfZonesAtEqualDistanceTheFirstCreatedIsChosen)
{
    struct Case {
        ORVVector3 first, second, third;
        int nExpected;
    };
    const Case cases[] = {
        {{5, 0, 0}, {0, -5, 0}, {0, 0, 9}, 0},
        {{0, 0, 9}, {0, -5, 0}, {5, 0, 0}, 1},
        {{6, 0, 0}, {0, 7, 0}, {0, 0, 5.9f}, 2},
    };
    for (const Case& c : cases) {
        m_pObserver = std::make_unique<QXObserver>();
        const ORVVector3 lo(-50, -50, -50), hi(50, 50, 50);
        const QXCCTVHandle zones[3] = {AddZone(1, c.first, lo, hi, 3), AddZone(2, c.second, lo, hi, 3),
                                       AddZone(3, c.third, lo, hi, 3)};
        m_pObserver->SetTarget(0, 0, 0);
        m_pObserver->Process();
        EXPECT_EQ(m_pObserver->GetCurrentCCTV(), zones[c.nExpected]);
    }
}

TEST_F(ObserverZoneTest, AZoneWithoutSmoothEntryPutsTheEyeAtItsCameraPoint)
{
    const QXCCTVHandle left = AddZone(1, {-20, 0, 5}, {-30, -10, 0}, {-10, 10, 10}, 5);
    const QXCCTVHandle right = AddZone(2, {20, 0, 5}, {10, -10, 0}, {30, 10, 10}, 5);
    m_pObserver->SetTarget(-20, 0, 0);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), left);
    EXPECT_EQ(m_pObserver->GetEye(), ORVVector3(-20, 0, 5));
    EXPECT_EQ(m_pCamera->GetPosition(), ORVVector3(-20, 0, 5));
    EXPECT_EQ(m_pObserver->IsMoved(), 1);

    // Into the other zone's target region: the eye jumps.
    m_pObserver->SetTarget(20, 0, 0);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), right);
    EXPECT_EQ(m_pObserver->GetEye(), ORVVector3(20, 0, 5));

    // Out of every target region: the zone stays.
    m_pObserver->SetTarget(0, 0, 500);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), right);
}

// The look sets the tick's target before the zone moves the eye: the view of the tick is built from
// the eye of the tick, from the first on, not from where the eye stood before (on the first, where
// the mode set its camera up).
TEST_F(ObserverZoneTest, EachTicksViewIsTakenFromThatTicksEyeTowardTheTarget)
{
    m_pCamera->Set(0, -600, 100, 0, 1, -0.3f, 120);
    AddZone(1, {0, -40, 30}, {-50, -50, 20}, {50, 50, 40}, 30);
    ORVVector3 vPoint(0, 0, 0);
    m_pObserver->AddLook(0, &vPoint, 0, 0, 0, 9, 10.0f, 0, 0, 0);
    for (int nTick = 1; nTick <= 3; ++nTick) {
        SCOPED_TRACE(nTick);
        m_pObserver->Process();
        EXPECT_TRUE(VectorNear(CameraPlace(), m_pObserver->GetEye(), 1e-3f));
        const ORVVector3 vSeen = m_pCamera->GetViewMatrix() * vPoint;
        EXPECT_NEAR(vSeen.x, 0.0f, 1e-3f);
        EXPECT_NEAR(vSeen.y, 0.0f, 1e-3f);
        EXPECT_LT(vSeen.z, 0.0f);
        // The followed point moves on, and the eye after it.
        vPoint.x += 10;
    }
}

TEST_F(ObserverZoneTest, ASettledEyeKeepsItsDistanceByATenthOfTheErrorAtLevelZero)
{
    struct Case {
        float fEyeX;
        int32_t nLevel;
        float fExpectedX;
    };
    // Level 0 divides the error by 10, level 4 by 80, any other level by 8.
    const Case cases[] = {{11.5f, 0, 11.35f}, {10.9f, 0, 10.9f}, {8.5f, 0, 8.65f}, {14.0f, 4, 13.95f}, {14, 9, 13.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fEyeX);
        m_pObserver = std::make_unique<QXObserver>();
        AddZone(1, {c.fEyeX, 0, 0}, {1, -10, -10}, {30, 10, 10}, 10, c.nLevel);
        m_pObserver->SetTarget(0, 0, 0);
        m_pObserver->Process();
        EXPECT_TRUE(VectorNear(m_pObserver->GetEye(), ORVVector3(c.fExpectedX, 0, 0), 1e-5f));
    }
}

TEST_F(ObserverZoneTest, AMoveThatWouldLeaveTheEyeBoxIsCutToTheLargestTenthInside)
{
    // 10.3 from the target with keep 5: the move of 0.53 toward it would pass the box face at x = 10;
    // half of it (10.035) is the largest tenth that stays inside.
    AddZone(1, {10.3f, 0, 0}, {10, -10, -10}, {20, 10, 10}, 5);
    m_pObserver->SetTarget(0, 0, 0);
    m_pObserver->Process();
    EXPECT_TRUE(VectorNear(m_pObserver->GetEye(), ORVVector3(10.035f, 0, 0)));
    // Pressed to the face the eye stays, and the camera no longer counts as moved.
    for (int i = 0; i < 5; ++i)
        m_pObserver->Process();
    EXPECT_GE(m_pObserver->GetEye().x, 9.999f);
    EXPECT_EQ(m_pObserver->IsMoved(), 0);
}

TEST_F(ObserverZoneTest, ABlockedAxisStillLetsTheOthersMove)
{
    // Diagonal to the target: x is blocked by the face at x = 10, y moves freely.
    AddZone(1, {10, 10, 0}, {10, -20, -10}, {30, 20, 10}, 4);
    m_pObserver->SetTarget(0, 0, 0);
    m_pObserver->Process();
    const ORVVector3 eye = m_pObserver->GetEye();
    EXPECT_NEAR(eye.x, 10.0f, 1e-3f);
    EXPECT_LT(eye.y, 10.0f);
}

TEST_F(ObserverZoneTest, ASmoothZoneMovesInFromTheOldEyeTowardTheMidpointOfItsNearestCorner)
{
    AddZone(1, {-20, 0, 5}, {-30, -10, 0}, {-10, 10, 10}, 25);
    const QXCCTVHandle smooth = AddZone(2, {20, 0, 5}, {10, -10, 0}, {30, 10, 10}, 25, 0, 1);
    m_pObserver->SetTarget(-20, 0, -5);
    m_pObserver->Process();
    const ORVVector3 oldEye = m_pObserver->GetEye();

    m_pObserver->SetTarget(20, 0, -5);
    m_pObserver->Process();
    QXCCTVInfo* pZone = m_pObserver->FindCCTV(smooth);
    ASSERT_NE(pZone, nullptr);
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), smooth);
    // The old eye (-20, 0, 6.5) is as near to corner 4 (10, -10, 10) as to corner 5 (10, 10, 10): the
    // lower number wins, and the entry lies halfway from it to the camera point.
    EXPECT_TRUE(VectorNear(oldEye, ORVVector3(-20, 0, 6.5f)));
    EXPECT_TRUE(VectorNear(pZone->vEntry, ORVVector3(15, -5, 7.5f)));
    // One tick at level 0's entry rate 10.
    EXPECT_TRUE(VectorNear(m_pObserver->GetEye(), oldEye + (pZone->vEntry - oldEye) / 10.0f));
    EXPECT_EQ(pZone->bArrived, 0);

    int nTicks = 0;
    while (pZone->bArrived == 0 && nTicks < 200) {
        m_pObserver->Process();
        ++nTicks;
    }
    EXPECT_EQ(pZone->bArrived, 1);
    // It settles as soon as the eye first lies inside the box (x >= 10).
    EXPECT_GE(m_pObserver->GetEye().x, 9.999f);
    EXPECT_LT(m_pObserver->GetEye().x, 12.0f);
}

TEST_F(ObserverZoneTest, TheLockedZoneStaysWhateverTheTargetDoesUntilCleared)
{
    const QXCCTVHandle a = AddZone(1, {-20, 0, 5}, {-30, -10, 0}, {-10, 10, 10}, 5);
    const QXCCTVHandle b = AddZone(2, {20, 0, 5}, {10, -10, 0}, {30, 10, 10}, 5);
    m_pObserver->SetTarget(-20, 0, 0);
    m_pObserver->Process();
    ASSERT_EQ(m_pObserver->GetCurrentCCTV(), a);

    m_pObserver->ChangeCamera(2, 0, 0, 0);
    EXPECT_EQ(m_pObserver->IsLocked(), 1);
    EXPECT_EQ(m_pObserver->GetLockedCCTV(), b);
    for (int i = 0; i < 4; ++i) {
        m_pObserver->SetTarget(-20 + i, 0, 0);
        m_pObserver->Process();
        EXPECT_EQ(m_pObserver->GetCurrentCCTV(), b);
    }

    m_pObserver->ClearLock();
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), a);
}

TEST_F(ObserverZoneTest, AnUnknownCameraKeyOnlyWarns)
{
    MessageBoxRecorder boxes;
    AddZone(1, {-20, 0, 5}, {-30, -10, 0}, {-10, 10, 10}, 10);
    const QXCCTVHandle b = AddZone(2, {20, 0, 5}, {10, -10, 0}, {30, 10, 10}, 10);
    m_pObserver->ChangeCamera(2, 0, 0, 0);
    m_pObserver->ChangeCamera(7, 0, 3, 1);
    m_pObserver->ChangeCamera(-1, 0, 3, 1);  // the lock record's own key names no camera
    ASSERT_EQ(RecordedBoxes().size(), 2u);
    const std::string strText = RecordedBoxes()[0].strText;
    const std::string strMessage = "알수 없는 카메라입니다!\n";
    EXPECT_EQ(strText.substr(strText.size() - strMessage.size()), strMessage);
    EXPECT_NE(RecordedBoxes()[0].strCaption.find("Warning"), std::string::npos);
    EXPECT_EQ(m_pObserver->IsLocked(), 1);
    EXPECT_EQ(m_pObserver->GetLockedCCTV(), b);
    EXPECT_EQ(m_pObserver->GetLockRecord()->nSpeedLevel, 0);
}

TEST_F(ObserverZoneTest, TheLockRecordTakesTheZoneAndGrowsItsBoxByTheMargin)
{
    AddZone(1, {-20, 0, 5}, {-30, -10, 0}, {-10, 10, 10}, 10);
    m_pObserver->ChangeCamera(1, 2.0f, 3, 1);
    const QXCCTVInfo& lock = *m_pObserver->GetLockRecord();
    EXPECT_EQ(lock.nKey, -1);
    EXPECT_EQ(lock.vCamera, ORVVector3(-20, 0, 5));
    EXPECT_EQ(lock.Corners[6], ORVVector3(-10, 10, 10));
    EXPECT_EQ(lock.nSpeedLevel, 3);
    EXPECT_EQ(lock.bSmooth, 1);
    // Every point is inside the lock's eye box; its target zone reaches 2 past the zone's faces.
    for (const QXPlane& plane : lock.EyeBox)
        EXPECT_NE(plane.Classify(ORVVector3(1000, 1000, 1000)), QXPLANE_FRONT);
    auto inside = [&](const ORVVector3& p) {
        for (const QXPlane& plane : lock.TargetZone) {
            if (plane.Classify(p) == QXPLANE_FRONT)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(inside(ORVVector3(-8.5f, 0, 5)));
    EXPECT_FALSE(inside(ORVVector3(-7.5f, 0, 5)));
}

TEST_F(ObserverZoneTest, RemovingTheCurrentZoneLetsTheChoiceStartAgain)
{
    const QXCCTVHandle a = AddZone(1, {-20, 0, 5}, {-30, -10, 0}, {-10, 10, 10}, 10);
    const QXCCTVHandle b = AddZone(2, {20, 0, 5}, {10, -10, 0}, {30, 10, 10}, 10);
    m_pObserver->SetTarget(-20, 0, -5);
    m_pObserver->Process();
    m_pObserver->ChangeCamera(1, 0, 0, 0);
    m_pObserver->RemoveCCTV(a);
    EXPECT_EQ(m_pObserver->FindCCTV(a), nullptr);
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), nullptr);
    EXPECT_EQ(m_pObserver->IsLocked(), 0);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentCCTV(), b);

    // The lock record serves every lock and is not removed.
    const QXCCTVHandle hLock = m_pObserver->GetLockRecord()->hHandle;
    m_pObserver->RemoveCCTV(hLock);
    EXPECT_EQ(m_pObserver->FindCCTV(hLock), m_pObserver->GetLockRecord());
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->CheckCCTV(a); }), "pCCTV != NULL");
}

TEST_F(ObserverZoneTest, WithoutAnyZoneTheFirstStepIsAFailedPrecondition)
{
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->Process(); }), "pCCTV != NULL");
}

}  // namespace
