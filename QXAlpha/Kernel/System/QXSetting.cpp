#include "QXAlpha/Kernel/System/QXSetting.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "QXAlpha/Kernel/System/QXDriverSetup.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Registry.h"

std::unique_ptr<QXSetting> g_pSetting;
char g_szDriverPath[260] = "";

namespace {

QXDriverProbe g_pDriverProbe = nullptr;

int32_t g_nSpeakerMode = 0;
int32_t g_nTextureDetail = 0;
int32_t g_nDynamicMode = 0;
int32_t g_nCharDetail = 0;
int32_t g_nMipMapMode = 0;
int32_t g_nPosSoundMode = 0;

struct KeyCloser {
    void operator()(Win32RegistryKey* a_hKey) const { RegCloseKey(a_hKey); }
};
using KeyPtr = std::unique_ptr<Win32RegistryKey, KeyCloser>;

// The game's key, created only while free-run is on.
KeyPtr OpenGameKey()
{
    HKEY hKey = nullptr;
    const LSTATUS nResult = g_bFreeRun ? RegCreateKeyEx(QX_REGISTRY_KEY, &hKey) : RegOpenKeyEx(QX_REGISTRY_KEY, &hKey);
    return KeyPtr(nResult == ERROR_SUCCESS ? hKey : nullptr);
}

// The ends of the sound options' sliders.
constexpr int32_t kLeastVolume = 0;
constexpr int32_t kMostVolume = 100;

void KeepInRange(int32_t& a_rValue, int32_t a_nLeast, int32_t a_nMost, int32_t a_nDefault)
{
    if (a_rValue < a_nLeast || a_rValue > a_nMost)
        a_rValue = a_nDefault;
}

bool IsSameMode(const DISPMODEINFO& a_Mode, int32_t a_nWidth, int32_t a_nHeight, int32_t a_nBits)
{
    return a_Mode.m_nWidth == a_nWidth && a_Mode.m_nHeight == a_nHeight && a_Mode.m_nBpp == a_nBits;
}

// The game always starts in full screen, and full screen takes only a mode the driver lists; the
// window is opened at that size first. Without a driver's list only a size or depth that no
// display has is known to be unusable.
bool IsUsableMode(const std::vector<DISPMODEINFO>& a_Modes, int32_t a_nWidth, int32_t a_nHeight, int32_t a_nBits)
{
    if (a_Modes.empty())
        return a_nWidth > 0 && a_nHeight > 0 && a_nBits > 8;
    return std::any_of(a_Modes.begin(), a_Modes.end(),
                       [&](const DISPMODEINFO& mode) { return IsSameMode(mode, a_nWidth, a_nHeight, a_nBits); });
}

}  // namespace

QXSetting GetDefaultSetting()
{
    QXSetting setting{};
    setting.byScreenMode = 1;
    // The Direct3D driver: the one this system builds.
    setting.byDriver = QX_DRIVER_D3D;
    setting.nWidth = 640;
    setting.nHeight = 480;
    setting.nColorBits = 16;
    setting.nSpeaker = 0;
    setting.nMipMap = 1;
    setting.nDynamic = 1;
    setting.nTexture = 0;
    setting.nChar = 0;
    setting.nBgmVolume = 30;
    setting.nVoiceVolume = 70;
    setting.nEffectVolume = 100;
    setting.nPosSound = 1;
    return setting;
}

std::vector<DISPMODEINFO> GetOfferedModes()
{
    std::vector<DISPMODEINFO> modes;
    const int nCount = GetDisplayModeCount();
    for (int i = 0; i < nCount; ++i) {
        DISPMODEINFO mode{};
        if (GetDisplayModeInfo(i, &mode) && IsOfferedMode(mode))
            modes.push_back(mode);
    }
    return modes;
}

QXSetting UsableSetting(const QXSetting& a_Setting)
{
    return UsableSetting(a_Setting, GetOfferedModes());
}

QXSetting UsableSetting(const QXSetting& a_Setting, const std::vector<DISPMODEINFO>& a_Modes)
{
    const QXSetting defaults = GetDefaultSetting();
    QXSetting setting = a_Setting;
    KeepInRange(setting.nSpeaker, 0, 3, defaults.nSpeaker);
    KeepInRange(setting.nMipMap, 0, 1, defaults.nMipMap);
    KeepInRange(setting.nDynamic, 0, 1, defaults.nDynamic);
    KeepInRange(setting.nTexture, 0, 2, defaults.nTexture);
    KeepInRange(setting.nChar, 0, 1, defaults.nChar);
    KeepInRange(setting.nPosSound, 0, 1, defaults.nPosSound);
    KeepInRange(setting.nBgmVolume, kLeastVolume, kMostVolume, defaults.nBgmVolume);
    KeepInRange(setting.nVoiceVolume, kLeastVolume, kMostVolume, defaults.nVoiceVolume);
    KeepInRange(setting.nEffectVolume, kLeastVolume, kMostVolume, defaults.nEffectVolume);

    const std::vector<DISPMODEINFO>& modes = a_Modes;
    if (!IsUsableMode(modes, setting.nWidth, setting.nHeight, setting.nColorBits)) {
        // The default mode, or where the driver does not offer it the first it does, as the setup
        // dialog selects them.
        DISPMODEINFO mode{defaults.nWidth, defaults.nHeight, defaults.nColorBits};
        if (!modes.empty() && !IsUsableMode(modes, mode.m_nWidth, mode.m_nHeight, mode.m_nBpp))
            mode = modes.front();
        setting.nWidth = mode.m_nWidth;
        setting.nHeight = mode.m_nHeight;
        setting.nColorBits = mode.m_nBpp;
    }
    return setting;
}

const char* GetDriverPath(int32_t a_byDriver)
{
    switch (a_byDriver) {
    case QX_DRIVER_OPENGL:
        return "Drv\\OrvGlDrv.dll";
    case QX_DRIVER_D3D:
        return ".\\Drv\\OrvD3DDrv.dll";
    default:
        return ".\\Drv\\Orv3dfxGl.dll";
    }
}

int32_t IsDriverInstalled(const char* a_szPath)
{
    if (g_pDriverProbe != nullptr)
        return g_pDriverProbe(a_szPath);
    return Win32IsRegularFile(MapModulePath(a_szPath)) ? 1 : 0;
}

void SetDriverProbe(QXDriverProbe a_pProbe)
{
    g_pDriverProbe = a_pProbe;
}

int32_t ReadRegistryValue(const char* a_szName, void* a_pBuffer, uint32_t a_nSize, const void* a_pDefaults)
{
    const KeyPtr pKey = OpenGameKey();
    if (!pKey)
        return 0;
    uint32_t nSize = a_nSize;
    const LSTATUS nStatus = RegQueryValueEx(pKey.get(), a_szName, nullptr, a_pBuffer, &nSize);
    if (nStatus == ERROR_SUCCESS && (nSize == a_nSize || a_pDefaults == nullptr))
        return 1;
    if (a_pDefaults == nullptr)
        return 0;
    // A value shorter than a record with defaults is not that record (it would leave zeros, a
    // screen of 0 x 0 x 0): the defaults are used, and what is stored stays as it is.
    if (nStatus == ERROR_SUCCESS) {
        std::memcpy(a_pBuffer, a_pDefaults, a_nSize);
        return 1;
    }
    // Only a missing or over-long value is replaced by the defaults. A value that exists but
    // cannot be read now is left as it is, so a passing failure never loses the stored settings.
    const bool bReplace = nStatus == ERROR_FILE_NOT_FOUND || nStatus == ERROR_MORE_DATA;
    if (bReplace && RegSetValueEx(pKey.get(), a_szName, REG_BINARY, a_pDefaults, a_nSize) != ERROR_SUCCESS)
        return 0;
    std::memcpy(a_pBuffer, a_pDefaults, a_nSize);
    return 1;
}

int32_t WriteRegistryValue(const char* a_szName, const void* a_pData, uint32_t a_nSize)
{
    const KeyPtr pKey = OpenGameKey();
    if (!pKey)
        return 0;
    return RegSetValueEx(pKey.get(), a_szName, REG_BINARY, a_pData, a_nSize) == ERROR_SUCCESS ? 1 : 0;
}

QXSetting ReadStoredSetting()
{
    const QXSetting defaults = GetDefaultSetting();
    QXSetting setting{};
    // A key that can be neither opened nor created must not leave an all-zero record (no screen
    // size, no colour depth): the defaults stand in, and nothing is written.
    if (!ReadRegistryValue(QX_SETTING_VALUE, &setting, QX_SETTING_SIZE, &defaults))
        setting = defaults;
    return setting;
}

QXSetting ReadSettingForShutdown(const QXSetting& a_Started, const std::vector<DISPMODEINFO>& a_DriverModes)
{
    const QXSetting stored = ReadStoredSetting();
    // Another driver (chosen in the setup dialog meanwhile) lists other modes.
    const bool bSameDriver = stored.byDriver == a_Started.byDriver;
    return UsableSetting(stored, bSameDriver ? a_DriverModes : std::vector<DISPMODEINFO>{});
}

QXSetting WithChangedVolumes(const QXSetting& a_Stored, const QXSetting& a_Started, int32_t a_nBgm, int32_t a_nVoice,
                             int32_t a_nEffect)
{
    QXSetting setting = a_Stored;
    auto take = [](int32_t& a_rStored, int32_t a_nStarted, int32_t a_nNow) {
        if (a_nNow >= 0 && a_nNow != a_nStarted)
            a_rStored = a_nNow;
    };
    take(setting.nBgmVolume, a_Started.nBgmVolume, a_nBgm);
    take(setting.nVoiceVolume, a_Started.nVoiceVolume, a_nVoice);
    take(setting.nEffectVolume, a_Started.nEffectVolume, a_nEffect);
    return setting;
}

int32_t GetSpeakerMode()
{
    return g_nSpeakerMode;
}
void SetSpeakerMode(int32_t a_nMode)
{
    g_nSpeakerMode = a_nMode;
}
int32_t GetTextureDetail()
{
    return g_nTextureDetail;
}
void SetTextureDetail(int32_t a_nDetail)
{
    g_nTextureDetail = a_nDetail;
}
int32_t GetDynamicMode()
{
    return g_nDynamicMode;
}
void SetDynamicMode(int32_t a_nMode)
{
    g_nDynamicMode = a_nMode;
}
int32_t GetCharDetail()
{
    return g_nCharDetail;
}
void SetCharDetail(int32_t a_nDetail)
{
    g_nCharDetail = a_nDetail;
}
int32_t GetMipMapMode()
{
    return g_nMipMapMode;
}
void SetMipMapMode(int32_t a_nMode)
{
    g_nMipMapMode = a_nMode;
}
int32_t GetPosSoundMode()
{
    return g_nPosSoundMode;
}
void SetPosSoundMode(int32_t a_nMode)
{
    g_nPosSoundMode = a_nMode;
}

int32_t LoadSettings()
{
    QXDriverSetup setup(0);
    setup.Apply();
    // Nothing may call into a driver that is not bound: start-up stops here.
    switch (setup.GetDriverResult()) {
    case ORVDRV_BOUND:
        return 1;
    case ORVDRV_NOT_LOADED:
        ErrorWarning("Renderer driver not found: %s\n%s", MapModulePath(g_szDriverPath).c_str(), GetModuleError());
        return 0;
    default:
        ErrorWarning("Not a renderer driver: %s", MapModulePath(g_szDriverPath).c_str());
        return 0;
    }
}
