/*
 * Shows a message to the player by the first way that works: an installed sink, an SDL message
 * box, or standard error. MessageBox converts both texts to UTF-8 before choosing, so each way
 * gets the same strings. At start-up a static object also registers the box as the display for the
 * base library's exceptions.
 */
#include "platform/win32/Win32MessageBox.h"

#include "platform/pivrel/Exception.h"
#include "platform/win32/Win32Signal.h"
#include "platform/win32/Win32Text.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<MessageBoxSink> g_pSink{nullptr};

// These SDL drivers draw to no real screen, so a box there could never be seen or answered. Null,
// no driver named, is not headless.
bool IsHeadlessDriver(const char* a_szDriver)
{
    return a_szDriver != nullptr &&
           (std::strcmp(a_szDriver, "offscreen") == 0 || std::strcmp(a_szDriver, "dummy") == 0);
}

// Once SDL's video is running, its actual driver decides; before that, the environment is the only
// hint, and a headless SDL_VIDEODRIVER outweighs a display that is set.
bool HasDisplay()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return !IsHeadlessDriver(SDL_GetCurrentVideoDriver());
    if (IsHeadlessDriver(std::getenv("SDL_VIDEODRIVER")))
        return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

Uint32 IconFlags(uint32_t a_uType)
{
    // Only the icon bits count, so MB_ICONHAND | MB_SYSTEMMODAL still gives the error icon.
    switch (a_uType & 0xF0) {
    case MB_ICONHAND:
        return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION:
        return SDL_MESSAGEBOX_WARNING;
    case MB_ICONINFORMATION:
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

bool ShowSdlBox(HWND a_hOwner, const std::string& a_strCaption, const std::string& a_strText, uint32_t a_uType)
{
    SDL_MessageBoxButtonData button{};
    // Return and Escape both press the only button, so which one was pressed need not be looked
    // at.
    button.flags = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    button.buttonid = IDOK;
    button.text = "OK";
    SDL_MessageBoxData data{};
    data.flags = IconFlags(a_uType);
    // A system-modal box stands over the game's window even when the caller names no owner.
    data.window = a_hOwner != nullptr ? a_hOwner : GetGameWindow();
    data.title = a_strCaption.c_str();
    data.message = a_strText.c_str();
    data.numbuttons = 1;
    data.buttons = &button;
    int nButton = 0;
    return SDL_ShowMessageBox(&data, &nButton) == 0;
}

// The base library's exception box, shown as a stop box.
bool ShowExceptionBox(const char* a_szTitle, const char* a_szText)
{
    MessageBox(nullptr, a_szText, a_szTitle, MB_ICONHAND | MB_SYSTEMMODAL);
    return true;
}

// Its constructor runs during static initialisation, so the exception box is registered without
// any call from the program.
struct TExceptionShowerInstaller {
    TExceptionShowerInstaller() { SetExceptionShower(&ShowExceptionBox); }
} g_ExceptionShowerInstaller;

}  // namespace

int MessageBox(HWND a_hOwner, const char* a_szText, const char* a_szCaption, uint32_t a_uType)
{
    const std::string strText = TextToUtf8(a_szText != nullptr ? a_szText : "");
    const std::string strCaption = TextToUtf8(a_szCaption != nullptr ? a_szCaption : "");
    const MessageBoxSink pSink = g_pSink.load();
    const TPlayerWait wait;
    // A sink replaces both the box and the standard error text, and its result goes back to the
    // caller unchanged.
    if (pSink != nullptr)
        return pSink(strCaption.c_str(), strText.c_str(), a_uType);
    // If SDL fails to show the box, the text still goes to standard error below, and the answer is
    // IDOK as well.
    if (HasDisplay() && ShowSdlBox(a_hOwner, strCaption, strText, a_uType))
        return IDOK;
    std::fprintf(stderr, "%s\n%s\n", strCaption.c_str(), strText.c_str());
    std::fflush(stderr);
    return IDOK;
}

// Null removes the sink and brings back the box.
void SetMessageBoxSink(MessageBoxSink a_pSink)
{
    g_pSink.store(a_pSink);
}
