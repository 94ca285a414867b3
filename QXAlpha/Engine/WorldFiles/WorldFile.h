// Reading a world file "Map\%04d.wrd" (layout in QXBrushObj.h and WorldFile.cpp). The record's key
// is left to the caller.
#pragma once

#include "QXAlpha/Engine/WorldFiles/QXBrushObj.h"

// Bytes of the room between the light-map block and the groups.
constexpr int QXWORLD_SKIP_BYTES = 256;
// Bytes of a submesh's material block.
constexpr int QXWORLD_MATERIAL_BYTES = 76;

// Textures of the submeshes are loaded with the object manager's mip-map flag and quality. Throws
// SystemError naming the file for a file that does not fit its counts; the renderer objects made
// before are given back.
QXBrushObj ReadWorldFile(ORVEL* a_pOrvel, const char* a_szName, int32_t a_bMipmap, int32_t a_nQuality);

// Bytes of one vertex of a vertex format: position, normal, colour and texture pairs.
uint32_t QXVertexStride(uint32_t a_nFormat);

// Gives back what a world group's static mesh holds (also when half-read) and its reference.
void FreeWorldMesh(ORVEL* a_pOrvel, int a_nHandle);
