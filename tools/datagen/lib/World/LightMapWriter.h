// Light-map files as plain records: atlas blocks (".lmc", also the head of world files) and patch
// files (".lmp"). Every count is written from its record unless overridden, and texels and maps
// are written as given, so that fixtures can also describe files no builder would make.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datagen {

struct AtlasFace {
    std::int32_t nKey = 0;
    std::array<float, 6> UV{};  // u, v of the first, second and third corner
};

struct AtlasPage {
    std::int32_t nKey = 0;
    std::int32_t nSide = 0;
    std::optional<std::int32_t> FaceCount;  // faces.size() unless given
    std::vector<AtlasFace> Faces;
    std::vector<std::uint8_t> Texels;  // written as they are; side x side x 3 in a sound file
};

struct AtlasDesc {
    std::array<std::uint8_t, 256> Header{};
    std::int32_t nFaceKeys = 0;
    std::optional<std::int32_t> PageCount;  // Pages.size() unless given
    std::vector<AtlasPage> Pages;
};

struct PatchFaceDesc {
    std::int32_t nKey = 0;
    std::array<float, 9> Position{};
    std::array<float, 6> UV{};
};

struct PatchDesc {
    std::int32_t nId = 0;
    std::int32_t nKey = 0;
    std::array<float, 16> Matrix{};
    std::optional<std::int32_t> FaceCount;
    std::vector<PatchFaceDesc> Faces;
    std::vector<std::uint8_t> Map = std::vector<std::uint8_t>(588);  // 14 x 14 RGB
};

struct PatchFileDesc {
    std::array<std::uint8_t, 256> Header{};
    std::int32_t nFaceKeys = 0;
    std::optional<std::int32_t> PatchCount;
    std::vector<PatchDesc> Patches;
};

// A page of side x side texels, texel (x, y) = (x, y, x + y) modulo 256, so that every texel and
// channel differs from its neighbours.
std::vector<std::uint8_t> AtlasTestTexels(std::int32_t a_nSide);

std::vector<std::uint8_t> WriteAtlas(const AtlasDesc& a_Desc);
std::vector<std::uint8_t> WritePatchFile(const PatchFileDesc& a_Desc);

}  // namespace datagen
