// The development jobs' files in the title's test world (TitleWorld::Root), written once per
// process: the request picture and the music of the load cycle, and a text scene for the BSP build.
#pragma once

#include <cstdint>
#include <string>

#include "tools/datagen/lib/Models/SceneWriter.h"

// The size of the request picture.
constexpr int32_t kRequestPictureSize = 32;
// The number of the text scene: "MAXScene\0007.orv".
constexpr int32_t kTestScene = 7;
// The room of the text scene: a closed box of +-kRoomHalf, its faces turned inward.
constexpr float kRoomHalf = 50.0f;

void WriteTestJobFiles();
// The room as a scene: twelve triangles with inward normals.
datagen::SceneFile TestRoomScene();
// Removes the file the BSP build writes, so that a test sees only what it made.
void RemoveBuiltGid();
// The scene the jobs read, as a path under the test world's root.
std::string TestScenePath();
