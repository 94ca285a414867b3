// The game's main window for the system tests, with helpers that put SDL events in its queue.
#pragma once

#include "QXAlpha/Kernel/QXInput.h"
#include "QXAlpha/Kernel/QXMainWindow.h"
#include "QXAlpha/Kernel/QXSystem.h"

#include <SDL.h>
#include <gtest/gtest.h>

// Gives each test a new main window. The Push helpers only queue events, so a test must pump
// messages before it looks at the input.
class SystemWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_CreateInfo = ORVCreateInfo{0, nullptr, 640, 480, 16, 16, 0};
        g_bWindowClosed = 0;
        CreateMainWindow();
        ASSERT_NE(GetMainWindow(), nullptr);
        // What the window's creation queued is not the tests' business.
        PumpMessages();
        // Reset after the pump, so that input from the window's creation is forgotten too.
        ResetInput();
    }
    void TearDown() override
    {
        g_pWindowSystem = nullptr;
        DestroyWindow(GetMainWindow());
        // Cleared by hand, so that no handle to the destroyed window stays in the global.
        g_CreateInfo.m_hWnd = nullptr;
        g_bWindowClosed = 0;
        // Flushed after the window is destroyed, to catch the events its destruction queues as
        // well.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The layer's key table outlives the window; the next test starts with every key up.
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
            SetScancodeState(i, false);
        for (int nButton : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
            SetMouseButtonState(nButton, false);
    }

    static void PushKey(SDL_Scancode a_nScancode, bool a_bDown)
    {
        // Zeroed first, so repeat stays 0 and a key down counts as a fresh press, not an
        // auto-repeat.
        SDL_Event event{};
        event.type = a_bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(GetMainWindow());
        event.key.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
        // Only the scancode is filled in; keysym.sym stays 0, so code that goes by key symbol
        // would see no key.
        event.key.keysym.scancode = a_nScancode;
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on an error.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushButton(int a_nButton, bool a_bDown, int a_nX, int a_nY)
    {
        SDL_Event event{};
        event.type = a_bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(GetMainWindow());
        event.button.button = static_cast<Uint8>(a_nButton);
        event.button.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
        // Each press is a single click, even when two follow closely.
        event.button.clicks = 1;
        event.button.x = a_nX;
        event.button.y = a_nY;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushMotion(int a_nX, int a_nY)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(GetMainWindow());
        // The place is in client coordinates; xrel and yrel stay 0, and the system's pointer does
        // not move.
        event.motion.x = a_nX;
        event.motion.y = a_nY;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushWheel(int a_nY)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(GetMainWindow());
        // With the normal direction, a positive value scrolls away from the user.
        event.wheel.y = a_nY;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    static void PushClose()
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(GetMainWindow());
        // Pushed this way, the close comes without the SDL_QUIT that SDL itself adds when the last
        // window is closed.
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    // The client point as the window layer's cursor reports it.
    static POINT LayerClientCursor()
    {
        POINT point{};
        GetCursorPos(&point);
        ScreenToClient(GetMainWindow(), &point);
        return point;
    }
    static POINT WindowOrigin()
    {
        POINT point{};
        // This is the client area's corner on the screen, without the border, so adding it to a
        // client point gives the screen point.
        SDL_GetWindowPosition(GetMainWindow(), &point.x, &point.y);
        return point;
    }
};
