// The demo's sprite sets: the ten mouse cursor sets and the talk box's marker.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/datagen/lib/Models/ObsWriter.h"

namespace datagen {

// Sprite 0 of palette colours 0 the key (transparent), 1 a black outline and 2 the fill colour.
ObsSprite PaletteSprite(std::uint8_t a_nRed, std::uint8_t a_nGreen, std::uint8_t a_nBlue);
// Act 0 showing frame 0 of sprite 0 for a_nLength ticks, with these timed events.
ObsAct ShowAct(std::int16_t a_nLength, std::vector<ObsEvent> a_Timed);
// A square of a_nSide pixels in the fill colour with a black outline, shown by act 0.
ObsSet DemoBlockSet(int a_nSide, std::uint8_t a_nRed, std::uint8_t a_nGreen, std::uint8_t a_nBlue);
// Cursor sets 196, 198 to 205 and 207: one 16 x 16 arrow each (hot spot at its tip), act 0 showing it.
// Set 2: the talk box's marker, an 8 x 8 triangle blinking in act 0 (shown ticks 0 to 4, hidden 5 to 9).
ObsSet DemoCursorSet(int a_nID);
ObsSet DemoMarkerSet();
void WriteDemoSprites(const std::filesystem::path& a_Root);

}  // namespace datagen
