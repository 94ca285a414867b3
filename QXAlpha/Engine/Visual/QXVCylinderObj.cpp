/*
 * Computes an ellipse as a ring of points and makes two vertex arrays from it, the wall and the
 * foot disc. The constructor builds both and Render queues the wall. BuildMesh and FreeMesh must
 * alternate, as each asserts the state the other leaves behind.
 */
#include "QXAlpha/Engine/Visual/QXVCylinderObj.h"

#include <cmath>
#include <vector>

#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kStep = 0.1f;

}  // namespace

QXVCylinderObj::QXVCylinderObj(float a_fRadiusX, float a_fRadiusY, float a_fHeight, const uint8_t* a_pColor1,
                               const uint8_t* a_pColor2, const uint8_t* a_pColor3, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(0, 0, 0, a_pParent, a_ID),
      m_fRadiusX(a_fRadiusX),
      m_fRadiusY(a_fRadiusY),
      m_fHeight(a_fHeight),
      m_Color1(a_pColor1),
      m_Color2(a_pColor2),
      m_Color3(a_pColor3)
{
    TransformTree();
    BuildMesh();
}

QXVCylinderObj::~QXVCylinderObj()
{
    // FreeMesh asserts that a mesh exists, so an object whose mesh was freed earlier must skip it.
    if (m_pVertex != nullptr)
        FreeMesh();
}

void QXVCylinderObj::BuildMesh()
{
    ASSERT(m_pVertex == NULL);
    // 6.2831855 / 0.1 cuts down to 62, and 2 more make 64 points: angles 0 to 6.2 in 63 steps,
    // then the closing point. The wall so has 128 vertices.
    const int32_t N = static_cast<int32_t>(kTwoPi / kStep) + 2;
    m_nVertex = 2 * N;
    ASSERT(m_nVertex > 0);
    m_pVertex = std::make_unique<QXColorVertex[]>(static_cast<size_t>(m_nVertex));
    ASSERT(m_pVertex != NULL);
    std::vector<float> ring(2 * static_cast<size_t>(N));
    float a = 0.0f;
    for (int32_t k = 0; k < N; ++k) {
        if (a > kTwoPi)
            a = 0.0f;  // the last point closes the ring at angle 0
        // Sine goes to x and cosine to y, so the ring starts at (0, radius y).
        ring[2 * k] = std::sin(a) * m_fRadiusX;
        ring[2 * k + 1] = std::cos(a) * m_fRadiusY;
        a += kStep;
    }
    // Even vertices form the foot and odd ones the top; the strip relies on this alternation.
    for (int32_t k = 0; k < N; ++k) {
        SetColorVertex(m_pVertex[2 * k], ring[2 * k], ring[2 * k + 1], 0.0f, m_Color1);
        SetColorVertex(m_pVertex[2 * k + 1], ring[2 * k], ring[2 * k + 1], m_fHeight, m_Color2);
    }
    // One centre vertex and the 64 ring points make 65, laid out as for a triangle fan.
    m_nBottomVertex = N + 1;
    m_pBottomVertex = std::make_unique<QXColorVertex[]>(static_cast<size_t>(m_nBottomVertex));
    ASSERT(m_pBottomVertex != NULL);
    SetColorVertex(m_pBottomVertex[0], 0.001f, 0.001f, 0.001f, m_Color3);
    for (int32_t k = 0; k < N; ++k)
        SetColorVertex(m_pBottomVertex[k + 1], ring[2 * k], ring[2 * k + 1], 0.0f, m_Color3);
}

void QXVCylinderObj::FreeMesh()
{
    ASSERT(m_pVertex != NULL);
    m_pVertex.reset();
    m_nVertex = 0;
    ASSERT(m_pBottomVertex != NULL);
    m_pBottomVertex.reset();
    m_nBottomVertex = 0;
}

void QXVCylinderObj::Render()
{
    QXVDrawQueued(*this, [this](const ORVMatrix& a_rModelView) {
        ORVRegDisable(GL_CULL_FACE);
        ORVRegRender(QX_COLOR_VERTEX, GL_TRIANGLE_STRIP, m_pVertex.get(), 0, static_cast<unsigned int>(m_nVertex), -1,
                     -1, static_cast<unsigned int>(-1), m_nBlend, m_nAlphaPercent, 0, 100, a_rModelView, 0);
        ORVRegEnable(GL_CULL_FACE);
    });
}
