// Full-screen curtains: a panel in the colours of a colour table over the whole screen whose alpha
// a time mover drives. The fade-in curtain starts opaque and fades toward its goal, the fade-out
// curtain starts transparent; Play takes either back to where it started and removes the panel,
// so the next Start builds a new one.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Transitions/QXTransition.h"

class QXTimeMover;
class QXVBoxObj;

// The phases of a curtain.
enum QXFadePhase : int32_t {
    QXFADE_STARTED = 0,  // fading from Start
    QXFADE_HELD = 1,     // that fade is over
    QXFADE_PLAYED = 2,   // fading back from Play
};

// The panel's type id.
constexpr int QXOID_FADE_PANEL = 326;

class QXFadeCurtain : public QXTransition {
public:
    // Deletes the panel and the mover.
    ~QXFadeCurtain() override;

    // Unless paused: in the two fading phases, while not done, the mover's x becomes the panel's
    // alpha percent. Once the mover is found stopped the curtain is done; at the end of Play the
    // panel goes as well.
    void Process() override;

    // A new panel in the colours of colour table a_nColorTable, with blend mode a_nBlend, at the
    // curtain's resting alpha, fading toward a_nGoal in a_nFrames ticks (the step growing by
    // a_nAcceleration each tick). Runs once the owner clears the disable countdown.
    void Start(int32_t a_nBlend, int32_t a_nGoal, int32_t a_nColorTable, int32_t a_nFrames, int32_t a_nAcceleration);
    // From the panel's alpha back to the resting alpha, then the panel goes (asserts
    // "m_pBox2 != NULL").
    void Play(int32_t a_nFrames, int32_t a_nAcceleration);

    QXVBoxObj* GetPanel() const { return m_pBox2; }
    QXTimeMover* GetMover() const { return m_pTarget.get(); }
    int32_t GetPhase() const { return m_nPhase; }
    int32_t GetGoal() const { return m_nGoal; }
    int32_t GetFrames() const { return m_nFrames; }
    float GetAcceleration() const { return m_fAcceleration; }

protected:
    // a_nRestAlpha: the alpha a Start begins at and a Play returns to.
    QXFadeCurtain(int32_t a_nRestAlpha, QXGameObj2* a_pParent, int a_ID);

private:
    void DeletePanel();

    const int32_t m_nRestAlpha;
    QXVBoxObj* m_pBox2;  // a child of the visual container
    std::unique_ptr<QXTimeMover> m_pTarget;
    int32_t m_nPhase;
    int32_t m_nGoal;
    int32_t m_nFrames;
    float m_fAcceleration;
};

// Starts opaque.
class QXFadeInCurtain : public QXFadeCurtain {
public:
    // No panel.
    QXFadeInCurtain(QXGameObj2* a_pParent, int a_ID);
    // Started at once, as by Start.
    QXFadeInCurtain(int32_t a_nBlend, int32_t a_nGoal, int32_t a_nColorTable, int32_t a_nFrames,
                    int32_t a_nAcceleration, QXGameObj2* a_pParent, int a_ID);
    ~QXFadeInCurtain() override;
};

// Starts transparent.
class QXFadeOutCurtain : public QXFadeCurtain {
public:
    // No panel.
    QXFadeOutCurtain(QXGameObj2* a_pParent, int a_ID);
    // Started at once, as by Start.
    QXFadeOutCurtain(int32_t a_nBlend, int32_t a_nGoal, int32_t a_nColorTable, int32_t a_nFrames,
                     int32_t a_nAcceleration, QXGameObj2* a_pParent, int a_ID);
    ~QXFadeOutCurtain() override;
};
