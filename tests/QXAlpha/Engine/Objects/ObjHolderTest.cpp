// The holder of an object manager record: the hold goes back to the record's own table when the
// holder goes, once, and moves with the holder.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "tests/QXAlpha/Engine/Objects/ObjectsTestSupport.h"

namespace {

// Checks when a QXObjHolder gives its hold back, by reading the reference count of slot 0 in the
// global manager's sound and music tables. Each create call adds one hold, and the tests then end,
// move, reset or release the holder and compare the count. Sound and music are both written under
// number 7, so a hold returned to the wrong table would show. The counts rely on 7 being the first
// number loaded, which puts it in slot 0.
class ObjHolderTest : public ObjectsTest {
protected:
    void SetUp() override
    {
        ObjectsTest::SetUp();
        WriteSound(7, TestBytes(40, 7));
        WriteMusic(7, TestBytes(30, 8));
    }
    static uint32_t SoundHolds() { return g_pOM->ObjSlotSnd()->GetRef(0); }
    static uint32_t MusicHolds() { return g_pOM->ObjSlotBGM()->GetRef(0); }
};

TEST_F(ObjHolderTest, GivesItsHoldBackAtScopeEnd)
{
    // Keeps one hold throughout, so the inner holder's end takes the count from 2 to 1 and not to
    // 0.
    QXObjHolder<QXSndObj> outer(g_pOM->CreateSndObj(7, 1));
    {
        QXObjHolder<QXSndObj> inner(g_pOM->CreateSndObj(7, 1));
        ASSERT_EQ(SoundHolds(), 2u);
        EXPECT_EQ(inner->nKey, 7);
        EXPECT_EQ((*inner).nDataLength, 40);
    }
    EXPECT_EQ(SoundHolds(), 1u);
    EXPECT_EQ(outer.get(), g_pOM->SlotObjSnd(0)) << "the first holder keeps the slot's record";
}

TEST_F(ObjHolderTest, AMusicRecordGoesBackToTheMusicTable)
{
    // Music and sound of one number sit in slot 0 of their own tables.
    QXObjHolder<QXSndObj> sound(g_pOM->CreateSndObj(7, 1));
    {
        QXObjHolder<QXBGMObj> music(g_pOM->CreateBGMObj(7, 1));
        ASSERT_EQ(MusicHolds(), 1u);
        ASSERT_EQ(SoundHolds(), 1u);
    }
    EXPECT_EQ(MusicHolds(), 0u);
    EXPECT_EQ(g_pOM->SlotObjBGM(0)->pData, nullptr) << "the last music holder frees the data";
    EXPECT_EQ(SoundHolds(), 1u);
}

TEST_F(ObjHolderTest, MovingHandsTheHoldOnWithoutGivingItBack)
{
    QXObjHolder<QXSndObj> first(g_pOM->CreateSndObj(7, 1));
    QXSndObj* pRecord = first.get();
    QXObjHolder<QXSndObj> second(std::move(first));
    EXPECT_EQ(first, nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), pRecord);
    EXPECT_EQ(SoundHolds(), 1u);

    // Assigning onto a holder that holds gives its own hold back and takes the other's.
    QXObjHolder<QXSndObj> third(g_pOM->CreateSndObj(7, 1));
    ASSERT_EQ(SoundHolds(), 2u);
    // The count falls from 2 to 1: third's own hold goes back, while the one from second changes
    // hands uncounted.
    third = std::move(second);
    EXPECT_EQ(SoundHolds(), 1u);
    EXPECT_EQ(third.get(), pRecord);
    EXPECT_EQ(second, nullptr);
    // The reference lets the self-move through without a compiler warning. An assignment that gave
    // back its own hold before taking the other's would end here with a count of 0.
    QXObjHolder<QXSndObj>& rSame = third;
    third = std::move(rSame);
    EXPECT_EQ(third.get(), pRecord) << "a holder moved onto itself keeps its record";
    EXPECT_EQ(SoundHolds(), 1u);
}

TEST_F(ObjHolderTest, ResetGivesBackNowAndReleaseHandsOn)
{
    QXObjHolder<QXSndObj> held(g_pOM->CreateSndObj(7, 1));
    held.reset();
    EXPECT_EQ(held, nullptr);
    EXPECT_EQ(SoundHolds(), 0u);
    // The first reset emptied the holder, so a second has nothing to give back.
    held.reset();
    EXPECT_EQ(SoundHolds(), 0u);

    QXSndObj* pKept = nullptr;
    {
        QXObjHolder<QXSndObj> handed(g_pOM->CreateSndObj(7, 1));
        // Unlike reset, release empties the holder and leaves the count alone, so the hold
        // outlasts the scope and is given back by hand below.
        pKept = handed.release();
        EXPECT_EQ(handed, nullptr);
    }
    EXPECT_EQ(SoundHolds(), 1u) << "a released record is the caller's to give back";
    g_pOM->ReleaseSndObj(pKept);
}

TEST_F(ObjHolderTest, AHolderOfNothingGivesNothingBack)
{
    QXObjHolder<QXSndObj> taken(g_pOM->CreateSndObj(7, 1));
    {
        QXObjHolder<QXSndObj> empty;
        QXObjHolder<QXSndObj> none(static_cast<QXSndObj*>(nullptr));
        EXPECT_EQ(empty, nullptr);
        EXPECT_EQ(none.get(), nullptr);
        empty.reset();
        taken = std::move(empty);
    }
    EXPECT_EQ(SoundHolds(), 0u) << "the holder of nothing moved in gave back what was there";
}

TEST_F(ObjHolderTest, AHolderThatOutlivesTheManagerGivesNothingBack)
{
    // Kept on the heap so that the test can end the holder after the manager.
    auto pHeld = std::make_unique<QXObjHolder<QXSndObj>>(g_pOM->CreateSndObj(7, 1));
    ASSERT_NE(*pHeld, nullptr);
    // The manager's end frees what is still held.
    g_pOM->DestroyObjSlotSnd();
    DestroyObjManager();
    // The record's table is gone by now, so the holder must end without reaching for it.
    pHeld.reset();
    EXPECT_EQ(g_pOM, nullptr);
}

}  // namespace
