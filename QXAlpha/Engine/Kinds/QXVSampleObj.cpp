/*
 * Runs the play state of a sound that holds a sample channel only from Play until it stops or
 * ends. Play opens a channel, has the derived class attach its data and starts it; Stop and
 * CheckFinished both give it back through Close. Between calls m_SoundChannel is -1 just when the
 * state is idle or finished.
 */
#include "QXAlpha/Engine/Kinds/QXVSampleObj.h"

#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/pivrel/Exception.h"

QXVSampleObj::QXVSampleObj(const QXSampleCalls& a_rCalls, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(a_pParent, a_ID), m_rCalls(a_rCalls), m_nLoop(a_nLoop)
{
    // The state is still idle, so this stores the percent and touches no channel.
    SetVolume((g_pSoundSystem->*m_rCalls.GetCurrent)());
}

void QXVSampleObj::Open()
{
    const int32_t nChannel = (g_pSoundSystem->*m_rCalls.Alloc)();
    if (nChannel == -1)
        return;
    m_SoundChannel = nChannel;
    AttachData();
    m_nPlayState = QXSND_OPENED;
}

void QXVSampleObj::Close()
{
    ASSERT(m_SoundChannel != -1);
    (g_pSoundSystem->*m_rCalls.Free)(m_SoundChannel);
    m_SoundChannel = -1;
    m_nPlayState = QXSND_IDLE;
}

void QXVSampleObj::Play()
{
    if (m_nPlayState == QXSND_IDLE || m_nPlayState == QXSND_FINISHED)
        Open();
    // Open leaves the state as it was when no channel is free, so the same test now means there is
    // nothing to start.
    if (m_nPlayState == QXSND_IDLE || m_nPlayState == QXSND_FINISHED)
        return;
    ASSERT(m_SoundChannel != -1);
    (g_pSoundSystem->*m_rCalls.SetLoop)(m_SoundChannel, m_nLoop);
    OnStart();
    (g_pSoundSystem->*m_rCalls.SetVolume)(m_SoundChannel, m_nVolume);
    (g_pSoundSystem->*m_rCalls.Play)(m_SoundChannel);
    m_nPlayState = QXSND_PLAYING;
}

void QXVSampleObj::Stop()
{
    if (m_nPlayState != QXSND_PLAYING)
        return;
    ASSERT(m_SoundChannel != -1);
    (g_pSoundSystem->*m_rCalls.Stop)(m_SoundChannel);
    m_nPlayState = QXSND_STOPPED;
    Close();
}

void QXVSampleObj::SetVolume(int32_t a_nPercent)
{
    m_nVolume = a_nPercent;
    if (m_nPlayState == QXSND_IDLE || m_nPlayState == QXSND_FINISHED)
        return;
    // User volume 80 at 33 percent gives 2640 / 100, cut to 26.
    ASSERT(m_SoundChannel != -1);
    (g_pSoundSystem->*m_rCalls.SetVolume)(m_SoundChannel,
                                          (g_pSoundSystem->*m_rCalls.GetUserVolume)() * a_nPercent / 100);
}

int32_t QXVSampleObj::GetChannelStatus()
{
    if (m_SoundChannel == -1)
        return 1;
    return (g_pSoundSystem->*m_rCalls.IsStopped)(m_SoundChannel) ? 1 : 0;
}

void QXVSampleObj::CheckFinished()
{
    if (m_nPlayState != QXSND_PLAYING)
        return;
    if ((g_pSoundSystem->*m_rCalls.IsPlaying)(m_SoundChannel))
        return;
    Close();
    // Set after Close, which leaves the state idle; in the other order IsFinished would not report
    // the end.
    m_nPlayState = QXSND_FINISHED;
}
