// Footstep files ("Walk\%04d.wlk", 156 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr const char* WALK_FILE = "Walk\\%04d.wlk";

// Four footstep sound ids for each of the nine floor kinds.
using WalkTable = std::array<std::array<std::int32_t, 4>, 9>;
std::vector<std::uint8_t> EncodeWalkFile(const WalkTable& a_Table);

}  // namespace datagen
