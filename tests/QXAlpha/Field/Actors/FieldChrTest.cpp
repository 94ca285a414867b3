// The field character: what it is made of, its motions and costumes, and the actions that pick
// them tick by tick.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "tests/QXAlpha/Field/Actors/FieldChrTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/MessageBoxRecorder.h"

namespace {

// Checks what a field character is built from and how its current action drives its model.
// SetActionParams only stores an action; the following ticks run the handler for its kind, which
// picks the act and the costume. A change of costume replaces the model object, so ModelOf follows
// the chain from the character to the model key anew at each call, and a model pointer taken
// earlier must not be used after such a change. The data manager is needed before the dealer, and
// the dealer before the character.
int32_t ModelOf(const QXFChr& a_rChr)
{
    return a_rChr.GetModel()->m_pObs3->m_pObs3Obj->nKey;
}

// Counts the completed passes of the act on the model the character has now; after a change of
// costume it reads the new model.
int32_t LoopsOf(const QXFChr& a_rChr)
{
    return a_rChr.GetModel()->m_pObs3->m_nLoopCount;
}

using FieldChrMakeTest = FieldChrTest;

TEST_F(FieldChrMakeTest, ACharacterCarriesItsRecordModelAndShadow)
{
    MakeDealer();
    // The characters here are locals, so they are gone before the fixture takes down the dealer
    // and the level they hang in.
    TestChr chr(m_pDealer.get(), 2, m_pDealer->GetLevel(), kActWave);
    EXPECT_EQ(chr.GetChrParam().m_ID, 2);
    EXPECT_STREQ(chr.GetChrParam().m_Name, "Chr2");
    EXPECT_EQ(chr.GetChrID(), 2);
    EXPECT_EQ(chr.GetActorID(), 1);
    EXPECT_EQ(chr.GetDealer(), m_pDealer.get());
    EXPECT_EQ(chr.m_fBounce, 0.0f);
    EXPECT_EQ(chr.m_fTimeStep, 80.0f);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_NONE);
    EXPECT_EQ(chr.m_vLastLocation, ORVVector3(0, 0, 0));

    // The model of costume 0 plays the first act and sends its events to the character; its screen
    // point is the head's height.
    QXVObs3Obj* pModel = chr.GetModel();
    ASSERT_NE(pModel, nullptr);
    EXPECT_EQ(ModelOf(chr), kFigureModel);
    EXPECT_EQ(pModel->GetAct(), kActWave);
    EXPECT_EQ(pModel->m_pParent, chr.GetVObject());
    EXPECT_EQ(pModel->m_ID, QXOID_VOBS3);
    // Sending through the model proves who its owner is: the character must receive the same three
    // numbers and the model as the sender.
    pModel->SendToOwner(77, 1, 2);
    ASSERT_EQ(chr.Received.size(), 1u);
    EXPECT_EQ(chr.Received[0], (std::array<int, 3>{77, 1, 2}));
    EXPECT_EQ(chr.pFrom, pModel);
    EXPECT_EQ(pModel->m_vScreenPoint, ORVVector3(0, 0, 50));

    // The shadow: model 198 playing act 0, 1.5 above the feet, owned by the container alone.
    ASSERT_EQ(chr.GetVObject()->m_nChild, 2);
    EXPECT_EQ(chr.GetVObject()->m_pChildTail, pModel);
    auto* pShadow = dynamic_cast<QXVObs3Obj*>(chr.GetVObject()->m_pChildHead);
    ASSERT_NE(pShadow, nullptr);
    EXPECT_EQ(pShadow->m_pObs3->m_pObs3Obj->nKey, kShadowModel);
    EXPECT_EQ(pShadow->GetAct(), 0);
    EXPECT_EQ(pShadow->GetPosition(), ORVVector3(0, 0, 1.5f));
    // Element 14 is the z translation. It is already current, although the test has called no
    // transform.
    EXPECT_EQ(pShadow->GetMatrix().m[14], 1.5f);

    // The short form starts standing.
    TestChr standing(m_pDealer.get(), 0, m_pDealer->GetLevel());
    EXPECT_EQ(standing.GetModel()->GetAct(), QX_ACT_STAND);
}

TEST_F(FieldChrMakeTest, DeletingACharacterGivesBackItsModels)
{
    MakeDealer();
    // Made with new, so that the model holders can still be counted after the character is gone.
    auto* pChr = new TestChr(m_pDealer.get(), 0, m_pDealer->GetLevel());
    // The change of costume comes first so that both releases are seen: the one on the swap and
    // the one on deletion.
    pChr->PlayMotion(kActWave, kCostume2);
    EXPECT_EQ(ModelHolders(kFigureModel), 0u) << "the old costume's model is gone";
    EXPECT_EQ(ModelHolders(kFigureModel2), 1u);
    EXPECT_EQ(ModelHolders(kShadowModel), 1u);
    delete pChr;
    EXPECT_EQ(ModelHolders(kFigureModel2), 0u);
    EXPECT_EQ(ModelHolders(kShadowModel), 0u);
}

TEST_F(FieldChrMakeTest, ACharacterTheDataManagerLacksIsAFailedPrecondition)
{
    MakeDealer();
    // Number 77 has no record, so the constructor stops at its precondition.
    EXPECT_EQ(FailedAssertion([&] { TestChr chr(m_pDealer.get(), 77, m_pDealer->GetLevel()); }), "pChrParam != NULL");
}

TEST_F(FieldChrMakeTest, TheHeightOffsetFollowsTheHeightClass)
{
    const float heights[] = {10, 20, 40, 50, 60, 70, 80, 90};
    // The heights are not evenly spaced (20 is followed by 40), so each of the eight classes is
    // tried.
    for (int16_t nClass = 0; nClass < 8; ++nClass) {
        // The dealer goes before the data manager it was built with, and the new pair is made in
        // the opposite order. The character of the last pass has already left its scope.
        m_pDealer.reset();
        m_pDM.reset();
        MakeDataManager(TestCharacters(nClass));
        MakeDealer();
        TestChr chr(m_pDealer.get(), kOddChr, m_pDealer->GetLevel());
        EXPECT_EQ(chr.GetHeightOffset(), ORVVector3(0, 0, heights[nClass])) << nClass;
    }
}

TEST_F(FieldChrMakeTest, AnUnknownHeightClassEndsTheGame)
{
    // In this style the child process runs the test again from its start, so the changed record
    // exists there too.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The character file refuses such a class; a record changed after loading still reaches here.
    QXChrParam* pRecord = m_pDM->FindCharacter(kOddChr);
    ASSERT_NE(pRecord, nullptr);
    pRecord->m_Word[QX_CHAR_WORD_HEIGHT] = 8;
    MakeDealer();
    // The statement runs in the child process and the pattern is matched against its standard
    // error, so the text of the message box has to be written there.
    EXPECT_EXIT(
        {
            MessageBoxRecorder boxes(IDOK, true);
            TestChr chr(m_pDealer.get(), kOddChr, m_pDealer->GetLevel());
        },
        ::testing::ExitedWithCode(1), "Unknown Character Height \\[8\\]");
}

using FieldChrMotionTest = FieldChrTest;

TEST_F(FieldChrMotionTest, TheCurrentCostumeOrMinusOneKeepsTheModel)
{
    TestChr& chr = MakeChr();
    QXVObs3Obj* pModel = chr.GetModel();
    // -1 stands for the costume being worn. Naming that costume, as the call with 0 does, has the
    // same effect: only the act changes.
    chr.PlayMotion(kActWave, -1);
    EXPECT_EQ(chr.GetModel(), pModel);
    EXPECT_EQ(pModel->GetAct(), kActWave);
    chr.PlayMotion2(kActBow, 0);
    EXPECT_EQ(chr.GetModel(), pModel);
    EXPECT_EQ(pModel->GetAct(), kActBow);
    EXPECT_EQ(chr.GetCostume(), 0);
}

TEST_F(FieldChrMotionTest, AnotherCostumeReplacesTheModel)
{
    TestChr& chr = MakeChr();
    // Each method makes one real change: PlayMotion goes from costume 0 to kCostume2, and
    // PlayMotion2 goes back to 0.
    for (auto play : {&QXFChr::PlayMotion, &QXFChr::PlayMotion2}) {
        const int32_t nCostume = chr.GetCostume() == 0 ? kCostume2 : 0;
        (chr.*play)(kActWave, nCostume);
        EXPECT_EQ(chr.GetCostume(), nCostume);
        EXPECT_EQ(ModelOf(chr), nCostume == 0 ? kFigureModel : kFigureModel2);
        EXPECT_EQ(chr.GetModel()->GetAct(), kActWave);
        EXPECT_EQ(chr.GetModel()->m_vScreenPoint, ORVVector3(0, 0, 50));
        EXPECT_EQ(chr.GetModel()->m_pParent, chr.GetVObject());
        EXPECT_EQ(chr.GetVObject()->m_nChild, 2) << "the new model and the shadow";
        // The link to the owner has to be set on each new model, or the character would get no
        // more events after a change of costume.
        chr.GetModel()->SendToOwner(78, 0, 0);
        ASSERT_FALSE(chr.Received.empty());
        EXPECT_EQ(chr.Received.back()[0], 78) << "the new model sends to the character";
    }
}

using FieldChrActionTest = FieldChrTest;

TEST_F(FieldChrActionTest, KindsZeroAndFiveRunNoHandler)
{
    TestChr& chr = MakeChr();
    for (int32_t nKind : {QXFCA_NONE, QXFCA_IDLE}) {
        chr.SetActionParams(nKind, -1, -1, -1, -1, -1, {0, 0, 0});
        // Set after the action, so a handler that ran would replace it. The tick count stays at 0
        // as well, since no handler advances it.
        chr.GetModel()->SetAct(kActWave);
        Run(3);
        EXPECT_EQ(chr.GetModel()->GetAct(), kActWave) << nKind;
        EXPECT_EQ(chr.GetActionTick(), 0) << nKind;
    }
}

TEST_F(FieldChrActionTest, StandGoesBackToActOneHundredWheneverTheActChanges)
{
    TestChr& chr = MakeChr();
    chr.GetModel()->SetAct(kActWave);
    chr.SetActionParams(QXFCA_STAND, -1, -1, 1, -1, -1, {0, 0, 0});
    Run(1);
    EXPECT_EQ(chr.GetModel()->GetAct(), QX_ACT_STAND);
    EXPECT_EQ(chr.GetActionTick(), 1);
    chr.GetModel()->SetAct(kActBow);
    Run(1);
    EXPECT_EQ(chr.GetModel()->GetAct(), QX_ACT_STAND);
    // The count is 1 again and not 2, because going back to standing starts it over.
    EXPECT_EQ(chr.GetActionTick(), 1);
}

TEST_F(FieldChrActionTest, WalkRunAndPlayStartTheirActOnTheFirstTickOnly)
{
    struct Case {
        int32_t nKind;
        int32_t nAct;
    };
    for (const Case& c : {Case{QXFCA_WALK, QX_ACT_WALK}, Case{QXFCA_RUN, QX_ACT_RUN}, Case{QXFCA_PLAY, kActWave}}) {
        TestChr& chr = MakeChr();
        // All three get kActWave as their motion, but only QXFCA_PLAY uses it; walking and running
        // have acts of their own.
        chr.SetActionParams(c.nKind, -1, kActWave, -1, -1, -1, {0, 0, 0});
        Run(1);
        EXPECT_EQ(chr.GetModel()->GetAct(), c.nAct) << c.nKind;
        EXPECT_EQ(chr.GetActionTick(), 1) << c.nKind;
        // The handler sets the act only while the count is 0, so an act put in from outside later
        // stays.
        chr.GetModel()->SetAct(kActBow);
        Run(2);
        EXPECT_EQ(chr.GetModel()->GetAct(), kActBow) << c.nKind;
        // Removed from the level, so that the next pass ticks only its own character.
        delete &chr;
    }
}

TEST_F(FieldChrActionTest, PlayChangesTheCostumeWhenAsked)
{
    TestChr& chr = MakeChr();
    chr.SetActionParams(QXFCA_PLAY, kCostume2, kActBow, -1, -1, -1, {0, 0, 0});
    Run(1);
    EXPECT_EQ(ModelOf(chr), kFigureModel2);
    EXPECT_EQ(chr.GetModel()->GetAct(), kActBow);
}

TEST_F(FieldChrActionTest, PlayThenWithLoopMinusOneNeverEnds)
{
    TestChr& chr = MakeChr();
    chr.SetActionParams(QXFCA_PLAY_THEN, -1, kActWave, -1, kCostume2, kActBow, {0, 0, 0});
    // Eighty ticks hold about ten passes of the eight-frame act, and still the follow-up costume
    // and act must not appear.
    Run(10 * kActLength);
    EXPECT_GE(LoopsOf(chr), 9);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_PLAY_THEN);
    EXPECT_EQ(chr.GetModel()->GetAct(), kActWave);
    EXPECT_EQ(ModelOf(chr), kFigureModel);
}

TEST_F(FieldChrActionTest, PlayThenGoesOnToTheFollowUpAfterTheLoops)
{
    TestChr& chr = MakeChr();
    chr.SetActionParams(QXFCA_PLAY_THEN, -1, kActWave, 2, kCostume2, kActBow, {0, 0, 0});
    int nTicks = 0;
    while (chr.GetActionKind() == QXFCA_PLAY_THEN && nTicks < 100) {
        // The count is below 2 before each tick, so the action ends in the very tick that
        // completes the second pass.
        EXPECT_LT(LoopsOf(chr), 2);
        Run(1);
        ++nTicks;
    }
    // Two runs of eight frames complete on the 15th tick of the act, the follow-up is set then.
    EXPECT_EQ(nTicks, kActLength + kActLength - 1);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_PLAY);
    const QXFChrAction& next = chr.GetAction();
    EXPECT_EQ(next.nMotion, kActBow);
    EXPECT_EQ(next.nCostume, kCostume2);
    // The follow-up is an ordinary play action that takes over the next costume and motion and has
    // no loop limit.
    EXPECT_EQ(next.nLoop, -1);
    EXPECT_EQ(chr.GetActionTick(), 0);
    // Until this tick the follow-up is only stored; its handler now changes the model and the act.
    Run(1);
    EXPECT_EQ(ModelOf(chr), kFigureModel2);
    EXPECT_EQ(chr.GetModel()->GetAct(), kActBow);
}

TEST_F(FieldChrActionTest, PlayThenWithoutAFollowUpCostumeStands)
{
    TestChr& chr = MakeChr();
    // A next costume of -1 means that there is no follow-up, so kActBow is ignored even though it
    // is given.
    chr.SetActionParams(QXFCA_PLAY_THEN, -1, kActWave, 1, -1, kActBow, {0, 0, 0});
    Run(kActLength);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_STAND);
    // The kind has already changed, but the standing act is set only when the stand handler runs,
    // one tick later.
    Run(1);
    EXPECT_EQ(chr.GetModel()->GetAct(), QX_ACT_STAND);
}

TEST_F(FieldChrActionTest, ActionParamsTakeCostumeBeforeMotionAndStartWhereTheCharacterIs)
{
    TestChr& chr = MakeChr(5, 6, 7);
    chr.m_nActionTick = 4;
    // Different numbers bring a swapped argument to light: the costume comes before the motion
    // here, while PlayMotion takes the motion first. No tick follows, so these numbers are not
    // looked up as models.
    chr.SetActionParams(QXFCA_PLAY_THEN, 11, 12, 13, 14, 15, {1, 2, 3});
    const QXFChrAction& action = chr.GetAction();
    EXPECT_EQ(action.nKind, QXFCA_PLAY_THEN);
    EXPECT_EQ(action.nCostume, 11);
    EXPECT_EQ(action.nMotion, 12);
    EXPECT_EQ(action.nLoop, 13);
    EXPECT_EQ(action.nNextCostume, 14);
    EXPECT_EQ(action.nNextMotion, 15);
    EXPECT_EQ(action.vTarget, ORVVector3(1, 2, 3));
    EXPECT_EQ(action.vStart, ORVVector3(5, 6, 7));
    EXPECT_EQ(chr.GetActionTick(), 0);

    QXFChrAction copy = action;
    copy.nKind = QXFCA_WALK;
    chr.m_nActionTick = 4;
    // SetAction copies the whole record and, like SetActionParams, puts the count back to 0.
    chr.SetAction(copy);
    EXPECT_EQ(chr.GetActionKind(), QXFCA_WALK);
    EXPECT_EQ(chr.GetAction().nNextMotion, 15);
    EXPECT_EQ(chr.GetActionTick(), 0);
    chr.ClearAction();
    EXPECT_EQ(chr.GetActionKind(), QXFCA_NONE);
}

TEST_F(FieldChrActionTest, APausedCharacterNeitherStepsNorActs)
{
    // Starting 100 above the origin, the character would begin to fall as soon as one step ran, so
    // z shows whether the pause holds.
    TestChr& chr = MakeChr(0, 0, 100);
    chr.SetActionParams(QXFCA_WALK, -1, -1, -1, -1, -1, {0, 0, 0});
    chr.SetPauseTime(2);
    Run(1);
    EXPECT_EQ(chr.GetLocation(), ORVVector3(0, 0, 100));
    EXPECT_EQ(chr.GetModel()->GetAct(), QX_ACT_STAND);
    // The pause runs out within these two ticks: the walk act starts and so does the fall.
    Run(2);
    EXPECT_EQ(chr.GetModel()->GetAct(), QX_ACT_WALK);
    EXPECT_LT(chr.GetLocation().z, 100.0f);
}

}  // namespace
