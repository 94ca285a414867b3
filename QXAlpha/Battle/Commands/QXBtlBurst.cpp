/*
 * Scatters the particles of a burst by random offsets, once for the starting point and once for
 * the push. Both functions share one helper that draws evenly spaced whole numbers around zero and
 * needs a range above 0, which its callers ensure.
 */
#include "QXAlpha/Battle/Commands/QXBtlBurst.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kSpeedScale = 30;

// Twice a range must stay an int.
constexpr int32_t kMaxRange = std::numeric_limits<int32_t>::max() / 2;

// -a_nRange to a_nRange - 1.
float Jitter(int32_t a_nRange)
{
    // A range of 5 draws -5 + (0 to 9), so -5 to 4.
    const int32_t nRange = std::min(a_nRange, kMaxRange);
    return static_cast<float>(-nRange + std::rand() % (2 * nRange));
}

}  // namespace

ORVVector3 QXBurstPlace(const QXParticleData& a_rRow, const ORVVector3& a_rAt)
{
    const int32_t nX = a_rRow.nWord[QX_PARTICLE_WORD_SPREAD_X];
    const int32_t nY = a_rRow.nWord[QX_PARTICLE_WORD_SPREAD_Y];
    const int32_t nZ = a_rRow.nWord[QX_PARTICLE_WORD_SPREAD_Z];
    if (nX < 0)
        RaiseAssertionFailedException("pParticleInfo->nDistanceX >= 0", __FILE__, __LINE__);
    if (nY < 0)
        RaiseAssertionFailedException("pParticleInfo->nDistanceY >= 0", __FILE__, __LINE__);
    if (nZ < 0)
        RaiseAssertionFailedException("pParticleInfo->nDistanceZ >= 0", __FILE__, __LINE__);
    ORVVector3 v = a_rAt;
    if (nX > 0)
        v.x += Jitter(nX);
    if (nY > 0)
        v.y += Jitter(nY);
    if (nZ > 0)
        v.z += Jitter(nZ);
    return v;
}

ORVVector3 QXBurstVelocity(int32_t a_nSpeed)
{
    // A speed of 0 or less would take a remainder by zero or by a negative number.
    if (a_nSpeed <= 0)
        return ORVVector3(0, 0, 0);
    // The speed is capped before the multiplication, so the product cannot overflow.
    const int32_t v = std::min(a_nSpeed, kMaxRange / kSpeedScale) * kSpeedScale;
    // Drawn in separate statements because C++ does not fix the order in which constructor
    // arguments are evaluated.
    const float fX = Jitter(v);
    const float fY = Jitter(v);
    const float fZ = Jitter(v);
    return ORVVector3(fX, fY, fZ);
}
