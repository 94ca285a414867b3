/*
 * Binds the shared sample player to the 2-D channel calls and the music volumes. On Play the base
 * class takes a channel and then calls AttachData, which puts the record's MP3 data on it; Process
 * later notices the end and gives the channel back.
 */
#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// LoadSample's data kind of MP3 data.
constexpr int32_t kMp3 = 1;

const QXSampleCalls kMusicCalls = {
    &QXSoundSystem::AllocSample,     &QXSoundSystem::FreeSample,      &QXSoundSystem::SetSampleLoop,
    &QXSoundSystem::SetSampleVolume, &QXSoundSystem::PlaySample,      &QXSoundSystem::StopSample,
    &QXSoundSystem::IsSamplePlaying, &QXSoundSystem::IsSampleStopped, &QXSoundSystem::GetBgmCurrent,
    &QXSoundSystem::GetBgmVolume,
};

}  // namespace

QXVBGMObj::QXVBGMObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVSampleObj(kMusicCalls, a_nLoop, a_pParent, a_ID), m_pBGMObj(g_pOM->CreateBGMObj(a_nID, 0))
{
    ASSERT(m_pBGMObj != NULL);
}

QXVBGMObj::~QXVBGMObj()
{
    // Has to happen here: the base destructor stops nothing, and m_pBGMObj, whose data the channel
    // was given, is released right after this body.
    Stop();
}

void QXVBGMObj::AttachData()
{
    g_pSoundSystem->InitSample(m_SoundChannel);
    g_pSoundSystem->LoadSample(m_SoundChannel, kMp3, m_pBGMObj->pData, m_pBGMObj->nDataLength);
}

void QXVBGMObj::Process()
{
    CheckFinished();
}

void QXVBGMObj::SetPan(int32_t a_nPan)
{
    if (m_nPlayState == QXSND_OPENED || m_nPlayState == QXSND_PLAYING)
        g_pSoundSystem->SetSamplePan(m_SoundChannel, a_nPan);
}
