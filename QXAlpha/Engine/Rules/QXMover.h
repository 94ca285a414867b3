// Movers: rule objects that drive one three-component value over time (a camera point, a colour or
// fade level, a position, scale or angles, a frame index). The owner reads the value each tick and
// applies it, and polls IsActive until the mover stops; the mover knows nothing of what the value means.
//
// The base mover and the accelerating mover clamp the step into [lower, upper] after each tick. The
// limits start at (0, 0, 0), so the step is zero again after every tick and each tick's change is
// only what Step adds to it.
#pragma once

#include <cstdint>

#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "orvel/Math/ORVVector.h"

// Flags of the acceleration rule, applied to the step each tick: multiply wins over add.
enum : int32_t {
    QXMOVER_ACCEL_ADD = 2,
    QXMOVER_ACCEL_MULTIPLY = 4,
};

class QXMover : public QXRuleObject {
public:
    QXMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    // Countdowns and the visual container, then Advance unless paused.
    void Process() override;

    virtual int32_t IsDone();
    // The acceleration rule, FilterValue, then the value moves by the step.
    virtual void Step();
    virtual ORVVector3 FilterValue(const ORVVector3& a_rStep);
    // One tick while running: Step, the clamp of the step, and the stop when done.
    virtual void Advance();
    // Set-up hooks for callers that hold their arguments as raw words; no mover here uses them.
    virtual void SetUp(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual void SetUpEx(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

    ORVVector3 GetValue() const { return m_vValue; }
    void GetValue(ORVVector3& a_rOut) const { a_rOut = m_vValue; }
    void GetValue(float& a_rX, float& a_rY, float& a_rZ) const;
    void SetValue(float a_fX, float a_fY, float a_fZ) { m_vValue = ORVVector3(a_fX, a_fY, a_fZ); }
    void SetValue(const ORVVector3& a_rV) { m_vValue = a_rV; }
    int32_t IsActive() const { return m_bRunning; }
    // The mover rests until it is set going again.
    void Stop() { m_bRunning = 0; }
    ORVVector3 GetStep() const { return m_vStep; }
    ORVVector3 GetAcceleration() const { return m_vAcceleration; }

protected:
    // The step multiplied by (flag 4) or increased by (flag 2) the acceleration.
    void Accelerate();
    // Each step component into [lower, upper]: the lower bound first, then the upper.
    void ClampStep();

    int32_t m_bRunning;
    ORVVector3 m_vStep;
    ORVVector3 m_vAcceleration;
    int32_t m_nFlags;
    ORVVector3 m_vLower;
    ORVVector3 m_vUpper;
    ORVVector3 m_vValue;
};

// Adds an increment to the step every tick for a number of frames.
class QXAccelMover : public QXMover {
public:
    QXAccelMover(float a_fX, float a_fY, float a_fZ, QXGameObj2* a_pDealer, QXGameObj2* a_pParent, int a_ID);

    int32_t IsDone() override { return m_nFramesLeft <= 0; }
    void Step() override;
    // Counts a frame whether running or not: owners stop calling it once IsActive reads 0, and a
    // mover called after that keeps changing its value.
    void Advance() override;

    // Leaves the running flag as it is (1 from construction).
    void SetParams(float a_fIncX, float a_fIncY, float a_fIncZ, int32_t a_nFrames, float a_fStepX, float a_fStepY,
                   float a_fStepZ, float a_fAccX, float a_fAccY, float a_fAccZ, int32_t a_nFlags);
    int32_t GetFramesLeft() const { return m_nFramesLeft; }

protected:
    ORVVector3 m_vIncrement;
    int32_t m_nFramesLeft;
};
