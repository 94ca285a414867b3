// Two ways of doing the same work measured in the same run: both run in every iteration, taking
// turns at going first, so that the machine's load weighs on both alike. The benchmark's time is
// the first way's (run it with UseManualTime); beside it stand the second way's time per iteration
// (<name>_us) and the ratio second / first (ratio: 1 when the first way is as fast as the second,
// more when it is faster).
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <string>

// Seconds a_Work takes on the wall clock (work on other threads, such as a rasteriser's, included).
template <class Work>
double TimeOf(Work&& a_Work)
{
    const auto start = std::chrono::steady_clock::now();
    a_Work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of the calling thread's processor time a_Work takes: for work done on this thread alone,
// leaving out the time a busy machine keeps it waiting.
template <class Work>
double ThreadTimeOf(Work&& a_Work)
{
    auto now = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    };
    const double fStart = now();
    a_Work();
    return now() - fStart;
}

// a_First and a_Second each do the work once and return the seconds to count (TimeOf or
// ThreadTimeOf of the work itself, leaving out what they prepare first).
template <class First, class Second>
void SideBySide(benchmark::State& a_State, First&& a_First, Second&& a_Second, const std::string& a_strSecond)
{
    double fFirst = 0, fSecond = 0;
    bool bFirstFirst = true;
    for (auto _ : a_State) {
        double fThis = 0;
        if (bFirstFirst) {
            fThis = a_First();
            fSecond += a_Second();
        } else {
            fSecond += a_Second();
            fThis = a_First();
        }
        bFirstFirst = !bFirstFirst;
        fFirst += fThis;
        a_State.SetIterationTime(fThis);
    }
    a_State.counters[a_strSecond + "_us"] = fSecond / static_cast<double>(a_State.iterations()) * 1e6;
    a_State.counters["ratio"] = fFirst > 0 ? fSecond / fFirst : 0;
}
