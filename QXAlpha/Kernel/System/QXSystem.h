// The system globals every mode reads: the renderer object, the main window, the root UI object.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "orvel/Renderer/ORVEL.h"
#include "orvel/Renderer/ORVELTypes.h"
#include "platform/win32/Win32Window.h"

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

// The main window's handle (null before it is created).
HWND GetMainWindow();
// 1 when the screen mode of g_CreateInfo is full screen.
int32_t IsFullScreen();
