// One OpenAL source fed from a decoder through a short queue of buffers: a 2-D sample, a 3-D
// sample or a stream. Every operation takes the voice's lock, since the layer's thread feeds the
// voice while the game drives it.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/Mss.h"
#include "platform/sound/SoundDecoder.h"

class SoundVoice {
public:
    enum class Kind { Sample2D, Sample3D, Stream };

    // a_nSource is an OpenAL source that the voice owns from now on.
    SoundVoice(Kind a_Kind, unsigned a_nSource);
    ~SoundVoice();
    SoundVoice(const SoundVoice&) = delete;
    SoundVoice& operator=(const SoundVoice&) = delete;

    Kind GetKind() const { return m_Kind; }

    // Ends what plays and takes the new sound (null: none); the rate, pan and volume stay.
    void SetDecoder(std::unique_ptr<SoundDecoder> a_pDecoder);
    // Back to the state of a fresh handle: no sound, full volume, centre, once, default distances.
    void Reset();

    void Start();
    void Stop();
    void Resume();
    void End();
    U32 Status();

    void SetVolume(S32 a_nVolume);
    void SetPan(S32 a_nPan);
    void SetRate(S32 a_nRate);
    S32 GetRate();
    void SetLoopCount(S32 a_nCount);
    // In the sound library's space: z runs ahead of the listener.
    void SetPosition(F32 a_fX, F32 a_fY, F32 a_fZ);
    void SetDistances(F32 a_fMax, F32 a_fMin);
    void GetDistances(F32* a_pMax, F32* a_pMin);
    void SetMsPosition(S32 a_nMilliseconds);
    void GetMsPosition(S32* a_pTotal, S32* a_pCurrent);
    // The previous setting.
    bool SetAutoService(bool a_bOn);
    bool IsAutoService();

    // Filters are kept, not applied.
    UINTa SetProcessor(UINTa a_hProvider);
    void SetFilterValue(const char* a_szName, S32 a_nValue);
    S32 GetFilterValue(const char* a_szName);

    // Refills the played buffers and notes the end; true when anything was queued.
    bool Service();

private:
    static constexpr int kBuffers = 4;
    static constexpr int kChunkFrames = 4096;

    struct Chunk {
        int64_t nStart = 0;  // frame of the sound the chunk starts at
        int nFrames = 0;
    };

    void EndLocked();
    bool FillLocked();
    int DecodeChunk(int64_t& a_nStart);
    void ApplyPanLocked();
    void ApplyRateLocked();

    std::mutex m_Mutex;
    const Kind m_Kind;
    unsigned m_nSource;
    std::array<unsigned, kBuffers> m_Buffers{};
    std::vector<unsigned> m_FreeBuffers;
    std::map<unsigned, Chunk> m_Queued;
    std::vector<int16_t> m_Scratch;
    std::unique_ptr<SoundDecoder> m_pDecoder;
    U32 m_nStatus = SMP_DONE;
    S32 m_nLoopCount = 1;
    S32 m_nLoopsLeft = 1;
    int64_t m_nNextFrame = 0;       // frame of the sound the decoder gives next
    int64_t m_nFramesThisPass = 0;  // frames decoded since the last rewind
    int64_t m_nLastPlayedFrame = 0;
    S32 m_nRate = 0;  // 0: the sound's own rate
    S32 m_nPan = 64;
    bool m_bAutoService = false;
    UINTa m_hProcessor = 0;
    std::map<std::string, S32> m_FilterValues;
};
