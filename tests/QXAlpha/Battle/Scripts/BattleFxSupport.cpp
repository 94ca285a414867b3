/*
 * Sets up the fixture in which an effect command is run by hand against a caster and a target.
 * SetUp swaps in a controller whose bounce sweep hands the velocity back unchanged, MakePair puts
 * both characters into its command record, and MakeScript starts a script after filling in the
 * parts left empty. Place then puts a command into that script, and Call or CallToEnd runs it
 * until its slot's kind reads -1.
 */
#include "tests/QXAlpha/Battle/Scripts/BattleFxSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

constexpr int32_t kScript = 21;

ORVVector3 FreeSpaceDealer::SweepMoveBounce(QXActorObj*, const ORVVector3*, int32_t, ORVVector3,
                                            ORVVector3* a_pVelocityOut, ORVVector3* a_pVelocity, float, int32_t)
{
    if (a_pVelocityOut != nullptr)
        *a_pVelocityOut = *a_pVelocity;
    return *a_pVelocity;
}

void BattleFxTest::SetUp()
{
    AffectTest::SetUp();
    // The plain pointer is taken before the move, which leaves pDealer empty.
    auto pDealer = std::make_unique<FreeSpaceDealer>();
    m_pAffectDealer = pDealer.get();
    m_pDealer = std::move(pDealer);
}

void BattleFxTest::MakePair(ORVVector3 a_vCaster, ORVVector3 a_vTarget)
{
    m_pCaster = &MakeHostChr(0, QXBT_PARTY, 1, a_vCaster);
    m_pTarget = &MakeHostChr(1, QXBT_ENEMY, 2, a_vTarget);
    QXCommandWorkInfo& cmd = Dealer().Command;
    cmd.nTarget = 1;
    cmd.Target[0] = 2;
    cmd.nFriendly = 1;
    cmd.Friendly[0] = 1;
}

datagen::EffectLocation Location(int32_t a_nKey, int32_t a_nKind, std::array<float, 3> a_Offset)
{
    datagen::EffectLocation row;
    row.nKey = a_nKey;
    row.nTarget = a_nKind;
    row.Offset = a_Offset;
    return row;
}

QXBtlAffect* BattleFxTest::MakeScript(datagen::EffectScript a_Script)
{
    if (a_Script.Locations.empty())
        a_Script.Locations = {Location(kAtCaster, 0), Location(kAtTarget, 2), Location(kAtNobody, 5)};
    if (a_Script.Table(datagen::EFFECT_MODELS).empty())
        a_Script.Table(datagen::EFFECT_MODELS) = {{kFxModel, kBattleFigure}};
    if (a_Script.Plans.empty())
        a_Script.Plans = datagen::ParsePlans("plan 0\n");
    WriteScript(kScript, a_Script);
    QXBtlAffect* pAffect = Start(kScript);
    // CreateObjects gets up to four tries to return nonzero; Enable follows either way.
    for (int i = 0; i < 4 && pAffect->CreateObjects() == 0; ++i) {}
    pAffect->Enable();
    return pAffect;
}

int BattleFxTest::Place(QXBtlAffect* a_pAffect, int32_t a_nCode, std::initializer_list<int32_t> a_Words)
{
    // Growing a deque at its end keeps references to its elements valid, so words placed earlier
    // stay put. a_Words may hold at most 14.
    std::array<int32_t, 14>& words = m_Words.emplace_back();
    words.fill(0);
    std::copy(a_Words.begin(), a_Words.end(), words.begin());
    return a_pAffect->AllocObject(a_nCode, 0, words.data());
}

bool BattleFxTest::Call(QXBtlAffect* a_pAffect, int a_nIndex)
{
    a_pAffect->RunObject(a_nIndex);
    return !Ended(a_pAffect, a_nIndex);
}

int BattleFxTest::CallToEnd(QXBtlAffect* a_pAffect, int a_nIndex, int a_nMax)
{
    for (int n = 1; n <= a_nMax; ++n)
        if (!Call(a_pAffect, a_nIndex))
            return n;
    return -1;
}
