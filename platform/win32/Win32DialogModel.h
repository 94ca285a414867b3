// The state of a dialog and its controls, shared by the headless dialog and its GTK window.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/Win32Dialog.h"

struct Win32DialogItem {
    const DLGITEMTEMPLATE* pTemplate;
    int nCheck = BST_UNCHECKED;
    bool bEnabled = true;
    std::vector<std::pair<std::string, intptr_t>> Items;  // text (code page 949), data
    int nSelection = CB_ERR;
};

struct Win32Dialog {
    const DLGTEMPLATE* pTemplate = nullptr;
    DLGPROC pProc = nullptr;
    std::vector<std::unique_ptr<Win32DialogItem>> Controls;  // in template order
    intptr_t nUserData = 0;
    bool bEnded = false;
    intptr_t nResult = 0;
};

// The dialog's controls made from the template; no message sent yet.
std::unique_ptr<Win32Dialog> NewDialogModel(const DLGTEMPLATE* a_pTemplate, DLGPROC a_pProc);
