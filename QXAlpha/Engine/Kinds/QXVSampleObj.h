// The common part of the music and sound-effect kinds: a sample channel of the sound system taken
// when played and given back when stopped or finished, driven through one table of channel calls
// (2-D samples for music, 3-D samples for effects) by the play state of QXSoundPlay.h.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"

class QXSoundSystem;

// The channel calls and the volume category of one kind of sample channel.
struct QXSampleCalls {
    int32_t (QXSoundSystem::*Alloc)();
    void (QXSoundSystem::*Free)(int32_t);
    void (QXSoundSystem::*SetLoop)(int32_t, int32_t);
    void (QXSoundSystem::*SetVolume)(int32_t, int32_t);
    void (QXSoundSystem::*Play)(int32_t);
    void (QXSoundSystem::*Stop)(int32_t);
    int32_t (QXSoundSystem::*IsPlaying)(int32_t);
    int32_t (QXSoundSystem::*IsStopped)(int32_t);
    int32_t (QXSoundSystem::*GetCurrent)();     // the category's volume in force now
    int32_t (QXSoundSystem::*GetUserVolume)();  // the user's volume of the category
};

class QXVSampleObj : public QXVObject {
public:
    // Idle with no channel; the volume percent starts at the category's current volume.
    QXVSampleObj(const QXSampleCalls& a_rCalls, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);

    // Idle or finished: takes a channel and attaches the data first (with none free nothing
    // happens). Then starts the channel with the loop count and the stored percent as it stands;
    // a playing channel is started again.
    void Play();
    // Only while playing: stops the channel and gives it back (idle).
    void Stop();
    // Stores the percent; while a channel is held its volume becomes user volume x percent / 100.
    void SetVolume(int32_t a_nPercent);
    int32_t GetVolume() const { return m_nVolume; }
    int32_t IsClosed() const { return m_SoundChannel == -1 ? 1 : 0; }
    // 1 without a channel or when the channel is stopped, 0 while it plays.
    int32_t GetChannelStatus();
    int32_t IsFinished() const { return m_nPlayState == QXSND_FINISHED ? 1 : 0; }
    int32_t IsIdle() const { return m_nPlayState == QXSND_IDLE ? 1 : 0; }
    int32_t GetPlayState() const { return m_nPlayState; }
    int32_t GetChannel() const { return m_SoundChannel; }
    int32_t GetLoopCount() const { return m_nLoop; }

protected:
    // Puts the record's data on the newly taken channel.
    virtual void AttachData() = 0;
    // Between the loop count and the volume of every start.
    virtual void OnStart() {}
    // While playing: a channel that ended by itself is given back (finished).
    void CheckFinished();

    const QXSampleCalls& m_rCalls;
    int32_t m_SoundChannel = -1;
    int32_t m_nPlayState = QXSND_IDLE;
    int32_t m_nVolume = 0;
    int32_t m_nLoop;

private:
    void Open();
    void Close();
};
