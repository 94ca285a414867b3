// The five resource tables themselves, for the engine's own code; everyone else goes through the
// operations of ORVMesh.h.
#pragma once

#include "orvel/Tables/ORVMesh.h"
#include "orvel/Tables/ORVResourceTable.h"

// Empty slots at load and growth steps.
constexpr size_t ORV_MATERIAL_SLOTS = 2048, ORV_MATERIAL_STEP = 16;
constexpr size_t ORV_TEXTURE_SLOTS = 4096, ORV_TEXTURE_STEP = 16;
constexpr size_t ORV_MESH_SLOTS = 2048, ORV_MESH_STEP = 16;
constexpr size_t ORV_PHYMESH_SLOTS = 256, ORV_PHYMESH_STEP = 16;
constexpr size_t ORV_BONEANIM_SLOTS = 1024, ORV_BONEANIM_STEP = 64;

extern ORVResourceTable<ORVMaterial> Materials;
extern ORVResourceTable<ORVTexture> Textures;
extern ORVResourceTable<ORVStaticMesh> Meshes;
extern ORVResourceTable<ORVPhyMesh> PhyMeshes;
extern ORVResourceTable<ORVBoneAnim> BoneAnims;
