#include "platform/win32/Win32DisplayLoss.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstring>

namespace {

void WriteError(const char* a_szText)
{
    [[maybe_unused]] const ssize_t n = write(STDERR_FILENO, a_szText, std::strlen(a_szText));
}

// Xlib calls this once the connection is broken, on whichever thread found it, and ends the
// process itself if it returns. _exit, not exit: the exit hooks and static destructors would talk
// to the dead connection (SDL's window clean-up waits there for an event that never comes), and
// another thread may hold a stream's lock, so the note goes straight to the descriptor. The display
// server has taken the window with it, and every file the game writes is written whole or not at
// all, so nothing is lost.
int OnDisplayLost(Display* a_pDisplay)
{
    WriteError(kDisplayLostNote);
    const char* szName = a_pDisplay != nullptr ? DisplayString(a_pDisplay) : nullptr;
    WriteError(szName != nullptr ? szName : "");
    WriteError("; the game ends now\n");
    _exit(kDisplayLostExitCode);
}

}  // namespace

void EndProcessOnDisplayLoss()
{
    // The handler is the process's (Xlib keeps one for all connections); SDL's connection is open by now.
    const char* szDriver = SDL_GetCurrentVideoDriver();
    if (szDriver != nullptr && std::strcmp(szDriver, "x11") == 0)
        XSetIOErrorHandler(&OnDisplayLost);
}
