/*
 * Keeps the speaker mode, the three category volumes and a started flag as plain state. Init puts
 * the volumes back to -1, so they must be set after it; Shutdown clears only the flag and leaves
 * the volumes readable. Values are stored unchecked.
 */
#include "QXAlpha/Kernel/QXSoundSystem.h"

QXSoundSystem* g_pSoundSystem = nullptr;

int32_t QXSoundSystem::Init(int32_t a_nSpeakerMode)
{
    m_nSpeakerMode = a_nSpeakerMode;
    m_nBgmVolume = -1;
    m_nVoiceVolume = -1;
    m_nEffectVolume = -1;
    m_bStarted = 1;
    return 1;
}

void QXSoundSystem::Shutdown()
{
    m_bStarted = 0;
}

const char* QXSoundSystem::GetLastError()
{
    return "";
}

void QXSoundSystem::SetBgmVolume(int32_t a_nVolume)
{
    m_nBgmVolume = a_nVolume;
}

int32_t QXSoundSystem::GetBgmVolume()
{
    return m_nBgmVolume;
}

void QXSoundSystem::SetVoiceVolume(int32_t a_nVolume)
{
    m_nVoiceVolume = a_nVolume;
}

int32_t QXSoundSystem::GetVoiceVolume()
{
    return m_nVoiceVolume;
}

void QXSoundSystem::SetEffectVolume(int32_t a_nVolume)
{
    m_nEffectVolume = a_nVolume;
}

int32_t QXSoundSystem::GetEffectVolume()
{
    return m_nEffectVolume;
}
