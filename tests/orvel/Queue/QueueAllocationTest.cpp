// The queue runs every frame: queueing, sorting and drawing a full pass allocate nothing. The
// program's allocation functions are replaced here to count what is allocated.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "orvel/Queue/ORVRender.h"

namespace {

// Atomic, because operator new may be called from any thread.
std::atomic<long> g_nAllocations{0};

void* Allocate(std::size_t a_nSize)
{
    ++g_nAllocations;
    // malloc(0) may return null, which would be taken for a failure and thrown as bad_alloc, so an
    // empty request asks for one byte.
    if (void* p = std::malloc(a_nSize != 0 ? a_nSize : 1))
        return p;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t a_nSize)
{
    return Allocate(a_nSize);
}
void* operator new[](std::size_t a_nSize)
{
    return Allocate(a_nSize);
}
// Every replaced form of new takes its memory from malloc, so each form of delete has to give it
// back with free.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

TEST(QueueAllocationTest, AFullPassAllocatesNothing)
{
    ORVEL orvel;  // draws nothing and allocates nothing itself
    static unsigned char vertices[4 * 24];
    ORVMatrix matrix;
    matrix.SetTranslate(0, 0, -3);
    // Taken after the set-up, so that only the three frames are measured.
    const long nBefore = g_nAllocations.load();
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        ORVClearRender();
        ORVRegEnable(GL_LIGHTING);
        ORVRegEnable(GL_LIGHT0 + 5);
        // Each step queues one draw with blend 0 or 1 and one with blend 2 to 9, which makes 2 *
        // ORV_MAX_RENDER a frame.
        for (unsigned int i = 0; i < ORV_MAX_RENDER; ++i) {
            ORVRegRender(ORVFVF_DIFFUSE | ORVFVF_TEX1, GL_TRIANGLE_STRIP, vertices, 0, 4, -1, static_cast<int>(i % 7),
                         0, i % 2, 100, i % 8, 30, matrix, 0);
            ORVRegRender(ORVFVF_DIFFUSE, GL_TRIANGLE_STRIP, vertices, 0, 4, -1, -1, 0, 2 + i % 8, 50, 0, 0, matrix,
                         i % 4);
        }
        ORVRender(&orvel);
    }
    EXPECT_EQ(g_nAllocations.load() - nBefore, 0);
    // Had draws been dropped, the pass measured above would not have been a full one.
    EXPECT_EQ(ORVGetDroppedRender(), 0u);
}
