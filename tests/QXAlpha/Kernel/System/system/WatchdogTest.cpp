#include "QXAlpha/Kernel/System/QXWatchdog.h"
#include "platform/win32/Win32Input.h"
#include "platform/win32/Win32Time.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

namespace {

using Clock = std::chrono::steady_clock;

TEST(SystemWatchdog, StartsAndStopsPromptly)
{
    StartWatchdog();
    EXPECT_EQ(IsWatchdogRunning(), 1);
    StartWatchdog();  // already running: nothing more
    const auto start = Clock::now();
    StopWatchdog();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_EQ(IsWatchdogRunning(), 0);
    StopWatchdog();  // not running: harmless
    StartWatchdog();
    EXPECT_EQ(IsWatchdogRunning(), 1);
    StopWatchdog();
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
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (Clock::now() < deadline)
                Sleep(10);
            std::_Exit(3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
