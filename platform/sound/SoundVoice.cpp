/*
 * Plays a decoder's 16-bit sound by cycling a few buffers through one OpenAL source. Start, Resume
 * and SetMsPosition fill the queue through FillLocked, and repeated Service calls then keep it
 * full until the decoder runs dry and the last buffer has played. Each queued buffer is remembered
 * with its start frame, from which the play position is worked out. The helpers ending in Locked,
 * and DecodeChunk, expect m_Mutex to be held; it is not recursive, so they must not call a public
 * method that locks it.
 */
#include "platform/sound/SoundVoice.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

namespace {

// Volumes run to 128 (full gain); pans 0 to 127 around 64.
float GainOf(S32 a_nVolume)
{
    // 64 gives a gain of 0.5; 200 is held at 1.0 and -5 at 0.
    return static_cast<float>(std::clamp(a_nVolume, 0, 128)) / 128.0f;
}

}  // namespace

SoundVoice::SoundVoice(Kind a_Kind, unsigned a_nSource) : m_Kind(a_Kind), m_nSource(a_nSource)
{
    alGenBuffers(kBuffers, m_Buffers.data());
    // Room for one stereo chunk: 4096 frames of 2 samples, 8192 in all.
    m_Scratch.resize(static_cast<size_t>(kChunkFrames) * 2);
    // Also puts the new buffers on the free list, without which FillLocked would have nothing to
    // fill.
    Reset();
}

SoundVoice::~SoundVoice()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // OpenAL will not delete a buffer that a source still uses, so the queue is detached first
        // and the source goes before its buffers.
        EndLocked();
    }
    alDeleteSources(1, &m_nSource);
    alDeleteBuffers(kBuffers, m_Buffers.data());
}

void SoundVoice::Reset()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    EndLocked();
    m_pDecoder.reset();
    m_nLoopCount = 1;
    m_nRate = 0;
    m_nPan = 64;
    // Samples begin with the flag on, streams with it off.
    m_bAutoService = m_Kind != Kind::Stream;
    m_hProcessor = 0;
    m_FilterValues.clear();
    alSourcef(m_nSource, AL_GAIN, 1.0f);
    alSourcef(m_nSource, AL_PITCH, 1.0f);
    if (m_Kind == Kind::Sample3D) {
        alSourcei(m_nSource, AL_SOURCE_RELATIVE, AL_FALSE);
        alSource3f(m_nSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(m_nSource, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(m_nSource, AL_MAX_DISTANCE, 200.0f);
        alSourcef(m_nSource, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // Not placed in space: only the pan moves it.
        alSourcei(m_nSource, AL_SOURCE_RELATIVE, AL_TRUE);
        // Without rolloff the distance to the pan point costs no volume.
        alSourcef(m_nSource, AL_ROLLOFF_FACTOR, 0.0f);
        ApplyPanLocked();
    }
}

void SoundVoice::SetDecoder(std::unique_ptr<SoundDecoder> a_pDecoder)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    EndLocked();
    // OpenAL places only mono buffers in space: stereo would play unplaced at full volume.
    if (m_Kind == Kind::Sample3D && a_pDecoder != nullptr)
        a_pDecoder->LimitChannels(1);
    m_pDecoder = std::move(a_pDecoder);
    // The pitch is relative to the sound's own rate, so a kept rate has to be worked out again for
    // the new decoder.
    ApplyRateLocked();
}

void SoundVoice::EndLocked()
{
    // The source must be stopped before its buffers can be detached. Setting buffer 0 drops the
    // whole queue, played or not, so every buffer can go back on the free list. The decoder keeps
    // its place.
    alSourceStop(m_nSource);
    alSourcei(m_nSource, AL_BUFFER, 0);
    m_Queued.clear();
    m_FreeBuffers.assign(m_Buffers.begin(), m_Buffers.end());
    m_nStatus = SMP_DONE;
}

void SoundVoice::Start()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Starting always begins again at the first frame. With no decoder, or one that cannot rewind,
    // the voice stays SMP_DONE.
    EndLocked();
    if (m_pDecoder == nullptr || !m_pDecoder->SeekMs(0))
        return;
    m_nNextFrame = 0;
    m_nFramesThisPass = 0;
    m_nLastPlayedFrame = 0;
    m_nLoopsLeft = m_nLoopCount;
    m_nStatus = SMP_PLAYING;
    // A sound without a single frame queues nothing and is done at once.
    if (!FillLocked())
        m_nStatus = SMP_DONE;
}

void SoundVoice::Stop()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_nStatus != SMP_PLAYING)
        return;
    // Pausing keeps the queue and the offset within it, so Resume carries on from the same sample.
    alSourcePause(m_nSource);
    m_nStatus = SMP_STOPPED;
}

void SoundVoice::Resume()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_nStatus != SMP_STOPPED)
        return;
    m_nStatus = SMP_PLAYING;
    // FillLocked finds the source not playing and starts it again, whether it was paused or
    // refilled after a seek.
    if (!FillLocked())
        m_nStatus = SMP_DONE;
}

void SoundVoice::End()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    EndLocked();
}

U32 SoundVoice::Status()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_nStatus;
}

bool SoundVoice::Service()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_nStatus != SMP_PLAYING)
        return false;
    const bool bFed = FillLocked();
    // FillLocked stays true while chunks are queued, so the voice is done once the last one has
    // played, not when the decoder runs out.
    if (!bFed && m_Queued.empty())
        m_nStatus = SMP_DONE;
    return bFed;
}

// Takes back the played buffers, queues new sound in them and keeps the source playing; false
// when nothing is queued and nothing more comes.
bool SoundVoice::FillLocked()
{
    ALint nProcessed = 0;
    alGetSourcei(m_nSource, AL_BUFFERS_PROCESSED, &nProcessed);
    for (; nProcessed > 0; --nProcessed) {
        ALuint nBuffer = 0;
        alSourceUnqueueBuffers(m_nSource, 1, &nBuffer);
        auto it = m_Queued.find(nBuffer);
        if (it != m_Queued.end()) {
            // Keeps the end of the finished chunk, such as 4096 + 4096 = 8192, as the position to
            // report once the queue is empty.
            m_nLastPlayedFrame = it->second.nStart + it->second.nFrames;
            m_Queued.erase(it);
        }
        m_FreeBuffers.push_back(nBuffer);
    }
    bool bQueued = false;
    while (!m_FreeBuffers.empty()) {
        int64_t nStart = 0;
        const int nFrames = DecodeChunk(nStart);
        // The buffer is taken off the free list after this check, so none is lost when the sound
        // ends.
        if (nFrames == 0)
            break;
        const ALuint nBuffer = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        const int nChannels = m_pDecoder->Channels();
        // A full stereo chunk is 4096 * 2 * 2 = 16384 bytes. The buffer carries the sound's own
        // rate; a changed rate is left to the source's pitch.
        alBufferData(nBuffer, nChannels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, m_Scratch.data(),
                     nFrames * nChannels * static_cast<int>(sizeof(int16_t)), m_pDecoder->Rate());
        alSourceQueueBuffers(m_nSource, 1, &nBuffer);
        m_Queued[nBuffer] = Chunk{nStart, nFrames};
        bQueued = true;
    }
    if (m_Queued.empty())
        return false;
    ALint nState = AL_STOPPED;
    alGetSourcei(m_nSource, AL_SOURCE_STATE, &nState);
    if (nState != AL_PLAYING)
        alSourcePlay(m_nSource);  // first start, resume, or the queue ran dry for a moment
    return bQueued || !m_Queued.empty();
}

// Decodes the next chunk into m_Scratch, going round again while loops are left. The frames.
int SoundVoice::DecodeChunk(int64_t& a_nStart)
{
    if (m_pDecoder == nullptr)
        return 0;
    const int nChannels = m_pDecoder->Channels();
    a_nStart = m_nNextFrame;
    int nFrames = m_pDecoder->Read(m_Scratch.data(), kChunkFrames);
    m_nFramesThisPass += nFrames;
    // A short read counts as the end of a pass. The rest of the chunk is filled from the beginning
    // of the sound, so a loop has no gap.
    while (nFrames < kChunkFrames) {
        // A pass that gave nothing would go round for ever.
        if (m_nLoopsLeft == 1 || m_nFramesThisPass == 0 || !m_pDecoder->SeekMs(0))
            break;
        // A count of 3 goes to 2 and then 1, the last pass; 0 is never counted down and loops for
        // ever.
        if (m_nLoopsLeft > 1)
            --m_nLoopsLeft;
        m_nFramesThisPass = 0;
        // Offsets the addition after the loop. If 1000 frames ended the old pass and 3096 began
        // the new one, -1000 + 4096 leaves 3096, the decoder's place in the new pass.
        m_nNextFrame = -nFrames;
        const int nMore =
            m_pDecoder->Read(m_Scratch.data() + static_cast<size_t>(nFrames) * nChannels, kChunkFrames - nFrames);
        m_nFramesThisPass += nMore;
        nFrames += nMore;
    }
    m_nNextFrame += nFrames;
    return nFrames;
}

void SoundVoice::SetVolume(S32 a_nVolume)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    alSourcef(m_nSource, AL_GAIN, GainOf(a_nVolume));
}

void SoundVoice::SetPan(S32 a_nPan)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nPan = std::clamp(a_nPan, 0, 127);
    ApplyPanLocked();
}

void SoundVoice::ApplyPanLocked()
{
    if (m_Kind == Kind::Sample3D)
        return;
    // A point on the unit circle in front of the listener, from hard left (0) to hard right.
    const float fX = std::clamp((static_cast<float>(m_nPan) - 64.0f) / 63.0f, -1.0f, 1.0f);
    // Pan 64 gives x 0 and z -1, straight ahead; 127 gives x 1 and z 0. Pan 0 comes to about
    // -1.016, and without the clamp above the root would be taken of a negative number.
    alSource3f(m_nSource, AL_POSITION, fX, 0.0f, -std::sqrt(1.0f - fX * fX));
}

void SoundVoice::SetRate(S32 a_nRate)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // At least 1, because 0 stands for the sound's own rate, which Reset brings back.
    m_nRate = std::max(a_nRate, 1);
    ApplyRateLocked();
}

void SoundVoice::ApplyRateLocked()
{
    if (m_pDecoder == nullptr || m_nRate <= 0) {
        alSourcef(m_nSource, AL_PITCH, 1.0f);
        return;
    }
    // OpenAL Soft takes pitches up to 255 and no lower than a sliver above 0.
    const float fPitch = static_cast<float>(m_nRate) / static_cast<float>(m_pDecoder->Rate());
    // Asking for 44100 on a 22050 Hz sound gives a pitch of 2.
    alSourcef(m_nSource, AL_PITCH, std::clamp(fPitch, 1.0f / 256.0f, 255.0f));
}

S32 SoundVoice::GetRate()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_nRate > 0)
        return m_nRate;
    return m_pDecoder != nullptr ? m_pDecoder->Rate() : 0;
}

void SoundVoice::SetLoopCount(S32 a_nCount)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nLoopCount = std::max(a_nCount, 0);
    // Changes a sound already under way too: the count then includes the pass being decoded, so 1
    // makes that pass the last.
    m_nLoopsLeft = m_nLoopCount;
}

// Other kinds ignore the call, since their AL_POSITION holds the pan.
void SoundVoice::SetPosition(F32 a_fX, F32 a_fY, F32 a_fZ)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The sound library's z runs ahead of the listener, OpenAL's behind it.
    if (m_Kind == Kind::Sample3D)
        alSource3f(m_nSource, AL_POSITION, a_fX, a_fY, -a_fZ);
}

void SoundVoice::SetDistances(F32 a_fMax, F32 a_fMin)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    alSourcef(m_nSource, AL_REFERENCE_DISTANCE, std::max(a_fMin, 0.0f));
    alSourcef(m_nSource, AL_MAX_DISTANCE, std::max(a_fMax, 0.0f));
}

void SoundVoice::GetDistances(F32* a_pMax, F32* a_pMin)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ALfloat fMax = 0.0f;
    ALfloat fMin = 0.0f;
    alGetSourcef(m_nSource, AL_MAX_DISTANCE, &fMax);
    alGetSourcef(m_nSource, AL_REFERENCE_DISTANCE, &fMin);
    if (a_pMax != nullptr)
        *a_pMax = fMax;
    if (a_pMin != nullptr)
        *a_pMin = fMin;
}

void SoundVoice::SetMsPosition(S32 a_nMilliseconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_pDecoder == nullptr)
        return;
    // Saved first, because EndLocked sets SMP_DONE; a failed seek leaves it at that.
    const U32 nStatus = m_nStatus;
    EndLocked();
    if (!m_pDecoder->SeekMs(a_nMilliseconds))
        return;
    // 1500 ms at 22050 Hz is frame 33075.
    m_nNextFrame = static_cast<int64_t>(a_nMilliseconds) * m_pDecoder->Rate() / 1000;
    // With the queue empty, GetMsPosition reports this frame, so a paused voice shows its new
    // place.
    m_nLastPlayedFrame = m_nNextFrame;
    m_nFramesThisPass = 1;  // the pass did not start at 0, so its end may loop
    if (nStatus == SMP_PLAYING) {
        m_nStatus = SMP_PLAYING;
        if (!FillLocked())
            m_nStatus = SMP_DONE;
    } else if (nStatus == SMP_STOPPED) {
        // Paused at the new place: Resume queues from there.
        m_nStatus = SMP_STOPPED;
    }
}

void SoundVoice::GetMsPosition(S32* a_pTotal, S32* a_pCurrent)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    S32 nTotal = 0;
    S32 nCurrent = 0;
    if (m_pDecoder != nullptr) {
        nTotal = static_cast<S32>(m_pDecoder->LengthMs());
        int64_t nFrame = m_nLastPlayedFrame;
        if (!m_Queued.empty()) {
            ALint nOffset = 0;
            alGetSourcei(m_nSource, AL_SAMPLE_OFFSET, &nOffset);
            // The chunk that plays now is the one queued first, the one with the lowest start
            // frame unless the sound went round.
            int64_t nHeadStart = INT64_MAX;
            for (const auto& entry : m_Queued)
                nHeadStart = std::min(nHeadStart, entry.second.nStart);
            // OpenAL counts the offset from the head of the queue, including played buffers not
            // yet taken back, which m_Queued still lists as well. A head at 8192 and an offset of
            // 1000 give frame 9192, or 416 ms at 22050 Hz.
            nFrame = nHeadStart + nOffset;
        }
        nCurrent = static_cast<S32>(nFrame * 1000 / m_pDecoder->Rate());
    }
    if (a_pTotal != nullptr)
        *a_pTotal = nTotal;
    if (a_pCurrent != nullptr)
        *a_pCurrent = nCurrent;
}

bool SoundVoice::SetAutoService(bool a_bOn)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const bool bOld = m_bAutoService;
    // Service does not look at this flag; its caller has to ask IsAutoService.
    m_bAutoService = a_bOn;
    return bOld;
}

bool SoundVoice::IsAutoService()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_bAutoService;
}

UINTa SoundVoice::SetProcessor(UINTa a_hProvider)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    const UINTa hOld = m_hProcessor;
    m_hProcessor = a_hProvider;
    // Values belong to the processor they were set for, so they go even when the same handle is
    // set again.
    m_FilterValues.clear();
    return hOld;
}

void SoundVoice::SetFilterValue(const char* a_szName, S32 a_nValue)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Without a processor the value is dropped.
    if (m_hProcessor != 0 && a_szName != nullptr)
        m_FilterValues[a_szName] = a_nValue;
}

S32 SoundVoice::GetFilterValue(const char* a_szName)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A null name is caught before a string is made from it; like an unknown name, it reads as 0.
    auto it = a_szName != nullptr ? m_FilterValues.find(a_szName) : m_FilterValues.end();
    return it != m_FilterValues.end() ? it->second : 0;
}
