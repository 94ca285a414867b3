// libFuzzer target: any bytes as a field's plan block, loaded into the field event object of a
// field and run for up to 64 ticks as the dealer runs it: the interface with the screen's four
// curtains, the placed sounds, the camera manager, the scene with the event object, the sounds'
// objects and the event timers. The field (FuzzField.h says what it holds) is read from its file for
// every input; its two characters stand in it, the player among them, without gravity. The sound
// system runs on the sound library's recording stand-in with the music manager, the camera
// manager with a world and a camera of the run's own, models on the recording renderer. A refused
// block (SystemError) is a valid outcome; so are the ways a command ends the game: a failed
// precondition (a character, object or window the field lacks), a data file that is missing
// (SystemError) and a critical error. Anything else is a finding, and so is a run that ended its
// ticks with a sound, music, voice or model still held once the field is gone.
#include <algorithm>
#include <memory>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Files/QXFldCommon.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"
#include "tests/QXAlpha/Field/Events/FuzzField.h"
#include "tests/QXAlpha/Kernel/Sound/FuzzSound.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"

namespace {

constexpr int kTicks = 64;

class FuzzDealer : public QXFldDealer {
public:
    FuzzDealer() : QXFldDealer(nullptr, nullptr, -1)
    {
        m_pRemote = std::make_unique<QXGameObj2>(nullptr, 9);
        // The commands on decorations and sprites look for theirs in the level.
        m_pLevel = new QXFLevel(-1, this, m_pRemote.get(), QXOID_FLEVEL);
        m_pFadeIn = new QXFadeInCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        m_pFadeOut = new QXFadeOutCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        m_pFadeInCurtain = new QXFadeInCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        m_pFadeOutCurtain = new QXFadeOutCurtain(m_pScreen.get(), QXOID_FADE_CURTAIN);
        QXFadeCurtain* const curtains[] = {m_pFadeIn, m_pFadeOut, m_pFadeInCurtain, m_pFadeOutCurtain};
        for (QXFadeCurtain* pCurtain : curtains)
            pCurtain->SetHideTime(-1);
        m_Party.m_nActor = 2;
        for (int32_t& nMember : m_Party.m_ActorID)
            nMember = -1;
        m_Party.m_ActorID[0] = kFuzzPlayerChr;
        m_Party.m_ActorID[1] = kFuzzOtherChr;
        m_Party.m_FldPlayActor = 0;
        m_Party.m_BtlActor[0] = 0;
        m_Party.m_BtlActor[1] = 1;
        m_Party.m_BtlActor[2] = m_Party.m_BtlActor[3] = -1;

        m_pWorld = std::make_unique<QXWorld>();
        m_pCamera = std::make_unique<QXCamera>(m_pWorld.get());
        g_pWorld = m_pWorld.get();
        g_pCamera = m_pCamera.get();
        m_pObserver = std::make_unique<QXObserver>();
        m_pEnvironmentObj = new QXRuleObject(this, 17);
        QXFldCommon::LoadField(kFuzzField, &m_FldInfo, nullptr);
        CreateCCTVs();
        MakeActorSlots();
        CreatePlayActor();
        CreateActor(kFuzzOtherActor);
        for (int32_t i = 0; i < m_nActorSlot; ++i)
            if (m_ppActors[i] != nullptr)
                m_ppActors[i]->DisableGravity();
        m_pEvent = m_pFldEvent = new QXFldEvent(this, m_pRemote.get(), QXOID_FLDEVENT);
        m_pFldEvent->Create(2000, 150, 10);
    }
    ~FuzzDealer() override
    {
        // The characters and the event object go with the scene, the sounds with the dealer.
        m_pRemote.reset();
        m_pObserver.reset();
        g_pCamera = nullptr;
        g_pWorld = nullptr;
    }
    // One tick as the field's runs it; while a movie plays only the event object runs.
    void Tick()
    {
        m_pScreen->ProcessTree();
        m_pEnvironmentObj->ProcessTree();
        QXDealer::Process();
        if (IsPaused()) {
            m_pFldEvent->ProcessTree();
            return;
        }
        ProcessSounds();
        m_pObserver->Process();
        m_pRemote->ProcessTree();
        m_pFldEvent->TickTimers();
    }
    QXFldEvent* m_pFldEvent;

private:
    // The interface the curtains are shown on.
    std::unique_ptr<QXGameObj2> m_pScreen = std::make_unique<QXGameObj2>(nullptr, 1);
};

RecordingOrvel& SetUpOnce()
{
    static RecordingOrvel* pOrvel = nullptr;
    if (pOrvel != nullptr)
        return *pOrvel;
    WriteFuzzField(FuzzRoot());
    FuzzCatchCriticalErrors();
    pOrvel = new RecordingOrvel();
    gOrvel = pOrvel;
    CreateObjManager(nullptr);
    g_pOM->SetTextureLimits(0, 0);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
    g_pOM->InitObjSlotBGM(QXKIND_BGM, 5);
    g_pOM->InitObjSlotSnd(QXKIND_SND, 100);
    g_pOM->InitObjSlotVoc(QXKIND_VOC, 5);
    SetDynamicMode(0);
    QXObs3::SetDefaultBlend();
    UseRecordingSoundLayer();
    static const auto pDM = std::make_unique<QXDataManager>();
    g_pDM = pDM.get();
    static const auto pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
    pGlobal->Create(2000, 0, 0);
    g_pEvent = pGlobal.get();
    return *pOrvel;
}

void DropNextJob()
{
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pParam = nullptr;
    g_JobManager.TakeNextJob(&nJob, &nValue, &pParam);
    if (nJob == 31)
        delete static_cast<QXFieldParam*>(pParam);
    else if (nJob == 41)
        delete static_cast<QXBattleParam*>(pParam);
}

bool NothingHeld(const RecordingOrvel& a_rOrvel)
{
    return g_pOM->ObjSlotSnd()->GetUsedCount() == 0 && g_pOM->ObjSlotBGM()->GetUsedCount() == 0 &&
           g_pOM->ObjSlotVoc()->GetUsedCount() == 0 && g_pOM->ObjSlotObs3()->GetUsedCount() == 0 &&
           a_rOrvel.LiveVertexBuffers() == 0 && a_rOrvel.LiveIndexBuffers() == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    RecordingOrvel& orvel = SetUpOnce();
    WriteFuzzInput("fuzz.pln", a_pData, a_nSize);
    // Every input starts from the same switches: a pending field link would move the player.
    std::fill_n(g_pEvent->m_pSwitch.get(), g_pEvent->m_nSwitch, 0);
    bool bEnded = false;
    {
        FuzzSound sound(kFuzzMusicVolume, kFuzzVoiceVolume);
        FuzzDealer dealer;
        QXFldEvent* pEvent = dealer.m_pFldEvent;
        CFILE* pFile = Cfopen("fuzz.pln", "rb");
        const bool bLoaded = FuzzRead([&] { pEvent->LoadPlans(pFile); });
        Cfclose(pFile);
        if (bLoaded && pEvent->GetPlanCount() > 0) {
            pEvent->StartTimer(0);
            try {
                for (int i = 0; i < kTicks; ++i)
                    dealer.Tick();
                bEnded = true;
            } catch (const AssertionFailedException&) {
            } catch (const SystemError&) {
            } catch (const FuzzCriticalError&) {}
        }
        DropNextJob();
        pEvent->Destroy();
    }
    // What a run that came to its end took, the field gave back with it.
    FuzzRequire(!bEnded || NothingHeld(orvel));
    orvel.ClearCalls();
    g_Fake.Log.clear();
    return 0;
}
