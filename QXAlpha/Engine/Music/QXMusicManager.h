// The music manager keeps the game's long-running music across modes and maps on three channels,
// each holding at most one music object with the id of its music and whether it was started.
// Naming the music a channel already holds changes nothing, so music named again by a new map or
// an event plays on without a restart.
//
// It belongs to no mode's scene tree: no tick processes or draws it, and its music plays until
// stopped. Fades are the callers' business (a mover driving GetMusic(channel)->SetVolume).
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"

class QXVBGMObj;

constexpr int32_t MAX_MUSIC_MANAGER_CHANNEL = 3;
constexpr int QXOID_MUSIC_MANAGER = 321;

class QXMusicManager : public QXRuleObject {
public:
    // Every channel empty.
    QXMusicManager(QXGameObj2* a_pParent, int a_ID);
    // Stops and deletes the music of every channel.
    ~QXMusicManager() override;

    // Puts music a_nID on the channel without starting it, unless the channel holds that id
    // already; any other music there is stopped and deleted first. a_nLoop 0 repeats until stopped.
    void SetMusic(int32_t a_nChannel, int32_t a_nID, int32_t a_nLoop);
    // Starts the channel's music unless it was started (the channel must hold music).
    void Start(int32_t a_nChannel);
    // As SetMusic, then starts it; the id the channel holds already is left as it is, unstarted
    // or not.
    void Play(int32_t a_nChannel, int32_t a_nID, int32_t a_nLoop);
    // Stops and deletes the music of the channel, or of every channel for -1.
    void Stop(int32_t a_nChannel);

    QXVBGMObj* GetMusic(int32_t a_nChannel) const;
    int32_t IsUsed(int32_t a_nChannel) const;
    int32_t IsStarted(int32_t a_nChannel) const;
    // The id of the channel's music, -1 when empty.
    int32_t GetMusicID(int32_t a_nChannel) const;

private:
    void StopChannel(int32_t a_nChannel);
    void AssertHasMusic(int32_t a_nChannel) const;

    QXVBGMObj* m_pMusic[MAX_MUSIC_MANAGER_CHANNEL];  // children of the visual container
    int32_t m_nMusicID[MAX_MUSIC_MANAGER_CHANNEL];
    int32_t m_bStarted[MAX_MUSIC_MANAGER_CHANNEL];
};

// Made by the engine-layer start-up, deleted first by its shut-down.
extern QXMusicManager* g_pMM;
