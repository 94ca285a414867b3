// Seeds of cam_fuzz: a path of one frame, and one of several keys of several frames each.
#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Battle/CameraWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    datagen::CameraPath still;
    still.nFrames = 1;
    still.Samples.resize(2);
    a_rFolder.Add("still.cam", datagen::EncodeCameraFile(still));

    datagen::CameraPath path;
    path.nFrames = 40;
    path.nFramesPerKey = 10;
    for (int nKey = 0; nKey <= 4; ++nKey) {
        datagen::CameraSample sample;
        sample.Placement[12] = 40.0f * static_cast<float>(nKey);
        sample.fFov = 50.0f + static_cast<float>(nKey);
        sample.fFar = 2000;
        path.Samples.push_back(sample);
    }
    a_rFolder.Add("keys.cam", datagen::EncodeCameraFile(path));
}

const FuzzSeedRegistration kRegistration("cam_fuzz", &WriteSeeds);

}  // namespace
