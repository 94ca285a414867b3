// libFuzzer target of the 3-D sample path: any bytes as a wave image handed to a 3-D sample,
// started and ended, and decoded to its end as a 3-D voice hears it (one channel). The image keeps
// the caller's side of the bargain: it holds at least what its RIFF header claims, as the game
// checks before it hands one over. A refusal is a valid outcome; a crash, a sanitizer report or a
// decode that runs away is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundDecoder.h"

namespace {

H3DSAMPLE g_hSample = nullptr;

// More frames than any image of the fuzzer's sizes decodes to, as a bound on a decode that loops.
constexpr int64_t kMaxFrames = 64 * 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    if (AIL_startup() == 0 || AIL_open_digital_driver(44100, 16, 2, 0) == nullptr)
        std::abort();
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER hProvider = 0;
    char* szName = nullptr;
    if (!AIL_enumerate_3D_providers(&next, &hProvider, &szName) || AIL_open_3D_provider(hProvider) != M3D_NOERR)
        std::abort();
    g_hSample = AIL_allocate_3D_sample_handle(hProvider);
    if (g_hSample == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    if (a_nSize < 8)
        return 0;
    std::vector<uint8_t> image(a_pData, a_pData + a_nSize);
    uint32_t nRiffSize = image[4] | image[5] << 8 | image[6] << 16 | static_cast<uint32_t>(image[7]) << 24;
    if (static_cast<uint64_t>(nRiffSize) + 8 > a_nSize) {
        nRiffSize = static_cast<uint32_t>(a_nSize - 8);
        std::memcpy(&image[4], &nRiffSize, 4);
    }
    // Exactly what the header claims, so that a read past it is seen.
    image.resize(static_cast<size_t>(nRiffSize) + 8);
    image.shrink_to_fit();

    if (AIL_set_3D_sample_file(g_hSample, image.data()) != 0) {
        AIL_start_3D_sample(g_hSample);
        AIL_end_3D_sample(g_hSample);
    }

    std::string strError;
    auto pDecoder = SoundDecoder::Open(std::make_unique<MemoryReader>(image.data(), image.size()), "wav", strError);
    if (pDecoder == nullptr)
        return 0;
    pDecoder->LimitChannels(1);
    std::vector<int16_t> block(4096);
    int64_t nFrames = 0;
    for (int nRead; (nRead = pDecoder->Read(block.data(), 4096)) > 0;) {
        nFrames += nRead;
        if (nFrames > kMaxFrames)
            std::abort();
    }
    return 0;
}
