// Seeds of soundfile_fuzz (each input is both the effect file and the voice file): effects of WAV
// and of MP3 data (bit 0 of the second header word marks MP3), a WAV whose data is MP3, and voices
// of MP3 data behind the voice header.
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/FuzzSeeds.h"
#include "tools/datagen/lib/Media/SoundResourceWriter.h"
#include "tools/datagen/lib/Media/SoundWriter.h"

namespace {

void WriteSeeds(FuzzSeedFolder& a_rFolder)
{
    const std::vector<int16_t> mono = datagen::MakeTone(1102, 1, 22050, 440, 0.3);
    const std::vector<int16_t> stereo = datagen::MakeTone(1152, 2, 44100, 220, 0.3);
    const std::vector<uint8_t> mp3 = datagen::MakeMp3(stereo, 2, 44100, 64000);
    const std::array<uint8_t, 40> block{};
    a_rFolder.Add("wav.sed", datagen::MakeSoundResource(1, 0, block, datagen::MakeWav(mono, 1, 22050)));
    a_rFolder.Add("mp3.sed", datagen::MakeSoundResource(1, 1, block, mp3));
    a_rFolder.Add("mp3-in-wav.sed", datagen::MakeSoundResource(1, 0, block, datagen::MakeMp3Wav(mp3, 2, 44100)));
    const int32_t values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    a_rFolder.Add("voice.svd", datagen::MakeSvd(99, 18, values, mp3));
}

const FuzzSeedRegistration kRegistration("soundfile_fuzz", &WriteSeeds);

}  // namespace
