// The field dealer's play modes and the event locks that move the field in and out of mode 6.
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "platform/pivrel/Exception.h"

namespace {

// The look at the player in play: mode 0, priority 9, rate 10, following the player.
constexpr int32_t kPlayLookPriority = 9;
constexpr float kPlayLookRate = 10.0f;

}  // namespace

void QXFldDealer::SetMode(int32_t a_nMode)
{
    m_nMode = 0;
    m_nModeTick = 0;
    switch (a_nMode) {
    case 2:
        // The camera manager and the player exist once the field is set up; the pieces tested on
        // their own may lack them.
        if (m_pObserver != nullptr) {
            m_pObserver->ClearLooks();
            if (m_pPlayActor != nullptr) {
                ORVVector3 vOffset = m_pPlayActor->GetHeightOffset();
                m_pObserver->AddLook(0, m_pPlayActor->GetLocationPtr(), vOffset.x, vOffset.y, vOffset.z,
                                     kPlayLookPriority, kPlayLookRate, 0, 1, 0);
            }
        }
        if (m_pMainWnd != nullptr)
            m_pMainWnd->SetMenuMode(QXFMM_ADVENTURE);
        ShowCompass();
        break;
    case 6:
        if (m_pObserver != nullptr)
            m_pObserver->ClearLooks();
        if (m_pMainWnd != nullptr)
            m_pMainWnd->SetMenuMode(QXFMM_EVENT);
        HideCompass();
        break;
    case 7:
        // The cursors exist while the engine runs; the dealer's pieces run without it in tests.
        if (g_pMouseCursor != nullptr)
            HideMouseCursor();
        StorePartyData();
        break;
    case 10:
        SetHideTime(-1);
        SetPauseTime(-1);
        break;
    case 4:
        // The encounter came where the player stands: the battle takes this row, and the player
        // stands still until it starts.
        if (m_pPlayActor != nullptr) {
            m_EncounterRow = FindEncounterMap(m_pPlayActor->GetLocation());
            m_bSteering = 0;
            m_pPlayActor->Stop();
        }
        // Input stops here, not on the transition's first tick: that tick dispatches its keys and
        // mouse before the transition runs, and a right-button release there would open the menu
        // and lose the encounter.
        if (m_pMainWnd != nullptr)
            m_pMainWnd->SetMenuMode(QXFMM_NONE);
        break;
    case 1:
    case 3:
    case 5:
        break;
    default:
        ErrorWarning("Unknown Field Mode [ %d ]\n", a_nMode);
        return;
    }
    m_nMode = a_nMode;
}

void QXFldDealer::LockEvent()
{
    if (++m_nEventLock == 1) {
        SetMode(6);
        QXObs3::SetLinearBlend();
        HideCompass();
    }
}

void QXFldDealer::UnlockEvent()
{
    // An unlock without its lock must not leave the count below 0, or the next lock would not lock.
    if (m_nEventLock == 0)
        return;
    if (--m_nEventLock == 0 && m_nMode == 6) {
        SetMode(m_FldInfo.EventOnly != 0 ? 10 : 2);
        QXObs3::SetDefaultBlend();
    }
}

void QXFldDealer::ProcessMenu()
{
    ASSERT(m_pMainWnd != NULL);
    if (m_nModeTick == 0) {
        m_pMainWnd->SetMenuMode(QXFMM_SYSTEM);
        ++m_nModeTick;
        return;
    }
    if (m_pMainWnd->GetMenuMode() == QXFMM_ADVENTURE)
        SetMode(2);
}

int32_t QXFldDealer::IsFinished()
{
    if (m_nMode != 7)
        return 0;
    return --m_nExitCount <= 0 ? 1 : 0;
}
