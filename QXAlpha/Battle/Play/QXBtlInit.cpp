// The battle controller's set-up and release, its tick, drawing and messages.
#include <algorithm>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Events/QXBtlEvent.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/UI/QXWindow.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXVBgrObj.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Text.h"
#include "platform/win32/Win32Time.h"

namespace {

constexpr int QXOID_REMOTE = 9;
constexpr int QXOID_LEVEL = 27;
constexpr int QXOID_ENVIRONMENT = 17;
constexpr int32_t kDecorKind = 338;
constexpr int32_t kObjDecor = 1;  // stage objects of this kind are decoration
constexpr uint32_t kBattleTick = 33;

// What the battle keeps loaded for its whole length, hidden, so that the pictures, models and
// sprites its effects, marks and ranges show are never read in the middle of a fight.
constexpr int kResidentBgrKind = 332;
// These kinds only label the objects; the numbers in the lists below choose what is loaded.
constexpr int kResidentObs3Kind = 338;
constexpr int kResidentObs2Kind = 335;
constexpr int32_t kResidentBgr = 44;
constexpr int32_t kResidentModels[] = {331, 335, 337, 338, 350};
constexpr int32_t kResidentSprites[] = {194, 195, 218, 220, 221, 219, 222, 223, 231, 225, 227, 229, 228, 230, 231};

// The resident pictures, models and sprites under the holder, each hidden at once.
void CreateResidentVisuals(QXGameObj2* a_pHolder)
{
    // No pointer to these objects is kept: the holder passed in is the only link to them, so it
    // has to stand for as long as they should stay loaded.
    auto* pBgr = new QXVBgrObj(kResidentBgr, a_pHolder, kResidentBgrKind);
    ASSERT(pBgr != NULL);
    pBgr->SetHideTime(-1);
    for (const int32_t nModel : kResidentModels) {
        auto* pObs3 = new QXVObs3Obj(nModel, 0, a_pHolder, kResidentObs3Kind);
        ASSERT(pObs3 != NULL);
        pObs3->SetHideTime(-1);
    }
    for (const int32_t nSprite : kResidentSprites) {
        auto* pObs2 = new QXVObs2Obj(nSprite, 0, a_pHolder, kResidentObs2Kind);
        ASSERT(pObs2 != NULL);
        pObs2->SetHideTime(-1);
    }
}

}  // namespace

// Builds the battle in the order its parts lean on each other: stage data, view, menu, level,
// actors, then cameras and curtains. A null a_pParam starts the battle from the stage alone, with
// no monster group.
void QXBtlDealer::Initialize(int32_t a_nStage, const QXBattleParam* a_pParam)
{
    QXApplyDefaultVolumes();

    m_pRemote = std::make_unique<QXGameObj2>(nullptr, QXOID_REMOTE);
    // The event object comes before the stage is loaded because LoadField is handed it together
    // with m_BtlInfo.
    m_pEvent = new QXBtlEvent(this, nullptr, QXOID_BTLEVENT);
    m_pEvent->Create(2000, 150, 10);
    QXFldCommon::LoadField(a_nStage, &m_BtlInfo, m_pEvent);
    // The stored copy is zeroed when there are no parameters, and zero is not the "none" value of
    // MapID or nMonsterGroup, which is -1. Code that must tell the two cases apart, such as
    // CreateActors, is therefore given the pointer and not this copy.
    m_BtlCallParam = a_pParam != nullptr ? *a_pParam : QXBattleParam{0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}};
    g_pDM->CopyParty(&m_PartyData);

    m_pCurActor = nullptr;
    m_nEventDepth = 0;
    m_bFinished = 0;
    m_AffectList.clear();

    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    // The renderer keeps its light-model colour from one mode to the next: without the stage's own
    // a battle lights its characters with what the field left, or with the renderer's dim default
    // when it is the first job (the test battle). The view keeps its own distances.
    m_pWorld->SetLightModel(m_BtlInfo.Ambient, static_cast<float>(m_pWorld->GetNear()),
                            static_cast<float>(m_pWorld->GetFar()));
    // The globals only borrow these objects; the unique_ptr members own them, and Terminate clears
    // the globals.
    g_pWorld = m_pWorld.get();
    m_pLight = std::make_unique<QXLight>();
    g_pLight = m_pLight.get();
    m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
    m_pCamera->Init();
    m_pCamera->Set(0, -600, 100, 0, 1, -0.3f, 120);
    g_pCamera = m_pCamera.get();

    m_pMainWnd = new QXBtlMenu(this, this, g_pWindowSystem, QXBM_MAIN);
    m_pMainWnd->Create();
    SetCommandMenu(m_pMainWnd);
    m_pObserver = std::make_unique<QXObserver>();
    m_pEnvironmentObj = new QXRuleObject(this, QXOID_ENVIRONMENT);
    if (m_BtlInfo.MusicID != -1)
        g_pMM->Play(0, m_BtlInfo.MusicID, 0);

    // The caller's map replaces the stage's level unless it is -1: with LevelID 3, a MapID of 7
    // loads level 7, while -1 or a null a_pParam keeps level 3.
    int32_t nLevel = m_BtlInfo.LevelID;
    if (a_pParam != nullptr) {
        m_BtlType = 1;
        if (a_pParam->MapID != -1)
            nLevel = a_pParam->MapID;
    } else {
        m_BtlType = 2;
    }
    // The level must exist before CreateActors, which passes m_pLevel to every character. It hangs
    // below m_pRemote, so this pointer is never deleted by itself.
    m_pLevel = new QXBLevel(nLevel, this, m_pRemote.get(), QXOID_LEVEL);
    CreateActors(a_pParam);

    for (int32_t i = 0; i < m_BtlInfo.nLight; ++i)
        m_pLight->AddLight(m_BtlInfo.pLight[i]);
    for (int32_t i = 0; i < m_BtlInfo.nObj; ++i) {
        const QXFldObjInfo& rObj = m_BtlInfo.pObj[i];
        if (rObj.Kind == kObjDecor)
            m_pLevel->AddDecor(kDecorKind, rObj.ID, rObj.FileID, 0, -1, rObj.Pos, rObj.Rot);
    }
    QXCreateStageCCTVs(m_pObserver.get(), m_BtlInfo);
    // A stage without cameras still gets one that follows, made with all eight corners at the
    // origin, and a warning tells that it was added.
    if (m_BtlInfo.nCCTV == 0) {
        QXCCTVInfo follow;
        follow.nSpeedLevel = 15;
        follow.fKeepDistance = 100.0f;
        const ORVVector3 corners[8] = {};
        m_pObserver->CreateCCTV(follow, corners);
        // Game texts are code page 949, as the box shows them.
        ErrorWarning("%s", Utf8ToCp949("Follow Camera가 설치되지 않아 임의로 한대 설치하였습니다.").c_str());
    }
    m_pEvent->StartTimer(0);

    const QXEventCurtains curtains = QXCreateEventCurtains(m_pMainWnd);
    m_pFadeIn = curtains.pFadeIn;
    m_pFadeOut = curtains.pFadeOut;
    m_pFadeInCurtain = curtains.pFadeInCurtain;
    m_pFadeOutCurtain = curtains.pFadeOutCurtain;

    // This only records the state; the first actor is looked for on a later tick, when m_nCurActor
    // and m_nRound below are already 0. The search then starts at slot 1, and as 0 divides evenly
    // by any m_WTP, each living actor gets a turn in round 0. An m_WTP of 3 brings the next ones
    // in rounds 3 and 6.
    SetState(QXBS_NEXT_ACTOR);
    CreateResidentVisuals(m_pEnvironmentObj->GetVObject());
    m_nCurActor = 0;
    m_nRound = 0;
    // A density of 39 is still accepted; 40 raises before any fog is applied.
    if (m_BtlInfo.FogDensity >= 40)
        RaiseAssertionFailedException("m_BtlInfo.FogDensity >= 0 && m_BtlInfo.FogDensity < 40", __FILE__, __LINE__);
    QXApplyStageFog(m_BtlInfo);
    m_bDefeatEnemies = 0;

    ShowMouseCursor();
    UpdateStatusPanel();
    ClearRunelBonus();
    m_dwPlayStart = timeGetTime();
}

// Releases what Initialize built, users before the things they use, and nulls the raw pointers on
// the way because later steps and the getters test them.
void QXBtlDealer::Terminate()
{
    // An ending script cut short lets go of whatever objects it made so far.
    delete m_pAffect;
    // The list holds plain pointers that are dropped here, not deleted.
    m_pAffect = nullptr;
    m_AffectList.clear();
    QXFldCommon::FreeField(&m_BtlInfo);
    // A range area's marker hangs below its holder, which may be an actor: the areas go before
    // the actors do.
    if (m_pLevel != nullptr)
        m_pLevel->ClearRanges();
    // The characters were given the level's pointer, so they go while the level, which falls with
    // m_pRemote further down, still stands.
    DeleteActors();
    // The fades and the bonus window go with the battle menu, their parent.
    SetCommandMenu(nullptr);
    m_pGetRunelInfo = nullptr;
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    m_pFadeIn = m_pFadeInCurtain = nullptr;
    m_pFadeOut = m_pFadeOutCurtain = nullptr;
    if (m_pEvent != nullptr) {
        m_pEvent->Destroy();
        delete m_pEvent;
        m_pEvent = nullptr;
    }
    // The camera and world globals are cleared only while they still point at this battle's
    // objects; if another mode has put in its own, that one stays.
    if (g_pCamera == m_pCamera.get())
        g_pCamera = nullptr;
    if (g_pWorld == m_pWorld.get())
        g_pWorld = nullptr;
    // The camera was built on the world's pointer and therefore goes first.
    m_pCamera.reset();
    m_pWorld.reset();
    if (m_pLight != nullptr) {
        m_pLight->RemoveAll();
        m_pLight.reset();
        g_pLight = nullptr;
    }
    m_pObserver.reset();
    // The resident pictures, models and sprites were created under this object's visual.
    delete m_pEnvironmentObj;
    m_pEnvironmentObj = nullptr;
    // The level and its decoration go with the scene root.
    m_pRemote.reset();
    m_pLevel = nullptr;
    if (g_pMM->IsUsed(0))
        g_pMM->Stop(0);
}

// Input and windows run before the scene, so a command given this tick is already there when
// UpdateState asks for it. They also run while the scene is paused.
void QXBtlDealer::Process()
{
    QXDealer::Process();
    UpdateInput();
    if (m_pMainWnd != nullptr) {
        m_pMainWnd->DispatchKeys();
        m_pMainWnd->DispatchMouse();
    }
    g_pWindowSystem->ProcessTree();
    ProcessScene();
}

void QXBtlDealer::ProcessScene()
{
    // During a pause only the held movie is processed; the observer, the scene tree and the state
    // machine all stand still.
    if (IsPaused()) {
        m_MovieHold.ProcessHeld();
        return;
    }
    if (m_pObserver != nullptr)
        m_pObserver->Process();
    // The state machine steps last, so it judges the scene as this tick's processing left it.
    m_pRemote->ProcessTree();
    UpdateState();
}

QXGameObj2* QXBtlDealer::GetMovieLayer()
{
    QXWindow* pWnd = GetEventWindow();
    return pWnd != nullptr ? pWnd->GetVObject() : nullptr;
}

float QXBtlDealer::GetOverlayDepth()
{
    ASSERT(m_pMainWnd != NULL);
    return m_pMainWnd->GetDepthAt(-4, -20);
}

// Holds the battle with a disable count of -1, which does not run out by itself: EndMovie has to
// follow with the script that m_MovieHold expects.
void QXBtlDealer::BeginMovie(QXBtlAffect* a_pAffect)
{
    m_MovieHold.Begin(a_pAffect);
    SetDisableCount(-1);
    HideMouseCursor();
}

void QXBtlDealer::EndMovie(QXBtlAffect* a_pAffect)
{
    // Unless the hold accepts this script's end, nothing is restored and the battle stays held.
    // The job is also put back on the battle's own 33 interval here.
    if (m_MovieHold.End(a_pAffect)) {
        if (m_pJob != nullptr)
            g_JobManager.SetInterval(kBattleTick, m_pJob);
        SetDisableCount(0);
        ShowMouseCursor();
    }
}

void QXBtlDealer::Render()
{
    if (!IsHidden() && m_pRemote != nullptr)
        m_pRemote->RenderTree();
}

// Routes a message by the mode the menu is in at that moment, so the same key can steer an actor,
// confirm a command or close the result. Messages from senders other than the main menu, and modes
// without a handler, answer 0.
int QXBtlDealer::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_pFrom == nullptr || a_pFrom->m_ID != QXBM_MAIN)
        return 0;
    switch (GetMenuMode()) {
    case QXBMM_INPUT:
        return OnKey(a_pFrom, a_nCode, a_nA, a_nB);
    case QXBMM_CONFIRM:
        return OnCommand(a_pFrom, a_nCode, a_nA, a_nB);
    case QXBMM_ABILITY:
        return OnAbilityChoice(a_pFrom, a_nCode, a_nA, a_nB);
    case QXBMM_RESULT:
        return OnResultInput(a_pFrom, a_nCode, a_nA, a_nB);
    default:
        return 0;
    }
}

QXWindow* QXBtlDealer::GetMainWnd() const
{
    return m_pMainWnd;
}

QXWindow* QXBtlDealer::GetEventWindow() const
{
    // Without an event menu the main window stands in for it; without a main window the result is
    // null, which GetMovieLayer checks.
    return m_pMainWnd != nullptr && m_pMainWnd->m_pEventMenu != nullptr ? m_pMainWnd->m_pEventMenu : m_pMainWnd;
}

void QXBtlDealer::SetMenuMode(int32_t a_nMode)
{
    // The mode is kept here as well as in the window, so that GetMenuMode has an answer before the
    // menu exists and after it is deleted.
    m_nMenuMode = a_nMode;
    if (m_pMainWnd != nullptr)
        m_pMainWnd->SetMode(a_nMode);
}

int32_t QXBtlDealer::GetMenuMode() const
{
    // The window's own mode wins over the stored one while there is a window.
    return m_pMainWnd != nullptr ? m_pMainWnd->GetMode() : m_nMenuMode;
}

// Takes the script off the list without deleting it; one that is not listed is ignored.
void QXBtlDealer::RemoveAffect(QXBtlAffect* a_pAffect)
{
    const auto it = std::find(m_AffectList.begin(), m_AffectList.end(), a_pAffect);
    if (it != m_AffectList.end())
        m_AffectList.erase(it);
}

// Done means no longer listed, so a script that was never added also answers 1.
int32_t QXBtlDealer::IsAffectDone(QXBtlAffect* a_pAffect)
{
    return std::find(m_AffectList.begin(), m_AffectList.end(), a_pAffect) == m_AffectList.end() ? 1 : 0;
}
