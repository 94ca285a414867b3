// Jobs 41 and 42, the battle: the job object that owns the battle controller for the life of the
// job and runs the battle's frame loop until the controller reports the battle ended.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"

class QXBtlDealer;
struct QXBattleParam;

class QXBattle : public QXJob {
public:
    QXBattle();
    ~QXBattle() override;

    // Makes the controller and sets the battle of the stage up; the controller keeps its own copy
    // of the parameter, which is freed here. A set-up that fails releases what it built and lets
    // the error go on.
    void Init(int32_t a_nStage, std::unique_ptr<QXBattleParam> a_pParam);
    // Tears the battle down and deletes the controller.
    void Term();

    // Frames until the controller is finished or the window closes. Returns 0.
    int32_t Run() override;
    // One battle tick: the controller's tree.
    void Tick() override;

    QXBtlDealer* GetDealer() const { return m_pDealer.get(); }

private:
    std::unique_ptr<QXBtlDealer> m_pDealer;
};
