// The look-at camera of one game mode. Its view matrix is what the renderer's look-at produces,
// read back once per rebuild; every frame Apply multiplies the model-view matrix (the world's) by
// it. Setters of the eye, up and angles only mark the camera dirty: the view follows at the next
// Set, Update or SetTarget (ApplyMatrix also rebuilds a dirty camera).
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXObject.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"

class QXWorld;

class QXCamera : public QXObject {
public:
    // a_pWorld (not owned, may be null) gives the frustum its distances and angles.
    explicit QXCamera(QXWorld* a_pWorld);

    void Init() {}
    // Stores the position, the local view direction and the distance, then Update.
    void Set(float a_fX, float a_fY, float a_fZ, float a_fDirX, float a_fDirY, float a_fDirZ, float a_fDistance);
    // The view from the angles: the camera stands a distance behind the position along the turned
    // direction and looks at the position.
    void Update();
    void SetEye(float a_fX, float a_fY, float a_fZ);
    void SetUp(float a_fX, float a_fY, float a_fZ);
    // Looks from the position at the target at once.
    void SetTarget(float a_fX, float a_fY, float a_fZ);
    // Multiplies the model-view matrix by the view matrix, dirty or not.
    void Apply();
    // Rebuilds when dirty, then multiplies the model-view matrix by a_rMatrix.
    void ApplyMatrix(const ORVMatrix& a_rMatrix);
    // Pitch decreases by a_fPitch, the turn about Z by a_fZ; a pitch beyond a quarter turn is
    // refused while the Z change stays. a_fY is not used.
    void Rotate(float a_fPitch, float a_fY, float a_fZ);
    void MoveForward(float a_fD);
    void MoveBackward(float a_fD);
    void MoveSide(float a_fD);
    void MoveSideBack(float a_fD);
    void SetDirty() { m_bDirty = 1; }
    void ClearDirty() { m_bDirty = 0; }
    int32_t IsDirty() const { return m_bDirty; }
    void BuildFrustum();

    // The camera manager plays event cameras by writing the view matrix itself.
    void SetViewMatrix(const ORVMatrix& a_rView) { m_mView = a_rView; }
    const ORVMatrix& GetViewMatrix() const { return m_mView; }
    const ORVVector3& GetPosition() const { return m_vPosition; }
    const ORVVector3& GetTarget() const { return m_vTarget; }
    const ORVVector3& GetOffset() const { return m_vOffset; }
    const ORVVector3& GetFront() const { return m_vFront; }
    const ORVVector3& GetSide() const { return m_vSide; }
    const ORVVector3& GetUp() const { return m_vUp; }
    const ORVVector3& GetAngle() const { return m_vAngle; }

private:
    // Looks from a_rEye at a_rCenter with the up vector and reads the view matrix back.
    void LookAt(const ORVVector3& a_rEye, const ORVVector3& a_rCenter);

    QXWorld* m_pWorld;
    ORVVector3 m_vPosition;
    ORVVector3 m_vTarget;
    ORVVector3 m_vLocalDirection;
    ORVVector3 m_vOffset;
    ORVVector3 m_vSide;
    ORVVector3 m_vTurnedUp;
    ORVVector3 m_vFront;
    ORVVector3 m_vUp;
    ORVVector3 m_vFrustumSide;
    ORVVector3 m_vAngle;
    ORVMatrix m_mView;
    float m_fDistance;
    int32_t m_bDirty;
};

// The current mode's camera; set by the mode's dealer, valid while that mode runs.
extern QXCamera* g_pCamera;
