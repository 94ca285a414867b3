// The sound system on the sound library's recording stand-in and the music manager, as the fuzz
// targets of scripts that play music and voices give them to one input: made before the run and
// gone after it, the music first, with the volumes a player's settings would give them.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/FuzzInput.h"

struct FuzzSound {
    FuzzSound(int32_t a_nMusicVolume, int32_t a_nVoiceVolume)
    {
        g_Fake = RecordingSoundLayer{};
        g_Fake.Filters = {{"Echo", {"Delay", "Mix"}}};  // the voices' filter
        FuzzRequire(System.Init(0) == 1);
        System.SetBgmVolume(a_nMusicVolume);
        System.SetBgmCurrent(a_nMusicVolume);
        System.SetVoiceCurrent(a_nVoiceVolume);
        g_pSoundSystem = &System;
        pMusic = std::make_unique<QXMusicManager>(nullptr, QXOID_MUSIC_MANAGER);
        g_pMM = pMusic.get();
    }
    ~FuzzSound()
    {
        g_pMM = nullptr;
        pMusic.reset();
        System.Shutdown();
        g_pSoundSystem = nullptr;
    }
    FuzzSound(const FuzzSound&) = delete;
    FuzzSound& operator=(const FuzzSound&) = delete;

    QXSoundSystem System;
    std::unique_ptr<QXMusicManager> pMusic;
};
