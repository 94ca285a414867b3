#include "QXAlpha/Kernel/Startup/QXSystemStartup.h"

#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Kernel/Base/QXGlobalOwner.h"
#include "QXAlpha/Kernel/Movie/QXMovieSystem.h"
#include "QXAlpha/Kernel/Sound/QXSoundSystem.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWatchdog.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Renderer/ORVDriver.h"
#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Cursor.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Signal.h"

namespace {

// The owners behind the system globals.
QXGlobalOwner<ORVEL> g_OrvelOwner(gOrvel);
QXGlobalOwner<QXSoundSystem> g_SoundSystemOwner(g_pSoundSystem);
QXGlobalOwner<QXMovieSystem> g_MovieSystemOwner(g_pMovieSystem);
QXGlobalOwner<QXWindowSystem> g_WindowSystemOwner(g_pWindowSystem);

std::unique_ptr<QXSoundSystem> NewSoundSystem()
{
    return std::make_unique<QXSoundSystem>();
}

std::unique_ptr<QXMovieSystem> NewMovieSystem()
{
    return std::make_unique<QXMovieSystem>();
}

}  // namespace

QXSystemCalls GetDefaultSystemCalls()
{
    return QXSystemCalls{&CreateOrvel,  &NewSoundSystem, &NewMovieSystem,     &ORVInitFile, &StartWatchdog,
                         &StopWatchdog, &TerminateOrvel, &ReleaseOrvelDriver, &ORVOffFile};
}

QXSystemCalls g_SystemCalls = GetDefaultSystemCalls();

int32_t InitSystem(void* a_hInstance)
{
    // SIGTERM and SIGINT end the game in every state, its message boxes included.
    InstallQuitSignals();
    g_bWindowClosed = 0;
    g_hInstance = a_hInstance;

    if (!LoadSettings())
        return 0;

    CreateMainWindow();

    g_OrvelOwner.Reset(std::unique_ptr<ORVEL>(g_SystemCalls.pCreateOrvel(&g_CreateInfo)));
    ASSERT(gOrvel != NULL);

    g_SoundSystemOwner.Reset(g_SystemCalls.pNewSoundSystem());
    g_MovieSystemOwner.Reset(g_SystemCalls.pNewMovieSystem());
    g_WindowSystemOwner.Reset(std::make_unique<QXWindowSystem>());

    if (!g_pSoundSystem->Init(GetSpeakerMode()))
        ErrorCritical("%s %s", g_pSoundSystem->GetLastError(), "Couldn't Create QX Sound System.");
    if (!g_pMovieSystem->Init())
        ErrorCritical("%s %s", g_pMovieSystem->GetLastError(), "Couldn't Create QX Movie System.");

    // The data files sit beside the program; there is no second root.
    const std::string strProgramDir = GetProgramDirectory();
    if (!g_SystemCalls.pInitFile("", strProgramDir.c_str(), nullptr, nullptr)) {
        ErrorWarning("Init File System Failed");
        return 0;
    }

    FillJobTable();
    if (g_bFreeRun == 1)
        g_SystemCalls.pStartWatchdog();
    ClipCursor(nullptr);
    return 1;
}

void TermSystem()
{
    g_SystemCalls.pStopWatchdog();

    // A window left in the interface tree could still draw through the renderer deleted here.
    ASSERT(g_pWindowSystem == NULL || g_pWindowSystem->m_nChild == 0);
    // The bound driver's modes judge the stored display mode below, after the driver is gone.
    const std::vector<DISPMODEINFO> boundModes = GetOfferedModes();
    g_OrvelOwner.Reset();
    g_SystemCalls.pTerminateOrvel();
    g_SystemCalls.pReleaseOrvelDriver();
    g_SystemCalls.pOffFile();

    if (g_pSetting != nullptr) {
        // Only the volumes the game changed go over the settings as they stand in the store now,
        // which the setup dialog may have written while the game ran.
        QXSetting stored = ReadSettingForShutdown(*g_pSetting, boundModes);
        if (g_pSoundSystem != nullptr) {
            const int32_t nBgm = g_pSoundSystem->GetBgmVolume();
            const int32_t nVoice = g_pSoundSystem->GetVoiceVolume();
            const int32_t nEffect = g_pSoundSystem->GetEffectVolume();
            stored = WithChangedVolumes(stored, *g_pSetting, nBgm, nVoice, nEffect);
        }
        WriteRegistryValue(QX_SETTING_VALUE, &stored, QX_SETTING_SIZE);
        g_pSetting.reset();
    }

    if (g_pSoundSystem != nullptr)
        g_pSoundSystem->Shutdown();
    g_SoundSystemOwner.Reset();
    g_WindowSystemOwner.Reset();
    g_MovieSystemOwner.Reset();

    // A closed window is only hidden (the renderer may still hold it), so it is destroyed either
    // way; destroying a window that is already gone does nothing.
    DestroyWindow(GetMainWindow());
    g_CreateInfo.m_hWnd = nullptr;

    PumpMessages();
    ClipCursor(nullptr);
}
