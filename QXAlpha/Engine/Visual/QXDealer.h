// The base of every mode dealer: the root of one mode's scene tree. Its ProcessTree is the mode's
// tick, its RenderTree queues the mode's drawing, IsFinished ends the mode's frame loop, and the
// two sweeps answer the collision questions of the actors moving in the scene.
//
// Countdowns as a visual object's: n > 0 for n more ticks, 0 off, -1 held until set again.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "orvel/Math/ORVVector.h"

class QXJob;
class QXActorObj;

class QXDealer : public QXGameObj2 {
public:
    // Finished until a running dealer clears it; a_pJob is kept for the mode's code.
    QXDealer(QXJob* a_pJob, QXGameObj2* a_pParent, int a_ID);
    ~QXDealer() override;

    // The countdowns, then one frame more unless paused or disabled.
    void Process() override;

    virtual int OnNotify(int a_nA, int a_nB, int a_nC, int a_nD, int a_nE);
    virtual void SetHideTime(int32_t a_nFrames) { SetHideCount(a_nFrames); }
    virtual void SetDisableTime(int32_t a_nFrames) { SetDisableCount(a_nFrames); }
    virtual void SetPauseTime(int32_t a_nFrames) { SetPauseCount(a_nFrames); }
    virtual int32_t IsFinished() { return m_bFinished; }
    // Once a frame after drawing.
    virtual void AfterFrame() {}
    // The free part of an actor's move and, through a_pVelocityOut when given, the velocity to keep.
    // The base has no obstacles to hit and answers the zero vector without writing anything.
    virtual ORVVector3 SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3* a_pProbes, int32_t a_nProbes,
                                       ORVVector3 a_vLocation, ORVVector3* a_pVelocityOut, ORVVector3* a_pMovement,
                                       float a_fBounce, int32_t a_nOption);
    // The last free point of a straight move.
    virtual ORVVector3 SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMovement);

    void SetHideCount(int32_t a_nFrames) { m_nHideCount = a_nFrames; }
    void SetPauseCount(int32_t a_nFrames) { m_nPauseCount = a_nFrames; }
    void SetDisableCount(int32_t a_nFrames) { m_nDisableCount = a_nFrames; }
    int32_t IsHidden() const { return m_nHideCount != 0 || m_nDisableCount != 0; }
    int32_t IsPaused() const { return m_nPauseCount != 0 || m_nDisableCount != 0; }
    int32_t IsDisabled() const { return m_nDisableCount != 0; }
    void SetFinished() { m_bFinished = 1; }
    void ClearFinished() { m_bFinished = 0; }

    QXJob* GetJob() const { return m_pJob; }
    int32_t GetFrame() const { return m_nFrame; }

protected:
    int32_t m_bFinished;
    QXJob* m_pJob;  // not owned
    int32_t m_nHideCount;
    int32_t m_nDisableCount;
    int32_t m_nPauseCount;
    int32_t m_nFrame;  // ticks run while neither paused nor disabled
};
