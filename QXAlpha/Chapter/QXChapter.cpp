/*
 * Runs the chapter prototype's frame loop: each pass draws, acts on keys, samples input and
 * presents. Init has to come first, because the other steps assert the scene it makes and End
 * drops. The mode lives in the scene, so a key ends the loop by setting the mode that Run tests.
 */
#include "QXAlpha/Chapter/QXChapter.h"

#include "QXAlpha/Chapter/QXChapterScene.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXScreen.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kFieldJob = 31;

// Null for the modes without a text, none and leave; DrawFrame then skips that line.
const char* ModeText(int32_t a_nMode)
{
    switch (a_nMode) {
    case QXCM_NAVIGATION:
        return "Chapter Mode - NAVIGATION";
    case QXCM_TOWN:
        return "Chapter Mode - TOWN";
    case QXCM_SHOP:
        return "Chapter Mode - SHOP";
    default:
        return nullptr;
    }
}

}  // namespace

QXChapter::QXChapter() = default;

QXChapter::~QXChapter() = default;

void QXChapter::Init(int32_t a_nValue)
{
    m_pScene = std::make_unique<QXChapterScene>();
    m_pScene->Init(a_nValue);
}

void QXChapter::End()
{
    m_pScene.reset();
}

void QXChapter::Tick()
{
    ASSERT(m_pScene != NULL);
    m_pScene->ProcessTree();
}

void QXChapter::DrawFrame()
{
    ASSERT(m_pScene != NULL);
    ASSERT(gOrvel != NULL);
    ClearScreen();
    // Updated before the scene is drawn, so the frame shows the state after its ticks.
    g_JobManager.Update();
    m_pScene->RenderTree();
    gOrvel->BackOut(0, 0, "%4.1f", static_cast<double>(g_JobManager.GetFps(this)));
    if (const char* szMode = ModeText(m_pScene->GetMode()); szMode != nullptr)
        gOrvel->BackOut(0, 15, "%s", szMode);
    gOrvel->BackOut(0, 30, "Objects : %d", g_nObjectCount);
}

void QXChapter::HandleKeys()
{
    ASSERT(m_pScene != NULL);
    if (IsKeyPressed('1'))
        m_pScene->SetMode(QXCM_NAVIGATION);
    if (IsKeyPressed('2'))
        m_pScene->SetMode(QXCM_TOWN);
    if (IsKeyPressed('3'))
        m_pScene->SetMode(QXCM_SHOP);
    if (IsKeyPressed('0')) {
        // Naming the next job is the only difference from X, which leaves without one.
        g_JobManager.SetNextJob(kFieldJob, 0);
        m_pScene->SetMode(QXCM_LEAVE);
    }
    if (IsKeyPressed('X'))
        m_pScene->SetMode(QXCM_LEAVE);
}

int32_t QXChapter::Run()
{
    ASSERT(m_pScene != NULL);
    while (m_pScene->GetMode() != QXCM_LEAVE) {
        DrawFrame();
        // Acts on the sample taken in the pass before. A leave mode set here still lets this frame
        // be presented.
        HandleKeys();
        UpdateInput();
        PresentScreen();
        // The prototype ends with its window too, not only by its keys.
        if (!PumpMessages())
            break;
    }
    return 0;
}
