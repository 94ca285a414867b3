#include "QXAlpha/Engine/Startup/QXEngine.h"

#include <cstdlib>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Kernel/Base/QXGlobalOwner.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Files/CLoadManager.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Time.h"

QXEvent* g_pEvent = nullptr;

namespace {

constexpr int kGlobalEventId = -1;
constexpr int kGlobalSwitches = 2000;

QXGlobalOwner<QXEvent> g_EventOwner(g_pEvent);
QXGlobalOwner<QXDataManager> g_DataManagerOwner(g_pDM);
QXGlobalOwner<QXMusicManager> g_MusicManagerOwner(g_pMM);

// The slot tables, made in this order and destroyed in the order of DestroySlotTables.
void CreateSlotTables()
{
    g_pOM->InitObjSlotObs2(QXKIND_OBS2, 600);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBGM(QXKIND_BGM, 5);
    g_pOM->InitObjSlotSnd(QXKIND_SND, 100);
    g_pOM->InitObjSlotVoc(QXKIND_VOC, 5);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
    g_pOM->InitObjSlotMov(QXKIND_MOV, 4);
    g_pOM->InitObjSlotBrush(QXKIND_BRUSH, 4);
    g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
    g_pOM->InitObjSlotBgr(QXKIND_BGR, 200);
}

void DestroySlotTables()
{
    g_pOM->DestroyObjSlotObs2();
    g_pOM->DestroyObjSlotBoneAnim();
    g_pOM->DestroyObjSlotTexture();
    g_pOM->DestroyObjSlotBGM();
    g_pOM->DestroyObjSlotSnd();
    g_pOM->DestroyObjSlotVoc();
    g_pOM->DestroyObjSlotMov();
    g_pOM->DestroyObjSlotObs3();
    g_pOM->DestroyObjSlotBrush();
    g_pOM->DestroyObjSlotFont();
    g_pOM->DestroyObjSlotBgr();
}

void CreateTSlotBuffers()
{
    for (const QXTSlotBufferSize& size : QX_TSLOT_BUFFERS)
        for (int32_t i = 0; i < size.nCount; ++i)
            g_pOM->CreateTSlotBuffer(QX_TSLOT_ATLAS_SIDE, QX_TSLOT_ATLAS_SIDE, size.nSlotWidth, size.nSlotHeight);
}

void CreateDataManager()
{
    g_DataManagerOwner.Reset(std::make_unique<QXDataManager>());
    ASSERT(g_pDM != NULL);
    LoadGameData();
}

// A game that ends at once (a critical error, or an exception GameMain showed) never runs
// TerminateEngine. The music must still stop while the sound system and the library under it are
// there: registered after both, this runs before the sound system's own exit handler and before
// any static owner goes.
void StopMusicAtExit()
{
    g_MusicManagerOwner.Reset();
}

void DestroyDataManager()
{
    if (g_pDM == nullptr)
        return;
    g_pDM->FreeValueTable();
    g_pDM->FreeItemTable();
    g_pDM->FreeAbilityTable();
    g_pDM->FreeTargetTable();
    g_pDM->FreeParticleTable();
    g_pDM->FreeSingiTable();
    g_DataManagerOwner.Reset();
}

}  // namespace

void InitializeEngine()
{
    ASSERT(g_pOM == NULL);
    CreateObjManager(g_pLM);
    // The fonts and their colour tables are read now rather than at the first text.
    g_pOM->GetFontSystem();

    ASSERT(g_pSetting != NULL);
    ASSERT(g_pSoundSystem != NULL);
    g_pSoundSystem->SetBgmVolume(g_pSetting->nBgmVolume);
    g_pSoundSystem->SetVoiceVolume(g_pSetting->nVoiceVolume);
    g_pSoundSystem->SetEffectVolume(g_pSetting->nEffectVolume);

    CreateSlotTables();
    CreateTSlotBuffers();
    SeedRand(timeGetTime());
    CreateMouseCursors();

    g_EventOwner.Reset(std::make_unique<QXEvent>(nullptr, nullptr, kGlobalEventId));
    g_pEvent->Create(kGlobalSwitches, 0, 0);

    CreateDataManager();
    g_MusicManagerOwner.Reset(std::make_unique<QXMusicManager>(nullptr, QXOID_MUSIC_MANAGER));
    ASSERT(g_pMM != NULL);
    static const bool s_bExitHandler = std::atexit(&StopMusicAtExit) == 0;
    (void)s_bExitHandler;
}

void TerminateEngine()
{
    ASSERT(g_pOM != NULL);
    // First, before anything the loader could still be reading for is freed.
    g_pOM->StopLoader();
    g_MusicManagerOwner.Reset();
    ASSERT(g_pOM != NULL);
    DestroyMouseCursors();
    DestroySlotTables();
    g_pOM->ReleaseTSlotBuffers();
    DestroyObjManager();

    if (g_pEvent != nullptr)
        g_pEvent->Destroy();
    g_EventOwner.Reset();
    DestroyDataManager();
}
