// The static body of a model file: nodes, each with its own vertex buffer and submeshes whose
// triangles are index buffers, or with no geometry at all.
#pragma once

#include <cstdint>

#include "orvel/Tables/ORVMesh.h"

class QXGidReader;
class QXObs3Resources;

// The bytes of one vertex of a vertex format as the renderer lays it out: a position, then a
// normal, a colour and the texture-coordinate sets the format names. 0 for a format a model
// cannot use (no position, or bits the renderer does not know).
uint32_t QXVertexFormatSize(uint32_t a_nFormat);

// Reads the static body at the reader's position into a new record. A node's stride must be the
// size of its format (the vertex buffer is filled with count x stride bytes), every triangle must
// name a vertex of its node, and no count may ask for more than the file holds; anything else is
// refused with SystemError after every buffer, texture, material and array made is given back.
[[nodiscard]] ORVStaticMesh* QXReadObs3Static(QXGidReader& a_rIn, QXObs3Resources& a_rRes);
// Gives back the buffers, textures and materials of the slot's own record and the record.
void QXFreeObs3Static(ORVStaticMesh* a_pMesh);
