// Sound tests run on OpenAL Soft's wave writer: every device the process opens writes
// what it mixes to one WAV file in a temporary folder, read back when the device is closed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sound/Mss.h"
#include "tests/support/WaitFor.h"

// Points OpenAL Soft at the wave writer (stereo unless SetWaveChannels chose another layout,
// 16-bit, 44100 Hz) before its first use in the process; the folder holds its configuration and
// its output.
const std::filesystem::path& WaveFolder();
// The wave writer's channel layout ("quad" tells ahead from behind); before WaveFolder is first
// called in the process.
void SetWaveChannels(const char* a_szChannels);
std::filesystem::path WaveOutput();

struct StereoSamples {
    std::vector<int16_t> Left;
    std::vector<int16_t> Right;
};

// The device's output, after AIL_shutdown closed it.
StereoSamples ReadWaveOutput();
// Every channel of the output, in the file's order (for four: front left and right, back left
// and right).
std::vector<std::vector<int16_t>> ReadWaveChannels();

double Rms(const std::vector<int16_t>& a_Samples);
int Peak(const std::vector<int16_t>& a_Samples);
// First and one past the last index whose magnitude is above a_nThreshold; {0, 0} when none is.
std::pair<size_t, size_t> LoudSpan(const std::vector<int16_t>& a_Samples, int a_nThreshold);
// How long a tone sounds: its loud span less every quiet stretch of more than a_nGap samples in
// it. On a loaded machine the device may run dry for a moment when the thread that feeds it is
// held up, and then plays on; a tone's own zero crossings are far shorter than the gap.
size_t SoundingLength(const std::vector<int16_t>& a_Samples, int a_nThreshold, size_t a_nGap = 100);

// The frames the wave writer has put in its file so far: what the device has mixed, less what
// still waits in the writer's buffer. It is the device's own clock, which keeps pace with the
// process that runs it, however slowly, where the wall clock does not.
size_t WrittenFrames();
// Waits until the device has written a_nFrames more frames than it had at the call.
bool LetPlay(size_t a_nFrames);

// File callbacks over plain files that leave a file at byte g_nSkipBytes when they open it, as
// the game's callbacks skip their files' headers.
extern long g_nSkipBytes;
void SetPlainFileCallbacks();

// Starts the layer with an open driver and the 3-D provider the game picks.
struct SoundSession {
    HDIGDRIVER hDriver = nullptr;
    HPROVIDER hProvider = 0;
};
SoundSession StartSound();
