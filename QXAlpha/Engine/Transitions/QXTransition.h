// Screen and sound transitions: windows without a screen definition that run a time mover and
// apply its value to something else each tick until the mover stops, then raise a done flag that
// their owner polls. They send their owner no event code; their timing counts ticks.
//
// A transition is made disabled; its owner lets it run by clearing the disable countdown
// (SetDisableTime(0)) and leaves the window state as it is.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/UI/QXWindow.h"

class QXTimeMover;

// Type ids the game gives its transitions.
constexpr int QXOID_FADE_CURTAIN = 317;
constexpr int QXOID_ENCOUNTER_TRANSITION = 318;
// The type id of the movers transitions make.
constexpr int QXOID_TRANSITION_MOVER = 4;

class QXTransition : public QXWindow {
public:
    // Disabled and open; not done.
    QXTransition(QXGameObj2* a_pParent, int a_ID);
    ~QXTransition() override;

    // Drawn whenever the rule object is not hidden: the window's own rule would keep a transition
    // that stays in the disabled state from ever showing.
    void Render() override;

    int32_t IsDone() const { return m_bDone; }
    void SetDone() { m_bDone = 1; }
    void ClearDone() { m_bDone = 0; }

protected:
    // A time mover at the origin with no dealer or parent.
    static std::unique_ptr<QXTimeMover> MakeMover();
    // The mover from (a_fFrom, 0, 0) to (a_fGoal, 0, 0) in a_nFrames ticks, its step growing by
    // a_fAcceleration each tick.
    static void AimMover(QXTimeMover& a_rMover, float a_fFrom, float a_fGoal, int32_t a_nFrames, float a_fAcceleration);
    // The mover's x truncated toward zero.
    static int32_t MoverPercent(const QXTimeMover& a_rMover);

    int32_t m_bDone;
};
