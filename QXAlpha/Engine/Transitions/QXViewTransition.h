// The encounter swing: the world view's rotation runs away from a goal, slows, turns and speeds
// toward it, with a positional sound; at the end the rotation is back at rest.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Engine/Transitions/QXTransition.h"
#include "QXAlpha/Engine/Transitions/QXWeakRef.h"

class QXTimeMover;
class QXVSnd3OnceObj;

// The sound of the swing.
constexpr int32_t QX_VIEW_TRANSITION_SOUND = 359;

class QXViewTransition : public QXTransition {
public:
    // No sound.
    QXViewTransition(QXGameObj2* a_pParent, int a_ID);
    // Deletes the mover; the sound goes with the visual container.
    ~QXViewTransition() override;

    // Unless paused, finished or done: while the mover runs, its value becomes the rotation of
    // g_pWorld. Once it is found stopped: finished and done, the rotation back to (0, 0, 0) and
    // the sound removed if it still plays.
    void Process() override;

    // Starts the swing and its one-shot sound (asserts "m_pSound == NULL": one run at a time).
    // Runs once the owner clears the disable countdown.
    void Start();

    int32_t IsFinished() const { return m_bFinished; }
    QXTimeMover* GetMover() const { return m_pTarget.get(); }
    // The sound while it still exists, else null.
    QXVSnd3OnceObj* GetSound() const { return m_pSound.Get(); }

private:
    int32_t m_bFinished;
    std::unique_ptr<QXTimeMover> m_pTarget;
    // The one-shot sound deletes itself when it ends, which may be before the swing does.
    QXWeakRef<QXVSnd3OnceObj> m_pSound;
};
