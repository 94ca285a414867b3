// The battle of efs_fuzz, as its seeds name what it holds: characters 0 (the caster, serial 1, at
// the origin) and 1 (its one target, serial 2, at (100, 0, 0)), both wearing a still figure with
// the battle acts; in its data the character, targeting, ability, value and particle tables, the
// characters' marks, 3-D models 1 to 3 (1 a figure, 2 a box, 3 the battle figure), camera path 1
// (ten frames over three samples), colour tables 0 to 9 and music 3 and 4.
#pragma once

#include <cstdint>
#include <filesystem>

constexpr int32_t kFuzzCaster = 0;
constexpr int32_t kFuzzTarget = 1;
constexpr int32_t kFuzzCasterSerial = 1;
constexpr int32_t kFuzzTargetSerial = 2;

// Writes the battle's data under a_Root.
void WriteFuzzBattle(const std::filesystem::path& a_Root);
