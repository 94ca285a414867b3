#include "QXAlpha/Kernel/System/QXMainWindow.h"

#include <string>

#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "QXAlpha/Kernel/System/QXError.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Window.h"

int32_t g_nWheel = 0;

namespace {

// Stands in for the icon resource of the game library.
constexpr const char* kIconFile = "KestaRunel.bmp";
constexpr int32_t kWheelDelta = 120;

// The main window's own handling of what the window layer hands on; the layer has already done
// the rest (close flag, minimising, cursor hiding, system keys).
void MainWndProc(int32_t a_nMessage, int32_t a_nWParam, int32_t a_nLParam)
{
    // The last wheel message of a pump counts, not their sum.
    if (a_nMessage == WM_MOUSEWHEEL)
        g_nWheel = -static_cast<int16_t>(static_cast<uint32_t>(a_nWParam) >> 16) / kWheelDelta;
    if (g_pWindowSystem != nullptr)
        g_pWindowSystem->DispatchMessage(a_nMessage, a_nWParam, a_nLParam);
}

}  // namespace

void CreateMainWindow()
{
    const std::string strIcon = GetProgramDirectory() + kIconFile;
    const HWND hWnd =
        CreateGameWindow(QX_PRODUCT_TITLE, g_CreateInfo.m_nWidth, g_CreateInfo.m_nHeight, strIcon.c_str());
    g_CreateInfo.m_hWnd = hWnd;
    SetMessageDispatcher(&MainWndProc);
}

int32_t PumpMessages()
{
    g_nWheel = 0;
    // The window procedure sets g_nWheel from the last wheel message; the layer's sum is not used.
    return PumpWindowMessages(IsFullScreen(), nullptr, &g_bWindowClosed) != 0 ? 1 : 0;
}
