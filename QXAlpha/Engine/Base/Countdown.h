// The frame countdowns of visual objects, dealers, rule objects and sprites: n > 0 counts down once
// per tick, 0 is off, -1 holds until set again.
#pragma once

#include <cstdint>

inline void CountDownFrames(int32_t& a_rCount)
{
    if (a_rCount != -1 && a_rCount > 0)
        --a_rCount;
}
