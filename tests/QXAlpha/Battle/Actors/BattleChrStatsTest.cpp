// The battle character's numbers: stats from the record and the stones of the body's elements, damage and
// recovery, TP prices of abilities and walking, the rest heal, the enemy HP spread and the sides.
#include <gtest/gtest.h>

#include <set>

#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Battle/Actors/BattleChrTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Element slots of the test body: head 0, breast 1, abdomen 2, arm 3, leg 4.
constexpr int32_t kHead = 0;
constexpr int32_t kBreast = 1;
constexpr int32_t kAbdomen = 2;
constexpr int32_t kArm = 3;
constexpr int32_t kLeg = 4;

// Most tests use records 0 and 1 as made here. A test that needs other tables drops the dealer and
// calls MakeTables again.
class BattleChrStats : public BattleChrTest {
protected:
    void SetUp() override
    {
        BattleChrTest::SetUp();
        MakeTables({BattleCharacter(0), BattleCharacter(1)});
    }
};

// The stats count the stones of the body's elements; the element values themselves change none.
TEST_F(BattleChrStats, StatsCountTheStonesOfTheBodysElementsAndNotTheirValues)
{
    // Each stat reads its own parts. With stones 1, 2, 30, 4, 7: maximum HP is (100 + 2) x 5 =
    // 510, strength (10 + 4) x 3 = 42, magic (10 + 4) + 2 x (12 + 1) = 40, armour class (5 + 30) x
    // 2 = 70 and dexterity 60 + 7 = 67. Unequal stones make a mixed-up slot show.
    struct Case {
        const char* szWhat;
        std::array<int16_t, 5> Stones;    // head, breast, abdomen, arm, leg
        std::array<int16_t, 5> Elements;  // the same slots' element values
        int32_t nMaxHP, nStr, nMagic, nAC, nDex;
    };
    // Record: HP base 100, Str 10, AC 5, Int 12, Dex 60.
    const Case cases[] = {
        {"nothing", {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, 500, 30, 34, 10, 60},
        {"each part its own stones", {1, 2, 30, 4, 7}, {0, 0, 0, 0, 0}, 510, 42, 40, 70, 67},
        {"element values alone", {0, 0, 0, 0, 0}, {40, 41, 42, 43, 44}, 500, 30, 34, 10, 60},
        {"stones and element values", {1, 2, 30, 4, 7}, {5, 0, 3, 0, 0}, 510, 42, 40, 70, 67},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        // A new character for each case keeps stones and element values of the previous one out of
        // the result.
        TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
        for (int32_t nSlot = 0; nSlot < 5; ++nSlot) {
            chr.Param().SetRunelStone(nSlot, c.Stones[static_cast<size_t>(nSlot)]);
            chr.SetElement(nSlot, c.Elements[static_cast<size_t>(nSlot)]);
        }
        EXPECT_EQ(chr.GetMaxHP(), c.nMaxHP);
        EXPECT_EQ(chr.GetStr(), c.nStr);
        EXPECT_EQ(chr.GetMagicPower(), c.nMagic);
        EXPECT_EQ(chr.GetAC(), c.nAC);
        EXPECT_EQ(chr.GetDex(), c.nDex);
        delete &chr;
    }
}

// The stones a record is loaded with: a party character a third of the value of each element bound
// to its body, an enemy half of every value. Both fight with them from their first tick.
TEST_F(BattleChrStats, ALoadedRecordFightsWithTheStonesItWasGiven)
{
    // The dealer of the set-up is dropped before the tables are replaced.
    m_pDealer.reset();
    datagen::Character member = BattleCharacter(0);
    datagen::Character enemy = BattleCharacter(100);
    for (datagen::Character* pChr : {&member, &enemy}) {
        // A spread starts at an HP base of 5, so 4 keeps the enemy's maximum HP exact without
        // seeding the generator.
        pChr->nHPBase = 4;  // no spread for the enemy
        // These values show the rounding: 11 gives 3 stones to the party member and 5 to the
        // enemy. The party's share is slightly under a true third, as 121 gives 39 and not 40.
        pChr->RunelElement = {31, 11, 61, 91, 121, 0, 0};
    }
    MakeTables({member, enemy});
    struct Case {
        int32_t nChrID, nTeam;
        int32_t nMaxHP, nStr, nMagic, nAC, nDex;
    };
    // The sums are left written out so that each stone can be found in its stat; the first number
    // of a bracket is the record's, the second the stones'.
    const Case cases[] = {
        // Stones 10, 3, 20, 30, 39 (a third): head, breast, abdomen, arm, leg.
        {0, QXBT_PARTY, (4 + 3) * 5, (10 + 30) * 3, (10 + 30) + 2 * (12 + 10), (5 + 20) * 2, 60 + 39},
        // Stones 15, 5, 30, 45, 60 (a half).
        {100, QXBT_ENEMY, (4 + 5) * 5, (10 + 45) * 3, (10 + 45) + 2 * (12 + 15), (5 + 30) * 2, 60 + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nChrID);
        TestBChr& chr = MakeChr(c.nChrID, c.nTeam, 1);
        EXPECT_EQ(chr.GetMaxHP(), c.nMaxHP);
        // The stones already count in the starting HP, which equals the maximum including the
        // breast's share.
        EXPECT_EQ(chr.GetHP(), c.nMaxHP);
        EXPECT_EQ(chr.GetStr(), c.nStr);
        EXPECT_EQ(chr.GetMagicPower(), c.nMagic);
        EXPECT_EQ(chr.GetAC(), c.nAC);
        EXPECT_EQ(chr.GetDex(), c.nDex);
        delete &chr;
    }
}

// A part's type says which element slot it reads, counted from 1, so type 4 reads slot 3. Type 0
// reads none, and the stat falls back to the record's number alone.
TEST_F(BattleChrStats, ABodyPartOfTypeNoneHoldsNoStones)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    for (int32_t nSlot = 0; nSlot < MAX_RUNEL_ELEMENT; ++nSlot) {
        // Every slot gets a different count, 3 to 9, so the result tells which slot was read.
        chr.Param().SetRunelStone(nSlot, 3 + nSlot);
        chr.SetElement(nSlot, 20 + nSlot);
    }
    EXPECT_EQ(chr.GetStr(), (6 + 10) * 3);  // the arm is bound to element 4
    chr.Param().m_ArmType = 0;
    chr.Param().m_HeadType = 0;
    EXPECT_EQ(chr.GetStr(), 10 * 3);
    // Arm and head are both without type now, so neither adds stones: 10 + 24 = 34.
    EXPECT_EQ(chr.GetMagicPower(), 10 + 2 * 12);
    // Type 7 reads the last slot, 6, which holds 3 + 6 = 9 stones.
    chr.Param().m_LegType = 7;
    EXPECT_EQ(chr.GetDex(), 9 + 60);
}

// The hit's own target type is never filled in here, so the type must come from the row of the
// ability it names.
TEST_F(BattleChrStats, DamageAndRecoveryOfEachTargetingType)
{
    struct Case {
        const char* szWhat;
        int32_t nAbility;  // abilities 1 to 4 are of types 0 to 3
        int32_t nKind, nPower, nValue;
        int32_t nAbdomen;  // the abdomen's stones: AC = (abdomen + 5) x 2
        int32_t nResult;
    };
    // Type 0 takes power less armour class: 100 - (10 + 5) x 2 = 70. Types 1 and 2 first scale
    // power by the value in percent: 57 x 150 / 100 = 85, less 20, is 65, whereas dividing first
    // would leave 0. In the truncating row 33 x 50 / 100 is 16, less 10, is 6. Type 3 takes the
    // value as it stands, past any armour.
    const Case cases[] = {
        {"physical", 1, QXHIT_DAMAGE, 100, 0, 10, 70},
        {"physical under the armour takes the minimum", 1, QXHIT_DAMAGE, 10, 0, 10, kMinDamage},
        {"physical exactly the armour takes the minimum", 1, QXHIT_DAMAGE, 30, 0, 10, kMinDamage},
        {"scaled, multiplied first", 2, QXHIT_DAMAGE, 57, 150, 5, 65},
        {"second scaled type", 3, QXHIT_DAMAGE, 57, 150, 5, 65},
        {"scaled truncates", 2, QXHIT_DAMAGE, 33, 50, 0, 6},
        {"fixed", 4, QXHIT_DAMAGE, 999, 40, 50, 40},
        {"recovery ignores armour and type", 1, QXHIT_RECOVER, 999, 50, 50, 50},
        {"recovery has no minimum", 2, QXHIT_RECOVER, 0, 0, 0, 0},
        {"another kind does nothing", 1, 5, 100, 0, 0, 0},
    };
    // One character serves all cases, since CalcDamage only returns a number and each case sets
    // the one stat it reads.
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        chr.Param().SetRunelStone(kAbdomen, c.nAbdomen);
        QXHitInfo hit;
        hit.nKind = c.nKind;
        hit.nAbility = c.nAbility;
        hit.nPower = c.nPower;
        hit.nValue = c.nValue;
        EXPECT_EQ(chr.CalcDamage(hit), c.nResult);
    }
    QXHitInfo hit;
    // An ability without a row is a failed assertion, not a damage of zero.
    hit.nAbility = 99;
    EXPECT_EQ(FailedAssertion([&] { chr.CalcDamage(hit); }), "pAbt != NULL");
}

TEST_F(BattleChrStats, AnAttackCarriesThePowerOfItsTypeAndTheRowsValues)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    chr.SetSerial(5);
    chr.Param().SetRunelStone(kArm, 2);
    chr.Param().SetRunelStone(kHead, 1);
    QXHitInfo hit;
    // Method and spare are set beforehand to show that MakeAttack leaves them as they were while
    // it fills in the rest.
    hit.nMethod = 4;
    hit.nSpare = 9;
    chr.MakeAttack(1, &hit);
    EXPECT_EQ(hit.nKind, QXHIT_DAMAGE);
    EXPECT_EQ(hit.nMethod, 4);
    EXPECT_EQ(hit.nAttacker, 5);
    EXPECT_EQ(hit.nSpare, 9);
    EXPECT_EQ(hit.nAbility, 1);
    EXPECT_EQ(hit.nTargetType, 0);
    // A physical ability carries strength: (2 + 10) x 3 = 36.
    EXPECT_EQ(hit.nPower, (2 + 10) * 3);
    EXPECT_EQ(hit.nValue, 150);
    EXPECT_EQ(hit.nValue2, 77);
    chr.MakeAttack(3, &hit);
    EXPECT_EQ(hit.nKind, QXHIT_DAMAGE);
    EXPECT_EQ(hit.nTargetType, 2);
    // Ability 3 carries magic power instead: 12 + 2 x 13 = 38.
    EXPECT_EQ(hit.nPower, (2 + 10) + 2 * (1 + 12));
    chr.MakeAttack(4, &hit);
    EXPECT_EQ(hit.nKind, QXHIT_RECOVER);
    // Recovery carries magic power too, though the amount healed is the row's value, 50.
    EXPECT_EQ(hit.nPower, (2 + 10) + 2 * (1 + 12));
    EXPECT_EQ(hit.nValue, 50);
}

// TP is paid in whole actions of 10, and a started one counts in full. At Dex 60 a walk of 10
// units still costs one action, 11 units begin a second, and 25 units take three, the whole 30.
TEST_F(BattleChrStats, WalkingCostsTenTPForEveryStartedActionOfMoveCost)
{
    struct Case {
        float fDistance;
        int32_t nDex, nTPBefore, nTPAfter;
    };
    const Case cases[] = {
        {0, 60, 30, 30},  {5, 60, 30, 20}, {10, 60, 30, 20},
        {11, 60, 30, 10}, {25, 60, 30, 0}, {25, 60, 15, 0},  // never below 0
        {5, 40, 30, 10},                                     // one tile of a two-tile range costs 15: two actions
        {5, 10, 30, 0},                                      // one tile of range: a tile costs the whole 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fDistance << " units at Dex " << c.nDex);
        TestBChr& chr = MakeChr(0, QXBT_PARTY, 1, {100, 100, 0});
        chr.Param().m_Dex = c.nDex;
        chr.SetTP(c.nTPBefore);
        // PayMoveTP charges for the way from the saved position, so this must come before the
        // move.
        chr.SavePosition();
        // Every case also rises by 40, and the one of distance 0 still costs nothing: height is
        // not charged.
        chr.SetLocation(100, 100 + c.fDistance, 40);
        chr.PayMoveTP();
        EXPECT_EQ(chr.GetTP(), c.nTPAfter);
        // Paying saves the new position as well, so the same way is not charged twice.
        EXPECT_EQ(chr.GetSavedPosition(), ORVVector3(100, 100 + c.fDistance, 40));
        delete &chr;
    }
}

TEST_F(BattleChrStats, AbilitiesCostTenTPForEachActionTheirRowUses)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    chr.Param().m_MaxTP = 90;
    chr.SetTP(90);
    chr.PayAbilityTP(2);
    // The row uses three actions, 30 TP. With only 20 left the same price empties the TP and does
    // not go below 0.
    EXPECT_EQ(chr.GetTP(), 60);
    chr.SetTP(20);
    chr.PayAbilityTP(2);
    EXPECT_EQ(chr.GetTP(), 0);
    EXPECT_EQ(FailedAssertion([&] { chr.PayAbilityTP(42); }), "pAbt != NULL");
    // Spending stops at 0, while setting a negative TP or HP outright fails an assertion.
    chr.SpendTP(5);
    EXPECT_EQ(chr.GetTP(), 0);
    EXPECT_FALSE(chr.CanAct());
    EXPECT_EQ(FailedAssertion([&] { chr.SetTP(-1); }), "a_TP >= 0");
    EXPECT_EQ(FailedAssertion([&] { chr.SetHP(-1); }), "a_HP >= 0");
}

TEST_F(BattleChrStats, AnAbilityRowOfMoreThanThreeActionsIsRefused)
{
    m_pDealer.reset();
    // The last argument gives the ability rows four actions, one more than PayAbilityTP accepts.
    MakeTables({BattleCharacter(0)}, 9, 4);
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    EXPECT_EQ(FailedAssertion([&] { chr.PayAbilityTP(1); }), "nUseTP >= 0 && nUseTP <= MAX_ACTION_COUNT");
}

// The heal is a twentieth of maximum HP, cut to a whole number, times the whole actions left. Both
// factors are cut before they are multiplied: at 330 HP and 25 TP that is 16 x 2 = 32.
TEST_F(BattleChrStats, RestHealsFivePercentForEveryWholeActionOfTPLeft)
{
    struct Case {
        const char* szWhat;
        int32_t nHPBase, nHP, nTP, nHeal, nHPAfter;
    };
    // In the capped row HP gains only 10, from 320 to 330, yet the returned heal and the popup
    // keep the full 32. The last row is 500 / 20 = 25, times three actions, so 1 becomes 76.
    const Case cases[] = {
        // 330 and 335 both give h = 16 (333 itself is no multiple of 5); t = 25 / 10 = 2.
        {"worked", 66, 100, 25, 32, 132},
        {"worked at 335", 67, 100, 25, 32, 132},
        {"capped at the maximum", 66, 320, 25, 32, 330},
        {"full HP", 66, 330, 30, 0, 330},
        {"no TP", 66, 100, 0, 0, 100},
        {"less than an action", 66, 100, 9, 0, 100},
        {"three actions", 100, 1, 30, 75, 76},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        m_pDealer->Popups.clear();
        TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
        chr.Param().m_HPBase = c.nHPBase;
        chr.SetHP(c.nHP);
        chr.SetTP(c.nTP);
        EXPECT_EQ(chr.RestHeal(), c.nHeal);
        EXPECT_EQ(chr.GetHP(), c.nHPAfter);
        if (c.nHeal > 0) {
            ASSERT_EQ(m_pDealer->Popups.size(), 1u);
            EXPECT_EQ(m_pDealer->Popups[0].nKind, 1);
            EXPECT_EQ(m_pDealer->Popups[0].nValue, c.nHeal);
        } else {
            // A rest that heals nothing shows no popup, unlike a recovery hit at full HP.
            EXPECT_TRUE(m_pDealer->Popups.empty());
        }
        delete &chr;
    }
}

TEST_F(BattleChrStats, EnemiesAndGuestsSpreadTheirHPBaseByAFifth)
{
    std::set<int32_t> seen;
    for (uint32_t nSeed = 1; nSeed <= 40; ++nSeed) {
        SeedRand(nSeed);
        // Looks ahead at the draw the constructor will make; seeding again below gives it the same
        // one.
        const int32_t r = Rand();
        // A fifth of the base 100 is 20, so the base moves by 10 - r % 20: a remainder of 0 gives
        // 110 and one of 19 gives 91.
        const int32_t nExpected = 100 - r % 20 + 10;
        SeedRand(nSeed);
        TestBChr& chr = MakeChr(0, nSeed % 2 == 0 ? QXBT_ENEMY : QXBT_GUEST, 1);
        EXPECT_EQ(chr.GetChrParam().m_HPBase, nExpected) << nSeed;
        EXPECT_GE(nExpected, 91);
        EXPECT_LE(nExpected, 110);
        EXPECT_EQ(chr.GetMaxHP(), nExpected * 5);
        EXPECT_EQ(chr.GetHP(), nExpected * 5);
        seen.insert(nExpected);
        delete &chr;
    }
    // Guards against a constant that would happen to lie in the range: forty seeds must give more
    // than ten different bases.
    EXPECT_GT(seen.size(), 10u);
}

// The draw count shows that these characters leave the random sequence untouched, which an
// unchanged HP base alone would not prove.
TEST_F(BattleChrStats, ASmallHPBaseAndPartyMembersKeepTheirBaseAndDrawNothing)
{
    for (auto [nBase, nTeam] : {std::pair{4, QXBT_ENEMY}, {0, QXBT_GUEST}, {100, QXBT_PARTY}, {5000, QXBT_PARTY}}) {
        // The record itself is changed, so this has to happen before the character is made from
        // it.
        m_pDM->FindCharacter(1)->m_HPBase = nBase;
        SeedRand(3);
        TestBChr& chr = MakeChr(1, nTeam, 1);
        EXPECT_EQ(GetRandCount(), 0u) << nBase;
        EXPECT_EQ(chr.GetChrParam().m_HPBase, nBase);
        EXPECT_EQ(chr.GetHP(), nBase * 5);
        delete &chr;
    }
    // An HP base of 5 is the first to spread: s = 1, so it moves by 0 - 0 + 0.
    m_pDM->FindCharacter(1)->m_HPBase = 5;
    SeedRand(3);
    TestBChr& chr = MakeChr(1, QXBT_ENEMY, 1);
    // A draw is used up even though a base of 5 cannot move.
    EXPECT_EQ(GetRandCount(), 1u);
    EXPECT_EQ(chr.GetChrParam().m_HPBase, 5);
}

TEST_F(BattleChrStats, PartyMembersAndGuestsAreFriendsAndEnemiesHostileToBoth)
{
    struct Case {
        int32_t nA, nB;
        bool bHostile;
    };
    // Two characters are hostile exactly when one of them is an enemy and the other is not, so the
    // order of the pair makes no difference.
    const Case cases[] = {
        {QXBT_PARTY, QXBT_GUEST, false}, {QXBT_GUEST, QXBT_PARTY, false}, {QXBT_PARTY, QXBT_PARTY, false},
        {QXBT_ENEMY, QXBT_ENEMY, false}, {QXBT_ENEMY, QXBT_PARTY, true},  {QXBT_PARTY, QXBT_ENEMY, true},
        {QXBT_GUEST, QXBT_ENEMY, true},  {QXBT_ENEMY, QXBT_GUEST, true},
    };
    for (const Case& c : cases) {
        TestBChr& a = MakeChr(0, c.nA, 1);
        TestBChr& b = MakeChr(1, c.nB, 2);
        EXPECT_EQ(a.IsHostileTo(&b), c.bHostile) << c.nA << " " << c.nB;
        // Friend and hostile are opposites for every pair of sides.
        EXPECT_EQ(a.IsFriendOf(&b), !c.bHostile) << c.nA << " " << c.nB;
        delete &a;
        delete &b;
    }
    TestBChr& guest = MakeChr(0, QXBT_GUEST, 1);
    EXPECT_FALSE(guest.IsPlayer());
    // A guest counts to the party's side without being a player character, so the two questions
    // are not interchangeable.
    EXPECT_TRUE(guest.IsPartySide());
    EXPECT_EQ(FailedAssertion([&] { (void)guest.IsHostileTo(nullptr); }), "a_pChr != NULL");
}

TEST_F(BattleChrStats, AbilitySlotsAndElementValuesAreCheckedByIndex)
{
    TestBChr& chr = MakeChr(0, QXBT_PARTY, 1);
    // An empty ability slot reads as -1.
    EXPECT_EQ(chr.GetFirstAbility(), -1);
    chr.Param().m_Ability[6] = 41;
    chr.Param().m_Ability[9] = 42;
    EXPECT_EQ(chr.GetFirstAbility(), 41);
    // Ability 0 is a real ability: a search that took 0 for empty would still answer 41.
    chr.Param().m_Ability[0] = 0;
    EXPECT_EQ(chr.GetFirstAbility(), 0);
    EXPECT_EQ(chr.GetAbility(9), 42);
    // Valid slots run from 0 to 9, and elements below from 0 to 6; the first index past each end
    // fails an assertion.
    EXPECT_EQ(FailedAssertion([&] { (void)chr.GetAbility(10); }), "a_nSlot >= 0 && a_nSlot < MAX_CHAR_ABILITY_SLOT");
    chr.SetElement(6, 12);
    EXPECT_EQ(chr.GetElement(6), 12);
    // SetElement writes into the character's own parameters, where the value can be read directly.
    EXPECT_EQ(chr.GetChrParam().m_RunelElement[6], 12);
    EXPECT_EQ(FailedAssertion([&] { chr.SetElement(7, 1); }), "a_Slot >= 0 && a_Slot < MAX_RUNEL_ELEMENT");
    EXPECT_EQ(FailedAssertion([&] { (void)chr.GetElement(-1); }), "a_Slot >= 0 && a_Slot < MAX_RUNEL_ELEMENT");
}

}  // namespace
