// Start-up, shut-down, errors, preferences, file callbacks and the output device.
#include <AL/al.h>

#include <algorithm>
#include <cstring>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundLayer.h"

S32 AIL_startup()
{
    return 1;
}

void AIL_shutdown()
{
    SoundLayer::Get().Shutdown();
}

char* AIL_last_error()
{
    // Each thread reads its own copy, so a later error elsewhere cannot change it under the reader.
    thread_local char szText[256];
    const std::string strText = SoundLayer::Get().LastError();
    const size_t nLength = std::min(strText.size(), sizeof(szText) - 1);
    std::memcpy(szText, strText.data(), nLength);
    szText[nLength] = '\0';
    return szText;
}

char* AIL_set_redist_directory(const char* a_szDirectory)
{
    // Decoders are built in; the directory is kept for whoever asks.
    std::string& strDirectory = SoundLayer::Get().m_strRedistDirectory;
    strDirectory = a_szDirectory != nullptr ? a_szDirectory : "";
    return strDirectory.data();
}

S32 AIL_set_preference(U32 a_nNumber, S32 a_nValue)
{
    return SoundLayer::Get().SetPreference(a_nNumber, a_nValue);
}

void AIL_set_file_callbacks(AIL_file_open_callback a_pOpen, AIL_file_close_callback a_pClose,
                            AIL_file_seek_callback a_pSeek, AIL_file_read_callback a_pRead)
{
    SoundLayer::Get().SetFileCallbacks(SoundFileCallbacks{a_pOpen, a_pClose, a_pSeek, a_pRead});
}

HDIGDRIVER AIL_open_digital_driver(U32 a_nFrequency, S32 /*a_nBits*/, S32 /*a_nChannels*/, U32 /*a_nFlags*/)
{
    // OpenAL Soft mixes in its own format; only the rate is asked for.
    return SoundLayer::Get().OpenDriver(a_nFrequency);
}

void AIL_set_digital_master_volume(HDIGDRIVER a_hDriver, S32 a_nVolume)
{
    if (a_hDriver == nullptr || a_hDriver != SoundLayer::Get().Driver())
        return;
    alListenerf(AL_GAIN, static_cast<float>(std::clamp(a_nVolume, 0, 128)) / 128.0f);
}
