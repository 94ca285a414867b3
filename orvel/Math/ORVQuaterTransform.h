// Interpolation between key transforms: rotation by quaternion SLERP, translation linear.
#pragma once

#include "orvel/Math/ORVMatrix.h"
#include "orvel/Math/ORVQuater.h"

// The rotation between A (t = 0) and B (t = 1); translation 0.
ORVMatrix QuaternionSLERP(ORVMatrix a_A, ORVMatrix a_B, float a_fT);
// The rotation and the translation between A and B.
ORVMatrix QuaternionSLERPnTrans(ORVMatrix a_A, ORVMatrix a_B, float a_fT);
ORVMatrix ORVQuatErp1(ORVMatrix a_A, ORVMatrix a_B, float a_fT);
// For poses that are not pure rotations: K2 and K3 are the keys, K0 the reference (first) pose
// and K1 its inverse. The rotation is interpolated between K2 * K1 and K3 * K1 and put back on
// K0's rotation; the translation goes linearly from K2's to K3's.
ORVMatrix ORVQuatErp2(ORVMatrix a_K0, ORVMatrix a_K1, ORVMatrix a_K2, ORVMatrix a_K3, float a_fT);
