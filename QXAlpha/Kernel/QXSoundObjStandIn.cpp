/*
 * Runs a voice from its file header to a sound stream, and places 3-D effects. Loading fills the
 * record and reserves the channel that playing, volume and release then use, so it comes first;
 * after release the channel is -1 until the next load.
 */
#include "QXAlpha/Kernel/QXSoundObjStandIn.h"

#include <string>

#include "QXAlpha/Kernel/QXError.h"
#include "QXAlpha/Kernel/QXSoundCalls.h"
#include "QXAlpha/Kernel/QXSoundSystem.h"
#include "orvel/ORVFile.h"
#include "platform/pivrel/Exception.h"

namespace {

// The header fields of the voice file: bytes 8 to 55. False when the file ends before them.
bool ReadVoiceHeader(CFILE* a_pFile, QXVoiceStandIn& a_Voice)
{
    // The three reads take 4, 4 and 40 bytes from offset 8, ending at byte 55. A short read stops
    // the chain.
    if (Cfseek(a_pFile, 8, 0) != 0)
        return false;
    return Cfread(&a_Voice.nValue, 1, 4, a_pFile) == 4 && Cfread(&a_Voice.nFilter, 1, 4, a_pFile) == 4 &&
           Cfread(a_Voice.FilterValues, 1, sizeof(a_Voice.FilterValues), a_pFile) == sizeof(a_Voice.FilterValues);
}

}  // namespace

void LoadVoiceStandIn(QXVoiceStandIn& a_Voice, const char* a_szName)
{
    // Only the last three characters change, so "a01.mp3" becomes "a01.svd"; a shorter name is
    // tried as it is.
    std::string strFile = a_szName;
    if (strFile.size() >= 3)
        strFile.replace(strFile.size() - 3, 3, "svd");
    bool bRead = false;
    try {
        CFILE* pFile = Cfopen(strFile.c_str(), "rb");
        bRead = ReadVoiceHeader(pFile, a_Voice);
        Cfclose(pFile);
    } catch (const SystemError&) {
        bRead = false;
    }
    if (!bRead)
        ErrorCritical("[%s] Loading Failed!!", strFile.c_str());
    a_Voice.nPercent = g_pSoundSystem->GetVoiceCurrent();
    const int32_t channel = g_pSoundSystem->AllocStream();
    ASSERT(channel != -1);
    a_Voice.nChannel = channel;
    g_pSoundSystem->OpenStream(channel, a_szName);
}

void PlayVoiceStandIn(QXVoiceStandIn& a_Voice, int32_t a_nLoop)
{
    if (g_pSoundSystem->IsStreamPlaying(a_Voice.nChannel))
        return;
    g_pSoundSystem->PlayStream(a_Voice.nChannel, a_nLoop, 1);
    g_pSoundSystem->SetStreamFilter(a_Voice.nChannel, a_Voice.nFilter, a_Voice.FilterValues);
}

void SetVoiceVolumeStandIn(QXVoiceStandIn& a_Voice, int32_t a_nPercent)
{
    // Stored even when the voice is silent, though the stream itself is only touched while
    // playing.
    a_Voice.nPercent = a_nPercent;
    if (!g_pSoundSystem->IsStreamPlaying(a_Voice.nChannel))
        return;
    // Multiplied before dividing, to keep precision: volume 75 at 50 percent gives 3750 / 100 =
    // 37.
    g_pSoundSystem->SetStreamVolume(a_Voice.nChannel, g_pSoundSystem->GetVoiceVolume() * a_nPercent / 100);
}

void ReleaseVoiceStandIn(QXVoiceStandIn& a_Voice)
{
    g_pSoundSystem->CloseStream(a_Voice.nChannel);
    g_pSoundSystem->FreeStream(a_Voice.nChannel);
    a_Voice.nChannel = -1;
}

void PlaceEffectStandIn(int32_t a_nChannel, float a_fX, float a_fY, float a_fZ)
{
    // Only z changes sign: (1, 2, -5) is passed as (1, 2, 5).
    g_SoundCalls.AIL_set_3D_position(g_pSoundSystem->GetSample3D(a_nChannel)->Handle, a_fX, a_fY, -a_fZ);
}
