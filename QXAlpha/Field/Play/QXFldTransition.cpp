// The field dealer's encounter transition (mode 4): a banner with a fade, or the view's swing,
// then the battle start.
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Transitions/QXViewTransition.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// Mode ticks of the two paths: the banner from 1, the view transition from 1001.
constexpr int32_t kBannerStart = 1;
constexpr int32_t kBannerEnd = 61;
constexpr int32_t kBannerFade = 31;
constexpr int32_t kTransitionStart = 1001;
// The banner's screens for screens narrower than 700 pixels and for wider ones.
constexpr int32_t kBannerScreenSmall = 143;
constexpr int32_t kBannerScreen = 144;
constexpr int QXOID_EVENT_PICTURE = 45;

}  // namespace

QXFrame* QXFldDealer::ReplaceEventPicture(int32_t a_nScreen)
{
    DeleteEventPicture();
    auto* pFrame = new QXFrame(0, 0, a_nScreen, g_pWindowSystem, QXOID_EVENT_PICTURE);
    ASSERT(pFrame != NULL);
    pFrame->SetVisualPosition(0, 0, EventMenuDepth(1));
    pFrame->TransformTree();
    m_pEventPicture = pFrame;
    return pFrame;
}

void QXFldDealer::RunCurtain(QXFadeCurtain* a_pCurtain)
{
    a_pCurtain->SetDisableTime(0);
    a_pCurtain->SetPauseTime(0);
    a_pCurtain->SetHideTime(0);
}

void QXFldDealer::DeleteEventPicture()
{
    delete m_pEventPicture;
    m_pEventPicture = nullptr;
}

void QXFldDealer::ProcessEncounterTransition()
{
    if (m_nModeTick == 0)
        m_nModeTick = Rand() % 2 == 0 ? kBannerStart : kTransitionStart;

    if (m_nModeTick < kTransitionStart) {
        ProcessEncounterBanner();
        if (m_nModeTick > kBannerEnd) {
            SetMode(3);
            HideMouseCursor();
        }
        return;
    }
    if (m_nModeTick == kTransitionStart) {
        // No input while the view swings, as under the banner: the encounter must reach its battle.
        m_pMainWnd->SetMenuMode(QXFMM_NONE);
        g_pMM->Stop(0);
        g_pMM->Stop(1);
        m_pEncounterTrasition = new QXViewTransition(g_pWindowSystem, QXOID_ENCOUNTER_TRANSITION);
        m_pEncounterTrasition->Start();
        m_pEncounterTrasition->SetDisableTime(0);
        ++m_nModeTick;
        return;
    }
    ASSERT(m_pEncounterTrasition != NULL);
    if (m_pEncounterTrasition->IsDone()) {
        delete m_pEncounterTrasition;
        m_pEncounterTrasition = nullptr;
        SetMode(3);
        HideMouseCursor();
    }
}

void QXFldDealer::ProcessEncounterBanner()
{
    if (m_nModeTick == kBannerStart) {
        m_pMainWnd->SetMenuMode(QXFMM_NONE);
        const int32_t nScreen = g_CreateInfo.m_nWidth < 700 ? kBannerScreenSmall : kBannerScreen;
        ReplaceEventPicture(nScreen)->PlayDecorationSounds();
        g_pMM->Stop(0);
        g_pMM->Stop(1);
    } else if (m_nModeTick == kBannerFade) {
        m_pFadeOut->Start(3, 100, 8, 30, 0);
        RunCurtain(m_pFadeOut);
    }
    ++m_nModeTick;
}
