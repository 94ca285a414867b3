// System start-up and shut-down around the run of GameMain, and the system globals every mode reads.
#pragma once

#include <cstdint>

#include "orvel/ORVEL.h"
#include "orvel/ORVELTypes.h"
#include "platform/win32/Win32Window.h"

class QXGameObj2;

// The game library's own module, given to InitSystem.
extern void* g_hInstance;
// Filled by the settings (screen mode, size, depths) and by the main window (its handle); the
// request for the renderer object. Its width and height are the current screen size.
extern ORVCreateInfo g_CreateInfo;
// The renderer object; every draw call of the game goes through it.
extern ORVEL* gOrvel;
// The root UI object: every message of the main window is offered to it while it is set.
extern QXGameObj2* g_pWindowSystem;
// 1 once the main window received its close request.
extern int32_t g_bWindowClosed;

// 1 when the system is up, 0 when it is not (GameMain then returns at once).
int32_t InitSystem(void* a_hInstance);
void TermSystem();

// The main window's handle (null before it is created).
HWND GetMainWindow();
// 1 when the screen mode of g_CreateInfo is full screen.
int32_t IsFullScreen();
