// The demo battle's markers: the move range (a ring on the floor as wide as the walk the member's
// TP still buys, with a small ring at the turn's start under its feet), the reach of an ability (a
// ring on the floor around the member, orange for enemies, green for friends; a frame for a box
// reach), and the marks over the characters' heads (the turn's in yellow, a friendly target's in
// green, an enemy target's in red), each a downward arrow.
#pragma once

#include <cstdint>
#include <filesystem>

#include "tools/datagen/lib/Models/ModelWriter.h"

namespace datagen {

// The colours the markers are drawn in (0xRRGGBB, lit by themselves). Each lies more than 40 in
// some channel from every other colour that may share a picture with it (the damage numbers, the
// ending's words, the bars), so that a test told a colour within 40 finds its own marker only.
constexpr std::uint32_t DEMO_MOVE_RING_COLOR = 0x40E0FF;
constexpr std::uint32_t DEMO_REACH_COLOR = 0xFFA040;
constexpr std::uint32_t DEMO_FRIEND_REACH_COLOR = 0x50F070;
constexpr std::uint32_t DEMO_TURN_MARK_COLOR = 0xFFE040;
constexpr std::uint32_t DEMO_FRIEND_MARK_COLOR = 0x40FF60;
constexpr std::uint32_t DEMO_ENEMY_MARK_COLOR = 0xFF3030;

// A flat ring of the radii (a_fInner to a_fOuter) at height a_fZ, seen from above and below.
ModelFile RingModel(float a_fInner, float a_fOuter, float a_fZ, std::uint32_t a_nColor);
// An arrow pointing down: a four-sided pyramid, its tip at the origin, its base a_fHeight above,
// a_fHalf from the middle to each side.
ModelFile ArrowModel(float a_fHalf, float a_fHeight, std::uint32_t a_nColor);
// Models 331, 335, 337, 338 and 350 (the areas) and 347 to 349 (the marks).
void WriteDemoBattleMarks(const std::filesystem::path& a_Root);

}  // namespace datagen
