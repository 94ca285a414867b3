// libFuzzer target: any bytes as an effect script. A SystemError is a valid outcome. A loaded
// script keeps its rows within the file; it then makes its models and loads its camera paths, and
// runs for a few ticks for a controller with two characters (FuzzBattle.h) whose command record
// names the caster as the one friend and the other as the one target (target kinds 0, 1, 2, 10, 13
// and 14 give one of them, 15 nobody, the rest none), with a camera manager, the battle screen's
// curtains and models on the recording renderer, and the music manager over the sound system on
// the sound library's recording stand-in. A failed precondition of a command, a missing data file
// and a critical error are valid ends too, but for a music command that finds no music manager:
// the game always has one. Deleting it leaves no player listed, and a run that came to its end
// left no model or music held once the battle is gone.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Actors/QXBtlDealerLink.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXAffectMovieHold.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Engine/Visual/QXDealer.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Battle/Scripts/FuzzBattle.h"
#include "tests/QXAlpha/Kernel/Sound/FuzzSound.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/RecordingOrvel.h"

namespace {

constexpr int kTicks = 32;
// The player's music and voice volumes.
constexpr int32_t kMusicVolume = 80;
constexpr int32_t kVoiceVolume = 90;
// Ticks the script may take to make its models and load its paths.
constexpr int kCreateTries = 4;

class FuzzDealer : public QXDealer, public QXAffectDealerLink, public QXBtlDealerLink {
public:
    // The curtains are children of the dealer, so that they run with its tree; the level with the
    // characters and models is the scene's.
    FuzzDealer() : QXDealer(nullptr, nullptr, -1)
    {
        m_pLevel = new QXBLevel(-1, this, m_pScene.get(), QXOID_FLEVEL);
        m_Curtains.pFadeIn = new QXFadeInCurtain(this, QXOID_FADE_CURTAIN);
        m_Curtains.pFadeOut = new QXFadeOutCurtain(this, QXOID_FADE_CURTAIN);
        m_Curtains.pFadeInCurtain = new QXFadeInCurtain(this, QXOID_FADE_CURTAIN);
        m_Curtains.pFadeOutCurtain = new QXFadeOutCurtain(this, QXOID_FADE_CURTAIN);
        QXFadeCurtain* const curtains[] = {m_Curtains.pFadeIn, m_Curtains.pFadeOut, m_Curtains.pFadeInCurtain,
                                           m_Curtains.pFadeOutCurtain};
        for (QXFadeCurtain* pCurtain : curtains)
            pCurtain->SetHideTime(-1);
        g_pWorld = &m_World;
        g_pCamera = &m_Camera;
        // The camera zone a battle without zones of its own is given.
        QXCCTVInfo follow;
        follow.nSpeedLevel = 15;
        follow.fKeepDistance = 100.0f;
        const ORVVector3 corners[8] = {};
        m_Observer.CreateCCTV(follow, corners);
        Place(kFuzzCaster, QXBT_PARTY, kFuzzCasterSerial, 0.0f);
        Place(kFuzzTarget, QXBT_ENEMY, kFuzzTargetSerial, 100.0f);
        m_Command.nTarget = 1;
        m_Command.Target[0] = kFuzzTargetSerial;
        m_Command.nFriendly = 1;
        m_Command.Friendly[0] = kFuzzCasterSerial;
    }
    ~FuzzDealer() override
    {
        m_pScene.reset();
        g_pCamera = nullptr;
        g_pWorld = nullptr;
    }

    int32_t GetTargets(int32_t a_nKind, QXBChr** a_ppChr, int32_t a_nMax) override
    {
        if (a_nKind == QXBAT_NONE)
            return 0;
        QXBChr* pChr = nullptr;
        if (a_nKind == 0 || a_nKind == 10 || a_nKind == 13 || a_nKind == 14)
            pChr = m_pActors[kFuzzCasterSerial];
        else if (a_nKind == 1 || a_nKind == 2)
            pChr = m_pActors[kFuzzTargetSerial];
        if (pChr == nullptr || a_nMax < 1)
            return -1;
        a_ppChr[0] = pChr;
        return 1;
    }
    void AddAffect(QXBtlAffect* a_pAffect) override { m_List.push_back(a_pAffect); }
    // As the controller: a player no longer listed stays so.
    void RemoveAffect(QXBtlAffect* a_pAffect) override
    {
        const auto it = std::find(m_List.begin(), m_List.end(), a_pAffect);
        if (it != m_List.end())
            m_List.erase(it);
    }
    int32_t IsAffectDone(QXBtlAffect* a_pAffect) override
    {
        return std::find(m_List.begin(), m_List.end(), a_pAffect) == m_List.end() ? 1 : 0;
    }
    QXBLevel* GetBattleLevel() override { return m_pLevel; }
    QXObserver* GetObserver() override { return &m_Observer; }
    QXFadeInCurtain* GetFadeIn() override { return m_Curtains.pFadeIn; }
    QXFadeOutCurtain* GetFadeOut() override { return m_Curtains.pFadeOut; }
    QXFadeInCurtain* GetFadeInCurtain() override { return m_Curtains.pFadeInCurtain; }
    QXFadeOutCurtain* GetFadeOutCurtain() override { return m_Curtains.pFadeOutCurtain; }
    QXGameObj2* GetMovieLayer() override { return nullptr; }
    float GetOverlayDepth() override { return 0.0f; }
    // As the controller: the scene stops while a movie plays.
    void BeginMovie(QXBtlAffect* a_pAffect) override
    {
        m_MovieHold.Begin(a_pAffect);
        SetDisableCount(-1);
    }
    void EndMovie(QXBtlAffect* a_pAffect) override
    {
        if (m_MovieHold.End(a_pAffect))
            SetDisableCount(0);
    }

    // The characters' side of the controller: the command names them; bonuses, particles and
    // pop-ups are not shown.
    QXBChr* FindActor(int32_t a_nSerial) override
    {
        return a_nSerial >= 0 && a_nSerial < kActors ? m_pActors[a_nSerial] : nullptr;
    }
    const QXCommandWorkInfo& GetCommandWorkInfo() const override { return m_Command; }
    void AddRunelBonus(int32_t, int32_t) override {}
    void EmitParticles(int32_t, int32_t, const ORVVector3&, const ORVVector3&) override {}
    void ShowDamagePopup(QXBChr*, int32_t) override {}
    void ShowRecoverPopup(QXBChr*, int32_t) override {}

    // One tick as the controller runs one: its tree, then the scene unless a movie holds it.
    void Tick()
    {
        ProcessTree();
        m_Observer.Process();
        if (IsPaused())
            m_MovieHold.ProcessHeld();
        else
            m_pScene->ProcessTree();
    }
    bool IsEmpty() const { return m_List.empty(); }

private:
    static constexpr int32_t kActors = 3;

    void Place(int32_t a_nChrID, int32_t a_nTeam, int32_t a_nSerial, float a_fX)
    {
        auto* pChr = new QXBChr(a_nTeam, a_nSerial, a_nChrID, this, m_pLevel);
        pChr->SetLocation(a_fX, 0, 0);
        pChr->TransformTree();
        pChr->SetSerial(a_nSerial);
        m_pActors[a_nSerial] = pChr;
    }

    QXWorld m_World;
    QXCamera m_Camera{&m_World};
    QXObserver m_Observer;
    std::unique_ptr<QXGameObj2> m_pScene = std::make_unique<QXGameObj2>(nullptr, 9);
    QXBLevel* m_pLevel;
    QXBChr* m_pActors[kActors] = {};
    QXCommandWorkInfo m_Command{};
    std::vector<QXBtlAffect*> m_List;
    QXAffectMovieHold m_MovieHold;
    QXEventCurtains m_Curtains{};
};

RecordingOrvel* g_pFuzzOrvel = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    WriteFuzzBattle(FuzzRoot());
    FuzzCatchCriticalErrors();
    g_pFuzzOrvel = new RecordingOrvel();
    gOrvel = g_pFuzzOrvel;
    CreateObjManager(nullptr);
    g_pOM->SetTextureLimits(0, 0);
    g_pOM->InitObjSlotTexture(QXKIND_TEXTURE, 100);
    g_pOM->InitObjSlotBoneAnim(QXKIND_BONEANIM, 1000);
    g_pOM->InitObjSlotObs3(QXKIND_OBS3, 200);
    g_pOM->InitObjSlotBGM(QXKIND_BGM, 5);
    SetDynamicMode(0);
    QXObs3::SetDefaultBlend();
    UseRecordingSoundLayer();
    static const auto pDM = std::make_unique<QXDataManager>();
    g_pDM = pDM.get();
    pDM->ZDLQ_0();
    pDM->ZDLQ_1();
    pDM->ZDLQ_3();
    pDM->LoadParticleTable();
    static const auto pGlobal = std::make_unique<QXEvent>(nullptr, nullptr, 6);
    pGlobal->Create(2000, 0, 0);
    g_pEvent = pGlobal.get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    WriteFuzzInput("EffScr/0001.efs", a_pData, a_nSize);

    bool bEnded = false;
    {
        FuzzSound sound(kMusicVolume, kVoiceVolume);
        FuzzDealer dealer;
        auto* pAffect = new QXBtlAffect(&dealer, &dealer, QXOID_BTLAFFECT);
        dealer.AddAffect(pAffect);
        if (FuzzRead([&] { pAffect->Load(1); })) {
            uint64_t nRows = 0;
            for (int nTable = 1; nTable <= 6; ++nTable)
                nRows += 8 * static_cast<uint64_t>(pAffect->GetObjCount(nTable));
            nRows += 28 * static_cast<uint64_t>(pAffect->GetLocationCount());
            FuzzRequire(nRows <= a_nSize);
            if (pAffect->GetPlanCount() > 0) {
                try {
                    pAffect->Bind(nullptr, dealer.GetBattleLevel());
                    int nTries = 0;
                    while (pAffect->CreateObjects() == 0)
                        FuzzRequire(++nTries < kCreateTries);
                    pAffect->Enable();
                    for (int i = 0; i < kTicks && dealer.IsAffectDone(pAffect) == 0; ++i) {
                        dealer.Tick();
                        pAffect->TickTimers();
                    }
                    bEnded = true;
                } catch (const AssertionFailedException& e) {
                    // The game always has its music manager: a command that found none ran nowhere.
                    FuzzRequire(e.GetExpression() != "g_pMM != NULL");
                } catch (const Exception&) {
                } catch (const FuzzCriticalError&) {}
            }
        }
        delete pAffect;
        FuzzRequire(dealer.IsEmpty());
    }
    FuzzRequire(!bEnded || (g_pOM->ObjSlotObs3()->GetUsedCount() == 0 && g_pOM->ObjSlotBGM()->GetUsedCount() == 0 &&
                            g_pFuzzOrvel->LiveVertexBuffers() == 0 && g_pFuzzOrvel->LiveIndexBuffers() == 0));
    g_pFuzzOrvel->ClearCalls();  // the call log would only grow
    g_Fake.Log.clear();
    return 0;
}
