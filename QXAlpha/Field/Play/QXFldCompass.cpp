// The field dealer's compass at the top of the screen: a dial, a needle that points at the field's
// compass target as seen from the player's heading, and a marker that closes in on the needle's
// centre as the player approaches a link point; and the loading frame drawn in the last frame of a
// field that ends with it.
#include <algorithm>
#include <cmath>

#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kScreenDial = 136;
constexpr int32_t kScreenNeedle = 137;
constexpr int32_t kScreenLinkMarker = 138;
constexpr int32_t kScreenLoading = 204;
constexpr int kFrameType = 45;
// The needle's centre from the compass column's left edge.
constexpr float kNeedleX = 48.0f;
constexpr float kNeedleY = 47.0f;
// The link marker starts this many screen units from the needle's centre.
constexpr float kLinkStart = 25.0f;
// The loading frame stands this far from the bottom-right corner.
constexpr int32_t kLoadingRight = 365;
constexpr int32_t kLoadingBottom = 155;

// The compass column's left edge: narrow screens have less room to its right.
float CompassColumn()
{
    return g_CreateInfo.m_nWidth < 700 ? 540.0f : 700.0f;
}

// Where a point a_vOffset away from the player shows on the dial: the angle clockwise from the
// notch (ahead). A bearing (0 toward -y, a quarter turn toward +x) grows toward the left of the
// player, whose heading grows as it turns left, while on the screen, whose y runs down, a growing
// angle turns clockwise: the dial shows the heading less the bearing. The offset must not lie
// straight above or below the player.
float DialAngle(const ORVVector3& a_vOffset, float a_fHeading)
{
    float fBearing = std::acos(std::clamp(-a_vOffset.y / std::hypot(a_vOffset.x, a_vOffset.y), -1.0f, 1.0f));
    if (a_vOffset.x < 0)
        fBearing = -fBearing;
    return a_fHeading - fBearing;
}

void SetHidden(QXFrame* a_pFrame, int32_t a_nFrames)
{
    if (a_pFrame != nullptr)
        a_pFrame->SetHideTimeTree(a_nFrames);
}

}  // namespace

float QXFldDealer::EventMenuDepth(int32_t a_nLevelsBelow) const
{
    ASSERT(m_pMainWnd != NULL);
    QXFrame* pEventMenu = m_pMainWnd->m_pEventMenu;
    ASSERT(pEventMenu != NULL);
    return pEventMenu->GetDepthAt(pEventMenu->GetLevel() - a_nLevelsBelow, -2);
}

void QXFldDealer::CreateCompass()
{
    const float fX = CompassColumn();
    const float fDepth = EventMenuDepth(1);
    m_pCompassPlane = new QXFrame(0, 0, kScreenDial, g_pWindowSystem, kFrameType);
    ASSERT(m_pCompassPlane != NULL);
    m_pCompassPlane->SetVisualPosition(fX, 0, fDepth);
    m_pCompassPlane->TransformTree();
    m_pCompassNeedle = new QXFrame(0, 0, kScreenNeedle, g_pWindowSystem, kFrameType);
    ASSERT(m_pCompassNeedle != NULL);
    m_pCompassNeedle->SetVisualPosition(fX + kNeedleX, kNeedleY, fDepth);
    m_pCompassNeedle->TransformTree();
}

void QXFldDealer::DestroyCompass()
{
    ASSERT(m_pCompassPlane != NULL);
    ASSERT(m_pCompassNeedle != NULL);
    delete m_pCompassPlane;
    m_pCompassPlane = nullptr;
    delete m_pCompassNeedle;
    m_pCompassNeedle = nullptr;
    delete m_pCompassLinkObj;
    m_pCompassLinkObj = nullptr;
}

void QXFldDealer::UpdateCompass()
{
    ASSERT(m_pPlayActor != NULL);
    // The compass is made at set-up; the dealer's play pieces also run without it in tests.
    if (m_pCompassNeedle == nullptr)
        return;
    const ORVVector3 vPlayer = m_pPlayActor->GetLocation();
    const float fHeading = m_pPlayActor->GetAngles().z;
    const ORVVector3 d = m_vCompassTarget - vPlayer;
    // Straight above or below the target there is no direction to show.
    if (d.x == 0.0f && d.y == 0.0f)
        return;
    m_pCompassNeedle->SetVisualRotation(0, 0, DialAngle(d, fHeading));
    m_pCompassNeedle->TransformTree();
    if (m_pCompassLinkObj == nullptr)
        return;
    // The marker stands where the needle would point at the link point, as far from the needle's
    // centre as the link scale makes the point's distance on the ground.
    const ORVVector3 vLink = m_vLinkPoint - vPlayer;
    const float fReach = std::hypot(vLink.x, vLink.y) * m_fLinkScale;
    ORVVector3 v(0, 0, 0);
    if (fReach > 0.0f) {
        const float fAngle = DialAngle(vLink, fHeading);
        v = ORVVector3(std::sin(fAngle) * fReach, -std::cos(fAngle) * fReach, 0);
    }
    m_pCompassLinkObj->SetVisualPositionVec(ORVVector3(CompassColumn() + kNeedleX, kNeedleY, EventMenuDepth(1)) + v);
    m_pCompassLinkObj->TransformTree();
}

void QXFldDealer::SetCompassTarget(float a_fX, float a_fY, float a_fZ)
{
    m_vLinkPoint = ORVVector3(a_fX, a_fY, a_fZ);
    // A script may point the marker elsewhere later in the same field: the marker is kept.
    if (m_pCompassLinkObj == nullptr) {
        m_pCompassLinkObj = new QXFrame(0, 0, kScreenLinkMarker, g_pWindowSystem, kFrameType);
        ASSERT(m_pCompassLinkObj != NULL);
    }
    ASSERT(m_pCompassPlane != NULL);
    ASSERT(m_pPlayActor != NULL);
    // A link point under the player's feet would make the scale infinite; a distance under one unit
    // counts as one.
    const float fDistance = std::max((m_vLinkPoint - m_pPlayActor->GetLocation()).Length(), 1.0f);
    m_fLinkScale = kLinkStart / fDistance;
}

void QXFldDealer::ShowCompass()
{
    SetHidden(m_pCompassNeedle, 0);
    SetHidden(m_pCompassPlane, 0);
    SetHidden(m_pCompassLinkObj, 0);
}

void QXFldDealer::HideCompass()
{
    SetHidden(m_pCompassNeedle, -1);
    SetHidden(m_pCompassPlane, -1);
    SetHidden(m_pCompassLinkObj, -1);
}

void QXFldDealer::ShowLoadingFrame()
{
    ASSERT(m_pMainWnd != NULL);
    m_pMainWnd->SetHideTimeTree(-1);
    ClearScreen();
    ORVClearRender();
    delete m_pEventPicture;
    m_pEventPicture = nullptr;
    auto* pFrame = new QXFrame(0, 0, kScreenLoading, g_pWindowSystem, kFrameType);
    ASSERT(pFrame != NULL);
    pFrame->SetVisualPosition(static_cast<float>(g_CreateInfo.m_nWidth - kLoadingRight),
                              static_cast<float>(g_CreateInfo.m_nHeight - kLoadingBottom), EventMenuDepth(2));
    pFrame->TransformTree();
    m_pEventPicture = pFrame;
    HideCompass();
    // The cursors exist while the engine runs; the dealer's pieces run without it in tests.
    if (g_pMouseCursor != nullptr)
        HideMouseCursor();
    // Queued in this very drawing: the field ends before another.
    pFrame->ProcessTree();
    pFrame->RenderTree();
}
