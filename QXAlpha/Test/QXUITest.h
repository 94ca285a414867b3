// The BSP-build test (job 11): builds "0003.gid" from the text scene the command line's "/file:"
// numbers, then shows the interface with the frame rate and the cursor position until the main
// window closes.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"

class QXUITestScene;

class QXUITest : public QXJob {
public:
    QXUITest();
    ~QXUITest() override;

    int32_t Run() override;
    void Tick() override;

    // a_nScene: the "/file:" number, -1 when there was none.
    void Init(int32_t a_nScene);
    void End();
    // One frame without presenting it: input, ticks, the scene and the developer text.
    void DrawFrame();

    QXUITestScene* GetScene() const { return m_pScene.get(); }

private:
    std::unique_ptr<QXUITestScene> m_pScene;
};
