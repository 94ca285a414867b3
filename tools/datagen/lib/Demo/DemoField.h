// The demo's field: the room (DemoRoom.h) as field DEMO_FIELD, the field a new game starts in, with
// its play book.
#pragma once

#include <filesystem>

namespace datagen {

constexpr int DEMO_FIELD = 651;
constexpr int DEMO_PLAY_BOOK = 651;

// Writes "Field\0651.fld" and "FPB\0651.fpb" under a_Root.
void WriteDemoField(const std::filesystem::path& a_Root);

}  // namespace datagen
