// The compass at the top of the demo field: a round dial with a mark at its top (ahead), a needle
// that turns about the dial's middle to point the way, and a link marker.
#pragma once

#include <cstdint>
#include <filesystem>

namespace datagen {

// Colours (0xRRGGBB) for the tests that look at the compass: the dial's face and rim, the needle's
// head, the marker.
constexpr std::uint32_t DEMO_COMPASS_FACE = 0x1E283C;
constexpr std::uint32_t DEMO_COMPASS_RIM = 0xC8B478;
constexpr std::uint32_t DEMO_COMPASS_NEEDLE = 0xE03C28;
constexpr std::uint32_t DEMO_COMPASS_MARKER = 0xF0E040;

// Screens 136 (the dial, 96 x 96, its middle at (48, 47)), 137 (the needle, drawn about its own
// origin, pointing up) and 138 (the marker, about its origin), and their pictures.
void WriteDemoCompass(const std::filesystem::path& a_Root);

}  // namespace datagen
