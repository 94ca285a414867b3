/*
 * Draws a mode's frame in two passes over one render queue: first the scene through world and
 * camera, then the interface on top. QXRunModeFrame puts the job update before the drawing, so the
 * picture shows the state after this frame's ticks, and calls the dealer's AfterFrame before
 * presenting.
 */
#include "QXAlpha/Engine/Startup/QXModeFrame.h"

#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVELEnums.h"

void QXDrawModeScene(QXDealer* a_pDealer)
{
    QXDrawScenePass(a_pDealer);
    QXDrawInterfacePass();
}

void QXDrawScenePass(QXDealer* a_pDealer)
{
    a_pDealer->RenderTree();
    gOrvel->orvColor3f(1, 1, 1);
    g_pWorld->Apply();
    g_pCamera->Apply();
    ORVRender(gOrvel);
}

void QXDrawInterfacePass()
{
    gOrvel->orvLoadIdentity();
    UpdateMouseCursor();
    // The queue still holds what the scene pass queued; without this the scene would be drawn a
    // second time, under the interface's matrix.
    ORVClearRender();

    // The interface is drawn without the scene's fog, which stays on for the next frame.
    ORVboolean bFog = 0;
    // The state is read first because fog may already be off, and then it must not be switched on
    // afterwards.
    gOrvel->orvGetBooleanv(GL_FOG, &bFog);
    gOrvel->orvDisable(GL_FOG);
    g_pWindowSystem->RenderTree();
    gOrvel->orvColor4f(1, 1, 1, 1);
    ORVRender(gOrvel);
    if (bFog)
        gOrvel->orvEnable(GL_FOG);
}

bool QXRunModeFrame(QXDealer* a_pDealer)
{
    ClearScreen();
    ORVClearRender();
    g_JobManager.Update();
    QXDrawModeScene(a_pDealer);
    a_pDealer->AfterFrame();
    PresentScreen();
    return PumpMessages() != 0;
}
