// The field dealer's play modes: the entry of each mode, the unknown ones, and the nested event
// locks that return to play, or to mode 10 in an event-only field.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "tests/QXAlpha/Field/Play/TestFldDealer.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

// Each case gets a new dealer already in mode 3, so ending at 0 shows that an unknown mode
// replaces the current one instead of leaving it in place. Mode 0 itself counts as unknown and
// warns too.
TEST(FieldModeTest, EnteringAModeRestartsItsTickAndUnknownModesWarnAndStayAtZero)
{
    struct TCase {
        int32_t nMode;
        int32_t nExpect;
    };
    const TCase cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {8, 0}, {9, 0}, {0, 0}, {11, 0}, {-1, 0}};
    for (const TCase& c : cases) {
        TestFldDealer dealer(-1);
        dealer.SetMode(3);
        // Created after the move to mode 3, so that only the tested call's boxes are counted.
        MessageBoxRecorder boxes;
        dealer.SetMode(c.nMode);
        EXPECT_EQ(dealer.GetMode(), c.nExpect) << "mode " << c.nMode;
        EXPECT_EQ(dealer.GetModeTick(), 0) << "mode " << c.nMode;
        ASSERT_EQ(RecordedBoxes().size(), c.nExpect == 0 ? 1u : 0u) << "mode " << c.nMode;
        if (c.nExpect == 0) {
            EXPECT_NE(RecordedBoxes()[0].strText.find("Unknown Field Mode"), std::string::npos);
        }
    }
}

TEST(FieldModeTest, EventOnlyModeHoldsTheDealerHiddenAndPaused)
{
    TestFldDealer dealer(-1);
    EXPECT_FALSE(dealer.IsHidden());
    dealer.SetMode(10);
    EXPECT_EQ(dealer.GetMode(), 10);
    EXPECT_TRUE(dealer.IsHidden());
    EXPECT_TRUE(dealer.IsPaused());
    // The qualified name bypasses virtual dispatch and runs the base class step alone.
    dealer.QXDealer::Process();  // held, not counted down
    EXPECT_TRUE(dealer.IsHidden());
    EXPECT_TRUE(dealer.IsPaused());
}

// The lock count goes 1, 2, 1, 0 while the mode stays at 6, and returns to 2 only when the count
// reaches 0.
TEST(FieldModeTest, NestedLocksReturnToPlayOnlyAfterTheLastUnlock)
{
    TestFldDealer dealer(-1);
    dealer.SetMode(2);
    dealer.LockEvent();
    EXPECT_EQ(dealer.GetMode(), 6);
    dealer.LockEvent();
    EXPECT_EQ(dealer.GetMode(), 6);
    dealer.UnlockEvent();
    EXPECT_EQ(dealer.GetMode(), 6);
    EXPECT_EQ(dealer.GetEventLock(), 1);
    dealer.UnlockEvent();
    EXPECT_EQ(dealer.GetMode(), 2);
    EXPECT_EQ(dealer.GetEventLock(), 0);
}

// The event-only flag decides the mode returned to: 10 here, where the nested locks above end in
// 2. No play actor is needed for it.
TEST(FieldModeTest, TheLastUnlockOfAnEventOnlyFieldReturnsToModeTen)
{
    TestFldDealer dealer(-1);
    dealer.SetEventOnly(1);
    dealer.SetMode(10);
    dealer.LockEvent();
    EXPECT_EQ(dealer.GetMode(), 6);
    dealer.UnlockEvent();
    EXPECT_EQ(dealer.GetMode(), 10);
    EXPECT_EQ(dealer.GetPlayActor(), nullptr);
}

// The count stops at 0. Were it to fall to -1, the next lock would only bring it back to 0 and
// would not count as the first one.
TEST(FieldModeTest, AnUnlockWithoutItsLockLeavesTheNextLockWorking)
{
    TestFldDealer dealer(-1);
    dealer.SetMode(2);
    dealer.UnlockEvent();
    EXPECT_EQ(dealer.GetEventLock(), 0);
    EXPECT_EQ(dealer.GetMode(), 2);
    dealer.LockEvent();
    EXPECT_EQ(dealer.GetMode(), 6);
}

// The second lock raises the count from 1 to 2 without forcing mode 6 again. The last unlock
// brings the count to 0 but finds mode 5 instead of 6, so it leaves the mode alone.
TEST(FieldModeTest, OnlyTheFirstLockAndTheLastUnlockChangeTheMode)
{
    TestFldDealer dealer(-1);
    dealer.SetMode(2);
    dealer.LockEvent();
    dealer.SetMode(5);  // e.g. the menu opened meanwhile
    dealer.LockEvent();
    EXPECT_EQ(dealer.GetMode(), 5);
    dealer.UnlockEvent();
    EXPECT_EQ(dealer.GetMode(), 5);
    dealer.UnlockEvent();
    EXPECT_EQ(dealer.GetMode(), 5);
    EXPECT_EQ(dealer.GetEventLock(), 0);
}

}  // namespace
