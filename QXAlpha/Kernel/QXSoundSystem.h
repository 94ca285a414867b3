// The game's sound object (g_pSoundSystem). For now only what start-up and shut-down need: it
// starts and stops nothing and keeps the category volumes; the sound output joins it later.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/QXObject.h"

class QXSoundSystem : public QXObject {
public:
    QXSoundSystem() = default;
    // Shutdown must have run.
    ~QXSoundSystem() override = default;

    // 1 when the sound output started (speaker mode 0 to 3); the category volumes are then unset (-1).
    virtual int32_t Init(int32_t a_nSpeakerMode);
    virtual void Shutdown();
    // Why Init failed.
    virtual const char* GetLastError();

    // The user's volume per category (0 to 100, -1 while unset); plain stores.
    virtual void SetBgmVolume(int32_t a_nVolume);
    virtual int32_t GetBgmVolume();
    virtual void SetVoiceVolume(int32_t a_nVolume);
    virtual int32_t GetVoiceVolume();
    virtual void SetEffectVolume(int32_t a_nVolume);
    virtual int32_t GetEffectVolume();

    int32_t IsStarted() const { return m_bStarted; }

protected:
    int32_t m_nSpeakerMode = 0;
    int32_t m_nBgmVolume = -1;
    int32_t m_nVoiceVolume = -1;
    int32_t m_nEffectVolume = -1;
    int32_t m_bStarted = 0;
};

extern QXSoundSystem* g_pSoundSystem;
