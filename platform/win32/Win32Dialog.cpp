/*
 * Keeps dialogs as plain data and runs a dialog procedure on them without a window. NewDialogModel
 * builds the controls from a template. SendDialogCommand updates a control's state as a click
 * would and then passes WM_COMMAND to the procedure, which reads and changes the same state
 * through the button and list calls. EndDialog only records the result in the dialog, for the
 * sender of the message to look at afterwards.
 */
#include "platform/win32/Win32Dialog.h"

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32DialogModel.h"

std::unique_ptr<Win32Dialog> NewDialogModel(const DLGTEMPLATE* a_pTemplate, DLGPROC a_pProc)
{
    ASSERT(a_pTemplate != NULL);
    ASSERT(a_pProc != NULL);
    auto pDialog = std::make_unique<Win32Dialog>();
    pDialog->pTemplate = a_pTemplate;
    pDialog->pProc = a_pProc;
    for (int i = 0; i < a_pTemplate->nItems; ++i) {
        auto pItem = std::make_unique<Win32DialogItem>();
        // The item points into the template's array, so the template must outlive the dialog.
        pItem->pTemplate = &a_pTemplate->pItems[i];
        // Each control has its own allocation, so the HCTL handed out by GetDlgItem stays valid
        // wherever the vector moves its pointers.
        pDialog->Controls.push_back(std::move(pItem));
    }
    return pDialog;
}

HDLG CreateDialogIndirectParam(const DLGTEMPLATE* a_pTemplate, DLGPROC a_pProc, intptr_t a_lParam)
{
    DialogPtr pDialog(NewDialogModel(a_pTemplate, a_pProc).release());
    // The smart pointer destroys the dialog if the procedure throws here.
    SendDialogMessage(pDialog.get(), WM_INITDIALOG, 0, a_lParam);
    return pDialog.release();  // the caller's until DestroyDialog
}

void DestroyDialog(HDLG a_hDlg)
{
    delete a_hDlg;
}

intptr_t SendDialogMessage(HDLG a_hDlg, uint32_t a_nMessage, uintptr_t a_wParam, intptr_t a_lParam)
{
    ASSERT(a_hDlg != NULL);
    return a_hDlg->pProc(a_hDlg, a_nMessage, a_wParam, a_lParam);
}

intptr_t SendDialogCommand(HDLG a_hDlg, int a_nID, int a_nCode, int a_nSelection)
{
    const HCTL hControl = GetDlgItem(a_hDlg, a_nID);
    // A control that is not found does not stop the message: IDCANCEL from a closed window reaches
    // the procedure, with a null control, even when the template has no such button.
    if (hControl != nullptr && !hControl->bEnabled)
        return 0;
    if (hControl != nullptr) {
        // The state changes before the message is sent, so the procedure already reads the new
        // check or selection.
        if (a_nCode == BN_CLICKED && hControl->pTemplate->nKind == DLGITEMKIND::RadioButton)
            hControl->nCheck = BST_CHECKED;
        if (a_nCode == CBN_SELCHANGE && hControl->pTemplate->nKind == DLGITEMKIND::DropDownList)
            ComboBox_SetCurSel(hControl, a_nSelection);
    }
    // Id 1001 with CBN_SELCHANGE packs as 0x000103E9.
    return SendDialogMessage(a_hDlg, WM_COMMAND, MAKEWPARAM(a_nID, a_nCode), reinterpret_cast<intptr_t>(hControl));
}

void EndDialog(HDLG a_hDlg, intptr_t a_nResult)
{
    ASSERT(a_hDlg != NULL);
    // The procedure runs on after this, and a second call replaces the result.
    a_hDlg->bEnded = true;
    a_hDlg->nResult = a_nResult;
}

int GetDialogResult(HDLG a_hDlg, intptr_t* a_pnResult)
{
    ASSERT(a_hDlg != NULL);
    if (!a_hDlg->bEnded)
        return 0;
    if (a_pnResult != nullptr)
        *a_pnResult = a_hDlg->nResult;
    return 1;
}

void SetDialogUserData(HDLG a_hDlg, intptr_t a_nData)
{
    ASSERT(a_hDlg != NULL);
    a_hDlg->nUserData = a_nData;
}

intptr_t GetDialogUserData(HDLG a_hDlg)
{
    ASSERT(a_hDlg != NULL);
    return a_hDlg->nUserData;
}

HCTL GetDlgItem(HDLG a_hDlg, int a_nID)
{
    ASSERT(a_hDlg != NULL);
    if (a_nID < 0)
        return nullptr;  // static controls have no id of their own
    for (const auto& pItem : a_hDlg->Controls) {
        // With duplicate ids the first in template order wins.
        if (pItem->pTemplate->nID == a_nID)
            return pItem.get();
    }
    return nullptr;
}

int EnableWindow(HCTL a_hControl, int a_bEnable)
{
    if (a_hControl == nullptr)
        return 0;
    const bool bWasDisabled = !a_hControl->bEnabled;
    a_hControl->bEnabled = a_bEnable != 0;
    return bWasDisabled ? 1 : 0;
}

int IsWindowEnabled(HCTL a_hControl)
{
    return a_hControl != nullptr && a_hControl->bEnabled ? 1 : 0;
}

void CheckDlgButton(HDLG a_hDlg, int a_nID, int a_nCheck)
{
    const HCTL hButton = GetDlgItem(a_hDlg, a_nID);
    if (hButton != nullptr)
        hButton->nCheck = a_nCheck == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
}

int IsDlgButtonChecked(HDLG a_hDlg, int a_nID)
{
    const HCTL hButton = GetDlgItem(a_hDlg, a_nID);
    return hButton != nullptr ? hButton->nCheck : BST_UNCHECKED;
}

namespace {
bool IsItem(HCTL a_hList, int a_nIndex)
{
    // The sign is tested before the cast, since -1 as size_t would be a huge index.
    return a_hList != nullptr && a_nIndex >= 0 && static_cast<size_t>(a_nIndex) < a_hList->Items.size();
}
}  // namespace

void ComboBox_ResetContent(HCTL a_hList)
{
    if (a_hList == nullptr)
        return;
    a_hList->Items.clear();
    // The old index would refer to an item that is gone.
    a_hList->nSelection = CB_ERR;
}

int ComboBox_AddString(HCTL a_hList, const char* a_szText)
{
    if (a_hList == nullptr)
        return CB_ERR;
    a_hList->Items.emplace_back(a_szText != nullptr ? a_szText : "", 0);
    return static_cast<int>(a_hList->Items.size()) - 1;
}

int ComboBox_SetItemData(HCTL a_hList, int a_nIndex, intptr_t a_nData)
{
    if (!IsItem(a_hList, a_nIndex))
        return CB_ERR;
    a_hList->Items[static_cast<size_t>(a_nIndex)].second = a_nData;
    return 0;
}

intptr_t ComboBox_GetItemData(HCTL a_hList, int a_nIndex)
{
    return IsItem(a_hList, a_nIndex) ? a_hList->Items[static_cast<size_t>(a_nIndex)].second : CB_ERR;
}

int ComboBox_GetCount(HCTL a_hList)
{
    return a_hList != nullptr ? static_cast<int>(a_hList->Items.size()) : CB_ERR;
}

int ComboBox_SetCurSel(HCTL a_hList, int a_nIndex)
{
    if (a_hList == nullptr)
        return CB_ERR;
    // Passing -1 therefore clears the selection; with three items, 2 is kept and 3 becomes CB_ERR.
    a_hList->nSelection = IsItem(a_hList, a_nIndex) ? a_nIndex : CB_ERR;
    return a_hList->nSelection;
}

int ComboBox_GetCurSel(HCTL a_hList)
{
    return a_hList != nullptr ? a_hList->nSelection : CB_ERR;
}

std::string ComboBox_GetText(HCTL a_hList, int a_nIndex)
{
    return IsItem(a_hList, a_nIndex) ? a_hList->Items[static_cast<size_t>(a_nIndex)].first : std::string();
}
