/*
 * Builds a collision tree file from a numbered text scene, then shows the window system's tree
 * over a world and camera of its own. Init sets the view globals first and builds and saves the
 * tree within the same call, so the file is written before the first frame. Process and Render
 * then drive the shared window system, and the destructor clears the view globals it set.
 */
#include "QXAlpha/Test/QXUITestScene.h"

#include <cstdio>
#include <numbers>

#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Debug.h"

namespace {

constexpr float kAngleStep = 0.08f;

}  // namespace

QXUITestScene::QXUITestScene(QXJob* a_pJob) : QXDealer(a_pJob, nullptr, -1), m_fAngle(0.0f)
{
    ClearFinished();
}

QXUITestScene::~QXUITestScene()
{
    // Cleared only while they still name this scene's objects, as another owner may have replaced
    // them. The members are destroyed after this body, so the comparison still holds.
    if (g_pWorld == m_pWorld.get())
        g_pWorld = nullptr;
    if (g_pCamera == m_pCamera.get())
        g_pCamera = nullptr;
}

void QXUITestScene::Init(int32_t a_nScene)
{
    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    g_pWorld = m_pWorld.get();
    m_pCamera = std::make_unique<QXCamera>(nullptr);
    m_pCamera->Init();
    m_pCamera->Set(0.0f, -300.0f, 0.0f, 0.0f, 1.0f, 0.0f, 300.0f);
    g_pCamera = m_pCamera.get();
    // World and camera already stand here, because Render uses both without a check.
    if (a_nScene < 0) {
        OutputDebugString(
            "The BSP build test needs the number of its text scene: /file:<n> reads "
            "MAXScene\\<n>.orv.\n");
        SetFinished();
        return;
    }
    BuildTree(a_nScene);
}

void QXUITestScene::BuildTree(int32_t a_nScene)
{
    ASSERT(gOrvel != NULL);
    char szPath[32];
    std::snprintf(szPath, sizeof(szPath), QX_UITEST_SCENE_FORMAT, a_nScene);
    auto pTree = std::make_unique<QXBSPTree>(gOrvel);
    pTree->m_fSplitterPercent = QX_UITEST_SPLITTER_PERCENT;
    try {
        pTree->BuildFromScene(szPath);
        pTree->Save(QX_UITEST_GID);
    } catch (...) {
        pTree->Release();
        throw;
    }
    pTree->Release();
}

void QXUITestScene::Process()
{
    QXDealer::Process();
    g_pWindowSystem->ProcessTree();
    // In radians: 79 steps of 0.08 reach 6.32, past 2 pi, so the next call restarts from 0 and
    // leaves 0.08.
    if (m_fAngle > 2.0f * std::numbers::pi_v<float>)
        m_fAngle = 0.0f;
    m_fAngle += kAngleStep;
}

void QXUITestScene::Render()
{
    m_pWorld->Apply();
    m_pCamera->Apply();
    g_pWindowSystem->RenderTree();
}

int QXUITestScene::OnReceive(QXGameObj2* /*a_pFrom*/, int /*a_nCode*/, QXMsgArg /*a_nA*/, QXMsgArg /*a_nB*/)
{
    return 0;
}
