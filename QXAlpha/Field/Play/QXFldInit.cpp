// The field dealer's set-up: the scene, the view, the camera manager, the characters and objects,
// the music and the automatic save, in the order the field's pieces need one another.
#include <memory>
#include <utility>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVWaterPlane.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

namespace {

// Game values: the encounter rates of frequency classes 0 to 4; other classes use the fourth.
constexpr int32_t kValueRate0 = 43;
constexpr int32_t kValueRateOther = 46;
// The environment's sound kept ready for the field (positional, made once, not played).
constexpr int32_t kEnvironmentSound = 21;
constexpr int QXOID_ENVIRONMENT = 17;
constexpr int QXOID_REMOTE = 9;
constexpr int QXOID_VSND3OBJ = 345;

}  // namespace

// Needs m_pRemote and a loaded m_FldInfo. Each plane keeps a pointer into m_FldInfo.pWaterPlane,
// not a copy, so that array must stay in place while the planes live.
void QXFldDealer::CreateWaters()
{
    m_nWater = m_FldInfo.nWaterPlane;
    for (int32_t i = 0; i < m_FldInfo.nWaterPlane; ++i) {
        auto* pWater = new QXVWaterPlane(m_pRemote.get(), QXOID_WATER);
        m_WaterList.AddTail(pWater);
        pWater->m_pWaterObj = &m_FldInfo.pWaterPlane[i];
        pWater->Initialize();
    }
}

void QXFldDealer::CreateCCTVs()
{
    QXCreateStageCCTVs(m_pObserver.get(), m_FldInfo);
}

// Sets both channels from the field's record, where -1 means silence: with MusicID 12 and MusicID2
// -1, channel 0 plays 12 and channel 1 is stopped if in use.
void QXFldDealer::StartMusic()
{
    const int32_t nMusic[2] = {m_FldInfo.MusicID, m_FldInfo.MusicID2};
    for (int32_t nChannel = 0; nChannel < 2; ++nChannel) {
        if (nMusic[nChannel] != -1)
            g_pMM->Play(nChannel, nMusic[nChannel], 0);
        else if (g_pMM->IsUsed(nChannel))
            g_pMM->Stop(nChannel);
    }
}

void QXFldDealer::RestartMusic()
{
    // Music kept from the field or battle before, if it was stopped there, starts again.
    for (int32_t nChannel = 0; nChannel < 2; ++nChannel) {
        // An unused channel has nothing to start, and one already started is left alone.
        if (g_pMM->IsUsed(nChannel) && !g_pMM->IsStarted(nChannel))
            g_pMM->Start(nChannel);
    }
}

// Hangs the curtains on the event menu, so m_pMainWnd must exist by now.
void QXFldDealer::CreateCurtains()
{
    const QXEventCurtains curtains = QXCreateEventCurtains(m_pMainWnd->m_pEventMenu);
    m_pFadeIn = curtains.pFadeIn;
    m_pFadeOut = curtains.pFadeOut;
    m_pFadeInCurtain = curtains.pFadeInCurtain;
    m_pFadeOutCurtain = curtains.pFadeOutCurtain;
}

// Builds the field and takes ownership of a_pParam. With a null parameter nothing is restored and
// no automatic save is made. QXFPK_LOAD restores a save and skips the automatic one; QXFPK_BATTLE
// uses the position and direction it carries and then saves, unless the field is event-only.
void QXFldDealer::Init(int32_t a_nFieldID, std::unique_ptr<QXFieldParam> a_pParam)
{
    ShowMouseCursor();
    QXApplyDefaultVolumes();

    m_pRemote = std::make_unique<QXGameObj2>(nullptr, QXOID_REMOTE);
    // Made before the field is read, because LoadField takes the event object as well as
    // m_FldInfo.
    m_pEvent = new QXFldEvent(this, m_pRemote.get(), QXOID_FLDEVENT);
    m_pEvent->Create(2000, 150, 10);
    QXFldCommon::LoadField(a_nFieldID, &m_FldInfo, m_pEvent);
    m_nCurFloor = m_FldInfo.FloorKind;
    CreateWaters();
    g_pDM->CopyParty(&m_Party);

    m_pPlayActor = nullptr;
    m_pEventPicture = nullptr;
    m_nEventLock = 0;
    m_bLoadingFrame = 0;
    m_nExitCount = 0;
    // With -1 Interact considers every object and ProcessPlay may roll for encounters; an object's
    // ID here would limit Interact to that object.
    m_nInteractTarget = -1;
    // Makes the first KeepClear take the player's position at that time as the last free one,
    // instead of a point left from elsewhere.
    m_bLastFreeKnown = 0;
    m_dwPlayStamp = timeGetTime();

    if (a_pParam != nullptr && a_pParam->nKind == QXFPK_LOAD) {
        if (!LoadSave(a_pParam->nValue, a_pParam->pSave.get()))
            QXSaveFile::ErrorDamaged(a_pParam->nValue);
    } else if (a_pParam != nullptr && a_pParam->nKind == QXFPK_BATTLE) {
        // No player actor exists yet, so the place is only noted here and applied after
        // CreatePlayActor.
        m_vStartPosition = a_pParam->vPosition;
        m_vStartDirection = a_pParam->vDirection;
    }

    const int32_t nClass = m_FldInfo.EncounterFreq;
    // Class 2 reads value 45; class 5 or -1 falls back to 46, the value of class 3. The rate is
    // only checked here, as CheckEncounter gets its own from EncounterRate.
    const int32_t nRate = g_pDM->GetValue(nClass >= 0 && nClass <= 4 ? kValueRate0 + nClass : kValueRateOther);
    ASSERT(nRate > 0 && "nRate > 0");
    m_Party.Compact();

    m_pWorld = std::make_unique<QXWorld>();
    m_pWorld->InitRenderState();
    m_pWorld->SetLightModel(m_FldInfo.Ambient, m_FldInfo.Near, m_FldInfo.Far);
    // The global only borrows the world, which m_pWorld owns; g_pLight and g_pCamera below follow
    // the same rule.
    g_pWorld = m_pWorld.get();
    m_pLight = std::make_unique<QXLight>();
    g_pLight = m_pLight.get();
    m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
    m_pCamera->Init();
    m_pCamera->Set(0, -600, 100, 0, 1, -0.3f, 120);
    g_pCamera = m_pCamera.get();

    // Comes before CreateNpcTalk and CreateCurtains, which both reach through this window to its
    // event menu.
    m_pMainWnd = new QXFldMenu(this, g_pWindowSystem, QXFM_MAIN);
    m_pMainWnd->Init();

    m_pObserver = std::make_unique<QXObserver>();
    m_pEnvironmentObj = new QXRuleObject(this, QXOID_ENVIRONMENT);
    StartMusic();

    m_pLevel = new QXFLevel(m_FldInfo.LevelID, this, m_pRemote.get(), QXOID_FLEVEL);
    ASSERT(m_pLevel != NULL);
    for (int32_t i = 0; i < m_FldInfo.nLight; ++i)
        m_pLight->AddLight(m_FldInfo.pLight[i]);
    // Must come before the actor loop below, which tests the slots in m_ppActors.
    MakeActorSlots();

    if (m_FldInfo.EventOnly == 0) {
        CreatePlayActor();
        LoadWalkSounds();
        if (a_pParam != nullptr && (a_pParam->nKind == QXFPK_LOAD || a_pParam->nKind == QXFPK_BATTLE)) {
            ASSERT(m_pPlayActor != NULL);
            m_pPlayActor->SetLocation(m_vStartPosition.x, m_vStartPosition.y, m_vStartPosition.z);
            m_pPlayActor->FaceToward(m_vStartDirection.x, m_vStartDirection.y, m_vStartDirection.z);
            // The observer aims above the player's location by the height offset, read after the
            // move so that it matches the restored place.
            const ORVVector3 vTarget = m_pPlayActor->GetLocation() + m_pPlayActor->GetHeightOffset();
            m_pObserver->SetTarget(vTarget.x, vTarget.y, vTarget.z);
        }
    }
    for (int32_t i = 0; i < m_FldInfo.nActor; ++i) {
        // A slot already filled is passed over, so no actor is made twice; a start flag of 0 or
        // less leaves the actor out for now.
        if (m_ppActors[i] == nullptr && m_FldInfo.pActor[i].StartFlag() > 0)
            CreateActor(m_FldInfo.pActor[i].ActorID);
    }
    CreateFieldObjects();
    CreateCompass();

    CreateNpcTalk();

    CreateCCTVs();
    m_pEvent->StartTimer(0);
    // Mode 2 runs ProcessPlay, whose Interact asserts a player actor. An event-only field has
    // skipped CreatePlayActor, so it takes mode 10, for which ProcessMode has no handler.
    SetMode(m_FldInfo.EventOnly != 0 ? 10 : 2);
    // Kept ready under the environment and never played; it goes with the environment.
    new QXVSnd3Obj(kEnvironmentSound, 1, m_pEnvironmentObj->GetVObject(), QXOID_VSND3OBJ);

    CreateCurtains();
    ApplyFog();
    // An automatic save that could not be written has warned the player; play goes on without it.
    if (a_pParam != nullptr && a_pParam->nKind != QXFPK_LOAD && m_FldInfo.EventOnly == 0)
        Save(0);
    // Released only here, since the placing of the player and the automatic save's test above
    // still read its kind.
    a_pParam.reset();
    RestartMusic();
}
