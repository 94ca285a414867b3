// The rule object with a body in the world: a location, three facing angles with their facing matrix
// and vector, and a small physics step (gravity, friction, a one-tick impulse, a velocity) whose moves
// are cut by the mode dealer's collision sweep. Field and battle characters replace the step, the
// moves, the turns and the probe points; battle particles use the step as it is.
//
// Velocities are in units per tick before the 0.03 factor that turns them into a move.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"

class QXDealer;

// Shared by every actor.
extern const ORVVector3 g_vActorGravity;

class QXActorObj : public QXRuleObject {
public:
    // Facing -Y, gravity on, time step 100, bounce factor 0.5.
    QXActorObj(QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    // The rule object's Process, then PhysicsStep unless paused.
    void Process() override;
    // The location and angles go to the visual setters first.
    void Transform() override;
    // An actor keeps its dealer: every message answers 0.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override;

    // Friction, gravity and the impulse into the velocity; the move through the dealer's sweep.
    virtual void PhysicsStep();
    // Set the drive vector (facing x 3, or its opposite); the base step does not read it.
    virtual void MoveForward();
    virtual void MoveBackward();
    // A tenth of a radian about Z.
    virtual void TurnPlus();
    virtual void TurnMinus();
    // Each sets one angle, rebuilds the facing and transforms the tree.
    virtual void SetFacing(float a_fZ);
    virtual void SetAngleX(float a_fX);
    virtual void SetAngleY(float a_fY);
    virtual void ApplyFriction();
    virtual void EmptyHook() {}
    // Up to a_nCapacity offsets from the location, written into a_pPoints; their number. None here.
    virtual int32_t GetProbePoints(ORVVector3* a_pPoints, int32_t a_nCapacity);

    // Facing matrix := Rz(z) x Rx(x) x Ry(y); facing vector := that matrix x base forward.
    void UpdateFacing();
    void SetLocation(float a_fX, float a_fY, float a_fZ) { m_vLocation = ORVVector3(a_fX, a_fY, a_fZ); }
    ORVVector3 GetLocation() const { return m_vLocation; }
    // For looks that follow the actor as it moves.
    const ORVVector3* GetLocationPtr() const { return &m_vLocation; }
    // The location moves by the given velocity's one-tick move.
    void MoveLocation(float a_fX, float a_fY, float a_fZ);
    void AddDrive(float a_fX, float a_fY, float a_fZ) { m_vDrive += ORVVector3(a_fX, a_fY, a_fZ); }

    // Turns to face the point seen from above; a point straight above or below leaves the facing.
    void LookAt(float a_fX, float a_fY, float a_fZ);
    // The same for a direction; a vertical or zero direction leaves the facing.
    void FaceDirection(float a_fX, float a_fY, float a_fZ);
    void LookAtActor(const QXActorObj* a_pActor);

    void EnableGravity() { m_bGravity = 1; }
    void DisableGravity() { m_bGravity = 0; }
    int32_t IsGravityEnabled() const { return m_bGravity; }
    void SetBounce(float a_fBounce) { m_fBounce = a_fBounce; }
    void SetTimeStep(float a_fTimeStep) { m_fTimeStep = a_fTimeStep; }
    void SetOption2(int32_t a_nOption) { m_nOption2 = a_nOption; }
    void SetSweepOption(int32_t a_nOption) { m_nSweepOption = a_nOption; }
    int32_t IsShown() const { return IsHidden() ? 0 : 1; }

    ORVVector3 GetAngles() const { return m_vAngles; }
    ORVVector3 GetFacingVector() const { return m_vFacing; }
    const ORVMatrix& GetFacingMatrix() const { return m_mFacing; }
    ORVVector3 GetDrive() const { return m_vDrive; }
    ORVVector3 GetVelocity() const { return m_vVelocity; }
    void SetVelocity(float a_fX, float a_fY, float a_fZ) { m_vVelocity = ORVVector3(a_fX, a_fY, a_fZ); }

protected:
    // One sweep through the dealer: the free part of a_rMove; a_pOut (may be null) gets the velocity
    // to keep.
    ORVVector3 Sweep(const ORVVector3& a_rMove, ORVVector3* a_pOut);
    ORVVector3 MoveX(ORVVector3* a_pOut) { return Sweep(ORVVector3(m_vVelocity.x, 0, 0), a_pOut); }
    ORVVector3 MoveY(ORVVector3* a_pOut) { return Sweep(ORVVector3(0, m_vVelocity.y, 0), a_pOut); }
    ORVVector3 MoveZ(ORVVector3* a_pOut) { return Sweep(ORVVector3(0, 0, m_vVelocity.z), a_pOut); }
    ORVVector3 SweepAll() { return Sweep(m_vVelocity, nullptr); }

    ORVVector3 m_vBaseForward;
    ORVVector3 m_vAngles;
    ORVMatrix m_mFacing;
    ORVVector3 m_vFacing;
    ORVVector3 m_vLocation;
    ORVVector3 m_vFriction;
    ORVVector3 m_vImpulse;
    ORVVector3 m_vVelocity;
    float m_fBounce;
    int32_t m_nOption2;
    float m_fTimeStep;
    int32_t m_nSweepOption;
    int32_t m_bGravity;
    ORVVector3 m_vDrive;
};
