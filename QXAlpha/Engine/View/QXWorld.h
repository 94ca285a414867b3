// The world view of one game mode: viewport, perspective projection, light-model colour, the
// renderer state every 3-D pass relies on, and the world transform loaded as the base of the
// model-view matrix. Setters only mark the world dirty; Apply rebuilds once at the next frame.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXObject.h"
#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVVector.h"

class QXWorld : public QXObject {
public:
    // The screen size of g_CreateInfo, 45 degrees across, the matching 4:3 vertical angle, near 9
    // and far 20000.
    QXWorld();
    // The horizontal angle is left at 0: nothing derives it from the vertical one.
    QXWorld(int32_t a_nWidth, int32_t a_nHeight, double a_dFovY, double a_dNear, double a_dFar);

    // Once per mode, right after construction.
    void InitRenderState();
    void SetProjection();
    // Projection, then the world matrix; clears the dirty mark.
    void UpdateMatrix();
    // Once a frame before the camera: rebuilds when dirty, then the world matrix becomes the
    // model-view matrix.
    void Apply();

    // a_pAmbient: red, green, blue and alpha.
    void SetLightModel(const float* a_pAmbient, float a_fNear, float a_fFar);
    // For callers with a colour of three values: alpha 1.
    void SetLightModel(float a_fRed, float a_fGreen, float a_fBlue, float a_fNear, float a_fFar);

    void SetFov(double a_dFovY);
    void SetNear(double a_dNear);
    void SetFar(double a_dFar);
    void SetViewport(int32_t a_nWidth, int32_t a_nHeight);
    // Radians about X, Y and Z.
    void SetRotation(const ORVVector3& a_vRotation);
    void SetTranslation(const ORVVector3& a_vTranslation);
    void SetScale(const ORVVector3& a_vScale);
    void SetDirty() { m_bDirty = 1; }
    int32_t IsDirty() const { return m_bDirty; }

    double GetFovX() const { return m_dFovX; }
    double GetFovY() const { return m_dFovY; }
    double GetAspect() const { return m_dAspect; }
    double GetNear() const { return m_dNear; }
    double GetFar() const { return m_dFar; }
    const float* GetAmbient() const { return m_Ambient; }
    const ORVMatrix& GetMatrix() const { return m_mWorld; }
    const ORVVector3& GetRotation() const { return m_vRotation; }

private:
    double m_dFovX;
    double m_dFovY;
    double m_dAspect;
    double m_dNear;
    double m_dFar;
    int32_t m_nWidth;
    int32_t m_nHeight;
    float m_Ambient[4];
    int32_t m_bDirty;
    ORVMatrix m_mWorld;
    ORVVector3 m_vTranslation;
    ORVVector3 m_vRotation;
    ORVVector3 m_vScale;
};

// The current mode's world view; set by the mode's dealer, valid while that mode runs.
extern QXWorld* g_pWorld;
