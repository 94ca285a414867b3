#include "tests/support/GameWindowInput.h"

#include <gtest/gtest.h>

#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"

void GameWindowInput::OpenGameWindow()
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

void GameWindowInput::CloseGameWindow()
{
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // The layer's key table outlives the window; the next test starts with every key up, and none
    // held back.
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
        SetScancodeState(i, false);
    for (int nButton : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT})
        SetMouseButtonState(nButton, false);
    ResetInput();
    DestroyWindow(GetMainWindow());
    g_CreateInfo.m_hWnd = nullptr;
    g_bWindowClosed = 0;
}

void GameWindowInput::TakeSample()
{
    ASSERT_EQ(PumpMessages(), 1);
    UpdateInput();
}
