// Camera path files ("Camera\%04d.cam"): a header of frame count, frames per key and sample count,
// then sample count + 1 samples of the camera's placement matrix (16 floats, column order), its
// horizontal field of view in degrees, near and far distances.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace datagen {

constexpr const char* CAMERA_FILE = "Camera\\%04d.cam";

struct CameraSample {
    std::array<float, 16> Placement{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float fFov = 60;
    float fNear = 1;
    float fFar = 1000;
};

struct CameraPath {
    std::int32_t nFrames = 0;
    std::int32_t nFramesPerKey = 1;
    // Written as given: the header's sample count is one less than the samples, unless
    // nSampleCount says another.
    std::vector<CameraSample> Samples;
    std::optional<std::int32_t> nSampleCount;
};

std::vector<std::uint8_t> EncodeCameraFile(const CameraPath& a_Path);

}  // namespace datagen
