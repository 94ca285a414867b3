// The game's main window for the system tests, with helpers that put SDL events in its queue.
#pragma once

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/support/SdlEventPusher.h"

#include <SDL.h>
#include <gtest/gtest.h>

class SystemWindowFixture : public ::testing::Test, public SdlEventPusher {
protected:
    void SetUp() override
    {
        g_CreateInfo = ORVCreateInfo{0, nullptr, 640, 480, 16, 16, 0};
        g_bWindowClosed = 0;
        CreateMainWindow();
        ASSERT_NE(GetMainWindow(), nullptr);
        SetEventWindow(GetMainWindow());
        // What the window's creation queued is not the tests' business.
        PumpMessages();
        ResetInput();
    }
    void TearDown() override
    {
        g_pWindowSystem = nullptr;
        DestroyWindow(GetMainWindow());
        g_CreateInfo.m_hWnd = nullptr;
        g_bWindowClosed = 0;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The layer's key table outlives the window; the next test starts with every key up.
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
            SetScancodeState(i, false);
        for (int nButton : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
            SetMouseButtonState(nButton, false);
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
        SDL_GetWindowPosition(GetMainWindow(), &point.x, &point.y);
        return point;
    }
};
