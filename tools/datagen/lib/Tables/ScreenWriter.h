// Writers of screen definitions ("FrameData\%04d.fdi", 787 bytes) and colour tables
// ("WinDiData\%04d.wdi", 44 bytes).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace datagen {

constexpr const char* FRAME_DATA_FILE = "FrameData\\%04d.fdi";
constexpr const char* WINDI_DATA_FILE = "WinDiData\\%04d.wdi";

struct FrameDecoration {
    std::uint8_t byUsed = 0;
    std::uint8_t byData = 0;
    std::array<std::int32_t, 10> Word{};  // words 0 to 9 as the game numbers them (5 is the kind)
};

struct FrameDefinition {
    std::string strName;  // 128 bytes stored
    std::uint8_t byData = 0;
    std::array<std::int32_t, 2> Size{};  // sx, sy
    std::array<std::int32_t, 2> Size2{};
    std::array<FrameDecoration, 15> Deco{};
};

// The decoration words are stored in the order 0, 1, 2, 5, 6, 7, 8, 3, 4, 9.
std::vector<std::uint8_t> EncodeFrameData(const FrameDefinition& a_Frame);

struct ColorEntry {
    std::uint8_t byFlag = 0;
    std::array<std::uint8_t, 3> Color{};
};

std::vector<std::uint8_t> EncodeWinDiData(const std::array<ColorEntry, 8>& a_Entries);

}  // namespace datagen
