// The save and load screens of the field menu: one row per slot with the field and the play time
// of its save, a small box that asks before anything happens, and the field dealer's Save and
// LoadGame behind its yes button.
#include <string>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/pivrel/Exception.h"

namespace {

// The slots chosen last; they outlive the menu, as the box that answers for them may not.
int32_t s_nSaveSlot = -1;
int32_t s_nLoadSlot = -1;

constexpr int32_t kRowScreen = 114;
constexpr int32_t kRowHoverScreen = 113;
constexpr int32_t kRowX = 25;
constexpr int32_t kBoxScreen = 115;
constexpr int32_t kBoxW = 180;
constexpr int32_t kBoxH = 80;
// In front of the screens, which sit at level -2; the box then stands in front of all they hold.
constexpr int32_t kBoxLevel = -3;
constexpr int32_t kYesScreen = 117;
constexpr int32_t kYesHoverScreen = 116;
constexpr int32_t kNoScreen = 119;
constexpr int32_t kNoHoverScreen = 118;
constexpr int32_t kYesX = 22;
constexpr int32_t kNoX = 100;
constexpr int32_t kAnswerY = 50;

// A row takes its hover picture away as if the pointer had left it: the box covers it now.
void LeaveRow(QXGameObj2* a_pRow)
{
    if (auto* pRow = dynamic_cast<QXWindow*>(a_pRow))
        pRow->OnMouseLeave();
}

}  // namespace

QXWindow* QXFldMenu::AddSlotRow(QXWindow* a_pScreen, int a_ID, int32_t a_nSlot, int32_t a_nHoverScreen,
                                const std::string& a_strText)
{
    return new QXButton(a_strText.c_str(), kRowScreen, a_nHoverScreen, -1, kRowX, QXSaveSlotRowY(a_nSlot), this,
                        a_pScreen, a_ID, QXBUTTON_NORMAL);
}

void QXFldMenu::FillSaveList()
{
    m_pLoadMenu->DeleteChildren();
    m_pSaveMenu->DeleteChildren();
    // The automatic save is shown but cannot be written from here: no hover picture, no box.
    AddSlotRow(m_pSaveMenu, QXFM_SAVE_ROW, 0, -1, QXSaveFile::GetSlotText(0));
    for (int32_t nSlot = 1; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot)
        AddSlotRow(m_pSaveMenu, QXFM_SAVE_ROW + nSlot, nSlot, kRowHoverScreen, QXSaveFile::GetSlotText(nSlot));
}

void QXFldMenu::FillLoadList()
{
    m_pSaveMenu->DeleteChildren();
    m_pLoadMenu->DeleteChildren();
    // Only slots with a file get a row; the others leave a gap. A row of a slot where nothing can
    // be read shows why and cannot be chosen: no hover picture, no box.
    // What is read here is what a load of the slot takes.
    for (int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot) {
        m_LoadSlot[nSlot] = QXSaveFile::ReadSlot(nSlot);
        const QXSlotSave& rSlot = m_LoadSlot[nSlot];
        if (rSlot.State != QXSAVE_EMPTY)
            AddSlotRow(m_pLoadMenu, QXFM_LOAD_ROW + nSlot, nSlot,
                       QXSaveFile::IsLoadable(rSlot.State) ? kRowHoverScreen : -1,
                       QXSaveFile::FormatSlotText(rSlot.State, rSlot.Header));
    }
}

void QXFldMenu::OpenConfirmBox(int a_ID, int a_nYesID, int a_nNoID)
{
    delete m_pConfirmBox;
    m_pConfirmBox = nullptr;
    const int32_t nW = g_CreateInfo.m_nWidth;
    const int32_t nH = g_CreateInfo.m_nHeight;
    const int32_t nX = (nW - kBoxW) / 2;
    const int32_t nY = (nH - kBoxH) / 2;
    m_pConfirmBox = new QXWindow(kBoxScreen, nX, nY, this, this, a_ID);
    // Over the whole screen, so that nothing behind the box hears the mouse while it is open.
    SetOnlyRegion(m_pConfirmBox, -nX, -nY, nW, nH);
    m_pConfirmBox->MoveVisualPosition(0, 0, m_pConfirmBox->GetDepthAt(kBoxLevel, 0));
    m_pConfirmBox->TransformTree();
    new QXButton(kYesScreen, kYesHoverScreen, -1, kYesX, kAnswerY, this, m_pConfirmBox, a_nYesID, QXBUTTON_NORMAL);
    new QXButton(kNoScreen, kNoHoverScreen, -1, kNoX, kAnswerY, this, m_pConfirmBox, a_nNoID, QXBUTTON_NORMAL);
    m_pConfirmBox->StandInFrontOf(this);
}

void QXFldMenu::DisableConfirmBox()
{
    if (m_pConfirmBox != nullptr)
        m_pConfirmBox->Disable();
}

int32_t QXFldMenu::OnSaveMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t, int32_t)
{
    const int nSender = a_pFrom != nullptr ? a_pFrom->m_ID : -1;
    if (a_nCode == QXMOUSE_RIGHT + QXKS_RELEASED) {
        if (InRange(nSender, QXFM_SAVE, QXFM_SAVE_ROW + QX_SAVE_SLOT_COUNT - 1))
            SetMenuMode(QXFMM_ADVENTURE);
        return 0;
    }
    if (a_nCode != QXMOUSE_LEFT + QXKS_RELEASED)
        return 0;
    if (InRange(nSender, QXFM_SAVE_ROW + 1, QXFM_SAVE_ROW + QX_SAVE_SLOT_COUNT - 1)) {
        LeaveRow(a_pFrom);
        s_nSaveSlot = nSender - QXFM_SAVE_ROW;
        OpenConfirmBox(QXFM_SAVE_BOX, QXFM_SAVE_YES, QXFM_SAVE_NO);
    } else if (nSender == QXFM_SAVE_YES) {
        DisableConfirmBox();
        if (m_pDealer == nullptr || s_nSaveSlot < 1 || s_nSaveSlot >= QX_SAVE_SLOT_COUNT)
            return 0;
        // A save that failed has warned the player and left the slot as it was, and so its row.
        if (!m_pDealer->Save(s_nSaveSlot))
            return 0;
        // The row shows the new save at once, in its normal and its hover looks.
        if (auto* pRow = dynamic_cast<QXButton*>(m_pSaveMenu->FindChild(QXFM_SAVE_ROW + s_nSaveSlot))) {
            const std::string strText = QXSaveFile::GetSlotText(s_nSaveSlot);
            pRow->SetName(strText.c_str());
            if (pRow->m_pFocusWindow != nullptr)
                pRow->m_pFocusWindow->SetName(strText.c_str());
        }
    } else if (nSender == QXFM_SAVE_NO) {
        DisableConfirmBox();
    }
    return 0;
}

int32_t QXFldMenu::OnLoadMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t, int32_t)
{
    const int nSender = a_pFrom != nullptr ? a_pFrom->m_ID : -1;
    if (a_nCode == QXMOUSE_RIGHT + QXKS_RELEASED) {
        if (InRange(nSender, QXFM_LOAD, QXFM_LOAD_ROW + QX_SAVE_SLOT_COUNT - 1))
            SetMenuMode(QXFMM_ADVENTURE);
        return 0;
    }
    if (a_nCode != QXMOUSE_LEFT + QXKS_RELEASED)
        return 0;
    if (InRange(nSender, QXFM_LOAD_ROW, QXFM_LOAD_ROW + QX_SAVE_SLOT_COUNT - 1)) {
        if (!QXSaveFile::IsLoadable(m_LoadSlot[nSender - QXFM_LOAD_ROW].State))
            return 0;
        LeaveRow(a_pFrom);
        s_nLoadSlot = nSender - QXFM_LOAD_ROW;
        OpenConfirmBox(QXFM_LOAD_BOX, QXFM_LOAD_YES, QXFM_LOAD_NO);
    } else if (nSender == QXFM_LOAD_YES) {
        // The dealer ends the field and asks for the saved one; the box goes with the menu.
        if (m_pDealer != nullptr && s_nLoadSlot >= 0 && s_nLoadSlot < QX_SAVE_SLOT_COUNT)
            m_pDealer->LoadGame(s_nLoadSlot, QXSaveFile::ForLoad(s_nLoadSlot, m_LoadSlot[s_nLoadSlot]));
    } else if (nSender == QXFM_LOAD_NO) {
        DisableConfirmBox();
    }
    return 0;
}
