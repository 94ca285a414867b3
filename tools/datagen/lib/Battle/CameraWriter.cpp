/*
 * Writes a camera path as three 32-bit header words and 19 floats per sample, so two samples take
 * 12 + 2 * 76 = 164 bytes.
 */
#include "tools/datagen/lib/Battle/CameraWriter.h"

#include "tools/datagen/lib/Base/ByteWriter.h"

namespace datagen {

std::vector<std::uint8_t> EncodeCameraFile(const CameraPath& a_Path)
{
    std::vector<std::uint8_t> bytes;
    PutI32(bytes, a_Path.nFrames);
    PutI32(bytes, a_Path.nFramesPerKey);
    // Three samples store 2; an empty path stores -1.
    const auto nStored = static_cast<std::int32_t>(a_Path.Samples.size()) - 1;
    PutI32(bytes, a_Path.nSampleCount.value_or(nStored));
    for (const CameraSample& sample : a_Path.Samples) {
        for (float f : sample.Placement)
            PutF32(bytes, f);
        PutF32(bytes, sample.fFov);
        PutF32(bytes, sample.fNear);
        PutF32(bytes, sample.fFar);
    }
    return bytes;
}

}  // namespace datagen
