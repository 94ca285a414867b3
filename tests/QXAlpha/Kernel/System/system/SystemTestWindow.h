// The system tests' fixture: the game's main window from which the kernel samples its input, with
// the window layer's own view of the cursor and of the window's place.
#pragma once

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/support/GameWindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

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
