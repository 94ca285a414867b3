#include "QXAlpha/Kernel/System/QXDriverSetup.h"

#include <cstdio>

#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/win32/Win32Module.h"

QXDriverSetup::QXDriverSetup(int32_t /*a_nUnused*/)
    : m_pSetting(std::make_unique<QXSetting>()),
      m_pModeInfo(std::make_unique<DISPMODEINFO>()),
      m_bFullScreen(1),
      m_bOpenGL(0),
      m_hDlg(nullptr),
      m_hModeList(nullptr),
      m_nDriverRadio(0),
      m_nScreenRadio(0),
      m_nSpeaker(0),
      m_nMipMap(0),
      m_nDynamic(0),
      m_nTexture(0),
      m_nChar(0),
      m_nPosSound(0),
      m_nDriverResult(ORVDRV_NOT_LOADED)
{
    *m_pSetting = ReadStoredSetting();

    // The screen choice starts as the dialog shows it, so that OK stores what was shown.
    m_bFullScreen = m_pSetting->byScreenMode != 0 ? 1 : 0;
    m_nScreenRadio = m_bFullScreen ? 0 : -1;
    m_bOpenGL = ChooseInstalledDriver(m_pSetting->byDriver);

    BindDriver(GetDriverPath(m_bOpenGL));
    // The display mode is judged by the driver just bound. What is stored stays until the next
    // write, which then stores a record the game can use.
    *m_pSetting = UsableSetting(*m_pSetting);
    g_pSetting = std::make_unique<QXSetting>(*m_pSetting);
}

uint8_t QXDriverSetup::ChooseInstalledDriver(uint8_t a_byDriver)
{
    const char* szPath = GetDriverPath(a_byDriver);
    if (IsDriverInstalled(szPath))
        return a_byDriver;
    // A record that names a driver which is not installed (chosen on another set-up) would stop
    // every start: the installed one stands in. The record itself stays as it is.
    for (const uint8_t byInstalled : {QX_DRIVER_D3D, QX_DRIVER_OPENGL}) {
        if (IsDriverInstalled(GetDriverPath(byInstalled))) {
            DebugPrint("Renderer driver not installed: %s; starting with %s", MapModulePath(szPath).c_str(),
                       MapModulePath(GetDriverPath(byInstalled)).c_str());
            return byInstalled;
        }
    }
    return a_byDriver;  // none at all: start-up says that it was not found
}

QXDriverSetup::~QXDriverSetup() = default;

void QXDriverSetup::BindDriver(const char* a_szPath)
{
    // A driver bound before (the dialog's previous choice) is let go first.
    TerminateOrvel();
    ReleaseOrvelDriver();
    std::snprintf(g_szDriverPath, sizeof g_szDriverPath, "%s", a_szPath);
    m_nDriverResult = LoadOrvelDriver(g_szDriverPath);
    if (m_nDriverResult == ORVDRV_BOUND)
        InitializeOrvel();
}

void QXDriverSetup::Apply()
{
    g_CreateInfo.m_nWidth = m_pSetting->nWidth;
    g_CreateInfo.m_nHeight = m_pSetting->nHeight;
    g_CreateInfo.m_nColorBits = m_pSetting->nColorBits;
    g_CreateInfo.m_nDepthBits = m_pSetting->nColorBits;
    // The game starts in full screen whatever the record says; only the dialog's OK sets a window.
    g_CreateInfo.m_nScreenMode = 1;
    SetSpeakerMode(m_pSetting->nSpeaker);
    SetTextureDetail(m_pSetting->nTexture);
    SetCharDetail(m_pSetting->nChar);
    SetMipMapMode(m_pSetting->nMipMap);
    SetDynamicMode(m_pSetting->nDynamic);
    SetPosSoundMode(m_pSetting->nPosSound);
}

intptr_t QXDriverSetup::ShowDialog()
{
    return DialogBoxIndirectParam(&g_SetupDialog, nullptr, SetupDlgProc, reinterpret_cast<intptr_t>(this));
}
