#include "QXAlpha/Engine/Rules/QXCountMover.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/AssertionText.h"

namespace {

// Record i holds (10 + i, -20 - i): the two halves differ from each other and from the index.
std::vector<QXCountPair> Table(int a_nCount)
{
    std::vector<QXCountPair> table;
    for (int i = 0; i < a_nCount; ++i)
        table.push_back({static_cast<int16_t>(10 + i), static_cast<int16_t>(-20 - i)});
    return table;
}

// The index after each Advance while the mover runs (at most a_nLimit).
std::vector<int32_t> Indices(QXCountMover& a_rMover, int a_nLimit = 100)
{
    std::vector<int32_t> indices;
    while (a_rMover.IsActive() && a_nLimit-- > 0) {
        a_rMover.ProcessTree();
        if (a_rMover.IsActive())
            indices.push_back(a_rMover.GetIndex());
    }
    return indices;
}

TEST(CountMoverTest, LegsAndRunsWalkTheTable)
{
    struct Case {
        const char* szName;
        float fStep;
        int32_t nRuns, bKeepSpeed, bPingPong;
        std::vector<int32_t> indices;
    };
    const Case cases[] = {
        {"ping-pong", 1, 2, 0, 1, {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4}},
        {"ping-pong keeping speed", 2, 1, 1, 1, {2, 4, 2, 0}},
        {"restart", 1, 1, 0, 0, {1, 2, 3, 4, 1, 2, 3, 4}},
        {"one run", 3, 0, 0, 0, {3, 4}},
    };
    const std::vector<QXCountPair> table = Table(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szName);
        QXCountMover mover(0, 0, 0, nullptr, nullptr, 4);
        mover.SetParams(5, table.data(), c.fStep, 0, 0, c.nRuns, c.bKeepSpeed, c.bPingPong, 1, 2, 0);
        EXPECT_EQ(mover.GetIndex(), 0);
        EXPECT_EQ(Indices(mover), c.indices);
        EXPECT_EQ(mover.IsActive(), 0);
        EXPECT_EQ(mover.GetRunsDone(), c.nRuns);
    }
}

TEST(CountMoverTest, TheValueTakesTheChosenHalvesOfTheRecord)
{
    const std::vector<QXCountPair> table = Table(4);
    QXCountMover mover(7, 8, 9, nullptr, nullptr, 4);
    mover.SetParams(4, table.data(), 2, 0, 0, 0, 0, 0, 2, 0, 1);
    mover.ProcessTree();
    EXPECT_EQ(mover.GetValue(), ORVVector3(-22, 8, 12));
}

TEST(CountMoverTest, TheIndexStaysInsideTheTableWhateverTheDirection)
{
    const std::vector<QXCountPair> table = Table(5);
    // Forward, but a negative acceleration turns the step round: the index stops at 0.
    QXCountMover forward(0, 0, 0, nullptr, nullptr, 4);
    forward.SetParams(5, table.data(), 1, -1, QXMOVER_ACCEL_ADD, 0, 0, 0, 1, 0, 0);
    for (int i = 0; i < 4; ++i) {
        forward.Advance();
        EXPECT_GE(forward.GetIndex(), 0);
        EXPECT_EQ(forward.GetValue().x, 10 + forward.GetIndex());
    }
    EXPECT_EQ(forward.GetIndex(), 0);

    // Backward on the second leg of a ping-pong, with an acceleration that turns it forward again.
    QXCountMover backward(0, 0, 0, nullptr, nullptr, 4);
    backward.SetParams(5, table.data(), 4, -3, QXMOVER_ACCEL_ADD, 1, 1, 1, 1, 0, 0);
    backward.Advance();  // step 1: index 1
    backward.Advance();  // step -2: below 0, kept at 0
    EXPECT_EQ(backward.GetIndex(), 0);
    for (int i = 0; i < 6; ++i) {
        backward.Advance();
        EXPECT_GE(backward.GetIndex(), 0);
        EXPECT_LE(backward.GetIndex(), 4);
    }
}

// A multiplying acceleration grows the step without end (here by 100 a tick, its sign turned at each
// ping-pong leg): a step past any whole number still moves the index to the end of its direction.
TEST(CountMoverTest, AStepGrownPastEveryWholeNumberStillMovesTheIndexItsWay)
{
    const std::vector<QXCountPair> table = Table(5);
    QXCountMover mover(0, 0, 0, nullptr, nullptr, 4);
    mover.SetParams(5, table.data(), 2, 100, QXMOVER_ACCEL_MULTIPLY, 3, 1, 1, 1, 0, 0);
    // Steps 200, 2e4, -2e6, 2e8, 2e10, -2e12.
    EXPECT_EQ(Indices(mover), (std::vector<int32_t>{4, 4, 0, 4, 4, 0}));

    QXCountMover once(0, 0, 0, nullptr, nullptr, 4);
    once.SetParams(5, table.data(), 2, 1e10f, QXMOVER_ACCEL_MULTIPLY, 0, 0, 0, 1, 0, 0);
    once.Advance();
    EXPECT_EQ(once.GetIndex(), 4);
    EXPECT_EQ(once.GetValue().x, 14);
}

TEST(CountMoverTest, ATableOfRecordsIsNeeded)
{
    const std::vector<QXCountPair> table = Table(1);
    QXCountMover mover(0, 0, 0, nullptr, nullptr, 4);
    EXPECT_EQ(FailedAssertion([&] { mover.SetParams(0, table.data(), 1, 0, 0, 0, 0, 0, 1, 1, 1); }),
              "a_nCount > 0 && a_pTable != NULL");
    EXPECT_EQ(FailedAssertion([&] { mover.SetParams(3, nullptr, 1, 0, 0, 0, 0, 0, 1, 1, 1); }),
              "a_nCount > 0 && a_pTable != NULL");
}

}  // namespace
