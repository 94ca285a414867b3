// The field dealer's collision sweeps: every field character moves against the level through them.
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Level/QXFLevelSweep.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "platform/pivrel/Exception.h"

namespace {

// A move of one tick is the velocity times this.
constexpr float kTickMove = 0.03f;
// The steps by which a blocked tick's move is walked: hundredths.
constexpr float kTickSample = 0.01f;

}  // namespace

ORVVector3 QXFldDealer::SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMove)
{
    ASSERT(m_pLevel != NULL);
    return SweepSampled(*m_pLevel, a_vStart, a_vMove, [](const ORVVector3&) { return false; });
}

ORVVector3 QXFldDealer::SweepMoveBounce(QXActorObj*, const ORVVector3* a_pPoints, int32_t a_nPoints,
                                        ORVVector3 a_vPosition, ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity,
                                        float a_fBounce, int32_t)
{
    ASSERT(m_pLevel != NULL);
    ASSERT(a_pVelocity != NULL);
    ASSERT(a_nPoints == 0 || a_pPoints != NULL);
    const ORVVector3 v = *a_pVelocity;
    const ORVVector3 vMove = v * kTickMove;
    float fFreeMax = 1.0f;
    ORVVector3 vKept = v;
    // Each hull point, then the position itself; each sweeps only as far as the ones before left free.
    for (int32_t i = 0; i <= a_nPoints; ++i) {
        const ORVVector3 s = i < a_nPoints ? a_pPoints[i] + a_vPosition : a_vPosition;
        if (m_pLevel->TestPoint(s.x, s.y, s.z) != 0) {
            if (a_pVelocityOut != nullptr)
                *a_pVelocityOut = ORVVector3(0, 0, 0);
            *a_pVelocity = ORVVector3(0, 0, 0);
            return ORVVector3(0, 0, 0);
        }
        const ORVVector3 e = s + vMove;
        if (m_pLevel->TestSegment(s.x, s.y, s.z, e.x, e.y, e.z) == 0)
            continue;
        float fFree = 0.0f;
        for (float k = kTickSample; k <= fFreeMax; k += kTickSample) {
            const ORVVector3 q = s + vMove * k;
            if (m_pLevel->TestSegment(s.x, s.y, s.z, q.x, q.y, q.z) != 0) {
                const ORVVector3 n = m_pLevel->GetHitNormal();
                vKept = BounceVelocity(v, n, a_fBounce);
                fFreeMax = fFree;
                break;
            }
            fFree = k;
        }
    }
    if (a_pVelocityOut != nullptr)
        *a_pVelocityOut = vKept;
    return v * fFreeMax;
}
