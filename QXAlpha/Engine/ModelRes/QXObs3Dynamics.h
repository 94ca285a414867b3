// The secondary-motion descriptions of a skinned model file: per description its vertex records,
// the vertex-buffer entries they feed, a reference point, the submesh it takes over and the
// solver's parameters.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"

class QXGidReader;

// Reads the dynamics block at the reader's position (its count, then every description). A
// submesh index outside the body's a_nSubMeshes or a count past the file is refused with
// SystemError, leaving nothing allocated. The solvers check the vertex records themselves.
void QXReadObs3Dynamics(QXGidReader& a_rIn, uint32_t a_nSubMeshes, QXObs3Dynamics**& a_rList, int32_t& a_rCount);
void QXFreeObs3Dynamics(QXObs3Dynamics** a_pList, int32_t a_nCount);
