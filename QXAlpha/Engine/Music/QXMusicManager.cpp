/*
 * Holds one music object per channel and keeps its pointer, id and started flag in step. SetMusic
 * and Play replace a channel's music through StopChannel, which is the one place that deletes it.
 * An empty channel has a null pointer, id -1 and flag 0.
 */
#include "QXAlpha/Engine/Music/QXMusicManager.h"

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVBGMObj.h"
#include "platform/pivrel/Exception.h"

QXMusicManager* g_pMM = nullptr;

namespace {

void CheckChannel(int32_t a_nChannel)
{
    ASSERT(a_nChannel >= 0 && a_nChannel < MAX_MUSIC_MANAGER_CHANNEL);
}

}  // namespace

QXMusicManager::QXMusicManager(QXGameObj2* a_pParent, int a_ID) : QXRuleObject(a_pParent, a_ID)
{
    for (int32_t n = 0; n < MAX_MUSIC_MANAGER_CHANNEL; ++n) {
        m_pMusic[n] = nullptr;
        m_nMusicID[n] = -1;
        m_bStarted[n] = 0;
    }
}

QXMusicManager::~QXMusicManager()
{
    // Done in the destructor body, while the base class's visual container that parents the music
    // still exists.
    Stop(-1);
}

void QXMusicManager::SetMusic(int32_t a_nChannel, int32_t a_nID, int32_t a_nLoop)
{
    CheckChannel(a_nChannel);
    // With music 12 on the channel, asking for 12 returns here, while 15 deletes 12 and leaves 15
    // unstarted.
    if (m_nMusicID[a_nChannel] == a_nID)
        return;
    StopChannel(a_nChannel);
    m_nMusicID[a_nChannel] = a_nID;
    m_pMusic[a_nChannel] = new QXVBGMObj(a_nID, a_nLoop, m_pVObject.get(), QXOID_BGM);
    AssertHasMusic(a_nChannel);
    m_bStarted[a_nChannel] = 0;
}

void QXMusicManager::Start(int32_t a_nChannel)
{
    CheckChannel(a_nChannel);
    AssertHasMusic(a_nChannel);
    if (m_bStarted[a_nChannel] == 1)
        return;
    m_pMusic[a_nChannel]->Play();
    m_bStarted[a_nChannel] = 1;
}

void QXMusicManager::Play(int32_t a_nChannel, int32_t a_nID, int32_t a_nLoop)
{
    CheckChannel(a_nChannel);
    // Tested here as well as in SetMusic, because otherwise music that is already playing would
    // get a second Play call.
    if (m_nMusicID[a_nChannel] == a_nID)
        return;
    SetMusic(a_nChannel, a_nID, a_nLoop);
    m_pMusic[a_nChannel]->Play();
    m_bStarted[a_nChannel] = 1;
}

void QXMusicManager::Stop(int32_t a_nChannel)
{
    // -1 has to be handled before CheckChannel, which would reject it.
    if (a_nChannel == -1) {
        for (int32_t n = 0; n < MAX_MUSIC_MANAGER_CHANNEL; ++n)
            StopChannel(n);
        return;
    }
    CheckChannel(a_nChannel);
    StopChannel(a_nChannel);
}

void QXMusicManager::AssertHasMusic(int32_t a_nChannel) const
{
    // The assertion text keeps the spaces inside the brackets.
    // clang-format off
    ASSERT(m_pMusic[ a_nChannel ] != NULL);
    // clang-format on
}

void QXMusicManager::StopChannel(int32_t a_nChannel)
{
    if (m_pMusic[a_nChannel] == nullptr)
        return;
    // Pointers got from GetMusic are dead after this. Resetting the id lets the same music be put
    // on again later.
    m_pMusic[a_nChannel]->Stop();
    delete m_pMusic[a_nChannel];
    m_pMusic[a_nChannel] = nullptr;
    m_nMusicID[a_nChannel] = -1;
    m_bStarted[a_nChannel] = 0;
}

QXVBGMObj* QXMusicManager::GetMusic(int32_t a_nChannel) const
{
    CheckChannel(a_nChannel);
    return m_pMusic[a_nChannel];
}

int32_t QXMusicManager::IsUsed(int32_t a_nChannel) const
{
    CheckChannel(a_nChannel);
    return m_pMusic[a_nChannel] != nullptr ? 1 : 0;
}

int32_t QXMusicManager::IsStarted(int32_t a_nChannel) const
{
    CheckChannel(a_nChannel);
    // Tells that Play was called on the current music, not that it still sounds: the flag is
    // cleared only when the music is replaced or stopped.
    return m_bStarted[a_nChannel];
}

int32_t QXMusicManager::GetMusicID(int32_t a_nChannel) const
{
    CheckChannel(a_nChannel);
    return m_nMusicID[a_nChannel];
}
