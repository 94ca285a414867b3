/*
 * Has the sound library play into a WAV file and measures the result. StartSound has WaveFolder
 * write the OpenAL Soft settings before it starts the library, then opens the driver and a 3D
 * provider. During playback LetPlay waits for the file to grow, using WrittenFrames; afterwards
 * ReadWaveChannels or ReadWaveOutput splits the file into channels for Rms, Peak, LoudSpan and
 * SoundingLength.
 */
#include "tests/support/SoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

namespace {

// Little-endian: the bytes 44 AC 00 00 give 44100. The top byte is cast first because it would
// otherwise be shifted as a signed int, where values from 0x80 up do not fit. The caller makes
// sure four bytes are there.
uint32_t U32At(const std::vector<uint8_t>& a_Bytes, size_t a_nAt)
{
    return a_Bytes[a_nAt] | a_Bytes[a_nAt + 1] << 8 | a_Bytes[a_nAt + 2] << 16 |
           static_cast<uint32_t>(a_Bytes[a_nAt + 3]) << 24;
}

uint16_t U16At(const std::vector<uint8_t>& a_Bytes, size_t a_nAt)
{
    return static_cast<uint16_t>(a_Bytes[a_nAt] | a_Bytes[a_nAt + 1] << 8);
}

std::string g_strWaveChannels = "stereo";

}  // namespace

void SetWaveChannels(const char* a_szChannels)
{
    g_strWaveChannels = a_szChannels;
}

const std::filesystem::path& WaveFolder()
{
    static TempDir s_Folder;
    // A static initialiser runs once, on the first call, so SetWaveChannels has an effect only
    // before that.
    static const bool s_bConfigured = [] {
        const std::filesystem::path config = s_Folder.Path() / "alsoft.conf";
        std::ofstream file(config);
        file << "[general]\nchannels = " << g_strWaveChannels
             << "\nsample-type = int16\nfrequency = 44100\nhrtf = false\ndither = false\n"
             << "[wave]\nfile = " << (s_Folder.Path() / "out.wav").string() << "\n";
        setenv("ALSOFT_CONF", config.c_str(), 1);
        setenv("ALSOFT_DRIVERS", "wave", 1);
        return true;
    }();
    (void)s_bConfigured;
    return s_Folder.Path();
}

std::filesystem::path WaveOutput()
{
    return WaveFolder() / "out.wav";
}

std::vector<std::vector<int16_t>> ReadWaveChannels()
{
    std::ifstream file(WaveOutput(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::vector<int16_t>> channels;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0) {
        ADD_FAILURE() << "the wave writer wrote no WAV file";
        return channels;
    }
    int nChannels = 0;
    int nBits = 0;
    for (size_t nAt = 12; nAt + 8 <= bytes.size();) {
        const uint32_t nSize = U32At(bytes, nAt + 4);
        const size_t nBody = nAt + 8;
        if (std::memcmp(&bytes[nAt], "fmt ", 4) == 0) {
            nChannels = U16At(bytes, nBody + 2);
            nBits = U16At(bytes, nBody + 14);
        } else if (std::memcmp(&bytes[nAt], "data", 4) == 0) {
            if (nChannels < 1 || nBits != 16) {
                ADD_FAILURE() << "the wave writer wrote " << nChannels << " channels of " << nBits << " bits";
                return channels;
            }
            channels.resize(static_cast<size_t>(nChannels));
            const size_t nFrameBytes = 2 * static_cast<size_t>(nChannels);
            // Stops at the end of the file when the chunk claims more bytes than there are. The
            // loop below also drops an incomplete last frame.
            const size_t nEnd = std::min<size_t>(bytes.size(), nBody + nSize);
            for (size_t i = nBody; i + nFrameBytes <= nEnd; i += nFrameBytes)
                for (int c = 0; c < nChannels; ++c)
                    channels[static_cast<size_t>(c)].push_back(static_cast<int16_t>(U16At(bytes, i + 2 * c)));
            return channels;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a body at 20 with size
        // 5 puts the next chunk at 26.
        nAt = nBody + nSize + (nSize & 1);
    }
    ADD_FAILURE() << "the wave writer's file has no data";
    return channels;
}

StereoSamples ReadWaveOutput()
{
    std::vector<std::vector<int16_t>> channels = ReadWaveChannels();
    StereoSamples out;
    // ReadWaveChannels has already reported the failure.
    if (channels.empty())
        return out;
    if (channels.size() != 2) {
        ADD_FAILURE() << "the wave writer wrote " << channels.size() << " channels";
        return out;
    }
    out.Left = std::move(channels[0]);
    out.Right = std::move(channels[1]);
    return out;
}

double Rms(const std::vector<int16_t>& a_Samples)
{
    double fSum = 0.0;
    for (int16_t n : a_Samples)
        fSum += static_cast<double>(n) * n;
    return a_Samples.empty() ? 0.0 : std::sqrt(fSum / static_cast<double>(a_Samples.size()));
}

int Peak(const std::vector<int16_t>& a_Samples)
{
    int nPeak = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (int16_t n : a_Samples)
        nPeak = std::max(nPeak, std::abs(static_cast<int>(n)));
    return nPeak;
}

// The range is half-open, from the first loud sample to one past the last. With threshold 10, the
// samples 0, 50, 0, -60, 0 give {1, 4}; if none is loud, the result is {0, 0}.
std::pair<size_t, size_t> LoudSpan(const std::vector<int16_t>& a_Samples, int a_nThreshold)
{
    size_t nFirst = a_Samples.size();
    size_t nEnd = 0;
    for (size_t i = 0; i < a_Samples.size(); ++i)
        if (std::abs(static_cast<int>(a_Samples[i])) > a_nThreshold) {
            nFirst = std::min(nFirst, i);
            nEnd = i + 1;
        }
    return nEnd == 0 ? std::pair<size_t, size_t>{0, 0} : std::pair<size_t, size_t>{nFirst, nEnd};
}

// Takes the loud span and subtracts each quiet run longer than a_nGap; shorter ones count as
// sound. With threshold 5 and gap 2, the samples 9, 0, 0, 0, 9, 0, 9 span 7; the run of three
// goes, the single zero stays, leaving 4. The span ends on a loud sample, so no run is left over
// after the loop.
size_t SoundingLength(const std::vector<int16_t>& a_Samples, int a_nThreshold, size_t a_nGap)
{
    const auto [nFirst, nEnd] = LoudSpan(a_Samples, a_nThreshold);
    size_t nLength = nEnd - nFirst;
    size_t nQuiet = 0;
    for (size_t i = nFirst; i < nEnd; ++i) {
        if (std::abs(static_cast<int>(a_Samples[i])) > a_nThreshold) {
            if (nQuiet > a_nGap)
                nLength -= nQuiet;
            nQuiet = 0;
        } else {
            ++nQuiet;
        }
    }
    return nLength;
}

size_t WrittenFrames()
{
    // The header comes first: a "fmt " chunk with the layout, then the "data" chunk's header,
    // after which every byte is sound. Until the writer's buffer first reaches the file there is
    // no header to read, and no frame either.
    std::ifstream file(WaveOutput(), std::ios::binary | std::ios::ate);
    if (!file)
        return 0;
    // The count comes from the file's size, not the data chunk's size field, because a writer
    // knows the final length only when it finishes. With the data header at 60, a 1068-byte file
    // of 4-byte frames holds (1068 - 60 - 8) / 4 = 250.
    const size_t nSize = static_cast<size_t>(file.tellg());
    std::vector<uint8_t> head(std::min<size_t>(nSize, 256));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (!file || head.size() < 12 || std::memcmp(head.data(), "RIFF", 4) != 0)
        return 0;
    size_t nFrameBytes = 0;
    for (size_t nAt = 12; nAt + 8 <= head.size();) {
        if (std::memcmp(&head[nAt], "fmt ", 4) == 0 && nAt + 22 <= head.size())
            nFrameBytes = U16At(head, nAt + 8 + 12);  // the block align
        else if (std::memcmp(&head[nAt], "data", 4) == 0)
            return nFrameBytes == 0 ? 0 : (nSize - nAt - 8) / nFrameBytes;
        const uint32_t nChunk = U32At(head, nAt + 4);
        nAt += 8 + nChunk + (nChunk & 1);
    }
    return 0;
}

bool LetPlay(size_t a_nFrames)
{
    // Fixed before the wait, so a_nFrames counts from now and not from the start of the file. At
    // 44100 frames a second, 4410 frames are a tenth of a second.
    const size_t nUntil = WrittenFrames() + a_nFrames;
    return WaitFor([&] { return WrittenFrames() >= nUntil; });
}

long g_nSkipBytes = 0;

namespace {

U32 OpenPlain(const char* a_szName, UINTa* a_pHandle)
{
    std::FILE* pFile = std::fopen(a_szName, "rb");
    if (pFile == nullptr)
        return 0;
    // Sets only the starting position; SeekPlain's absolute offsets still count from the first
    // byte of the file.
    std::fseek(pFile, g_nSkipBytes, SEEK_SET);
    *a_pHandle = reinterpret_cast<UINTa>(pFile);
    return 1;
}

void ClosePlain(UINTa a_hFile)
{
    std::fclose(reinterpret_cast<std::FILE*>(a_hFile));
}

S32 SeekPlain(UINTa a_hFile, S32 a_nOffset, U32 a_nType)
{
    auto* pFile = reinterpret_cast<std::FILE*>(a_hFile);
    // Returns the new position, so a seek to the end also tells the caller the file's length.
    std::fseek(pFile, a_nOffset, a_nType == 0 ? SEEK_SET : a_nType == 1 ? SEEK_CUR : SEEK_END);
    return static_cast<S32>(std::ftell(pFile));
}

U32 ReadPlain(UINTa a_hFile, void* a_pBuffer, U32 a_nBytes)
{
    return static_cast<U32>(std::fread(a_pBuffer, 1, a_nBytes, reinterpret_cast<std::FILE*>(a_hFile)));
}

}  // namespace

void SetPlainFileCallbacks()
{
    AIL_set_file_callbacks(&OpenPlain, &ClosePlain, &SeekPlain, &ReadPlain);
}

SoundSession StartSound()
{
    // Must come before AIL_startup, so that the environment already names the wave writer when the
    // library looks for a device.
    WaveFolder();
    SoundSession session;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(AIL_startup(), 1);
    session.hDriver = AIL_open_digital_driver(44100, 16, 2, 0);
    EXPECT_NE(session.hDriver, nullptr) << AIL_last_error();
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER hProvider = 0;
    char* szName = nullptr;
    // Keeps the last provider seen among the first four: with two providers the second, with six
    // the fourth.
    for (int i = 0; i <= 3 && AIL_enumerate_3D_providers(&next, &hProvider, &szName); ++i)
        session.hProvider = hProvider;
    EXPECT_EQ(AIL_open_3D_provider(session.hProvider), M3D_NOERR);
    SetPlainFileCallbacks();
    return session;
}
