// An axis-aligned box with six differently coloured faces, drawn through the renderer at the
// moment the render tree reaches it (not through the render queue); it leaves blending off.
#pragma once

#include "QXAlpha/Engine/Visual/QXVObject.h"

class QXVCubeObj : public QXVObject {
public:
    // Corners (x0, y0, z0) and (x1, y1, z1), placed at (x, y, z).
    QXVCubeObj(float a_fX0, float a_fY0, float a_fZ0, float a_fX1, float a_fY1, float a_fZ1, float a_fX, float a_fY,
               float a_fZ, QXGameObj2* a_pParent, int a_ID);

    void Render() override;

    ORVVector3 m_vCorner0;
    ORVVector3 m_vCorner1;
};
