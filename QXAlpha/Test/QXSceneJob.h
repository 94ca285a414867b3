// The job object of a development mode whose scene is a dealer (the screen viewer and the BSP-build
// test): it makes the scene, ticks it, and runs frames until the scene finishes or the main window
// closes. The mode says what one frame draws.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXJob.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "platform/pivrel/Exception.h"

template <class Scene>
class QXSceneJob : public QXJob {
public:
    int32_t Run() override
    {
        ASSERT(m_pScene != NULL);
        while (!m_pScene->IsFinished()) {
            DrawFrame();
            PresentScreen();
            if (!PumpMessages())
                break;
        }
        return 0;
    }
    void Tick() override
    {
        ASSERT(m_pScene != NULL);
        m_pScene->ProcessTree();
    }

    // A new scene, set up with the job's value.
    void Init(int32_t a_nValue)
    {
        m_pScene = std::make_unique<Scene>(this);
        m_pScene->Init(a_nValue);
    }
    void End() { m_pScene.reset(); }
    // One frame without presenting it.
    virtual void DrawFrame() = 0;

    Scene* GetScene() const { return m_pScene.get(); }

protected:
    std::unique_ptr<Scene> m_pScene;
};
