/*
 * Runs a question and its answer as a small state machine that moves on by at most one phase a
 * tick. Process starts the question box, polls it until it waits, shows the choices, and disables
 * the whole window after an answer. OnReceive makes the one move that comes from the player,
 * storing the clicked item's id. SetPhase zeroes the step counter, which lets Process act just
 * once in the last two phases.
 */
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"

#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int kLeftReleased = QXMOUSE_LEFT + QXKS_RELEASED;
constexpr int32_t kQuestionSpeed = 5;
// The choices sit inside the box below its own border.
constexpr int32_t kChoiceX = 8;
constexpr int32_t kChoiceY = 20;

// Moves a window's name text right by a_nWidth.
void ShiftName(QXWindow* a_pWindow, int32_t a_nWidth)
{
    a_pWindow->GetNameObj()->Move(static_cast<float>(a_nWidth), 0.0f, 0.0f);
}

}  // namespace

QXWChoiceBox::QXWChoiceBox(const char* a_pQuestion, int32_t a_nScreen, int32_t a_nX, int32_t a_nY, QXGameObj2* a_pOwner,
                           QXGameObj2* a_pParent, int a_ID)
    : QXWList(a_nScreen, a_nX, a_nY, a_pOwner, a_pParent, a_ID), m_nStep(0), m_nAnswer(-1), m_pQuestionBox(nullptr)
{
    // m_nPhase is not in the initialiser list and gets its first value here.
    SetPhase(QXWCB_START);
    ASSERT(a_pQuestion != NULL);
    // Life -1 keeps the typed question waiting with no time limit, and that waiting state is what
    // ends the asking phase.
    m_pQuestionBox =
        new QXTalkBox2(a_pQuestion, kQuestionSpeed, -1, QXWCB_QUESTION_SCREEN, QXWCB_QUESTION_X, QXWCB_QUESTION_Y,
                       QXWCB_QUESTION_WIDTH, QXWCB_QUESTION_HEIGHT, this, this, QXWCB_QUESTION_TYPE);
    ASSERT(m_pQuestionBox != NULL);
    m_pQuestionBox->DisableCloseSound();
    m_pQuestionBox->DisableMarker();
    // Hidden and still until the first tick asks.
    m_pQuestionBox->Disable();
    SetViewOffset(kChoiceX, kChoiceY);
    m_nAnswer = -1;
}

void QXWChoiceBox::Process()
{
    QXWindow::Process();
    if (IsPaused() || m_bOpen == 0)
        return;
    switch (m_nPhase) {
    case QXWCB_START:
        SetPhase(QXWCB_ASKING);
        m_pQuestionBox->Enable();
        return;
    case QXWCB_ASKING:
        if (m_pQuestionBox->IsWaiting() != 0)
            SetPhase(QXWCB_CHOOSING);
        return;
    case QXWCB_CHOOSING:
        // Only the first tick of the phase opens the list: OpenAll lays everything out again and
        // drops the selection, so it must not run every tick.
        if (m_nStep++ == 0)
            OpenAll();
        return;
    case QXWCB_ANSWERED:
        if (m_nStep++ == 0)
            Disable();
        return;
    default:
        return;
    }
}

int QXWChoiceBox::OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB)
{
    if (a_nCode == kLeftReleased && m_nPhase == QXWCB_CHOOSING && HasItemWindow(a_pFrom) != 0) {
        // After the phase change a second release fails the test above, so the first answer
        // stands.
        m_nAnswer = a_pFrom->m_ID;
        SetPhase(QXWCB_ANSWERED);
        return 1;
    }
    return QXWindow::OnReceive(a_pFrom, a_nCode, a_nA, a_nB);
}

intptr_t QXWChoiceBox::AddChoice(const char* a_pName, int32_t a_nScreen, int32_t a_nFocusScreen, int32_t a_nPushScreen,
                                 int a_nItemId)
{
    const intptr_t nKey = AddNamedItem(a_pName, a_nScreen, a_nFocusScreen, a_nPushScreen, a_nItemId, 0);
    const QXWListInfo* pInfo = FindInfo(nKey);
    ASSERT(pInfo != NULL);
    ASSERT(pInfo->pWindow != NULL);
    QXWListItem* pItem = pInfo->pWindow;
    ASSERT(pItem->GetNameObj() != NULL);
    // Every name moves by the item's own width, also on state windows of another size.
    const int32_t nWidth = pItem->GetSize().sx;
    ShiftName(pItem, nWidth);
    if (pItem->m_pFocusWindow != nullptr) {
        ASSERT(pItem->m_pFocusWindow->GetNameObj() != NULL);
        ShiftName(pItem->m_pFocusWindow, nWidth);
    }
    if (pItem->m_pPushWindow != nullptr) {
        ASSERT(pItem->m_pPushWindow->GetNameObj() != NULL);
        ShiftName(pItem->m_pPushWindow, nWidth);
    }
    // AppendItem transformed the item before its names moved, so the tree needs another pass.
    pItem->TransformTree();
    return nKey;
}

// The stored answer is left alone, so whoever asks again must also reset it with SetAnswer(-1) if
// the old one must not be read.
void QXWChoiceBox::SetPhase(int32_t a_nPhase)
{
    m_nPhase = a_nPhase;
    m_nStep = 0;
}
