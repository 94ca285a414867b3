// Seeds of sample3d_fuzz: wave images of 16-bit PCM in one and two channels, and one of MP3 data.
#include <cstdint>
#include <vector>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    a_rFolder.Add("mono.wav", datagen::MakeWav(datagen::MakeTone(1102, 1, 22050, 440, 0.3), 1, 22050));
    const std::vector<int16_t> stereo = datagen::MakeTone(900, 2, 44100, 220, 0.3);
    a_rFolder.Add("stereo.wav", datagen::MakeWav(stereo, 2, 44100));
    a_rFolder.Add("mp3.wav", datagen::MakeMp3Wav(datagen::MakeMp3(stereo, 2, 44100, 64000), 2, 44100));
}

const FuzzSeedRegistration kRegistration("sample3d_fuzz", &WriteSeeds);

}  // namespace
