// The demo's field: the room (DemoRoom.h) as field DEMO_FIELD, the field a new game starts in, with
// its play book.
#pragma once

#include <filesystem>

#include "tools/datagen/lib/Field/FieldWriter.h"

namespace datagen {

constexpr int DEMO_FIELD = 651;
constexpr int DEMO_PLAY_BOOK = 651;
// The sound the field keeps ready for its environment: "SED\0021.sed".
constexpr int DEMO_FIELD_SOUND = 21;
// The sound of the view's swing into a battle: "SED\0359.sed".
constexpr int DEMO_ENCOUNTER_SOUND = 359;
// The colour table of the field's fades: "WinDiData\0008.wdi".
constexpr int DEMO_FADE_COLORS = 8;
// The screens of the encounter banner, below 700 pixels wide and from 700 on.
constexpr int DEMO_BANNER_SCREEN_SMALL = 143;
constexpr int DEMO_BANNER_SCREEN = 144;
// The demo field's records: the player (character 0) in the middle of the room facing -y, toward
// the wall 200 units away, one camera zone and the compass target.
FieldDesc DemoFieldDesc();
// Writes "Field\0651.fld" with its sound, its screens and the field menu's, and "FPB\0651.fpb"
// under a_Root.
void WriteDemoField(const std::filesystem::path& a_Root);

}  // namespace datagen
