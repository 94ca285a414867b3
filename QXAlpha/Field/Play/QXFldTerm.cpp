// The field dealer's tear-down: everything Init made, the scene last, with the music left playing
// into a battle when the field has battles.
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVWaterPlane.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/UI/QXFrame.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

void QXFldDealer::StopMusic()
{
    for (int32_t nChannel = 0; nChannel < 2; ++nChannel) {
        if (g_pMM->IsUsed(nChannel))
            g_pMM->Stop(nChannel);
    }
}

void QXFldDealer::Term()
{
    DestroyCompass();
    delete m_pEventPicture;
    m_pEventPicture = nullptr;

    POSITION pos = m_WaterList.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<QXVWaterPlane*>(m_WaterList.GetNext(pos));
    m_WaterList.RemoveAll();
    m_nWater = 0;
    QXFldCommon::FreeField(&m_FldInfo);

    delete m_pPlayActor;
    m_pPlayActor = nullptr;
    if (m_nActiveObj > 0) {
        pos = m_ActiveObjList.GetHeadPosition();
        while (pos != nullptr) {
            auto* pObj = static_cast<QXFActiveObjBase*>(m_ActiveObjList.GetNext(pos));
            ASSERT((pObj->m_ID == QXOID_FBOXOBJ || pObj->m_ID == QXOID_FNPC) && "\"Invalide Active Obj\" == NULL");
            delete pObj;
        }
        m_ActiveObjList.RemoveAll();
        m_nActiveObj = 0;
    }

    ASSERT(m_pFadeInCurtain != NULL);
    ASSERT(m_pFadeOutCurtain != NULL);
    ASSERT(m_pFadeIn != NULL);
    ASSERT(m_pFadeOut != NULL);
    delete m_pFadeInCurtain;
    delete m_pFadeOutCurtain;
    delete m_pFadeIn;
    delete m_pFadeOut;
    m_pFadeInCurtain = nullptr;
    m_pFadeOutCurtain = nullptr;
    m_pFadeIn = nullptr;
    m_pFadeOut = nullptr;
    // Deleted and nulled above already: a second delete here would free it twice.
    delete m_pEventPicture;
    m_pEventPicture = nullptr;

    ASSERT(m_pEvent != NULL);
    m_pEvent->Destroy();
    delete m_pEvent;
    m_pEvent = nullptr;

    ASSERT(m_pMainWnd != NULL);
    ASSERT(m_pWorld != NULL);
    ASSERT(m_pCamera != NULL);
    ASSERT(m_pLight != NULL);
    ASSERT(m_pObserver != NULL);
    // The talk prompt goes with the menu's event window.
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    m_pNpcTalk = nullptr;
    // A reward or a talk box's closing sound still playing stops with the field: left under the
    // window system it would outlive the sound system when the game ends.
    while (QXGameObj2* pSound = g_pWindowSystem->FindChild(QXOID_SND_ONCE))
        delete pSound;
    m_pWorld.reset();
    g_pWorld = nullptr;
    m_pCamera.reset();
    g_pCamera = nullptr;
    m_pLight->RemoveAll();
    m_pLight.reset();
    g_pLight = nullptr;
    m_pObserver.reset();

    bool bBattles = false;
    for (const int32_t nBattle : m_FldInfo.BattleID)
        bBattles = bBattles || nBattle != -1;
    if (!bBattles)
        StopMusic();

    ASSERT(m_pEnvironmentObj != NULL);
    ASSERT(m_pLevel != NULL);
    ASSERT(m_ppActors != NULL);
    ASSERT(m_pRemote != NULL);
    delete m_pEnvironmentObj;
    m_pEnvironmentObj = nullptr;
    // The level deletes the characters that are its children; their slots go with the array.
    delete m_pLevel;
    m_pLevel = nullptr;
    m_ppActors.reset();
    m_nActorSlot = 0;
    m_pRemote.reset();
}
