// A flat rectangle with a colour at each corner: frame decorations, the fade curtains, the bars
// of a bar graph. Owners animate its alpha percent directly.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"

class QXVBoxObj : public QXVObject {
public:
    // Corners (x0, y0, z0) and (x1, y1, z1); colours three bytes each (red, green, blue), opaque,
    // at (x0, y0), (x0, y1), (x1, y0), (x1, y1). Blend 3 at 100 percent.
    QXVBoxObj(float a_fX0, float a_fY0, float a_fZ0, float a_fX1, float a_fY1, float a_fZ1, const uint8_t* a_pColor1,
              const uint8_t* a_pColor2, const uint8_t* a_pColor3, const uint8_t* a_pColor4, QXGameObj2* a_pParent,
              int a_ID);

    void Render() override;

    // Both corners stored, the four positions rewritten in the z = 0 plane; colours stay.
    void SetBox(float a_fX0, float a_fY0, float a_fZ0, float a_fX1, float a_fY1, float a_fZ1);
    const QXColorVertex* GetVertices() const { return m_Vertex; }

    ORVVector3 m_vCorner0;
    ORVVector3 m_vCorner1;
    uint32_t m_nBlend = 3;
    uint32_t m_nAlphaPercent = 100;

private:
    QXColorVertex m_Vertex[4];
};
