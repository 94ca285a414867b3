// The demo's room: a text scene of a floor and four walls facing inward, and its collision tree
// built from that scene by the game's own builder.
#pragma once

#include "tools/datagen/lib/SceneWriter.h"

#include <filesystem>

namespace datagen {

// The room's guide number: its collision tree is "Gid\0001.gid".
constexpr int DEMO_ROOM_GUIDE = 1;
// The room spans -200 .. 200 on x and y; the floor is z = 0, the walls 150 high.
constexpr float DEMO_ROOM_HALF = 200.0f;
constexpr float DEMO_ROOM_HEIGHT = 150.0f;

// Meshes "Floor" (material 0) and "Walls" (material 1), z up, every face counter-clockwise seen
// from inside the room.
SceneFile DemoRoomScene();
// Where the data set keeps the room's scene: a_Root/Scene/Room.orv.
std::filesystem::path DemoRoomScenePath(const std::filesystem::path& a_Root);
// Writes the scene and builds the collision tree from it into a_Root/Gid/0001.gid.
void WriteDemoRoom(const std::filesystem::path& a_Root);
// Builds a collision tree from a text scene file and writes it (the game's builder, sampling 10 %
// of the polygons for each splitter).
void BuildGidFromScene(const std::filesystem::path& a_Scene, const std::filesystem::path& a_Gid);

}  // namespace datagen
