// Streams: sound files read through the game's file callbacks while they play.
#include <cstring>
#include <string>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundLayer.h"

namespace {

// The container that the file name's extension names, or null to probe the bytes.
const char* FormatOfName(const char* a_szName)
{
    const size_t nLength = std::strlen(a_szName);
    // The length test keeps the pointer inside the name. Unlike the sample types, the dot is
    // required: "a.MP3" matches, "amp3" is left to probing. The name must not be null, which
    // AIL_open_stream checks first.
    if (nLength >= 4 && strcasecmp(a_szName + nLength - 4, ".mp3") == 0)
        return "mp3";
    if (nLength >= 4 && strcasecmp(a_szName + nLength - 4, ".wav") == 0)
        return "wav";
    return nullptr;
}

}  // namespace

// Works in the order callbacks, file, decoder, voice, so that a file that cannot be opened or
// decoded takes up no OpenAL source. Each failure returns null with the reason in the last error.
HSTREAM AIL_open_stream(HDIGDRIVER a_hDriver, const char* a_szFileName, S32 /*a_nStreamMemory*/)
{
    SoundLayer& layer = SoundLayer::Get();
    // The handle must be the layer's current driver, not just non-null. A null file name is
    // refused here too, under the same error text.
    if (a_hDriver == nullptr || a_hDriver != layer.Driver() || a_szFileName == nullptr) {
        layer.SetLastError("The digital driver is not open.");
        return nullptr;
    }
    // A copy taken under the layer's lock, so the four pointers checked here are the ones used
    // below even if the game sets others meanwhile.
    const SoundFileCallbacks callbacks = layer.FileCallbacks();
    if (callbacks.pOpen == nullptr || callbacks.pClose == nullptr || callbacks.pSeek == nullptr ||
        callbacks.pRead == nullptr) {
        layer.SetLastError("No file callbacks are set.");
        return nullptr;
    }
    UINTa hFile = 0;
    if (!callbacks.pOpen(a_szFileName, &hFile)) {
        layer.SetLastError(std::string("Cannot open ") + a_szFileName);
        return nullptr;
    }
    std::string strError;
    // The reader belongs to the decoder from here on, also when opening fails: it is then
    // destroyed along with the half-built decoder.
    auto pDecoder =
        SoundDecoder::Open(std::make_unique<CallbackReader>(callbacks, hFile), FormatOfName(a_szFileName), strError);
    if (pDecoder == nullptr) {
        layer.SetLastError(std::string(a_szFileName) + ": " + strError);
        return nullptr;
    }
    SoundVoice* pVoice = layer.NewVoice(SoundVoice::Kind::Stream);
    // If no voice could be made, NewVoice has already set the error, and the decoder is destroyed
    // on return.
    if (pVoice != nullptr)
        pVoice->SetDecoder(std::move(pDecoder));
    return pVoice;
}

void AIL_close_stream(HSTREAM a_hStream)
{
    if (a_hStream != nullptr)
        SoundLayer::Get().DeleteVoice(a_hStream);
}

void AIL_start_stream(HSTREAM a_hStream)
{
    if (a_hStream != nullptr)
        a_hStream->Start();
}

// Non-zero pauses through Stop, zero continues through Resume rather than Start.
void AIL_pause_stream(HSTREAM a_hStream, S32 a_bOnOff)
{
    if (a_hStream == nullptr)
        return;
    if (a_bOnOff)
        a_hStream->Stop();
    else
        a_hStream->Resume();
}

// The layer's thread passes over voices that are not on automatic service; those depend on
// AIL_service_stream being called. The conditional takes in the whole && expression, so a null
// stream gives 0.
S32 AIL_auto_service_stream(HSTREAM a_hStream, S32 a_bOnOff)
{
    return a_hStream != nullptr && a_hStream->SetAutoService(a_bOnOff != 0) ? 1 : 0;
}

S32 AIL_service_stream(HSTREAM a_hStream, S32 /*a_bFillUp*/)
{
    return a_hStream != nullptr && a_hStream->Service() ? 1 : 0;
}

// The cast is there because voices report an unsigned status while this call returns a signed one.
S32 AIL_stream_status(HSTREAM a_hStream)
{
    return static_cast<S32>(a_hStream != nullptr ? a_hStream->Status() : SMP_FREE);
}

void AIL_set_stream_loop_count(HSTREAM a_hStream, S32 a_nCount)
{
    if (a_hStream != nullptr)
        a_hStream->SetLoopCount(a_nCount);
}

void AIL_set_stream_volume(HSTREAM a_hStream, S32 a_nVolume)
{
    if (a_hStream != nullptr)
        a_hStream->SetVolume(a_nVolume);
}

void AIL_set_stream_pan(HSTREAM a_hStream, S32 a_nPan)
{
    if (a_hStream != nullptr)
        a_hStream->SetPan(a_nPan);
}

void AIL_set_stream_playback_rate(HSTREAM a_hStream, S32 a_nRate)
{
    if (a_hStream != nullptr)
        a_hStream->SetRate(a_nRate);
}

S32 AIL_stream_playback_rate(HSTREAM a_hStream)
{
    return a_hStream != nullptr ? a_hStream->GetRate() : 0;
}

void AIL_set_stream_ms_position(HSTREAM a_hStream, S32 a_nMilliseconds)
{
    if (a_hStream != nullptr)
        a_hStream->SetMsPosition(a_nMilliseconds);
}

// A null stream reads as length 0 at position 0, so the caller's variables are set even when
// opening failed. In that case either pointer may be null.
void AIL_stream_ms_position(HSTREAM a_hStream, S32* a_pTotal, S32* a_pCurrent)
{
    if (a_hStream != nullptr) {
        a_hStream->GetMsPosition(a_pTotal, a_pCurrent);
        return;
    }
    if (a_pTotal != nullptr)
        *a_pTotal = 0;
    if (a_pCurrent != nullptr)
        *a_pCurrent = 0;
}
