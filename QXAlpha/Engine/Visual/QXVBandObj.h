// The four side walls of an axis-aligned box as one translucent band: colour 2 at the foot, colour
// 1 at the top, once around the rectangle x in {a, d}, y in {b, e}.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"

class QXVBandObj : public QXVObject {
public:
    // Corners (a, b, c) and (d, e, f): the foot at height c, the top at f. Colours three bytes
    // each, opaque; blend 3 at 50 percent.
    QXVBandObj(float a_fA, float a_fB, float a_fC, float a_fD, float a_fE, float a_fF, const uint8_t* a_pColor1,
               const uint8_t* a_pColor2, QXGameObj2* a_pParent, int a_ID);

    void Render() override;

    // Stores the corners and rewrites the ten vertices of the strip.
    void SetBand(float a_fA, float a_fB, float a_fC, float a_fD, float a_fE, float a_fF);
    const QXColorVertex* GetVertices() const { return m_Vertex; }

    uint32_t m_nBlend = 3;
    uint32_t m_nAlphaPercent = 50;

private:
    QXVColor m_Color1;
    QXVColor m_Color2;
    QXColorVertex m_Vertex[10];
    ORVVector3 m_vCorner0;
    ORVVector3 m_vCorner1;
};
