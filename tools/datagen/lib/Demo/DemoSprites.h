// The demo's sprite sets: the ten mouse cursor sets and the talk box's marker.
#pragma once

#include <filesystem>

#include "tools/datagen/lib/Models/ObsWriter.h"

namespace datagen {

// Cursor sets 196, 198 to 205 and 207: one 16 x 16 arrow each (hot spot at its tip), act 0 showing it.
// Set 2: the talk box's marker, an 8 x 8 triangle blinking in act 0 (shown ticks 0 to 4, hidden 5 to 9).
ObsSet DemoCursorSet(int a_nID);
ObsSet DemoMarkerSet();
void WriteDemoSprites(const std::filesystem::path& a_Root);

}  // namespace datagen
