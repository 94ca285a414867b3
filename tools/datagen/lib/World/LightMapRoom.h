// A room with its light maps: a floor from -200 to 200 on x and y (z = 0, four 200 x 200 quads)
// and four walls facing inward, 150 high unless the shape says otherwise, and a ceiling over them
// where the shape asks for one, lit by two lamps: a warm one above the middle of the floor's first
// quad and a cool one above the middle of its last, so that the light maps show a bright spot under
// each and no corner of the room is left to the ambient light alone. The same scene gives the room
// its collision tree and its world file.
//
// Writing the room writes its text scene, lights every texel of its patches into the atlas
// builder's grid and saves them as the patch file, then builds the atlas file from the scene as
// the game's light-map builder does.
#pragma once

#include "tools/datagen/lib/Models/SceneWriter.h"

#include <array>
#include <filesystem>

namespace datagen {

// Meshes in file order: "Floor" (quads 0 to 3 row by row from (-200, -200), faces 0 to 7), then
// "Walls" (west, north, east, south: faces 8 to 15), then, with a ceiling, "Ceiling" (quads over
// the floor's, faces 16 to 23), every face counter-clockwise seen from inside. Each quad is one
// patch: the floor's of group key 0, the walls' of key 1, the ceiling's of key 2.
constexpr int kRoomFloorKey = 0;
constexpr int kRoomWallKey = 1;
constexpr int kRoomCeilingKey = 2;
constexpr float kRoomHalf = 200.0f;
constexpr float kRoomHeight = 150.0f;

struct RoomLamp {
    std::array<float, 3> Position;
    std::array<float, 3> Color;
};
constexpr std::array<RoomLamp, 2> kRoomLamps = {{
    {{-100.0f, -100.0f, 200.0f}, {0.7f, 0.63f, 0.49f}},
    {{100.0f, 100.0f, 200.0f}, {0.5f, 0.6f, 0.7f}},
}};

struct RoomShape {
    float fHeight = kRoomHeight;  // of the walls
    bool bCeiling = false;        // at the top of the walls
};

SceneFile LightMapRoomScene(const RoomShape& a_Shape = {});

// Writes the scene at a_ScenePath (".orv"), the patch file beside it (".lmp") and the atlas built
// from both (".lmc").
void WriteLightMapRoom(const std::filesystem::path& a_ScenePath, const RoomShape& a_Shape = {});

}  // namespace datagen
