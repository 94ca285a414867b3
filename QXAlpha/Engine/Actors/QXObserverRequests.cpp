// The look requests and event cameras of the camera manager.
#include <algorithm>

#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Rules/QXRateMover.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/Base/QXUtil.h"
#include "platform/pivrel/Exception.h"

namespace {

// The record with that id in a list of looks or event cameras, or null.
template <class T>
T* FindByID(const std::vector<std::unique_ptr<T>>& a_rList, int32_t a_nID)
{
    // A linear walk. The list keeps ownership, so the pointer is good only until that record is
    // erased.
    for (const std::unique_ptr<T>& pInfo : a_rList) {
        if (pInfo->nID == a_nID)
            return pInfo.get();
    }
    return nullptr;
}

// Removes the record with that id, if any.
template <class T>
void EraseByID(std::vector<std::unique_ptr<T>>& a_rList, int32_t a_nID)
{
    std::erase_if(a_rList, [a_nID](const std::unique_ptr<T>& p) { return p->nID == a_nID; });
}

}  // namespace

// AddLook and PushLook both end here. The record's progress starts at step 0 with no arrival
// counted, and ProcessLook moves it on from there once it is at the front. The priority is stored
// but does not affect the place in the list.
int32_t QXObserver::InsertLook(int32_t a_nMode, const ORVVector3* a_pvPoint, const ORVVector3& a_rOffset,
                               int32_t a_nPriority, float a_fRate, int32_t a_nExtra, int32_t a_bUseMover,
                               int32_t a_bCountArrival)
{
    auto pInfo = std::make_unique<QXLookInfo>();
    pInfo->nID = m_nNextLookID++;
    pInfo->nMode = a_nMode;
    pInfo->vOwnPoint = ORVVector3(0, 0, 0);
    pInfo->pvLook = a_pvPoint;
    // A fixed request copies the point and aims pvLook at its own copy, so the caller's point may
    // go out of scope. The address holds while the list shifts, because the list moves unique_ptrs
    // and not the records themselves.
    if (a_nMode == QXLOOK_FIXED) {
        ASSERT(a_pvPoint != NULL);
        pInfo->vOwnPoint = *a_pvPoint;
        pInfo->pvLook = &pInfo->vOwnPoint;
    }
    pInfo->vOffset = a_rOffset;
    pInfo->fRate = a_fRate;
    pInfo->nExtra = a_nExtra;
    pInfo->nPriority = a_nPriority;
    pInfo->nStep = 0;
    pInfo->bUseMover = a_bUseMover;
    pInfo->nArrive = 0;
    pInfo->bCountArrival = a_bCountArrival;
    // Read before the move below, which leaves pInfo null.
    const int32_t nID = pInfo->nID;
    // The newest request is the current one, whatever its priority.
    m_LookList.insert(m_LookList.begin(), std::move(pInfo));
    return nID;
}

int32_t QXObserver::AddLook(int32_t a_nMode, const ORVVector3* a_pvPoint, float a_fX, float a_fY, float a_fZ,
                            int32_t a_nPriority, float a_fRate, int32_t a_nExtra, int32_t a_bUseMover,
                            int32_t a_bCountArrival)
{
    return InsertLook(a_nMode, a_pvPoint, ORVVector3(a_fX, a_fY, a_fZ), a_nPriority, a_fRate, a_nExtra, a_bUseMover,
                      a_bCountArrival);
}

int32_t QXObserver::PushLook(int32_t a_nMode, const ORVVector3* a_pvPoint, float a_fX, float a_fY, float a_fZ,
                             float a_fRate, int32_t a_nExtra, int32_t a_bUseMover, int32_t a_bCountArrival)
{
    return InsertLook(a_nMode, a_pvPoint, ORVVector3(a_fX, a_fY, a_fZ), 0, a_fRate, a_nExtra, a_bUseMover,
                      a_bCountArrival);
}

void QXObserver::PopLook()
{
    if (!m_LookList.empty())
        m_LookList.erase(m_LookList.begin());
}

void QXObserver::ClearLooks()
{
    m_LookList.clear();
}

void QXObserver::RemoveLook(int32_t a_nID)
{
    EraseByID(m_LookList, a_nID);
}

QXLookInfo* QXObserver::GetCurrentLook() const
{
    return m_LookList.empty() ? nullptr : m_LookList.front().get();
}

int32_t QXObserver::IsLookArrived(int32_t a_nID) const
{
    // An id that is not in the list counts as arrived, so a caller waiting on a request that was
    // removed or cleared does not wait forever.
    const QXLookInfo* pInfo = FindByID(m_LookList, a_nID);
    return pInfo == nullptr || pInfo->nArrive > 0 ? 1 : 0;
}

// Only the front request is served; the others wait with their state unchanged. The direct modes
// set the target outright, while the others run the shared closeup mover and copy its value into
// the target.
void QXObserver::ProcessLook()
{
    QXLookInfo* pInfo = GetCurrentLook();
    if (pInfo == nullptr)
        return;
    ASSERT(pInfo->pvLook != NULL);
    const ORVVector3 vPoint = *pInfo->pvLook + pInfo->vOffset;
    QXRateMover& mover = *m_pCloseupMover;
    if (pInfo->nMode == QXLOOK_FOLLOW) {
        // Without the mover the target is put on the point each tick and nArrive stays 0, so
        // IsLookArrived gives 1 only after the request has been removed.
        if (pInfo->bUseMover != 1) {
            SetTarget(vPoint.x, vPoint.y, vPoint.z);
            return;
        }
        // Step 1 is a counted approach: its goal was set once at step 0 and is not refreshed while
        // the mover runs. When the mover stops, nArrive becomes 1 and step 2 begins, which follows
        // the point again but cannot return to step 1, so the arrival is counted once.
        if (pInfo->nStep == 1) {
            if (mover.IsActive() == 0) {
                pInfo->nStep = 2;
                ++pInfo->nArrive;
                return;
            }
        } else {
            // Starting from the present target avoids a jump. At steps 0 and 2 this runs every
            // tick, so the mover keeps chasing a point that moves; a request that does not count
            // arrivals stays at step 0.
            mover.SetValue(m_vTarget);
            mover.SetGoal(vPoint.x, vPoint.y, vPoint.z, pInfo->fRate);
            if (pInfo->nStep == 0 && pInfo->bCountArrival == 1)
                pInfo->nStep = 1;
        }
        mover.Process();
        const ORVVector3 vValue = mover.GetValue();
        SetTarget(vValue.x, vValue.y, vValue.z);
    } else if (pInfo->nMode == QXLOOK_FIXED) {
        if (pInfo->bUseMover != 1) {
            SetTarget(vPoint.x, vPoint.y, vPoint.z);
            PopLook();
            return;
        }
        if (pInfo->nStep == 0) {
            mover.SetValue(m_vTarget);
            mover.SetGoal(vPoint.x, vPoint.y, vPoint.z, pInfo->fRate);
            pInfo->nStep = 1;
            mover.Process();
        } else if (mover.IsActive() == 0) {
            // This destroys the record pInfo points to. The lines below read only the mover, which
            // still holds the final value.
            PopLook();
        } else {
            mover.Process();
        }
        const ORVVector3 vValue = mover.GetValue();
        SetTarget(vValue.x, vValue.y, vValue.z);
    }
}

int32_t QXObserver::AddEventCam(int32_t a_nMode, const QXEventCamData* a_pData, const ORVVector3* a_pParentLocation,
                                const ORVMatrix* a_pParentMatrix, int32_t a_nRepeats, int32_t a_nWord1,
                                int32_t a_nWord2, int32_t a_nHold)
{
    // The frame and key arithmetic divides by both counts.
    ASSERT(a_pData != NULL && a_pData->pKeys != NULL && a_pData->nFrames > 0 && a_pData->nFramesPerKey > 0);
    auto pInfo = std::make_unique<QXEventCamInfo>();
    pInfo->nMode = a_nMode;
    pInfo->pData = a_pData;
    pInfo->nRepeats = a_nRepeats;
    pInfo->nHold = a_nHold;
    pInfo->nPasses = 0;
    pInfo->nWord1 = a_nWord1;
    pInfo->nWord2 = a_nWord2;
    pInfo->bSaved = 0;
    pInfo->nFrame = 0;
    pInfo->nID = m_nNextEventCamID++;
    pInfo->dSavedFov = 0;
    pInfo->dSavedNear = 0;
    pInfo->dSavedFar = 0;
    pInfo->pParentLocation = a_pParentLocation;
    pInfo->pParentMatrix = a_pParentMatrix;
    pInfo->vOwnParent = ORVVector3(0, 0, 0);
    // Appended at the back, unlike looks, so paths play in the order they were added and a new one
    // does not interrupt the one playing.
    m_EventCamList.push_back(std::move(pInfo));
    return m_EventCamList.back()->nID;
}

void QXObserver::FinishEventCam()
{
    ASSERT(m_EventCamList.size() > 0);
    const QXEventCamInfo& info = *m_EventCamList.front();
    // bSaved is still 0 when the record goes before its first processed tick. It has not touched
    // the world then, and restoring would write the zeros set by AddEventCam.
    if (info.bSaved == 1) {
        ASSERT(g_pWorld != NULL);
        g_pWorld->SetFov(info.dSavedFov);
        g_pWorld->SetNear(info.dSavedNear);
        g_pWorld->SetFar(info.dSavedFar);
    }
    m_EventCamList.erase(m_EventCamList.begin());
}

void QXObserver::ClearEventCams()
{
    m_EventCamList.clear();
}

void QXObserver::RemoveEventCam(int32_t a_nID)
{
    EraseByID(m_EventCamList, a_nID);
}

QXEventCamInfo* QXObserver::GetCurrentEventCam() const
{
    return m_EventCamList.empty() ? nullptr : m_EventCamList.front().get();
}

int32_t QXObserver::IsEventCamDone(int32_t a_nID) const
{
    return FindByID(m_EventCamList, a_nID) == nullptr ? 1 : 0;
}

// Each tick picks a frame, blends the two keys around it and writes the result to the world and
// the camera. With 10 frames, one play and no hold, ticks 1 to 10 draw frames 0 to 9 and tick 11
// finishes; a hold of 3 draws the last key on ticks 11 to 13 and finishes on tick 14.
void QXObserver::ProcessEventCam()
{
    QXEventCamInfo* pInfo = GetCurrentEventCam();
    if (pInfo == nullptr)
        return;
    ASSERT(g_pCamera != NULL && g_pWorld != NULL);
    const QXEventCamData& data = *pInfo->pData;
    const int32_t nFrames = data.nFrames;
    const int32_t nPerKey = data.nFramesPerKey;
    int32_t nFrame = 0;
    // nPasses counts completed plays, so the hold applies to the last one only. With nRepeats 0
    // neither this test nor the one for the end matches, and the path starts over.
    if (pInfo->nFrame >= nFrames && pInfo->nHold > 0 && pInfo->nPasses + 1 == pInfo->nRepeats) {
        // The last play is over: its last key stays for the hold.
        --pInfo->nHold;
        nFrame = nFrames;
    } else if (pInfo->nFrame >= nFrames) {
        ++pInfo->nPasses;
        if (pInfo->nPasses == pInfo->nRepeats) {
            // The camera stays where the path left it.
            const ORVMatrix mPlacement = ~g_pCamera->GetViewMatrix();
            // A point one unit ahead of the eye, since the camera looks down its own negative z
            // axis. It gives the observer a target that keeps the path's final direction.
            const ORVVector3 vAhead = mPlacement * ORVVector3(0, 0, -1);
            SetEye(mPlacement.m[12], mPlacement.m[13], mPlacement.m[14]);
            SetTarget(vAhead.x, vAhead.y, vAhead.z);
            FinishEventCam();
            return;
        }
        // Every pass plays the whole path from its first frame.
        pInfo->nFrame = 0;
    }
    // A restarted pass comes through here in the same tick and draws frame 0, so no tick is lost
    // between plays. During a hold the test fails and nFrame stays at the end.
    if (pInfo->nFrame < nFrames) {
        nFrame = pInfo->nFrame;
        ++pInfo->nFrame;
    }
    // With 10 frames and 4 per key, frame 6 gives key 1 and remainder 2, an even blend of keys 1
    // and 2. Frame 9 gives key 2 and remainder 1; the last key is 10 / 4 = 2, so both ends are key
    // 2.
    const int32_t nKey = nFrame / nPerKey;
    const int32_t nSub = nFrame % nPerKey;
    // A frame count that is not a multiple of the frames per key leaves the last stretch without its
    // end key: it holds the last key the path has.
    const int32_t nLastKey = nFrames / nPerKey;
    const QXEventCamKey& k0 = data.pKeys[std::min(nKey, nLastKey)];
    const QXEventCamKey& k1 = data.pKeys[std::min(nKey + 1, nLastKey)];
    const float fW0 = static_cast<float>(nPerKey - nSub);
    const float fW1 = static_cast<float>(nSub);
    const float fPerKey = static_cast<float>(nPerKey);

    // The keys are blended as horizontal angles and converted afterwards, because the world takes
    // the vertical one.
    const float fFov = HorzToVertFov((fW0 * k0.fFov + fW1 * k1.fFov) / fPerKey);
    const float fNear = (fW0 * k0.fNear + fW1 * k1.fNear) / fPerKey;
    const float fFar = (fW0 * k0.fFar + fW1 * k1.fFar) / fPerKey;
    // Saved once, before the first write below; saving on later ticks would record the path's own
    // values as the view to restore.
    if (pInfo->bSaved == 0) {
        pInfo->dSavedFov = g_pWorld->GetFovY();
        pInfo->dSavedNear = g_pWorld->GetNear();
        pInfo->dSavedFar = g_pWorld->GetFar();
        pInfo->bSaved = 1;
    }
    g_pWorld->SetFov(fFov);
    g_pWorld->SetNear(fNear);
    g_pWorld->SetFar(fFar);
    g_pWorld->SetDirty();

    ORVMatrix mPlacement = (k0.mPlacement * fW0 + k1.mPlacement * fW1) / fPerKey;
    if (pInfo->nMode == QXEVENTCAM_WORLD) {
        g_pCamera->SetViewMatrix(~mPlacement);
    } else if (pInfo->nMode == QXEVENTCAM_RELATIVE) {
        ASSERT(pInfo->pParentLocation != NULL);
        // The parent matrix is applied before the location is added, so it turns the key's offset
        // around the parent without turning the parent's own location.
        if (pInfo->pParentMatrix != nullptr)
            mPlacement = *pInfo->pParentMatrix * mPlacement;
        mPlacement.m[12] += pInfo->pParentLocation->x;
        mPlacement.m[13] += pInfo->pParentLocation->y;
        mPlacement.m[14] += pInfo->pParentLocation->z;
        g_pCamera->SetViewMatrix(~mPlacement);
    }
}

// The position must still be readable here, as its value is copied before the pointer is turned to
// the copy. Waiting records are searched too, since several may follow the same address.
void QXObserver::ForgetPosition(const ORVVector3* a_pPosition)
{
    for (const std::unique_ptr<QXLookInfo>& pInfo : m_LookList) {
        if (pInfo->pvLook == a_pPosition) {
            pInfo->vOwnPoint = *a_pPosition;
            pInfo->pvLook = &pInfo->vOwnPoint;
        }
    }
    for (const std::unique_ptr<QXEventCamInfo>& pInfo : m_EventCamList) {
        if (pInfo->pParentLocation == a_pPosition) {
            pInfo->vOwnParent = *a_pPosition;
            pInfo->pParentLocation = &pInfo->vOwnParent;
        }
    }
}
