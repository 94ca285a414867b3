// A music channel of the music manager changed or stopped with fades, one step a call, as the
// field's and the battle's event commands run it. A change fades out what the channel plays (when
// it plays anything), stops it, starts the new music at volume 0 and fades it in to the current
// music volume; a stop fades the channel's music out and stops it. A fade moves the volume by the
// speed each step; the channel must keep its music while a fade runs on it.
#pragma once

#include <cstdint>
#include <memory>

class QXEvent;
class QXTimeMover;

class QXMusicFade {
public:
    enum Phase : int32_t {
        FADING_OUT = 0,  // the old music toward 0
        SWITCHING = 1,   // the next step starts the new music
        FADING_IN = 2,   // the new music toward the current music volume
        DONE = 3,
    };

    // Volume points a step of speed selector 0, 1 and any other: 6, 3 and 1.
    static float SpeedOf(int32_t a_nSelector);
    // A change of the channel to music a_nMusic: fading out when the channel plays, else switching.
    static std::unique_ptr<QXMusicFade> Change(int32_t a_nChannel, int32_t a_nMusic, float a_fSpeed);
    // A stop of the channel's music, which must play ("g_pMM->IsUsed( n ) == TRUE").
    static std::unique_ptr<QXMusicFade> Stop(int32_t a_nChannel, float a_fSpeed);
    ~QXMusicFade();

    // One step; false once done.
    bool Step();
    // For the event commands that run a fade: the fade the action's temp1 owns one step on, and the
    // action freed when it is done.
    static void StepAction(QXEvent& a_rEvent, int a_nIndex);
    Phase GetPhase() const { return m_nPhase; }

private:
    QXMusicFade(int32_t a_nChannel, int32_t a_nMusic, float a_fSpeed, Phase a_nPhase);
    void StartMover(float a_fFrom, float a_fGoal);
    // The mover's next volume on the channel; false (and the mover gone) once it has stopped.
    bool StepVolume();

    int32_t m_nChannel;
    int32_t m_nMusic;  // -1 for a stop
    float m_fSpeed;
    Phase m_nPhase;
    std::unique_ptr<QXTimeMover> m_pTarget;
};
