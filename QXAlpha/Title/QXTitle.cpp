/*
 * Runs the title scene in a loop of draw, present and message pump until the scene finishes or the
 * window closes. The scene exists from Init to End, and Tick, DrawFrame and Run assert that it
 * does. Ticks reach it from inside DrawFrame, through the job manager's Update, so a state change
 * shows in the frame drawn right after. Each frame goes out in two passes, first the scene's queue
 * and then the interface's.
 */
#include "QXAlpha/Title/QXTitle.h"

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Title/QXTitleScene.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

QXTitle::QXTitle() = default;

QXTitle::~QXTitle() = default;

void QXTitle::ReloadData()
{
    ASSERT(g_pDM != NULL);
    ASSERT(g_pEvent != NULL);
    // The old tables and characters are freed before the new ones are loaded, so pointers into
    // them do not outlive this call.
    g_pDM->FreeTargetTable();
    g_pDM->FreeAbilityTable();
    g_pDM->FreeItemTable();
    g_pDM->FreeValueTable();
    g_pDM->FreeParticleTable();
    g_pDM->FreeSingiTable();
    g_pDM->FreeCharacters();
    g_pDM->LoadCharData(0);
    LoadGameData();
    g_pEvent->ClearSwitches();
    ASSERT(gOrvel != NULL);
    gOrvel->orvDisable(GL_FOG);
}

void QXTitle::Init(int32_t a_nValue, int32_t a_nValue2)
{
    m_pScene = std::make_unique<QXTitleScene>(this);
    m_pScene->Init(a_nValue, a_nValue2);
}

void QXTitle::End()
{
    m_pScene.reset();
}

void QXTitle::Tick()
{
    ASSERT(m_pScene != NULL);
    m_pScene->ProcessTree();
}

void QXTitle::DrawFrame()
{
    ASSERT(m_pScene != NULL);
    ASSERT(gOrvel != NULL);
    ClearScreen();
    ORVClearRender();
    g_JobManager.Update();
    m_pScene->RenderTree();
    gOrvel->orvColor3f(1, 1, 1);
    if (g_pWorld != nullptr)
        g_pWorld->Apply();
    if (g_pCamera != nullptr)
        g_pCamera->Apply();
    ORVRender(gOrvel);
    // Emptied between the passes, so that the interface pass does not draw the scene's entries a
    // second time.
    ORVClearRender();
    gOrvel->orvLoadIdentity();
    UpdateMouseCursor();
    g_pWindowSystem->RenderTree();
    gOrvel->orvColor4f(1, 1, 1, 1);
    ORVRender(gOrvel);
    m_pScene->AfterFrame();
}

int32_t QXTitle::Run()
{
    ASSERT(m_pScene != NULL);
    while (!m_pScene->IsFinished()) {
        const uint32_t dwStart = timeGetTime();
        DrawFrame();
        PresentScreen();
        if (!PumpMessages())
            break;
        // Ticks are not paced while the title runs free; only the drawing is held to a frame rate.
        const uint32_t dwSpent = timeGetTime() - dwStart;
        // A 10 ms frame sleeps 23 ms and one of 33 ms or more does not sleep; the comparison also
        // keeps the unsigned subtraction from wrapping.
        if (g_JobManager.IsUnpaced() != 0 && dwSpent < QX_TITLE_FRAME_MS)
            Sleep(QX_TITLE_FRAME_MS - dwSpent);
    }
    return 0;
}
