// System start-up and shut-down around the run of GameMain, and the system globals every mode reads.
#pragma once

#include <cstdint>
#include <memory>

#include "QXAlpha/Kernel/QXWindowSystem.h"
#include "orvel/ORVEL.h"
#include "orvel/ORVELTypes.h"
#include "platform/win32/Win32Window.h"

class QXSoundSystem;
class QXMovieSystem;

// The game library's own module, given to InitSystem.
extern void* g_hInstance;
// Filled by the settings (screen mode, size, depths) and by the main window (its handle); the
// request for the renderer object. Its width and height are the current screen size.
extern ORVCreateInfo g_CreateInfo;
// The renderer object; every draw call of the game goes through it.
extern ORVEL* gOrvel;
// The root UI object: every message of the main window is offered to it while it is set.
extern QXWindowSystem* g_pWindowSystem;
// 1 once the main window received its close request.
extern int32_t g_bWindowClosed;

// Reads the settings and binds their renderer driver, opens the main window, creates the renderer
// object, the sound and movie systems and the root UI object, starts the file layer on the
// program's directory, fills the job table and starts the watchdog. 1 when the system is up, 0
// when it is not (a box has said why; GameMain then returns at once).
int32_t InitSystem(void* a_hInstance);
// Undoes InitSystem and writes the settings back with the sound volumes. Every window of the
// interface must be gone by then: the renderer object is deleted before the root UI object.
void TermSystem();

// What start-up and shut-down call beyond the kernel, in one table so that tests can put recording
// stand-ins in their place; it starts with the real calls.
struct QXSystemCalls {
    ORVEL* (*pCreateOrvel)(const ORVCreateInfo* a_pInfo);
    std::unique_ptr<QXSoundSystem> (*pNewSoundSystem)();
    std::unique_ptr<QXMovieSystem> (*pNewMovieSystem)();
    int (*pInitFile)(const char* a_szCDDir, const char* a_szWorkDir, const char* a_szUnused1, const char* a_szUnused2);
    void (*pStartWatchdog)();
    void (*pStopWatchdog)();
    int (*pTerminateOrvel)();
    void (*pReleaseOrvelDriver)();
    void (*pOffFile)();
};
extern QXSystemCalls g_SystemCalls;
QXSystemCalls GetDefaultSystemCalls();

// The main window's handle (null before it is created).
HWND GetMainWindow();
// 1 when the screen mode of g_CreateInfo is full screen.
int32_t IsFullScreen();
