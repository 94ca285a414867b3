// Which way the field's encounter transition goes is the generator's first draw once it starts: an
// even one shows the banner, an odd one swings the view.
#pragma once

#include <cstdint>

#include "QXAlpha/Kernel/Base/QXRandom.h"

// Seeds the generator so that its first draw is even (the encounter's banner) or odd (its view
// transition).
inline void SeedFor(bool a_bBanner)
{
    for (uint32_t nSeed = 1;; ++nSeed) {
        SeedRand(nSeed);
        if ((Rand() % 2 == 0) == a_bBanner) {
            SeedRand(nSeed);
            return;
        }
    }
}
