// A mover that covers a fixed fraction (1 / rate) of the remaining distance each tick and, once
// closer than the rate, goes on at a constant speed of at most 2 units a tick and stops on the goal.
//
// A rate of 0.5 or less moves at least twice the remaining distance in the proportional phase: at
// exactly 0.5 the value swings between the two sides of the goal for ever, below it the swing grows.
// The camera manager uses rates of 10 and more; callers keep to rates above 1 for a plain approach.
#pragma once

#include "QXAlpha/Engine/Rules/QXMover.h"

class QXRateMover : public QXMover {
public:
    QXRateMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    int32_t IsDone() override { return m_vValue == m_vGoal; }
    void Step() override;
    // Inside the rate: straight at the goal, at most 2 units; otherwise the proposed step.
    ORVVector3 FilterValue(const ORVVector3& a_rStep) override;
    // Steps whether running or not; stops once the value equals the goal.
    void Advance() override;

    // Starts the mover again. The rate must be above 0.
    void SetGoal(float a_fX, float a_fY, float a_fZ, float a_fRate);
    ORVVector3 GetGoal() const { return m_vGoal; }
    float GetRate() const { return m_fRate; }

protected:
    float m_fRate;
    ORVVector3 m_vGoal;
};
