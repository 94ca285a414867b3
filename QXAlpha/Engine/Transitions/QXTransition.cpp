/*
 * Supplies what the transitions share: a mover that carries one number in its x, with y and z at
 * 0, and a Render that ignores the disabled state.
 */
#include "QXAlpha/Engine/Transitions/QXTransition.h"

#include "QXAlpha/Engine/Rules/QXTimeMover.h"

QXTransition::QXTransition(QXGameObj2* a_pParent, int a_ID) : QXWindow(a_pParent, a_ID), m_bDone(0) {}

QXTransition::~QXTransition() = default;

void QXTransition::Render()
{
    if (IsHidden())
        return;
    // Calls QXFrame directly to bypass the window's own drawing rule.
    QXFrame::Render();
}

std::unique_ptr<QXTimeMover> QXTransition::MakeMover()
{
    return std::make_unique<QXTimeMover>(0.0f, 0.0f, 0.0f, nullptr, nullptr, QXOID_TRANSITION_MOVER);
}

void QXTransition::AimMover(QXTimeMover& a_rMover, float a_fFrom, float a_fGoal, int32_t a_nFrames,
                            float a_fAcceleration)
{
    a_rMover.SetValue(a_fFrom, 0.0f, 0.0f);
    a_rMover.SetGoal(a_fGoal, 0.0f, 0.0f, a_nFrames, a_fAcceleration, QXMOVER_ACCEL_ADD);
}

int32_t QXTransition::MoverPercent(const QXTimeMover& a_rMover)
{
    // 79.9 gives 79, and -0.5 gives 0.
    return static_cast<int32_t>(a_rMover.GetValue().x);
}
