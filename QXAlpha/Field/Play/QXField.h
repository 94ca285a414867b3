// Job 31, the field: the job object that owns the field's dealer for the life of the job and runs
// the field's frame loop until the dealer reports the field ended.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"

class QXFldDealer;
struct QXFieldParam;

class QXField : public QXJob {
public:
    QXField();
    ~QXField() override;

    // Makes the dealer and sets the field up; the parameter (kind 0, 1 or 2, or none) is the
    // dealer's from here on and is freed by its set-up.
    void Init(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam);
    // Tears the field down and deletes the dealer.
    void Term();

    // Frames until the dealer is finished or the window closes: ticks as the clock asks, then the
    // scene, then the interface without fog, then the frame is shown. Returns 0.
    int32_t Run() override;
    // One field tick: the dealer's tree.
    void Tick() override;
    // The frame's drawing: the scene through the world and camera, then the interface without fog.
    void Draw();

    QXFldDealer* GetDealer() const { return m_pDealer.get(); }

private:
    // One frame: ticks, drawing, presentation and the message pump; false once the window closed.
    bool Frame();

    std::unique_ptr<QXFldDealer> m_pDealer;
};
