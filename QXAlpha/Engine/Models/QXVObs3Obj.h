// The 3-D model visual kinds: QXVObs3Obj (type id 338) owns a QXObs3 and answers the events of the
// act it plays by spawning attached models and one-shot sounds, changing the model's render values
// or messaging its owner; QXVObs3ChildObj (339) hangs on its parent model, optionally on a bone,
// and ends with the parent's act; QXVObs3CountObj (340) stops after a number of loops of its act.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Visual/QXActHolder.h"
#include "QXAlpha/Engine/Visual/QXObsListener.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"

constexpr int QXOID_VOBS3 = 338;
constexpr int QXOID_VOBS3_CHILD = 339;
constexpr int QXOID_VOBS3_COUNT = 340;
// What act event 11 sends the owner: its first parameter, with the model as the sender.
constexpr int QX_MSG_ACT_EVENT_FROM = 1028;

class QXVObs3Obj : public QXVObject, public QXObsListener, public QXActHolder {
public:
    // a_nAct -1: no act yet.
    QXVObs3Obj(int32_t a_nModel, int32_t a_nAct, QXGameObj2* a_pParent, int a_ID);
    ~QXVObs3Obj() override;

    void Process() override;
    void Render() override;
    int32_t OnActEvent(const void* a_pEvent, int32_t a_bStart) override;
    int32_t OnObsEvent(int16_t /*a_nCode*/, const uint8_t* /*a_pParam*/, int32_t /*a_bStart*/) override { return 0; }
    int32_t GetCurrentAct() override { return GetAct(); }

    // Keeps playing when that act plays already.
    void SetAct(int32_t a_nAct) { m_pObs3->SetAct(a_nAct); }
    void RestartAct(int32_t a_nAct) { m_pObs3->RestartAct(a_nAct); }
    int32_t GetAct() const { return m_pObs3->GetAct(); }
    // The eight box corners of the model record (three floats each) into a_pDest; returns 8.
    int32_t GetBox(float* a_pDest, int32_t* a_pCount) const;
    // The first attached model of that model number turns its second rotation further.
    void RotateAttached(int32_t a_nModel, float a_fX, float a_fY, float a_fZ);
    // Where the screen point was on the window at the last Render (y from the top), (-1, -1) when
    // it was off the screen or behind the viewer.
    void GetScreenPos(QXPoint* a_pPoint) const;
    void SetScreenPoint(const ORVVector3& a_rPoint) { m_vScreenPoint = a_rPoint; }

    int32_t m_nFrameCount = 0;
    ORVVector3 m_vScreenPoint;
    int32_t m_nScreenX = -1;
    int32_t m_nScreenY = -1;
    std::unique_ptr<QXObs3> m_pObs3;

protected:
    // The model's tick, without the loop limit of the counted kind.
    void ProcessModel();
    // The model's draw under this object's matrices.
    void RenderModel();

private:
    void UpdateScreenPoint(const ORVMatrix& a_rModelView);
    void SetSubMeshValues(const OBS_SEQ_COMMAND& a_rCmd, int* a_pValues, int* a_pLevels);
};

class QXVObs3ChildObj : public QXVObs3Obj {
public:
    // Attached to its parent model's bone a_nBone (-1: at the parent's origin) through a_rAttach;
    // a_bKeep 0 ends it after one run of its act, a parent act other than -1 when the parent
    // plays another act.
    QXVObs3ChildObj(int32_t a_nModel, int32_t a_nAct, int32_t a_nParentAct, int32_t a_nBone, const ORVMatrix& a_rAttach,
                    int32_t a_bKeep, QXGameObj2* a_pParent, int a_ID);

    void Process() override;
    void Render() override;

    int32_t m_bKeep;
    int32_t m_nParentAct;
    int32_t m_nBone;
    ORVMatrix m_mAttach;
};

class QXVObs3CountObj : public QXVObs3Obj {
public:
    // a_nLimit -1: no limit.
    QXVObs3CountObj(int32_t a_nModel, int32_t a_nAct, int32_t a_nLimit, QXGameObj2* a_pParent, int a_ID);

    void Process() override;
    int32_t IsDone() const;
    void SetLoopLimit(int32_t a_nLimit);

    int32_t m_nLoopLimit;
};
