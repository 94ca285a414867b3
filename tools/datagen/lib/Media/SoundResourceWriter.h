// Writer of the game's sound-effect and music files ("SED\%04d.sed", "SMD\%04d.smd"): eight bytes
// not read, two header words, a 40-byte header block, then the sample data.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

std::vector<uint8_t> MakeSoundResource(uint32_t a_nHeader1, uint32_t a_nHeader2, const std::array<uint8_t, 40>& a_Block,
                                       const std::vector<uint8_t>& a_Data);

}  // namespace datagen
