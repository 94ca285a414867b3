// The stream channels of the sound system (the voices).
#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Types.h"

// Runs the voice streams over a small pool of channels addressed by index. AllocStream claims a
// channel and gives its index; the other methods turn that index into a channel through GetStream
// and pass its Handle to the library. The expected order is AllocStream, OpenStream, PlayStream,
// then CloseStream and FreeStream. The claim (bUsed) and the open stream (Handle) are tracked
// apart, so giving up one does not touch the other.
QXStreamChannel* QXSoundSystem::GetStream(int32_t a_ID)
{
    ASSERT(a_ID >= 0 && a_ID < m_nStreamChannel);
    QXStreamChannel* pStream = &m_pStreamChannel[a_ID];
    ASSERT(pStream != NULL);
    return pStream;
}

// Takes the lowest free index and marks it before returning. With every channel claimed it returns
// -1, which must not be passed on, since GetStream asserts that the index is not negative.
int32_t QXSoundSystem::AllocStream()
{
    for (int32_t i = 0; i < m_nStreamChannel; ++i)
        if (m_pStreamChannel[i].bUsed == 0) {
            m_pStreamChannel[i].bUsed = 1;
            return i;
        }
    return -1;
}

void QXSoundSystem::FreeStream(int32_t a_ID)
{
    QXStreamChannel* pChannel = GetStream(a_ID);
    ASSERT(pChannel != NULL);
    // Catches a second release of the same channel. Handle is not looked at here, so CloseStream
    // has to come first.
    ASSERT(pChannel->bUsed == TRUE);
    pChannel->bUsed = 0;
}

void QXSoundSystem::OpenStream(int32_t a_ID, const char* a_szFileName)
{
    QXStreamChannel* pStream = GetStream(a_ID);
    // The channel holds one handle; opening over a live one would lose the only pointer that can
    // close it.
    ASSERT(pStream->Handle == NULL);
    pStream->Handle = g_SoundCalls.AIL_open_stream(m_hDriver, a_szFileName, 0);
    ASSERT(pStream->Handle != NULL);
}

void QXSoundSystem::CloseStream(int32_t a_ID)
{
    QXStreamChannel* pStream = GetStream(a_ID);
    ASSERT(pStream->Handle != NULL);
    g_SoundCalls.AIL_close_stream(pStream->Handle);
    // Null marks the channel as closed, which the check in OpenStream needs before the channel can
    // be opened again.
    pStream->Handle = nullptr;
}

void QXSoundSystem::PlayStream(int32_t a_ID, int32_t a_nLoop, int32_t a_bAutoService)
{
    QXStreamChannel* pStream = GetStream(a_ID);
    // Kept because ServiceStream decides by it whether the stream needs servicing by hand.
    pStream->bAutoService = a_bAutoService;
    // Set before the start, so that the first pass already runs under the right count.
    g_SoundCalls.AIL_set_stream_loop_count(pStream->Handle, a_nLoop);
    g_SoundCalls.AIL_start_stream(pStream->Handle);
    g_SoundCalls.AIL_auto_service_stream(pStream->Handle, a_bAutoService);
}

void QXSoundSystem::ServiceStream(int32_t a_ID)
{
    QXStreamChannel* pStream = GetStream(a_ID);
    // A stream started with automatic servicing is refilled by the library itself; the others run
    // dry unless this is called regularly.
    if (pStream->bAutoService == 0)
        g_SoundCalls.AIL_service_stream(pStream->Handle, 0);
}

void QXSoundSystem::PauseStream(int32_t a_ID)
{
    g_SoundCalls.AIL_pause_stream(GetStream(a_ID)->Handle, 1);
}

void QXSoundSystem::ResumeStream(int32_t a_ID)
{
    g_SoundCalls.AIL_pause_stream(GetStream(a_ID)->Handle, 0);
}

void QXSoundSystem::RewindStream(int32_t a_ID)
{
    QXStreamChannel* pStream = GetStream(a_ID);
    // Paused first, so that the stream does not play on from the new position; ResumeStream then
    // starts it at 0 ms.
    g_SoundCalls.AIL_pause_stream(pStream->Handle, 1);
    g_SoundCalls.AIL_set_stream_ms_position(pStream->Handle, 0);
}

int32_t QXSoundSystem::IsStreamPlaying(int32_t a_ID)
{
    return g_SoundCalls.AIL_stream_status(GetStream(a_ID)->Handle) == SMP_PLAYING ? 1 : 0;
}

// Not the opposite of IsStreamPlaying: a status that is neither SMP_PLAYING nor SMP_STOPPED makes
// both return 0.
int32_t QXSoundSystem::IsStreamStopped(int32_t a_ID)
{
    return g_SoundCalls.AIL_stream_status(GetStream(a_ID)->Handle) == SMP_STOPPED ? 1 : 0;
}

void QXSoundSystem::SetStreamVolume(int32_t a_ID, int32_t a_nVolume)
{
    // The percentage is converted on the way out: 50 reaches the library as 64.
    g_SoundCalls.AIL_set_stream_volume(GetStream(a_ID)->Handle, QXSoundVolume(a_nVolume));
}

void QXSoundSystem::SetStreamPan(int32_t a_ID, int32_t a_nPan)
{
    g_SoundCalls.AIL_set_stream_pan(GetStream(a_ID)->Handle, QXSoundPan(a_nPan));
}

void QXSoundSystem::SetStreamRate(int32_t a_ID, int32_t a_nRate)
{
    g_SoundCalls.AIL_set_stream_playback_rate(GetStream(a_ID)->Handle, a_nRate);
}

void QXSoundSystem::IncStreamRate(int32_t a_ID)
{
    HSTREAM hStream = GetStream(a_ID)->Handle;
    // Steps from the rate the library reports now, not from a stored one: 44100 becomes 45100.
    g_SoundCalls.AIL_set_stream_playback_rate(hStream, g_SoundCalls.AIL_stream_playback_rate(hStream) + 1000);
}

void QXSoundSystem::DecStreamRate(int32_t a_ID)
{
    HSTREAM hStream = GetStream(a_ID)->Handle;
    g_SoundCalls.AIL_set_stream_playback_rate(hStream, g_SoundCalls.AIL_stream_playback_rate(hStream) - 1000);
}

void QXSoundSystem::SetStreamLoop(int32_t a_ID, int32_t a_nCount)
{
    g_SoundCalls.AIL_set_stream_loop_count(GetStream(a_ID)->Handle, a_nCount);
}

int32_t QXSoundSystem::GetStreamLength(int32_t a_ID)
{
    // The library reports length and position together; both start at 0, so the result is 0 if
    // nothing is filled in.
    S32 nTotal = 0;
    S32 nCurrent = 0;
    g_SoundCalls.AIL_stream_ms_position(GetStream(a_ID)->Handle, &nTotal, &nCurrent);
    return nTotal;
}

void QXSoundSystem::SetStreamFilter(int32_t a_ID, int32_t a_Filter, const int32_t* a_pValues)
{
    QXStreamChannel* pStream = GetStream(a_ID);
    // "None" is tested first: it need not be below the number of filters enumerated.
    if (a_Filter == QX_FILTER_NONE) {
        // A processor of 0 detaches the filter. a_pValues is not read on this path.
        g_SoundCalls.AIL_set_stream_processor(pStream->Handle, SP_FILTER, 0);
        return;
    }
    // The number indexes the tables that EnumerateFilters filled, so it means something only after
    // Init.
    ASSERT(a_Filter >= 0 && a_Filter < m_nFilterProv);
    // The filter is attached before its attributes are set, because they are set on the stream's
    // current filter.
    g_SoundCalls.AIL_set_stream_processor(pStream->Handle, SP_FILTER, m_Filter[a_Filter]);
    // Value i goes to the attribute named in slot i, so a_pValues must hold at least
    // m_nFilterAttr[a_Filter] entries.
    for (int32_t i = 0; i < m_nFilterAttr[a_Filter]; ++i) {
        g_SoundCalls.AIL_set_filter_stream_preference(pStream->Handle, m_FilterAttr[a_Filter][i], &a_pValues[i]);
        S32 nValue = 0;
        g_SoundCalls.AIL_filter_stream_attribute(pStream->Handle, m_FilterAttr[a_Filter][i], &nValue);
    }
}
