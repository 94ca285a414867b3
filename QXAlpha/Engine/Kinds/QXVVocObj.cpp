/*
 * Plays a voice record on the stream channel the record names and follows it through a play state.
 * Construction takes the record, or leaves it null when no stream is free, so calls that need the
 * channel check for null first. Play starts the stream, Process turns a stream that has ended into
 * the finished state, and Play can start it again from there.
 */
#include "QXAlpha/Engine/Kinds/QXVVocObj.h"

#include <atomic>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

std::atomic<bool> g_bNoStreamWarned{false};

bool IsStreamFree()
{
    for (int32_t i = 0; i < g_pSoundSystem->GetStreamChannelCount(); ++i) {
        if (g_pSoundSystem->GetStream(i)->bUsed == 0)
            return true;
    }
    return false;
}

QXObjHolder<QXVocObj> CreateVoice(int32_t a_nID)
{
    if (!IsStreamFree()) {
        // exchange returns the value held before, so the first refused voice warns and later ones
        // stay silent.
        if (!g_bNoStreamWarned.exchange(true))
            ErrorWarning("Voice %d: no free voice stream; it is not played.", a_nID);
        return {};
    }
    QXObjHolder<QXVocObj> m_pVocObj(g_pOM->CreateVocObj(a_nID, 0));
    ASSERT(m_pVocObj != NULL);
    ASSERT(m_pVocObj->ChannelID != -1);
    return m_pVocObj;
}

}  // namespace

QXVVocObj::QXVVocObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID)
    : QXVObject(a_pParent, a_ID), m_pVocObj(CreateVoice(a_nID)), m_nLoop(a_nLoop)
{
    // The state is still idle here, so this stores the percent and leaves the stream alone.
    SetVolume(g_pSoundSystem->GetVoiceCurrent());
}

QXVVocObj::~QXVVocObj()
{
    Stop();
}

int32_t QXVVocObj::Channel() const
{
    ASSERT(m_pVocObj->ChannelID != -1);
    return m_pVocObj->ChannelID;
}

void QXVVocObj::Process()
{
    if (m_pVocObj == nullptr || m_nPlayState != QXSND_PLAYING)
        return;
    if (!g_pSoundSystem->IsStreamPlaying(Channel()))
        m_nPlayState = QXSND_FINISHED;
}

void QXVVocObj::Play()
{
    if (m_pVocObj == nullptr || m_nPlayState == QXSND_PLAYING)
        return;
    const int32_t nChannel = Channel();
    g_pSoundSystem->PlayStream(nChannel, m_nLoop, 1);
    g_pSoundSystem->SetStreamFilter(nChannel, m_pVocObj->nFilter, m_pVocObj->FilterValues);
    m_nPlayState = QXSND_PLAYING;
}

void QXVVocObj::Stop()
{
    // An idle or finished voice keeps its state, and its stream is not rewound.
    if (m_pVocObj == nullptr || m_nPlayState != QXSND_PLAYING)
        return;
    g_pSoundSystem->RewindStream(Channel());
    m_nPlayState = QXSND_STOPPED;
}

void QXVVocObj::SetVolume(int32_t a_nPercent)
{
    m_nVolume = a_nPercent;
    if (m_pVocObj == nullptr || m_nPlayState == QXSND_IDLE || m_nPlayState == QXSND_FINISHED)
        return;
    // Multiplying before dividing keeps the integer precision: user volume 80 at 50 percent gives
    // 4000 / 100 = 40.
    g_pSoundSystem->SetStreamVolume(Channel(), g_pSoundSystem->GetVoiceVolume() * a_nPercent / 100);
}

void QXVVocObj::SetPan(int32_t a_nPan)
{
    if (m_pVocObj == nullptr || m_nPlayState == QXSND_IDLE || m_nPlayState == QXSND_FINISHED)
        return;
    g_pSoundSystem->SetStreamPan(Channel(), a_nPan);
}

int32_t QXVVocObj::GetPlayLength()
{
    if (m_pVocObj == nullptr)
        return 0;
    return g_pSoundSystem->GetStreamLength(Channel());
}

int32_t QXVVocObj::GetPlayFrames()
{
    // Milliseconds / 1000 x 30, truncated: 1500 ms is 45 frames.
    return static_cast<int32_t>(static_cast<double>(GetPlayLength()) / 1000.0 * 30.0);
}
