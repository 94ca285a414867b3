// The screen viewer (job 3): shows the screen definition whose id the job is given, drawn as the
// game draws its interface, until the main window closes.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"

class QXFrameTestScene;

class QXFrameTest : public QXJob {
public:
    QXFrameTest();
    ~QXFrameTest() override;

    int32_t Run() override;
    void Tick() override;

    // a_nScreen: the screen definition to show.
    void Init(int32_t a_nScreen);
    void End();
    // One frame without presenting it: ticks, the scene, then the interface.
    void DrawFrame();

    QXFrameTestScene* GetScene() const { return m_pScene.get(); }

private:
    std::unique_ptr<QXFrameTestScene> m_pScene;
};
