// The game's main window, from which the kernel takes its input samples, with helpers that put SDL
// events in its queue; for the system tests and for the interface tests that sample as the game does.
#pragma once

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/support/SdlEventPusher.h"

#include <SDL.h>
#include <gtest/gtest.h>

class GameWindowInput : public SdlEventPusher {
protected:
    // A 640 x 480 window with nothing down.
    void OpenGameWindow()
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
    void CloseGameWindow()
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // The layer's key table outlives the window; the next test starts with every key up, and
        // none held back.
        for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
            SetScancodeState(i, false);
        for (int nButton : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
            SetMouseButtonState(nButton, false);
        ResetInput();
        DestroyWindow(GetMainWindow());
        g_CreateInfo.m_hWnd = nullptr;
        g_bWindowClosed = 0;
    }
    // What was pushed taken by the pump, then one sample.
    static void TakeSample()
    {
        ASSERT_EQ(PumpMessages(), 1);
        UpdateInput();
    }
};

class SystemWindowFixture : public ::testing::Test, public GameWindowInput {
protected:
    void SetUp() override { OpenGameWindow(); }
    void TearDown() override
    {
        g_pWindowSystem = nullptr;
        CloseGameWindow();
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
