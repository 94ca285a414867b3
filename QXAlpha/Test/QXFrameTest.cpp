/*
 * Draws one viewer frame: the job manager's update runs before any drawing, so the frame shows the
 * new state, and the interface tree comes after the scene's.
 */
#include "QXAlpha/Test/QXFrameTest.h"

#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVEL.h"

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
