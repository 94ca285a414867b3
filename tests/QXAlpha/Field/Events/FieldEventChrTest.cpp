// The field's character commands: motions, walks, runs, slides and glides to field objects, steps
// and moves along the facing, turns, and creating, deleting, hiding and pausing characters.
#include <gtest/gtest.h>

#include "QXAlpha/Field/Actors/QXFChr.h"
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Positions and angles build up from float steps, so they are compared within this margin.
constexpr float kTolerance = 1e-4f;

void ExpectAt(const QXFChr* a_pChr, float a_fX, float a_fY, float a_fZ)
{
    const ORVVector3 v = a_pChr->GetLocation();
    EXPECT_NEAR(v.x, a_fX, kTolerance);
    EXPECT_NEAR(v.y, a_fY, kTolerance);
    EXPECT_NEAR(v.z, a_fZ, kTolerance);
}

TEST_F(FieldEventTest, AMultiFrameCommandIsCalledWithTickCountsZeroAndOneInItsFirstTick)
{
    // Steps along the facing (-y), one unit a call, for ten frames.
    Build("plan 0\nthen 0 1\nplan 1\nthen 219 10001 9\n");
    // The first tick makes two calls, with counts 0 and 1, so the character has moved two units
    // and the count stands at 2. Later ticks make one call each, which gives -3 after the second.
    Tick();
    ExpectAt(Chr(kActor1), 0, -2, 0);
    EXPECT_EQ(m_pEvent->GetObject(0)->nTicks, 2);
    Tick();
    ExpectAt(Chr(kActor1), 0, -3, 0);
}

TEST_F(FieldEventTest, StepsForwardMoveOncePerCallUntilTheFrameCount)
{
    Build();
    // The frame parameter is one less than the number of frames. Start itself makes the call with
    // count 0, which already moves one unit, so the two moves in RunOut bring the total to three.
    const int nSlot = Start(219, {kChr1, 2});  // frames 3
    EXPECT_EQ(RunOut(nSlot), 3);               // tick counts 1 and 2 move, 3 ends
    ExpectAt(Chr(kActor1), 0, -3, 0);
    RunOut(Start(220, {kChr2, 1}));
    ExpectAt(Chr(kActor2), 0, -48, 0);
}

TEST_F(FieldEventTest, CommandsOfACharacterIdBelowTheBaseEndAtOnce)
{
    Build();
    // These commands treat an id below the base as nothing to do: they end within their first call
    // and raise no assertion.
    for (const int32_t nCode : {200, 201, 202, 203, 204, 205, 206, 207, 215, 216, 217, 218, 219, 220}) {
        const int nSlot = Start(nCode, {9999, kFarObj, 0, 4, 0, 0});
        EXPECT_FALSE(IsLive(nSlot)) << nCode;
    }
    ExpectAt(Chr(kActor1), 0, 0, 0);
    // Creating, deleting, hiding and showing assert on such an id instead. An id above the base
    // with no character behind it passes that check and fails on the character pointer, as the
    // last line shows.
    for (const int32_t nCode : {211, 212, 213, 214})
        EXPECT_EQ(FailedAssertion([&] { Start(nCode, {9999}); }), "fileID >= QXV_FIELD_OBJ_BASE") << nCode;
    EXPECT_EQ(FailedAssertion([&] { Start(219, {QXV_FIELD_OBJ_BASE + 7, 3}); }), "pChr != NULL");
}

TEST_F(FieldEventTest, AWalkSetsUpOnTheFirstCallAndStepsFromTheSecond)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    // The first call only turns the character and sets the walk action, so the position is still
    // the start.
    const int nSlot = Start(202, {kChr1, kFarObj, 0});
    ExpectAt(pChr, 0, 0, 0);
    EXPECT_EQ(pChr->GetActionKind(), QXFCA_WALK);
    EXPECT_NEAR(pChr->GetFacingVector().x, 1.0f, kTolerance);  // turned to the object
    pChr->SetLocation(0, 0, 7);                                // the physics step lifted it
    Call(nSlot);
    // Mode 0 moves x and y and leaves the height as it finds it: the 7 set between the calls
    // survives to the end of the walk, though the object itself lies at height 30.
    ExpectAt(pChr, 1, 0, 7);
    RunOut(nSlot);
    ExpectAt(pChr, 100, 0, 7);
    EXPECT_EQ(pChr->GetActionKind(), QXFCA_STAND);
    EXPECT_EQ(FailedAssertion([&] { Start(202, {kChr1, 99, 0}); }), "pObj != NULL");
}

TEST_F(FieldEventTest, ARunHoldsTheHeightItStartedAtOrGoesToTheObjectsInModeOne)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    int nSlot = Start(203, {kChr1, kFarObj, 0});
    EXPECT_EQ(pChr->GetActionKind(), QXFCA_RUN);
    pChr->SetLocation(0, 0, 7);
    Call(nSlot);
    // Unlike the walk, the run writes back the height it had on its first call, so the 7 set in
    // between is overwritten with 0. One step is 4 units, and the first call again only sets up.
    ExpectAt(pChr, 4, 0, 0);
    RunOut(nSlot);
    pChr->SetLocation(0, 0, 0);
    nSlot = Start(203, {kChr1, kFarObj, 1});
    RunOut(nSlot);
    ExpectAt(pChr, 100, 0, 30);
}

TEST_F(FieldEventTest, ASlideInModeOneLiftsWithGravityOffAndModeTwoKeepsItOff)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    struct TCase {
        int32_t nMode;
        float fZ;
        int32_t bGravityAfter;
    };
    // Mode 0 stays on the ground with gravity untouched, mode 1 rises to the object and turns
    // gravity on again at the end, and mode 2 rises and leaves it off.
    for (const TCase& c : {TCase{0, 0, 1}, TCase{1, 30, 1}, TCase{2, 30, 0}}) {
        pChr->SetLocation(0, 0, 0);
        // Gravity on and a velocity other than zero at the start of each round make the command's
        // changes to both visible.
        pChr->EnableGravity();
        pChr->SetVelocity(1, 2, 3);
        const int nSlot = Start(204, {kChr1, kFarObj, c.nMode, 4});  // frames 5
        // Five frames over 100 units make 20 a call, and in modes 1 and 2 the height grows by 30 /
        // 5 = 6.
        ExpectAt(pChr, 20, 0, c.fZ / 5);                             // the first call steps
        if (c.nMode >= 1) {
            EXPECT_EQ(pChr->IsGravityEnabled(), 0) << c.nMode;
            EXPECT_EQ(pChr->GetVelocity(), ORVVector3(0, 0, 0)) << c.nMode;
        }
        EXPECT_EQ(RunOut(nSlot), 5) << c.nMode;
        ExpectAt(pChr, 100, 0, c.fZ);
        EXPECT_EQ(pChr->IsGravityEnabled(), c.bGravityAfter) << c.nMode;
    }
    // A parameter of -1 means zero frames, which the command refuses.
    EXPECT_EQ(FailedAssertion([&] { Start(204, {kChr1, kFarObj, 0, -1}); }), "nFrame > 0");
}

TEST_F(FieldEventTest, AMoveAlongTheFacingOfDistanceMinusThreeGoesThirtyBack)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    // Distance is given in tens of units: -3 is 30 units against the facing of -y, so toward +y,
    // in five steps of 6. The first step is taken within Start.
    const int nSlot = Start(205, {kChr1, -3, 4});  // frames 5
    ExpectAt(pChr, 0, 6, 0);
    RunOut(nSlot);
    ExpectAt(pChr, 0, 30, 0);
    EXPECT_EQ(pChr->GetActionKind(), QXFCA_STAND);
}

// With no angle left to turn, the command goes all the way round, in the direction given: 1 raises
// the angle and 0 lowers it. The angle is not wrapped, so it ends at two pi rather than 0.
TEST_F(FieldEventTest, ATurnToATargetAlreadyFacedTurnsAFullCircle)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    // Character 2 stands straight ahead (-y).
    for (const auto& [nDirection, fGoal] : {std::pair{1, 6.2831855f}, std::pair{0, -6.2831855f}}) {
        pChr->SetFacing(0);
        const int nSlot = Start(206, {kChr1, kActor2, 3, nDirection});  // frames 4
        EXPECT_NEAR(pChr->GetAngles().z, fGoal / 4, kTolerance) << nDirection;
        RunOut(nSlot);
        EXPECT_NEAR(pChr->GetAngles().z, fGoal, kTolerance) << nDirection;
    }
    // Toward an object a quarter turn to the side, rising: from 0 up to pi/2.
    pChr->SetFacing(0);
    RunOut(Start(206, {kChr1, kFarObj, 0, 1}));
    EXPECT_NEAR(pChr->GetAngles().z, 1.5707964f, kTolerance);
    // A target straight above the character has no heading.
    pChr->SetLocation(100, 0, 0);
    // The character now shares x and y with the object, so the flat vector between them has length
    // zero and the command asserts instead of computing a heading.
    EXPECT_EQ(FailedAssertion([&] { Start(206, {kChr1, kFarObj, 0, 1}); }), "( v2.x*v2.x + v2.y*v2.y ) > .0000001f");
}

TEST_F(FieldEventTest, ATurnOfNinetyDegreesInTenFramesTakesTenMoverSteps)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    // Ninety degrees over ten frames is 9 degrees, or 0.157 radians, a call; direction 0 makes it
    // negative. Start takes the first step and the loop the other nine, and an eleventh call is
    // needed to end the command.
    const int nSlot = Start(207, {kChr1, 90, 9, 0});
    EXPECT_NEAR(pChr->GetAngles().z, -0.15707964f, kTolerance);
    for (int i = 0; i < 9; ++i)
        Call(nSlot);
    EXPECT_NEAR(pChr->GetAngles().z, -1.5707964f, kTolerance);
    EXPECT_TRUE(IsLive(nSlot));
    Call(nSlot);
    EXPECT_FALSE(IsLive(nSlot));
    // One frame in the other direction adds 45 degrees to the -90 reached above, leaving -45.
    RunOut(Start(207, {kChr1, 45, 0, 1}));
    EXPECT_NEAR(pChr->GetAngles().z, -0.7853982f, kTolerance);
}

TEST_F(FieldEventTest, GlidesMoveWithoutAnActionAtOneOrFourUnitsACall)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    // An idle action set beforehand shows that glides leave it alone, where a walk would set its
    // own and finish on standing.
    pChr->SetActionParams(QXFCA_IDLE, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
    int nSlot = Start(217, {kChr1, kSideObj, 0});
    ExpectAt(pChr, 0, 1, 0);
    RunOut(nSlot);
    ExpectAt(pChr, 0, 50, 0);
    EXPECT_EQ(pChr->GetActionKind(), QXFCA_IDLE);
    pChr->SetLocation(0, 0, 0);
    nSlot = Start(218, {kChr1, kSideObj, 0});
    ExpectAt(pChr, 0, 4, 0);
    // Start covers 4 of the 50 units, the remaining 46 take twelve more calls, the last of them a
    // short one, and the thirteenth ends the command.
    EXPECT_EQ(RunOut(nSlot), 13);
}

TEST_F(FieldEventTest, AMotionCommandEndsWhenTheCharacterLeavesThePlayThenAction)
{
    Build();
    QXFChr* pChr = Chr(kActor1);
    // Paused and hidden beforehand, so that the checks below show the command clearing both.
    pChr->SetPauseTime(-1);
    pChr->SetHideTime(-1);
    const int nSlot = Start(200, {kChr1, 7, -1, 8, -1, 1});
    EXPECT_EQ(pChr->GetActionKind(), QXFCA_PLAY_THEN);
    EXPECT_EQ(pChr->GetAction().nMotion, 7);
    EXPECT_EQ(pChr->GetAction().nNextMotion, 8);
    EXPECT_FALSE(pChr->IsPaused());
    EXPECT_FALSE(pChr->IsHidden());
    EXPECT_TRUE(Call(nSlot));
    // The command watches the action kind: it stays live while the character is in the play-then
    // action. Replacing that action by hand stands in for the motion running out.
    pChr->SetActionParams(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
    EXPECT_FALSE(Call(nSlot));

    // 201 waits in the same way but leaves the character paused at its end. The next costume reads
    // -1 despite the 0 passed here.
    const int nFreeze = Start(201, {kChr1, 7, -1, 0, 0, 1});
    EXPECT_EQ(pChr->GetAction().nNextCostume, -1);
    pChr->SetActionParams(QXFCA_STAND, -1, -1, 1, -1, -1, ORVVector3(0, 0, 0));
    EXPECT_FALSE(Call(nFreeze));
    EXPECT_TRUE(pChr->IsPaused());
}

TEST_F(FieldEventTest, CharactersAreCreatedHiddenAndPausedAndShownAgain)
{
    Build();
    Start(212, {kChr1});
    EXPECT_EQ(Chr(kActor1), nullptr);
    // 212 emptied the slot, so 211 makes a new character there, which stays disabled until 214.
    Start(211, {kChr1});
    ASSERT_NE(Chr(kActor1), nullptr);
    EXPECT_TRUE(Chr(kActor1)->IsDisabled());
    Start(214, {kChr1});
    EXPECT_FALSE(Chr(kActor1)->IsDisabled());
    Start(213, {kChr1});
    EXPECT_TRUE(Chr(kActor1)->IsDisabled());
    // Enabled again first, so that the pause seen next comes from 215 alone.
    Start(214, {kChr1});
    Start(215, {kChr1});
    EXPECT_TRUE(Chr(kActor1)->IsPaused());
    Start(216, {kChr1});
    EXPECT_FALSE(Chr(kActor1)->IsPaused());
}

// The player walks in the slot of its actor record; a script that deletes that character hides and
// pauses the player instead, as 213 would, and 214 shows it again.
TEST_F(FieldEventTest, DeletingThePlayersCharacterHidesAndPausesThePlayerInstead)
{
    Build("plan 0\n", false);
    // The party record has to name the actor before CreatePlayActor, which makes the player from
    // it.
    QXPartyData& party = m_pDealer->GetParty();
    party.m_nActor = 1;
    party.m_ActorID[0] = kActor1 - 1;  // the character of actor 1
    party.m_FldPlayActor = 0;
    m_pDealer->CreatePlayActor();
    m_pDealer->CreateActor(kActor2);
    QXFChr* pPlayer = m_pDealer->GetPlayActor();
    ASSERT_NE(pPlayer, nullptr);
    ASSERT_EQ(Chr(kActor1), pPlayer);

    EXPECT_FALSE(IsLive(Start(212, {kChr1})));
    EXPECT_EQ(m_pDealer->GetPlayActor(), pPlayer);
    EXPECT_EQ(Chr(kActor1), pPlayer) << "the slot keeps the player";
    EXPECT_TRUE(pPlayer->IsDisabled());
    Start(214, {kChr1});
    EXPECT_FALSE(pPlayer->IsDisabled());
    // Made again, it is the same player, hidden and paused as 211 leaves a new character.
    Start(211, {kChr1});
    EXPECT_EQ(Chr(kActor1), pPlayer);
    EXPECT_TRUE(pPlayer->IsDisabled());
    // Another character is still deleted.
    Start(212, {kChr2});
    EXPECT_EQ(Chr(kActor2), nullptr);
}

TEST_F(FieldEventTest, MoversStillRunningGoWithTheEventObject)
{
    Build();
    // A hundred frames keep the mover unfinished after the first call; temp1 holds it between
    // calls.
    const int nSlot = Start(207, {kChr1, 90, 99, 0});
    auto* pMover = m_pEvent->GetObject(nSlot)->temp1.Get<QXGameObj2>();
    ASSERT_NE(pMover, nullptr);
    // The mover hangs under the event's own root, which has no parent, so it belongs to the event
    // and not to the scene tree.
    EXPECT_EQ(pMover->m_pParent, m_pEvent->m_pRemote.get());
    EXPECT_EQ(m_pEvent->m_pRemote->m_pParent, nullptr);
    // The leak checker sees the mover deleted with the object.
}

}  // namespace
