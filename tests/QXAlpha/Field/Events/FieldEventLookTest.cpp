// The field's commands that change how a character looks: fades and colour effects of its model, its
// scale, morph weights of its skinned model, lip sync from a file, turns of attached models and the
// blending between motions.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXObs3Physique.h"
#include "QXAlpha/Engine/Models/QXObs3Pose.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "tests/QXAlpha/Field/Events/FieldEventTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/LipSyncWriter.h"

namespace {

constexpr float kTolerance = 1e-4f;
constexpr int32_t kMorphAnim = 2;
// The mouth shapes of the skinned figure; it has no set of key 0.
constexpr int32_t kShapeA = 3;
constexpr int32_t kShapeB = 5;
constexpr int32_t kLipFile = 4;

void ExpectVector(const ORVVector3& a_v, float a_fX, float a_fY, float a_fZ)
{
    EXPECT_NEAR(a_v.x, a_fX, kTolerance);
    EXPECT_NEAR(a_v.y, a_fY, kTolerance);
    EXPECT_NEAR(a_v.z, a_fZ, kTolerance);
}

// A skinned cube with the figure's acts and two morph sets, as costume 1's model.
datagen::ModelFile MorphFigure()
{
    datagen::ModelFile file = CubeModel(5);
    for (uint32_t nAct : {0u, 100u, 101u, 102u})
        file.Acts.push_back(PlainAct(nAct, kMorphAnim, 2, 4, kActLength));
    file.bMorph = true;
    file.Morphs = {{kShapeA, {0, 1}, {{-9, -9, -9}, {9, -9, -9}}}, {kShapeB, {2}, {{-9, 9, -9}}}};
    return file;
}

class FieldLookTest : public FieldEventTest {
protected:
    void SetUp() override
    {
        FieldEventTest::SetUp();
        WriteAni(kMorphAnim, SlideAni({0, 0}));
        WriteModel(kFigureModel2, MorphFigure());
        Build();
        m_pChr = Chr(kActor1);
        m_pChr->PlayMotion(QX_ACT_STAND, kCostume2);
    }
    void TearDown() override
    {
        QXObs3::SetDefaultBlend();
        FieldEventTest::TearDown();
    }

    QXObs3* Model() const { return m_pChr->GetModel()->m_pObs3.get(); }
    QXObs3Physique* Physique() const { return Model()->Physique(); }
    float Weight(int32_t a_nKey) const { return Physique()->GetVertexAnimSet(a_nKey)->weight; }
    void WriteLipSync(const std::vector<datagen::LipSyncKey>& a_Keys, std::optional<int32_t> a_nCount = {})
    {
        datagen::WriteDataFile(Work(), datagen::LIP_SYNC_FILE, kLipFile, datagen::EncodeLipSync(a_Keys, a_nCount));
    }

    QXFChr* m_pChr = nullptr;
};

TEST_F(FieldLookTest, CommandsOfACharacterIdBelowTheBaseEndAtOnce)
{
    for (const int32_t nCode : {208, 209, 210, 221}) {
        const int nSlot = Start(nCode, {9999, 3, 50, 3});
        EXPECT_FALSE(IsLive(nSlot)) << nCode;
    }
    EXPECT_EQ(Model()->m_nEffect, 0);
    EXPECT_EQ(m_pChr->GetScale(), ORVVector3(1, 1, 1));
    EXPECT_EQ(FailedAssertion([&] { Start(223, {9999, kShapeA, 100, 0, 0}); }), "fileID >= QXV_FIELD_OBJ_BASE");
    EXPECT_EQ(FailedAssertion([&] { Start(225, {9999, kFigureModel, 0, 90, 0, 0}); }), "pChr != NULL");
    EXPECT_EQ(FailedAssertion([&] { Start(208, {QXV_FIELD_OBJ_BASE + 7, 3, 50, 3}); }), "pChr != NULL");
}

TEST_F(FieldLookTest, FadesAndTintsMoveTheCharactersModelWords)
{
    const int nFade = Start(208, {kChr1, 3, 0, 3});  // blend 3 to 0 in 4 frames
    EXPECT_EQ(Model()->m_nEffect, 3);
    EXPECT_EQ(Model()->m_nEffectLevel, 100);
    Call(nFade);
    EXPECT_EQ(Model()->m_nEffectLevel, 75);
    EXPECT_EQ(RunOut(nFade), 3);
    EXPECT_EQ(Model()->m_nEffectLevel, 0);

    const int nTint = Start(209, {kChr1, 2, 40, 1});  // colour effect 2 up to 40 in 2 frames
    EXPECT_EQ(Model()->m_nTint, 2);
    Call(nTint);
    EXPECT_EQ(Model()->m_nTintLevel, 20);
    EXPECT_FALSE(Call(nTint));
    EXPECT_EQ(Model()->m_nTintLevel, 40);
    EXPECT_EQ(FailedAssertion([&] { Start(208, {kChr1, 3, 0, -1}); }), "nFrame > 0");
}

TEST_F(FieldLookTest, AScaleOfFiftyPercentHalvesTheCharacter)
{
    m_pChr->SetVisualScale(2, 2, 4);
    const int nSlot = Start(210, {kChr1, 50, 3});  // frames 4
    ExpectVector(m_pChr->GetScale(), 1.75f, 1.75f, 3.5f);
    EXPECT_EQ(RunOut(nSlot), 4);
    ExpectVector(m_pChr->GetScale(), 1, 1, 2);
    ExpectVector(m_pChr->GetVObject()->GetScale(), 1, 1, 2);
}

TEST_F(FieldLookTest, AMorphOfFourFramesStepsAQuarterACallAndEndsOnTheTarget)
{
    const int nSlot = Start(221, {kChr1, kShapeA, 100, 3});
    EXPECT_FLOAT_EQ(Weight(kShapeA), 0.25f);
    for (const float fWeight : {0.5f, 0.75f, 1.0f}) {
        EXPECT_TRUE(Call(nSlot));
        EXPECT_FLOAT_EQ(Weight(kShapeA), fWeight);
    }
    EXPECT_FALSE(Call(nSlot));
    EXPECT_FLOAT_EQ(Weight(kShapeA), 1.0f);
    EXPECT_FLOAT_EQ(Physique()->Mesh()->vertices[0].position[0], -9.0f) << "the mesh takes the target";

    // A later morph goes on from the weight the last one left.
    RunOut(Start(221, {kChr1, kShapeA, 50, 0}));
    EXPECT_FLOAT_EQ(Weight(kShapeA), 0.5f);
    EXPECT_EQ(FailedAssertion([&] { Start(221, {kChr1, 77, 100, 3}); }), "pSet != NULL");
}

TEST_F(FieldLookTest, ALaterMorphWaitsItsDelayThenSetsTheTarget)
{
    // Delay 10, one frame: nothing before tick count 10, the target at tick counts 10 and 11.
    const int nSlot = Start(223, {kChr1, kShapeB, 60, 9, 0});
    for (int nTick = 1; nTick < 10; ++nTick) {
        Call(nSlot);
        EXPECT_EQ(Weight(kShapeB), 0.0f) << nTick;
    }
    EXPECT_TRUE(Call(nSlot));
    EXPECT_FLOAT_EQ(Weight(kShapeB), 0.6f);
    EXPECT_FALSE(Call(nSlot));
    EXPECT_FLOAT_EQ(Weight(kShapeB), 0.6f);
}

TEST_F(FieldLookTest, ALaterMorphWithoutFramesSetsTheTargetAtOnceWithoutAStep)
{
    // Frames 0 (word 5 = -1) at delay 1: the target in the call with tick count 1, which ends.
    const int nSlot = Start(223, {kChr1, kShapeB, 40, 0, -1});
    EXPECT_EQ(Weight(kShapeB), 0.0f);
    EXPECT_FALSE(Call(nSlot));
    EXPECT_FLOAT_EQ(Weight(kShapeB), 0.4f);
    EXPECT_TRUE(std::isfinite(m_pEvent->GetObject(nSlot)->temp4.fValue)) << "no step divided by zero frames";
    EXPECT_EQ(FailedAssertion([&] { Start(223, {kChr1, kShapeB, 40, 0, -2}); }), "nFrame >= 0");
    EXPECT_EQ(FailedAssertion([&] { Start(223, {kChr1, kShapeB, 40, -2, 0}); }), "nDelay >= 0");
}

TEST_F(FieldLookTest, LipSyncAppliesEachKeyAtItsFrameAndFadesTheLastShape)
{
    WriteLipSync({{0, kShapeA}, {4, 100}, {9, kShapeB}});
    struct Step {
        float fA;
        float fB;
    };
    // The weights after the calls with tick counts 0 to 9.
    const Step steps[] = {{1.0f, 0}, {1.0f, 0}, {0.8f, 0}, {0.6f, 0}, {0, 0},
                          {0, 0},    {0, 0},    {0, 0},    {0, 0},    {0, 1.0f}};
    const int nSlot = Start(224, {kChr1, 0, kLipFile});
    for (int nTick = 0; nTick < 10; ++nTick) {
        if (nTick > 0)
            Call(nSlot);
        EXPECT_NEAR(Weight(kShapeA), steps[nTick].fA, kTolerance) << nTick;
        EXPECT_NEAR(Weight(kShapeB), steps[nTick].fB, kTolerance) << nTick;
    }
    EXPECT_FALSE(Call(nSlot));
    EXPECT_EQ(Weight(kShapeB), 0.0f) << "the last shape goes back to rest";
    EXPECT_FALSE(m_pEvent->GetObject(nSlot)->temp2.OwnsObject()) << "the key table is freed";
}

TEST_F(FieldLookTest, LipSyncWaitsForItsStartAndTakesKeysOutOfOrderInsteadOfHanging)
{
    // Starting at tick 3, the first key (frame 1) is already past, and the third comes before the
    // second.
    WriteLipSync({{1, kShapeA}, {8, kShapeB}, {6, 100}});
    const int nSlot = Start(224, {kChr1, 3, kLipFile});
    Call(nSlot);
    Call(nSlot);
    EXPECT_EQ(Weight(kShapeA), 0.0f) << "waiting for tick count 3";
    Call(nSlot);
    EXPECT_EQ(Weight(kShapeA), 1.0f);
    for (int nTick = 4; nTick < 8; ++nTick)
        Call(nSlot);
    EXPECT_EQ(Weight(kShapeB), 0.0f);
    Call(nSlot);  // tick count 8: shape B, and the key of frame 6 is due at once after it
    EXPECT_EQ(Weight(kShapeA), 0.0f);
    EXPECT_EQ(Weight(kShapeB), 1.0f);
    Call(nSlot);
    EXPECT_EQ(Weight(kShapeB), 0.0f);
    EXPECT_EQ(RunOut(nSlot, 5), 1) << "the command ends";
}

TEST_F(FieldLookTest, AnEmptyLipSyncFileResetsTheLastShapeAndEndsAtOnce)
{
    WriteLipSync({});
    // The model has taken no shape yet, and has no set of key 0.
    EXPECT_FALSE(IsLive(Start(224, {kChr1, 0, kLipFile})));
    RunOut(Start(221, {kChr1, kShapeB, 70, 0}));
    EXPECT_FALSE(IsLive(Start(224, {kChr1, 0, kLipFile})));
    EXPECT_EQ(Weight(kShapeB), 0.0f);
}

TEST_F(FieldLookTest, ALipSyncFileWithABadKeyCountIsRefused)
{
    WriteLipSync({{0, kShapeA}}, 3);
    EXPECT_FALSE(SystemErrorMessages([&] { Start(224, {kChr1, 0, kLipFile}); }).empty());
    EXPECT_EQ(Weight(kShapeA), 0.0f);
}

TEST_F(FieldLookTest, AFieldEndingDuringALipSyncFreesItsKeyTable)
{
    WriteLipSync({{0, kShapeA}, {40, kShapeB}});
    const int nSlot = Start(224, {kChr1, 0, kLipFile});
    Call(nSlot);
    EXPECT_TRUE(m_pEvent->GetObject(nSlot)->temp2.OwnsObject());
    m_pDealer->DeleteEvent();
    m_pEvent = nullptr;
    // The leak checker sees the table deleted with the event object's actions.
}

TEST_F(FieldLookTest, AnAttachedModelTurnsAfterTheDelayForItsFrames)
{
    ORVMatrix mAttach;
    mAttach.SetIdentity();
    QXVObs3Obj* pModel = m_pChr->GetModel();
    auto* pOther = new QXVObs3ChildObj(kShadowModel, 0, -1, -1, mAttach, 1, pModel, QXOID_VOBS3_CHILD);
    auto* pAttached = new QXVObs3ChildObj(kFigureModel, 0, -1, -1, mAttach, 1, pModel, QXOID_VOBS3_CHILD);
    // 90 degrees about Y over 3 frames after a delay of 5.
    const int nSlot = Start(225, {kChr1, kFigureModel, 1, 90, 5, 2});
    for (int nTick = 1; nTick <= 7; ++nTick) {
        Call(nSlot);
        const float fTurned = nTick < 5 ? 0.0f : 0.5235988f * static_cast<float>(nTick - 4);
        EXPECT_NEAR(pAttached->GetRotation2().y, fTurned, kTolerance) << nTick;
    }
    EXPECT_FALSE(Call(nSlot));
    EXPECT_NEAR(pAttached->GetRotation2().y, 1.5707964f, kTolerance);
    EXPECT_EQ(pAttached->GetRotation2().x, 0.0f);
    EXPECT_EQ(pOther->GetRotation2(), ORVVector3(0, 0, 0));

    const int nZ = Start(225, {kChr1, kFigureModel, 0, 30, 0, 0});
    EXPECT_NEAR(pAttached->GetRotation2().z, 0.5235988f, kTolerance);
    EXPECT_FALSE(Call(nZ));
    EXPECT_EQ(FailedAssertion([&] { Start(225, {kChr1, kFigureModel, 3, 30, 0, 0}); }), "Axis Value is not Valid!");
    EXPECT_EQ(FailedAssertion([&] { Start(225, {kChr1, kFigureModel, 0, 30, 0, -1}); }), "frm > 0");
}

TEST_F(FieldLookTest, MotionBlendingIsSwitchedForEveryModel)
{
    EXPECT_FALSE(IsLive(Start(226, {0})));
    EXPECT_EQ(QXObs3BlendLength(), 0);
    Start(226, {1});
    EXPECT_EQ(QXObs3BlendLength(), ORV_OBS_BLEND_TICKS);
}

// Axis word 0 turns the attached model about Z, 1 about Y, 2 about X, each its own angle alone.
TEST_F(FieldLookTest, EachAxisWordTurnsItsOwnAngleOfTheAttachedModel)
{
    ORVMatrix mAttach;
    mAttach.SetIdentity();
    auto* pAttached = new QXVObs3ChildObj(kFigureModel, 0, -1, -1, mAttach, 1, m_pChr->GetModel(), QXOID_VOBS3_CHILD);
    struct TCase {
        int32_t nAxis;
        ORVVector3 vTurn;
    };
    const float fStep = 0.5235988f;  // 30 degrees in one frame
    for (const TCase& c : {TCase{0, {0, 0, fStep}}, TCase{1, {0, fStep, 0}}, TCase{2, {fStep, 0, 0}}}) {
        SCOPED_TRACE(c.nAxis);
        const ORVVector3 vBefore = pAttached->GetRotation2();
        EXPECT_FALSE(Call(Start(225, {kChr1, kFigureModel, c.nAxis, 30, 0, 0})));
        const ORVVector3 vTurned = pAttached->GetRotation2() - vBefore;
        EXPECT_NEAR(vTurned.x, c.vTurn.x, kTolerance);
        EXPECT_NEAR(vTurned.y, c.vTurn.y, kTolerance);
        EXPECT_NEAR(vTurned.z, c.vTurn.z, kTolerance);
    }
}

}  // namespace
