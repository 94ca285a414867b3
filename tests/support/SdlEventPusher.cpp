/*
 * Builds SDL events by hand and queues them for the window given to SetEventWindow, which must be
 * called first because each event carries that window's id. Key and button events go through Push,
 * which can backdate them; motion, wheel and window events are pushed directly and get the current
 * time.
 */
#include "tests/support/SdlEventPusher.h"

#include <gtest/gtest.h>

namespace {

// SDL stamps a pushed event with the time of the push; one added to the queue keeps its own stamp.
void Push(SDL_Event& a_rEvent, Uint32 a_nAgeMs)
{
    // SDL_PushEvent returns 1 only when the event was queued; 0 means an event filter dropped it.
    if (a_nAgeMs == 0) {
        ASSERT_EQ(SDL_PushEvent(&a_rEvent), 1);
        return;
    }
    // At tick 5000 an age of 200 gives the stamp 4800. The age must not exceed the ticks so far,
    // as the unsigned subtraction would wrap.
    a_rEvent.common.timestamp = SDL_GetTicks() - a_nAgeMs;
    ASSERT_EQ(SDL_PeepEvents(&a_rEvent, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
}

}  // namespace

void SdlEventPusher::PushKey(SDL_Scancode a_nScancode, bool a_bDown, Uint32 a_nAgeMs)
{
    SDL_Event event{};
    event.type = a_bDown ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(m_hEventWindow);
    event.key.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = a_nScancode;
    Push(event, a_nAgeMs);
}

void SdlEventPusher::PushButton(int a_nButton, bool a_bDown, int a_nX, int a_nY, int a_nClicks, Uint32 a_nAgeMs)
{
    SDL_Event event{};
    event.type = a_bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = SDL_GetWindowID(m_hEventWindow);
    event.button.button = static_cast<Uint8>(a_nButton);
    event.button.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = static_cast<Uint8>(a_nClicks);
    event.button.x = a_nX;
    event.button.y = a_nY;
    Push(event, a_nAgeMs);
}

void SdlEventPusher::PushMotion(int a_nX, int a_nY)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(m_hEventWindow);
    event.motion.x = a_nX;
    event.motion.y = a_nY;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void SdlEventPusher::PushWheel(int a_nY)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = SDL_GetWindowID(m_hEventWindow);
    // Positive values mean scrolling away from the user.
    event.wheel.y = a_nY;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void SdlEventPusher::PushWindowEvent(SDL_WindowEventID a_nEvent)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(m_hEventWindow);
    event.window.event = static_cast<Uint8>(a_nEvent);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}
