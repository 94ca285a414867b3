// The skinned body of a model file: vertices in bind pose with up to two bone links each,
// submeshes with their materials and textures, and per-bone offsets.
#pragma once

#include <cstdint>

#include "orvel/Tables/ORVMesh.h"

class QXGidReader;
class QXObs3Resources;

// Reads the skinned body at the reader's position into a new record (vertex format 274). Every
// triangle index must name a vertex and every bone link a bone of the body (the second link may
// be 0xFFFF, none); anything else, or a count past the file, is refused with SystemError after
// every material, texture and array made is given back. Textures load with the object manager's
// settings: texture mode 1 without mip-maps and alpha mode 1, any other mode with the manager's
// mip-map setting and alpha mode 8.
[[nodiscard]] ORVPhyMesh* QXReadObs3Skin(QXGidReader& a_rIn, QXObs3Resources& a_rRes);
// Gives back the materials, textures and arrays of the slot's own record and the record.
void QXFreeObs3Skin(ORVPhyMesh* a_pMesh);
// The material of an 80-byte material block and the texture handle it names (-1 for none); both
// are written only when both are made.
void QXReadObs3Material(QXGidReader& a_rIn, int32_t& a_rMaterial, int32_t& a_rTexture, QXObs3Resources& a_rRes);
