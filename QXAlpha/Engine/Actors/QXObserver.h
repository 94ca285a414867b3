// The camera manager of a field or battle mode: once a tick it decides where the mode's camera
// (g_pCamera) stands and what it looks at. Four mechanisms share the camera:
// - look requests (a queue) move the target, at once or through a rate mover;
// - camera zones move the eye: the zone whose target zone holds the target is chosen, the eye moves
//   into the zone's eye box and then keeps the zone's distance from the target inside the box;
// - a lock forces one zone, by key, whatever the target does;
// - event cameras play key-framed paths into the view matrix and the world's field of view, near and
//   far; while the owner has set event-camera mode nothing else moves the camera.
//
// Look requests and event cameras may follow a rule object's position by address; when that object
// is destroyed they keep its last position instead.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Engine/Bsp/QXPlane.h"
#include "QXAlpha/Engine/Rules/QXPositionWatch.h"
#include "QXAlpha/Kernel/Base/QXObject.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"

class QXRateMover;
class QXTimeMover;

// One camera zone. Corners 0 to 3 are one face and 4 to 7 the opposite one, corner i + 4 across
// from corner i, wound so that the planes of the triples (0, 1, 2), (6, 5, 4), (0, 3, 7), (1, 5, 6),
// (0, 4, 5), (2, 6, 7) face out of the box. A point is inside a box when no plane has it in front.
struct QXCCTVInfo {
    int32_t nKey = 0;               // the camera number of ChangeCamera; -1 for the lock record
    QXCCTVInfo* hHandle = nullptr;  // the record's own address; zones are named by it
    ORVVector3 vCamera{0, 0, 0};    // the eye on entering without a smooth move
    QXPlane EyeBox[6];              // where the eye may stand
    QXPlane TargetZone[6];          // the targets this zone covers
    ORVVector3 Corners[8];          // the eye box's corners
    int32_t nSpeedLevel = 0;        // 0 to 4
    float fKeepDistance = 0;        // from the eye to the target; also the push-out of the target zone
    int32_t bSmooth = 0;            // 1: the eye moves in from the previous zone's eye
    int32_t bArrived = 0;           // 0 while the eye is still moving into the box
    ORVVector3 vEye{0, 0, 0};       // the zone's current eye
    ORVVector3 vEntry{0, 0, 0};     // the goal of the entry move
};
using QXCCTVHandle = QXCCTVInfo*;

enum : int32_t {
    QXLOOK_FOLLOW = 0,  // follows a point the caller keeps valid
    QXLOOK_FIXED = 1,   // a copy of the point; the request goes once the target is there
};

struct QXLookInfo {
    int32_t nID;
    int32_t nMode;
    const ORVVector3* pvLook;  // the followed point, or vOwnPoint
    ORVVector3 vOffset;
    float fRate;
    int32_t nExtra;
    int32_t nPriority;
    int32_t nStep;
    int32_t bUseMover;
    int32_t nArrive;
    int32_t bCountArrival;
    ORVVector3 vOwnPoint;  // the copy of a fixed point, or the last position of a followed one that went
};

// One key of a camera path: the camera's placement in the world, then its horizontal field of view
// (degrees), near and far distances.
struct QXEventCamKey {
    ORVMatrix mPlacement;
    float fFov;
    float fNear;
    float fFar;
};

// A camera path as the observer reads it: nFrames / nFramesPerKey + 1 keys.
struct QXEventCamData {
    int32_t nFrames;
    int32_t nFramesPerKey;
    const QXEventCamKey* pKeys;
};

enum : int32_t {
    QXEVENTCAM_WORLD = 0,     // keys in world space
    QXEVENTCAM_RELATIVE = 1,  // keys relative to a parent location (and matrix)
};

struct QXEventCamInfo {
    int32_t nMode;
    const QXEventCamData* pData;  // not owned
    int32_t nRepeats;             // plays of the path; 0 plays until removed
    int32_t nHold;                // ticks the last key is held after the last play
    int32_t nPasses;
    int32_t nWord1;
    int32_t nWord2;
    int32_t bSaved;
    int32_t nFrame;
    int32_t nID;
    double dSavedFov;
    double dSavedNear;
    double dSavedFar;
    const ORVVector3* pParentLocation;  // the followed location, or vOwnParent
    const ORVMatrix* pParentMatrix;     // may be null
    ORVVector3 vOwnParent;              // the last location of a followed parent that went
};

class QXObserver : public QXObject {
public:
    QXObserver();
    // Drops looks and event cameras without giving the world its view back.
    ~QXObserver() override;

    // Each stores the value and passes it to the camera.
    void SetTarget(float a_fX, float a_fY, float a_fZ);
    void SetEye(float a_fX, float a_fY, float a_fZ);
    void SetUp(float a_fX, float a_fY, float a_fZ);

    // A zone from the source record (key, camera point, speed level, keep distance, smooth flag) and
    // the eight corners of its eye box.
    QXCCTVHandle CreateCCTV(const QXCCTVInfo& a_rSource, const ORVVector3 a_Corners[8]);
    QXCCTVHandle CreateEmptyCCTV();
    QXCCTVInfo* FindCCTV(QXCCTVHandle a_hCCTV) const;
    void CheckCCTV(QXCCTVHandle a_hCCTV) const;
    // The current and the locked zone are let go when they are the one removed; the lock record stays.
    void RemoveCCTV(QXCCTVHandle a_hCCTV);
    // Locks the first zone with the key; an unknown key only warns.
    void ChangeCamera(int32_t a_nKey, float a_fMargin, int32_t a_nSpeedLevel, int32_t a_bSmooth);
    void ClearLock();
    // Once a tick.
    void Process();

    int32_t AddLook(int32_t a_nMode, const ORVVector3* a_pvPoint, float a_fX, float a_fY, float a_fZ,
                    int32_t a_nPriority, float a_fRate, int32_t a_nExtra, int32_t a_bUseMover, int32_t a_bCountArrival);
    int32_t PushLook(int32_t a_nMode, const ORVVector3* a_pvPoint, float a_fX, float a_fY, float a_fZ, float a_fRate,
                     int32_t a_nExtra, int32_t a_bUseMover, int32_t a_bCountArrival);
    void PopLook();
    void ClearLooks();
    void RemoveLook(int32_t a_nID);
    QXLookInfo* GetCurrentLook() const;
    int32_t HasLook() const { return m_LookList.empty() ? 0 : 1; }
    // 1 once the request is gone or has counted an arrival.
    int32_t IsLookArrived(int32_t a_nID) const;

    // a_pData (not owned) must outlive the record: at least one frame, at least one frame per key.
    // After its last play the path's last key is held for a_nHold ticks before the record goes
    // (the field's cutscenes hold their end; the battle's paths end at once).
    int32_t AddEventCam(int32_t a_nMode, const QXEventCamData* a_pData, const ORVVector3* a_pParentLocation,
                        const ORVMatrix* a_pParentMatrix, int32_t a_nRepeats, int32_t a_nWord1, int32_t a_nWord2,
                        int32_t a_nHold = 0);
    // Removes the playing record, giving the world back the view it had before it played.
    void FinishEventCam();
    void ClearEventCams();
    void RemoveEventCam(int32_t a_nID);
    QXEventCamInfo* GetCurrentEventCam() const;
    int32_t HasEventCam() const { return m_EventCamList.empty() ? 0 : 1; }
    int32_t IsEventCamDone(int32_t a_nID) const;

    void SetEventCamMode(int32_t a_nMode) { m_nEventCamMode = a_nMode; }
    // Event-camera mode ends, unless another event camera is still playing.
    void EndEventCamMode()
    {
        if (m_EventCamList.empty())
            m_nEventCamMode = 0;
    }
    int32_t GetEventCamMode() const { return m_nEventCamMode; }
    QXCCTVHandle GetCurrentCCTV() const { return m_hCurrent; }
    QXCCTVHandle GetLockedCCTV() const { return m_hLocked; }
    int32_t IsLocked() const { return m_bLock; }
    int32_t IsMoved() const { return m_bMoved; }
    ORVVector3 GetTarget() const { return m_vTarget; }
    ORVVector3 GetEye() const { return m_vEye; }
    QXCCTVInfo* GetLockRecord() const { return m_pLockCCTV; }

private:
    QXCCTVHandle FindNearestCCTV(const ORVVector3& a_rPoint) const;
    QXCCTVHandle FindContainingCCTV(const ORVVector3& a_rPoint) const;
    void SwitchTo(QXCCTVHandle a_hCCTV);
    void SwitchToRecord(QXCCTVInfo* a_pCCTV);
    // a_bMidpoint: the entry move ends halfway between the nearest corner and the camera point.
    void Enter(QXCCTVInfo* a_pCCTV, bool a_bMidpoint);
    void UpdateEye();
    ORVVector3 ClampMove(const QXCCTVInfo& a_rCCTV, const ORVVector3& a_rMove) const;
    void ProcessLook();
    void ProcessEventCam();
    int32_t InsertLook(int32_t a_nMode, const ORVVector3* a_pvPoint, const ORVVector3& a_rOffset, int32_t a_nPriority,
                       float a_fRate, int32_t a_nExtra, int32_t a_bUseMover, int32_t a_bCountArrival);
    // Requests following the position keep its last value from now on.
    void ForgetPosition(const ORVVector3* a_pPosition);

    int32_t m_nEventCamMode;
    std::vector<std::unique_ptr<QXCCTVInfo>> m_CCTVList;
    QXCCTVHandle m_hCurrent;
    ORVVector3 m_vTarget;
    ORVVector3 m_vEye;
    ORVVector3 m_vUp;
    std::unique_ptr<QXTimeMover> m_pMover;
    std::unique_ptr<QXRateMover> m_pLockMover;
    int32_t m_bLock;
    QXCCTVHandle m_hLocked;
    QXCCTVInfo* m_pLockCCTV;
    int32_t m_bMoved;
    int32_t m_nNextLookID;
    int32_t m_nNextEventCamID;
    std::unique_ptr<QXRateMover> m_pCloseupMover;
    std::vector<std::unique_ptr<QXLookInfo>> m_LookList;          // the first is the current one
    std::vector<std::unique_ptr<QXEventCamInfo>> m_EventCamList;  // the first is the playing one
    // Last, so that it is gone before the movers (rule objects themselves) are destroyed.
    QXPositionWatch m_Watch;
};
