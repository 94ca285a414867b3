// Construction, camera forwarding, the zones and the per-tick step of the camera manager.
#include "QXAlpha/Engine/Actors/QXObserver.h"

#include <cmath>

#include "QXAlpha/Engine/Rules/QXRateMover.h"
#include "QXAlpha/Engine/Rules/QXTimeMover.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"

namespace {

// The type id of the observer's own movers: outside the rule objects, advanced by nobody else.
constexpr int kMoverType = 4;
// The eye keeps its distance only when it is off by at least this much.
constexpr float kKeepTolerance = 1.0f;
// The camera counts as moved when its eye changed by more than this.
constexpr float kMovedDistance = 0.1f;
// Three corners for each face of a box whose corners 0 to 3 go round one face and 4 to 7 round the
// opposite one, 4 next to 0. Their order decides which way a plane faces, and all six must face
// out, because IsInside takes a point in front of a plane as outside.
constexpr int kPlaneCorners[6][3] = {{0, 1, 2}, {6, 5, 4}, {0, 3, 7}, {1, 5, 6}, {0, 4, 5}, {2, 6, 7}};

float KeepDivisor(int32_t a_nSpeedLevel)
{
    static const float kDivisors[5] = {10, 20, 40, 60, 80};
    // A higher level corrects more slowly: an eye 20 units off moves 2 a tick at level 0 and 0.25
    // at level 4. A level outside 0 to 4 gets 8, quicker than any of them (2.5).
    return a_nSpeedLevel >= 0 && a_nSpeedLevel < 5 ? kDivisors[a_nSpeedLevel] : 8.0f;
}

float EntryRate(int32_t a_nSpeedLevel)
{
    static const float kRates[5] = {10, 20, 30, 40, 50};
    return a_nSpeedLevel >= 0 && a_nSpeedLevel < 5 ? kRates[a_nSpeedLevel] : 10.0f;
}

void BuildPlanes(QXPlane a_Planes[6], const ORVVector3 a_Corners[8])
{
    for (int i = 0; i < 6; ++i) {
        a_Planes[i] = QXPlane(nullptr, a_Corners[kPlaneCorners[i][0]], a_Corners[kPlaneCorners[i][1]],
                              a_Corners[kPlaneCorners[i][2]]);
    }
}

bool IsInside(const QXPlane a_Planes[6], const ORVVector3& a_rPoint)
{
    for (int i = 0; i < 6; ++i) {
        // One plane with the point in front of it is enough to reject; any other answer of
        // Classify counts as inside.
        if (a_Planes[i].Classify(a_rPoint) == QXPLANE_FRONT)
            return false;
    }
    return true;
}

ORVVector3 Normalized(ORVVector3 a_v)
{
    a_v.Normalize();
    return a_v;
}

}  // namespace

QXObserver::QXObserver()
    : m_nEventCamMode(0),
      m_hCurrent(nullptr),
      m_vTarget(0, 0, 0),
      m_vEye(0, 0, 0),
      m_vUp(0, 0, 0),
      m_bLock(0),
      m_hLocked(nullptr),
      m_pLockCCTV(nullptr),
      m_bMoved(0),
      m_nNextLookID(1),
      m_nNextEventCamID(0),
      m_Watch([this](const ORVVector3* a_pPosition) { ForgetPosition(a_pPosition); })
{
    m_pMover = std::make_unique<QXTimeMover>(0.0f, 0.0f, 0.0f, nullptr, nullptr, kMoverType);
    m_pCloseupMover = std::make_unique<QXRateMover>(0.0f, 0.0f, 0.0f, nullptr, nullptr, kMoverType);
    m_pLockMover = std::make_unique<QXRateMover>(0.0f, 0.0f, 0.0f, nullptr, nullptr, kMoverType);
    // The lock's record is an entry of m_CCTVList like the zones, so that FindCCTV finds it while
    // it is current. The list owns it, and the searches by key or place must pass over it.
    m_pLockCCTV = FindCCTV(CreateEmptyCCTV());
    ASSERT(m_pLockCCTV != NULL);
}

QXObserver::~QXObserver()
{
    ClearLooks();
    ClearEventCams();
}

void QXObserver::SetTarget(float a_fX, float a_fY, float a_fZ)
{
    // The observer keeps its own copy of the target: Process chooses the zone by it and UpdateEye
    // measures the eye's distance from it.
    ASSERT(g_pCamera != NULL);
    m_vTarget = ORVVector3(a_fX, a_fY, a_fZ);
    g_pCamera->SetTarget(a_fX, a_fY, a_fZ);
}

void QXObserver::SetEye(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(g_pCamera != NULL);
    m_vEye = ORVVector3(a_fX, a_fY, a_fZ);
    g_pCamera->SetEye(a_fX, a_fY, a_fZ);
}

void QXObserver::SetUp(float a_fX, float a_fY, float a_fZ)
{
    ASSERT(g_pCamera != NULL);
    m_vUp = ORVVector3(a_fX, a_fY, a_fZ);
    g_pCamera->SetUp(a_fX, a_fY, a_fZ);
}

// Makes a zone from a copy of a_rSource. The corners bound where the eye may go; the target zone
// is the same box with each corner pushed away from the camera by the keep distance. With the
// camera at (0, 0, 0) and a distance of 10, corner (3, 4, 0) goes to (9, 12, 0).
QXCCTVHandle QXObserver::CreateCCTV(const QXCCTVInfo& a_rSource, const ORVVector3 a_Corners[8])
{
    auto pCCTV = std::make_unique<QXCCTVInfo>(a_rSource);
    BuildPlanes(pCCTV->EyeBox, a_Corners);
    ORVVector3 targetCorners[8];
    for (int i = 0; i < 8; ++i) {
        targetCorners[i] = a_Corners[i] + Normalized(a_Corners[i] - pCCTV->vCamera) * pCCTV->fKeepDistance;
        pCCTV->Corners[i] = a_Corners[i];
    }
    BuildPlanes(pCCTV->TargetZone, targetCorners);
    // The handle is the record's address, which stays the same when the unique_ptr moves into the
    // list.
    pCCTV->hHandle = pCCTV.get();
    pCCTV->vEye = pCCTV->vCamera;
    pCCTV->bArrived = 1;
    m_CCTVList.push_back(std::move(pCCTV));
    return m_CCTVList.back()->hHandle;
}

QXCCTVHandle QXObserver::CreateEmptyCCTV()
{
    auto pCCTV = std::make_unique<QXCCTVInfo>();
    for (ORVVector3& corner : pCCTV->Corners)
        corner = ORVVector3(0, 0, 0);
    pCCTV->nKey = -1;
    pCCTV->hHandle = pCCTV.get();
    m_CCTVList.push_back(std::move(pCCTV));
    return m_CCTVList.back()->hHandle;
}

QXCCTVInfo* QXObserver::FindCCTV(QXCCTVHandle a_hCCTV) const
{
    // By value: a handle of a removed zone finds nothing.
    for (const std::unique_ptr<QXCCTVInfo>& pCCTV : m_CCTVList) {
        if (pCCTV->hHandle == a_hCCTV)
            return pCCTV.get();
    }
    return nullptr;
}

void QXObserver::CheckCCTV(QXCCTVHandle a_hCCTV) const
{
    const QXCCTVInfo* pCCTV = FindCCTV(a_hCCTV);
    ASSERT(pCCTV != NULL);
}

void QXObserver::RemoveCCTV(QXCCTVHandle a_hCCTV)
{
    // The lock record serves every lock; the current and locked zones must name live records.
    if (a_hCCTV == nullptr || a_hCCTV == m_pLockCCTV)
        return;
    for (auto it = m_CCTVList.begin(); it != m_CCTVList.end(); ++it) {
        if ((*it)->hHandle != a_hCCTV)
            continue;
        m_CCTVList.erase(it);
        // After a locked tick the current and the locked zone are the same, so removing that zone
        // clears both, and the next Process starts again from the nearest zone.
        if (m_hCurrent == a_hCCTV)
            m_hCurrent = nullptr;
        if (m_hLocked == a_hCCTV)
            ClearLock();
        return;
    }
}

// Locks the camera to the first zone with the key; an unknown key warns and leaves an earlier lock
// as it was. The camera does not move here: the next Process sees that m_hCurrent differs from
// m_hLocked and makes the switch. Locking the zone that is already current therefore switches
// nothing.
void QXObserver::ChangeCamera(int32_t a_nKey, float a_fMargin, int32_t a_nSpeedLevel, int32_t a_bSmooth)
{
    QXCCTVInfo* pFound = nullptr;
    for (const std::unique_ptr<QXCCTVInfo>& pCCTV : m_CCTVList) {
        if (pCCTV.get() != m_pLockCCTV && pCCTV->nKey == a_nKey) {
            pFound = pCCTV.get();
            break;
        }
    }
    if (pFound == nullptr) {
        static const std::string strUnknown = Utf8ToCp949("알수 없는 카메라입니다!\n");
        ErrorWarning("%s", strUnknown.c_str());
        return;
    }
    m_bLock = 1;
    m_hLocked = pFound->hHandle;
    QXCCTVInfo& lock = *m_pLockCCTV;
    lock.vEye = pFound->vEye;
    lock.vEntry = pFound->vEntry;
    lock.vCamera = pFound->vCamera;
    for (int i = 0; i < 8; ++i)
        lock.Corners[i] = pFound->Corners[i];
    // The eye box stays without planes (every point inside); the target zone is the locked zone's
    // eye box grown by the margin, each face moved out along its own normal.
    for (int i = 0; i < 6; ++i) {
        lock.TargetZone[i] = pFound->EyeBox[i];
        lock.TargetZone[i].m_fD -= a_fMargin;
    }
    lock.nSpeedLevel = a_nSpeedLevel;
    lock.bSmooth = a_bSmooth;
    lock.bArrived = 1;
}

void QXObserver::ClearLock()
{
    m_bLock = 0;
    m_hLocked = nullptr;
}

void QXObserver::Process()
{
    ProcessLook();
    // The order is the priority: an event camera goes before a lock, and a lock before the choice
    // by the target's place.
    if (m_nEventCamMode == 1) {
        ProcessEventCam();
        return;
    }
    if (m_bLock == 1) {
        if (m_hCurrent != m_hLocked) {
            // Enter leaves the lock record's handle in m_hCurrent, and UpdateEye finds the record
            // by it. Only then is the locked zone named as current, so that the next tick does not
            // switch again; from there UpdateEye works on that zone's own record.
            SwitchToRecord(m_pLockCCTV);
            UpdateEye();
            m_hCurrent = m_hLocked;
        } else {
            UpdateEye();
        }
        return;
    }
    if (m_hCurrent == nullptr) {
        // Needs at least one zone besides the lock's record: with none the search answers null and
        // SwitchTo asserts.
        SwitchTo(FindNearestCCTV(m_vTarget));
    } else {
        const QXCCTVInfo* pCurrent = FindCCTV(m_hCurrent);
        // The current zone is kept while the target stays in its target zone, even when another
        // camera is nearer, so overlapping zones do not flicker. When no zone contains the target,
        // the current one stays too.
        if (pCurrent != nullptr && !IsInside(pCurrent->TargetZone, m_vTarget)) {
            if (QXCCTVHandle hContaining = FindContainingCCTV(m_vTarget))
                SwitchTo(hContaining);
        }
    }
    UpdateEye();
}

// The zone whose camera is nearest to the point, inside or not; on a tie the one earlier in the
// list. Null only when there are no zones.
QXCCTVHandle QXObserver::FindNearestCCTV(const ORVVector3& a_rPoint) const
{
    QXCCTVHandle hBest = nullptr;
    float fBest = 0.0f;
    for (const std::unique_ptr<QXCCTVInfo>& pCCTV : m_CCTVList) {
        if (pCCTV.get() == m_pLockCCTV)
            continue;
        const float fDistance = (pCCTV->vCamera - a_rPoint).Length();
        if (hBest == nullptr || fDistance < fBest) {
            hBest = pCCTV->hHandle;
            fBest = fDistance;
        }
    }
    return hBest;
}

QXCCTVHandle QXObserver::FindContainingCCTV(const ORVVector3& a_rPoint) const
{
    QXCCTVHandle hBest = nullptr;
    float fBest = 1e38f;
    for (const std::unique_ptr<QXCCTVInfo>& pCCTV : m_CCTVList) {
        // The lock's record holds a copy of a zone's camera and a grown box, so it would otherwise
        // compete with the real zones.
        if (pCCTV.get() == m_pLockCCTV || !IsInside(pCCTV->TargetZone, a_rPoint))
            continue;
        const float fDistance = (pCCTV->vCamera - a_rPoint).Length();
        if (fDistance < fBest) {
            hBest = pCCTV->hHandle;
            fBest = fDistance;
        }
    }
    return hBest;
}

void QXObserver::SwitchTo(QXCCTVHandle a_hCCTV)
{
    QXCCTVInfo* pCCTV = FindCCTV(a_hCCTV);
    ASSERT(pCCTV != NULL);
    Enter(pCCTV, true);
}

void QXObserver::SwitchToRecord(QXCCTVInfo* a_pCCTV)
{
    QXCCTVInfo* pCCTV = a_pCCTV;
    ASSERT(pCCTV != NULL);
    Enter(pCCTV, false);
}

// Makes a record current and decides how its eye starts. Without smoothing, or with no zone before
// it, the eye jumps to the camera point. Otherwise it starts where the old zone's eye was and
// travels to an entry point by the nearest corner, while bArrived is 0.
void QXObserver::Enter(QXCCTVInfo* a_pCCTV, bool a_bMidpoint)
{
    QXCCTVInfo* pOldCCTV = nullptr;
    if (m_hCurrent != nullptr) {
        pOldCCTV = FindCCTV(m_hCurrent);
        ASSERT(pOldCCTV != NULL);
        // A zone left in the middle of its entry would keep a 0 here. A later entry without
        // smoothing does not set the flag, and UpdateEye would then follow the mover instead of
        // keeping the distance.
        pOldCCTV->bArrived = 1;
        m_hCurrent = nullptr;
    }
    m_hCurrent = a_pCCTV->hHandle;
    if (a_pCCTV->bSmooth != 1 || pOldCCTV == nullptr) {
        a_pCCTV->vEye = a_pCCTV->vCamera;
        return;
    }
    a_pCCTV->bArrived = 0;
    a_pCCTV->vEye = pOldCCTV->vEye;
    // The nearest corner; on a tie the lower corner number.
    ORVVector3 vCorner = a_pCCTV->Corners[0];
    float fBest = (a_pCCTV->vEye - vCorner).Length();
    for (int i = 1; i < 8; ++i) {
        const float fDistance = (a_pCCTV->vEye - a_pCCTV->Corners[i]).Length();
        if (fDistance < fBest) {
            fBest = fDistance;
            vCorner = a_pCCTV->Corners[i];
        }
    }
    ORVVector3 vEntry = vCorner;
    // Half way from the corner to the camera: corner (0, 0, 0) and camera (10, 0, 0) give (5, 0,
    // 0). The lock's record goes to the corner itself.
    if (a_bMidpoint) {
        const ORVVector3 vToCamera = a_pCCTV->vCamera - vCorner;
        vEntry = vCorner + Normalized(vToCamera) * (vToCamera.Length() / 2.0f);
    }
    a_pCCTV->vEntry = vEntry;
    // Zones and the lock's record share this mover, so a new entry replaces one still under way
    // and must set its starting value.
    m_pLockMover->SetValue(a_pCCTV->vEye);
    m_pLockMover->SetGoal(vEntry.x, vEntry.y, vEntry.z, EntryRate(a_pCCTV->nSpeedLevel));
}

void QXObserver::UpdateEye()
{
    QXCCTVInfo* pCCTV = FindCCTV(m_hCurrent);
    ASSERT(pCCTV != NULL);
    if (pCCTV->bArrived == 0) {
        m_pLockMover->ProcessTree();
        pCCTV->vEye = m_pLockMover->GetValue();
        // Arrival means being inside the eye box, not reaching the entry point: the rest of the
        // way is dropped and distance keeping takes over on the next tick.
        if (IsInside(pCCTV->EyeBox, pCCTV->vEye))
            pCCTV->bArrived = 1;
    } else {
        const ORVVector3 vOffset = pCCTV->vEye - m_vTarget;
        const float fDistance = vOffset.Length();
        const ORVVector3 vAway = Normalized(vOffset);
        if (std::fabs(fDistance - pCCTV->fKeepDistance) >= kKeepTolerance) {
            // Positive when the eye is too far, which moves it towards the target, negative when
            // too near. At level 0, a keep distance of 100 and a distance of 120 give 2, then 1.8
            // from 118, so the steps shrink as the eye closes in.
            const float fK = (fDistance - pCCTV->fKeepDistance) / KeepDivisor(pCCTV->nSpeedLevel);
            // Axis by axis, so that a move blocked on one axis still slides on the others.
            const ORVVector3 moves[3] = {ORVVector3(-vAway.x * fK, 0, 0), ORVVector3(0, -vAway.y * fK, 0),
                                         ORVVector3(0, 0, -vAway.z * fK)};
            for (const ORVVector3& vMove : moves)
                pCCTV->vEye += ClampMove(*pCCTV, vMove);
        }
    }
    ASSERT(g_pCamera != NULL);
    // Must come before SetEye, which gives the camera the new eye and would leave no difference to
    // measure.
    m_bMoved = (g_pCamera->GetPosition() - pCCTV->vEye).Length() > kMovedDistance ? 1 : 0;
    SetEye(pCCTV->vEye.x, pCCTV->vEye.y, pCCTV->vEye.z);
    // The look has already built this tick's view, from the eye before: it is built again from
    // the new one, so that no picture shows the view from where the eye was (on a mode's first
    // tick, wherever its camera was set up).
    g_pCamera->SetTarget(m_vTarget.x, m_vTarget.y, m_vTarget.z);
}

// Shortens a move in tenths until the eye stays in its box. With room for 3.2, a move of 5 fails
// at 5, 4.5, 4 and 3.5 and is taken at 3. An eye already outside moves only if one of these steps
// brings it back in.
ORVVector3 QXObserver::ClampMove(const QXCCTVInfo& a_rCCTV, const ORVVector3& a_rMove) const
{
    for (double dF = 1.0; dF >= 0.0; dF -= 0.1) {
        const ORVVector3 vMove = a_rMove * static_cast<float>(dF);
        if (IsInside(a_rCCTV.EyeBox, a_rCCTV.vEye + vMove))
            return vMove;
    }
    return ORVVector3(0, 0, 0);
}
