// The object that holds the settings record while it is read or edited, and the driver setup
// dialog that edits it: screen mode, renderer driver, display mode, speakers and the detail
// options. The game itself never opens the dialog; the setup program does.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/System/QXSetting.h"
#include "orvel/Renderer/ORVELTypes.h"
#include "platform/win32/Win32Dialog.h"

// Control ids of the setup dialog.
enum {
    IDC_MODELIST = 200,
    IDC_FULLSCREEN = 201,
    IDC_WINDOW = 202,
    IDC_OPENGL = 203,
    IDC_DIRECT3D = 204,
    IDC_SPEAKER2 = 1001,  // to 1004: two speakers, headphones, four speakers, surround
    IDC_MIPMAP_ON = 1005,
    IDC_MIPMAP_OFF = 1006,
    IDC_DYNAMIC_ON = 1007,
    IDC_DYNAMIC_OFF = 1008,
    IDC_TEXTURE_HIGH = 1009,  // to 1011: high, mid, low
    IDC_CHAR_HIGH = 1012,
    IDC_CHAR_LOW = 1013,
    IDC_POSSOUND_ON = 1014,
    IDC_POSSOUND_OFF = 1015,
};

// Dialog resource 101.
extern const DLGTEMPLATE g_SetupDialog;

class QXDriverSetup {
public:
    // Reads the record (the defaults when it is missing or cannot be read), binds and initialises
    // the driver that the record names, or the installed one when that is not installed (the
    // driver byte is not changed), takes each value the game cannot use as its default
    // (UsableSetting) and makes the running copy g_pSetting. The argument is ignored.
    explicit QXDriverSetup(int32_t a_nUnused);
    ~QXDriverSetup();

    QXDriverSetup(const QXDriverSetup&) = delete;
    QXDriverSetup& operator=(const QXDriverSetup&) = delete;

    // The record into the create information (always full screen) and the six options.
    void Apply();
    // Shows the dialog modally: IDOK, IDCANCEL, or -1 when it cannot be shown.
    intptr_t ShowDialog();
    // What binding the record's driver gave (ORVDRV_BOUND, ...).
    int32_t GetDriverResult() const { return m_nDriverResult; }

    // The dialog's handling, reached through SetupDlgProc.
    intptr_t OnInitDialog(HDLG a_hDlg);
    intptr_t OnCommand(int a_nID, int a_nCode);
    void FillModeList();
    void SelectCurrentMode();
    void SelectDefaultMode();
    // Sets every button from the state; a value outside its choice is a critical error.
    void Refresh();
    void OnOK();

    std::unique_ptr<QXSetting> m_pSetting;      // the record being read or edited
    std::unique_ptr<DISPMODEINFO> m_pModeInfo;  // one display mode
    uint8_t m_bFullScreen;                      // screen choice for OK: 1 full screen, 0 window
    uint8_t m_bOpenGL;                          // driver choice: the one in use, 1 OpenGL, 0 Direct3D
    HDLG m_hDlg;
    HCTL m_hModeList;
    int32_t m_nDriverRadio;  // 0 Direct3D marked, -1 OpenGL marked
    int32_t m_nScreenRadio;  // 0 full screen marked, -1 window marked
    int32_t m_nSpeaker;
    int32_t m_nMipMap;
    int32_t m_nDynamic;
    int32_t m_nTexture;
    int32_t m_nChar;
    int32_t m_nPosSound;

private:
    // The driver byte itself when its library is installed; else the first installed of the
    // Direct3D and OpenGL drivers (said once through the debug output), or the byte when none is.
    static uint8_t ChooseInstalledDriver(uint8_t a_byDriver);
    // Terminates and releases the bound driver, then binds and initialises the one at the path.
    void BindDriver(const char* a_szPath);
    // Selects the first listed mode of that size and depth; the selection stays when none is.
    void SelectMode(int32_t a_nWidth, int32_t a_nHeight, int32_t a_nBits);

    int32_t m_nDriverResult;
};

intptr_t SetupDlgProc(HDLG a_hDlg, uint32_t a_nMessage, uintptr_t a_wParam, intptr_t a_lParam);

// The setup program's dialog: reads the settings, lets the player edit them and stores them on OK.
// 0 when the dialog ran (OK or Cancel), 1 when it could not be shown.
int32_t RunDriverSetupDialog();
