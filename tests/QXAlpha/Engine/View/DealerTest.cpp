#include "QXAlpha/Engine/Visual/QXDealer.h"

#include <gtest/gtest.h>

namespace {

TEST(DealerTest, ABaseDealerReportsFinishedAtOnce)
{
    QXDealer dealer(nullptr, nullptr, -1);
    EXPECT_EQ(dealer.IsFinished(), 1);
    dealer.ClearFinished();
    EXPECT_EQ(dealer.IsFinished(), 0);
}

TEST(DealerTest, PauseCountdownHoldsTheFrameCounterWhileRunning)
{
    QXDealer dealer(nullptr, nullptr, -1);
    dealer.SetPauseTime(2);
    dealer.ProcessTree();
    EXPECT_EQ(dealer.GetFrame(), 0);
    dealer.ProcessTree();
    EXPECT_EQ(dealer.GetFrame(), 1);
    dealer.ProcessTree();
    EXPECT_EQ(dealer.GetFrame(), 2);
}

TEST(DealerTest, HeldDisableStopsTheFramesAndHidesUntilCleared)
{
    QXDealer dealer(nullptr, nullptr, -1);
    dealer.SetDisableTime(-1);
    for (int i = 0; i < 5; ++i) {
        dealer.ProcessTree();
        EXPECT_EQ(dealer.GetFrame(), 0);
        EXPECT_TRUE(dealer.IsHidden());
        EXPECT_TRUE(dealer.IsPaused());
    }
    dealer.SetDisableTime(0);
    EXPECT_FALSE(dealer.IsHidden());
    dealer.ProcessTree();
    EXPECT_EQ(dealer.GetFrame(), 1);

    // Hiding alone does not stop the frames.
    dealer.SetHideTime(3);
    dealer.ProcessTree();
    EXPECT_TRUE(dealer.IsHidden());
    EXPECT_EQ(dealer.GetFrame(), 2);
}

TEST(DealerTest, BaseSweepsAnswerZeroAndWriteNothing)
{
    QXDealer dealer(nullptr, nullptr, -1);
    const ORVVector3 probes[2] = {{1, 2, 3}, {4, 5, 6}};
    ORVVector3 velocity(7, 8, 9);
    ORVVector3 movement(10, 11, 12);
    EXPECT_EQ(dealer.SweepMoveBounce(nullptr, probes, 2, ORVVector3(1, 1, 1), &velocity, &movement, 0.5f, 0),
              ORVVector3(0, 0, 0));
    EXPECT_EQ(velocity, ORVVector3(7, 8, 9));
    EXPECT_EQ(movement, ORVVector3(10, 11, 12));
    EXPECT_EQ(dealer.SweepMove(ORVVector3(5, 5, 5), ORVVector3(1, 0, 0)), ORVVector3(0, 0, 0));
    EXPECT_EQ(dealer.OnNotify(1, 2, 3, 4, 5), 0);
}

TEST(DealerTest, DeletingTheDealerDeletesItsScene)
{
    auto* pDealer = new QXDealer(nullptr, nullptr, -1);
    auto* pChild = new QXDealer(nullptr, pDealer, 5);
    EXPECT_EQ(pDealer->FindChild(5), pChild);
    delete pDealer;  // the sanitizer reports a leak if the child stays
}

}  // namespace
