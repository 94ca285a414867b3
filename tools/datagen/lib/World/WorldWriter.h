// World files ("Map\%04d.wrd") as plain records: the light-map block, 256 skipped bytes, the static
// mesh groups with their bone animations, the pairs, the 64-byte records, the vector and the guide
// number. Counts are written from the records unless overridden, so that fixtures can also
// describe files no builder would make.
#pragma once

#include "tools/datagen/lib/World/LightMapWriter.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datagen {

struct WorldMaterial {
    std::array<float, 16> Colors{};  // ambient, diffuse, specular, emission RGBA
    float fShininess = 0.0f;
    std::int32_t nTexture = -1;
    std::uint32_t nTextureMode = 0;
};

struct WorldSubmesh {
    WorldMaterial Material;
    std::optional<std::uint32_t> TriangleCount;  // Indices.size() / 3 unless given
    std::vector<std::uint32_t> PageTriangles;    // one per light-map page of the submesh's key
    std::vector<std::uint16_t> Indices;
};

struct WorldNode {
    std::array<float, 3> Position{};
    std::uint32_t nFormat = 0;
    std::optional<std::uint32_t> Stride;       // the format's stride unless given
    std::optional<std::uint32_t> VertexCount;  // Vertices.size() / stride unless given
    std::uint32_t nFirstMaterial = 0;
    std::vector<float> Vertices;  // stride / 4 floats a vertex
    std::vector<WorldSubmesh> Submeshes;
};

struct WorldBone {
    std::int32_t nParent = 0;
    std::vector<std::uint32_t> Children;
    std::vector<std::array<float, 16>> Poses;  // sample count + 1
};

struct WorldGroup {
    std::vector<WorldNode> Nodes;
    std::uint32_t nTotalFrames = 1;
    std::uint32_t nFramesPerSample = 1;
    std::uint32_t nSamples = 0;
    std::vector<WorldBone> Bones;
};

struct WorldDesc {
    AtlasDesc LightMaps;
    std::array<std::uint8_t, 256> Skipped{};
    std::vector<WorldGroup> Groups;
    std::vector<std::array<std::int32_t, 2>> Pairs;  // group index, model number
    std::vector<std::array<std::uint8_t, 64>> Records;
    std::array<float, 3> Vector{};
    std::int32_t nGuide = 0;
};

std::array<float, 16> WorldIdentity();
std::vector<std::uint8_t> WriteWorld(const WorldDesc& a_Desc);

}  // namespace datagen
