// The demo room with its light maps: a 4 x 4 floor (z = 0, four 2 x 2 quads) and four walls 3 high,
// lit by one point light above the middle of the floor's first quad, so that the light maps show
// a bright spot there that fades toward the far corner.
//
// Writing the room writes its text scene, lights every texel of its patches into the atlas
// builder's grid and saves them as the patch file, then builds the atlas file from the scene as
// the game's light-map builder does.
#pragma once

#include "tools/datagen/lib/SceneWriter.h"

#include <array>
#include <filesystem>

namespace datagen {

// Meshes in file order: "Floor" (quads 0 to 3, faces 0 to 7), then "Walls" (faces 8 to 15). Each
// quad is one patch: the floor's of group key 0, the walls' of key 1.
constexpr int kRoomFloorKey = 0;
constexpr int kRoomWallKey = 1;
constexpr std::array<float, 3> kRoomLight = {-1.0f, -1.0f, 2.0f};

SceneFile LightMapRoomScene();

// Writes the scene at a_ScenePath (".orv"), the patch file beside it (".lmp") and the atlas built
// from both (".lmc").
void WriteLightMapRoom(const std::filesystem::path& a_ScenePath);

}  // namespace datagen
