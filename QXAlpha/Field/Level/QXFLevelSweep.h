// The parts of the collision sweeps that the field and the battle dealers share: the straight move
// walked in samples against a level, and the velocity a blocked move bounces back with.
#pragma once

#include "QXAlpha/Field/Level/QXFLevel.h"
#include "orvel/Math/ORVVector.h"

// Where the move from a_vStart by a_vMove ends: the end when its segment meets no solid space, else
// the last of eleven samples along it (tenths counted in double precision, so the last falls just
// short of the end) before the first that a_Refuse refuses or that lies in solid space; the start
// when that is the first. a_Refuse (const ORVVector3&) -> bool is asked before the level.
template <class Refuse>
ORVVector3 SweepSampled(QXFLevel& a_rLevel, const ORVVector3& a_vStart, const ORVVector3& a_vMove, Refuse&& a_Refuse)
{
    constexpr double kMoveSample = 0.1;
    const ORVVector3 vEnd = a_vStart + a_vMove;
    if (a_rLevel.TestSegment(a_vStart.x, a_vStart.y, a_vStart.z, vEnd.x, vEnd.y, vEnd.z) == 0)
        return vEnd;
    ORVVector3 vLast = a_vStart;
    for (double t = 0.0; t <= 1.0; t += kMoveSample) {
        const ORVVector3 q = a_vStart + a_vMove * static_cast<float>(t);
        if (a_Refuse(q) || a_rLevel.TestPoint(q.x, q.y, q.z) != 0)
            return vLast;
        vLast = q;
    }
    return vEnd;
}

// The velocity mirrored at the plane of normal a_rNormal, times a_fBounce; a zero normal keeps
// its direction.
inline ORVVector3 BounceVelocity(const ORVVector3& a_rVelocity, const ORVVector3& a_rNormal, float a_fBounce)
{
    return (a_rVelocity - a_rNormal * (2.0f * a_rVelocity.Dot(a_rNormal))) * a_fBounce;
}
