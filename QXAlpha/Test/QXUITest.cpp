#include "QXAlpha/Test/QXUITest.h"

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "orvel/Renderer/ORVEL.h"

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
