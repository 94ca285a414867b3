// Field commands for what the screen shows: event camera paths, fixed cameras and looks, the fade
// curtains, a full-screen movie, fog, lights and the event picture.
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Kinds/QXVMov2Obj.h"
#include "QXAlpha/Engine/Startup/QXMouseCursor.h"
#include "QXAlpha/Engine/Transitions/QXFadeCurtain.h"
#include "QXAlpha/Engine/View/QXLight.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Renderer/ORVELEnums.h"
#include "platform/pivrel/Exception.h"

namespace {

// Each command here takes the index of an event object and reads its operands with Word. Commands
// that finish at once free that object in the same call. The ones that take time do their setup
// while nTicks is 0 and rely on being called again with nTicks above 0, when they poll the
// observer, curtain or movie and free the object once it is done. What a later call needs is kept
// in temp1, except for the curtains, which hold their own progress. The curtain commands share a
// few helpers, and both look commands go through LookAt.
constexpr int32_t kLookPriority = 10;
constexpr float kLookRate = 1.0f;
// Curtain blends 3 to 9 by the selector 0 to 6.
constexpr int32_t kFirstBlend = 3;
constexpr int32_t kLastBlendSelector = 6;
// The field's own fades: colour table 8 over 60 ticks.
constexpr int32_t kFadeColors = 8;
constexpr int32_t kFadeFrames = 60;
constexpr int QXOID_EVENT_MOVIE = 350;
constexpr float kMovieDepth = -2.0f;
// Screens at least this wide take the wide picture of 518.
constexpr int32_t kWideScreen = 700;

QXObserver* Observer(QXFldDealer* a_pDealer)
{
    QXObserver* pObserver = a_pDealer->GetObserver();
    ASSERT(pObserver != NULL);
    return pObserver;
}

}  // namespace

// Registers the path with the observer on the first tick, then polls its id until the observer
// reports it done. AddEventCamID and ForgetEventCamID bracket the time the path runs.
void QXFldEvent::PlayEventCamera(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXObserver* pObserver = Observer(m_pFldDealer);
    if (pObj->nTicks == 0) {
        QXFldEventCam* pCamera = m_pFldDealer->FindEventCamera(Word(pObj, 1));
        ASSERT(pCamera != NULL);
        // The path is read from the file's words: it must not run past the samples it has.
        const QXEventCamData& rPath = pCamera->Path;
        // The positive checks come first, so the division can never be by zero. With 105 frames at
        // 10 per key the quotient is 10, so at least 10 samples are needed.
        ASSERT(rPath.nFrames > 0 && rPath.nFramesPerKey > 0 &&
               rPath.nFrames / rPath.nFramesPerKey <= pCamera->nSampleCnt);
        pObserver->SetEventCamMode(1);
        // The path plays once and then holds its last key for the hold count, at least one tick
        // (a count below 1 would never end).
        const int32_t nHold = Word(pObj, 2) < 1 ? 1 : Word(pObj, 2);
        int32_t nID = 0;
        // Operand 3 of -1 plays the path in world space; another value names the character whose
        // position the path is relative to.
        if (Word(pObj, 3) != -1) {
            QXFChr* pChr = ScriptCharacter(Word(pObj, 3));
            ASSERT(pChr != NULL);
            nID = pObserver->AddEventCam(QXEVENTCAM_RELATIVE, &rPath, pChr->GetLocalPosRef(), nullptr, 1, 0, 0, nHold);
        } else {
            nID = pObserver->AddEventCam(QXEVENTCAM_WORLD, &rPath, nullptr, nullptr, 1, 0, 0, nHold);
        }
        pObj->temp1.nValue = nID;
        AddEventCamID(nID);
        return;
    }
    const auto nID = static_cast<int32_t>(pObj->temp1.nValue);
    if (pObserver->IsEventCamDone(nID) == 0)
        return;
    pObserver->EndEventCamMode();
    FreeObject(a_nIndex);
    // nID was copied out of temp1 above, so it is still good after the object has been freed.
    ForgetEventCamID(nID);
}

void QXFldEvent::ChangeFixedCamera(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXObserver* pObserver = Observer(m_pFldDealer);
    // A value below QXV_FIELD_OBJ_BASE names no character to follow: the camera changes and no
    // look is added.
    if (Word(pObj, 4) >= QXV_FIELD_OBJ_BASE) {
        QXFChr* pChr = ScriptCharacter(Word(pObj, 4));
        const ORVVector3 vOffset = pChr->GetHeightOffset();
        pObserver->AddLook(QXLOOK_FOLLOW, pChr->GetLocalPosRef(), vOffset.x, vOffset.y, vOffset.z, kLookPriority,
                           kLookRate, 0, Word(pObj, 5), 0);
    }
    // Operand 2 is scaled by ten, so 15 reaches the observer as 150.0.
    pObserver->ChangeCamera(Word(pObj, 1), static_cast<float>(Word(pObj, 2)) * 10.0f, Word(pObj, 3), Word(pObj, 6));
    FreeObject(a_nIndex);
}

// Leaves the object in place while the curtain runs, so the command is called again to poll it.
void QXFldEvent::WaitCurtain(int a_nIndex, QXFadeCurtain* a_pCurtain)
{
    if (a_pCurtain->IsDone() == 0)
        return;
    // Frozen where it ended and still drawn: a fade to black stays black until the next fade.
    a_pCurtain->SetPauseTime(-1);
    FreeObject(a_nIndex);
}

void QXFldEvent::StartCurtain(int a_nIndex, QXFadeCurtain* a_pCurtain)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    ASSERT(a_pCurtain != NULL);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Frames(Word(pObj, 2));
        const int32_t nAccelFrame = Word(pObj, 3);
        ASSERT(nAccelFrame >= 0);
        const int32_t nSelector = Word(pObj, 4);
        // Selector 4 gives blend 7; -1 or 7 lies outside the range and falls back to blend 3.
        const int32_t nBlend =
            nSelector >= 0 && nSelector <= kLastBlendSelector ? kFirstBlend + nSelector : kFirstBlend;
        // Operand 5 is the goal and operand 1 the colour table, the same order RunFieldFade uses
        // with its constants.
        a_pCurtain->Start(nBlend, Word(pObj, 5), Word(pObj, 1), nFrame, nAccelFrame);
        QXFldDealer::RunCurtain(a_pCurtain);
    }
    // Once done the curtain stays as it is, running, until the next command moves it.
    if (a_pCurtain->IsDone() != 0)
        FreeObject(a_nIndex);
}

void QXFldEvent::StartFadeInCurtain(int a_nIndex)
{
    StartCurtain(a_nIndex, m_pFldDealer->GetFadeInCurtain());
}

void QXFldEvent::StartFadeOutCurtain(int a_nIndex)
{
    StartCurtain(a_nIndex, m_pFldDealer->GetFadeOutCurtain());
}

// Gives the curtain frame counts only, with no blend, colour or goal, and ends through
// WaitCurtain, so unlike StartCurtain it leaves the curtain paused.
void QXFldEvent::PlayCurtain(int a_nIndex, QXFadeCurtain* a_pCurtain)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        const int32_t nFrame = Word(pObj, 1);
        const int32_t nAccelFrame = Word(pObj, 2);
        ASSERT(nFrame > 0);
        ASSERT(nAccelFrame >= 0);
        a_pCurtain->Play(nFrame, nAccelFrame);
        QXFldDealer::RunCurtain(a_pCurtain);
    }
    WaitCurtain(a_nIndex, a_pCurtain);
}

void QXFldEvent::PlayFadeInCurtain(int a_nIndex)
{
    ASSERT_TEXT(m_pFldDealer->GetFadeInCurtain() != NULL, "m_pFldDealer->m_pFadeInCurtain != NULL");
    PlayCurtain(a_nIndex, m_pFldDealer->GetFadeInCurtain());
}

void QXFldEvent::PlayFadeOutCurtain(int a_nIndex)
{
    ASSERT_TEXT(m_pFldDealer->GetFadeOutCurtain() != NULL, "m_pFldDealer->m_pFadeOutCurtain != NULL");
    PlayCurtain(a_nIndex, m_pFldDealer->GetFadeOutCurtain());
}

// The goal sets the direction: FadeIn runs its curtain to 0, FadeOut runs its own to 100.
void QXFldEvent::RunFieldFade(int a_nIndex, QXFadeCurtain* a_pCurtain, int32_t a_nGoal)
{
    ASSERT(a_pCurtain != NULL);
    if (GetObject(a_nIndex)->nTicks == 0) {
        a_pCurtain->Start(kFirstBlend, a_nGoal, kFadeColors, kFadeFrames, 0);
        QXFldDealer::RunCurtain(a_pCurtain);
    }
    WaitCurtain(a_nIndex, a_pCurtain);
}

void QXFldEvent::FadeIn(int a_nIndex)
{
    RunFieldFade(a_nIndex, m_pFldDealer->GetFadeIn(), 0);
}

void QXFldEvent::FadeOut(int a_nIndex)
{
    RunFieldFade(a_nIndex, m_pFldDealer->GetFadeOut(), 100);
}

// Clears the observer's lock as well as popping the look; PopCameraLook leaves the lock alone.
void QXFldEvent::ReleaseLook(int a_nIndex)
{
    QXObserver* pObserver = Observer(m_pFldDealer);
    pObserver->PopLook();
    pObserver->ClearLock();
    FreeObject(a_nIndex);
}

void QXFldEvent::PopCameraLook(int a_nIndex)
{
    Observer(m_pFldDealer)->PopLook();
    FreeObject(a_nIndex);
}

void QXFldEvent::PlayMovie(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks == 0) {
        // Skipping before the start creates nothing, so there is no disable count or cursor to
        // restore.
        if (m_bSkipWait != 0) {
            FreeObject(a_nIndex);
            return;
        }
        QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
        ASSERT(pMenu != NULL);
        auto* pMov =
            new QXVMov2Obj(0, 100, 0, 100, Word(pObj, 1), 0, pMenu->m_pEventMenu->GetVObject(), QXOID_EVENT_MOVIE);
        ASSERT(pMov != NULL);
        pMov->SetPosition(0.0f, 0.0f, kMovieDepth);
        pMov->TransformTree();
        // Only the event object runs while the movie plays.
        m_pFldDealer->SetDisableCount(-1);
        pMov->Play();
        HideMouseCursor();
        // temp1 owns the movie from here until the last tick deletes it.
        pObj->temp1.pObject = pMov;
        return;
    }
    auto* pMov = pObj->temp1.Get<QXVMov2Obj>();
    ASSERT(pMov != NULL);
    // A skip that comes while the movie plays ends it by the same path as a normal finish.
    if (pMov->IsFinished() == 0 && m_bSkipWait == 0)
        return;
    // Undoes the first tick's setup. Without it the field would stay disabled and the cursor
    // hidden after the movie.
    m_pFldDealer->SetDisableCount(0);
    delete pMov;
    pObj->temp1.pObject = nullptr;
    ShowMouseCursor();
    FreeObject(a_nIndex);
}

// Operand 3 of 1 follows a_pFollow. Otherwise operand 2 of 1 moves to the fixed point at a_fRate
// and waits for arrival, and any other value sets the target at once.
void QXFldEvent::LookAt(int a_nIndex, const ORVVector3* a_pFollow, const ORVVector3& a_vPoint,
                        const ORVVector3& a_vOffset, float a_fRate)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXObserver* pObserver = Observer(m_pFldDealer);
    // Only the fixed look below returns without freeing the object, so on a later tick temp1
    // always holds that look's id.
    if (pObj->nTicks != 0) {
        if (pObserver->IsLookArrived(static_cast<int32_t>(pObj->temp1.nValue)) != 0)
            FreeObject(a_nIndex);
        return;
    }
    const ORVVector3 vTarget = a_vPoint + a_vOffset;
    if (Word(pObj, 3) == 1) {
        // Operand 2 of 0 first puts the target on the point, and the follow look then starts from
        // there.
        if (Word(pObj, 2) == 0)
            pObserver->SetTarget(vTarget.x, vTarget.y, vTarget.z);
        pObserver->AddLook(QXLOOK_FOLLOW, a_pFollow, a_vOffset.x, a_vOffset.y, a_vOffset.z, kLookPriority, kLookRate, 0,
                           1, 0);
        FreeObject(a_nIndex);
        return;
    }
    if (Word(pObj, 2) == 1) {
        pObj->temp1.nValue = pObserver->AddLook(QXLOOK_FIXED, &a_vPoint, a_vOffset.x, a_vOffset.y, a_vOffset.z,
                                                kLookPriority, a_fRate, 0, 1, 0);
        return;
    }
    pObserver->SetTarget(vTarget.x, vTarget.y, vTarget.z);
    FreeObject(a_nIndex);
}

void QXFldEvent::LookAtCharacter(int a_nIndex)
{
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    LookAt(a_nIndex, pChr->GetLocalPosRef(), pChr->GetLocation(), pChr->GetHeightOffset(), kLookRate);
}

// The record's own position serves as both the followed pointer and the point, with no offset;
// LookAtCharacter adds the character's height offset.
void QXFldEvent::LookAtObject(int a_nIndex)
{
    QXFldObjInfo* pObj = ObjectRecord(Word(GetObject(a_nIndex), 1));
    LookAt(a_nIndex, &pObj->Pos, pObj->Pos, ORVVector3(0, 0, 0), kLookRate);
}

void QXFldEvent::SetFog(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t density = Word(pObj, 2);
    // Densities 0 to 39 are accepted.
    ASSERT(density >= 0 && density < 40);
    ASSERT(gOrvel != NULL);
    m_pFldDealer->SetFog(Word(pObj, 1), density);
    FreeObject(a_nIndex);
}

// Switches fog off directly in the renderer, whereas SetFog goes through the dealer.
void QXFldEvent::ClearFog(int a_nIndex)
{
    ASSERT(gOrvel != NULL);
    gOrvel->orvDisable(GL_FOG);
    FreeObject(a_nIndex);
}

// Operand 1 picks the light, as it does in TurnOffLight.
void QXFldEvent::TurnOnLight(int a_nIndex)
{
    ASSERT(g_pLight != NULL);
    g_pLight->TurnOn(Word(GetObject(a_nIndex), 1));
    FreeObject(a_nIndex);
}

void QXFldEvent::TurnOffLight(int a_nIndex)
{
    ASSERT(g_pLight != NULL);
    g_pLight->TurnOff(Word(GetObject(a_nIndex), 1));
    FreeObject(a_nIndex);
}

void QXFldEvent::ShowPicture(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    // The width is read when the command runs: 800 takes operand 2, 640 takes operand 1.
    const int32_t nScreen = g_CreateInfo.m_nWidth >= kWideScreen ? Word(pObj, 2) : Word(pObj, 1);
    m_pFldDealer->ReplaceEventPicture(nScreen);
    FreeObject(a_nIndex);
}

// Needs no operand, because the dealer holds the picture that ShowPicture gave it.
void QXFldEvent::HidePicture(int a_nIndex)
{
    m_pFldDealer->DeleteEventPicture();
    FreeObject(a_nIndex);
}
