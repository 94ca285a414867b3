#include "platform/win32/Win32Time.h"

#include <gtest/gtest.h>

namespace {

uint64_t g_nFakeNow = 0;
uint64_t FakeClock()
{
    return g_nFakeNow;
}

class Win32TimeTest : public ::testing::Test {
protected:
    void TearDown() override { SetClockSource(nullptr); }
};

TEST_F(Win32TimeTest, InjectedClockIsReadAsMilliseconds)
{
    SetClockSource(&FakeClock);
    g_nFakeNow = 1234;
    EXPECT_EQ(timeGetTime(), 1234u);
    g_nFakeNow += 16;
    EXPECT_EQ(timeGetTime(), 1250u);
}

TEST_F(Win32TimeTest, ReadingWrapsAt32BitsAndDifferencesStayRight)
{
    SetClockSource(&FakeClock);
    g_nFakeNow = 0xFFFFFFF0ull;
    const uint32_t dwBefore = timeGetTime();
    g_nFakeNow = 0x100000010ull;
    const uint32_t dwAfter = timeGetTime();
    EXPECT_EQ(dwBefore, 0xFFFFFFF0u);
    EXPECT_EQ(dwAfter, 0x10u);
    EXPECT_EQ(static_cast<uint32_t>(dwAfter - dwBefore), 0x20u);
}

TEST_F(Win32TimeTest, UnwrappedReadingKeepsEveryBitOfTheClock)
{
    SetClockSource(&FakeClock);
    g_nFakeNow = 0x100000010ull;
    EXPECT_EQ(ClockMilliseconds(), 0x100000010ull);
    EXPECT_EQ(timeGetTime(), 0x10u);
}

TEST_F(Win32TimeTest, SteadyClockAdvancesAcrossASleep)
{
    const uint32_t dwStart = timeGetTime();
    Sleep(20);
    const uint32_t dwElapsed = timeGetTime() - dwStart;
    EXPECT_GE(dwElapsed, 20u);
    // Only a failure comes near: a clock in microseconds would read 20000 or more.
    EXPECT_LT(dwElapsed, 20000u);
}

}  // namespace
