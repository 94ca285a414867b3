// libFuzzer target of the sound and voice files: any bytes as a sound-effect file and as a voice
// file. Their headers are read as the object manager reads them; the effect's data goes to a 3-D
// sample behind the game's own check of its RIFF size, the same bytes to a music sample, and the
// voice is opened as a stream through the game's file callbacks and played a moment. Refusals
// (an empty error text, a sample or stream the library does not take) are valid outcomes; a
// crash or a sanitizer report is a finding.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Objects/QXSoundFileReader.h"
#include "QXAlpha/Kernel/Sound/QXSoundFile.h"
#include "platform/sound/Mss.h"
#include "tests/support/FuzzInput.h"

namespace {

HDIGDRIVER g_hDriver = nullptr;
H3DSAMPLE g_h3D = nullptr;
HSAMPLE g_hMusic = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("ALSOFT_DRIVERS", "null", 1);
    FuzzRoot();
    if (AIL_startup() == 0 || (g_hDriver = AIL_open_digital_driver(44100, 16, 2, 0)) == nullptr)
        std::abort();
    AIL_set_file_callbacks(&QXSoundFileOpen, &QXSoundFileClose, &QXSoundFileSeek, &QXSoundFileRead);
    HPROENUM next = HPROENUM_FIRST;
    HPROVIDER hProvider = 0;
    char* szName = nullptr;
    if (!AIL_enumerate_3D_providers(&next, &hProvider, &szName) || AIL_open_3D_provider(hProvider) != M3D_NOERR)
        std::abort();
    g_h3D = AIL_allocate_3D_sample_handle(hProvider);
    g_hMusic = AIL_allocate_sample_handle(g_hDriver);
    if (g_h3D == nullptr || g_hMusic == nullptr)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("SED/0001.sed", a_pData, a_nSize);
    WriteFuzzInput("SVD/0001.svd", a_pData, a_nSize);

    QXSoundData data;
    if (ReadSoundFile(QX_FILE_SOUND, 1, data).empty()) {
        QXSndObj effect;
        effect.pData = data.Data.data();
        effect.nDataLength = static_cast<int32_t>(data.Data.size());
        if (const void* pImage = WaveImage(&effect); pImage != nullptr && AIL_set_3D_sample_file(g_h3D, pImage)) {
            AIL_start_3D_sample(g_h3D);
            AIL_end_3D_sample(g_h3D);
        }
        if (!data.Data.empty()) {
            const char* szType = (data.nHeader2 & 1) != 0 ? ".mp3" : ".wav";
            if (AIL_set_named_sample_file(g_hMusic, szType, data.Data.data(), static_cast<S32>(data.Data.size()), 0)) {
                AIL_start_sample(g_hMusic);
                AIL_end_sample(g_hMusic);
            }
        }
    }

    const std::string strVoice = "SVD\\0001.mp3";
    QXVoiceHeader header;
    if (ReadVoiceHeader(QXVoiceHeaderName(strVoice), header).empty()) {
        if (HSTREAM hStream = AIL_open_stream(g_hDriver, strVoice.c_str(), 0)) {
            S32 nTotal = 0;
            AIL_stream_ms_position(hStream, &nTotal, nullptr);
            AIL_start_stream(hStream);
            AIL_service_stream(hStream, 0);
            AIL_close_stream(hStream);
        }
    }
    return 0;
}
