// The side wall of an elliptic cylinder: a translucent band with one colour at its foot and
// another at its top, built once as a ring of 64 points (the last closing the ring). A foot disc
// in a third colour is built beside it but not drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "QXAlpha/Engine/Visual/QXVVertex.h"

class QXVCylinderObj : public QXVObject {
public:
    // Colours are three bytes each (red, green, blue), kept opaque.
    QXVCylinderObj(float a_fRadiusX, float a_fRadiusY, float a_fHeight, const uint8_t* a_pColor1,
                   const uint8_t* a_pColor2, const uint8_t* a_pColor3, QXGameObj2* a_pParent, int a_ID);
    ~QXVCylinderObj() override;

    void Render() override;

    // The wall (two vertices per ring point: foot, then top) and the foot disc.
    void BuildMesh();
    void FreeMesh();

    void SetBlend(uint32_t a_nBlend, uint32_t a_nAlphaPercent)
    {
        m_nBlend = a_nBlend;
        m_nAlphaPercent = a_nAlphaPercent;
    }
    int32_t GetVertexCount() const { return m_nVertex; }
    const QXColorVertex* GetVertices() const { return m_pVertex.get(); }
    int32_t GetBottomVertexCount() const { return m_nBottomVertex; }
    const QXColorVertex* GetBottomVertices() const { return m_pBottomVertex.get(); }

private:
    float m_fRadiusX;
    float m_fRadiusY;
    float m_fHeight;
    QXVColor m_Color1;
    QXVColor m_Color2;
    QXVColor m_Color3;
    std::unique_ptr<QXColorVertex[]> m_pVertex;
    int32_t m_nVertex = 0;
    std::unique_ptr<QXColorVertex[]> m_pBottomVertex;
    int32_t m_nBottomVertex = 0;
    uint32_t m_nBlend = 3;
    uint32_t m_nAlphaPercent = 50;
};
