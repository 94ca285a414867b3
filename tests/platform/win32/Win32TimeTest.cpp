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
    void TearDown() override
    {
        HoldClock(false);
        SetClockSource(nullptr);
    }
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

// Held, the clock moves by its steps alone, whether its source ran ahead of them (slow frames) or
// stood still (fast ones); released, it runs on from where the steps left it, at the source's pace.
TEST_F(Win32TimeTest, AHeldClockMovesOnlyByItsStepsAndRunsOnFromThere)
{
    struct TCase {
        const char* szWhat;
        uint64_t nSourceStep;  // how far the source goes on between two steps
    };
    for (const TCase& c : {TCase{"the source ran ahead", 400}, TCase{"the source stood still", 0}}) {
        SCOPED_TRACE(c.szWhat);
        SetClockSource(&FakeClock);
        g_nFakeNow = 1000;
        HoldClock(true);
        EXPECT_TRUE(IsClockHeld());
        for (int i = 0; i < 3; ++i) {
            g_nFakeNow += c.nSourceStep;
            EXPECT_EQ(timeGetTime(), 1000u + 33u * i);
            StepClock(33);
        }
        EXPECT_EQ(ClockMilliseconds(), 1099u);
        HoldClock(false);
        EXPECT_FALSE(IsClockHeld());
        EXPECT_EQ(timeGetTime(), 1099u) << "no jump either way";
        g_nFakeNow += 5;
        EXPECT_EQ(timeGetTime(), 1104u);
        StepClock(33);
        EXPECT_EQ(timeGetTime(), 1104u) << "a running clock is not stepped";
    }
}

// Holding the held clock keeps its steps, and releasing the running clock leaves it running where it
// is: neither takes it back to where it was held or released before.
TEST_F(Win32TimeTest, HoldingItAgainOrReleasingItAgainLeavesTheClockWhereItIs)
{
    SetClockSource(&FakeClock);
    g_nFakeNow = 1000;
    HoldClock(true);
    StepClock(33);
    g_nFakeNow += 400;
    HoldClock(true);
    EXPECT_TRUE(IsClockHeld());
    EXPECT_EQ(timeGetTime(), 1033u);
    StepClock(33);
    EXPECT_EQ(timeGetTime(), 1066u);
    HoldClock(false);
    g_nFakeNow += 500;
    EXPECT_EQ(timeGetTime(), 1566u);
    HoldClock(false);
    EXPECT_FALSE(IsClockHeld());
    EXPECT_EQ(timeGetTime(), 1566u);
    g_nFakeNow += 10;
    EXPECT_EQ(timeGetTime(), 1576u);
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
