// The morph sets of a skinned model: per set a key and target positions for some of the mesh's
// vertices. Every holder of a model has sets of its own (the model object writes their weights).
#pragma once

#include <cstdint>

#include "orvel/Models/ORVObs.h"

class QXGidReader;

// Reads the morph block at the reader's position (its 16-byte tag, the set count, the sets). A
// vertex index outside the mesh's a_nVertices or a count past the file is refused with
// SystemError, leaving nothing allocated.
void QXReadObs3Morphs(QXGidReader& a_rIn, uint32_t a_nVertices, OBS_VERTEX_ANIM_SET*& a_rSets, int32_t& a_rCount);
[[nodiscard]] OBS_VERTEX_ANIM_SET* QXCopyObs3Morphs(const OBS_VERTEX_ANIM_SET* a_pSets, int32_t a_nCount);
void QXFreeObs3Morphs(OBS_VERTEX_ANIM_SET* a_pSets, int32_t a_nCount);
