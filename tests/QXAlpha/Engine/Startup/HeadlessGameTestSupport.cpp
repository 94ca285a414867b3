/*
 * Builds the game's systems on top of D3DOrvelTest's window and renderer, publishes them through
 * the global pointers, and undoes this after each test. The engine stops first, then the systems
 * go, and D3DOrvelTest::TearDown comes last because the others stand on its window.
 */
#include "tests/QXAlpha/Engine/Startup/HeadlessGameTestSupport.h"

#include <cstdlib>

#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSetting.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Files/ORVFile.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Input.h"

void HeadlessGameTest::SetUp()
{
    D3DOrvelTest::SetUp();
    ASSERT_NE(MakeOrvel(16, &gOrvel), nullptr);
    g_CreateInfo = ORVCreateInfo{0, m_hWnd, m_nClientWidth, m_nClientHeight, 32, 16, 0};
    SetEventWindow(m_hWnd);
    g_bWindowClosed = 0;
    // Pending messages are handled before the reset, so whatever they change in the input state is
    // cleared as well.
    PumpMessages();
    ResetInput();
    m_pBoxes = std::make_unique<MessageBoxRecorder>(IDOK, true);
    ORVSetRoots("", DataRoot().c_str());
    ORVClearRender();
    g_pSetting = std::make_unique<QXSetting>(GetDefaultSetting());
    g_pSoundSystem = &m_Sound;
    m_pMovies = std::make_unique<QXMovieSystem>();
    ASSERT_EQ(m_pMovies->Init(), 1);
    g_pMovieSystem = m_pMovies.get();
    m_pWindowSystem = std::make_unique<QXWindowSystem>();
    g_pWindowSystem = m_pWindowSystem.get();
    setenv("XDG_CONFIG_HOME", m_Store.Path().c_str(), 1);
}

// A failed ASSERT in SetUp skips the test body but not this method, so members may still be null
// here; reset() then does nothing.
void HeadlessGameTest::TearDown()
{
    if (g_pOM != nullptr)
        TerminateEngine();
    unsetenv("XDG_CONFIG_HOME");
    g_pWindowSystem = nullptr;
    m_pWindowSystem.reset();
    g_pMovieSystem = nullptr;
    m_pMovies.reset();
    g_pSoundSystem = nullptr;
    g_pSetting.reset();
    ORVClearRender();
    ORVSetRoots("", "");
    m_pBoxes.reset();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
        SetScancodeState(i, false);
    for (int nButton : {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT})
        SetMouseButtonState(nButton, false);
    g_bWindowClosed = 0;
    g_CreateInfo.m_hWnd = nullptr;
    SetFreeRun();
    D3DOrvelTest::TearDown();
}
