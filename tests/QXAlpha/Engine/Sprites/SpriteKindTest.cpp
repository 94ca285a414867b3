// The sprite kinds: the sounds and child sprites their acts' events spawn, how long spawned
// children live, ChangeAct, placed sprites that play a set number of times, and the nesting limit
// of children that spawn children.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Kinds/QXVSnd3Obj.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXObs2Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2ChildObj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2PosObj.h"
#include "QXAlpha/Engine/Sprites/QXVObsChildObj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Engine/Visual/QXVHolderObj.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteKindTestSupport.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/AssertionText.h"

namespace {

// The two cases live in function-local statics, so calling the functions here builds them on
// demand, whatever order the source files are initialised in. A loop over this array runs the flat
// kind first, then the camera-facing one.
const SpriteFamilyCase* const kFamilies[] = {&FlatFamily(), &FacingFamily()};

// The object must be of one of the two sprite kinds or derive from one, as spawned children do;
// the last cast is dereferenced without a null check.
QXSprite& SpriteOf(QXGameObj2* a_pObj)
{
    if (auto* pFacing = dynamic_cast<QXVObs2Obj*>(a_pObj))
        return *pFacing->m_pObs2;
    return *dynamic_cast<QXVObsObj*>(a_pObj)->m_pObs2;
}

int32_t FrameCountOf(QXGameObj2* a_pObj)
{
    if (auto* pFacing = dynamic_cast<QXVObs2Obj*>(a_pObj))
        return pFacing->m_nFrameCount;
    return dynamic_cast<QXVObsObj*>(a_pObj)->m_nFrameCount;
}

void ChangeActOf(QXGameObj2* a_pObj, int32_t a_nAct)
{
    if (auto* pFacing = dynamic_cast<QXVObs2Obj*>(a_pObj))
        pFacing->ChangeAct(a_nAct);
    else
        dynamic_cast<QXVObsObj*>(a_pObj)->ChangeAct(a_nAct);
}

// The number is the act its parent was playing when it spawned the child; -1 marks a child that
// follows no act.
int16_t ParentActOf(QXGameObj2* a_pChild)
{
    if (auto* pFacing = dynamic_cast<QXVObs2ChildObj*>(a_pChild))
        return pFacing->GetParentAct();
    return dynamic_cast<QXVObsChildObj*>(a_pChild)->GetParentAct();
}

// 0 means the child ends with one run of its own act, as for timed events; 1 means it stays until
// the parent leaves the act, as for start events.
int32_t KeepOf(QXGameObj2* a_pChild)
{
    if (auto* pFacing = dynamic_cast<QXVObs2ChildObj*>(a_pChild))
        return pFacing->GetKeep();
    return dynamic_cast<QXVObsChildObj*>(a_pChild)->GetKeep();
}

using SpriteKindTest = SpriteKindsTest;

TEST_F(SpriteKindTest, ATimedSoundEventPlaysOnceAsTheFamilysOneShotSound)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(0, m_pRoot.get());
        // Making the parent runs its act's start events but not tick 0, so these two passes are
        // ticks 0 and 1 and the sound at tick 2 is still to come.
        Tick(2);
        EXPECT_EQ(pObj->m_nChild, 0) << pFamily->szName;
        Tick();  // tick 2
        QXGameObj2* pSound = FindChild(pObj, pFamily->nSoundType);
        ASSERT_NE(pSound, nullptr) << pFamily->szName;
        auto* pSample = dynamic_cast<QXVSampleObj*>(pSound);
        EXPECT_EQ(pSample->GetLoopCount(), 1) << pFamily->szName;
        EXPECT_EQ(pSample->GetPlayState(), QXSND_PLAYING) << pFamily->szName;
        // The two families spawn unrelated sound classes, so the cast picks the one to ask. Both
        // record act 0, the act the parent was playing.
        if (auto* p3 = dynamic_cast<QXVSnd3OnceObj*>(pSound))
            EXPECT_EQ(p3->GetAct(), 0);
        else
            EXPECT_EQ(dynamic_cast<QXVSndOnceObj*>(pSound)->GetAct(), 0);
        delete pObj;
    }
}

TEST_F(SpriteKindTest, AStartSoundRepeatsAndTheFacingOneEndsWithItsAct)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(2, m_pRoot.get());
        auto* pSample = dynamic_cast<QXVSampleObj*>(FindChild(pObj, pFamily->nSoundType));
        ASSERT_NE(pSample, nullptr) << pFamily->szName;
        EXPECT_EQ(pSample->GetLoopCount(), 0) << pFamily->szName << ": repeats";
        g_Fake.nSampleStatus = SMP_PLAYING;
        // Act 2's last tick is 9, so twelve passes are one full run of ten ticks and two ticks of
        // the next. A second sound would show that start events fired again.
        Tick(12);  // past the act's end: it loops without its start events
        EXPECT_EQ(CountChildren(pObj, pFamily->nSoundType), 1) << pFamily->szName;
        // The act is set on the sprite itself because ChangeAct would remove the spawned children
        // at once. This way the sound has to notice the change on the next pass.
        SpriteOf(pObj).SetAct(0);
        Tick();
        // A positional sound follows the act that started it; a plain one does not.
        EXPECT_EQ(CountChildren(pObj, pFamily->nSoundType), pFamily == &FacingFamily() ? 0 : 1) << pFamily->szName;
        delete pObj;
        g_Fake.nSampleStatus = SMP_DONE;
    }
}

TEST_F(SpriteKindTest, AChildEventSpawnsAChildReadyToDrawAtTheEventsPlace)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(0, m_pRoot.get());
        // These passes are ticks 0 to 2; the child event sits at tick 3.
        Tick(3);
        EXPECT_EQ(CountChildren(pObj, pFamily->nChildType), 0) << pFamily->szName;
        Tick();  // tick 3
        auto* pChild = dynamic_cast<QXVObject*>(FindChild(pObj, pFamily->nChildType));
        ASSERT_NE(pChild, nullptr) << pFamily->szName;
        // The event holds (5, 6, 7). The child takes x and z unchanged, while its y is 2 less than
        // the event's: 6 becomes 4.
        EXPECT_EQ(pChild->GetPosition(), ORVVector3(5, 4, 7)) << pFamily->szName;
        // Element 13 is the y translation, so it must equal the y of the position even though no
        // transform pass has run since the spawn.
        EXPECT_EQ(pChild->GetMatrix().m[13], 4.0f) << pFamily->szName << ": matrices built";
        EXPECT_EQ(SpriteOf(pChild).m_nFileID, kKindSet);
        EXPECT_EQ(SpriteOf(pChild).m_ActID, 1);
        EXPECT_EQ(SpriteOf(pChild).m_nCurFrm, 1) << pFamily->szName << ": its first tick ran";
        EXPECT_EQ(FrameCountOf(pChild), 1);
        EXPECT_EQ(KeepOf(pChild), 0) << "a timed event's child";
        EXPECT_EQ(ParentActOf(pChild), 0);
        delete pObj;
    }
}

TEST_F(SpriteKindTest, AKeepZeroChildDiesAfterOneRunOfItsOwnAct)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(0, m_pRoot.get());
        Tick(4);
        QXGameObj2* pChild = FindChild(pObj, pFamily->nChildType);
        ASSERT_NE(pChild, nullptr) << pFamily->szName;
        // Its act's ticks 0 to 3: the first in its constructor, three more here; the parent's act
        // (last tick 9) goes on all the while.
        Tick(3);
        // This has to stop the test if the child is gone, because pChild is dereferenced next.
        // After the following pass the pointer dangles, so only the count is checked there.
        ASSERT_EQ(CountChildren(pObj, pFamily->nChildType), 1) << pFamily->szName;
        // One tick in the constructor and three here make 4, one past the act's last tick 3, so
        // the next pass ends the child.
        EXPECT_EQ(SpriteOf(pChild).GetActTime(), 4);
        Tick();
        EXPECT_EQ(CountChildren(pObj, pFamily->nChildType), 0) << pFamily->szName;
        EXPECT_EQ(SpriteOf(pObj).m_ActID, 0);
        EXPECT_LE(SpriteOf(pObj).GetActTime(), 9);
        delete pObj;
    }
}

// Act 5 has last tick -1, so it is over before tick 0. The child must not delete itself while its
// constructor runs, since new would then return a dead object; the first pass of the tree removes
// it instead.
TEST_F(SpriteKindTest, AChildWhoseActEndsBeforeItBeginsOutlivesItsConstructor)
{
    auto* pFlat = new QXVObsChildObj(kKindSet, 5, 0, 0, 0, 0, -1, m_pRoot.get(), QXOID_VOBSCHILDOBJ);
    auto* pFacing = new QXVObs2ChildObj(kKindSet, 5, 0, 0, 0, 0, m_pRoot.get(), QXOID_VOBS2CHILDOBJ);
    EXPECT_EQ(pFlat->GetKeep(), 0);
    EXPECT_EQ(pFacing->GetKeep(), 0);
    EXPECT_EQ(m_pRoot->m_nChild, 2);
    Tick();
    EXPECT_EQ(m_pRoot->m_nChild, 0);
}

TEST_F(SpriteKindTest, KeptChildrenLiveUntilTheParentLeavesTheirAct)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(2, m_pRoot.get());
        ASSERT_EQ(CountChildren(pObj, pFamily->nChildType), 2) << pFamily->szName;
        EXPECT_EQ(KeepOf(FindChild(pObj, pFamily->nChildType)), 1) << "a start event's child";
        // The child's act takes 4 ticks and the parent's 10, so 25 passes hold six full runs of
        // the one and two of the other. The count stays 2: keep stops the children from ending,
        // and the parent's loop spawns no more.
        Tick(25);  // many runs of their own act and two of the parent's
        EXPECT_EQ(CountChildren(pObj, pFamily->nChildType), 2) << pFamily->szName;
        SpriteOf(pObj).SetAct(0);
        Tick();
        EXPECT_EQ(CountChildren(pObj, pFamily->nChildType), 0) << pFamily->szName;
        delete pObj;
    }
}

TEST_F(SpriteKindTest, ChangeActLeavesNoSpawnedChild)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(2, m_pRoot.get());
        g_Fake.nSampleStatus = SMP_PLAYING;
        ASSERT_EQ(pObj->m_nChild, 3) << pFamily->szName << ": a sound and two children";
        ChangeActOf(pObj, 1);
        // No pass of the tree lies between the call and this check: ChangeAct itself ends the
        // sound and both children, without waiting for them to see the new act as they do after
        // SetAct.
        EXPECT_EQ(pObj->m_nChild, 0) << pFamily->szName;
        EXPECT_EQ(SpriteOf(pObj).m_ActID, 1);
        EXPECT_EQ(SpriteOf(pObj).m_nCurFrm, 1) << "its first tick ran";
        delete pObj;
        g_Fake.nSampleStatus = SMP_DONE;
    }
}

TEST_F(SpriteKindTest, ChangeActPassesAChildThatIgnoresIt)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(2, m_pRoot.get());
        g_Fake.nSampleStatus = SMP_PLAYING;
        // A child of the owner's in front of the spawned ones, deaf to code 0.
        auto* pKept = new QXVHolderObj(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, pObj, 900);
        // With the surviving child at the head of the list, ChangeAct has to step past it to reach
        // the other three. Retrying the head until the list is empty would never finish.
        pObj->BringChildToFront(pKept);
        ASSERT_EQ(pObj->m_nChild, 4) << pFamily->szName;
        ChangeActOf(pObj, 1);
        EXPECT_EQ(pObj->m_nChild, 1) << pFamily->szName << ": the spawned sound and children are gone";
        EXPECT_EQ(pObj->m_pChildHead, pKept);
        delete pObj;
        g_Fake.nSampleStatus = SMP_DONE;
    }
}

TEST_F(SpriteKindTest, EventsOfASpriteWithoutASetAreLeftToTheSprite)
{
    // One sprite has no set at all; the other has a set but no current act, because act 4 is
    // refused. In both states there is nothing to spawn from, so even the code that a playing
    // sprite takes returns 0.
    QXVObs2Obj obj(-1, 0, m_pRoot.get(), QXOID_VOBS2OBJ);
    QXVObsObj flat(kKindSet, 4, m_pRoot.get(), QXOID_VOBSOBJ);  // its act has no timed events
    const uint8_t param[20] = {2, 0};
    for (int16_t nCode : {QXOBS_EVENT_SOUND, QXOBS_EVENT_CHILD, QXOBS_EVENT_TAKEN}) {
        EXPECT_EQ(obj.OnObsEvent(nCode, param, 0), 0) << nCode;
        EXPECT_EQ(flat.OnObsEvent(nCode, param, 0), 0) << nCode;
    }
    EXPECT_EQ(obj.m_nChild, 0);
    EXPECT_EQ(flat.m_nChild, 0);
    EXPECT_EQ(flat.GetCurrentAct(), -1);
}

TEST_F(SpriteKindTest, OtherEventCodesAreLeftToTheSprite)
{
    QXVObs2Obj obj(kKindSet, 0, m_pRoot.get(), QXOID_VOBS2OBJ);
    const uint8_t param[20] = {};
    EXPECT_EQ(obj.OnObsEvent(QXOBS_EVENT_TAKEN, param, 0), 1);
    // A return of 0 hands the event back to the sprite. Code 0 must be among these, since the sets
    // use it to show a frame; taking it here would leave the sprite without one.
    for (int16_t nCode : {0, 3, 4, 5, 7, 9})
        EXPECT_EQ(obj.OnObsEvent(nCode, param, 0), 0) << nCode;
    EXPECT_EQ(obj.m_nChild, 0);
}

TEST_F(SpriteKindTest, ASetWhoseActSpawnsItselfNestsOnlySoDeep)
{
    for (const SpriteFamilyCase* pFamily : kFamilies) {
        QXVObject* pObj = pFamily->Make(3, m_pRoot.get());
        int nDepth = 0;
        // Act 3 spawns itself from a start event, so the whole chain already exists when Make
        // returns. The walk goes down one level per step and does not count the top sprite, so
        // nDepth is the number of nested children.
        for (QXGameObj2* p = pObj; (p = FindChild(p, pFamily->nChildType)) != nullptr;)
            ++nDepth;
        EXPECT_EQ(nDepth, QX_SPRITE_SPAWN_DEPTH) << pFamily->szName;
        Tick(5);
        delete pObj;
    }
}

TEST_F(SpriteKindTest, APlacedSpritePlaysItsActTheGivenNumberOfTimes)
{
    // Act 1's ticks 0 to 3: one play is four ticks, the first of them in the constructor.
    QXVObs2PosObj twice(kKindSet, 1, 2, 1, 2, 3, m_pRoot.get(), QXOID_VOBS2POSOBJ);
    QXVObs2PosObj endless(kKindSet, 1, 0, 0, 0, 0, m_pRoot.get(), QXOID_VOBS2POSOBJ);
    EXPECT_EQ(twice.GetPosition(), ORVVector3(1, 2, 3));
    EXPECT_EQ(twice.m_pObs2->m_nCurFrm, 1) << "first tick ran";
    // The constructor's tick and these three complete the first play, which leaves one of the two.
    Tick(3);
    EXPECT_EQ(twice.GetLoopsLeft(), 1);
    EXPECT_EQ(twice.IsFinished(), 0);
    Tick(3);
    EXPECT_EQ(twice.IsFinished(), 0);
    // Ticks 0 to 2 of the second play have run; its last tick, 3, comes with the next pass.
    EXPECT_EQ(twice.m_pObs2->GetActTime(), 3);
    Tick();
    EXPECT_EQ(twice.IsFinished(), 1);
    // A pause time of -1 holds the act without end, which is why the twenty passes below leave its
    // time unchanged.
    EXPECT_EQ(twice.m_pObs2->GetPauseTime(), -1);
    const int32_t nTime = twice.m_pObs2->GetActTime();
    Tick(20);
    EXPECT_EQ(twice.m_pObs2->GetActTime(), nTime) << "stopped where it was";
    // A count of 0 means no limit: after 28 ticks, seven plays of four, it is still running.
    EXPECT_EQ(endless.IsFinished(), 0);
    EXPECT_EQ(endless.m_pObs2->GetPauseTime(), 0);
}

TEST_F(SpriteKindTest, AFacingChildNeedsAPlayingFacingParent)
{
    QXVObject plain(m_pRoot.get(), 323);
    EXPECT_EQ(FailedAssertion([&] { new QXVObs2ChildObj(kKindSet, 1, 0, ORVVector3(0, 0, 0), 0, &plain, 336); }),
              "pParent");
    QXVObs2Obj idle(kKindSet, 4, m_pRoot.get(), QXOID_VOBS2OBJ);
    EXPECT_EQ(FailedAssertion([&] { new QXVObs2ChildObj(kKindSet, 1, 0, ORVVector3(0, 0, 0), 0, &idle, 336); }),
              "pParent->m_pObs2->m_ActID != -1");
    // The constructor failed after it was given a parent, so the parent's list must not keep a
    // link to the half-built child.
    EXPECT_EQ(plain.m_nChild, 0);
    EXPECT_EQ(idle.m_nChild, 0);

    // The form that follows no act asks nothing of its parent and ends only by its own act.
    auto* pFree = new QXVObs2ChildObj(kKindSet, 1, 0, 0, 0, 1, &plain, 336);
    EXPECT_EQ(pFree->GetParentAct(), -1);
    m_pRoot->ProcessTree();
    EXPECT_EQ(plain.m_nChild, 1);
    // The child is deleted inside this call, so pFree must not be used afterwards.
    EXPECT_EQ(plain.SendTo(pFree, 0, 0, 0), 0);
    EXPECT_EQ(plain.m_nChild, 0) << "code 0 ends it";
}

TEST_F(SpriteKindTest, AChildFollowingAnActUnderAnotherKindFails)
{
    QXVObject plain(m_pRoot.get(), 323);
    // The flat child is built without complaint although it is told to follow act 0 of a plain
    // object. It looks for a sprite parent only when it is processed, so the assertion comes from
    // ProcessTree.
    new QXVObsChildObj(kKindSet, 1, 0, 0, 0, 1, 0, &plain, QXOID_VOBSCHILDOBJ);
    EXPECT_EQ(FailedAssertion([&] { m_pRoot->ProcessTree(); }), "pParent");
}

}  // namespace
