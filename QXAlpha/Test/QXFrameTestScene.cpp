/*
 * Sets up a world and a camera, publishes them through g_pWorld and g_pCamera, and hangs one frame
 * under the global window system. Init must run before Render, which uses both without a test.
 * Process drives the window system's whole tree and the frame with it.
 */
#include "QXAlpha/Test/QXFrameTestScene.h"

#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "platform/pivrel/Exception.h"

QXFrameTestScene::QXFrameTestScene(QXJob* a_pJob) : QXDealer(a_pJob, nullptr, -1), m_pFrame(nullptr)
{
    ClearFinished();
}

QXFrameTestScene::~QXFrameTestScene()
{
    // Null when Init never ran, which delete accepts.
    delete m_pFrame;
    // Cleared only while the global still names this scene's object, so a successor's world or
    // camera stays in place.
    if (g_pWorld == m_pWorld.get())
        g_pWorld = nullptr;
    if (g_pCamera == m_pCamera.get())
        g_pCamera = nullptr;
}

void QXFrameTestScene::Init(int32_t a_nScreen)
{
    ASSERT(g_pWindowSystem != NULL);
    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    g_pWorld = m_pWorld.get();
    m_pCamera = std::make_unique<QXCamera>(nullptr);
    m_pCamera->Init();
    m_pCamera->Set(0.0f, -600.0f, 100.0f, 0.0f, 1.0f, -0.3f, 120.0f);
    m_pCamera->SetTarget(0.0f, 0.0f, 0.0f);
    g_pCamera = m_pCamera.get();
    m_pFrame = new QXFrame(0, 0, a_nScreen, g_pWindowSystem, QXOID_FRAME_TEST);
    m_pFrame->TransformTree();
}

void QXFrameTestScene::Process()
{
    QXDealer::Process();
    g_pWindowSystem->ProcessTree();
}

void QXFrameTestScene::Render()
{
    ASSERT(gOrvel != NULL);
    m_pWorld->Apply();
    m_pCamera->Apply();
    gOrvel->orvLoadIdentity();
}
