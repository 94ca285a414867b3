/*
 * Steps the title through logo, opening, menu and leaving, one state at a time. Init picks the
 * first state; from then on Process reads input, lets the menu and window system react, and
 * continues in UpdateMovie while a movie pauses the scene or in ProcessState otherwise. The menu
 * writes the same state when a choice is made, and ProcessState completes the change once the
 * curtain is done. The curtain, back board and version label hang in the menu's tree, while a
 * movie hangs in the window system's and is deleted by the scene.
 */
#include "QXAlpha/Title/QXTitleScene.h"

#include <cstdio>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/Text/QXFontSystem.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Title/QXTitleMenu.h"
#include "platform/pivrel/Exception.h"

namespace {

// The game constants the title reads.
constexpr int32_t kMusicVolumeValue = 39;
constexpr int32_t kVoiceVolumeValue = 40;
constexpr int32_t kEffectVolumeValue = 41;
constexpr int32_t kVersionValue = 42;      // the version times 100
constexpr int32_t kRevisionValue = 29;     // 1 for the letter a, 2 for b, ...; 0 none
constexpr int32_t kMenuFadeInFrames = 50;  // after a movie or a return to the title

// The user's volume of one kind, or the game's default when the user has none yet; in force now.
template <class Get, class SetUser, class SetCurrent>
void ApplyVolume(Get a_Get, SetUser a_SetUser, SetCurrent a_SetCurrent, int32_t a_nDefaultKey)
{
    // A negative volume means none was chosen. The default is stored as the user's volume and then
    // read back, so both cases put the stored value in force.
    if (a_Get() < 0)
        a_SetUser(g_pDM->GetValue(a_nDefaultKey));
    a_SetCurrent(a_Get());
}

void ApplyVolumes()
{
    ASSERT(g_pSoundSystem != NULL);
    QXSoundSystem& rSound = *g_pSoundSystem;
    ApplyVolume([&] { return rSound.GetBgmVolume(); }, [&](int32_t v) { rSound.SetBgmVolume(v); },
                [&](int32_t v) { rSound.SetBgmCurrent(v); }, kMusicVolumeValue);
    ApplyVolume([&] { return rSound.GetVoiceVolume(); }, [&](int32_t v) { rSound.SetVoiceVolume(v); },
                [&](int32_t v) { rSound.SetVoiceCurrent(v); }, kVoiceVolumeValue);
    ApplyVolume([&] { return rSound.GetEffectVolume(); }, [&](int32_t v) { rSound.SetEffectVolume(v); },
                [&](int32_t v) { rSound.SetEffectCurrent(v); }, kEffectVolumeValue);
    rSound.SetMasterVolume(rSound.GetMaxVolume());
}

}  // namespace

QXTitleLayout GetTitleLayout()
{
    QXTitleLayout layout;
    // A screen 640 wide gets the 640 x 480 layout, one 800 wide the 800 x 600 layout; the back
    // board, buttons and label all take their places from this choice.
    layout.bWide = g_CreateInfo.m_nWidth >= 700;
    layout.nWidth = layout.bWide ? 800 : 640;
    layout.nHeight = layout.bWide ? 600 : 480;
    layout.Origin = GetCentredOffset(layout.nWidth, layout.nHeight);
    return layout;
}

QXTitleScene::QXTitleScene(QXJob* a_pJob)
    : QXDealer(a_pJob, nullptr, -1),
      m_pBackBoard(nullptr),
      m_pFadeIn(nullptr),
      m_pVersion(nullptr),
      m_pLogo(nullptr),
      m_pOpening(nullptr),
      m_bSkip(0),
      m_nState(QXTS_START_LOGO)
{
    ClearFinished();
    m_pMenu = std::make_unique<QXTitleMenu>(this);
    m_pMenu->Create();
    m_pMenu->Enable();
    m_pMenu->TransformTree();
    m_pMenu->CreateSlotList();
    SetHideCount(-1);
}

QXTitleScene::~QXTitleScene()
{
    // Still set when the window closes during a movie; otherwise null, where delete does nothing.
    delete m_pLogo;
    delete m_pOpening;
    // Each global is cleared only if it still names this scene's object, so that a view installed
    // by another owner is left alone.
    if (g_pWorld == m_pWorld.get())
        g_pWorld = nullptr;
    if (g_pCamera == m_pCamera.get())
        g_pCamera = nullptr;
    if (g_pLight == m_pLight.get())
        g_pLight = nullptr;
    // The back board, the label and the curtain belong to the menu's tree and go with it.
    m_pMenu.reset();
}

void QXTitleScene::Init(int32_t a_nValue, int32_t /*a_nValue2*/)
{
    ShowMouseCursor();
    ApplyVolumes();
    CreateView();
    m_pRoot = std::make_unique<QXGameObj2>(nullptr, QXOID_TITLE_ROOT);
    CreateBackBoard();

    m_pFadeIn = new QXFadeInCurtain(m_pMenu.get(), QXOID_FADE_CURTAIN);
    ASSERT(m_pFadeIn != NULL);
    m_pFadeIn->SetDepthBase(-20);
    m_pFadeIn->UpdateVisualPosition();
    m_pFadeIn->Enable();
    // Parked until StartFadeIn or the menu's SetState sets the time to 0.
    m_pFadeIn->SetDisableTime(-1);

    ASSERT(g_pMM != NULL);
    g_pMM->Stop(-1);
    g_pMM->Play(0, QX_TITLE_MUSIC, 0);
    CreateVersionLabel();

    m_bSkip = 0;
    // The menu stays disabled while the movies play; UpdateMovie enables it when the opening ends.
    m_pMenu->SetDisableTimeTree(-1);
    if (a_nValue == 0) {
        m_nState = QXTS_START_LOGO;
    } else if (a_nValue == 1) {
        m_nState = QXTS_START_OPENING;
    } else {
        m_nState = QXTS_FADE_IN;
        // No movie runs on this path, so the steps that UpdateMovie takes at the end of the
        // opening are done here.
        StartFadeIn(kMenuFadeInFrames);
        RestartMusic();
        SetDisableCount(0);
        m_pMenu->SetDisableTimeTree(0);
    }
}

void QXTitleScene::CreateView()
{
    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    m_pWorld->SetLightModel(1.0f, 1.0f, 1.0f, 5.0f, 3000.0f);
    g_pWorld = m_pWorld.get();
    // The camera is given the world's address, so the world has to exist first.
    m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
    m_pCamera->Init();
    m_pCamera->Set(0.0f, -600.0f, 100.0f, 0.0f, 1.0f, -0.3f, 120.0f);
    g_pCamera = m_pCamera.get();
    m_pLight = std::make_unique<QXLight>();
    g_pLight = m_pLight.get();
}

void QXTitleScene::CreateBackBoard()
{
    const QXTitleLayout layout = GetTitleLayout();
    const int32_t nScreen = layout.bWide ? 210 : 209;
    m_pBackBoard = new QXFrame(layout.Origin.x, layout.Origin.y, nScreen, m_pMenu->GetVObject(), QXOID_TITLE_BACKBOARD);
    ASSERT(m_pBackBoard != NULL);
    m_pBackBoard->SetVisualPosition(static_cast<float>(layout.Origin.x), static_cast<float>(layout.Origin.y),
                                    m_pMenu->GetDepthAt(m_pMenu->GetLevel() + 2, -2));
    m_pBackBoard->TransformTree();
}

void QXTitleScene::CreateVersionLabel()
{
    QXFontSystem* const pFonts = g_pOM->GetFontSystem();
    // The colour is a setting of the shared font system. It stays in place until the label is
    // built and transformed, then goes back to white so that later text is not tinted.
    pFonts->SetColor(169, 146, 109);
    const int32_t nRevision = g_pDM->GetValue(kRevisionValue);
    char szSuffix[2] = {};
    // 1 gives 97, the letter a. A version value of 105 with revision 2 reads "v1.05b"; with
    // revision 0 the suffix stays empty and it reads "v1.05".
    if (nRevision > 0)
        szSuffix[0] = static_cast<char>(96 + nRevision);
    char szText[32];
    std::snprintf(szText, sizeof(szText), "v%.2f%s", g_pDM->GetValue(kVersionValue) / 100.0, szSuffix);
    auto* pNumber = new QXVFont2Obj(szText, m_pMenu->GetVObject(), QXOID_TITLE_VERSION);
    ASSERT(pNumber != NULL);
    // At the bottom-right corner of the layout, on the board.
    const QXTitleLayout layout = GetTitleLayout();
    // In the 640 x 480 layout this is 588 across and 460 down from the origin.
    pNumber->SetPosition(static_cast<float>(layout.Origin.x + layout.nWidth - 52),
                         static_cast<float>(layout.Origin.y + layout.nHeight - 20), 0.0f);
    pNumber->TransformTree();
    m_pVersion = pNumber;
    pFonts->SetColor(255, 255, 255);
}

void QXTitleScene::StartFadeIn(int32_t a_nFrames)
{
    // The curtain is started before its disable time is lifted, so it begins running with the new
    // colours and length.
    m_pFadeIn->Start(3, 0, QX_TITLE_CURTAIN_COLORS, a_nFrames, 0);
    m_pFadeIn->SetDisableTime(0);
}

void QXTitleScene::RestartMusic()
{
    ASSERT(g_pMM != NULL);
    g_pMM->Stop(-1);
    g_pMM->Play(0, QX_TITLE_MUSIC, 0);
}

QXVMov2Obj* QXTitleScene::StartMovie(int32_t a_nMovie)
{
    // Placed under the window system, whose tree Process runs even while the scene is paused, so
    // the movie keeps advancing.
    auto* pMovie = new QXVMov2Obj(0, 100, 0, 100, a_nMovie, 0, g_pWindowSystem, QXOID_MOVIE);
    pMovie->SetPosition(0.0f, 0.0f, -2.0f);
    pMovie->TransformTree();
    // Pauses the scene, which sends Process to UpdateMovie. The caller must then set the matching
    // movie state, as UpdateMovie acts on no other.
    SetDisableCount(-1);
    pMovie->Play();
    return pMovie;
}

void QXTitleScene::Process()
{
    QXDealer::Process();
    UpdateInput();
    // Kept as a flag until a movie ends, so a press is not lost if it comes before the movie is
    // looked at.
    if (IsKeyPressed(VK_ESCAPE))
        m_bSkip = 1;
    // Input goes out before the state step, so a choice made in the menu is already the current
    // state when ProcessState runs in this tick.
    m_pMenu->DispatchKeys();
    m_pMenu->DispatchMouse();
    g_pWindowSystem->ProcessTree();
    if (IsPaused()) {
        UpdateMovie();
        return;
    }
    m_pRoot->ProcessTree();
    ProcessState();
}

void QXTitleScene::UpdateMovie()
{
    if (m_nState == QXTS_LOGO) {
        ASSERT(m_pLogo != NULL);
        if (m_pLogo->IsFinished() || m_bSkip) {
            m_pLogo->Stop();
            delete m_pLogo;
            m_pLogo = nullptr;
            // Lifting the pause lets the next tick reach ProcessState, which starts the opening.
            SetDisableCount(0);
            m_nState = QXTS_START_OPENING;
            // Cleared so that the press that skipped the logo does not skip the opening as well.
            m_bSkip = 0;
        }
    } else if (m_nState == QXTS_OPENING) {
        ASSERT(m_pOpening != NULL);
        if (m_pOpening->IsFinished() || m_bSkip) {
            m_pOpening->Stop();
            delete m_pOpening;
            m_pOpening = nullptr;
            SetDisableCount(0);
            m_nState = QXTS_FADE_IN;
            ShowMouseCursor();
            m_bSkip = 0;
            // The music was already started in Init; starting it again lets it begin together with
            // the menu.
            RestartMusic();
            m_pMenu->SetDisableTimeTree(0);
            StartFadeIn(kMenuFadeInFrames);
        }
    }
}

void QXTitleScene::ProcessState()
{
    switch (m_nState) {
    case QXTS_START_LOGO:
        m_pLogo = StartMovie(QX_TITLE_LOGO_MOVIE);
        ASSERT(m_pLogo != NULL);
        // Set in the same tick as the movie's start, so that a second movie is not created on the
        // next one.
        m_nState = QXTS_LOGO;
        break;
    case QXTS_START_OPENING:
        m_pOpening = StartMovie(QX_TITLE_OPENING_MOVIE);
        ASSERT(m_pOpening != NULL);
        m_nState = QXTS_OPENING;
        break;
    case QXTS_FADE_IN:
        if (m_pFadeIn->IsDone()) {
            m_pFadeIn->SetDisableTime(-1);
            // From this state on, the menu's OnReceive accepts clicks.
            m_nState = QXTS_IDLE;
        }
        break;
    case QXTS_NEW_GAME:
    case QXTS_LEAVE_FADE:
        if (m_pFadeIn->IsDone()) {
            m_pFadeIn->SetDisableTime(-1);
            // Finishing takes one more tick, in the QXTS_LEAVE case; the cursor and the menu are
            // hidden before that.
            m_nState = QXTS_LEAVE;
            HideMouseCursor();
            m_pMenu->SetHideTimeTree(-1);
        }
        break;
    case QXTS_SLOT_FADE:
        if (m_pFadeIn->IsDone()) {
            m_pFadeIn->SetDisableTime(-1);
            m_nState = QXTS_SLOT_LIST;
            // The list opens only after the curtain is done, and opening it reads every slot's
            // file again.
            m_pMenu->OpenSlotList();
        }
        break;
    case QXTS_LEAVE:
        // Ends the loop in QXTitle::Run, which tests the flag before each frame.
        m_bFinished = 1;
        // Needed here too, because accepting a save in the confirm window enters this state
        // directly, without the fade case that hides the cursor.
        HideMouseCursor();
        break;
    default:
        break;
    }
}

void QXTitleScene::Render()
{
    if (IsHidden())
        return;
    ASSERT(gOrvel != NULL);
    gOrvel->orvLoadIdentity();
    // Draws the scene's own root; the menu, curtain and movies are drawn with the window system's
    // tree in the title's second pass.
    m_pRoot->RenderTree();
}
