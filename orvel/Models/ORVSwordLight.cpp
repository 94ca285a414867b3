/*
 * Turns successive poses of a blade matrix into the vertex positions of a triangle-strip ribbon.
 * CalculateVertex shifts the pose history, pads it while the trail is young, writes the sampled
 * pairs, fills the gaps with interpolated ones and then narrows the ribbon. Reset only rearms the
 * padding, and the colours in the same vertices are left alone.
 */
#include "orvel/Models/ORVSwordLight.h"

#include "orvel/Math/ORVQuaterTransform.h"

namespace {

// The single-precision thirds the interpolated poses are taken at.
constexpr float kThird = 0.33333331f;
constexpr float kTwoThirds = 0.66666663f;

void SetPosition(ORVSwordLightVertex& a_rVertex, const ORVVector3& a_rP)
{
    a_rVertex.position[0] = a_rP.x;
    a_rVertex.position[1] = a_rP.y;
    a_rVertex.position[2] = a_rP.z;
}

}  // namespace

ORVSwordLight::ORVSwordLight(ORVEL* a_pOrvel, ORVMatrix* a_pBlade)
    : ORVSwordLight(a_pOrvel, a_pBlade, ORVVector3(0, 0, 0), ORVVector3(0, 0, 0))
{}

ORVSwordLight::ORVSwordLight(ORVEL* a_pOrvel, ORVMatrix* a_pBlade, ORVVector3 a_vPoint1, ORVVector3 a_vPoint2)
    : m_pOrvel(a_pOrvel),
      m_pBlade(a_pBlade),
      m_vPoint1(a_vPoint1),
      m_vPoint2(a_vPoint2),
      m_History{},
      m_Vertex{},
      m_bRefill(1),
      m_nRefillCount(0)
{}

void ORVSwordLight::Reset()
{
    m_bRefill = 1;
    m_nRefillCount = 0;
}

void ORVSwordLight::CalculateVertex()
{
    // Runs from the old end: copying upward from entry 0 would spread one pose over the whole
    // history.
    for (int k = ORV_SWORD_HISTORY - 1; k >= 1; --k)
        m_History[k] = m_History[k - 1];
    m_History[0] = *m_pBlade;

    // A new trail starts as the present pose repeated and grows by one sample per draw.
    if (m_bRefill != 0) {
        // On the first draw after Reset entry 0 fills 1 to 19; on the second, entry 1 fills 2 to
        // 19. The twentieth draw has nothing to fill and ends the refill.
        for (int i = m_nRefillCount + 1; i < ORV_SWORD_HISTORY; ++i)
            m_History[i] = m_History[m_nRefillCount];
        ++m_nRefillCount;
        if (m_nRefillCount >= ORV_SWORD_HISTORY)
            m_bRefill = 0;
    }

    for (int j = 0; j < ORV_SWORD_HISTORY; ++j) {
        // Sample j is pair 3j; sample 19 lands on vertices 114 and 115, the end of the buffer.
        SetPosition(m_Vertex[6 * j], m_History[j] * m_vPoint1);
        SetPosition(m_Vertex[6 * j + 1], m_History[j] * m_vPoint2);
    }

    const ORVMatrix inverse = ~m_History[0];
    for (int j = 0; j < ORV_SWORD_HISTORY - 1; ++j) {
        const ORVMatrix first = ORVQuatErp2(m_History[0], inverse, m_History[j], m_History[j + 1], kThird);
        const ORVMatrix second = ORVQuatErp2(m_History[0], inverse, m_History[j], m_History[j + 1], kTwoThirds);
        SetPosition(m_Vertex[6 * j + 2], first * m_vPoint1);
        SetPosition(m_Vertex[6 * j + 3], first * m_vPoint2);
        SetPosition(m_Vertex[6 * j + 4], second * m_vPoint1);
        SetPosition(m_Vertex[6 * j + 5], second * m_vPoint2);
    }

    // The second edge closes in on the first toward the old end; pair 0 keeps its full width.
    constexpr float fScale = 1.0f / ORV_SWORD_PAIRS;
    // Pair 29 is left half its width and pair 57 only 1/58. The taper does not build up over
    // draws, because the positions are rewritten above each time.
    for (int k = 1; k < ORV_SWORD_PAIRS; ++k) {
        const float* pFirst = m_Vertex[2 * k].position;
        float* pSecond = m_Vertex[2 * k + 1].position;
        for (int c = 0; c < 3; ++c)
            pSecond[c] = (k * pFirst[c] + (ORV_SWORD_PAIRS - k) * pSecond[c]) * fScale;
    }
}
