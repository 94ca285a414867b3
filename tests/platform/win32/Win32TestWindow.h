// A main window for the tests of the window layer, with helpers that put SDL events in its queue.
#pragma once

#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

struct TRecordedMessage {
    int32_t nMessage;
    int32_t nWParam;
    int32_t nLParam;
};

class Win32WindowFixture : public ::testing::Test {
protected:
    static std::vector<TRecordedMessage>& Messages()
    {
        static std::vector<TRecordedMessage> s_Messages;
        return s_Messages;
    }
    static void Record(int32_t a_nMessage, int32_t a_nWParam, int32_t a_nLParam)
    {
        Messages().push_back({a_nMessage, a_nWParam, a_nLParam});
    }

    void SetUp() override
    {
        m_hWnd = CreateGameWindow("Kesta Runel", 640, 480, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // What the window's creation queued is not the tests' business.
        Pump();
        Messages().clear();
        SetMessageDispatcher(&Record);
    }
    void TearDown() override
    {
        SetMessageDispatcher(nullptr);
        DestroyWindow(m_hWnd);
    }

    int Pump(bool a_bFullScreen = false)
    {
        return PumpWindowMessages(a_bFullScreen ? 1 : 0, &m_nWheel, &m_bClosed);
    }

    void PushKey(SDL_Scancode a_nScancode, bool a_bDown)
    {
        SDL_Event event{};
        event.type = a_bDown ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(m_hWnd);
        event.key.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = a_nScancode;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushButton(int a_nButton, bool a_bDown, int a_nX = 0, int a_nY = 0, int a_nClicks = 1)
    {
        SDL_Event event{};
        event.type = a_bDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(m_hWnd);
        event.button.button = static_cast<Uint8>(a_nButton);
        event.button.state = a_bDown ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = static_cast<Uint8>(a_nClicks);
        event.button.x = a_nX;
        event.button.y = a_nY;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushMotion(int a_nX, int a_nY)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(m_hWnd);
        event.motion.x = a_nX;
        event.motion.y = a_nY;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushWheel(int a_nY)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(m_hWnd);
        event.wheel.y = a_nY;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }
    void PushWindowEvent(SDL_WindowEventID a_nEvent)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(m_hWnd);
        event.window.event = static_cast<Uint8>(a_nEvent);
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    }

    HWND m_hWnd = nullptr;
    int32_t m_nWheel = -99;
    int32_t m_bClosed = 0;
};
