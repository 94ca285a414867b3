#include "QXAlpha/Kernel/QXSystem.h"

#include "QXAlpha/Kernel/QXJobManager.h"

void* g_hInstance = nullptr;
ORVCreateInfo g_CreateInfo{};
ORVEL* gOrvel = nullptr;
QXGameObj2* g_pWindowSystem = nullptr;
int32_t g_bWindowClosed = 0;

// Only what the job loop needs so far: the job table. The settings, window, renderer, sound,
// movies and the file layer join here as they are built.
int32_t InitSystem(void* a_hInstance)
{
    g_bWindowClosed = 0;
    g_hInstance = a_hInstance;
    FillJobTable();
    return 1;
}

void TermSystem() {}

HWND GetMainWindow()
{
    return static_cast<HWND>(g_CreateInfo.m_hWnd);
}

int32_t IsFullScreen()
{
    return g_CreateInfo.m_nScreenMode == 1 ? 1 : 0;
}
