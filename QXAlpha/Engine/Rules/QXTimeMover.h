// The time mover goes at a constant speed (optionally accelerating) straight to a goal and lands on
// it exactly: set with SetGoal(goal, n) and flags 0 it arrives after n ticks. The path mover is a
// time mover through a list of points.
#pragma once

#include <memory>

#include "QXAlpha/Engine/Rules/QXMover.h"

class QXTimeMover : public QXMover {
public:
    QXTimeMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    int32_t IsDone() override { return m_vValue == m_vGoal; }
    // The acceleration rule, then the move by the step, cut at the goal when it would reach or pass it.
    void Step() override;
    void Advance() override;

    // The speed that covers the distance in a_nTime ticks (above 0), then SetMotion.
    void SetGoal(float a_fX, float a_fY, float a_fZ, int32_t a_nTime, float a_fAcceleration = 0.0f,
                 int32_t a_nFlags = 0);
    // Starts the mover toward the goal: step and acceleration along the direction to it.
    void SetMotion(float a_fX, float a_fY, float a_fZ, float a_fSpeed, float a_fAcceleration = 0.0f,
                   int32_t a_nFlags = 0);
    ORVVector3 GetGoal() const { return m_vGoal; }
    // Only the goal: the step, the speed and the running state stay.
    void SetGoalPoint(const ORVVector3& a_rGoal) { m_vGoal = a_rGoal; }
    float GetSpeed() const { return m_fSpeed; }

protected:
    // Step and acceleration along the direction from the value to the goal.
    void AimAtGoal(float a_fSpeed, float a_fAcceleration);

    float m_fAccelMagnitude;
    float m_fSpeed;
    ORVVector3 m_vGoal;
};

// Mode 1 keeps the speed and acceleration reached at each point; any other mode restarts each stretch
// with the configured ones.
class QXPathMover : public QXTimeMover {
public:
    QXPathMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    // On reaching a point, on toward the next; stops on the last.
    void Advance() override;

    // Copies the points (at least one) and starts toward the first.
    void SetPath(int32_t a_nCount, const ORVVector3* a_pPoints, int32_t a_nMode, float a_fSpeed,
                 float a_fAcceleration = 0.0f, int32_t a_nFlags = 0);
    int32_t GetCurrentPoint() const { return m_nCurrent; }
    int32_t GetPointCount() const { return m_nCount; }

protected:
    std::unique_ptr<ORVVector3[]> m_pvTarget;
    int32_t m_nCount;
    int32_t m_nMode;
    int32_t m_nCurrent;
};
