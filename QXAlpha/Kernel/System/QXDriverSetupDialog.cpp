// The setup dialog: its template and its procedure.
#include <cstdio>
#include <exception>

#include "QXAlpha/Kernel/System/QXDriverSetup.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32MessageBox.h"

namespace {

using K = DLGITEMKIND;

// Choices the toolkit draws together (every button starts a group of its own otherwise).
enum {
    // Numbering starts at 1 because 0 in the last column of kSetupItems is what the rows outside a
    // choice carry: push buttons, mode list, frames and picture.
    CHOICE_SCREEN = 1,
    CHOICE_DRIVER,
    CHOICE_SPEAKER,
    CHOICE_MIPMAP,
    CHOICE_DYNAMIC,
    CHOICE_TEXTURE,
    CHOICE_CHAR,
    CHOICE_POSSOUND
};

// Each row gives id, kind, text, left, top, width, height and choice group. MarkChoice reaches a
// button as first id plus index, so the ids within one choice must stay consecutive and in the
// order of their values. Rows with id -1 are never looked up.
const DLGITEMTEMPLATE kSetupItems[] = {
    {IDOK, K::DefPushButton, "OK", 8, 186, 41, 14, 0},
    {IDCANCEL, K::PushButton, "Cancel", 54, 186, 41, 14, 0},
    {IDC_MODELIST, K::DropDownList, "", 11, 113, 100, 65, 0},
    {-1, K::GroupBox, "스크린 모드를 선택하세요.", 6, 3, 110, 45, 0},
    {IDC_FULLSCREEN, K::RadioButton, "전체화면 모드", 11, 18, 100, 10, CHOICE_SCREEN},
    {IDC_WINDOW, K::RadioButton, "윈도우 모드", 11, 33, 100, 10, CHOICE_SCREEN},
    {-1, K::GroupBox, "드라이버를 선택하세요.", 6, 53, 110, 45, 0},
    {IDC_OPENGL, K::RadioButton, "OpenGL", 11, 68, 100, 10, CHOICE_DRIVER},
    {IDC_DIRECT3D, K::RadioButton, "Direct3D", 11, 83, 100, 10, CHOICE_DRIVER},
    {-1, K::GroupBox, "해상도를 선택하세요", 6, 103, 110, 80, 0},
    {-1, K::Picture, "", 6, 218, 210, 52, 0},
    {1001, K::RadioButton, "2 Speaker", 125, 15, 49, 10, CHOICE_SPEAKER},
    {1002, K::RadioButton, "Headphones", 125, 29, 57, 10, CHOICE_SPEAKER},
    {1003, K::RadioButton, "4 Speaker", 125, 44, 49, 10, CHOICE_SPEAKER},
    {1004, K::RadioButton, "Surround", 125, 59, 46, 10, CHOICE_SPEAKER},
    {-1, K::GroupBox, "스피커를 선택하세요.", 122, 3, 92, 72, 0},
    {IDC_MIPMAP_ON, K::RadioButton, "On", 126, 85, 25, 10, CHOICE_MIPMAP},
    {IDC_MIPMAP_OFF, K::RadioButton, "Off", 126, 99, 25, 10, CHOICE_MIPMAP},
    {-1, K::GroupBox, "MipMap", 122, 75, 44, 41, 0},
    {IDC_DYNAMIC_ON, K::RadioButton, "On", 177, 85, 25, 10, CHOICE_DYNAMIC},
    {IDC_DYNAMIC_OFF, K::RadioButton, "Off", 177, 99, 25, 10, CHOICE_DYNAMIC},
    {-1, K::GroupBox, "Dynamic", 172, 75, 44, 41, 0},
    {1009, K::RadioButton, "High", 127, 130, 31, 10, CHOICE_TEXTURE},
    {1010, K::RadioButton, "Mid", 127, 142, 28, 10, CHOICE_TEXTURE},
    {1011, K::RadioButton, "Low", 127, 154, 29, 10, CHOICE_TEXTURE},
    {-1, K::GroupBox, "Texture", 122, 119, 44, 49, 0},
    {IDC_CHAR_HIGH, K::RadioButton, "High", 177, 135, 31, 10, CHOICE_CHAR},
    {IDC_CHAR_LOW, K::RadioButton, "Low", 177, 149, 29, 10, CHOICE_CHAR},
    {-1, K::GroupBox, "Character", 173, 119, 44, 49, 0},
    {IDC_POSSOUND_ON, K::RadioButton, "On", 127, 179, 25, 10, CHOICE_POSSOUND},
    {IDC_POSSOUND_OFF, K::RadioButton, "Off", 127, 190, 25, 10, CHOICE_POSSOUND},
    {-1, K::GroupBox, "Pos Sound", 122, 170, 44, 34, 0},
};

// Marks the button of the value among a_nCount buttons from a_nFirst (value a_nFirstValue on the
// first, counting up or down by a_nStep) and clears the others.
void MarkChoice(HDLG a_hDlg, int a_nFirst, int a_nCount, int32_t a_nValue, int32_t a_nFirstValue, int32_t a_nStep,
                const char* a_szUnknown)
{
    // Stays -1 when no button stands for the value. For the On/Off pairs the first value is 1 and
    // the step -1, so button 0 stands for 1 and button 1 for 0: a value of 0 marks Off.
    int nMarked = -1;
    for (int i = 0; i < a_nCount; ++i) {
        if (a_nValue == a_nFirstValue + i * a_nStep)
            nMarked = i;
    }
    // ErrorCritical does not return, so a value out of range ends the program before a button is
    // touched and the loop below has exactly one button to mark.
    if (nMarked < 0)
        ErrorCritical("%s", a_szUnknown);
    for (int i = 0; i < a_nCount; ++i)
        CheckDlgButton(a_hDlg, a_nFirst + i, i == nMarked ? BST_CHECKED : BST_UNCHECKED);
}

}  // namespace

// The item count comes from the array itself, so a new row needs no second edit. The lowest item,
// the picture, ends at 218 + 52 = 270, inside the height of 274.
const DLGTEMPLATE g_SetupDialog = {"드라이버 셋업창", 221, 274, kSetupItems,
                                   static_cast<int>(sizeof kSetupItems / sizeof kSetupItems[0])};

// Copies the record into members that the clicks then change. The handlers here write the record
// back only in OnOK, so Cancel leaves it as it was.
intptr_t QXDriverSetup::OnInitDialog(HDLG a_hDlg)
{
    // Later WM_COMMAND messages do not carry the creation parameter; SetupDlgProc finds the object
    // again through this value.
    SetDialogUserData(a_hDlg, reinterpret_cast<intptr_t>(this));
    m_hDlg = a_hDlg;
    // Both handles must be set before FillModeList, which fills the list through one and redraws
    // the buttons through the other.
    m_hModeList = GetDlgItem(a_hDlg, IDC_MODELIST);
    // The screen choice for OK follows what is shown.
    m_bFullScreen = m_pSetting->byScreenMode != 0 ? 1 : 0;
    // 0 stands for the full screen button and -1 for the window button; m_nDriverRadio likewise
    // has 0 for Direct3D and -1 for OpenGL.
    m_nScreenRadio = m_bFullScreen ? 0 : -1;
    // The driver in use is shown (the record's, unless that one is not installed); a driver that
    // is not installed cannot be chosen.
    m_nDriverRadio = m_bOpenGL == QX_DRIVER_OPENGL ? -1 : 0;
    EnableWindow(GetDlgItem(a_hDlg, IDC_OPENGL), IsDriverInstalled(GetDriverPath(QX_DRIVER_OPENGL)));
    EnableWindow(GetDlgItem(a_hDlg, IDC_DIRECT3D), IsDriverInstalled(GetDriverPath(QX_DRIVER_D3D)));
    // These six must be loaded before FillModeList, whose Refresh ends the program on a value
    // without a button. Speaker may be 0 to 3, texture 0 to 2, the others 0 or 1.
    m_nSpeaker = m_pSetting->nSpeaker;
    m_nMipMap = m_pSetting->nMipMap;
    m_nDynamic = m_pSetting->nDynamic;
    m_nTexture = m_pSetting->nTexture;
    m_nChar = m_pSetting->nChar;
    m_nPosSound = m_pSetting->nPosSound;
    FillModeList();
    // Comes after FillModeList, which leaves the first row selected; that row stays if the
    // record's mode is not listed.
    SelectCurrentMode();
    return 0;
}

// Rebuilds the list from the driver bound at the moment, so a change of driver must bind first and
// call this afterwards.
void QXDriverSetup::FillModeList()
{
    ComboBox_ResetContent(m_hModeList);
    const int nCount = GetDisplayModeCount();
    for (int i = 0; i < nCount; ++i) {
        DISPMODEINFO mode{};
        if (!GetDisplayModeInfo(i, &mode) || !IsOfferedMode(mode))
            continue;
        char szMode[64];
        // Three ints of at most 11 characters, two separators and the end make 36 bytes, so 64
        // cannot be too short.
        std::snprintf(szMode, sizeof szMode, "%dx%dx%d", mode.m_nWidth, mode.m_nHeight, mode.m_nBpp);
        const int nItem = ComboBox_AddString(m_hModeList, szMode);
        // The driver's own index: items and modes differ once a mode is skipped.
        ComboBox_SetItemData(m_hModeList, nItem, i);
    }
    Refresh();
    ComboBox_SetCurSel(m_hModeList, 0);
}

// Goes from each row through its stored index back to the driver's mode and compares all three
// numbers, not the row's text. Without a match the selection stays as it was.
void QXDriverSetup::SelectMode(int32_t a_nWidth, int32_t a_nHeight, int32_t a_nBits)
{
    const int nItems = ComboBox_GetCount(m_hModeList);
    for (int nItem = 0; nItem < nItems; ++nItem) {
        DISPMODEINFO mode{};
        if (!GetDisplayModeInfo(static_cast<int>(ComboBox_GetItemData(m_hModeList, nItem)), &mode))
            continue;
        if (mode.m_nWidth == a_nWidth && mode.m_nHeight == a_nHeight && mode.m_nBpp == a_nBits) {
            ComboBox_SetCurSel(m_hModeList, nItem);
            return;
        }
    }
}

void QXDriverSetup::SelectCurrentMode()
{
    SelectMode(m_pSetting->nWidth, m_pSetting->nHeight, m_pSetting->nColorBits);
}

void QXDriverSetup::SelectDefaultMode()
{
    SelectMode(640, 480, 16);
}

// Draws every button from the members and never reads a button back, so a handler changes its
// member first and then calls this. The mode list is not touched.
void QXDriverSetup::Refresh()
{
    CheckDlgButton(m_hDlg, IDC_FULLSCREEN, m_nScreenRadio == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(m_hDlg, IDC_WINDOW, m_nScreenRadio == 0 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(m_hDlg, IDC_OPENGL, m_nDriverRadio == 0 ? BST_UNCHECKED : BST_CHECKED);
    CheckDlgButton(m_hDlg, IDC_DIRECT3D, m_nDriverRadio == 0 ? BST_CHECKED : BST_UNCHECKED);
    MarkChoice(m_hDlg, IDC_SPEAKER2, 4, m_nSpeaker, 0, 1, "Unknown Speaker Mode!\n");
    // On is the first button and stands for 1, hence the count down from 1; dynamic and positional
    // sound below work the same way.
    MarkChoice(m_hDlg, IDC_MIPMAP_ON, 2, m_nMipMap, 1, -1, "Unknown MipMap Mode!\n");
    MarkChoice(m_hDlg, IDC_TEXTURE_HIGH, 3, m_nTexture, 0, 1, "Unknown Texture Detail Mode!\n");
    MarkChoice(m_hDlg, IDC_CHAR_HIGH, 2, m_nChar, 0, 1, "Unknown Char Detail Mode!\n");
    MarkChoice(m_hDlg, IDC_DYNAMIC_ON, 2, m_nDynamic, 1, -1, "Unknown Dynamic Mode!\n");
    MarkChoice(m_hDlg, IDC_POSSOUND_ON, 2, m_nPosSound, 1, -1, "Unknown Pos Sound Mode!\n");
}

// Hands the choices to three places: the creation values and modes of this process, the record
// with its global copy, and the registry.
void QXDriverSetup::OnOK()
{
    // With no mode listed (no driver bound) the record's mode stays: never 0 x 0 x 0.
    DISPMODEINFO& mode = *m_pModeInfo;
    const int nItem = ComboBox_GetCurSel(m_hModeList);
    // CB_ERR is tested first so that no item data is asked for a row that does not exist. Since
    // mode refers to *m_pModeInfo, the record's size also replaces whatever a failed read left
    // there.
    if (nItem == CB_ERR || !GetDisplayModeInfo(static_cast<int>(ComboBox_GetItemData(m_hModeList, nItem)), &mode))
        mode = DISPMODEINFO{m_pSetting->nWidth, m_pSetting->nHeight, m_pSetting->nColorBits};

    g_CreateInfo.m_nScreenMode = m_bFullScreen == 1 ? 1 : 0;
    g_CreateInfo.m_nWidth = mode.m_nWidth;
    g_CreateInfo.m_nHeight = mode.m_nHeight;
    g_CreateInfo.m_nColorBits = mode.m_nBpp;
    // The depth buffer takes the colour depth of the mode: a 640x480x16 choice asks for 16 depth
    // bits.
    g_CreateInfo.m_nDepthBits = mode.m_nBpp;
    SetSpeakerMode(m_nSpeaker);
    SetTextureDetail(m_nTexture);
    SetCharDetail(m_nChar);
    SetMipMapMode(m_nMipMap);
    SetDynamicMode(m_nDynamic);
    SetPosSoundMode(m_nPosSound);

    QXSetting& setting = *m_pSetting;
    setting.byScreenMode = m_bFullScreen;
    setting.byDriver = m_bOpenGL;
    setting.nWidth = mode.m_nWidth;
    setting.nHeight = mode.m_nHeight;
    setting.nColorBits = mode.m_nBpp;
    setting.nSpeaker = m_nSpeaker;
    setting.nMipMap = m_nMipMap;
    setting.nDynamic = m_nDynamic;
    setting.nTexture = m_nTexture;
    setting.nChar = m_nChar;
    setting.nPosSound = m_nPosSound;
    // A separate copy, so the global does not depend on the lifetime of the record behind
    // m_pSetting.
    g_pSetting = std::make_unique<QXSetting>(setting);
    WriteRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE);
}

// Returns 1 for a notification it deals with and 0 for one it leaves alone.
intptr_t QXDriverSetup::OnCommand(int a_nID, int a_nCode)
{
    // Must come before the BN_CLICKED test, which would turn this notification away. No member
    // keeps the chosen mode; OnOK reads it from the list.
    if (a_nID == IDC_MODELIST && a_nCode == CBN_SELCHANGE) {
        ComboBox_SetCurSel(m_hModeList, ComboBox_GetCurSel(m_hModeList));
        return 1;
    }
    if (a_nCode != BN_CLICKED)
        return 0;
    switch (a_nID) {
    case IDC_FULLSCREEN:
    case IDC_WINDOW:
        // One choice in two forms: m_bFullScreen is what OnOK stores, m_nScreenRadio is what
        // Refresh draws.
        m_bFullScreen = a_nID == IDC_FULLSCREEN ? 1 : 0;
        m_nScreenRadio = a_nID == IDC_FULLSCREEN ? 0 : -1;
        Refresh();
        break;
    case IDC_OPENGL:
        m_bOpenGL = QX_DRIVER_OPENGL;
        m_nDriverRadio = -1;
        // Binding comes before FillModeList, or the list would show the modes of the driver used
        // before. Here the first mode stays selected, while Direct3D goes on to look for
        // 640x480x16.
        BindDriver(GetDriverPath(QX_DRIVER_OPENGL));
        FillModeList();
        Refresh();
        break;
    case IDC_DIRECT3D:
        m_bOpenGL = QX_DRIVER_D3D;
        m_nDriverRadio = 0;
        BindDriver(GetDriverPath(QX_DRIVER_D3D));
        FillModeList();
        SelectDefaultMode();
        Refresh();
        break;
    case 1001:
    case 1002:
    case 1003:
    case 1004:
        // The ids run in the order of the values: 1003 gives 2, the third button of the group.
        m_nSpeaker = a_nID - 1001;
        Refresh();
        break;
    case IDC_MIPMAP_ON:
    case IDC_MIPMAP_OFF:
        m_nMipMap = a_nID == IDC_MIPMAP_ON ? 1 : 0;
        Refresh();
        break;
    case IDC_DYNAMIC_ON:
    case IDC_DYNAMIC_OFF:
        m_nDynamic = a_nID == IDC_DYNAMIC_ON ? 1 : 0;
        Refresh();
        break;
    case 1009:
    case 1010:
    case 1011:
        m_nTexture = a_nID - 1009;
        Refresh();
        break;
    case IDC_CHAR_HIGH:
    case IDC_CHAR_LOW:
        m_nChar = a_nID - IDC_CHAR_HIGH;
        Refresh();
        break;
    case IDC_POSSOUND_ON:
    case IDC_POSSOUND_OFF:
        m_nPosSound = a_nID == IDC_POSSOUND_ON ? 1 : 0;
        Refresh();
        break;
    case IDOK:
        OnOK();
        // The dialog ends only after OnOK has read the list, which belongs to it.
        EndDialog(m_hDlg, IDOK);
        break;
    case IDCANCEL:
        EndDialog(m_hDlg, IDCANCEL);
        break;
    default:
        break;
    }
    return 1;
}

intptr_t SetupDlgProc(HDLG a_hDlg, uint32_t a_nMessage, uintptr_t a_wParam, intptr_t a_lParam)
{
    if (a_nMessage == WM_INITDIALOG) {
        auto* pSetup = reinterpret_cast<QXDriverSetup*>(a_lParam);
        ASSERT(pSetup != NULL);
        return pSetup->OnInitDialog(a_hDlg);
    }
    if (a_nMessage == WM_COMMAND) {
        auto* pSetup = reinterpret_cast<QXDriverSetup*>(GetDialogUserData(a_hDlg));
        // Until WM_INITDIALOG has stored the object there is none to ask, so an earlier command is
        // reported as not handled.
        if (pSetup == nullptr)
            return 0;
        return pSetup->OnCommand(LOWORD(a_wParam), HIWORD(a_wParam));
    }
    return 0;
}

int32_t RunDriverSetupDialog()
{
    try {
        intptr_t nResult = 0;
        {
            // The inner block destroys the setup object before the driver is shut down and
            // released below.
            QXDriverSetup setup(0);
            nResult = setup.ShowDialog();
        }
        // The setup program binds drivers only to list their modes.
        TerminateOrvel();
        ReleaseOrvelDriver();
        g_pSetting.reset();
        // Only -1, the dialog failing to run, counts as an error; OK and Cancel both give 0.
        return nResult == -1 ? 1 : 0;
    } catch (...) {
        ShowCurrentException();
    }
    return 1;
}
