// The arena: first fit in address order, the space in front of the lowest block left alone while
// any block is given out.
#include "tests/orvel/Files/preload/PreloadTestSupport.h"

#include "platform/pivrel/Exception.h"

namespace {

class ArenaTest : public PreloadTest {
protected:
    std::ptrdiff_t Offset(const std::uint8_t* a_pPtr) const { return a_pPtr - m_pLM->GetArena(); }
};

}  // namespace

TEST_F(ArenaTest, FirstFitNeverSearchesInFrontOfTheLowestBlock)
{
    ASSERT_EQ(m_pLM->GetBufSize(), 10 * MB);
    std::uint8_t* pA = m_pLM->AllocBuffer(1 * MB);
    std::uint8_t* pB = m_pLM->AllocBuffer(2 * MB);
    std::uint8_t* pC = m_pLM->AllocBuffer(1 * MB);
    EXPECT_EQ(Offset(pA), 0);
    EXPECT_EQ(Offset(pB), 1 * MB);
    EXPECT_EQ(Offset(pC), 3 * MB);

    // A's space lies in front of the lowest block now: the next megabyte goes after C.
    m_pLM->FreeBuffer(pA);
    std::uint8_t* pD = m_pLM->AllocBuffer(1 * MB);
    EXPECT_EQ(Offset(pD), 4 * MB);

    // With A and B back, the 3 MB in front of C stay unused while C is given out.
    m_pLM->FreeBuffer(pB);
    m_pLM->FreeBuffer(pD);
    std::uint8_t* pE = m_pLM->AllocBuffer(6 * MB);
    EXPECT_EQ(Offset(pE), 4 * MB);
    EXPECT_EQ(m_pLM->AllocBuffer(1 * MB), nullptr);
    EXPECT_EQ(m_pLM->GetUsed(), 7 * MB);

    // A gap between blocks is found, and the block goes into the list in address order.
    m_pLM->FreeBuffer(pE);
    std::uint8_t* pF = m_pLM->AllocBuffer(2 * MB);
    std::uint8_t* pG = m_pLM->AllocBuffer(1 * MB);
    m_pLM->FreeBuffer(pF);
    std::uint8_t* pH = m_pLM->AllocBuffer(1 * MB);
    EXPECT_EQ(Offset(pH), 4 * MB);
    const auto list = m_pLM->GetAllocList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].pPtr, pC);
    EXPECT_EQ(list[1].pPtr, pH);
    EXPECT_EQ(list[2].pPtr, pG);

    // Only an empty list gives the front out again.
    m_pLM->FreeBuffer(pC);
    m_pLM->FreeBuffer(pH);
    m_pLM->FreeBuffer(pG);
    EXPECT_EQ(m_pLM->GetUsed(), 0);
    std::uint8_t* pAll = m_pLM->AllocBuffer(10 * MB);
    EXPECT_EQ(Offset(pAll), 0);
    m_pLM->FreeBuffer(pAll);

    // A gap exactly as large as the request takes it, in place.
    std::uint8_t* pOne = m_pLM->AllocBuffer(1 * MB);
    std::uint8_t* pTwo = m_pLM->AllocBuffer(2 * MB);
    std::uint8_t* pThree = m_pLM->AllocBuffer(1 * MB);
    m_pLM->FreeBuffer(pTwo);
    EXPECT_EQ(Offset(m_pLM->AllocBuffer(2 * MB)), 1 * MB);
    // So does a tail exactly as large: 4 MB given out, 6 MB left.
    EXPECT_EQ(Offset(m_pLM->AllocBuffer(6 * MB)), 4 * MB);
    EXPECT_EQ(m_pLM->GetUsed(), 10 * MB);
    EXPECT_EQ(Offset(pThree), 3 * MB);
    EXPECT_EQ(Offset(pOne), 0);
}

TEST_F(ArenaTest, FreeIgnoresPointersThatStartNoBlock)
{
    std::uint8_t* pA = m_pLM->AllocBuffer(100);
    m_pLM->FreeBuffer(pA + 1);
    m_pLM->FreeBuffer(nullptr);
    EXPECT_EQ(m_pLM->GetUsed(), 100);
    m_pLM->FreeBuffer(pA);
    m_pLM->FreeBuffer(pA);
    EXPECT_EQ(m_pLM->GetUsed(), 0);
}

TEST_F(ArenaTest, TooLargeForTheEmptyArenaThrows)
{
    const auto messages = SystemErrorMessages([&] { m_pLM->AllocBuffer(10 * MB + 1); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Buffer Alloc Failed 0 10485761\n");
    // With a block given out a request that does not fit only waits.
    m_pLM->AllocBuffer(1);
    EXPECT_EQ(m_pLM->AllocBuffer(10 * MB), nullptr);
}

TEST_F(ArenaTest, EmptyBlocksAreRefused)
{
    EXPECT_THROW(m_pLM->AllocBuffer(0), AssertionFailedException);
}
