// Puts SDL events for one window in SDL's queue, as the player's keys, mouse and window frame would.
// Fixtures derive from it and name their window in SetUp.
#pragma once

#include "platform/win32/Win32Types.h"

#include <SDL.h>

class SdlEventPusher {
protected:
    void SetEventWindow(HWND a_hWnd) { m_hEventWindow = a_hWnd; }

    // a_nAgeMs: the event is stamped that long before now, as one that waited in the queue.
    void PushKey(SDL_Scancode a_nScancode, bool a_bDown, Uint32 a_nAgeMs = 0);
    void PushButton(int a_nButton, bool a_bDown, int a_nX = 0, int a_nY = 0, int a_nClicks = 1, Uint32 a_nAgeMs = 0);
    void PushMotion(int a_nX, int a_nY);
    void PushWheel(int a_nY);
    void PushWindowEvent(SDL_WindowEventID a_nEvent);
    void PushClose() { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); }

private:
    HWND m_hEventWindow = nullptr;
};
