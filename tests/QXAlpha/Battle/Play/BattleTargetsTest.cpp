// The target kinds by which effect scripts name the characters of a character's command.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// Serials: the character itself 1, targets 2 to 4, friends 5 to 7, and 8 whom no command names.
constexpr int32_t kSelf = 1;
constexpr int32_t kOutsider = 8;

class BattleTargetsTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        std::vector<datagen::Character> characters;
        // Ids run from 0 to 7, one below the serials 1 to 8, so the character with id 3 stands in
        // slot 4.
        for (int32_t nID = 0; nID < kOutsider; ++nID)
            characters.push_back(BattleCharacter(nID));
        MakeBattle(characters);
        for (int32_t nSerial = 1; nSerial <= kOutsider; ++nSerial)
            AddChr(nSerial - 1, nSerial <= 1 || nSerial >= 5 ? QXBT_PARTY : QXBT_ENEMY, nSerial);
        m_pSelf = m_pBattle->FindActor(kSelf);
        m_pUntouched = m_pBattle->FindActor(kOutsider);
    }
    // The command with the first a_nTargets of the targets and a_nFriends of the friends.
    void Command(int32_t a_nTargets, int32_t a_nFriends)
    {
        QXCommandWorkInfo& cmd = m_pSelf->GetCommandWorkInfo();
        // Clears entries and counts together, so a row with fewer targets or friends than the one
        // before it finds no leftover serial behind its count.
        cmd = QXCommandWorkInfo();
        for (int32_t i = 0; i < a_nTargets; ++i)
            cmd.Target[i] = 2 + i;
        cmd.nTarget = a_nTargets;
        for (int32_t i = 0; i < a_nFriends; ++i)
            cmd.Friendly[i] = 5 + i;
        cmd.nFriendly = a_nFriends;
    }
    // The serials written for the kind (beyond the answer the array must stay untouched), after
    // the answer itself.
    std::vector<int32_t> Targets(int32_t a_nKind, int32_t a_nRoom)
    {
        std::array<QXBChr*, QX_BTL_MAX_ACTOR> chars;
        // The outsider marks an entry as unwritten. This works because no command built by Command
        // names serial 8, so an entry that differs after the call was written by it.
        chars.fill(m_pUntouched);
        const int32_t nAnswer = m_pSelf->GetTargets(a_nKind, chars.data(), a_nRoom);
        std::vector<int32_t> out{nAnswer};
        for (int32_t i = 0; i < QX_BTL_MAX_ACTOR; ++i) {
            if (chars[i] == m_pUntouched)
                continue;
            // With an answer of -1 even a write to entry 0 fails here. An answer larger than the
            // number of entries written is caught by the caller, because the returned list is then
            // shorter than the wanted one.
            EXPECT_LT(i, nAnswer) << "written past the answer";
            out.push_back(chars[i]->GetSerial());
        }
        return out;
    }

    QXBChr* m_pSelf = nullptr;
    QXBChr* m_pUntouched = nullptr;  // fills the array before each call
};

TEST_F(BattleTargetsTest, EachKindNamesItsCharactersWithinTheRoom)
{
    struct TCase {
        int32_t nKind, nRoom, nTargets, nFriends;
        std::vector<int32_t> Want;  // the answer, then the serials written
    };
    // Too little room shortens the list for kinds 1, 14 and 16: kind 1 with room 2 answers 2 and
    // writes serials 2 and 3. Kind 13 refuses instead, so three friends in a room of 2 give -1.
    // Kind 14 puts the character itself first, yet answers -1 when there are no friends. Kind 15
    // answers 0 rather than -1, and callers can tell the two apart.
    const TCase cases[] = {
        {0, 1, 3, 3, {1, kSelf}},     {0, 0, 3, 3, {-1}},
        {1, 64, 3, 3, {3, 2, 3, 4}},  {1, 2, 3, 3, {2, 2, 3}},
        {2, 64, 3, 3, {1, 2}},        {4, 1, 3, 3, {1, 4}},
        {5, 64, 3, 3, {-1}},          {9, 64, 3, 3, {-1}},
        {10, 64, 3, 3, {1, 5}},       {12, 1, 3, 3, {1, 7}},
        {12, 64, 3, 2, {-1}},         {13, 3, 3, 3, {3, 5, 6, 7}},
        {13, 2, 3, 3, {-1}},          {13, 64, 3, 0, {-1}},
        {14, 2, 3, 2, {2, kSelf, 5}}, {14, 64, 3, 3, {4, kSelf, 5, 6, 7}},
        {14, 1, 3, 3, {1, kSelf}},    {14, 64, 3, 0, {-1}},
        {15, 64, 3, 3, {0}},          {16, 64, 3, 3, {2, 3, 4}},
        {16, 1, 3, 3, {1, 3}},        {16, 64, 1, 3, {-1}},
        {17, 64, 3, 3, {-1}},         {-1, 64, 3, 3, {-1}},
    };
    for (const TCase& c : cases) {
        Command(c.nTargets, c.nFriends);
        EXPECT_EQ(Targets(c.nKind, c.nRoom), c.Want)
            << "kind " << c.nKind << " room " << c.nRoom << " targets " << c.nTargets << " friends " << c.nFriends;
    }
}

TEST_F(BattleTargetsTest, AKindNamingOneCharacterWritesNothingWithoutRoom)
{
    Command(3, 3);
    // With room, kinds 2, 10 and 12 each answer 1 for this same full command, so their -1 comes
    // from the missing room alone.
    for (int32_t nKind : {2, 3, 9, 10, 11, 12})
        EXPECT_EQ(Targets(nKind, 0), std::vector<int32_t>{-1}) << nKind;
}

TEST_F(BattleTargetsTest, ACommandThatCannotServeTheKindIsAnAssertion)
{
    std::array<QXBChr*, QX_BTL_MAX_ACTOR> chars{};
    struct TCase {
        int32_t nKind, nRoom, nTargets, nFriends;
        std::string strExpr;
    };
    // Assertions are kept apart from the ordinary refusal of -1: kind 13 answers -1 for no friends
    // but asserts on a negative count, and kind 14 asserts on a room of 0 where kind 0 answers -1.
    const TCase cases[] = {
        {1, 64, 0, 3, "m_CommandWorkInfo.nTarget > 0"},
        {2, 64, 0, 3, "m_CommandWorkInfo.nTarget > 0"},
        {16, 64, 0, 3, "m_CommandWorkInfo.nTarget > 0"},
        {13, 64, 3, -1, "m_CommandWorkInfo.nFriendly >= 0"},
        {14, 0, 3, 3, "a_nChr > 0"},
    };
    for (const TCase& c : cases) {
        Command(c.nTargets, 0);
        m_pSelf->GetCommandWorkInfo().nFriendly = c.nFriends;
        for (int32_t i = 0; i < c.nFriends; ++i)
            m_pSelf->GetCommandWorkInfo().Friendly[i] = 5 + i;
        EXPECT_EQ(FailedAssertion([&] { m_pSelf->GetTargets(c.nKind, chars.data(), c.nRoom); }), c.strExpr) << c.nKind;
    }
    // A serial that names no actor.
    Command(1, 0);
    // Serial 9 is one past the last character placed, so the lookup yields null. It is checked in
    // the caller's array, at entry 0 for kind 2 and at entry i of the loop for kind 1, hence the
    // two expressions.
    m_pSelf->GetCommandWorkInfo().Target[0] = 9;
    EXPECT_EQ(FailedAssertion([&] { m_pSelf->GetTargets(2, chars.data(), 64); }), "a_ppChr[ 0 ] != NULL");
    EXPECT_EQ(FailedAssertion([&] { m_pSelf->GetTargets(1, chars.data(), 64); }), "a_ppChr[ i ] != NULL");
}

}  // namespace
