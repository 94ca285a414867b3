/*
 * Holds the shared system globals; both getters read g_CreateInfo afresh, so they follow any later
 * change.
 */
#include "QXAlpha/Kernel/System/QXSystem.h"

void* g_hInstance = nullptr;
ORVCreateInfo g_CreateInfo{};
ORVEL* gOrvel = nullptr;
QXWindowSystem* g_pWindowSystem = nullptr;
int32_t g_bWindowClosed = 0;

HWND GetMainWindow()
{
    return static_cast<HWND>(g_CreateInfo.m_hWnd);
}

int32_t IsFullScreen()
{
    return g_CreateInfo.m_nScreenMode == 1 ? 1 : 0;
}
