// While one lives, the game's millisecond clock (timeGetTime and what keeps its pace, the movies)
// reads a time the holder steps, however long the work between two steps takes.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/win32/Win32Time.h"

class FakeGameClock {
public:
    explicit FakeGameClock(uint64_t a_nStart)
    {
        s_nNow = a_nStart;
        SetClockSource(&Now);
    }
    ~FakeGameClock() { SetClockSource(nullptr); }
    FakeGameClock(const FakeGameClock&) = delete;
    FakeGameClock& operator=(const FakeGameClock&) = delete;

    void Step(uint64_t a_nMilliseconds) { s_nNow += a_nMilliseconds; }

private:
    // Any thread may read the game's clock.
    static uint64_t Now() { return s_nNow.load(); }
    static inline std::atomic<uint64_t> s_nNow{0};
};
