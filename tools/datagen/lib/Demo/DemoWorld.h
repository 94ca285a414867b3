// The world file of the demo room: its scene's meshes as one static group, light-mapped with the
// atlas built from the same scene, and the room's collision-tree number as the guide.
#pragma once

#include "tools/datagen/lib/Models/SceneWriter.h"
#include "tools/datagen/lib/World/WorldWriter.h"

#include <filesystem>

namespace datagen {

// A root node without geometry, then one node per mesh of the scene in order, each with one
// submesh whose face key is the mesh's index (the atlas builder's group key) and whose triangles
// are ordered by the atlas page they lie on. Vertices carry position, the texture pair and the
// light-map pair (three of their own per face, since faces have their own light-map corners).
// Face keys run over the meshes' faces in order, as the atlas builder numbers them.
// Every submesh shows texture a_nTexture (without mip-maps) under its light map.
WorldDesc DemoWorldDesc(const SceneFile& a_Scene, const std::filesystem::path& a_Atlas, int a_nGuide, int a_nTexture);

}  // namespace datagen
