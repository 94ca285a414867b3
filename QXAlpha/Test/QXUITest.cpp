#include "QXAlpha/Test/QXUITest.h"

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Test/QXUITestScene.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVEL.h"
#include "platform/pivrel/Exception.h"

QXUITest::QXUITest() = default;

QXUITest::~QXUITest() = default;

void QXUITest::Init(int32_t a_nScene)
{
    m_pScene = std::make_unique<QXUITestScene>(this);
    m_pScene->Init(a_nScene);
}

void QXUITest::End()
{
    m_pScene.reset();
}

void QXUITest::Tick()
{
    ASSERT(m_pScene != NULL);
    m_pScene->ProcessTree();
}

void QXUITest::DrawFrame()
{
    ASSERT(m_pScene != NULL);
    ASSERT(gOrvel != NULL);
    UpdateInput();
    ClearScreen();
    // The interface the scene queues is drawn and the queue emptied each frame, so that nothing
    // piles up in it.
    ORVClearRender();
    g_JobManager.Update();
    m_pScene->RenderTree();
    ORVRender(gOrvel);
    gOrvel->BackOut(0, 0, "%4.1f", static_cast<double>(g_JobManager.GetFps(this)));
    gOrvel->BackOut(0, 15, "%d %d", static_cast<int>(g_CursorPos.x), static_cast<int>(g_CursorPos.y));
    m_pScene->AfterFrame();
}

int32_t QXUITest::Run()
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
