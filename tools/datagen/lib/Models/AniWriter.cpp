/*
 * Builds bone poses as matrices and serialises an animation into bytes. HumanoidAni composes its
 * poses from the rotation and translation helpers and fills an AniFile, which WriteAni turns into
 * a header, all poses and then the bone tree. WriteAni takes counts and links as given, so whoever
 * fills the structure must keep them consistent.
 */
#include "tools/datagen/lib/Models/AniWriter.h"

#include <bit>
#include <cmath>

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

AniMatrix AniIdentity()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

AniMatrix AniTranslate(float a_fX, float a_fY, float a_fZ)
{
    AniMatrix m = AniIdentity();
    // In column-major order the last column starts at element 12, so the translation sits in 12 to
    // 14.
    m[12] = a_fX;
    m[13] = a_fY;
    m[14] = a_fZ;
    return m;
}

AniMatrix AniRotateZ(float a_fRadians, float a_fX, float a_fY, float a_fZ)
{
    AniMatrix m = AniTranslate(a_fX, a_fY, a_fZ);
    const float c = std::cos(a_fRadians);
    const float s = std::sin(a_fRadians);
    // The first column is the image of the X axis, (c, s): a quarter turn takes +X to +Y.
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return m;
}

AniMatrix AniRotateX(float a_fRadians, float a_fX, float a_fY, float a_fZ)
{
    AniMatrix m = AniTranslate(a_fX, a_fY, a_fZ);
    const float c = std::cos(a_fRadians);
    const float s = std::sin(a_fRadians);
    m[5] = c;
    m[6] = s;
    m[9] = -s;
    m[10] = c;
    return m;
}

std::vector<uint8_t> WriteAni(const AniFile& a_File)
{
    std::vector<uint8_t> bytes;
    PutU32(bytes, a_File.nFirst);
    PutU32(bytes, a_File.nTotalFrames);
    PutU32(bytes, a_File.nFramesPerSample);
    PutU32(bytes, a_File.nSamples);
    PutU32(bytes, static_cast<uint32_t>(a_File.Bones.size()));
    // No pose count is written per bone, so each bone must hold nSamples + 1 poses to agree with
    // the header.
    for (const AniBone& bone : a_File.Bones) {
        for (const AniMatrix& m : bone.Poses) {
            for (float f : m)
                PutU32(bytes, std::bit_cast<uint32_t>(f));
        }
    }
    // A second pass over the bones, because the tree comes after the poses of every bone.
    for (const AniBone& bone : a_File.Bones) {
        PutU32(bytes, bone.nParent);
        PutU32(bytes, static_cast<uint32_t>(bone.Children.size()));
        for (uint32_t c : bone.Children)
            PutU32(bytes, c);
    }
    return bytes;
}

AniFile HumanoidAni(uint32_t a_nSamples, uint32_t a_nFramesPerSample, float a_fSwing)
{
    AniFile file;
    file.nSamples = a_nSamples;
    file.nFramesPerSample = a_nFramesPerSample;
    file.nTotalFrames = a_nSamples * a_nFramesPerSample;
    // Offsets are relative to the parent, and the root names itself as parent. The arms carry
    // opposite signs, so they swing in opposite directions; the other bones keep a zero angle.
    const struct {
        uint32_t nParent;
        std::vector<uint32_t> Children;
        float x, y;
        float fSwing;
    } shape[] = {
        {0, {1}, 0, 10, 0}, {0, {2, 3, 4}, 0, 10, 0}, {1, {}, 0, 8, 0}, {1, {}, -6, 6, 1}, {1, {}, 6, 6, -1},
    };
    for (const auto& s : shape) {
        AniBone bone;
        bone.nParent = s.nParent;
        bone.Children = s.Children;
        // Inclusive bound, giving samples + 1 poses. With 4 samples the phases are about 0, 0.71,
        // 1, 0.71 and 0.
        for (uint32_t i = 0; i <= a_nSamples; ++i) {
            // Out and back over the samples; the closing pose repeats sample 0.
            const float fPhase =
                a_nSamples == 0
                    ? 0.0f
                    : std::sin(3.14159265f * static_cast<float>(i % a_nSamples) / static_cast<float>(a_nSamples));
            bone.Poses.push_back(AniRotateZ(s.fSwing * a_fSwing * fPhase, s.x, s.y, 0));
        }
        file.Bones.push_back(std::move(bone));
    }
    return file;
}

}  // namespace datagen
