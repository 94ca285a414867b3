// The demo's room (LightMapRoom.h): its scene with light maps, and its collision tree built from
// that scene by the game's own builder.
#pragma once

#include "tools/datagen/lib/Models/SceneWriter.h"
#include "tools/datagen/lib/World/LightMapRoom.h"

#include <filesystem>

namespace datagen {

// The room's guide number: its collision tree is "Gid\0001.gid".
constexpr int DEMO_ROOM_GUIDE = 1;
// The room's map number: its scene is "Map\0001.orv" (light maps beside it, ".lmp" and ".lmc"),
// its world file "Map\0001.wrd".
constexpr int DEMO_ROOM_MAP = 1;
// The room spans -200 .. 200 on x and y; the floor is z = 0, the walls 300 high under a ceiling, so
// that an eye inside sees the room whichever way it looks.
constexpr float DEMO_ROOM_HALF = kRoomHalf;
constexpr float DEMO_ROOM_HEIGHT = 300.0f;
constexpr RoomShape DEMO_ROOM_SHAPE{DEMO_ROOM_HEIGHT, true};

std::filesystem::path DemoRoomScenePath(const std::filesystem::path& a_Root);
// Writes the scene with its light maps and builds the collision tree from it into
// a_Root/Gid/0001.gid.
void WriteDemoRoom(const std::filesystem::path& a_Root);
// The texture of the room's floor and walls: "Txrs\0100.txr", a plain light stone.
constexpr int DEMO_ROOM_TEXTURE = 100;
// The room's texture and world file from its scene and atlas (written by WriteDemoRoom), guide DEMO_ROOM_GUIDE.
void WriteDemoWorld(const std::filesystem::path& a_Root);
// Builds a collision tree from a text scene file and writes it (the game's builder, sampling 10 %
// of the polygons for each splitter).
void BuildGidFromScene(const std::filesystem::path& a_Scene, const std::filesystem::path& a_Gid);

}  // namespace datagen
