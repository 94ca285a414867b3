// Field commands that put a question on the screen whose answer lands in a local switch, and what
// the field answers to the stage's talk and text boxes.
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Events/QXFldEvent.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "platform/pivrel/Exception.h"

namespace {

constexpr int32_t kChoiceItemScreen = 107;
constexpr int32_t kChoiceFocusScreen = 108;
// Key of the first choice. AddChoice counts up from it and AskChoice subtracts it again, so both
// must use the same base.
constexpr int32_t kFirstChoiceKey = 237;

}  // namespace

const char* QXFldEvent::GetStageText(int32_t a_nKey)
{
    return m_pFldDealer->GetText(a_nKey);
}

QXWindow* QXFldEvent::GetTalkWindow()
{
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    return pMenu->m_pEventMenu;
}

QXObserver* QXFldEvent::GetTalkObserver()
{
    return m_pFldDealer->GetObserver();
}

// Opens the box on tick 0 and then polls it until it is answered. AddChoice commands have to run
// while it is open.
void QXFldEvent::AskChoice(int a_nIndex)
{
    QXEventObject* pObj = GetObject(a_nIndex);
    // Cleared on every tick of the question, so talk and text boxes are no longer skipped once a
    // question has come up.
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
        pMenu->OpenChoiceBox(pText);
        ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
        return;
    }
    ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
    auto* pBox = static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu);
    if (pBox->GetPhase() != QXWCB_ANSWERED)
        return;
    // The switch receives a zero-based choice: key 239, the third one, is stored as 2.
    m_pSwitch[nSwitch] = pBox->GetAnswer() - kFirstChoiceKey;
    delete pBox;
    // Must be cleared, since the next question asserts that no box is open.
    pMenu->m_pChoiceMenu = nullptr;
    FreeObject(a_nIndex);
}

// Needs the box that AskChoice opened and finishes in one tick.
void QXFldEvent::AddChoice(int a_nIndex)
{
    const QXEventObject* pObj = GetObject(a_nIndex);
    QXFldMenu* pMenu = m_pFldDealer->GetMainWnd();
    ASSERT(pMenu != NULL);
    ASSERT_TEXT(pMenu->m_pChoiceMenu != NULL, "m_pFldDealer->m_pMainWnd->m_pChoiceMenu != NULL");
    const char* pText = m_pFldDealer->GetText(Word(pObj, 1));
    ASSERT(pText != NULL);
    auto* pBox = static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu);
    // The count is read before the choice is added, so the first gets key 237 and the second 238.
    pBox->AddChoice(pText, kChoiceItemScreen, kChoiceFocusScreen, -1, kFirstChoiceKey + pBox->GetCount());
    FreeObject(a_nIndex);
}
