// Event cameras: key-framed paths written into the view matrix and the world's view angles.
#include <cmath>
#include <vector>

#include "ObserverTestSupport.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Kernel/Base/QXUtil.h"
#include "tests/support/AssertionText.h"

namespace {

// Key i stands at (0, 0, 10 i) and has the field of view 40 + 10 i, near 1 + i and far 1000 + 100 i,
// so that along the path frame f of a 5-frame key stands at z = 2 f.
std::vector<QXEventCamKey> Keys(int a_nCount)
{
    std::vector<QXEventCamKey> keys(static_cast<size_t>(a_nCount));
    for (int i = 0; i < a_nCount; ++i) {
        keys[i].mPlacement.SetTranslate(0, 0, 10.0f * i);
        keys[i].fFov = 40.0f + 10.0f * i;
        keys[i].fNear = 1.0f + i;
        keys[i].fFar = 1000.0f + 100.0f * i;
    }
    return keys;
}

// Gives the world a view of its own, 33, 7 and 7777, that no key contains, so the tests can tell
// whether a finished path has given the view back or left its own behind. Event-camera mode is
// switched on here for every test; the zones place the camera only after a test switches it off.
class ObserverEventCamTest : public ObserverTest {
protected:
    void SetUp() override
    {
        ObserverTest::SetUp();
        m_pWorld->SetFov(33.0);
        m_pWorld->SetNear(7.0);
        m_pWorld->SetFar(7777.0);
        m_pObserver->SetEventCamMode(1);
    }
};

TEST_F(ObserverEventCamTest, APathOfTenFramesPlaysTicksOneToTenAndGivesTheViewBackInTheEleventh)
{
    const std::vector<QXEventCamKey> keys = Keys(3);  // exactly 10 / 5 + 1
    // Ten frames at five a key put the keys at frames 0, 5 and 10, and the third key serves as the
    // end point of the second span.
    const QXEventCamData data{10, 5, keys.data()};
    const int32_t nID = m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &data, nullptr, nullptr, 1, 0, 0);
    EXPECT_EQ(nID, 0);
    for (int nTick = 1; nTick <= 10; ++nTick) {
        SCOPED_TRACE(nTick);
        m_pObserver->Process();
        // Tick n shows frame n - 1. The last is frame 9 with z = 18, near 2.8 and far 1180, so the
        // path stops one frame short of the third key.
        const float f = static_cast<float>(nTick - 1);
        EXPECT_TRUE(VectorNear(CameraPlace(), ORVVector3(0, 0, 2 * f)));
        // The keys hold the horizontal field of view, while the world is asked for the vertical
        // one, hence the conversion.
        EXPECT_NEAR(m_pWorld->GetFovY(), HorzToVertFov(40 + 2 * f), 1e-4);
        EXPECT_NEAR(m_pWorld->GetNear(), 1 + f / 5, 1e-5);
        EXPECT_NEAR(m_pWorld->GetFar(), 1000 + 20 * f, 1e-3);
        EXPECT_EQ(m_pObserver->IsEventCamDone(nID), 0);
    }
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->IsEventCamDone(nID), 1);
    EXPECT_EQ(m_pObserver->HasEventCam(), 0);
    // The observer's eye is left where the last frame stood, and its target lies one unit further
    // along -z, the way the camera looked.
    EXPECT_TRUE(VectorNear(m_pObserver->GetEye(), ORVVector3(0, 0, 18)));
    EXPECT_TRUE(VectorNear(m_pObserver->GetTarget(), ORVVector3(0, 0, 17)));
    EXPECT_DOUBLE_EQ(m_pWorld->GetFovY(), 33.0);
    EXPECT_DOUBLE_EQ(m_pWorld->GetNear(), 7.0);
    EXPECT_DOUBLE_EQ(m_pWorld->GetFar(), 7777.0);
}

TEST_F(ObserverEventCamTest, AHoldKeepsTheLastKeyForThatManyTicksAfterTheLastPlay)
{
    const std::vector<QXEventCamKey> keys = Keys(3);
    const QXEventCamData data{10, 5, keys.data()};
    const int32_t nID = m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &data, nullptr, nullptr, 1, 0, 0, 3);
    for (int nTick = 1; nTick <= 10; ++nTick)
        m_pObserver->Process();
    // The hold has not begun yet: tick 10 still shows frame 9 at z = 18.
    EXPECT_NEAR(CameraPlace().z, 18.0f, 1e-4f);
    // Three ticks on the last key itself, with its view angles.
    for (int nTick = 11; nTick <= 13; ++nTick) {
        SCOPED_TRACE(nTick);
        m_pObserver->Process();
        EXPECT_NEAR(CameraPlace().z, 20.0f, 1e-4f);
        EXPECT_NEAR(m_pWorld->GetFovY(), HorzToVertFov(60), 1e-4);
        EXPECT_EQ(m_pObserver->IsEventCamDone(nID), 0);
    }
    // Ten ticks of path and three of hold are over, so tick 14 ends the record and gives the view
    // back. The eye stays at 20, the place of the held key.
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->IsEventCamDone(nID), 1);
    EXPECT_TRUE(VectorNear(m_pObserver->GetEye(), ORVVector3(0, 0, 20)));
    EXPECT_DOUBLE_EQ(m_pWorld->GetFovY(), 33.0);
}

TEST_F(ObserverEventCamTest, ARepeatCountPlaysThePathThatManyTimes)
{
    const std::vector<QXEventCamKey> keys = Keys(3);
    const QXEventCamData data{10, 5, keys.data()};
    const int32_t nID = m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &data, nullptr, nullptr, 2, 0, 0);
    std::vector<float> zs;
    // Two passes of ten frames fill ticks 1 to 20, with no extra tick between them; tick 21 then
    // ends the record.
    for (int nTick = 1; nTick <= 20; ++nTick) {
        m_pObserver->Process();
        zs.push_back(CameraPlace().z);
    }
    EXPECT_NEAR(zs[9], 18.0f, 1e-4f);
    EXPECT_NEAR(zs[10], 0.0f, 1e-4f);  // the second pass starts from the first frame
    EXPECT_NEAR(zs[19], 18.0f, 1e-4f);
    EXPECT_EQ(m_pObserver->IsEventCamDone(nID), 0);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->IsEventCamDone(nID), 1);
    EXPECT_DOUBLE_EQ(m_pWorld->GetFovY(), 33.0);

    // Repeats 0 plays until the record is removed, which leaves the world's view as the path set it.
    const int32_t nEndless = m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &data, nullptr, nullptr, 0, 0, 0);
    // The 35th tick shows frame 34, which is frame 4 of the fourth pass: z = 2 x 4 = 8 and far =
    // 1000 + 20 x 4 = 1080.
    for (int nTick = 0; nTick < 35; ++nTick)
        m_pObserver->Process();
    EXPECT_EQ(m_pObserver->IsEventCamDone(nEndless), 0);
    EXPECT_NEAR(CameraPlace().z, 8.0f, 1e-4f);
    m_pObserver->RemoveEventCam(nEndless);
    // A record that was removed counts as done, just like one that played to its end.
    EXPECT_EQ(m_pObserver->IsEventCamDone(nEndless), 1);
    EXPECT_NEAR(m_pWorld->GetFar(), 1080.0, 1e-3);
}

TEST_F(ObserverEventCamTest, AFrameCountThatIsNotAMultipleHoldsTheLastKey)
{
    // 7 frames of 5 per key need 7 / 5 + 1 = 2 keys; frames 5 and 6 have no key after the second.
    const std::vector<QXEventCamKey> keys = Keys(2);
    const QXEventCamData data{7, 5, keys.data()};
    m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &data, nullptr, nullptr, 1, 0, 0);
    std::vector<float> zs;
    for (int nTick = 0; nTick < 7; ++nTick) {
        m_pObserver->Process();
        zs.push_back(CameraPlace().z);
    }
    // Frames 0 to 4 move between the two keys as usual: 0, 2, 4, 6 and 8.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(zs[i], 2.0f * i, 1e-4f);
    // Going on towards a third key would read past the end of the array; the path stays on the
    // second key at z = 10 instead.
    EXPECT_NEAR(zs[5], 10.0f, 1e-4f);
    EXPECT_NEAR(zs[6], 10.0f, 1e-4f);
}

TEST_F(ObserverEventCamTest, APathNeedsFramesAndFramesPerKey)
{
    const std::vector<QXEventCamKey> keys = Keys(2);
    const char* szText =
        "a_pData != NULL && a_pData->pKeys != NULL && a_pData->nFrames > 0 && a_pData->nFramesPerKey > 0";
    // The cases break one condition each: no frames per key, no frames, a negative step and no
    // keys. The number of keys is found by dividing by the frames per key, so a zero there must be
    // stopped when the record is added.
    for (const QXEventCamData& data : {QXEventCamData{10, 0, keys.data()}, QXEventCamData{0, 5, keys.data()},
                                       QXEventCamData{10, -5, keys.data()}, QXEventCamData{10, 5, nullptr}}) {
        EXPECT_EQ(FailedAssertion([&] { m_pObserver->AddEventCam(0, &data, nullptr, nullptr, 1, 0, 0); }), szText);
    }
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->AddEventCam(0, nullptr, nullptr, nullptr, 1, 0, 0); }), szText);
    // A refused record must not be left in the list, or the next Process would play it.
    EXPECT_EQ(m_pObserver->HasEventCam(), 0);
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->FinishEventCam(); }), "m_EventCamList.size() > 0");
}

TEST_F(ObserverEventCamTest, ARelativePathFollowsItsParentsLocationAndMatrix)
{
    const std::vector<QXEventCamKey> keys = Keys(3);
    const QXEventCamData data{10, 5, keys.data()};
    ORVMatrix mParent;
    mParent.SetRotateX(1.5707964f);  // turns the path's +z into -y
    // The rule object is made with new because the test deletes it while the path is still
    // playing.
    auto* pRule = new QXRuleObject(nullptr, 20);
    pRule->SetVisualPosition(100, 0, 0);
    m_pObserver->AddEventCam(QXEVENTCAM_RELATIVE, &data, pRule->GetLocalPosRef(), &mParent, 1, 0, 0);
    m_pObserver->Process();
    m_pObserver->Process();
    // The second tick shows frame 1 at z = 2. The matrix turns this into y = -2, and then the
    // parent's x of 100 is added.
    EXPECT_TRUE(VectorNear(CameraPlace(), ORVVector3(100, -2, 0)));

    // A parent that goes leaves its last location behind.
    pRule->MovePosition(0, 0, 50);
    delete pRule;
    m_pObserver->Process();
    EXPECT_TRUE(VectorNear(CameraPlace(), ORVVector3(100, -4, 50)));

    // The old record has to go first, as only the first in the list plays.
    m_pObserver->ClearEventCams();
    m_pObserver->AddEventCam(QXEVENTCAM_RELATIVE, &data, nullptr, nullptr, 1, 0, 0);
    // A relative path without a parent location is accepted when it is added and fails on its
    // first tick.
    EXPECT_EQ(FailedAssertion([&] { m_pObserver->Process(); }), "pInfo->pParentLocation != NULL");
}

TEST_F(ObserverEventCamTest, OnlyTheFirstRecordPlaysAndIdsCountFromZero)
{
    const std::vector<QXEventCamKey> keys = Keys(3);
    const QXEventCamData first{10, 5, keys.data()};
    // This path begins at the second key. Its 5 frames need 5 / 5 + 1 = 2 keys, which are the last
    // two of the array, so its first frame stands at z = 10.
    const QXEventCamData second{5, 5, keys.data() + 1};
    EXPECT_EQ(m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &first, nullptr, nullptr, 1, 0, 0), 0);
    EXPECT_EQ(m_pObserver->AddEventCam(QXEVENTCAM_WORLD, &second, nullptr, nullptr, 1, 0, 0), 1);
    // Ten ticks play the first path and the eleventh ends it. The second record is then current
    // but has not played a frame until the next tick.
    for (int nTick = 0; nTick < 11; ++nTick)
        m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentEventCam()->nID, 1);
    m_pObserver->Process();
    EXPECT_TRUE(VectorNear(CameraPlace(), ORVVector3(0, 0, 10)));

    // Out of event-camera mode the zones place the camera again.
    m_pObserver->SetEventCamMode(0);
    AddZone(1, {0, -100, 50}, {-1000, -1000, -1000}, {1000, 1000, 1000}, 100);
    m_pObserver->Process();
    EXPECT_EQ(m_pObserver->GetCurrentEventCam()->nFrame, 1);
    EXPECT_TRUE(VectorNear(m_pCamera->GetPosition(), m_pObserver->GetEye()));
}

}  // namespace
