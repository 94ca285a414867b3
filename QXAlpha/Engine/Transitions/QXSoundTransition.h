// Fades the volume percent of one music, sound-effect or voice object toward a goal. The object
// is not owned and must outlive the fade; objects of other kinds are driven by nothing, and the
// fade still takes its ticks.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Transitions/QXTransition.h"

class QXTimeMover;
class QXVObject;

class QXSoundTransition : public QXTransition {
public:
    // No sound object.
    QXSoundTransition(QXGameObj2* a_pParent, int a_ID);
    // Started at once (asserts "a_pSndObj != NULL").
    QXSoundTransition(QXVObject* a_pSndObj, int32_t a_nGoal, int32_t a_nFrames, float a_fAcceleration,
                      QXGameObj2* a_pParent, int a_ID);
    // Deletes the mover; the sound object is left alone.
    ~QXSoundTransition() override;

    // Unless paused, over or done: the mover's x becomes the object's volume percent; once the
    // mover is found stopped the transition is over and done.
    void Process() override;

    // From the object's volume percent to a_nGoal in a_nFrames ticks (the step growing by
    // a_fAcceleration each tick). Runs once the owner clears the disable countdown.
    void Start(QXVObject* a_pSndObj, int32_t a_nGoal, int32_t a_nFrames, float a_fAcceleration);

    QXVObject* GetSoundObject() const { return m_pSndObject; }
    QXTimeMover* GetMover() const { return m_pTarget.get(); }
    int32_t GetPhase() const { return m_nPhase; }

private:
    QXVObject* m_pSndObject;  // not owned
    std::unique_ptr<QXTimeMover> m_pTarget;
    int32_t m_nPhase;  // 0 running, 1 over
    int32_t m_nGoal;
    int32_t m_nFrames;
    float m_fAcceleration;
};
