// Field commands that put a scene's dialogue on the screen: a character speaking a line in a talk
// box while it plays a motion (first turning the camera to it, if asked), text boxes without a
// speaker, and a question whose answer lands in a local switch.
#include "QXAlpha/Data/QXChrParam.h"
#include "QXAlpha/Engine/Actors/QXObserver.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Base/QXPoint.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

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
constexpr int32_t kChoiceScreen = 103;
constexpr int32_t kChoiceItemScreen = 107;
constexpr int32_t kChoiceFocusScreen = 108;
constexpr int32_t kFirstChoiceKey = 237;
constexpr int QXOID_CHOICE_BOX = 53;
// The camera's look at a speaker.
constexpr int32_t kLookPriority = 10;
constexpr float kLookRate = 1.0f;
// Stages of 704.
enum : int32_t { kCamera = 0, kTalking = 1 };

}  // namespace

QXTalkBox* QXFldEvent::MakeTalkBox(const QXFChr* a_pChr, const QXEventObject* a_pObj, int32_t a_nLife,
                                   const char* a_pText)
{
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    const QXPoint at = GetBottomLeftOffset();
    auto* pBox = new QXTalkBox(Word(a_pObj, 8), m_nVoiceVolume, a_pChr->GetChrParam().m_TalkFace, a_pText, kTalkSpeed,
                               a_nLife, kTalkScreen, at.x, at.y, kTalkW, kTalkH, pMenu->m_pEventMenu,
                               pMenu->m_pEventMenu, QXOID_TALK_BOX);
    pBox->SetDepthBase(kTalkDepthBase);
    pBox->UpdateVisualPosition();
    pBox->BeginExclusive();
    pBox->TransformTree();
    return pBox;
}

void QXFldEvent::StartTalk(int a_nIndex, QXFChr* a_pChr, int32_t a_nLifeWord, QXEventWord& a_rBox)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    a_pChr->Stop();
    a_pChr->SetActionParams(QXFCA_PLAY_THEN, Word(pObj, 3), Word(pObj, 2), Word(pObj, 6), Word(pObj, 5), Word(pObj, 4),
                            ORVVector3(0, 0, 0));
    const char* pText = m_pFldDealer->GetText(Word(pObj, 7));
    ASSERT(pText != NULL);
    if (m_bSkipWait != 0) {
        FreeObject(a_nIndex);
        return;
    }
    const int32_t talkboxlife = a_nLifeWord;
    if (talkboxlife <= 0)
        ASSERT(talkboxlife == -1 || talkboxlife == 0);
    a_rBox.pObject = MakeTalkBox(a_pChr, pObj, talkboxlife > 0 ? talkboxlife : kTalkLife, pText);
}

void QXFldEvent::WaitBox(int a_nIndex, QXEventWord& a_rBox)
{
    auto* pBox = a_rBox.Get<QXTalkBox>();
    ASSERT(pBox != NULL);
    if (pBox->IsFinished() == 0 && m_bSkipWait == 0)
        return;
    delete pBox;
    a_rBox.pObject = nullptr;
    FreeObject(a_nIndex);
}

void QXFldEvent::Talk(int a_nIndex)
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

void QXFldEvent::TalkWithCamera(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    QXFChr* pChr = ActingCharacter(a_nIndex);
    if (pChr == nullptr)
        return;
    QXObserver* pObserver = m_pFldDealer->GetObserver();
    ASSERT(pObserver != NULL);
    if (pObj->nTicks == 0) {
        pObj->nStep = kCamera;
        const ORVVector3 vOffset = pChr->GetHeightOffset();
        if (Word(pObj, 9) == 1) {
            pObj->temp1.nValue = pObserver->AddLook(QXLOOK_FIXED, pChr->GetLocalPosRef(), vOffset.x, vOffset.y,
                                                    vOffset.z, kLookPriority, kLookRate, 0, 1, 0);
            return;
        }
        const ORVVector3 vPoint = pChr->GetLocation() + vOffset;
        pObserver->SetTarget(vPoint.x, vPoint.y, vPoint.z);
        pObj->nStep = kTalking;
        StartTalk(a_nIndex, pChr, Word(pObj, 10), pObj->temp2);
        return;
    }
    if (pObj->nStep == kCamera) {
        if (pObserver->IsLookArrived(static_cast<int32_t>(pObj->temp1.nValue)) == 0)
            return;
        pObj->nStep = kTalking;
        StartTalk(a_nIndex, pChr, Word(pObj, 10), pObj->temp2);
        return;
    }
    WaitBox(a_nIndex, pObj->temp2);
}

void QXFldEvent::ShowTextBox(int a_nIndex, int32_t a_nScreen)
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
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    const int32_t nLife = Word(pObj, 2) < 0 ? kTextLife : Word(pObj, 2);
    pObj->temp1.pObject = new QXTalkBox2(m_pFldDealer->GetText(Word(pObj, 1)), -1, nLife, a_nScreen, 0, 0, kTextW,
                                         kTextH, pMenu->m_pEventMenu, pMenu->m_pEventMenu, QXOID_TEXT_BOX);
}

void QXFldEvent::ShowText(int a_nIndex)
{
    ShowTextBox(a_nIndex, kTextScreen);
}

void QXFldEvent::ShowText2(int a_nIndex)
{
    ShowTextBox(a_nIndex, kTextScreen2);
}

void QXFldEvent::AskChoice(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    m_bSkipWait = 0;
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    // The answer goes to a local switch: checked before the box is shown.
    const int32_t nSwitch = Word(pObj, 1);
    ASSERT(nSwitch >= 0 && nSwitch < m_nSwitch);
    if (pObj->nTicks == 0) {
        ASSERT_TEXT(pMenu->m_pChoiceMenu == NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu == NULL");
        const char* pText = m_pFldDealer->GetText(Word(pObj, 2));
        ASSERT(pText != NULL);
        pMenu->m_pChoiceMenu = new QXWChoiceBox(pText, kChoiceScreen, 0, 0, pMenu, pMenu, QXOID_CHOICE_BOX);
        ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
        return;
    }
    ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
    auto* pBox = static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu);
    if (pBox->GetPhase() != QXWCB_ANSWERED)
        return;
    m_pSwitch[nSwitch] = pBox->GetAnswer() - kFirstChoiceKey;
    delete pBox;
    pMenu->m_pChoiceMenu = nullptr;
    FreeObject(a_nIndex);
}

void QXFldEvent::AddChoice(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
    const char* pText = m_pFldDealer->GetText(Word(pObj, 1));
    ASSERT(pText != NULL);
    auto* pBox = static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu);
    pBox->AddChoice(pText, kChoiceItemScreen, kChoiceFocusScreen, -1, kFirstChoiceKey + pBox->GetCount());
    FreeObject(a_nIndex);
}
