// Modal dialogs built from a dialog template and driven by a dialog procedure, as the game's
// setup dialog expects: the procedure receives WM_INITDIALOG and WM_COMMAND (control id and
// notification code) and sets its controls through the calls below.
//
// A dialog is a model of its controls' states (button checks, list items and selection, the end
// result) that exists without any toolkit, so the procedure's logic runs headless: tests make a
// dialog with CreateDialogIndirectParam and send it messages. DialogBoxIndirectParam shows the
// same model in a GTK window and turns the player's clicks into the same messages.
//
// Decided here once:
// - Template texts are UTF-8 (they are shown as they stand); texts the game adds to a list are
//   code page 949 like every game text.
// - Dialog units are scaled to pixels as for the 10-point "System" font: one horizontal unit is
//   2 pixels, one vertical unit 2 pixels.
// - Radio buttons do not clear each other: a click marks the clicked button, and the procedure
//   sets the others. The template names, for the toolkit's drawing, which buttons form one choice.
// - Closing the window is the Cancel button (WM_COMMAND with IDCANCEL), as on Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/win32/Win32Window.h"

struct Win32Dialog;
using HDLG = Win32Dialog*;
struct Win32DialogItem;
using HCTL = Win32DialogItem*;

constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_COMMAND = 0x0111;

// Notification codes of WM_COMMAND.
constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;

constexpr int IDCANCEL = 2;  // IDOK is 1 (Win32MessageBox.h)

constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;

constexpr int CB_ERR = -1;

// wParam of WM_COMMAND: the control id in the low word, the notification code in the high word.
constexpr uintptr_t MAKEWPARAM(int a_nLow, int a_nHigh)
{
    return (static_cast<uintptr_t>(static_cast<uint16_t>(a_nHigh)) << 16) | static_cast<uint16_t>(a_nLow);
}
constexpr int LOWORD(uintptr_t a_nValue)
{
    return static_cast<uint16_t>(a_nValue & 0xFFFF);
}
constexpr int HIWORD(uintptr_t a_nValue)
{
    return static_cast<uint16_t>((a_nValue >> 16) & 0xFFFF);
}

// lParam of WM_INITDIALOG is the caller's parameter; of WM_COMMAND the control.
using DLGPROC = intptr_t (*)(HDLG a_hDlg, uint32_t a_nMessage, uintptr_t a_wParam, intptr_t a_lParam);

enum class DLGITEMKIND {
    DefPushButton,
    PushButton,
    RadioButton,
    GroupBox,
    DropDownList,  // a drop-down list with a vertical scroll bar
    Picture,       // a bordered picture frame
};

// One control; place and size in dialog units. nChoice: radio buttons with the same non-zero
// value are drawn as one choice by the toolkit.
struct DLGITEMTEMPLATE {
    int nID;  // -1 for static controls
    DLGITEMKIND nKind;
    const char* szText;
    int16_t x, y, cx, cy;
    int nChoice;
};

struct DLGTEMPLATE {
    const char* szCaption;
    int16_t cx, cy;
    const DLGITEMTEMPLATE* pItems;
    int nItems;
};

// Pixels of a length in dialog units.
constexpr int DialogUnitsToPixelsX(int a_nUnits)
{
    return a_nUnits * 2;
}
constexpr int DialogUnitsToPixelsY(int a_nUnits)
{
    return a_nUnits * 2;
}

// Shows the dialog modally over a_hOwner (may be null) and returns the value given to EndDialog,
// or -1 when it cannot be shown (no display); then the reason is on standard error.
intptr_t DialogBoxIndirectParam(const DLGTEMPLATE* a_pTemplate, HWND a_hOwner, DLGPROC a_pProc, intptr_t a_lParam);

// A dialog without a window: made from the template, then sent WM_INITDIALOG with a_lParam.
// Destroy it with DestroyDialog.
HDLG CreateDialogIndirectParam(const DLGTEMPLATE* a_pTemplate, DLGPROC a_pProc, intptr_t a_lParam);
void DestroyDialog(HDLG a_hDlg);
struct DialogDeleter {
    void operator()(Win32Dialog* a_hDlg) const { DestroyDialog(a_hDlg); }
};
using DialogPtr = std::unique_ptr<Win32Dialog, DialogDeleter>;

// Calls the dialog procedure with the message and returns its result.
intptr_t SendDialogMessage(HDLG a_hDlg, uint32_t a_nMessage, uintptr_t a_wParam, intptr_t a_lParam);
// What the toolkit sends for a control: marks a clicked radio button, sets a list's selection
// (CBN_SELCHANGE with a_nSelection), then sends WM_COMMAND. A disabled control sends nothing (0).
intptr_t SendDialogCommand(HDLG a_hDlg, int a_nID, int a_nCode, int a_nSelection = CB_ERR);

// Ends a modal dialog with the result; a headless dialog keeps it for GetDialogResult.
void EndDialog(HDLG a_hDlg, intptr_t a_nResult);
// 1 with the result once EndDialog ran, else 0.
int GetDialogResult(HDLG a_hDlg, intptr_t* a_pnResult);

// The dialog's user data (0 until set).
void SetDialogUserData(HDLG a_hDlg, intptr_t a_nData);
intptr_t GetDialogUserData(HDLG a_hDlg);

// The control of that id, or null.
HCTL GetDlgItem(HDLG a_hDlg, int a_nID);
// Enables or disables a control (a null control is ignored); returns 1 when it was disabled
// before, else 0. A disabled control is shown greyed and sends nothing.
int EnableWindow(HCTL a_hControl, int a_bEnable);
// 1 when the control is enabled, 0 when it is disabled or null.
int IsWindowEnabled(HCTL a_hControl);

// Buttons: marks or clears; unknown ids are ignored (0 for the query).
void CheckDlgButton(HDLG a_hDlg, int a_nID, int a_nCheck);
int IsDlgButtonChecked(HDLG a_hDlg, int a_nID);

// Drop-down lists. Indexes start at 0; CB_ERR for a bad index or a null control.
void ComboBox_ResetContent(HCTL a_hList);
int ComboBox_AddString(HCTL a_hList, const char* a_szText);
int ComboBox_SetItemData(HCTL a_hList, int a_nIndex, intptr_t a_nData);
intptr_t ComboBox_GetItemData(HCTL a_hList, int a_nIndex);
int ComboBox_GetCount(HCTL a_hList);
// CB_ERR (no selection) for an index outside the list.
int ComboBox_SetCurSel(HCTL a_hList, int a_nIndex);
int ComboBox_GetCurSel(HCTL a_hList);
// The item's text (code page 949); empty for a bad index.
std::string ComboBox_GetText(HCTL a_hList, int a_nIndex);
