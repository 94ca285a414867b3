// The demo field's camera zones as the field's set-up makes them, following the player as the play
// mode's look does, while the player walks the demo room: forward, toward the camera, along the
// walls and into every corner. Each tick the camera's view puts the player's whole body in the
// picture, with a clear height; at the start it stands behind the player, so that +x, the player's
// left, shows on the left of the picture; a player placed in a corner, as a load places it, is seen
// from that corner's side from the first tick. (The eye keeps over the middle of the room and looks
// down on the player: one who runs under it is seen from above, and its feet may pass the bottom
// edge a moment while the look catches up.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "tests/QXAlpha/Engine/Actors/ObserverTestSupport.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

// The demo's characters are of height class 3: the look aims this high above the feet.
constexpr float kLookHeight = 50;
// What the picture must hold of the player: a body this tall and this wide around its feet.
constexpr float kBodyHeight = 60;
constexpr float kBodyHalfWidth = 10;
// A running player's move a tick: the impulse 22.5 against the friction 0.16, times 0.03.
constexpr float kWalkStep = 4.2f;
// How far the player gets toward a wall: its body, kBodyHalfWidth around its feet, stays inside.
constexpr float kReach = datagen::DEMO_ROOM_HALF - kBodyHalfWidth;
// The least height of the body in the picture, as a share of the picture's height.
constexpr float kLeastHeightShare = 0.12f;
constexpr float kPi = 3.14159265f;
// How far the feet of a player who runs under the eye may pass the picture's bottom edge (-1), and
// for how many ticks in a row: half a second while the look catches up. No other edge is passed.
constexpr float kBottomReach = -1.15f;
constexpr int kBottomTicks = 15;

class DemoCameraTest : public ObserverTest {
protected:
    void SetUp() override
    {
        ObserverTest::SetUp();
        PlaceAt(ORVVector3(0, 0, 0));
    }
    // A camera manager of its own with the demo field's zones, aimed at the player at a_rAt as the
    // field's set-up aims it and following it as the play mode's look does; the camera as the
    // field's set-up sets it.
    void PlaceAt(const ORVVector3& a_rAt)
    {
        m_pObserver = std::make_unique<QXObserver>();
        m_pCamera->Set(0, -600, 100, 0, 1, -0.3f, 120);
        const datagen::FieldDesc desc = datagen::DemoFieldDesc();
        QXFldInfo info;
        info.nCCTV = static_cast<int32_t>(desc.CCTVs.size());
        info.pCCTV = std::make_unique<QXFldCCTV[]>(desc.CCTVs.size());
        for (size_t i = 0; i < desc.CCTVs.size(); ++i) {
            const datagen::FieldCCTV& rFrom = desc.CCTVs[i];
            QXFldCCTV& rTo = info.pCCTV[i];
            rTo.Key = rFrom.nKey;
            rTo.Camera = ORVVector3(rFrom.Camera[0], rFrom.Camera[1], rFrom.Camera[2]);
            for (int c = 0; c < 8; ++c)
                rTo.Corner[c] = ORVVector3(rFrom.Corner[c][0], rFrom.Corner[c][1], rFrom.Corner[c][2]);
            rTo.CornerScale = rFrom.nCornerScale;
            rTo.WordA = rFrom.nWordA;
            rTo.WordB = rFrom.nWordB;
        }
        QXCreateStageCCTVs(m_pObserver.get(), info);
        m_vPlayer = a_rAt;
        m_pObserver->SetTarget(m_vPlayer.x, m_vPlayer.y, m_vPlayer.z + kLookHeight);
        m_pObserver->AddLook(0, &m_vPlayer, 0, 0, kLookHeight, 9, 10.0f, 0, 1, 0);
        m_nTick = 0;
        m_nBottomRun = 0;
    }

    // Where a point shows, in the picture's normalised coordinates (-1 to 1 across, -1 at the
    // bottom); false behind the near plane.
    bool Project(const ORVVector3& a_rPoint, float* a_pX, float* a_pY) const
    {
        const ORVVector3 v = m_pCamera->GetViewMatrix() * a_rPoint;
        if (-v.z <= static_cast<float>(m_pWorld->GetNear()))
            return false;
        const double dHalf = std::tan(m_pWorld->GetFovY() * kPi / 360.0);
        *a_pX = static_cast<float>(v.x / -v.z / (dHalf * m_pWorld->GetAspect()));
        *a_pY = static_cast<float>(v.y / -v.z / dHalf);
        return true;
    }

    // One tick with the player at a_rAt; failures name a_strWhere.
    void TickAt(const ORVVector3& a_rAt, const std::string& a_strWhere)
    {
        m_vPlayer = a_rAt;
        m_pObserver->Process();
        ++m_nTick;
        if (m_nTick >= kSettle)
            ExpectInPicture(a_strWhere);
    }
    // The player's body in the camera's view: clear of the left, right and top edges and, but for
    // a short run of ticks, of the bottom edge; with a clear height.
    void ExpectInPicture(const std::string& a_strWhere)
    {
        float fTop = -2, fBottom = 2;
        for (const float fZ : {0.0f, kBodyHeight}) {
            for (const float fX : {-kBodyHalfWidth, kBodyHalfWidth}) {
                for (const float fY : {-kBodyHalfWidth, kBodyHalfWidth}) {
                    float x = 0, y = 0;
                    ASSERT_TRUE(Project(m_vPlayer + ORVVector3(fX, fY, fZ), &x, &y)) << a_strWhere;
                    EXPECT_LT(std::fabs(x), 1.0f) << a_strWhere << ", tick " << m_nTick;
                    EXPECT_LT(y, 1.0f) << a_strWhere << ", tick " << m_nTick;
                    EXPECT_GT(y, kBottomReach) << a_strWhere << ", tick " << m_nTick;
                    fTop = std::max(fTop, y);
                    fBottom = std::min(fBottom, y);
                }
            }
        }
        m_nBottomRun = fBottom < -1.0f ? m_nBottomRun + 1 : 0;
        EXPECT_LE(m_nBottomRun, kBottomTicks) << a_strWhere << ": past the bottom edge up to tick " << m_nTick;
        EXPECT_GT((fTop - fBottom) / 2, kLeastHeightShare) << a_strWhere << ", tick " << m_nTick;
    }

    // Walks straight to the point at the walking pace (each axis kept within reach of the walls),
    // then stands for a while.
    void WalkTo(float a_fX, float a_fY, const std::string& a_strWhere)
    {
        ORVVector3 vAt = m_vPlayer;
        const ORVVector3 vGoal(std::clamp(a_fX, -kReach, kReach), std::clamp(a_fY, -kReach, kReach), 0);
        while ((vGoal - vAt).Length() > kWalkStep) {
            ORVVector3 vStep = vGoal - vAt;
            vStep.Normalize();
            vAt += vStep * kWalkStep;
            TickAt(vAt, a_strWhere);
            if (HasFatalFailure() || HasFailure())
                return;
        }
        for (int i = 0; i < 20 && !HasFailure(); ++i)
            TickAt(vGoal, a_strWhere);
    }

    static constexpr int kSettle = 30;
    ORVVector3 m_vPlayer{0, 0, 0};
    int m_nTick = 0;
    // Ticks in a row with the feet past the bottom edge.
    int m_nBottomRun = 0;
};

TEST_F(DemoCameraTest, AtTheStartTheCameraStandsBehindThePlayerWithItsLeftOnTheLeft)
{
    for (int i = 0; i < kSettle; ++i)
        TickAt(m_vPlayer, "standing");
    // The player faces -y: behind it is +y.
    EXPECT_GT(m_pCamera->GetPosition().y, m_vPlayer.y + 50);
    float x = 0, y = 0;
    ASSERT_TRUE(Project(ORVVector3(60, -70, 0), &x, &y));  // the treasure box, ahead on the left
    EXPECT_LT(x, -0.1f);
    ASSERT_TRUE(Project(ORVVector3(-60, -70, 0), &x, &y));  // the character, ahead on the right
    EXPECT_GT(x, 0.1f);
}

// As after a load: the first tick's view is taken from the zone on the corner's side, and shows
// the player.
TEST_F(DemoCameraTest, APlayerInACornerIsSeenFromThatCornersSideFromTheFirstTick)
{
    for (const float fX : {-kReach, kReach}) {
        for (const float fY : {-kReach, kReach}) {
            const std::string strWhere = "in the corner (" + std::to_string(fX) + ", " + std::to_string(fY) + ")";
            PlaceAt(ORVVector3(fX, fY, 0));
            m_pObserver->Process();
            ++m_nTick;
            const QXCCTVInfo* pZone = m_pObserver->FindCCTV(m_pObserver->GetCurrentCCTV());
            ASSERT_NE(pZone, nullptr) << strWhere;
            EXPECT_GT(pZone->vCamera.x * fX, 0.0f) << strWhere;
            EXPECT_GT(pZone->vCamera.y * fY, 0.0f) << strWhere;
            EXPECT_TRUE(VectorNear(CameraPlace(), m_pObserver->GetEye(), 1e-2f)) << strWhere;
            ExpectInPicture(strWhere);
        }
    }
}

TEST_F(DemoCameraTest, ThePlayerStaysInThePictureWalkingTheRoomAndIntoEveryCorner)
{
    const float r = kReach;
    struct TLeg {
        float fX, fY;
        const char* szWhere;
    };
    const TLeg legs[] = {
        {0, 0, "standing at the start"},
        {0, -r, "forward to the wall ahead"},
        {0, r, "turned about, toward the camera to the wall behind"},
        {r, r, "along the wall behind into its corner"},
        {r, -r, "along the wall on the left into the corner ahead"},
        {-r, -r, "along the wall ahead into the other corner"},
        {-r, r, "along the wall on the right into the corner behind"},
        {r, -r, "across the room into the far corner"},
        {0, 0, "back to the middle"},
        {-r, 0, "to the middle of the wall on the right"},
        {r, 0, "across to the middle of the wall on the left"},
    };
    for (const TLeg& leg : legs) {
        WalkTo(leg.fX, leg.fY, leg.szWhere);
        if (HasFailure())
            return;
    }
}

// Wherever the player turns about and walks back, the camera backs away in time.
TEST_F(DemoCameraTest, WalkingBackTowardTheCameraFromAnyWallKeepsThePlayerInThePicture)
{
    const float r = kReach;
    const float ends[][2] = {{0, -r}, {r, 0}, {-r, 0}, {r, -r}, {-r, -r}, {r * 0.5f, -r}};
    for (const auto& end : ends) {
        const std::string strWhere = "out to (" + std::to_string(end[0]) + ", " + std::to_string(end[1]) + ")";
        WalkTo(end[0], end[1], strWhere);
        WalkTo(-end[0], -end[1], "back from " + strWhere);
        if (HasFailure())
            return;
    }
}

}  // namespace
