// The voice kind: a voice record of the object manager played on the record's own stream channel
// with the voice's filter, at the user's voice volume; and its one-shot form.
//
// The sound system has two streams. A voice made while both are held by other voices gets no
// record: it plays nothing, stays idle (its one-shot form goes at its next Process) and the player
// is warned once, rather than the game ending on the object manager's assertion.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVOnceObj.h"
#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"

class QXVVocObj : public QXVObject {
public:
    // Takes voice a_nID from g_pOM when a stream is free (asserts "m_pVocObj != NULL" and
    // "m_pVocObj->ChannelID != -1"). The volume percent starts at the current voice volume.
    QXVVocObj(int32_t a_nID, int32_t a_nLoop, QXGameObj2* a_pParent, int a_ID);
    // Stops; the record goes back after.
    ~QXVVocObj() override;

    // While playing: a stream that ended makes the voice finished.
    void Process() override;
    // Unless playing: the stream with the loop count (serviced by the sound library), then the
    // voice's filter. The volume stays as it is.
    void Play();
    // Only while playing: the stream is paused and rewound (stopped).
    void Stop();
    // Stores the percent; unless idle or finished the stream's volume becomes user volume x
    // percent / 100.
    void SetVolume(int32_t a_nPercent);
    int32_t GetVolume() const { return m_nVolume; }
    // The stream's pan unless idle or finished.
    void SetPan(int32_t a_nPan);
    // The stream's whole length in milliseconds, and in frames of 1/30 s (truncated); 0 without
    // a stream.
    int32_t GetPlayLength();
    int32_t GetPlayFrames();
    int32_t GetPlayState() const { return m_nPlayState; }

    QXObjHolder<QXVocObj> m_pVocObj;  // null when no stream was free

protected:
    int32_t m_nPlayState = QXSND_IDLE;
    int32_t m_nVolume = 0;
    int32_t m_nLoop;

private:
    // The stream channel; asserts "m_pVocObj->ChannelID != -1".
    int32_t Channel() const;
};

class QXVVocOnceObj : public QXVOnceObj<QXVVocObj> {
public:
    using QXVOnceObj<QXVVocObj>::QXVOnceObj;
};
