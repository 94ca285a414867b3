// The words of the effect commands of characters and models as a script file may hold them: frame
// words at both ends of the int range, a degree word at its lowest, and the words of commands whose
// kind gives no character.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "QXAlpha/Engine/Models/QXObs3.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "tests/QXAlpha/Battle/Scripts/BattleFxSupport.h"
#include "tests/support/AssertionText.h"

namespace {

struct FrameCase {
    int32_t nCode;
    std::array<int32_t, 5> words;
    size_t nFrameWord;  // which word holds the frames minus 1
};

// Every command of characters and models that counts frames, with words that move, turn, fade or
// scale something.
const FrameCase kFrameCases[] = {
    {204, {kCaster, kAtTarget, 0, 0, 0}, 3}, {205, {kCaster, 0, 10, 0, 0}, 4},
    {206, {kCaster, kAtTarget, 0, 0, 0}, 2}, {207, {kCaster, 90, 0, 1, 0}, 2},
    {208, {kTarget, 1, 0, 0, 0}, 3},         {209, {kTarget, 2, 0, 0, 0}, 3},
    {210, {kTarget, 50, 0, 0, 0}, 2},        {304, {kFxModel, kAtTarget, 1, 0, 0}, 3},
    {305, {kFxModel, 0, 0, 30, 0}, 4},       {306, {kFxModel, kAtTarget, 0, 0, 0}, 2},
    {307, {kFxModel, 0, 90, 0, 1}, 3},       {308, {kFxModel, 1, 0, 0, 0}, 3},
    {309, {kFxModel, 2, 0, 0, 0}, 3},        {310, {kFxModel, 50, 0, 0, 0}, 2},
};

class BattleFxWordTest : public BattleFxTest {
protected:
    int PlaceWords(QXBtlAffect* a_pAffect, int32_t a_nCode, const std::array<int32_t, 5>& w)
    {
        return Place(a_pAffect, a_nCode, {w[0], w[1], w[2], w[3], w[4]});
    }
    QXObs3& FxModel(QXBtlAffect* a_pAffect) { return *a_pAffect->FindObs3(kFxModel)->Obs3.Get()->m_pObs3; }
};

TEST_F(BattleFxWordTest, TheLargestFrameWordCountsTheMostTicksAndWordsBelowZeroAreRefused)
{
    MakePair({0, 0, 0}, {100, 0, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXObs3& rTargetModel = *m_pTarget->GetModel()->m_pObs3;
    for (const FrameCase& c : kFrameCases) {
        // Fades from mode 3 at level 60 and from colour level 80, toward 0.
        for (QXObs3* pModel : {&rTargetModel, &FxModel(pAffect)}) {
            pModel->m_nEffect = 3;
            pModel->m_nEffectLevel = 60;
            pModel->m_nTintLevel = 80;
        }
        std::array<int32_t, 5> words = c.words;
        words[c.nFrameWord] = INT32_MAX;
        const int n = PlaceWords(pAffect, c.nCode, words);
        const std::string strFailed = FailedAssertion([&] {
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(Call(pAffect, n)) << c.nCode << " call " << i;
        });
        EXPECT_EQ(strFailed, "") << c.nCode;
        if (c.nCode == 208) {
            EXPECT_EQ(rTargetModel.m_nEffectLevel, 60) << "a fade of 2^31 ticks has not moved yet";
        }
        pAffect->FreeObject(n);
        for (const int32_t nWord : {-1, INT32_MIN}) {
            words[c.nFrameWord] = nWord;
            const int nBad = PlaceWords(pAffect, c.nCode, words);
            EXPECT_EQ(FailedAssertion([&] { Call(pAffect, nBad); }), "nFrame > 0") << c.nCode << " " << nWord;
            pAffect->FreeObject(nBad);
        }
    }
}

TEST_F(BattleFxWordTest, TurningAModelByTheLowestDegreeWordTheNegativeWayTurnsItForward)
{
    MakePair({0, 0, 0}, {100, 0, 0});
    QXBtlAffect* pAffect = MakeScript();
    QXVObs3CountObj& model = *pAffect->FindObs3(kFxModel)->Obs3.Get();
    model.SetRotation(0, 0, 0);
    // Direction 0 takes the degrees negated: -(-2^31) degrees.
    const int n = Place(pAffect, 307, {kFxModel, 0, INT32_MIN, 0, 0});
    EXPECT_EQ(CallToEnd(pAffect, n), 2);
    EXPECT_FLOAT_EQ(model.GetRotation().z, 2147483648.0f * 0.017453292f);
}

TEST_F(BattleFxWordTest, EffectAndColourCheckTheirFrameWordWhenTheKindGivesNobody)
{
    MakePair({0, 0, 0}, {100, 0, 0});
    QXBtlAffect* pAffect = MakeScript();
    for (const int32_t nCode : {208, 209}) {
        for (const int32_t nKind : {QXBAT_NONE, 5}) {
            const int n = Place(pAffect, nCode, {nKind, 1, 0, -1});
            EXPECT_EQ(FailedAssertion([&] { Call(pAffect, n); }), "nFrame > 0") << nCode << " " << nKind;
            pAffect->FreeObject(n);
            // With a frame word that holds, the command ends at once and changes nothing.
            const int nGood = Place(pAffect, nCode, {nKind, 1, 0, 3});
            EXPECT_FALSE(Call(pAffect, nGood)) << nCode << " " << nKind;
        }
    }
    EXPECT_EQ(m_pTarget->GetModel()->m_pObs3->m_nEffect, 0);
    EXPECT_EQ(m_pTarget->GetModel()->m_pObs3->m_nTint, 0);
}

}  // namespace
