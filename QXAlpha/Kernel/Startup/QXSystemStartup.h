// System start-up and shut-down around the run of GameMain.
#pragma once

#include <cstdint>
#include <memory>

#include "orvel/Renderer/ORVELTypes.h"

class ORVEL;
class QXSoundSystem;
class QXMovieSystem;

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
