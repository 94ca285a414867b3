// 2-D samples (from a file image in memory, named by its type) and 3-D samples (from a WAV image).
#include <cstring>
#include <string>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundLayer.h"

namespace {

// The container that a type suffix (".wav", "mp3") names, or null to probe the bytes.
const char* FormatOf(const char* a_szType)
{
    if (a_szType == nullptr)
        return nullptr;
    const size_t nLength = std::strlen(a_szType);
    // Shorter names would put the suffix pointer before the start of the string. With "wav" the
    // offset is 0, with ".wav" it is 1, so the dot makes no difference.
    if (nLength < 3)
        return nullptr;
    const char* szExt = a_szType + nLength - 3;
    if (strcasecmp(szExt, "wav") == 0)
        return "wav";
    if (strcasecmp(szExt, "mp3") == 0)
        return "mp3";
    return nullptr;
}

// Shared by the 2-D and 3-D loaders. The decoder takes over the reader, and the voice takes over
// the decoder. On failure the voice is given a null decoder, so it does not go on with the sound
// it had before, and the reason becomes the layer's last error.
S32 LoadImage(SoundVoice* a_pVoice, const void* a_pData, size_t a_nSize, const char* a_szFormat)
{
    std::string strError;
    auto pDecoder = SoundDecoder::Open(std::make_unique<MemoryReader>(a_pData, a_nSize), a_szFormat, strError);
    if (pDecoder == nullptr) {
        SoundLayer::Get().SetLastError(strError);
        a_pVoice->SetDecoder(nullptr);
        return 0;
    }
    a_pVoice->SetDecoder(std::move(pDecoder));
    return 1;
}

}  // namespace

// The handle is merely tested for null here; NewVoice checks under the layer's lock that a driver
// is really open, and sets the error text if it is not or if no source is left.
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER a_hDriver)
{
    if (a_hDriver == nullptr)
        return nullptr;
    return SoundLayer::Get().NewVoice(SoundVoice::Kind::Sample2D);
}

// DeleteVoice looks the pointer up among the live voices before touching it, so a handle that it
// does not find is ignored.
void AIL_release_sample_handle(HSAMPLE a_hSample)
{
    if (a_hSample != nullptr)
        SoundLayer::Get().DeleteVoice(a_hSample);
}

void AIL_init_sample(HSAMPLE a_hSample)
{
    if (a_hSample != nullptr)
        a_hSample->Reset();
}

S32 AIL_set_named_sample_file(HSAMPLE a_hSample, const char* a_szType, const void* a_pData, S32 a_nSize,
                              S32 /*a_nBlock*/)
{
    // The size is checked while still signed, because a negative one would turn into a huge
    // size_t. This early exit leaves the voice's present decoder in place, unlike a failed decode.
    if (a_hSample == nullptr || a_pData == nullptr || a_nSize <= 0) {
        SoundLayer::Get().SetLastError("No sound data.");
        return 0;
    }
    return LoadImage(a_hSample, a_pData, static_cast<size_t>(a_nSize), FormatOf(a_szType));
}

void AIL_start_sample(HSAMPLE a_hSample)
{
    if (a_hSample != nullptr)
        a_hSample->Start();
}

void AIL_stop_sample(HSAMPLE a_hSample)
{
    if (a_hSample != nullptr)
        a_hSample->Stop();
}

void AIL_end_sample(HSAMPLE a_hSample)
{
    if (a_hSample != nullptr)
        a_hSample->End();
}

// A null handle reports SMP_FREE, so callers can poll without testing the handle first.
U32 AIL_sample_status(HSAMPLE a_hSample)
{
    return a_hSample != nullptr ? a_hSample->Status() : SMP_FREE;
}

void AIL_set_sample_volume(HSAMPLE a_hSample, S32 a_nVolume)
{
    if (a_hSample != nullptr)
        a_hSample->SetVolume(a_nVolume);
}

void AIL_set_sample_pan(HSAMPLE a_hSample, S32 a_nPan)
{
    if (a_hSample != nullptr)
        a_hSample->SetPan(a_nPan);
}

void AIL_set_sample_playback_rate(HSAMPLE a_hSample, S32 a_nRate)
{
    if (a_hSample != nullptr)
        a_hSample->SetRate(a_nRate);
}

S32 AIL_sample_playback_rate(HSAMPLE a_hSample)
{
    return a_hSample != nullptr ? a_hSample->GetRate() : 0;
}

void AIL_set_sample_loop_count(HSAMPLE a_hSample, S32 a_nCount)
{
    if (a_hSample != nullptr)
        a_hSample->SetLoopCount(a_nCount);
}

H3DSAMPLE AIL_allocate_3D_sample_handle(HPROVIDER a_hProvider)
{
    // The provider must have been opened with AIL_open_3D_provider, which in turn needs an open
    // driver. Shutting the layer down clears the open mark, so both steps are needed again
    // afterwards.
    if (!SoundLayer::Get().IsProviderOpen(a_hProvider)) {
        SoundLayer::Get().SetLastError("The 3-D provider is not open.");
        return nullptr;
    }
    return SoundLayer::Get().NewVoice(SoundVoice::Kind::Sample3D);
}

void AIL_release_3D_sample_handle(H3DSAMPLE a_hSample)
{
    if (a_hSample != nullptr)
        SoundLayer::Get().DeleteVoice(a_hSample);
}

// No length is passed in, so the image must hold at least the 8 header bytes read here and as many
// bytes as its header states.
S32 AIL_set_3D_sample_file(H3DSAMPLE a_hSample, const void* a_pFileImage)
{
    if (a_hSample == nullptr || a_pFileImage == nullptr) {
        SoundLayer::Get().SetLastError("No sound data.");
        return 0;
    }
    // The image carries its size: "RIFF", then the size of what follows.
    const auto* pBytes = static_cast<const unsigned char*>(a_pFileImage);
    // A wrong tag clears the decoder, as a failed decode does, whereas null arguments leave it
    // alone.
    if (std::memcmp(pBytes, "RIFF", 4) != 0) {
        SoundLayer::Get().SetLastError("The 3-D sample data is no RIFF WAV image.");
        a_hSample->SetDecoder(nullptr);
        return 0;
    }
    // Little-endian, whatever the host's byte order. The top byte is widened to unsigned before
    // the shift, since 0x80 or more would reach the sign bit of an int. Bytes 24 08 00 00 (hex)
    // give 2084; adding the 8 bytes of tag and size field makes an image of 2092 bytes.
    const uint32_t nRiffSize = pBytes[4] | pBytes[5] << 8 | pBytes[6] << 16 | static_cast<uint32_t>(pBytes[7]) << 24;
    return LoadImage(a_hSample, a_pFileImage, static_cast<size_t>(nRiffSize) + 8, "wav");
}

// Both kinds of sample are SoundVoice objects, so the 3-D calls pass straight to the 2-D ones and
// rely on their null checks.
void AIL_start_3D_sample(H3DSAMPLE a_hSample)
{
    AIL_start_sample(a_hSample);
}

void AIL_stop_3D_sample(H3DSAMPLE a_hSample)
{
    AIL_stop_sample(a_hSample);
}

void AIL_end_3D_sample(H3DSAMPLE a_hSample)
{
    AIL_end_sample(a_hSample);
}

U32 AIL_3D_sample_status(H3DSAMPLE a_hSample)
{
    return AIL_sample_status(a_hSample);
}

void AIL_set_3D_sample_volume(H3DSAMPLE a_hSample, S32 a_nVolume)
{
    AIL_set_sample_volume(a_hSample, a_nVolume);
}

void AIL_set_3D_sample_loop_count(H3DSAMPLE a_hSample, S32 a_nCount)
{
    AIL_set_sample_loop_count(a_hSample, a_nCount);
}

// The maximum comes before the minimum, here and in the setter. A null handle leaves both outputs
// unwritten.
void AIL_3D_sample_distances(H3DSAMPLE a_hSample, F32* a_pMax, F32* a_pMin)
{
    if (a_hSample != nullptr)
        a_hSample->GetDistances(a_pMax, a_pMin);
}

void AIL_set_3D_sample_distances(H3DSAMPLE a_hSample, F32 a_fMax, F32 a_fMin)
{
    if (a_hSample != nullptr)
        a_hSample->SetDistances(a_fMax, a_fMin);
}

void AIL_set_3D_position(H3DPOBJECT a_hObject, F32 a_fX, F32 a_fY, F32 a_fZ)
{
    if (a_hObject != nullptr)
        a_hObject->SetPosition(a_fX, a_fY, a_fZ);
}
