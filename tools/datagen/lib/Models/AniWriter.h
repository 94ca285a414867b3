// Bone-animation files "Ainim\%04d.ani": per bone samples + 1 parent-relative poses (16 floats,
// column-major) and the bone tree as child lists.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datagen {

using AniMatrix = std::array<float, 16>;

struct AniBone {
    uint32_t nParent = 0;
    std::vector<uint32_t> Children;
    std::vector<AniMatrix> Poses;  // samples + 1, sample 0 first
};

struct AniFile {
    uint32_t nFirst = 0;  // the word readers skip
    uint32_t nTotalFrames = 0;
    uint32_t nFramesPerSample = 1;
    uint32_t nSamples = 0;
    std::vector<AniBone> Bones;
};

AniMatrix AniIdentity();
AniMatrix AniTranslate(float a_fX, float a_fY, float a_fZ);
// A rotation about the Z axis by a_fRadians, then a translation.
AniMatrix AniRotateZ(float a_fRadians, float a_fX = 0, float a_fY = 0, float a_fZ = 0);
// The same about the X axis: +Y turns toward +Z.
AniMatrix AniRotateX(float a_fRadians, float a_fX = 0, float a_fY = 0, float a_fZ = 0);

std::vector<uint8_t> WriteAni(const AniFile& a_File);

// A small skeleton standing along +Y: hips (0), spine (1), head (2), left arm (3), right arm (4),
// with a_nSamples samples in which the arms swing by a_fSwing radians and back.
AniFile HumanoidAni(uint32_t a_nSamples, uint32_t a_nFramesPerSample, float a_fSwing);

}  // namespace datagen
