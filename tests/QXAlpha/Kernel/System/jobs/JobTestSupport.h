// Shared by the job tests: an injected clock, a job that counts its ticks, and a way to read the
// expression of a failed precondition.
#pragma once

#include "tests/support/AssertionText.h"
#include <cstdint>
#include <string>

#include "QXAlpha/Kernel/System/QXJob.h"
#include "platform/pivrel/Exception.h"

// The clock that timeGetTime reads while a TestClock lives: s_dwNow, advanced by s_dwStep after
// every reading. A static clock read too often means the code under test waits on it; that throws
// instead of hanging the test.
struct TestClock {
    static inline uint32_t s_dwNow = 0;
    static inline uint32_t s_dwStep = 0;
    static inline int s_nReads = 0;
    static constexpr int kMaxStaticReads = 10000;

    explicit TestClock(uint32_t a_dwStart);
    ~TestClock();
    static void Set(uint32_t a_dwNow, uint32_t a_dwStep = 0);
    static uint64_t Read();
};

class CountingJob : public QXJob {
public:
    void Tick() override { ++m_nTicks; }
    int m_nTicks = 0;
};
