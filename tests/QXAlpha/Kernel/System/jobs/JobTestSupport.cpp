/*
 * Puts a settable clock behind the clock source while a TestClock lives; its time, step and read
 * count are static, so Set also works without the object.
 */
#include "tests/QXAlpha/Kernel/System/jobs/JobTestSupport.h"

#include <stdexcept>

#include "platform/win32/Win32Time.h"

TestClock::TestClock(uint32_t a_dwStart)
{
    Set(a_dwStart);
    SetClockSource(&TestClock::Read);
}

TestClock::~TestClock()
{
    SetClockSource(nullptr);
}

void TestClock::Set(uint32_t a_dwNow, uint32_t a_dwStep)
{
    s_dwNow = a_dwNow;
    s_dwStep = a_dwStep;
    s_nReads = 0;
}

uint64_t TestClock::Read()
{
    // Only a clock with step 0 counts its readings: 10000 pass, the next throws, and Set starts
    // the count again.
    if (s_dwStep == 0 && ++s_nReads > kMaxStaticReads)
        throw std::logic_error("a stopped clock was read over and over: the caller waits on it");
    const uint32_t dwNow = s_dwNow;
    s_dwNow += s_dwStep;
    return dwNow;
}
