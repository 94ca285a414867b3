// The field's dealer: the root of the field's tick and drawing. It holds the loaded field, its
// level, its characters and active objects and its water surfaces, sweeps every moving character
// against the level, and finds the field's records and objects by key.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Kernel/Base/QXPtrList.h"
#include "orvel/Math/ORVVector.h"

class QXFActiveObjBase;
class QXFChr;
class QXFLevel;

class QXFldDealer : public QXDealer {
public:
    QXFldDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID);
    ~QXFldDealer() override;

    // The part of the velocity *a_pVelocity that may be applied this tick (the velocity times the
    // free fraction of its move), sweeping each hull point a_pPoints[i] + a_vPosition and then the
    // position itself, each only as far as the points before it left free. A point in solid space
    // stops everything: the velocity, the out-velocity and the answer are zero. After a hit the
    // out-velocity (when given) is the velocity mirrored at the hit plane times a_fBounce, else
    // the velocity. The actor is not consulted.
    ORVVector3 SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3* a_pPoints, int32_t a_nPoints,
                               ORVVector3 a_vPosition, ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity,
                               float a_fBounce, int32_t a_nOption) override;
    // Where the move from a_vStart by a_vMove ends: the end when the way is free, else the last of
    // eleven samples along it before the first in solid space (the start when that is the first).
    ORVVector3 SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMove) override;

    // Linear searches, first match wins, null when none.
    QXFldObjInfo* FindObjectData(int32_t a_nObjID);
    QXFldRegion* FindRegion(int32_t a_nRegionID);
    QXFldEventCam* FindEventCamera(int32_t a_nCameraID);
    QXFChr* FindActor(int32_t a_nActorID);
    QXFActiveObjBase* FindActiveObject(int32_t a_nObjID);
    const char* GetText(int32_t a_nTextID) const;

    // A splash at the point on every water surface of the field.
    void SplashWater(float a_fX, float a_fY, float a_fZ, float a_fStrength);

    QXFLevel* GetLevel() const { return m_pLevel; }
    const QXFldInfo& GetFieldInfo() const { return m_FldInfo; }

protected:
    QXFldInfo m_FldInfo;
    // The root of the field's scene; the level and the water surfaces are in its tree.
    std::unique_ptr<QXGameObj2> m_pRemote;
    QXFLevel* m_pLevel;
    // One slot per actor record (the record's index); the characters are the level's children.
    std::unique_ptr<QXFChr*[]> m_ppActors;
    int32_t m_nActorSlot;
    QXFChr* m_pPlayActor;
    int32_t m_nWater;
    QXPtrList m_WaterList;  // of QXVWaterPlane
    int32_t m_nActiveObj;
    QXPtrList m_ActiveObjList;  // of QXFActiveObjBase: treasure boxes and wandering characters
};
