// The 2-D and 3-D sample channels of the sound system.
#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

// An assertion that names the library call by itself, though the call goes through the table.
#define ASSERT_CALL(expr, text) \
    ((expr) ? static_cast<void>(0) : RaiseAssertionFailedException(text, __FILE__, __LINE__))

namespace {

// Takes the first free channel and marks it used, so low indices are reused first: with flags 1,
// 1, 0, 1 it returns 2. When all are taken, or the count is 0, the result is -1 and the caller
// must test for it.
int32_t AllocChannel(QXSoundChannel* a_pChannels, int32_t a_nCount)
{
    for (int32_t i = 0; i < a_nCount; ++i)
        if (!a_pChannels[i].bUsed) {
            a_pChannels[i].bUsed = 1;
            return i;
        }
    return -1;
}

}  // namespace

// Range check for the 2-D channels: valid indices run from 0 to m_nSoundChannel - 1. It does not
// look at bUsed, so a free channel is handed out as well.
QXSoundChannel* QXSoundSystem::GetSample(int32_t a_SoundCh)
{
    ASSERT(a_SoundCh >= 0 && a_SoundCh < m_nSoundChannel);
    QXSoundChannel* pSound = &m_pSoundChannel[a_SoundCh];
    ASSERT(pSound);
    return pSound;
}

int32_t QXSoundSystem::AllocSample()
{
    return AllocChannel(m_pSoundChannel.get(), m_nSoundChannel);
}

// Clears the reservation only; the library sample is not stopped. StopAndFreeSample does both.
void QXSoundSystem::FreeSample(int32_t a_SoundCh)
{
    GetSample(a_SoundCh)->bUsed = 0;
}

void QXSoundSystem::InitSample(int32_t a_SoundCh)
{
    ASSERT(a_SoundCh >= 0 && a_SoundCh < m_nSoundChannel);
    g_SoundCalls.AIL_init_sample(m_pSoundChannel[a_SoundCh].Handle);
    // This volume goes to the library as it is, without the QXSoundVolume conversion that
    // SetSampleVolume applies.
    g_SoundCalls.AIL_set_sample_volume(m_pSoundChannel[a_SoundCh].Handle, 2);
    ASSERT_CALL(g_SoundCalls.AIL_sample_status(m_pSoundChannel[a_SoundCh].Handle) == SMP_DONE,
                "AIL_sample_status(m_pSoundChannel[ a_SoundCh ].Handle) == SMP_DONE");
}

int32_t QXSoundSystem::LoadSample(int32_t a_SoundCh, int32_t a_nKind, const void* a_pData, int32_t a_nSize)
{
    QXSoundChannel* pSound = GetSample(a_SoundCh);
    // Marked before the data is attached, so the channel stays reserved after a failed load until
    // FreeSample is called.
    pSound->bUsed = 1;
    if (a_nKind == 0) {
        // The suffix tells the library which format the memory block holds, as there is no file
        // name to judge by: kind 0 is wav, kind 1 is mp3.
        if (!g_SoundCalls.AIL_set_named_sample_file(pSound->Handle, ".wav", a_pData, a_nSize, 0)) {
            ErrorWarning("Sorry, no ASI provider available for this file type. (wav) %s", GetLastError());
            return 0;
        }
    } else if (a_nKind == 1) {
        if (!g_SoundCalls.AIL_set_named_sample_file(pSound->Handle, ".mp3", a_pData, a_nSize, 0)) {
            ErrorWarning("Sorry, no ASI provider available for this file type. (mp3) %s", GetLastError());
            return 0;
        }
    }
    return 1;
}

void QXSoundSystem::PlaySample(int32_t a_SoundCh)
{
    g_SoundCalls.AIL_start_sample(GetSample(a_SoundCh)->Handle);
}

// Stop alone leaves a sample that could be resumed; the end call after it finishes the sample,
// giving the status SMP_DONE.
void QXSoundSystem::StopSample(int32_t a_SoundCh)
{
    QXSoundChannel* pSound = GetSample(a_SoundCh);
    g_SoundCalls.AIL_stop_sample(pSound->Handle);
    g_SoundCalls.AIL_end_sample(pSound->Handle);
}

// Stopped before it is freed, so that the next AllocSample cannot hand out a channel that is still
// sounding.
void QXSoundSystem::StopAndFreeSample(int32_t a_SoundCh)
{
    StopSample(a_SoundCh);
    FreeSample(a_SoundCh);
}

int32_t QXSoundSystem::IsSamplePlaying(int32_t a_SoundCh)
{
    return g_SoundCalls.AIL_sample_status(GetSample(a_SoundCh)->Handle) == SMP_PLAYING ? 1 : 0;
}

// True only for SMP_STOPPED. A sample that has played out is SMP_DONE, for which this and
// IsSamplePlaying both return 0.
int32_t QXSoundSystem::IsSampleStopped(int32_t a_SoundCh)
{
    return g_SoundCalls.AIL_sample_status(GetSample(a_SoundCh)->Handle) == SMP_STOPPED ? 1 : 0;
}

void QXSoundSystem::SetSampleVolume(int32_t a_SoundCh, int32_t a_nVolume)
{
    g_SoundCalls.AIL_set_sample_volume(GetSample(a_SoundCh)->Handle, QXSoundVolume(a_nVolume));
}

void QXSoundSystem::SetSamplePan(int32_t a_SoundCh, int32_t a_nPan)
{
    g_SoundCalls.AIL_set_sample_pan(GetSample(a_SoundCh)->Handle, QXSoundPan(a_nPan));
}

void QXSoundSystem::SetSampleRate(int32_t a_SoundCh, int32_t a_nRate)
{
    g_SoundCalls.AIL_set_sample_playback_rate(GetSample(a_SoundCh)->Handle, a_nRate);
}

// Steps from the rate the library reports now, so repeated calls add up: 22050 becomes 23050, then
// 24050.
void QXSoundSystem::IncSampleRate(int32_t a_SoundCh)
{
    HSAMPLE hSample = GetSample(a_SoundCh)->Handle;
    g_SoundCalls.AIL_set_sample_playback_rate(hSample, g_SoundCalls.AIL_sample_playback_rate(hSample) + 1000);
}

void QXSoundSystem::DecSampleRate(int32_t a_SoundCh)
{
    HSAMPLE hSample = GetSample(a_SoundCh)->Handle;
    g_SoundCalls.AIL_set_sample_playback_rate(hSample, g_SoundCalls.AIL_sample_playback_rate(hSample) - 1000);
}

void QXSoundSystem::SetSampleLoop(int32_t a_SoundCh, int32_t a_nCount)
{
    g_SoundCalls.AIL_set_sample_loop_count(GetSample(a_SoundCh)->Handle, a_nCount);
}

// The 3-D channels have their own array and count, so index 3 here and index 3 in GetSample are
// different channels.
QXSoundChannel* QXSoundSystem::GetSample3D(int32_t a_SoundCh)
{
    ASSERT(a_SoundCh >= 0 && a_SoundCh < m_nSoundChannel3);
    QXSoundChannel* pSound = &m_pSoundChannel3[a_SoundCh];
    ASSERT(pSound);
    return pSound;
}

int32_t QXSoundSystem::AllocSample3D()
{
    return AllocChannel(m_pSoundChannel3.get(), m_nSoundChannel3);
}

void QXSoundSystem::FreeSample3D(int32_t a_SoundCh)
{
    GetSample3D(a_SoundCh)->bUsed = 0;
}

int32_t QXSoundSystem::LoadSample3D(int32_t a_SoundCh, const void* a_pData)
{
    QXSoundChannel* pSound = GetSample3D(a_SoundCh);
    pSound->bUsed = 1;
    // A channel must have finished or been ended before new data is attached; StopSample3D brings
    // a playing one to that state.
    ASSERT_CALL(g_SoundCalls.AIL_3D_sample_status(pSound->Handle) == SMP_DONE,
                "AIL_3D_sample_status(pSound->Handle) == SMP_DONE");
    if (!g_SoundCalls.AIL_set_3D_sample_file(pSound->Handle, a_pData)) {
        ErrorWarning("Sorry, no ASI provider available for this file type. (3D) %s", GetLastError());
        return 0;
    }
    F32 fMax = 0.0f;
    F32 fMin = 0.0f;
    g_SoundCalls.AIL_3D_sample_distances(pSound->Handle, &fMax, &fMin);
    // Maximum first, then minimum, the same order as in the query above: every loaded sample gets
    // the range 400 to 20000.
    g_SoundCalls.AIL_set_3D_sample_distances(pSound->Handle, 20000.0f, 400.0f);
    return 1;
}

void QXSoundSystem::PlaySample3D(int32_t a_SoundCh)
{
    g_SoundCalls.AIL_start_3D_sample(GetSample3D(a_SoundCh)->Handle);
}

// The end call matters for reuse, because LoadSample3D asserts SMP_DONE and a merely stopped
// sample would fail there.
void QXSoundSystem::StopSample3D(int32_t a_SoundCh)
{
    QXSoundChannel* pSound = GetSample3D(a_SoundCh);
    g_SoundCalls.AIL_stop_3D_sample(pSound->Handle);
    g_SoundCalls.AIL_end_3D_sample(pSound->Handle);
}

void QXSoundSystem::StopAndFreeSample3D(int32_t a_SoundCh)
{
    StopSample3D(a_SoundCh);
    FreeSample3D(a_SoundCh);
}

int32_t QXSoundSystem::IsSample3DPlaying(int32_t a_SoundCh)
{
    return g_SoundCalls.AIL_3D_sample_status(GetSample3D(a_SoundCh)->Handle) == SMP_PLAYING ? 1 : 0;
}

int32_t QXSoundSystem::IsSample3DStopped(int32_t a_SoundCh)
{
    return g_SoundCalls.AIL_3D_sample_status(GetSample3D(a_SoundCh)->Handle) == SMP_STOPPED ? 1 : 0;
}

// Uses the same QXSoundVolume conversion as the 2-D channels, so one volume scale serves both
// kinds.
void QXSoundSystem::SetSample3DVolume(int32_t a_SoundCh, int32_t a_nVolume)
{
    g_SoundCalls.AIL_set_3D_sample_volume(GetSample3D(a_SoundCh)->Handle, QXSoundVolume(a_nVolume));
}

void QXSoundSystem::SetSample3DLoop(int32_t a_SoundCh, int32_t a_nCount)
{
    g_SoundCalls.AIL_set_3D_sample_loop_count(GetSample3D(a_SoundCh)->Handle, a_nCount);
}
