#include "platform/win32/Win32Window.h"

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32DisplayLoss.h"
#include "platform/win32/Win32FullScreen.h"
#include "platform/win32/Win32Text.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

std::atomic<HWND> g_hMainWindow{nullptr};
// Minimised on the game's request or by the desktop, until restored or shown again. Kept here too:
// a video driver that cannot minimise (SDL's offscreen driver) still shows what was asked.
std::atomic<bool> g_bMinimized{false};
bool g_bVideoStarted = false;
bool g_bExitHookRegistered = false;

// Runs at exit (or when this library is unloaded) if the window is still open. Destroying the
// window gives the desktop back its own mode; the video system itself ends with the process.
void RestoreDisplayAtExit()
{
    const HWND hWnd = g_hMainWindow.exchange(nullptr);
    if (hWnd != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_SetWindowFullscreen(hWnd, 0);
        SDL_DestroyWindow(hWnd);
    }
}

void StartVideo()
{
    if (g_bVideoStarted)
        return;
    // The game minimises itself on focus loss in full screen; Alt+F4 must not close it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SystemError error;
        error.PushMessagef("Couldn't start the video system: %s", SDL_GetError());
        throw error;
    }
    g_bVideoStarted = true;
    EndProcessOnDisplayLoss();
    // Keep the GL driver loaded for the life of the process: the renderer makes and drops
    // contexts, and Mesa's drivers do not free their process-wide state when unloaded. A failure
    // here shows as the window's own error below.
    SDL_GL_LoadLibrary(nullptr);
}

}  // namespace

HWND CreateGameWindow(const char* a_szTitle, int a_nWidth, int a_nHeight, const char* a_szIconFile)
{
    if (g_hMainWindow != nullptr)
        throw SystemError("The main window is already open");
    if (a_nWidth <= 0 || a_nHeight <= 0) {
        SystemError error;
        error.PushMessagef("Invalid window size %d x %d", a_nWidth, a_nHeight);
        throw error;
    }
    StartVideo();
    if (!g_bExitHookRegistered) {
        std::atexit(RestoreDisplayAtExit);
        g_bExitHookRegistered = true;
    }
    const std::string strTitle = Cp949ToUtf8(a_szTitle != nullptr ? a_szTitle : "");
    HWND hWnd = SDL_CreateWindow(strTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, a_nWidth, a_nHeight,
                                 SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (hWnd == nullptr) {
        SystemError error;
        error.PushMessagef("Couldn't create the main window: %s", SDL_GetError());
        throw error;
    }
    LoadWindowIcon(hWnd, a_szIconFile);
    SDL_DisableScreenSaver();
    // Keys are read as keys; no input method should pop up over the game.
    SDL_StopTextInput();
    g_hMainWindow = hWnd;
    return hWnd;
}

HWND GetGameWindow()
{
    return g_hMainWindow;
}

int DestroyWindow(HWND a_hWnd)
{
    if (a_hWnd == nullptr || a_hWnd != g_hMainWindow)
        return 0;
    g_hMainWindow = nullptr;
    g_bMinimized = false;
    // A later window may get the same handle; it must not inherit this one's picture.
    SetFullScreenPicture(a_hWnd, 0, 0);
    SDL_SetWindowFullscreen(a_hWnd, 0);
    SDL_DestroyWindow(a_hWnd);
    return 1;
}

int GetClientRect(HWND a_hWnd, RECT* a_pRect)
{
    if (a_hWnd == nullptr || a_pRect == nullptr)
        return 0;
    int nWidth = 0;
    int nHeight = 0;
    SDL_GetWindowSize(a_hWnd, &nWidth, &nHeight);
    *a_pRect = RECT{0, 0, nWidth, nHeight};
    return 1;
}

int ShowWindow(HWND a_hWnd, int a_nCommand)
{
    if (a_hWnd == nullptr || a_hWnd != g_hMainWindow)
        return 0;
    const bool bWasVisible = (SDL_GetWindowFlags(a_hWnd) & SDL_WINDOW_SHOWN) != 0;
    switch (a_nCommand) {
    case SW_HIDE:
        SDL_HideWindow(a_hWnd);
        break;
    case SW_SHOW:
        SDL_ShowWindow(a_hWnd);
        break;
    case SW_MINIMIZE:
        SDL_MinimizeWindow(a_hWnd);
        g_bMinimized = true;
        break;
    case SW_RESTORE:
        SDL_RestoreWindow(a_hWnd);
        g_bMinimized = false;
        break;
    default:
        break;
    }
    return bWasVisible ? 1 : 0;
}

int SetWindowFullScreen(HWND a_hWnd, int a_bFullScreen)
{
    if (a_hWnd == nullptr || a_hWnd != g_hMainWindow)
        return 0;
    return SDL_SetWindowFullscreen(a_hWnd, a_bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0 ? 1 : 0;
}

int LoadWindowIcon(HWND a_hWnd, const char* a_szIconFile)
{
    if (a_hWnd == nullptr || a_szIconFile == nullptr || a_szIconFile[0] == '\0')
        return 0;
    SDL_Surface* pIcon = SDL_LoadBMP(a_szIconFile);
    if (pIcon == nullptr)
        return 0;
    SDL_SetWindowIcon(a_hWnd, pIcon);
    SDL_FreeSurface(pIcon);
    return 1;
}

int IsIconic(HWND a_hWnd)
{
    if (a_hWnd == nullptr || a_hWnd != g_hMainWindow)
        return 0;
    return g_bMinimized || (SDL_GetWindowFlags(a_hWnd) & SDL_WINDOW_MINIMIZED) != 0 ? 1 : 0;
}

void SetWindowMinimized(HWND a_hWnd, int a_bMinimized)
{
    if (a_hWnd != nullptr && a_hWnd == g_hMainWindow)
        g_bMinimized = a_bMinimized != 0;
}
