#include "tests/QXAlpha/Data/DataTestSupport.h"

#include <cstdint>

#include "QXAlpha/Data/QXChrStats.h"
#include "tests/support/AssertionText.h"

namespace {

// A character and an item table: item 50 gives TP, HP base, the four stats and 10 to element 2;
// item 51 has no element; item 52 gives 40 to element 2; item 53 takes 40 from element 2 and gives
// 3 Str.
class Equipment : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        datagen::Character chr = TestCharacter(30);
        chr.nMaxTP = 100;
        chr.nHPBase = 200;
        chr.nStr = 10;
        chr.nAC = 20;
        chr.nInt = 30;
        chr.nDex = 40;
        chr.RunelElement = {5, 30, 0, 0, 0, 0, 0};
        WriteCharacters({chr});
        datagen::ItemRow item{50, "Ring", {}, ""};
        item.Word = {0, 0, 0, 7, 11, 1, 2, 3, 4, 0, 0, 0, 2, 10, 0};
        datagen::ItemRow plain{51, "Band", {}, ""};
        plain.Word = {0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 10, 0};
        datagen::ItemRow heavy{52, "Crown", {}, ""};
        heavy.Word = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 40, 0};
        datagen::ItemRow drain{53, "Shard", {}, ""};
        drain.Word = {0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 2, -40, 0};
        Write(datagen::ITEM_FILE, 0, datagen::EncodeItemTable({item, plain, heavy, drain}));
        MakeManager().ZDLQ_2();
        m_pPrm = m_pDM->FindCharacter(30);
        m_Party = {};
    }

    QXChrParam* m_pPrm = nullptr;
    QXPartyData m_Party;
};

TEST_F(Equipment, EquipAddsTheBonusesButNotTheCurrentValues)
{
    m_pPrm->m_CurTP = 60;
    m_pPrm->m_CurHP = 150;
    m_pPrm->m_RunelStone[1] = 4;
    m_pPrm->EquipItem(50);
    EXPECT_EQ(m_pPrm->m_MaxTP, 107);
    EXPECT_EQ(m_pPrm->m_HPBase, 211);
    EXPECT_EQ(m_pPrm->m_Str, 11);
    EXPECT_EQ(m_pPrm->m_AC, 22);
    EXPECT_EQ(m_pPrm->m_Int, 33);
    EXPECT_EQ(m_pPrm->m_Dex, 44);
    EXPECT_EQ(m_pPrm->m_RunelElement[1], 40);
    EXPECT_EQ(m_pPrm->m_RunelElement[0], 5);
    EXPECT_EQ(m_pPrm->m_CurTP, 60);
    EXPECT_EQ(m_pPrm->m_CurHP, 150);
    EXPECT_EQ(m_pPrm->m_RunelStone[1], 4);

    m_pPrm->EquipItem(51);  // element 0: no element value changes
    EXPECT_EQ(std::vector<std::int16_t>(m_pPrm->m_RunelElement, m_pPrm->m_RunelElement + 7),
              (std::vector<std::int16_t>{5, 40, 0, 0, 0, 0, 0}));
}

TEST_F(Equipment, UnequipMovesTheStonesTheElementCannotHoldToThePool)
{
    m_pPrm->m_RunelStone[1] = 28;
    m_Party.m_RunelPool[1] = 3;
    m_Party.m_RunelPool[2] = 100;
    m_pPrm->UnequipItem(50, &m_Party);
    EXPECT_EQ(m_pPrm->m_RunelElement[1], 20);
    EXPECT_EQ(m_pPrm->m_RunelStone[1], 20);
    EXPECT_EQ(m_Party.m_RunelPool[1], 11);
    EXPECT_EQ(m_Party.m_RunelPool[2], 100);
    EXPECT_EQ(m_pPrm->m_Str, 9);
    EXPECT_EQ(m_pPrm->m_AC, 18);
    EXPECT_EQ(m_pPrm->m_Int, 27);
    EXPECT_EQ(m_pPrm->m_Dex, 36);
}

TEST_F(Equipment, TheStonesAPieceGivesBackStopAtThePoolsMostAndTheRestStay)
{
    // Faults mended: the pool wrapped past its most, and the save of it was refused; then the
    // stones past its most vanished.
    m_pPrm->m_RunelStone[1] = 28;  // 8 more than element 2 holds without the piece
    m_Party.m_RunelPool[1] = QX_MAX_RUNEL_POOL - 3;
    EXPECT_TRUE(m_pPrm->UnequipItem(50, &m_Party));
    EXPECT_EQ(m_pPrm->m_RunelStone[1], 25);
    EXPECT_EQ(m_Party.m_RunelPool[1], QX_MAX_RUNEL_POOL);
}

TEST_F(Equipment, APieceWhoseElementBonusLeavesTheWordIsNotPutOnTheElement)
{
    // Fault mended: the element value wrapped round past the word's top, or its least.
    struct Case {
        const char* szName;
        std::int32_t nItem;
        std::int16_t nStart, nEdge;
    };
    for (const Case& c : {Case{"top", 52, INT16_MAX - 40, INT16_MAX}, Case{"least", 53, INT16_MIN + 40, INT16_MIN}}) {
        SCOPED_TRACE(c.szName);
        m_pPrm->m_RunelElement[1] = c.nStart;
        m_pPrm->m_Str = 10;
        EXPECT_TRUE(m_pPrm->EquipItem(c.nItem));
        EXPECT_EQ(m_pPrm->m_RunelElement[1], c.nEdge);
        const std::int32_t nStr = m_pPrm->m_Str;
        // At the edge the piece is refused whole: no stat takes its bonus either.
        EXPECT_FALSE(m_pPrm->EquipItem(c.nItem));
        EXPECT_EQ(m_pPrm->m_RunelElement[1], c.nEdge);
        EXPECT_EQ(m_pPrm->m_Str, nStr);
    }
}

TEST_F(Equipment, UnequipLowersCurrentTPAndHPToTheNewMaximum)
{
    struct Case {
        std::int32_t nCurTP, nCurHP, nExpectedTP, nExpectedHP;
    };
    for (const Case& c : {Case{100, 200, 93, 189}, Case{50, 189, 50, 189}, Case{94, 10, 93, 10}}) {
        m_pPrm->m_MaxTP = 100;
        m_pPrm->m_HPBase = 200;
        m_pPrm->m_CurTP = c.nCurTP;
        m_pPrm->m_CurHP = c.nCurHP;
        m_pPrm->UnequipItem(50, &m_Party);
        EXPECT_EQ(m_pPrm->m_MaxTP, 93);
        EXPECT_EQ(m_pPrm->m_HPBase, 189);
        EXPECT_EQ(m_pPrm->m_CurTP, c.nExpectedTP);
        EXPECT_EQ(m_pPrm->m_CurHP, c.nExpectedHP);
    }
}

TEST_F(Equipment, UnequipNeverLeavesNegativeStones)
{
    // Fault mended: taking 40 off an element value of 30 left -10 stones and 10 made-up stones
    // in the pool. The stones held go to the pool and none are left.
    m_pPrm->m_RunelStone[1] = 6;
    m_Party.m_RunelPool[1] = 1;
    m_pPrm->UnequipItem(52, &m_Party);
    EXPECT_EQ(m_pPrm->m_RunelElement[1], -10);
    EXPECT_EQ(m_pPrm->m_RunelStone[1], 0);
    EXPECT_EQ(m_Party.m_RunelPool[1], 7);
    EXPECT_EQ(m_pPrm->GetRunelStone(1), 0);

    m_pPrm->UnequipItem(52, &m_Party);  // nothing left to move
    EXPECT_EQ(m_pPrm->m_RunelStone[1], 0);
    EXPECT_EQ(m_Party.m_RunelPool[1], 7);
}

TEST_F(Equipment, UnknownItemIsCriticalNotACrash)
{
    // Fault mended: an id from a save file or a party slot that is not in the item table.
    EXPECT_EXIT(m_pPrm->EquipItem(999), testing::ExitedWithCode(1), CriticalBox("999 item key find failure"));
    EXPECT_EXIT(m_pPrm->UnequipItem(-7, &m_Party), testing::ExitedWithCode(1), CriticalBox("-7 item key find failure"));
}

TEST(ChrParam, AbilitySlots)
{
    QXChrParam prm{};
    for (std::int32_t& nSlot : prm.m_Ability)
        nSlot = -1;
    prm.SetAbilitySlot(0, 4);
    prm.AddAbility(5);
    EXPECT_EQ(prm.GetAbilitySlot(1), 5);
    EXPECT_EQ(prm.IsAbilitySlotEmpty(1), 0);
    EXPECT_EQ(prm.IsAbilitySlotEmpty(2), 1);
    for (int i = 2; i < MAX_CHAR_ABILITY_SLOT; ++i)
        prm.AddAbility(10 + i);
    EXPECT_EQ(prm.GetAbilitySlot(9), 19);
    prm.AddAbility(99);  // all ten filled: nothing changes
    for (int i = 0; i < MAX_CHAR_ABILITY_SLOT; ++i)
        EXPECT_NE(prm.GetAbilitySlot(i), 99);
}

TEST(ChrParam, RunelStoneAccessors)
{
    QXChrParam prm{};
    prm.SetRunelStone(6, 0x10005);  // the low 16 bits
    EXPECT_EQ(prm.GetRunelStone(6), 5);
    prm.m_RunelElement[3] = 17;
    EXPECT_EQ(prm.GetRunelElement(3), 17);
    prm.SetRunelStone(2, -1);
    EXPECT_EQ(FailedAssertion([&] { prm.GetRunelStone(2); }), "nRunel >= 0");
    prm.m_WTP = 0x20003;
    EXPECT_EQ(prm.GetWTP(), 3);
}

// The base stats come from data files: a record at the limits of a word gives stats that wrap as
// 32-bit words, each from its own body part's stones, instead of overflowing.
TEST(ChrParam, StatsOfARecordAtTheLimitsWrapAsWords)
{
    QXChrParam prm{};
    prm.m_HeadType = 1;
    prm.m_BreastType = 2;
    prm.m_AbdomenType = 3;
    prm.m_ArmType = 4;
    prm.m_LegType = 5;
    for (int i = 0; i < 5; ++i)
        prm.SetRunelStone(i, 1 + i);
    prm.m_HPBase = INT32_MAX - 1;  // + 2 stones
    prm.m_Str = INT32_MAX - 3;     // + 4 stones
    prm.m_Int = INT32_MAX;         // + 1 stone
    prm.m_AC = INT32_MIN;          // + 3 stones
    prm.m_Dex = INT32_MAX - 4;     // + 5 stones
    const auto Wrapped = [](int64_t a_nValue) { return static_cast<int32_t>(static_cast<uint32_t>(a_nValue)); };
    EXPECT_EQ(QXChrMaxHP(prm), Wrapped((int64_t{INT32_MAX} + 1) * 5));
    EXPECT_EQ(QXChrStrength(prm), Wrapped((int64_t{INT32_MAX} + 1) * 3));
    EXPECT_EQ(QXChrMagicPower(prm), Wrapped(int64_t{INT32_MAX} + 1 + 2 * (int64_t{INT32_MAX} + 1)));
    EXPECT_EQ(QXChrArmour(prm), Wrapped((int64_t{INT32_MIN} + 3) * 2));
    EXPECT_EQ(QXChrDexterity(prm), Wrapped(int64_t{INT32_MAX} + 1));
}

TEST(ChrParam, SlotPreconditions)
{
    QXChrParam prm{};
    const std::string element = "a_nSlot >= 0 && a_nSlot < MAX_RUNEL_ELEMENT";
    const std::string ability = "a_nSlot >= 0 && a_nSlot < MAX_CHAR_ABILITY_SLOT";
    EXPECT_EQ(FailedAssertion([&] { prm.GetRunelElement(7); }), element);
    EXPECT_EQ(FailedAssertion([&] { prm.GetRunelStone(-1); }), element);
    EXPECT_EQ(FailedAssertion([&] { prm.SetRunelStone(7, 0); }), element);
    EXPECT_EQ(FailedAssertion([&] { prm.GetAbilitySlot(10); }), ability);
    EXPECT_EQ(FailedAssertion([&] { prm.IsAbilitySlotEmpty(-1); }), ability);
    EXPECT_EQ(FailedAssertion([&] { prm.SetAbilitySlot(10, 1); }), ability);
}

}  // namespace
