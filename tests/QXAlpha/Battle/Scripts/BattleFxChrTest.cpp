// The effect commands of characters and of the script's 3-D effect models, called one call at a time
// as the plans call them (twice on the tick a command starts, then once a tick).
#include <gtest/gtest.h>

#include <cmath>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Visual/QXVObject.h"
#include "tests/QXAlpha/Battle/Scripts/BattleFxSupport.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr float kPi = 3.1415927f;

using BattleFxChrTest = BattleFxTest;

// The last parameter counts from 0, so 0 is one step and -1 is no step, which the assertion nFrame
// > 0 refuses. Height rule 0 turns gravity off for the move and on again at the end, 1 leaves it
// on, 2 turns it off and leaves it off.
TEST_F(BattleFxChrTest, MoveToLocationWithOneFrameArrivesOnTheFirstCallAndEndsOnTheSecond)
{
    MakePair({0, 0, 0}, {120, -40, 0});
    QXBtlAffect* pAffect = MakeScript();
    struct Case {
        int32_t nHeightRule;
        int32_t bGravityDuring, bGravityAfter;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{1, 1, 1}, Case{2, 0, 0}}) {
        m_pCaster->SetLocation(0, 0, 0);
        m_pCaster->EnableGravity();
        const int n = Place(pAffect, 204, {kCaster, kAtTarget, c.nHeightRule, 0});
        EXPECT_TRUE(Call(pAffect, n)) << c.nHeightRule;
        EXPECT_EQ(m_pCaster->GetLocation(), ORVVector3(120, -40, 0)) << c.nHeightRule;
        EXPECT_EQ(m_pCaster->IsGravityEnabled(), c.bGravityDuring) << c.nHeightRule;
        EXPECT_FALSE(Call(pAffect, n)) << c.nHeightRule;
        EXPECT_EQ(m_pCaster->IsGravityEnabled(), c.bGravityAfter) << c.nHeightRule;
    }
    const int nBad = Place(pAffect, 204, {kCaster, kAtTarget, 3, 0});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nBad); }), "bUseZ == 1");
    const int nNoFrames = Place(pAffect, 204, {kCaster, kAtTarget, 0, -1});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nNoFrames); }), "nFrame > 0");
}

// Facing 0 looks along -y, so at a quarter turn the 10 given as the second offset goes along +x
// and takes the caster from x 10 to 20. The 1 at the end means two steps, and the third call only
// ends the command, with the character standing.
TEST_F(BattleFxChrTest, MoveByGoesAlongTheFacing)
{
    MakePair({10, 20, 0}, {100, 0, 0});
    m_pCaster->SetFacing(kPi / 2);  // looks along +x
    QXBtlAffect* pAffect = MakeScript();
    const int n = Place(pAffect, 205, {kCaster, 0, 10, 0, 1});
    EXPECT_EQ(CallToEnd(pAffect, n), 3);
    EXPECT_NEAR(m_pCaster->GetLocation().x, 20.0f, 1e-4f);
    EXPECT_NEAR(m_pCaster->GetLocation().y, 20.0f, 1e-4f);
    EXPECT_EQ(m_pCaster->GetNextAction().nKind, QXFCA_STAND);
}

// At 0.005 the point counts as reached, so the command ends on its first call and the facing stays
// at 1. The other rows turn in two steps and end on the third call.
TEST_F(BattleFxChrTest, FaceLocationEndsAtOnceOnAPointCloseByAndTurnsTowardOneFurther)
{
    struct Case {
        std::array<float, 3> offset;
        int nCalls;
        float fFacing;  // after the calls
    };
    // The target stands at the caster's place; the rows put the point beside it.
    const Case cases[] = {
        {{0.003f, 0.004f, 0}, 1, 1.0f},  // 0.005 away
        {{0.0f, -100.0f, 0}, 3, 0.0f},   // straight along facing 0
        {{100.0f, 0.0f, 0}, 3, kPi / 2},
    };
    for (const Case& c : cases) {
        MakePair({0, 0, 0}, {0, 0, 0});
        m_pCaster->SetFacing(1.0f);
        // The row's offset turns with the target, so a facing of 0 keeps it along the world's
        // axes.
        m_pTarget->SetFacing(0.0f);
        datagen::EffectScript script;
        script.Locations = {Location(kAtTarget, 2, c.offset)};
        QXBtlAffect* pAffect = MakeScript(script);
        const int n = Place(pAffect, 206, {kCaster, kAtTarget, 1});
        EXPECT_EQ(CallToEnd(pAffect, n), c.nCalls) << c.offset[0];
        EXPECT_NEAR(m_pCaster->GetAngles().z, c.fFacing, 1e-4f) << c.offset[0];
        delete pAffect;
        Dealer().List.Affects.clear();
        DeleteAffects(m_pDealer.get());
    }
}

TEST_F(BattleFxChrTest, AFacingAbovePiTurnsFromItsEquivalentBelowIt)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    m_pCaster->SetFacing(3.5f);
    QXBtlAffect* pAffect = MakeScript();
    // Four steps from 3.5 - 2 pi up to 0 (the point lies along facing 0).
    const int n = Place(pAffect, 206, {kCaster, kAtTarget, 3});
    Call(pAffect, n);
    Call(pAffect, n);
    // 3.5 - 2 pi is about -2.78, and two of the four steps bring it halfway to 0, to about -1.39.
    // Turning from 3.5 itself would give 1.75 here.
    EXPECT_NEAR(m_pCaster->GetAngles().z, (3.5f - 2 * kPi) / 2, 1e-4f);
    EXPECT_EQ(CallToEnd(pAffect, n), 3);
    EXPECT_NEAR(m_pCaster->GetAngles().z, 0.0f, 1e-4f);
    // A facing too large for steps of 2 pi to bring back still turns to the point; one that is no
    // number ends the command at once.
    m_pCaster->SetFacing(1e30f);
    const int nHuge = Place(pAffect, 206, {kCaster, kAtTarget, 3});
    EXPECT_EQ(CallToEnd(pAffect, nHuge), 5);
    EXPECT_NEAR(m_pCaster->GetAngles().z, 0.0f, 1e-4f);
    m_pCaster->SetFacing(std::nanf(""));
    EXPECT_EQ(CallToEnd(pAffect, Place(pAffect, 206, {kCaster, kAtTarget, 3})), 1);
}

// The 2 means three steps of 30 degrees, so two calls make 60 and the last step and the ending
// call remain. Direction 0 turns down and 1 up; axis 0 is z, 1 is y, 2 is x, and 3 is refused.
TEST_F(BattleFxChrTest, TurnGoesByTheDegreesTheWayTheDirectionSaysOnTheAxisGiven)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    QXBtlAffect* pAffect = MakeScript();
    struct Case {
        int32_t nDirection, nAxis;
        ORVVector3 vAfterTwoCalls;
    };
    const float f60 = 60 * kPi / 180;
    for (const Case& c :
         {Case{0, 0, {0, 0, -f60}}, Case{1, 0, {0, 0, f60}}, Case{1, 1, {0, f60, 0}}, Case{0, 2, {-f60, 0, 0}}}) {
        m_pCaster->SetFacing(0);
        m_pCaster->SetAngleX(0);
        m_pCaster->SetAngleY(0);
        const int n = Place(pAffect, 207, {kCaster, 90, 2, c.nDirection, c.nAxis});
        Call(pAffect, n);
        Call(pAffect, n);
        const ORVVector3 v = m_pCaster->GetAngles();
        EXPECT_NEAR(v.x, c.vAfterTwoCalls.x, 1e-4f) << c.nDirection << " " << c.nAxis;
        EXPECT_NEAR(v.y, c.vAfterTwoCalls.y, 1e-4f) << c.nDirection << " " << c.nAxis;
        EXPECT_NEAR(v.z, c.vAfterTwoCalls.z, 1e-4f) << c.nDirection << " " << c.nAxis;
        EXPECT_EQ(CallToEnd(pAffect, n), 2);
    }
    const int nBad = Place(pAffect, 207, {kCaster, 90, 2, 0, 3});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nBad); }), "0");
}

// A fade runs differently from a turn: the first call sets it up, each later call takes a step,
// and the step that reaches the goal already answers false. With two steps from 80, goal 0 passes
// 40 and goal 30 passes 55. Mode 0 leaves the model's mode alone during the fade.
TEST_F(BattleFxChrTest, ColourFadesTheLevelAndALevelEndingAtZeroClearsTheMode)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXObs3& model = *m_pTarget->GetModel()->m_pObs3;
    struct Case {
        int32_t nMode, nGoal;
        int32_t nLevelAfterTwoCalls, nModeAtEnd;
    };
    for (const Case& c : {Case{2, 0, 40, 0}, Case{2, 30, 55, 2}, Case{0, 0, 40, 0}}) {
        model.m_nTint = 5;
        model.m_nTintLevel = 80;
        const int n = Place(pAffect, 209, {kTarget, c.nMode, c.nGoal, 1});
        Call(pAffect, n);
        EXPECT_EQ(model.m_nTint, c.nMode != 0 ? c.nMode : 5);
        EXPECT_TRUE(Call(pAffect, n));
        EXPECT_EQ(model.m_nTintLevel, c.nLevelAfterTwoCalls) << c.nGoal;
        EXPECT_FALSE(Call(pAffect, n));
        EXPECT_EQ(model.m_nTintLevel, c.nGoal);
        // What clears the mode is the level ending at 0, not the mode asked for: with goal 30 it
        // stays 2.
        EXPECT_EQ(model.m_nTint, c.nModeAtEnd) << c.nMode << " " << c.nGoal;
    }
}

TEST_F(BattleFxChrTest, EffectFadesFromModeThreeAndSetsOtherModesAtOnce)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXObs3& model = *m_pTarget->GetModel()->m_pObs3;
    // Type 1 on a model already in mode 3 fades from its own level.
    model.m_nEffect = 3;
    model.m_nEffectLevel = 60;
    int n = Place(pAffect, 208, {kTarget, 1, 0, 1});
    Call(pAffect, n);
    Call(pAffect, n);
    EXPECT_EQ(model.m_nEffectLevel, 30);
    EXPECT_FALSE(Call(pAffect, n));
    EXPECT_EQ(model.m_nEffectLevel, 0);
    EXPECT_EQ(model.m_nEffect, 3);
    // Type 0 from mode 3 fades up to 100, then leaves mode 0 at level 0.
    n = Place(pAffect, 208, {kTarget, 0, 0, 3});
    Call(pAffect, n);
    Call(pAffect, n);
    EXPECT_EQ(model.m_nEffectLevel, 25);
    EXPECT_EQ(CallToEnd(pAffect, n), 3);
    EXPECT_EQ(model.m_nEffect, 0);
    EXPECT_EQ(model.m_nEffectLevel, 0);
    // Type 4 is set on the first call.
    n = Place(pAffect, 208, {kTarget, 4, 90, 9});
    EXPECT_FALSE(Call(pAffect, n));
    EXPECT_EQ(model.m_nEffect, 6);
    EXPECT_EQ(model.m_nEffectLevel, 0);
}

// Type 0 fades only out of mode 3. From mode 5 it sets mode 0 and level 0 on the first call and
// ignores the goal 70 and the frames. The character command 208 and the model command 308 must
// agree in this.
TEST_F(BattleFxChrTest, EffectTypeZeroOnAModelOutOfModeThreeIsSetAtOnce)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXObs3& rChrModel = *m_pTarget->GetModel()->m_pObs3;
    QXObs3& rFxModel = *pAffect->FindObs3(kFxModel)->Obs3.Get()->m_pObs3;
    struct Case {
        int32_t nCode, nWho;
        QXObs3* pModel;
    };
    for (const Case& c : {Case{208, kTarget, &rChrModel}, Case{308, kFxModel, &rFxModel}}) {
        c.pModel->m_nEffect = 5;
        c.pModel->m_nEffectLevel = 40;
        EXPECT_FALSE(Call(pAffect, Place(pAffect, c.nCode, {c.nWho, 0, 70, 3}))) << c.nCode;
        EXPECT_EQ(c.pModel->m_nEffect, 0) << c.nCode;
        EXPECT_EQ(c.pModel->m_nEffectLevel, 0) << c.nCode;
    }
}

// The percentage applies to the scale the character has when the command starts, so 50 takes 2 to
// 1. At 100 there is nothing to change, and the command ends without using up its frames.
TEST_F(BattleFxChrTest, ScaleAtAHundredPercentEndsOnItsSecondCallAndFiftyHalves)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    QXBtlAffect* pAffect = MakeScript();
    m_pTarget->SetVisualScale(2, 2, 2);
    int n = Place(pAffect, 210, {kTarget, 100, 3});
    EXPECT_TRUE(Call(pAffect, n));
    EXPECT_FALSE(Call(pAffect, n));
    EXPECT_EQ(m_pTarget->GetScale(), ORVVector3(2, 2, 2));
    // The command keeps its working values in a block held by the player; an empty list shows that
    // it was given back when the command ended.
    EXPECT_TRUE(pAffect->m_AllocList.empty());
    n = Place(pAffect, 210, {kTarget, 50, 3});
    EXPECT_EQ(CallToEnd(pAffect, n), 5);
    EXPECT_EQ(m_pTarget->GetScale(), ORVVector3(1, 1, 1));
    EXPECT_TRUE(pAffect->m_AllocList.empty());
}

// There are two ways of getting nobody: QXBAT_NONE answers 0 characters, and kind 5 asks for the
// fourth target (5 - 2 = index 3), which the pair does not have, and answers -1. A command has to
// treat both as an immediate end.
TEST_F(BattleFxChrTest, KindsThatGiveNoCharacterEndAtOnceAndChangeNothing)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    QXBtlAffect* pAffect = MakeScript();
    for (int32_t nCode : {201, 208, 209, 210, 213, 214, 215, 216}) {
        const int n = Place(pAffect, nCode, {QXBAT_NONE, 1, 1, 1});
        EXPECT_FALSE(Call(pAffect, n)) << nCode;
        const int n2 = Place(pAffect, nCode, {5, 1, 1, 1});
        EXPECT_FALSE(Call(pAffect, n2)) << nCode;
    }
    EXPECT_EQ(m_pTarget->GetDisableTime(), 0);
    EXPECT_EQ(m_pTarget->GetScale(), ORVVector3(1, 1, 1));
    // Hiding and pausing act on the characters of the kind.
    Call(pAffect, Place(pAffect, 213, {kTarget}));
    Call(pAffect, Place(pAffect, 215, {kTarget}));
    EXPECT_EQ(m_pTarget->GetDisableTime(), -1);
    EXPECT_EQ(m_pTarget->GetModel()->IsPaused(), 1);
    EXPECT_EQ(m_pCaster->GetDisableTime(), 0);
    Call(pAffect, Place(pAffect, 214, {kTarget}));
    Call(pAffect, Place(pAffect, 216, {kTarget}));
    EXPECT_EQ(m_pTarget->GetDisableTime(), 0);
    EXPECT_EQ(m_pTarget->GetModel()->GetPauseTime(), 0);
}

// Plan 1 runs the caster toward x 400 at 4 a call while plan 2 waits and then ends the script, so
// the run is cut off far short of the target. The character has to be standing afterwards, or it
// would go on with no command left to stop it.
TEST_F(BattleFxChrTest, AScriptEndedDuringARunLeavesTheCharacterWhereItStood)
{
    MakePair({200, 0, 0}, {400, 0, 0});
    m_pCaster->DisableGravity();
    m_pTarget->DisableGravity();
    datagen::EffectScript script;
    script.Locations = {Location(kAtTarget, 2)};
    script.Plans =
        datagen::ParsePlans("plan 0\nthen 0 1\nthen 0 2\nplan 1\nthen 202 0 2 0\nplan 2\nthen 2 4\nthen 8\n");
    WriteScript(31, script);
    QXBtlAffect* pAffect = Start(31);
    ASSERT_GT(Play(pAffect, 50), 0);
    const ORVVector3 vStood = m_pCaster->GetLocation();
    EXPECT_GT(vStood.x, 204.0f);
    EXPECT_LT(vStood.x, 240.0f);
    // Thirty ticks at 4 each would carry a character still running 120 further, far past the 0.5
    // allowed.
    for (int i = 0; i < 30; ++i)
        Tick();
    EXPECT_NEAR(m_pCaster->GetLocation().x, vStood.x, 0.5f);
    EXPECT_NEAR(m_pCaster->GetLocation().y, vStood.y, 0.5f);
    EXPECT_EQ(m_pCaster->GetActionKind(), QXFCA_STAND);
}

// The first call turns the caster and starts the run without moving it; after that each call
// covers 4. The second call gives 4, nine more reach 40 exactly, and one more ends the command,
// which makes the 10 counted by CallToEnd.
TEST_F(BattleFxChrTest, ARunToALocationArrivesAtRunningSpeedAndStands)
{
    MakePair({0, 0, 0}, {40, 0, 0});
    m_pCaster->DisableGravity();
    m_pTarget->DisableGravity();
    QXBtlAffect* pAffect = MakeScript();
    const int n = Place(pAffect, 202, {kCaster, kAtTarget, 1});
    Call(pAffect, n);
    EXPECT_EQ(m_pCaster->GetNextAction().nKind, QXFCA_RUN);
    EXPECT_NEAR(m_pCaster->GetAngles().z, kPi / 2, 1e-4f);  // turned toward the target
    Call(pAffect, n);
    EXPECT_NEAR(m_pCaster->GetLocation().x, 4.0f, 1e-4f);
    EXPECT_EQ(CallToEnd(pAffect, n), 10);
    EXPECT_EQ(m_pCaster->GetLocation(), ORVVector3(40, 0, 0));
    EXPECT_EQ(m_pCaster->GetNextAction().nKind, QXFCA_STAND);
}

// Command 200 finds its character by the key of a table row, 3 here, which stands for character id
// 1; command 201 takes a target kind.
TEST_F(BattleFxChrTest, MotionsEndAfterTheirPlaysOrWhenTheModelTurnsToAnotherAct)
{
    MakePair({0, 0, 0}, {0, -100, 0});
    datagen::EffectScript script;
    script.Table(datagen::EFFECT_CHARACTERS) = {{3, 1}};  // the target's character id
    QXBtlAffect* pAffect = MakeScript(script);
    // Endless plays end only when the model plays another act.
    int n = Place(pAffect, 200, {3, 2, 0, -1});
    EXPECT_TRUE(Call(pAffect, n));
    EXPECT_EQ(m_pTarget->GetModel()->GetAct(), 2);
    for (int i = 0; i < 40; ++i) {
        Tick();
        ASSERT_TRUE(Call(pAffect, n));
    }
    // Played from outside the script: the command watches the model's act and ends when it is no
    // longer its own.
    m_pTarget->PlayMotionModel(3, -1);
    EXPECT_FALSE(Call(pAffect, n));
    // One play of the act by the character of the row, and of every character of a kind.
    for (int32_t nCode : {200, 201}) {
        n = nCode == 200 ? Place(pAffect, 200, {3, 2, 0, 1}) : Place(pAffect, 201, {1, 2, 1});
        int nCalls = 1;
        EXPECT_TRUE(Call(pAffect, n)) << nCode;
        // The limit makes a motion that does not end fail the test rather than hang it; more than
        // 4 calls show that the motion was really played.
        while (nCalls < 200) {
            Tick();
            ++nCalls;
            if (!Call(pAffect, n))
                break;
        }
        EXPECT_GT(nCalls, 4) << nCode;
        EXPECT_LT(nCalls, 200) << nCode;
        EXPECT_TRUE(pAffect->m_AllocList.empty()) << nCode;
    }
    const int nMissing = Place(pAffect, 200, {4, 2, 0, 1});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nMissing); }), "pObjChr != NULL");
}

// --- 3-D effect models ---

QXVObs3CountObj& FxModel(QXBtlAffect* a_pAffect)
{
    return *a_pAffect->FindObs3(kFxModel)->Obs3.Get();
}

// The third parameter is the number of plays and must be above 0, so unlike command 200 this one
// has no endless form. Without an anchor there is no point to show the model at, so it stays
// disabled.
TEST_F(BattleFxChrTest, ShowModelWithoutAnAnchorEndsAtOnceAndLeavesItDisabled)
{
    MakePair({0, 0, 0}, {30, 40, 0});
    QXBtlAffect* pAffect = MakeScript();
    const int nNobody = Place(pAffect, 300, {kFxModel, 0, 1, kAtNobody});
    EXPECT_FALSE(Call(pAffect, nNobody));
    EXPECT_EQ(FxModel(pAffect).IsDisabled(), 1);
    // With an anchor it shows at the point until its plays are done, then is disabled again.
    const int n = Place(pAffect, 300, {kFxModel, 0, 2, kAtTarget});
    EXPECT_TRUE(Call(pAffect, n));
    EXPECT_EQ(FxModel(pAffect).IsDisabled(), 0);
    EXPECT_EQ(FxModel(pAffect).GetPosition(), ORVVector3(30, 40, 0));
    int nCalls = 0;
    // Ticks go between the calls because the model's plays advance with the scene, not with the
    // command.
    while (nCalls < 500 && Call(pAffect, n)) {
        Tick();
        ++nCalls;
    }
    EXPECT_LT(nCalls, 500);
    EXPECT_EQ(FxModel(pAffect).IsDone(), 1);
    EXPECT_EQ(FxModel(pAffect).IsDisabled(), 1);
    // An endless play count stays refused.
    const int nEndless = Place(pAffect, 300, {kFxModel, 0, -1, kAtTarget});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nEndless); }), "nLoop > 0");
}

// Hidden and disabled are separate states, and IsHidden answers 1 for either. Hiding by 303 leaves
// the model unpaused and 302 undoes it; a disable by 301 is not undone by 302.
TEST_F(BattleFxChrTest, ModelDisableHideAndUnhide)
{
    MakePair({0, 0, 0}, {30, 40, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXVObs3CountObj& model = FxModel(pAffect);
    model.SetDisableTimeTree(0);
    Call(pAffect, Place(pAffect, 303, {kFxModel}));
    EXPECT_EQ(model.IsHidden(), 1);
    EXPECT_EQ(model.IsPaused(), 0);
    Call(pAffect, Place(pAffect, 302, {kFxModel}));
    EXPECT_EQ(model.IsHidden(), 0);
    Call(pAffect, Place(pAffect, 301, {kFxModel}));
    Call(pAffect, Place(pAffect, 302, {kFxModel}));
    EXPECT_EQ(model.IsHidden(), 1);  // a disable outlasts an unhide
    const int nMissing = Place(pAffect, 301, {99});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nMissing); }), "pObjObs3 != NULL");
}

// The 30 is split over three steps to 10, and step k adds k times that: 10, 20 and 30 make heights
// of 10, 30 and 60. The model starts at 7 and so ends at 67, having risen twice the given value.
TEST_F(BattleFxChrTest, MoveModelByRisesFasterEachStep)
{
    MakePair({0, 0, 0}, {30, 40, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXVObs3CountObj& model = FxModel(pAffect);
    model.SetPosition(5, 6, 7);
    const int n = Place(pAffect, 305, {kFxModel, 0, 0, 30, 2});
    for (float fHeight : {10.0f, 30.0f, 60.0f}) {
        EXPECT_TRUE(Call(pAffect, n));
        EXPECT_NEAR(model.GetPosition().z, 7 + fHeight, 1e-4f);
    }
    EXPECT_FALSE(Call(pAffect, n));
    EXPECT_EQ(model.GetPosition(), ORVVector3(5, 6, 67));
    EXPECT_TRUE(pAffect->m_AllocList.empty());
}

// With the third parameter 0 only x and y are taken from the target and the model stays at height
// 9; with 1 it goes to the target's 50 as well.
TEST_F(BattleFxChrTest, MoveModelToALocationKeepsItsHeightUnlessTold)
{
    MakePair({0, 0, 0}, {30, 40, 50});
    m_pTarget->DisableGravity();
    QXBtlAffect* pAffect = MakeScript();
    QXVObs3CountObj& model = FxModel(pAffect);
    for (int32_t nFull : {0, 1}) {
        model.SetPosition(0, 0, 9);
        const int n = Place(pAffect, 304, {kFxModel, kAtTarget, nFull, 1});
        EXPECT_EQ(CallToEnd(pAffect, n), 3);
        EXPECT_EQ(model.GetPosition(), ORVVector3(30, 40, nFull == 1 ? 50.0f : 9.0f));
    }
}

// The parameters stand in another order than for command 207: axis, degrees, frames, direction.
// Each axis brings its own rotation order, and one step of 90 degrees and an ending call make the
// 2.
TEST_F(BattleFxChrTest, TurnModelSetsTheRotationInTheAxisOrder)
{
    MakePair({0, 0, 0}, {30, 40, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXVObs3CountObj& model = FxModel(pAffect);
    struct Case {
        int32_t nAxis, nOrder;
        ORVVector3 vRotation;
    };
    const float f90 = kPi / 2;
    for (const Case& c :
         {Case{0, QXROT_ZXY, {0, 0, f90}}, Case{1, QXROT_ZYX, {0, f90, 0}}, Case{2, QXROT_XYZ, {f90, 0, 0}}}) {
        // QXROT_YXZ is the order of none of the three cases, so a command that left the order
        // alone would fail.
        model.SetRotationOrder(QXROT_YXZ);
        model.SetRotation(0, 0, 0);
        model.SetRotationOrder(QXROT_YXZ);
        const int n = Place(pAffect, 307, {kFxModel, c.nAxis, 90, 0, 1});
        EXPECT_EQ(CallToEnd(pAffect, n), 2);
        EXPECT_EQ(model.GetRotationOrder(), c.nOrder) << c.nAxis;
        const ORVVector3 v = model.GetRotation();
        EXPECT_NEAR(v.x, c.vRotation.x, 1e-4f) << c.nAxis;
        EXPECT_NEAR(v.y, c.vRotation.y, 1e-4f) << c.nAxis;
        EXPECT_NEAR(v.z, c.vRotation.z, 1e-4f) << c.nAxis;
    }
    const int nBad = Place(pAffect, 307, {kFxModel, 3, 90, 0, 1});
    EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nBad); }), "axis > -1 && axis < 3");
}

TEST_F(BattleFxChrTest, ModelFacesAScaleColourAndEffect)
{
    MakePair({0, 0, 0}, {100, 0, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXVObs3CountObj& model = FxModel(pAffect);
    int n = Place(pAffect, 306, {kFxModel, kAtTarget, 1});
    EXPECT_EQ(CallToEnd(pAffect, n), 3);
    EXPECT_NEAR(model.GetRotation().z, kPi / 2, 1e-4f);
    EXPECT_EQ(model.GetRotationOrder(), QXROT_ZXY);
    n = Place(pAffect, 310, {kFxModel, 50, 1});
    EXPECT_EQ(CallToEnd(pAffect, n), 3);
    EXPECT_EQ(model.GetScale(), ORVVector3(0.5f, 0.5f, 0.5f));
    n = Place(pAffect, 308, {kFxModel, 2, 80, 0});
    EXPECT_FALSE(Call(pAffect, n));  // mode 4 is set at once
    EXPECT_EQ(model.m_pObs3->m_nEffect, 4);
    // With 0 frames the fade has a single step: the first call sets it up, the second reaches 40
    // and ends.
    n = Place(pAffect, 308, {kFxModel, 1, 40, 0});
    EXPECT_TRUE(Call(pAffect, n));
    EXPECT_FALSE(Call(pAffect, n));  // the goal on the second call
    EXPECT_EQ(model.m_pObs3->m_nEffectLevel, 40);
    // The level starts above 0 so that there is a fade to run; reaching the goal 0 clears mode 3
    // again.
    model.m_pObs3->m_nTintLevel = 20;
    n = Place(pAffect, 309, {kFxModel, 3, 0, 0});
    Call(pAffect, n);
    EXPECT_FALSE(Call(pAffect, n));
    EXPECT_EQ(model.m_pObs3->m_nTint, 0);
}

}  // namespace
