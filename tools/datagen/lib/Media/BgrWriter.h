// Writer of background-picture files ("Bgr\%04d.bgr"): a skipped word, a rectangle count n, n
// rectangles of four int32, the picture type (0 BMP, 1 JPEG, 2 GIF, 5 TGA), twelve skipped bytes
// and the picture file itself.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

constexpr const char* BGR_FILE = "Bgr\\%04d.bgr";
constexpr std::int32_t BGR_TYPE_BMP = 0, BGR_TYPE_JPEG = 1, BGR_TYPE_GIF = 2, BGR_TYPE_TGA = 5;

// a_nCount, when given, is written in place of the rectangles' number (for damaged files).
std::vector<std::uint8_t> EncodeBgr(const std::vector<std::array<std::int32_t, 4>>& a_Rects, std::int32_t a_nType,
                                    const std::vector<std::uint8_t>& a_Picture, const std::int32_t* a_pCount = nullptr);

}  // namespace datagen
