// The field's commands on decorations and active objects: acts a number of times, pausing, showing
// and hiding, moves, turns, fades, colour effects, scale, and another model or sprite set.
#include <gtest/gtest.h>

#include "QXAlpha/Engine/ModelRes/QXObs3Obj.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Sprites/QXVObs2Obj.h"
#include "QXAlpha/Engine/Sprites/SpriteKinds.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Files/QXFldInfo.h"
#include "QXAlpha/Field/Level/QXFLevel.h"
#include "tests/QXAlpha/Engine/Sprites/SpriteTestSupport.h"
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"

namespace {

constexpr float kTolerance = 1e-4f;
constexpr int32_t kSpriteSet = 20;
// The decorations take the key of the side object's record (a record without an active object);
// the far object is the target of moves and turns.
constexpr int32_t kDecor = kSideObj;

void ExpectVector(const ORVVector3& a_v, float a_fX, float a_fY, float a_fZ)
{
    EXPECT_NEAR(a_v.x, a_fX, kTolerance);
    EXPECT_NEAR(a_v.y, a_fY, kTolerance);
    EXPECT_NEAR(a_v.z, a_fZ, kTolerance);
}

// The tests put one decoration at a time under the key kDecor and drive it by command codes. Start
// already makes a command's first call, so a move or scale has taken its first step when Start
// returns, while a fade still shows its starting percent. A frame word counts from zero: word 3
// means 4 frames.
class FieldObjTest : public FieldEventTest {
protected:
    void SetUp() override
    {
        FieldEventTest::SetUp();
        // The set lies on disk before any test adds a sprite of it. A set may also be written
        // after Build, as the sprite swap test does just before its command.
        datagen::WriteDataFile(Work(), datagen::OBS_FILE, kSpriteSet, datagen::EncodeObs(TestSet()));
        Build();
    }

    QXFLevel* Level() const { return m_pDealer->GetLevel(); }
    // A model decoration of the figure playing act 0 without limit.
    QXVObs3CountObj* AddModel(const ORVVector3& a_vAt = {0, 0, 0}, const ORVVector3& a_vRot = {0, 0, 0})
    {
        // Act 0 with limit -1 loops on, so a test that needs the model to stop has to give a limit
        // itself.
        Level()->AddDecor(QXOID_VOBS3, kDecor, kFigureModel, 0, -1, a_vAt, a_vRot);
        return Model();
    }
    QXVObs2Obj* AddSprite(const ORVVector3& a_vAt = {0, 0, 0})
    {
        Level()->AddDecor(QXOID_VOBS2OBJ, kDecor, kSpriteSet, 0, -1, a_vAt, {0, 0, 0});
        return Sprite();
    }
    // Looks the decoration up by key on every call, because commands 311 and 411 put a new object
    // in its place and a pointer from before the swap is then stale. The cast gives null when the
    // decoration under the key is of the other kind.
    QXVObs3CountObj* Model() const { return dynamic_cast<QXVObs3CountObj*>(Level()->FindDecor(kDecor)); }
    QXVObs2Obj* Sprite() const { return dynamic_cast<QXVObs2Obj*>(Level()->FindDecor(kDecor)); }
};

TEST_F(FieldObjTest, AnActWithALimitEndsAfterThatManyLoopsAndWithoutOneAtOnce)
{
    QXVObs3CountObj* pDecor = AddModel();
    // Paused beforehand so that the check after the command can tell that the act itself resumed
    // the model.
    pDecor->SetPauseTimeTree(-1);
    const int nSlot = Start(300, {kDecor, kActWave, 2});
    EXPECT_FALSE(pDecor->IsPaused()) << "the act resumes the model";
    EXPECT_EQ(pDecor->GetAct(), kActWave);
    int nTicks = 0;
    // The model runs before the command in each tick, so the command sees the loop count of the
    // same tick and must end in the very tick the count reaches 2. The bound of 100 keeps a
    // command that does not end from hanging the test.
    while (IsLive(nSlot) && nTicks < 100) {
        pDecor->Process();
        ++nTicks;
        Call(nSlot);
        EXPECT_EQ(IsLive(nSlot), pDecor->m_pObs3->m_nLoopCount < 2) << nTicks;
    }
    EXPECT_EQ(pDecor->m_pObs3->m_nLoopCount, 2);
    EXPECT_GT(nTicks, kActLength) << "not after the first loop";
    const uint32_t nFrame = pDecor->m_pObs3->m_nFrame;
    pDecor->Process();
    EXPECT_EQ(pDecor->m_pObs3->m_nFrame, nFrame) << "a model at its limit stops";

    EXPECT_FALSE(IsLive(Start(300, {kDecor, kActBow, -1})));
    EXPECT_EQ(pDecor->m_nLoopLimit, -1);
    // Three act lengths give a count of 3, not 5: the new act starts counting from zero, and the
    // earlier limit of 2 no longer stops the model.
    for (int i = 0; i < 3 * kActLength; ++i)
        pDecor->Process();
    EXPECT_EQ(pDecor->GetAct(), kActBow);
    EXPECT_EQ(pDecor->m_pObs3->m_nLoopCount, 3) << "the act loops on";
}

TEST_F(FieldObjTest, PauseShowAndHideActOnTheDecorationOrOnTheActiveObject)
{
    QXVObs3CountObj* pDecor = AddModel();
    EXPECT_FALSE(IsLive(Start(301, {kDecor})));
    EXPECT_TRUE(pDecor->IsPaused());
    EXPECT_FALSE(pDecor->IsHidden());
    Start(303, {kDecor});
    EXPECT_TRUE(pDecor->IsHidden());
    Start(302, {kDecor});
    EXPECT_FALSE(pDecor->IsHidden());
    EXPECT_TRUE(pDecor->IsPaused()) << "showing leaves it paused";
    Start(300, {kDecor, 0, -1});
    EXPECT_FALSE(pDecor->IsPaused());

    // A treasure box's record: its active object is disabled (hidden and paused) and enabled again.
    m_pDealer->FindObjectData(kFarObj)->Kind = QXFOT_BOX;
    // The box is added for the far object's key, whose record was just made a box. With that kind
    // the same three codes act on the active object instead of looking for a decoration.
    auto* pBox = new QXFActiveObj(kFarObj, kFigureModel, m_pDealer.get(), Level(), QXOID_FBOXOBJ);
    m_pDealer->AddActive(pBox);
    // Hiding and pausing lead to the same disabled state here, unlike on a decoration, where they
    // are separate flags. Showing comes between them so that the pause has an enabled box to
    // disable.
    Start(303, {kFarObj});
    EXPECT_TRUE(pBox->IsDisabled());
    Start(302, {kFarObj});
    EXPECT_FALSE(pBox->IsDisabled());
    Start(301, {kFarObj});
    EXPECT_TRUE(pBox->IsDisabled());
    EXPECT_FALSE(pDecor->IsPaused()) << "the decoration is not touched";

    EXPECT_EQ(FailedAssertion([&] { Start(301, {99}); }), "pObjData != NULL");
    // The decoration still stands under this key, yet the command fails to find an object: the
    // kind in the record decides where it looks, and no active object was added for the side
    // object.
    m_pDealer->FindObjectData(kDecor)->Kind = QXFOT_NPC;
    EXPECT_EQ(FailedAssertion([&] { Start(302, {kDecor}); }), "pObj != NULL");
}

TEST_F(FieldObjTest, SpritesArePausedResumedShownAndHidden)
{
    QXVObs2Obj* pSprite = AddSprite();
    struct Case {
        int32_t nCode;
        bool bPaused;
        bool bHidden;
    };
    // The cases run in this order on one sprite and each builds on the state the last one left.
    // Hiding keeps the pause set by 401, resuming with 400 leaves the sprite hidden, and 402 then
    // clears the hidden flag alone.
    for (const Case& c :
         {Case{401, true, false}, Case{403, true, true}, Case{400, false, true}, Case{402, false, false}}) {
        EXPECT_FALSE(IsLive(Start(c.nCode, {kDecor}))) << c.nCode;
        EXPECT_EQ(pSprite->IsPaused() != 0, c.bPaused) << c.nCode;
        EXPECT_EQ(pSprite->IsHidden() != 0, c.bHidden) << c.nCode;
    }
}

TEST_F(FieldObjTest, DecorationsOfTheWrongKindOrNoneAreRefused)
{
    // Nothing has been added yet, so the check for a missing decoration fails before the check of
    // its kind.
    EXPECT_EQ(FailedAssertion([&] { Start(300, {kDecor, 0, -1}); }), "pObj != NULL");
    AddSprite();
    for (const int32_t nCode : {300, 301, 305, 307, 308, 311})
        EXPECT_EQ(FailedAssertion([&] {
                      Start(nCode, {kDecor, 0, 0, 0});
                  }),
                  "pObj->m_ID == QXOID_VOBS3LOOPOBJ")
            << nCode;
    // Sprite and model share one key, so the sprite has to go before the model takes its place.
    Level()->RemoveDecor(kDecor);
    AddModel();
    for (const int32_t nCode : {400, 403, 404, 408, 411})
        EXPECT_EQ(FailedAssertion([&] { Start(nCode, {kDecor, 0, 0, 0}); }), "pObj->m_ID == QXOID_VOBS2OBJ") << nCode;
}

TEST_F(FieldObjTest, MovesToAnObjectKeepTheHeightOutsideModeOne)
{
    // The far object stands at (100, 0, 30).
    struct Case {
        int32_t nCode;
        int32_t nMode;
        // The height at the end: mode 0 keeps the decoration's own 7, mode 1 takes the target's
        // 30.
        float fZ;
    };
    for (const Case& c : {Case{304, 0, 7}, Case{304, 1, 30}, Case{404, 0, 7}, Case{404, 1, 30}}) {
        Level()->RemoveDecor(kDecor);
        // The two helpers return pointers to different classes, so one branch is cast to the
        // common base to give the expression a single type.
        QXVObject* pDecor = c.nCode == 304 ? static_cast<QXVObject*>(AddModel({0, 0, 7})) : AddSprite({0, 0, 7});
        const int nSlot = Start(c.nCode, {kDecor, kFarObj, c.nMode, 3});  // frames 4
        // A quarter of the way after Start: x is 100 / 4 = 25, and z is 7 + 23 / 4 = 12.75 in mode
        // 1 but stays 7 in mode 0.
        ExpectVector(pDecor->GetPosition(), 25, 0, 7 + (c.fZ - 7) / 4);
        EXPECT_NEAR(pDecor->GetMatrix().m[12], 25, kTolerance) << "placed at once";
        EXPECT_EQ(RunOut(nSlot), 4) << c.nCode;
        ExpectVector(pDecor->GetPosition(), 100, 0, c.fZ);
    }
    EXPECT_EQ(FailedAssertion([&] { Start(404, {kDecor, 99, 0, 3}); }), "pObj2 != NULL");
    // Word -1 gives 0 frames, which the precondition refuses.
    EXPECT_EQ(FailedAssertion([&] { Start(404, {kDecor, kFarObj, 0, -1}); }), "nFrame > 0");
}

TEST_F(FieldObjTest, AMoveFollowsADecorationReplacedOnTheWay)
{
    AddModel();
    const int nSlot = Start(304, {kDecor, kFarObj, 1, 3});
    // The swap comes after the move's first step. The move still brings the new decoration to the
    // target, so it has to find its decoration by key in later calls and not hold on to the old
    // object.
    Start(311, {kDecor, kFigureModel2});
    RunOut(nSlot);
    ExpectVector(Model()->GetPosition(), 100, 0, 30);
    EXPECT_EQ(Model()->m_pObs3->m_pObs3Obj->nKey, kFigureModel2);
}

TEST_F(FieldObjTest, AMoveAlongTheFacingFollowsTheDecorationsTurn)
{
    // A quarter turn about z: its facing, -y, now points along +x.
    QXVObs3CountObj* pDecor = AddModel({0, 0, 5}, {0, 0, 1.5707964f});
    // The distance word counts in tens, so 2 means 20 units, and 5 frames make steps of 4.
    const int nSlot = Start(305, {kDecor, 2, 4});  // 20 units in 5 frames
    ExpectVector(pDecor->GetPosition(), 4, 0, 5);
    EXPECT_EQ(RunOut(nSlot), 5);
    ExpectVector(pDecor->GetPosition(), 20, 0, 5);
    EXPECT_NEAR(pDecor->GetMatrix().m[12], 20, kTolerance);
}

TEST_F(FieldObjTest, ATurnToATargetSetsTheZAngleWithRotationOrderThree)
{
    // The x and y angles start away from zero to show that this command clears them, unlike the
    // rotation of command 307, which keeps the other two.
    QXVObs3CountObj* pDecor = AddModel({0, 0, 0}, {0.5f, 0.25f, 6.2831855f + 1.0f});
    // The far object lies along +x: heading pi/2. The own angle 1 (brought back from 2 pi + 1) turns
    // up to it in 2 frames.
    const int nSlot = Start(306, {kDecor, kFarObj, 1, 1});
    // The first of two steps covers half of the way from 1 to pi/2, which gives about 1.285.
    ExpectVector(pDecor->GetRotation(), 0, 0, 1.0f + (1.5707964f - 1.0f) / 2);
    EXPECT_EQ(pDecor->GetRotationOrder(), QXROT_ZXY);
    RunOut(nSlot);
    EXPECT_NEAR(pDecor->GetRotation().z, 1.5707964f, kTolerance);
    // Toward a character (actor 2 at (0, -40, 0), straight ahead), falling: a full turn down.
    pDecor->SetRotationZXY(0, 0, 0);
    // The heading equals the own angle of 0 here, and the turn still goes all the way round
    // instead of ending where it stands.
    RunOut(Start(306, {kDecor, kActor2, 0, 0}));
    EXPECT_NEAR(pDecor->GetRotation().z, -6.2831855f, kTolerance);
    // The decoration now shares x and y with the far object and differs from it in height alone.
    // Height gives no heading, so the command refuses the target.
    pDecor->SetPosition(100, 0, 0);
    EXPECT_EQ(FailedAssertion([&] { Start(306, {kDecor, kFarObj, 0, 1}); }), "( v2.x*v2.x + v2.y*v2.y ) > .0000001f");
    EXPECT_EQ(FailedAssertion([&] { Start(306, {kDecor, 99, 0, 1}); }), "pObj2 != NULL");
}

TEST_F(FieldObjTest, ARotationTurnsOneAxisAndChoosesTheOrderByIt)
{
    struct Case {
        int32_t nAxis;
        int32_t nDirection;
        ORVVector3 vEnd;
        int32_t nOrder;
    };
    // Axis word 0 turns z, 1 turns y and 2 turns x. Direction 1 adds the angle and 0 subtracts it,
    // so the second case ends at 0.2 - pi/2, about -1.371. The rotation order changes with the
    // axis.
    const Case cases[] = {
        {0, 1, {0.1f, 0.2f, 0.3f + 1.5707964f}, QXROT_ZXY},
        {1, 0, {0.1f, 0.2f - 1.5707964f, 0.3f}, QXROT_ZYX},
        {2, 1, {0.1f + 1.5707964f, 0.2f, 0.3f}, QXROT_XYZ},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh decoration, since the last one left its angles and rotation
        // order turned.
        Level()->RemoveDecor(kDecor);
        QXVObs3CountObj* pDecor = AddModel({0, 0, 0}, {0.1f, 0.2f, 0.3f});
        const int nSlot = Start(307, {kDecor, c.nAxis, 90, 9, c.nDirection});  // frames 10
        EXPECT_EQ(RunOut(nSlot), 10) << c.nAxis;
        ExpectVector(pDecor->GetRotation(), c.vEnd.x, c.vEnd.y, c.vEnd.z);
        EXPECT_EQ(pDecor->GetRotationOrder(), c.nOrder) << c.nAxis;
    }
    EXPECT_EQ(FailedAssertion([&] { Start(307, {kDecor, 3, 90, 9, 0}); }), "axis > -1 && axis < 3");
}

TEST_F(FieldObjTest, AnAlphaFadeOfTenFramesIsHalfWayAtTickFive)
{
    QXObs3* pModel = AddModel()->m_pObs3.get();
    const int nSlot = Start(308, {kDecor, 3, 0, 9});  // blend 3 to 0 percent in 10 frames
    EXPECT_EQ(pModel->m_nEffect, 3);
    EXPECT_EQ(pModel->m_nEffectLevel, 100);
    // Start leaves the level at 100 and each call takes off 10, so five calls reach 50, four more
    // reach 10, and the tenth sets 0 and ends the command.
    for (int i = 0; i < 5; ++i)
        Call(nSlot);
    EXPECT_EQ(pModel->m_nEffectLevel, 50);
    for (int i = 0; i < 4; ++i)
        Call(nSlot);
    EXPECT_EQ(pModel->m_nEffectLevel, 10);
    EXPECT_FALSE(Call(nSlot));
    // A fade to 0 percent keeps blend 3 set; it takes a fade to mode 0 to clear the mode.
    EXPECT_EQ(pModel->m_nEffect, 3);
    EXPECT_EQ(pModel->m_nEffectLevel, 0);
}

TEST_F(FieldObjTest, AFadeToModeZeroRaisesAnAlphaBlendToFullOrEndsAtOnce)
{
    QXObs3* pModel = AddModel()->m_pObs3.get();
    pModel->m_nEffect = 3;
    pModel->m_nEffectLevel = 40;
    // From 40 to 100 in 3 frames is 20 a call: 60, then 80. The third call would reach 100, but it
    // ends the command and clears mode and percent instead.
    const int nSlot = Start(308, {kDecor, 0, 77, 2});  // the target is 100 whatever word 3 says
    EXPECT_EQ(pModel->m_nEffectLevel, 40);
    Call(nSlot);
    EXPECT_EQ(pModel->m_nEffectLevel, 60);
    Call(nSlot);
    EXPECT_EQ(pModel->m_nEffectLevel, 80);
    EXPECT_FALSE(Call(nSlot));
    EXPECT_EQ(pModel->m_nEffect, 0);
    EXPECT_EQ(pModel->m_nEffectLevel, 0);

    // Another blend than 3 (here 2) is not faded: the mode is set and the percent cleared.
    for (const auto& [nFrom, nMode] : {std::pair{2, 0}, std::pair{0, 5}}) {
        // Level 40 and target 60 both differ from 0, so the check below shows that the old percent
        // is dropped and the target is not used.
        pModel->m_nEffect = nFrom;
        pModel->m_nEffectLevel = 40;
        EXPECT_FALSE(IsLive(Start(308, {kDecor, nMode, 60, 4}))) << nFrom;
        EXPECT_EQ(pModel->m_nEffect, nMode);
        EXPECT_EQ(pModel->m_nEffectLevel, 0);
    }
}

TEST_F(FieldObjTest, ATintOfKindZeroMovesOnlyThePercentAndOneEndingAtZeroSwitchesOff)
{
    QXObs3* pModel = AddModel()->m_pObs3.get();
    pModel->m_nTint = 4;
    pModel->m_nTintLevel = 10;
    // The percent goes from 10 by 20 a call to 70, and kind 4 stays since word 2 is 0.
    int nSlot = Start(309, {kDecor, 0, 70, 2});  // frames 3
    EXPECT_EQ(RunOut(nSlot), 3);
    EXPECT_EQ(pModel->m_nTint, 4);
    EXPECT_EQ(pModel->m_nTintLevel, 70);
    nSlot = Start(309, {kDecor, 6, 0, 3});  // frames 4
    EXPECT_EQ(pModel->m_nTint, 6);
    Call(nSlot);
    // The change of 17.5 is cut to 17 before it is taken off. Cutting the result 52.5 instead
    // would give 52.
    EXPECT_EQ(pModel->m_nTintLevel, 53) << "70 - 70 / 4, truncated";
    RunOut(nSlot);
    EXPECT_EQ(pModel->m_nTint, 0);
    EXPECT_EQ(pModel->m_nTintLevel, 0);
    EXPECT_EQ(pModel->m_nEffect, 0) << "the blend words are the fade's";
}

TEST_F(FieldObjTest, SpritesFadeAndTintTheirOwnWords)
{
    QXSprite* pSprite = AddSprite()->m_pObs2.get();
    // Blend 0 with alpha 0, then filter 2 at 30 percent: the filter values are the start of the
    // tint below.
    pSprite->SetDrawSettings(0, 0, 2, 30);
    int nSlot = Start(408, {kDecor, 3, 20, 1});  // to 20 percent in 2 frames
    EXPECT_EQ(RunOut(nSlot), 2);
    EXPECT_EQ(pSprite->GetBlend(), 3);
    EXPECT_EQ(pSprite->GetAlpha(), 20);
    nSlot = Start(409, {kDecor, 0, 90, 1});
    // Half of the way from 30 to 90.
    Call(nSlot);
    EXPECT_EQ(pSprite->GetFilterPercent(), 60);
    RunOut(nSlot);
    EXPECT_EQ(pSprite->GetFilter(), 2);
    EXPECT_EQ(pSprite->GetFilterPercent(), 90);
    EXPECT_EQ(pSprite->GetAlpha(), 20);
}

TEST_F(FieldObjTest, FiftyPercentHalvesTheScale)
{
    for (const int32_t nCode : {310, 410}) {
        Level()->RemoveDecor(kDecor);
        QXVObject* pDecor = nCode == 310 ? static_cast<QXVObject*>(AddModel()) : AddSprite();
        // Three different factors show that the command takes half of each present scale and does
        // not set 0.5: 2, 4, 6 ends as 1, 2, 3, passing three quarters after the first of two
        // steps.
        pDecor->SetScale(2, 4, 6);
        const int nSlot = Start(nCode, {kDecor, 50, 1});  // frames 2
        ExpectVector(pDecor->GetScale(), 1.5f, 3, 4.5f);
        RunOut(nSlot);
        ExpectVector(pDecor->GetScale(), 1, 2, 3);
        EXPECT_NEAR(pDecor->GetMatrix().m[0], 1, kTolerance) << "the matrix holds the scale";
    }
}

TEST_F(FieldObjTest, AnotherModelKeepsPlaceTurnLimitAndDrawingWordsButNotTheScale)
{
    QXVObs3CountObj* pOld = AddModel({1, 2, 3}, {0.1f, 0.2f, 0.3f});
    pOld->SetLoopLimit(4);
    pOld->SetScale(2, 2, 2);
    // Counted while the old decoration still stands, so the count at the end has to be exactly one
    // lower, as the new decoration uses the other model.
    const uint32_t nHolders = ModelHolders(kFigureModel);
    // Belongs to the old decoration, so neither this pointer nor pOld may be used once the swap
    // command has run.
    QXObs3* pWrap = pOld->m_pObs3.get();
    pWrap->m_nEffect = 3;
    pWrap->m_nEffectLevel = 45;
    pWrap->m_nTint = 2;
    pWrap->m_nTintLevel = 65;
    EXPECT_FALSE(IsLive(Start(311, {kDecor, kFigureModel2})));
    QXVObs3CountObj* pNew = Model();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->m_pObs3->m_pObs3Obj->nKey, kFigureModel2);
    EXPECT_EQ(pNew->GetAct(), 0);
    EXPECT_EQ(pNew->m_nLoopLimit, 4);
    ExpectVector(pNew->GetPosition(), 1, 2, 3);
    ExpectVector(pNew->GetRotation(), 0.1f, 0.2f, 0.3f);
    ExpectVector(pNew->GetScale(), 1, 1, 1);
    EXPECT_EQ(pNew->m_pObs3->m_nEffect, 3);
    EXPECT_EQ(pNew->m_pObs3->m_nEffectLevel, 45);
    EXPECT_EQ(pNew->m_pObs3->m_nTint, 2);
    EXPECT_EQ(pNew->m_pObs3->m_nTintLevel, 65);
    EXPECT_EQ(ModelHolders(kFigureModel), nHolders - 1) << "the old decoration is gone";
}

TEST_F(FieldObjTest, AnotherSpriteSetKeepsPlaceAndDrawingWords)
{
    QXVObs2Obj* pOld = AddSprite({4, 5, 6});
    pOld->SetRotation(0.1f, 0.2f, 0.3f);
    pOld->m_pObs2->SetDrawSettings(3, 45, 2, 65);
    // Both sets hold the same content, so the file number is what tells the new sprite from the
    // old one.
    datagen::WriteDataFile(Work(), datagen::OBS_FILE, kSpriteSet + 1, datagen::EncodeObs(TestSet()));
    EXPECT_FALSE(IsLive(Start(411, {kDecor, kSpriteSet + 1})));
    QXVObs2Obj* pNew = Sprite();
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->m_pObs2->m_nFileID, kSpriteSet + 1);
    EXPECT_EQ(pNew->m_pObs2->m_ActID, 0);
    ExpectVector(pNew->GetPosition(), 4, 5, 6);
    ExpectVector(pNew->GetRotation(), 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(pNew->m_pObs2->GetBlend(), 3);
    EXPECT_EQ(pNew->m_pObs2->GetAlpha(), 45);
    EXPECT_EQ(pNew->m_pObs2->GetFilter(), 2);
    EXPECT_EQ(pNew->m_pObs2->GetFilterPercent(), 65);
}

}  // namespace
