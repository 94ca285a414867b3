#include "QXAlpha/Test/QXFrameTest.h"

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Test/QXFrameTestScene.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVEL.h"
#include "platform/pivrel/Exception.h"

QXFrameTest::QXFrameTest() = default;

QXFrameTest::~QXFrameTest() = default;

void QXFrameTest::Init(int32_t a_nScreen)
{
    m_pScene = std::make_unique<QXFrameTestScene>(this);
    m_pScene->Init(a_nScreen);
}

void QXFrameTest::End()
{
    m_pScene.reset();
}

void QXFrameTest::Tick()
{
    ASSERT(m_pScene != NULL);
    m_pScene->ProcessTree();
}

void QXFrameTest::DrawFrame()
{
    ASSERT(m_pScene != NULL);
    ASSERT(gOrvel != NULL);
    ClearScreen();
    ORVClearRender();
    g_JobManager.Update();
    m_pScene->RenderTree();
    gOrvel->orvColor3f(1, 1, 1);
    g_pWindowSystem->RenderTree();
    gOrvel->orvColor4f(1, 1, 1, 1);
    ORVRender(gOrvel);
}

int32_t QXFrameTest::Run()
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
