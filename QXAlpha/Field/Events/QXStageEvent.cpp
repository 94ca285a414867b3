/*
 * Carries out script commands tick by tick: a command finds its event object by index, reads its
 * parameters through Word and calls FreeObject when it is done. Switch commands finish in a single
 * tick, working on this object's own switches or on those of g_pEvent, which must exist by then.
 * Talk and text commands create a box on their first active tick, keep it in a temp word of the
 * event object and let WaitBox delete it later. Speakers, texts, window and camera come from the
 * derived class through virtual functions.
 */
#include "QXAlpha/Field/Events/QXStageEvent.h"

#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/Rules/QXRuleObject.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int QXOID_EVENT_REMOTE = 17;
// Global switches of a field link: pending, the arrival object, the direction object.
constexpr int32_t kLinkPending = 5;
constexpr int32_t kLinkArrival = 6;
constexpr int32_t kLinkDirection = 7;
constexpr int32_t kTalkScreen = 15;
constexpr int32_t kTalkSpeed = 5;
constexpr int32_t kTalkLife = 450;
constexpr int32_t kTalkW = 460;
constexpr int32_t kTalkH = 52;
constexpr int QXOID_TALK_BOX = 61;
constexpr int32_t kTalkDepthBase = -9;
constexpr int32_t kTextScreen = 106;
constexpr int32_t kTextScreen2 = 104;
constexpr int32_t kTextLife = 60;
constexpr int32_t kTextW = 320;
constexpr int32_t kTextH = 40;
constexpr int QXOID_TEXT_BOX = 62;
// The camera's look at a speaker.
constexpr int32_t kLookPriority = 10;
// Stages of 704.
enum : int32_t { kCamera = 0, kTalking = 1 };

}  // namespace

// With no sound system the voice volume starts at 0. It is read once here, so a later change of
// the sound system's own value is not followed.
QXStageEvent::QXStageEvent(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, int a_ID)
    : QXEvent(a_pOwner, a_pParent, a_ID),
      m_nVoiceVolume(g_pSoundSystem != nullptr ? g_pSoundSystem->GetVoiceCurrent() : 0),
      m_pRemote(std::make_unique<QXRuleObject>(nullptr, nullptr, QXOID_EVENT_REMOTE))
{
    ASSERT(m_pRemote != NULL);
}

// Defined here because the unique_ptr member needs the complete QXRuleObject type, which the
// header only declares.
QXStageEvent::~QXStageEvent() = default;

int32_t QXStageEvent::Calculate(int32_t a_nA, int32_t a_nOp, int32_t a_nB)
{
    // Widened to 64 bits so that no operation can overflow, including the lowest 32-bit value
    // divided by -1.
    const int64_t nA = a_nA;
    const int64_t nB = a_nB;
    int64_t nResult = nA;
    switch (a_nOp) {
    case 0:
        nResult = nA + nB;
        break;
    case 1:
        nResult = nA - nB;
        break;
    case 2:
        nResult = nA * nB;
        break;
    case 3:
        nResult = nB != 0 ? nA / nB : nA;
        break;
    default:
        break;
    }
    // Keeps the low 32 bits: 2147483647 + 1 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(nResult)));
}

void QXStageEvent::SetFieldLink(int32_t a_nArrival, int32_t a_nDirection)
{
    // Checking the highest of the three indexes covers the other two.
    ASSERT(g_pEvent != NULL && g_pEvent->m_nSwitch > kLinkDirection);
    g_pEvent->m_pSwitch[kLinkPending] = 1;
    g_pEvent->m_pSwitch[kLinkArrival] = a_nArrival;
    g_pEvent->m_pSwitch[kLinkDirection] = a_nDirection;
}

QXFChr* QXStageEvent::ActingCharacter(int a_nIndex)
{
    QXFChr* pChr = ScriptCharacter(Word(GetObject(a_nIndex), 1));
    // The event object is given up here, so on null the caller must return without using or
    // freeing it again.
    if (pChr == nullptr)
        FreeObject(a_nIndex);
    return pChr;
}

void QXStageEvent::SetLocalSwitch(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nSwitch = Word(pObj, 1);
    ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    m_pSwitch[nSwitch] = Word(pObj, 2);
    FreeObject(a_nIndex);
}

void QXStageEvent::SetGlobalSwitch(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nSwitch = Word(pObj, 1);
    ASSERT(g_pEvent != NULL);
    ASSERT(nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch);
    g_pEvent->m_pSwitch[nSwitch] = Word(pObj, 2);
    FreeObject(a_nIndex);
}

// a_bGlobal only selects the bounds to check, so it must agree with a_pEvent: true with g_pEvent,
// false with this.
void QXStageEvent::CalcSwitch(int a_nIndex, QXEvent* a_pEvent, bool a_bGlobal)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    const int32_t nSwitch = Word(pObj, 1);
    if (a_bGlobal) {
        ASSERT(g_pEvent != NULL);
        ASSERT(nSwitch >= 0 && nSwitch < g_pEvent->m_nSwitch);
    } else {
        ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    }
    int32_t& rSwitch = a_pEvent->m_pSwitch[nSwitch];
    rSwitch = Calculate(rSwitch, Word(pObj, 2), Word(pObj, 3));
    FreeObject(a_nIndex);
}

void QXStageEvent::CalcLocalSwitch(int a_nIndex)
{
    CalcSwitch(a_nIndex, this, false);
}

void QXStageEvent::CalcGlobalSwitch(int a_nIndex)
{
    CalcSwitch(a_nIndex, g_pEvent, true);
}

QXTalkBox* QXStageEvent::MakeTalkBox(const QXFChr* a_pChr, const QXEventObject* a_pObj, int32_t a_nLife,
                                     const char* a_pText)
{
    QXWindow* pWindow = GetTalkWindow();
    const QXPoint at = GetBottomLeftOffset();
    auto* pBox = new QXTalkBox(Word(a_pObj, 8), m_nVoiceVolume, a_pChr->GetChrParam().m_TalkFace, a_pText, kTalkSpeed,
                               a_nLife, kTalkScreen, at.x, at.y, kTalkW, kTalkH, pWindow, pWindow, QXOID_TALK_BOX);
    pBox->SetDepthBase(kTalkDepthBase);
    pBox->UpdateVisualPosition();
    pBox->BeginExclusive();
    pBox->TransformTree();
    return pBox;
}

void QXStageEvent::StartTalk(int a_nIndex, QXFChr* a_pChr, int32_t a_nLifeWord, QXEventWord& a_rBox)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    a_pChr->Stop();
    // The words are not passed in script order: 3 and 2 come first, then 6, 5 and 4.
    a_pChr->SetActionParams(QXFCA_PLAY_THEN, Word(pObj, 3), Word(pObj, 2), Word(pObj, 6), Word(pObj, 5), Word(pObj, 4),
                            ORVVector3(0, 0, 0));
    const char* pText = GetStageText(Word(pObj, 7));
    ASSERT(pText != NULL);
    // Tested after the character has been given its action, so skipping drops the box but not the
    // acting.
    if (m_bSkipWait != 0) {
        FreeObject(a_nIndex);
        return;
    }
    const int32_t talkboxlife = a_nLifeWord;
    // Of the values that are not positive only 0 and -1 are accepted, and both select the default:
    // a word of 200 gives 200, 0 gives 450.
    if (talkboxlife <= 0)
        ASSERT(talkboxlife == -1 || talkboxlife == 0);
    a_rBox.pObject = MakeTalkBox(a_pChr, pObj, talkboxlife > 0 ? talkboxlife : kTalkLife, pText);
}

void QXStageEvent::WaitBox(int a_nIndex, QXEventWord& a_rBox)
{
    auto* pBox = a_rBox.Get<QXTalkBox>();
    ASSERT(pBox != NULL);
    // Skipping also closes a box that is already on the screen, at the next tick.
    if (pBox->IsFinished() == 0 && m_bSkipWait == 0)
        return;
    delete pBox;
    a_rBox.pObject = nullptr;
    FreeObject(a_nIndex);
}

void QXStageEvent::Talk(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    if (pObj->nTicks == 0) {
        StartTalk(a_nIndex, pChr, Word(pObj, 9), pObj->temp1);
        return;
    }
    WaitBox(a_nIndex, pObj->temp1);
}

// Points the camera at the speaker before the talk. temp1 holds the number of the look and temp2
// the box; as word 9 is the camera mode, the box life is in word 10.
void QXStageEvent::TalkWithCamera(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    QXObserver* pObserver = GetTalkObserver();
    ASSERT(pObserver != NULL);
    if (pObj->nTicks == 0) {
        pObj->nStep = kCamera;
        const ORVVector3 vOffset = pChr->GetHeightOffset();
        if (Word(pObj, 9) == 1) {
            pObj->temp1.nValue = pObserver->AddLook(QXLOOK_FIXED, pChr->GetLocalPosRef(), vOffset.x, vOffset.y,
                                                    vOffset.z, kLookPriority, GetTalkLookRate(), 0, 1, 0);
            return;
        }
        // In the other camera modes the target is set directly and the talk starts in the same
        // tick, with no arrival to wait for.
        const ORVVector3 vPoint = pChr->GetLocation() + vOffset;
        pObserver->SetTarget(vPoint.x, vPoint.y, vPoint.z);
        // Set before StartTalk, which may free the event object when waits are skipped.
        pObj->nStep = kTalking;
        StartTalk(a_nIndex, pChr, Word(pObj, 10), pObj->temp2);
        return;
    }
    if (pObj->nStep == kCamera) {
        // The skip flag is not consulted here: the camera is waited for even then, and StartTalk
        // ends the command afterwards.
        if (pObserver->IsLookArrived(static_cast<int32_t>(pObj->temp1.nValue)) == 0)
            return;
        pObj->nStep = kTalking;
        StartTalk(a_nIndex, pChr, Word(pObj, 10), pObj->temp2);
        return;
    }
    WaitBox(a_nIndex, pObj->temp2);
}

// Later ticks are handled first and only wait; the rest runs on tick 0.
void QXStageEvent::ShowTextBox(int a_nIndex, int32_t a_nScreen)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    if (pObj->nTicks != 0) {
        ASSERT_TEXT(pObj->temp1.pObject != NULL, "pBox != NULL");
        WaitBox(a_nIndex, pObj->temp1);
        return;
    }
    if (m_bSkipWait != 0) {
        FreeObject(a_nIndex);
        return;
    }
    QXWindow* pWindow = GetTalkWindow();
    // Only a negative word selects the default of 60. A 0 is passed on as it is, unlike in
    // StartTalk.
    const int32_t nLife = Word(pObj, 2) < 0 ? kTextLife : Word(pObj, 2);
    pObj->temp1.pObject = new QXTalkBox2(GetStageText(Word(pObj, 1)), -1, nLife, a_nScreen, 0, 0, kTextW, kTextH,
                                         pWindow, pWindow, QXOID_TEXT_BOX);
}

void QXStageEvent::ShowText(int a_nIndex)
{
    ShowTextBox(a_nIndex, kTextScreen);
}

void QXStageEvent::ShowText2(int a_nIndex)
{
    ShowTextBox(a_nIndex, kTextScreen2);
}
