/*
 * Polls a condition against a steady-clock deadline, testing the condition before the clock, so
 * that even a zero timeout checks it once.
 */
#include "tests/support/WaitFor.h"

#include <chrono>
#include <thread>

bool WaitFor(const std::function<bool()>& a_Done, int a_nMilliseconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(a_nMilliseconds);
    while (!a_Done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
