/*
 * Blends transforms by converting their 3x3 blocks to quaternions, interpolating along the shorter
 * arc and converting back. That path yields translation 0, which WithLerpedTranslation then
 * overwrites where needed.
 */
#include "orvel/Math/ORVQuaterTransform.h"

namespace {

// Rotation of R with (1 - t) * TA + t * TB as translation.
ORVMatrix WithLerpedTranslation(ORVMatrix a_R, const ORVMatrix& a_rA, const ORVMatrix& a_rB, float a_fT)
{
    for (int i = 12; i < 15; ++i)
        a_R.m[i] = (1.0f - a_fT) * a_rA.m[i] + a_fT * a_rB.m[i];
    return a_R;
}

ORVMatrix SlerpedRotation(const ORVMatrix& a_rA, const ORVMatrix& a_rB, float a_fT)
{
    ORVQuater q;
    q.ORVQuatSLERP(ORVQuater(a_rA), ORVQuater(a_rB), a_fT);
    return q.GetMatrix();
}

}  // namespace

ORVMatrix QuaternionSLERP(ORVMatrix a_A, ORVMatrix a_B, float a_fT)
{
    return SlerpedRotation(a_A, a_B, a_fT);
}

ORVMatrix QuaternionSLERPnTrans(ORVMatrix a_A, ORVMatrix a_B, float a_fT)
{
    return WithLerpedTranslation(SlerpedRotation(a_A, a_B, a_fT), a_A, a_B, a_fT);
}

ORVMatrix ORVQuatErp1(ORVMatrix a_A, ORVMatrix a_B, float a_fT)
{
    return QuaternionSLERPnTrans(a_A, a_B, a_fT);
}

ORVMatrix ORVQuatErp2(ORVMatrix a_K0, ORVMatrix a_K1, ORVMatrix a_K2, ORVMatrix a_K3, float a_fT)
{
    // Multiplying by the inverse reference cancels a scale the poses share, leaving rotations a
    // quaternion can hold.
    ORVMatrix rotation = SlerpedRotation(a_K2 * a_K1, a_K3 * a_K1, a_fT);
    a_K0.m[12] = a_K0.m[13] = a_K0.m[14] = 0.0f;
    // K0 stands on the right to act first; at t = 0 this gives K2's own block back.
    rotation *= a_K0;
    return WithLerpedTranslation(rotation, a_K2, a_K3, a_fT);
}
