// Writers of sound data: tones, WAV images, MP3 images and the game's svd voice files (written
// to disk with WriteFileBytes).
#pragma once

#include <cstdint>
#include <vector>

namespace datagen {

// a_nFrames frames of a sine of a_fFrequency Hz at a_fAmplitude (0 to 1 of full scale), the same in
// every channel, interleaved.
std::vector<int16_t> MakeTone(int a_nFrames, int a_nChannels, int a_nRate, double a_fFrequency, double a_fAmplitude);

// A RIFF WAV image of 16-bit PCM.
std::vector<uint8_t> MakeWav(const std::vector<int16_t>& a_Samples, int a_nChannels, int a_nRate);

// An MP3 image (MPEG-1 layer III, constant bit rate, no tags) encoded by libavcodec.
std::vector<uint8_t> MakeMp3(const std::vector<int16_t>& a_Samples, int a_nChannels, int a_nRate,
                             int a_nBitRate = 128000);

// A RIFF WAV image whose data is MP3 (format tag 0x55), as effects may be stored compressed;
// a_nChannels and a_nRate are what the header states.
std::vector<uint8_t> MakeMp3Wav(const std::vector<uint8_t>& a_Mp3, int a_nChannels, int a_nRate);

// A voice file: the 56-byte header (bytes 8 to 11 the kept value, 12 to 15 the filter number, 16
// to 55 ten filter values) and the sound data after it.
std::vector<uint8_t> MakeSvd(int32_t a_nValue, int32_t a_nFilter, const int32_t (&a_FilterValues)[10],
                             const std::vector<uint8_t>& a_SoundData);

}  // namespace datagen
