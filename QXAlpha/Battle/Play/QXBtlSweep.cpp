// The battle controller's collision sweeps: every battle character moves against the level and
// the other characters through them.
#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Field/Level/QXFLevelSweep.h"
#include "platform/pivrel/Exception.h"

namespace {

// A move of one tick is the velocity times this.
constexpr float kTickMove = 0.03f;
// The step by which a blocked tick's move is walked, added up in single precision: nine probes.
constexpr float kTickSample = 0.1f;

}  // namespace

ORVVector3 QXBtlDealer::SweepMove(ORVVector3 a_vStart, ORVVector3 a_vMove)
{
    ASSERT(m_pLevel != NULL);
    return SweepSampled(*m_pLevel, a_vStart, a_vMove,
                        [this](const ORVVector3& p) { return m_pLevel->IsInsideRanges(p.x, p.y, p.z) == 0; });
}

ORVVector3 QXBtlDealer::SweepMoveBounce(QXActorObj* a_pActor, const ORVVector3*, int32_t, ORVVector3 a_vStart,
                                        ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity, float a_fBounce, int32_t)
{
    ASSERT(m_pLevel != NULL);
    ASSERT(a_pVelocity != NULL);
    const ORVVector3 v = *a_pVelocity;
    const ORVVector3 vMove = v * kTickMove;
    const ORVVector3 vEnd = a_vStart + vMove;
    if (a_pActor != nullptr && a_pActor == m_pCurActor && m_pLevel->IsInsideRanges(vEnd.x, vEnd.y, vEnd.z) == 0) {
        if (a_pVelocityOut != nullptr)
            *a_pVelocityOut = ORVVector3(0, 0, 0);
        return ORVVector3(0, 0, 0);
    }
    float fFrac = 1.0f;
    ORVVector3 vBounce = v;
    if (IsMoveBlocked(a_pActor, vMove, a_vStart, vEnd)) {
        vBounce = ORVVector3(0, 0, 0);
        float fLast = 0.0f;
        for (float f = kTickSample; f <= fFrac; f += kTickSample) {
            const ORVVector3 p = a_vStart + vMove * f;
            if (IsMoveBlocked(a_pActor, vMove * f, a_vStart, p)) {
                // Another character rather than the level leaves the normal zero: the bounce
                // keeps the velocity's direction.
                vBounce = BounceVelocity(v, m_pLevel->GetHitNormal(), a_fBounce);
                fFrac = fLast;
                break;
            }
            fLast = f;
        }
    }
    if (a_pVelocityOut != nullptr)
        *a_pVelocityOut = vBounce;
    return v * fFrac;
}

bool QXBtlDealer::IsMoveBlocked(QXActorObj* a_pActor, const ORVVector3&, const ORVVector3& a_rStart,
                                const ORVVector3& a_rEnd)
{
    ASSERT(m_pLevel != NULL);
    if (m_pLevel->TestSegment(a_rStart.x, a_rStart.y, a_rStart.z, a_rEnd.x, a_rEnd.y, a_rEnd.z) != 0)
        return true;
    for (int32_t i = 1; i < m_nActors; ++i) {
        QXBChr* pChr = m_pActors[i];
        if (pChr == nullptr || pChr == a_pActor || pChr->IsShown() == 0)
            continue;
        if (pChr->BlocksMove(a_pActor, a_rEnd))
            return true;
    }
    return false;
}
