// Look requests: the camera target set at once or moved through the close-up mover.
#include <vector>

#include "ObserverTestSupport.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "tests/support/AssertionText.h"

namespace {

// Fixture for the look tests, which call Process and check where the target lands. The points they
// use stay within 100 units on each axis, well inside the zone's -1000 to 1000.
class ObserverLookTest : public ObserverTest {
protected:
    void SetUp() override
    {
        // Must come first: AddZone goes through m_pObserver, which the base SetUp creates.
        ObserverTest::SetUp();
        // A zone that covers everything, so that Process has its eye to place.
        AddZone(1, {0, -100, 50}, {-1000, -1000, -1000}, {1000, 1000, 1000}, 100);
    }
};

TEST_F(ObserverLookTest, AFixedPointWithoutTheMoverIsSetOnceAndGoesInTheSameTick)
{
    ORVVector3 point(3, 4, 5);
    // The fifth argument raises the target above the point, so z = 5 + 2 gives the 7 expected
    // below. The ninth is 0 and leaves the mover out, so one Process covers the whole way.
    const int32_t nID = m_pObserver->AddLook(QXLOOK_FIXED, &point, 0, 0, 2, 10, 1.0f, 0, 0, 0);
    EXPECT_EQ(m_pObserver->IsLookArrived(nID), 0);
    point = ORVVector3(100, 100, 100);  // the request holds its own copy
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetTarget(), ORVVector3(3, 4, 7));
    EXPECT_EQ(m_pCamera->GetTarget(), ORVVector3(3, 4, 7));
    EXPECT_EQ(m_pObserver->HasLook(), 0);
    // The request has left the queue by itself, and its id now answers 1.
    EXPECT_EQ(m_pObserver->IsLookArrived(nID), 1);
}

TEST_F(ObserverLookTest, AFollowingRequestWithoutTheMoverTracksThePointUntilRemoved)
{
    ORVVector3 point(1, 2, 3);
    const int32_t nID = m_pObserver->AddLook(QXLOOK_FOLLOW, &point, 0, 0, 1, 10, 1.0f, 0, 0, 0);
    for (float f : {0.0f, 5.0f, 9.0f}) {
        // Only the caller's variable changes. The request holds its address, so each Process picks
        // up the new x, while z stays 3 + 1 = 4.
        point.x = f;
        m_pObserver->Process();
        EXPECT_EQ(m_pObserver->GetTarget(), ORVVector3(f, 2, 4));
    }
    EXPECT_EQ(m_pObserver->IsLookArrived(nID), 0);
    m_pObserver->RemoveLook(nID);
    EXPECT_EQ(m_pObserver->HasLook(), 0);
    // Here the 1 comes from the removal: while queued, this request reported no arrival.
    EXPECT_EQ(m_pObserver->IsLookArrived(nID), 1);
}

TEST_F(ObserverLookTest, AFollowingRequestThroughTheMoverCountsItsArrivalAndKeepsFollowing)
{
    ORVVector3 point(40, 0, 0);
    const int32_t nID = m_pObserver->AddLook(QXLOOK_FOLLOW, &point, 0, 0, 0, 10, 4.0f, 0, 1, 1);
    m_pObserver->Process();
    EXPECT_FLOAT_EQ(m_pObserver->GetTarget().x, 10.0f);  // a quarter of the way at rate 4
    int nTicks = 1;
    // The cap of 100 ticks makes a target that stops short fail the next check instead of hanging
    // the test.
    while (m_pObserver->IsLookArrived(nID) == 0 && nTicks < 100) {
        m_pObserver->Process();
        ++nTicks;
    }
    EXPECT_EQ(m_pObserver->IsLookArrived(nID), 1);
    EXPECT_EQ(m_pObserver->GetTarget(), ORVVector3(40, 0, 0));
    EXPECT_EQ(m_pObserver->HasLook(), 1);

    // Moving the point after the arrival starts a new approach from y = 0, whose first step is 8 /
    // 4 = 2.
    point = ORVVector3(40, 8, 0);
    m_pObserver->Process();
    EXPECT_FLOAT_EQ(m_pObserver->GetTarget().y, 2.0f);
    for (int i = 0; i < 60; ++i)
        m_pObserver->Process();
    EXPECT_TRUE(VectorNear(m_pObserver->GetTarget(), ORVVector3(40, 8, 0)));
    // Catching up with the moved point must not count as a second arrival.
    EXPECT_EQ(m_pObserver->GetCurrentLook()->nArrive, 1);
}

TEST_F(ObserverLookTest, AFixedPointThroughTheMoverGoesOnceTheTargetIsThere)
{
    ORVVector3 point(0, 0, 12);
    // The rate divides the distance: at 3 the first step toward z = 12 is 4.
    const int32_t nID = m_pObserver->AddLook(QXLOOK_FIXED, &point, 0, 0, 0, 10, 3.0f, 0, 1, 0);
    m_pObserver->Process();
    EXPECT_FLOAT_EQ(m_pObserver->GetTarget().z, 4.0f);
    int nTicks = 1;
    // A fixed request ends itself on arrival, so an empty queue is the stop condition here.
    while (m_pObserver->HasLook() && nTicks < 100) {
        m_pObserver->Process();
        ++nTicks;
    }
    EXPECT_EQ(m_pObserver->IsLookArrived(nID), 1);
    EXPECT_EQ(m_pObserver->GetTarget(), ORVVector3(0, 0, 12));
}

TEST_F(ObserverLookTest, TheNewestRequestIsCurrentAndIdsCountFromOne)
{
    ORVVector3 a(1, 0, 0), b(2, 0, 0), c(3, 0, 0);
    EXPECT_EQ(m_pObserver->AddLook(QXLOOK_FOLLOW, &a, 0, 0, 0, 1, 1.0f, 0, 0, 0), 1);
    EXPECT_EQ(m_pObserver->AddLook(QXLOOK_FOLLOW, &b, 0, 0, 0, 99, 1.0f, 0, 0, 0), 2);
    // PushLook has no counterpart to AddLook's sixth argument, yet its request is current ahead of
    // the one added with 99.
    EXPECT_EQ(m_pObserver->PushLook(QXLOOK_FOLLOW, &c, 0, 0, 0, 1.0f, 0, 0, 0), 3);
    EXPECT_EQ(m_pObserver->GetCurrentLook()->nID, 3);
    m_pObserver->PopLook();
    EXPECT_EQ(m_pObserver->GetCurrentLook()->nID, 2);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetTarget(), b);
    m_pObserver->ClearLooks();
    EXPECT_EQ(m_pObserver->HasLook(), 0);
    EXPECT_EQ(m_pObserver->GetCurrentLook(), nullptr);
    m_pObserver->PopLook();  // nothing on an empty queue
    // Clearing the queue does not restart the ids, so an old id cannot come to mean a new request.
    EXPECT_EQ(m_pObserver->AddLook(QXLOOK_FOLLOW, &a, 0, 0, 0, 1, 1.0f, 0, 0, 0), 4);
}

TEST_F(ObserverLookTest, ARequestFollowingADestroyedObjectKeepsItsLastPosition)
{
    auto* pRule = new QXRuleObject(nullptr, 20);
    pRule->SetVisualPosition(7, 8, 9);
    m_pObserver->AddLook(QXLOOK_FOLLOW, pRule->GetLocalPosRef(), 0, 0, 1, 10, 1.0f, 0, 0, 0);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetTarget(), ORVVector3(7, 8, 10));
    // Moved after the last Process: the expected x of 8, not 7, shows that the position at
    // destruction is kept, not the one last seen by a tick.
    pRule->MovePosition(1, 0, 0);
    delete pRule;
    m_pObserver->Process();  // the sanitizer reports a read of the freed object
    EXPECT_EQ(m_pObserver->GetTarget(), ORVVector3(8, 8, 10));
    EXPECT_EQ(m_pObserver->HasLook(), 1);
}

TEST_F(ObserverLookTest, AFixedRequestNeedsAPointAndAMoverNeedsARate)
{
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->AddLook(QXLOOK_FIXED, nullptr, 0, 0, 0, 1, 1.0f, 0, 0, 0); }),
              "a_pvPoint != NULL");
    // A following request reads its point only during Process, so a null passes here and fails
    // there. A fixed one needs the point as soon as it is added.
    m_pObserver->AddLook(QXLOOK_FOLLOW, nullptr, 0, 0, 0, 1, 1.0f, 0, 0, 0);
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->Process(); }), "pInfo->pvLook != NULL");
    m_pObserver->ClearLooks();
    ORVVector3 point(1, 1, 1);
    m_pObserver->AddLook(QXLOOK_FOLLOW, &point, 0, 0, 0, 1, 0.0f, 0, 1, 0);
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->Process(); }), "a_fRate > 0.0f");
}

}  // namespace
