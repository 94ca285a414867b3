// The game's one random number generator: a 15-bit linear congruential generator (multiplier
// 214013, increment 2531011, values 0 to 32767), the same sequence on every platform so that a
// seed replays. Every random number of the game comes from here; it counts its draws. Main thread
// only.
#pragma once

#include <cstdint>

constexpr int32_t QX_RAND_MAX = 32767;

// The next value, 0 to 32767; counts the call.
int32_t Rand();
// Restarts the sequence from the seed and resets the call counter.
void SeedRand(uint32_t a_nSeed);
// Draws a number, keeps it and returns it.
int32_t SaveRandSeed();
// Seeds with the kept number, so that the sequence after SaveRandSeed is replayed.
void RestoreRandSeed();
// Draws since the last seeding.
uint32_t GetRandCount();
