// The effect commands of what surrounds the characters: camera paths and looks through the
// controller's camera manager, full-screen and overlay movies, the controller's curtains and screen
// fades, fog, the music of channels 0 and 1, and whether the battle level is shown.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Files/QXBtlCommon.h"
#include "QXAlpha/Battle/Level/QXBLevel.h"
#include "QXAlpha/Battle/Scripts/QXAffectDealerLink.h"
#include "QXAlpha/Battle/Scripts/QXBtlAffect.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"
#include "QXAlpha/Engine/Music/QXMusicFade.h"
#include "QXAlpha/Engine/Music/QXMusicManager.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/Transitions/QXWeakRef.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Field/Play/QXStageSetUp.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

// Curtain blends 3 to 9 by the selector 0 to 6.
constexpr int32_t kFirstBlend = 3;
constexpr int32_t kLastBlendSelector = 6;
// The screen's own fades: colour table 8 over 60 ticks.
constexpr int32_t kFadeColors = 8;
constexpr int32_t kFadeFrames = 60;
constexpr float kMovieDepth = -2.0f;
// Overlay movies: blends 3 to 8 by the type 0 to 5.
constexpr int32_t kLastOverlayType = 5;
// The look request's rate; the manager keeps its second rate (0.1) as a whole number, 0.
constexpr float kLookRate = 1.0f;

QXMusicManager* Music()
{
    ASSERT(g_pMM != NULL);
    return g_pMM;
}

QXObserver* Observer(QXAffectDealerLink* a_pDealer)
{
    QXObserver* pObserver = a_pDealer->GetObserver();
    ASSERT(pObserver != NULL);
    return pObserver;
}

// A movie the command placed: deleted with the action (or with the player, which frees its
// actions), unless the layer it stands on has gone first. A full-screen movie also holds the
// battle until it goes.
class ScriptMovie {
public:
    ScriptMovie(QXWeakRef<QXVMov2Obj> a_Movie, QXAffectDealerLink* a_pHold, QXBtlAffect* a_pAffect)
        : m_Movie(std::move(a_Movie)), m_pHold(a_pHold), m_pAffect(a_pAffect)
    {
        if (m_pHold != nullptr)
            m_pHold->BeginMovie(m_pAffect);
    }
    ~ScriptMovie()
    {
        delete m_Movie.Get();
        if (m_pHold != nullptr)
            m_pHold->EndMovie(m_pAffect);
    }
    ScriptMovie(const ScriptMovie&) = delete;
    ScriptMovie& operator=(const ScriptMovie&) = delete;

    // A movie whose layer went with it counts as finished.
    bool IsFinished() const
    {
        QXVMov2Obj* pMov = m_Movie.Get();
        return pMov == nullptr || pMov->IsFinished() != 0;
    }

private:
    QXWeakRef<QXVMov2Obj> m_Movie;
    QXAffectDealerLink* m_pHold;
    QXBtlAffect* m_pAffect;
};

QXWeakRef<QXVMov2Obj> PlaceMovie(QXAffectDealerLink* a_pDealer, uint32_t a_nBlend, int32_t a_nLevel, int32_t a_nMovie,
                                 float a_fDepth)
{
    QXGameObj2* pLayer = a_pDealer->GetMovieLayer();
    ASSERT(pLayer != NULL);
    auto* pMov =
        new QXWatched<QXVMov2Obj>(a_nBlend, static_cast<uint32_t>(a_nLevel), 0, 100, a_nMovie, 0, pLayer, QXOID_MOVIE);
    ASSERT(pMov != NULL);
    pMov->SetPosition(0.0f, 0.0f, a_fDepth);
    pMov->TransformTree();
    return pMov->GetWeakRef();
}

// Waits for the curtain; once it is done it is frozen (a_nDisable -1, no longer drawn) or left as
// it is (0), and the command ends.
void WaitCurtain(QXBtlAffect& a_rAffect, int a_nIndex, QXFadeCurtain* a_pCurtain, int32_t a_bDisable)
{
    if (a_pCurtain->IsDone() == 0)
        return;
    if (a_bDisable != 0)
        a_pCurtain->SetDisableTime(-1);
    a_rAffect.FreeObject(a_nIndex);
}

// 502 and 503: the curtain started in the colours of table p0 over p1 + 1 frames toward alpha p4.
void StartCurtain(QXBtlAffect& a_rAffect, int a_nIndex, QXFadeCurtain* a_pCurtain)
{
    const QXEventObject* pObj = a_rAffect.GetObject(a_nIndex);
    // An effect on a battle without its curtains has nothing to draw.
    ASSERT(a_pCurtain != NULL);
    if (pObj->nTicks == 0) {
        const int32_t* p = pObj->pParam;
        const int32_t nFrame = QXBtlAffect::FrameCount(p[1]);
        const int32_t nAccelFrame = p[2];
        ASSERT(nAccelFrame >= 0);
        const int32_t nBlend = p[3] >= 0 && p[3] <= kLastBlendSelector ? kFirstBlend + p[3] : kFirstBlend;
        a_pCurtain->Start(nBlend, p[4], p[0], nFrame, nAccelFrame);
        QXFldDealer::RunCurtain(a_pCurtain);
    }
    WaitCurtain(a_rAffect, a_nIndex, a_pCurtain, 0);
}

// 506 and 507: the curtain played back over p0 frames; it is frozen once it is done.
void PlayCurtain(QXBtlAffect& a_rAffect, int a_nIndex, QXFadeCurtain* a_pCurtain)
{
    const QXEventObject* pObj = a_rAffect.GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = pObj->pParam[0];
        const int32_t nAccelFrame = pObj->pParam[1];
        ASSERT(nFrame > 0);
        ASSERT(nAccelFrame >= 0);
        // A curtain no 502 or 503 started, or one already played back, has no panel to take back:
        // it is left as a played-back one is.
        if (a_pCurtain->GetPanel() == nullptr) {
            a_pCurtain->SetDisableTime(-1);
            a_rAffect.FreeObject(a_nIndex);
            return;
        }
        a_pCurtain->Play(nFrame, nAccelFrame);
    }
    WaitCurtain(a_rAffect, a_nIndex, a_pCurtain, 1);
}

// 515 and 516: a screen fade of colour table 8 over 60 ticks toward the goal.
void ScreenFade(QXBtlAffect& a_rAffect, int a_nIndex, QXFadeCurtain* a_pCurtain, int32_t a_nGoal, int32_t a_bDisable)
{
    ASSERT(a_pCurtain != NULL);
    if (a_rAffect.GetObject(a_nIndex)->nTicks == 0) {
        a_pCurtain->Start(kFirstBlend, a_nGoal, kFadeColors, kFadeFrames, 0);
        QXFldDealer::RunCurtain(a_pCurtain);
    }
    WaitCurtain(a_rAffect, a_nIndex, a_pCurtain, a_bDisable);
}

}  // namespace

void QXBtlAffect::CmdEventCamera(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t* p = pObj->pParam;
    const QXAffectLocation* pLoc = FindLocation(p[2]);
    ASSERT(pLoc != NULL);
    QXObserver* pObserver = Observer(m_pBtlDealer);
    if (pObj->nTicks == 0) {
        const QXAffectObjRef* pRow = FindCamera(p[0]);
        if (pRow == nullptr) {
            // A key the script's table does not hold has no path to play.
            if (m_pFamily->bWarnedCamera == 0) {
                m_pFamily->bWarnedCamera = 1;
                ErrorWarning("Unknown Affect Camera [ %d ]\n", p[0]);
            }
            FreeObject(a_nIndex);
            return;
        }
        const auto* pCamera = pRow->Get<QXBtlCameraInfo>();
        ASSERT(pCamera != NULL);
        // The manager reads the path by address while it plays; the action keeps it.
        const QXEventCamData* pPath = pObj->temp2.Own(std::make_unique<QXEventCamData>(pCamera->GetData()));
        pObserver->SetEventCamMode(1);
        int32_t nID = 0;
        if (pLoc->Target == QXBAT_NONE) {
            nID = pObserver->AddEventCam(QXEVENTCAM_WORLD, pPath, nullptr, nullptr, p[1], 0, 0);
        } else {
            QXBChr* pChr = nullptr;
            const int32_t nChr = GetTargets(pLoc->Target, &pChr, 1);
            ASSERT(nChr == 1);
            ASSERT(pChr != NULL);
            nID = pObserver->AddEventCam(QXEVENTCAM_RELATIVE, pPath, pChr->GetLocalPosRef(), &pChr->GetFacingMatrix(),
                                         p[1], 0, 0);
        }
        pObj->temp1.nValue = nID;
        AddCamID(nID);
        return;
    }
    const auto nID = static_cast<int32_t>(pObj->temp1.nValue);
    if (pObserver->IsEventCamDone(nID) == 0)
        return;
    pObserver->EndEventCamMode();
    FreeObject(a_nIndex);
    RemoveCamID(nID);
}

void QXBtlAffect::CmdLookAtTargets(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t* p = pObj->pParam;
    QXObserver* pObserver = Observer(m_pBtlDealer);
    if (pObj->nTicks == 0) {
        QXBChr* pFound[MAX_TARGETS];
        const int32_t nChr = GetTargets(p[0], pFound, MAX_TARGETS);
        ASSERT(nChr != 0);
        if (nChr == -1) {
            FreeObject(a_nIndex);
            return;
        }
        ASSERT(nChr > 0);
        auto pArray = std::make_unique<QXBChr*[]>(static_cast<size_t>(nChr));
        std::copy_n(pFound, std::min(nChr, MAX_TARGETS), pArray.get());
        pObj->temp1.pObject = AddAlloc(QXAAT_CHARACTERS, std::move(pArray), 1);
        pObj->temp2.nValue = std::min(nChr, MAX_TARGETS);
        pObj->temp3.nValue = 0;
        pObj->nStep = 0;
    }
    auto** ppChrs = pObj->temp1.Get<QXBChr*>();
    ASSERT(ppChrs != NULL);
    const auto nChr = static_cast<int32_t>(pObj->temp2.nValue);
    if (pObj->nStep == 1) {
        if (pObserver->IsLookArrived(static_cast<int32_t>(pObj->temp4.nValue)) == 0)
            return;
        ++pObj->temp3.nValue;
        ASSERT(pObj->temp3.nValue <= nChr);
        if (pObj->temp3.nValue == nChr) {
            RemoveAlloc(ppChrs);
            pObj->temp1.pObject = nullptr;
            FreeObject(a_nIndex);
            return;
        }
        // The next character's look comes with the next call.
        pObj->nStep = 0;
        return;
    }
    ASSERT(pObj->temp3.nValue >= 0 && pObj->temp3.nValue < nChr);
    QXBChr* pChr = ppChrs[pObj->temp3.nValue];
    ASSERT(pChr != NULL);
    const ORVVector3 vOffset = pChr->GetHeightOffset();
    const ORVVector3 vTarget = pChr->GetLocation() + vOffset;
    int32_t nMode = QXLOOK_FOLLOW;
    if (p[2] == 1) {
        if (p[1] == 0)
            pObserver->SetTarget(vTarget.x, vTarget.y, vTarget.z);
    } else if (p[1] == 1) {
        nMode = QXLOOK_FIXED;
    } else {
        // One character a call, without a look.
        pObserver->SetTarget(vTarget.x, vTarget.y, vTarget.z);
        if (++pObj->temp3.nValue >= nChr) {
            RemoveAlloc(ppChrs);
            pObj->temp1.pObject = nullptr;
            FreeObject(a_nIndex);
        }
        return;
    }
    pObj->temp4.nValue =
        pObserver->PushLook(nMode, pChr->GetLocationPtr(), vOffset.x, vOffset.y, vOffset.z, kLookRate, 0, 1, 1);
    pObj->nStep = 1;
}

void QXBtlAffect::CmdFadeInCurtain(int a_nIndex)
{
    StartCurtain(*this, a_nIndex, m_pBtlDealer->GetFadeInCurtain());
}

void QXBtlAffect::CmdFadeOutCurtain(int a_nIndex)
{
    StartCurtain(*this, a_nIndex, m_pBtlDealer->GetFadeOutCurtain());
}

void QXBtlAffect::CmdPopLook(int a_nIndex)
{
    Observer(m_pBtlDealer)->PopLook();
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdPlayMovie(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        QXWeakRef<QXVMov2Obj> movie = PlaceMovie(m_pBtlDealer, 0, 100, pObj->pParam[0], kMovieDepth);
        // The battle stops while the movie plays; this player goes on, to see it end.
        pObj->temp1.Own(std::make_unique<ScriptMovie>(movie, m_pBtlDealer, this));
        movie.Get()->Play();
        return;
    }
    const auto* pMovie = pObj->temp1.Get<ScriptMovie>();
    ASSERT(pMovie != NULL);
    if (!pMovie->IsFinished())
        return;
    // Freeing the action deletes the movie and lets the battle go on.
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdPlayFadeIn(int a_nIndex)
{
    QXFadeInCurtain* pCurtain = m_pBtlDealer->GetFadeInCurtain();
    if (pCurtain == nullptr)
        RaiseAssertionFailedException("m_pBtlDealer->m_pFadeInCurtain != NULL", __FILE__, __LINE__);
    PlayCurtain(*this, a_nIndex, pCurtain);
}

void QXBtlAffect::CmdPlayFadeOut(int a_nIndex)
{
    QXFadeOutCurtain* pCurtain = m_pBtlDealer->GetFadeOutCurtain();
    if (pCurtain == nullptr)
        RaiseAssertionFailedException("m_pBtlDealer->m_pFadeOutCurtain != NULL", __FILE__, __LINE__);
    PlayCurtain(*this, a_nIndex, pCurtain);
}

void QXBtlAffect::CmdMovieOverlay(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t* p = pObj->pParam;
        const QXAffectObjRef* pMov2Obj = FindMov(p[0]);
        ASSERT(pMov2Obj != NULL);
        if (p[1] < 0 || p[1] > kLastOverlayType)
            ErrorCritical("Unknown Effect Type [ %d ]\n", p[1]);
        const int32_t nLevel = p[2];
        ASSERT(nLevel >= 0 && nLevel <= 100);
        QXWeakRef<QXVMov2Obj> movie = PlaceMovie(m_pBtlDealer, static_cast<uint32_t>(kFirstBlend + p[1]), nLevel,
                                                 pMov2Obj->Value, m_pBtlDealer->GetOverlayDepth());
        pObj->temp1.Own(std::make_unique<ScriptMovie>(movie, nullptr, this));
        movie.Get()->Play();
        return;
    }
    const auto* pMovie = pObj->temp1.Get<ScriptMovie>();
    ASSERT(pMovie != NULL);
    if (pMovie->IsFinished())
        FreeObject(a_nIndex);
}

void QXBtlAffect::CmdFog(int a_nIndex)
{
    const int32_t* p = GetObject(a_nIndex)->pParam;
    const int32_t density = p[1];
    ASSERT(density >= 0 && density < 40);
    ASSERT(gOrvel != NULL);
    QXSetFog(p[0], density);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdFogOff(int a_nIndex)
{
    ASSERT(gOrvel != NULL);
    gOrvel->orvDisable(GL_FOG);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdScreenFadeIn(int a_nIndex)
{
    ScreenFade(*this, a_nIndex, m_pBtlDealer->GetFadeIn(), 0, 1);
}

void QXBtlAffect::CmdScreenFadeOut(int a_nIndex)
{
    ScreenFade(*this, a_nIndex, m_pBtlDealer->GetFadeOut(), 100, 0);
}

void QXBtlAffect::PlayMusic(int a_nIndex, int32_t a_nChannel)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t* p = pObj->pParam;
    const int32_t fileID = p[0];
    ASSERT(fileID != -1);
    if (p[1] == 0) {
        Music()->SetDisableTime(0);
        Music()->Play(a_nChannel, fileID, 0);
        FreeObject(a_nIndex);
        return;
    }
    if (pObj->nTicks == 0) {
        QXMusicFade* pFade = pObj->temp1.Own(QXMusicFade::Change(a_nChannel, fileID, QXMusicFade::SpeedOf(p[2])));
        // With nothing to fade out the new music starts on the next call.
        if (pFade->GetPhase() == QXMusicFade::SWITCHING)
            return;
    }
    QXMusicFade::StepAction(*this, a_nIndex);
}

void QXBtlAffect::StopMusic(int a_nIndex, int32_t a_nChannel)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t* p = pObj->pParam;
    if (p[0] == 0) {
        Music()->Stop(a_nChannel);
        FreeObject(a_nIndex);
        return;
    }
    if (pObj->nTicks == 0)
        pObj->temp1.Own(QXMusicFade::Stop(a_nChannel, QXMusicFade::SpeedOf(p[1])));
    QXMusicFade::StepAction(*this, a_nIndex);
}

void QXBtlAffect::CmdPlayMusic0(int a_nIndex)
{
    PlayMusic(a_nIndex, 0);
}

void QXBtlAffect::CmdStopMusic0(int a_nIndex)
{
    StopMusic(a_nIndex, 0);
}

void QXBtlAffect::CmdPlayMusic1(int a_nIndex)
{
    PlayMusic(a_nIndex, 1);
}

void QXBtlAffect::CmdStopMusic1(int a_nIndex)
{
    StopMusic(a_nIndex, 1);
}

void QXBtlAffect::CmdHideLevel(int a_nIndex)
{
    QXBLevel* pLevel = m_pBtlDealer->GetBattleLevel();
    ASSERT(pLevel != NULL);
    pLevel->SetHideTime(-1);
    FreeObject(a_nIndex);
}

void QXBtlAffect::CmdShowLevel(int a_nIndex)
{
    QXBLevel* pLevel = m_pBtlDealer->GetBattleLevel();
    ASSERT(pLevel != NULL);
    pLevel->SetHideTime(0);
    FreeObject(a_nIndex);
}
