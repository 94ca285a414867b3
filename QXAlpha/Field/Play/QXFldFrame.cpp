// The field dealer's tick and drawing.
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"

// Each tick passes input and window messages first, then the window tree, and only then the field,
// so ProcessMode's handlers act on this tick's keys. ProcessMode picks the handler by m_nMode;
// Render draws separately and changes no mode.
void QXFldDealer::Process()
{
    QXDealer::Process();
    UpdateInput();
    m_pMainWnd->DispatchKeys();
    m_pMainWnd->DispatchMouse();
    // Must follow the two dispatch calls: it keeps a talk request they may have set, which
    // ShowNpcTalk hands back when ProcessPlay reaches Interact.
    HideNpcTalkUnlessKept();
    g_pWindowSystem->ProcessTree();
    // The encounter transition runs alone: the field stands still behind it.
    if (m_nMode == 4) {
        ProcessMode();
        return;
    }
    if (IsPaused()) {
        m_pEvent->ProcessTree();
        return;
    }
    ProcessSounds();
    m_pObserver->Process();
    m_pRemote->ProcessTree();
    m_pEvent->TickTimers();
    ProcessMode();
}

void QXFldDealer::ProcessMode()
{
    switch (m_nMode) {
    case 2:
        ProcessPlay();
        break;
    case 3:
        StartBattle();
        break;
    case 4:
        ProcessEncounterTransition();
        break;
    case 5:
        ProcessMenu();
        break;
    default:
        break;
    }
}

void QXFldDealer::Render()
{
    if (IsHidden())
        return;
    m_pRemote->RenderTree();
    if (m_nMode == 7 && m_bLoadingFrame != 0)
        ShowLoadingFrame();
}
