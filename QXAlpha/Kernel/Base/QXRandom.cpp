/*
 * Advances one shared 32-bit state per draw and hands out bits 16 to 30; seeding resets both the
 * state and the draw count.
 */
#include "QXAlpha/Kernel/Base/QXRandom.h"

namespace {
uint32_t g_nRandState = 1;  // the unseeded generator starts as if seeded with 1
uint32_t g_nRandCount = 0;
int32_t g_nSavedSeed = 0;
}  // namespace

int32_t Rand()
{
    // The unsigned arithmetic wraps modulo 2^32; from seed 1 the state becomes 2745024 and Rand
    // returns 41.
    g_nRandState = g_nRandState * 214013u + 2531011u;
    ++g_nRandCount;
    return static_cast<int32_t>((g_nRandState >> 16) & 0x7FFFu);
}

void SeedRand(uint32_t a_nSeed)
{
    g_nRandState = a_nSeed;
    g_nRandCount = 0;
}

int32_t SaveRandSeed()
{
    g_nSavedSeed = Rand();
    return g_nSavedSeed;
}

void RestoreRandSeed()
{
    SeedRand(static_cast<uint32_t>(g_nSavedSeed));
}

uint32_t GetRandCount()
{
    return g_nRandCount;
}
