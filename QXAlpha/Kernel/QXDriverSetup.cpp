#include "QXAlpha/Kernel/QXDriverSetup.h"

#include <cstdio>

#include "QXAlpha/Kernel/QXSystem.h"
#include "orvel/ORVDriver.h"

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
    const QXSetting defaults = GetDefaultSetting();
    // A key that can be neither opened nor created must not leave an all-zero record (no screen
    // size, no colour depth): the defaults stand in, and nothing is written.
    if (!ReadRegistryValue(QX_SETTING_VALUE, m_pSetting.get(), QX_SETTING_SIZE, &defaults))
        *m_pSetting = defaults;
    g_pSetting = std::make_unique<QXSetting>(*m_pSetting);

    // The screen choice starts as the dialog shows it, so that OK stores what was shown.
    m_bFullScreen = m_pSetting->byScreenMode != 0 ? 1 : 0;
    m_nScreenRadio = m_bFullScreen ? 0 : -1;
    m_bOpenGL = m_pSetting->byDriver;

    BindDriver(GetDriverPath(m_pSetting->byDriver));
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
