// What the development jobs open in the demo set: field 0 (the demo field again) for the chapter
// prototype's way into the field, the picture and the music the threaded-loading test asks its
// loader for, and text scene 0 (the demo room) for the BSP-build test's "/file:0".
#pragma once

#include <filesystem>

namespace datagen {

// The field the chapter prototype starts.
constexpr int DEMO_CHAPTER_FIELD = 0;
// The threaded-loading test's music, "SMD\0000.smd".
constexpr int DEMO_TEST_MUSIC = 0;
// The BSP-build test's text scene, "MAXScene\0000.orv".
constexpr int DEMO_TEST_SCENE = 0;

// Field 0 only: the demo field's records under number 0 (its play book and sounds are the demo
// field's, written by WriteDemoField).
void WriteDemoChapterField(const std::filesystem::path& a_Root);
// Field 0, the request picture, the music and the text scene (a copy of the room's, written by
// WriteDemoRoom before).
void WriteDemoTestJobs(const std::filesystem::path& a_Root);

}  // namespace datagen
