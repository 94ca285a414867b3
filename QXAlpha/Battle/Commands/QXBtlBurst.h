// The random parts of the controller's particle burst, drawn from the C library's generator: where
// each particle starts around the burst's point and the velocity it is pushed with.
#pragma once

#include <cstdint>

#include "QXAlpha/Data/QXDataRows.h"
#include "orvel/Math/ORVVector.h"

// Words of the particle row: the spreads of the start point along x, y and z (>= 0).
enum : int32_t {
    QX_PARTICLE_WORD_SPREAD_X = 16,
    QX_PARTICLE_WORD_SPREAD_Y = 17,
    QX_PARTICLE_WORD_SPREAD_Z = 18,
};

// a_rAt moved on each axis of spread D > 0 by -D + rand() % 2D, in x, y, z order; an axis of spread
// 0 stays. A negative spread fails its assertion.
ORVVector3 QXBurstPlace(const QXParticleData& a_rRow, const ORVVector3& a_rAt);
// With v = speed x 30: (-v + rand() % 2v) on each axis, in x, y, z order. A particle of speed 0 or
// less has no velocity and draws nothing.
ORVVector3 QXBurstVelocity(int32_t a_nSpeed);
