#include "QXAlpha/Kernel/System/QXWatchdog.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Time.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

TEST(SystemWatchdog, StartsAndStopsPromptly)
{
    StartWatchdog();
    EXPECT_EQ(IsWatchdogRunning(), 1);
    StartWatchdog();  // already running: nothing more
    StopWatchdog();
    EXPECT_EQ(IsWatchdogRunning(), 0);
    StopWatchdog();  // not running: harmless

    // A stop that let the thread sleep out its 100 ms would take most of a period every time;
    // one that wakes it takes next to nothing, unless a busy machine holds the thread up, which
    // does not happen five times in a row. Each stop comes once the thread is in its wait.
    auto fastest = Clock::duration::max();
    for (int i = 0; i < 5; ++i) {
        StartWatchdog();
        EXPECT_EQ(IsWatchdogRunning(), 1);
        Sleep(20);
        const auto start = Clock::now();
        StopWatchdog();
        fastest = std::min(fastest, Clock::now() - start);
        EXPECT_EQ(IsWatchdogRunning(), 0);
    }
    EXPECT_LT(fastest, std::chrono::milliseconds(50));
}

TEST(SystemWatchdog, AltAloneDoesNotEndTheProcess)
{
    SetScancodeState(SDL_SCANCODE_LALT, true);
    StartWatchdog();
    Sleep(250);  // more than two of the watchdog's looks
    StopWatchdog();
    SetScancodeState(SDL_SCANCODE_LALT, false);
    SUCCEED();
}

TEST(SystemWatchdogDeathTest, AltAndDeleteEndTheProcessWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetScancodeState(SDL_SCANCODE_RALT, true);
            SetScancodeState(SDL_SCANCODE_DELETE, true);
            StartWatchdog();
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (Clock::now() < deadline)
                Sleep(10);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
