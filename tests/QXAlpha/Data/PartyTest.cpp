/*
 * Party files are written by the data generator's encoder, read back through the data manager, and
 * checked in its party data; a second group of tests calls the party struct's own methods in
 * memory. The file tests share one character table and one baseline party, and each writes its
 * file before it loads. The refusal test breaks one field of that baseline at a time. The struct
 * tests start from a party with every slot emptied and need no files.
 */
#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"

#include <algorithm>
#include <cstring>

namespace {

class PartyFile : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The members the parties below name, and one more.
        std::vector<datagen::Character> characters;
        // Character 9 must stay out of this list: the "member without a record" case relies on its
        // having no record.
        for (std::int32_t nID : {1, 2, 4, 6, 20, 3})
            characters.push_back(TestCharacter(nID));
        WriteCharacters(characters);
    }

    static datagen::Party TestParty()
    {
        datagen::Party party;
        // Seven slots of character ids, with -1 for an empty one. Slots 0, 2, 3 and 6 are filled,
        // and the gaps are kept on purpose so that loading is seen not to close them.
        party.ActorID = {4, -1, 2, 20, -1, -1, 6};
        // A slot index, not a character id. Slot 2 is filled, which the load requires.
        party.nFldPlayActor = 2;
        // These are slot indexes too: 3 is character 20, 0 is character 4, -1 is nobody and 6 is
        // character 6.
        party.BtlActor = {3, 0, -1, 6};
        party.nReserved = 0x1234;
        // Differs from the reserved word, so that reading the wrong one would show up in
        // m_Reserved.
        party.nSkipped = 0x7777;
        party.RunelPool = {1, 2, 3, 4, 5, 6, 7};
        return party;
    }
};

// Turns a raw array into a vector so that a failed comparison prints all its values. The array
// must hold at least a_nCount entries.
std::vector<std::int32_t> Ints(const std::int32_t* a_pBegin, size_t a_nCount)
{
    return std::vector<std::int32_t>(a_pBegin, a_pBegin + a_nCount);
}

TEST_F(PartyFile, NewGamePartyComesFromFileZero)
{
    Write(datagen::PARTY_FILE, 0, datagen::EncodePartyFile(TestParty()));
    QXDataManager& dm = MakeManager();
    // Stale values go in first, so the zero and the -1 expected below can only come from the load.
    dm.m_PartyData.m_PlayTime = 5000;
    dm.m_PartyData.m_Item[1023] = 9;
    dm.LoadParty();

    const QXPartyData& party = dm.m_PartyData;
    EXPECT_EQ(party.m_PlayTime, 0);
    // Counts the filled slots, 4, 2, 20 and 6, and not the highest slot in use.
    EXPECT_EQ(party.m_nActor, 4);
    EXPECT_EQ(Ints(party.m_ActorID, 7), (std::vector<std::int32_t>{4, -1, 2, 20, -1, -1, 6}));
    EXPECT_EQ(party.m_FldPlayActor, 2);
    // GetFieldPlayer asserts that the index is below m_nActor, which holds here as 2 < 4.
    EXPECT_EQ(party.GetFieldPlayer(), 2);
    EXPECT_EQ(Ints(party.m_BtlActor, 4), (std::vector<std::int32_t>{3, 0, -1, 6}));
    EXPECT_EQ(party.CountBattleMembers(), 3);
    EXPECT_EQ(party.m_Reserved, 0x1234);
    EXPECT_EQ(Ints(party.m_RunelPool, 7), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    // ASSERT stops at the first wrong slot instead of reporting up to 1024 of them.
    for (int i = 0; i < MAX_PARTY_ITEM; ++i)
        ASSERT_EQ(party.m_Item[i], -1) << i;
}

TEST_F(PartyFile, NumberedPartyKeepsThePlayTime)
{
    datagen::Party party = TestParty();
    party.ActorID = {1, 2, -1, -1, -1, -1, -1};
    party.nFldPlayActor = 1;
    party.BtlActor = {1, -1, 0, -1};
    Write(datagen::PARTY_FILE, 7, datagen::EncodePartyFile(party));
    QXDataManager& dm = MakeManager();
    dm.m_PartyData.m_PlayTime = 5000;
    dm.m_PartyData.m_Item[3] = 9;
    // Unlike LoadParty, this keeps the play time of 5000, yet it still empties the item slots.
    dm.LoadPartyById(7);
    EXPECT_EQ(dm.m_PartyData.m_PlayTime, 5000);
    EXPECT_EQ(dm.m_PartyData.m_nActor, 2);
    EXPECT_EQ(dm.m_PartyData.m_Item[3], -1);

    QXPartyData copy{};
    EXPECT_EQ(dm.CopyParty(&copy), &copy);
    // Compares the whole struct byte for byte, so a field added later is covered without a change
    // here.
    EXPECT_EQ(std::memcmp(&copy, &dm.m_PartyData, sizeof(copy)), 0);
}

// A party the game could not play with is refused as the file is read, by the rule its saves are
// checked by, naming the file and the words at fault. Members {4, -1, 2, 20, -1, -1, 6}.
TEST_F(PartyFile, APartyTheGameCannotUseIsCriticalNamingWhatIsWrong)
{
    struct Case {
        const char* szWhat;
        void (*pBreak)(datagen::Party&);
        const char* szMessage;
    };
    // The expected messages are regular expressions, hence the escaped parentheses. Each prints
    // all the values of the faulty field, not just the bad one.
    const Case cases[] = {
        // Each entry is a member index the battle looks up; a stored 7 would read past the members.
        {"battle order past the slots", [](datagen::Party& p) { p.BtlActor[2] = 7; },
         "Battle Order Error \\(3 0 7 6\\)"},
        {"battle order below none", [](datagen::Party& p) { p.BtlActor[2] = -2; }, "Battle Order Error \\(3 0 -2 6\\)"},
        // The battle would make one member twice, or have nobody to fight.
        {"a member twice",
         [](datagen::Party& p) {
             p.BtlActor = {3, 0, -1, 3};
         },
         "Battle Order Error \\(3 0 -1 3\\)"},
        {"empty slots only",
         [](datagen::Party& p) {
             // Each index is in range, but slots 1, 5 and 4 all hold -1 in the baseline party, so
             // nobody would fight.
             p.BtlActor = {1, -1, 5, 4};
         },
         "Battle Order Error \\(1 -1 5 4\\)"},
        {"nobody",
         [](datagen::Party& p) {
             p.BtlActor = {-1, -1, -1, -1};
         },
         "Battle Order Error \\(-1 -1 -1 -1\\)"},
        {"field player in an empty slot", [](datagen::Party& p) { p.nFldPlayActor = 5; }, "Field Player Error \\(5\\)"},
        {"field player past the slots", [](datagen::Party& p) { p.nFldPlayActor = 7; }, "Field Player Error \\(7\\)"},
        {"negative field player", [](datagen::Party& p) { p.nFldPlayActor = -1; }, "Field Player Error \\(-1\\)"},
        {"member id below none", [](datagen::Party& p) { p.ActorID[4] = -3; },
         "Party Member Error \\(4 -1 2 20 -3 -1 6\\)"},
        // The field makes the player, the battle each member, from its record.
        {"a member without a record", [](datagen::Party& p) { p.ActorID[5] = 9; },
         "Party Character Error \\(4 -1 2 20 -1 9 6\\)"},
        // The pool a save of the new game would be refused for.
        {"a pool past its most", [](datagen::Party& p) { p.RunelPool[3] = QX_MAX_RUNEL_POOL + 1; },
         "Runel Pool Error \\(1 2 3 100000000 5 6 7\\)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        datagen::Party party = TestParty();
        c.pBreak(party);
        // The same broken party goes under both numbers, as both loaders have to refuse it and
        // name their own file.
        Write(datagen::PARTY_FILE, 0, datagen::EncodePartyFile(party));
        Write(datagen::PARTY_FILE, 7, datagen::EncodePartyFile(party));
        QXDataManager& dm = MakeManager();
        // The load runs in a child process, so its exit does not end the test and the manager here
        // stays usable for the second load.
        EXPECT_EXIT(dm.LoadParty(), testing::ExitedWithCode(1),
                    CriticalBox(std::string("\\[Pat.0000.pat\\] ") + c.szMessage));
        EXPECT_EXIT(dm.LoadPartyById(7), testing::ExitedWithCode(1),
                    CriticalBox(std::string("\\[Pat.0007.pat\\] ") + c.szMessage));
    }
}

// The accepting side of the pool check: the maximum itself passes where one more is refused, and a
// negative pool is kept as it is, not raised to zero.
TEST_F(PartyFile, APoolAtItsMostOrBelowNoneIsTaken)
{
    datagen::Party party = TestParty();
    party.RunelPool[3] = QX_MAX_RUNEL_POOL;
    party.RunelPool[4] = -5;
    Write(datagen::PARTY_FILE, 0, datagen::EncodePartyFile(party));
    QXDataManager& dm = MakeManager();
    dm.LoadParty();
    EXPECT_EQ(dm.m_PartyData.m_RunelPool[3], QX_MAX_RUNEL_POOL);
    EXPECT_EQ(dm.m_PartyData.m_RunelPool[4], -5);
}

TEST_F(PartyFile, MonsterGroupGivesItsEightIds)
{
    Write(datagen::MONSTER_GROUP_FILE, 3, datagen::EncodeMonsterGroup({100, 101, 102, 103, 104, 105, -1, 107}));
    QXDataManager& dm = MakeManager();
    std::int32_t ids[8] = {};
    // The caller supplies room for eight ids and gets the same pointer back. The -1 in the seventh
    // place stays there; later ids do not move up.
    EXPECT_EQ(dm.LoadMonsterGroup(ids, 3), ids);
    EXPECT_EQ(Ints(ids, 8), (std::vector<std::int32_t>{100, 101, 102, 103, 104, 105, -1, 107}));
}

// Zero initialisation alone would not give an empty party, since 0 is a usable character id and
// slot index. The member count does stay 0, so tests that need one set it.
QXPartyData EmptyParty()
{
    QXPartyData party{};
    for (std::int32_t& nID : party.m_ActorID)
        nID = -1;
    for (std::int32_t& nMember : party.m_BtlActor)
        nMember = -1;
    for (std::int32_t& nItem : party.m_Item)
        nItem = -1;
    return party;
}

// Members move down in their old order, and anything that refers to a slot is renumbered to where
// its member went.
TEST(PartyData, CompactClosesTheGapsAndTheBattleOrderAndTheFieldPlayerFollow)
{
    struct Case {
        std::vector<std::int32_t> Members, Order, ExpectedMembers, ExpectedOrder;
        std::int32_t nPlayer, nExpectedPlayer;
    };
    // In the first case members 5, 7 and 2 move from slots 1, 3 and 6 to 0, 1 and 2, so order {1,
    // 3, 6, -1} becomes {0, 1, 2, -1} and player 6 becomes 2. In the fourth, -5 counts as empty
    // just as -1 does.
    const Case cases[] = {
        {{-1, 5, -1, 7, -1, -1, 2}, {1, 3, 6, -1}, {5, 7, 2, -1, -1, -1, -1}, {0, 1, 2, -1}, 6, 2},
        {{3, 4, 5, 6, 7, 8, 9}, {6, 0, -1, 2}, {3, 4, 5, 6, 7, 8, 9}, {6, 0, -1, 2}, 4, 4},
        {{-1, -1, -1, -1, -1, -1, 9}, {6, -1, -1, -1}, {9, -1, -1, -1, -1, -1, -1}, {0, -1, -1, -1}, 6, 0},
        {{1, -5, 2, -1, -1, -1, -1}, {2, 0, -1, -1}, {1, 2, -1, -1, -1, -1, -1}, {1, 0, -1, -1}, 2, 1},
        // Entries that name an empty slot name nobody, before and after: none names a member
        // moved into that slot, none names a member twice.
        {{0, -1, 20, -1, -1, -1, -1}, {0, 1, 2, -1}, {0, 20, -1, -1, -1, -1, -1}, {0, -1, 1, -1}, 0, 0},
        {{4, 9, -1, -1, -1, -1, -1}, {0, 5, -1, 1}, {4, 9, -1, -1, -1, -1, -1}, {0, -1, -1, 1}, 1, 1},
        // The first and the last slot empty and named: the first takes a member, the last none.
        {{-1, 5, 7, -1, -1, -1, -1}, {0, 1, 2, -1}, {5, 7, -1, -1, -1, -1, -1}, {-1, 0, 1, -1}, 1, 0},
        {{3, -1, 8, -1, -1, -1, -1}, {6, 2, -1, -1}, {3, 8, -1, -1, -1, -1, -1}, {-1, 1, -1, -1}, 2, 1},
    };
    for (const Case& c : cases) {
        QXPartyData party = EmptyParty();
        std::copy(c.Members.begin(), c.Members.end(), party.m_ActorID);
        std::copy(c.Order.begin(), c.Order.end(), party.m_BtlActor);
        // Set to 3 whatever the case holds, even seven members, to show that Compact leaves the
        // count alone.
        party.m_nActor = 3;
        party.m_FldPlayActor = c.nPlayer;
        party.Compact();
        EXPECT_EQ(Ints(party.m_ActorID, 7), c.ExpectedMembers);
        EXPECT_EQ(Ints(party.m_BtlActor, 4), c.ExpectedOrder);
        EXPECT_EQ(party.m_FldPlayActor, c.nExpectedPlayer);
        EXPECT_EQ(party.m_nActor, 3);
    }
}

TEST(PartyData, ItemSlots)
{
    QXPartyData party = EmptyParty();
    EXPECT_EQ(party.HasItem(12), 0);
    EXPECT_EQ(party.AddItem(12), 1);
    EXPECT_EQ(party.AddItem(13), 1);
    EXPECT_EQ(party.GetItem(0), 12);
    EXPECT_EQ(party.GetItem(1), 13);
    EXPECT_EQ(party.HasItem(13), 1);
    // Leaves a gap below the 13 in slot 1, so the next add shows whether the search starts from
    // the bottom.
    party.ClearItem(0);
    EXPECT_EQ(party.AddItem(14), 1);  // into the first empty slot
    EXPECT_EQ(party.GetItem(0), 14);
    // SetItem returns the slot it wrote, unlike AddItem, which returns 1 or 0.
    EXPECT_EQ(party.SetItem(1023, 15), 1023);
    EXPECT_EQ(party.GetItem(1023), 15);

    // Fills all slots with keys from 100 up, so that 16 is not among them and the failed add can
    // be told from a key already there.
    for (int i = 0; i < MAX_PARTY_ITEM; ++i)
        party.SetItem(i, 100 + i);
    EXPECT_EQ(party.AddItem(16), 0);
    EXPECT_EQ(party.HasItem(16), 0);
}

TEST(PartyData, SlotAndIndexPreconditions)
{
    QXPartyData party = EmptyParty();
    // FailedAssertion yields the text of the failed condition, so rewording an assertion in the
    // party code means changing it here too.
    const std::string slot = "a_nSlot >= 0 && a_nSlot < MAX_PARTY_ITEM";
    EXPECT_EQ(FailedAssertion([&] { party.SetItem(1024, 1); }), slot);
    EXPECT_EQ(FailedAssertion([&] { party.SetItem(-1, 1); }), slot);
    EXPECT_EQ(FailedAssertion([&] { party.ClearItem(1024); }), slot);
    EXPECT_EQ(FailedAssertion([&] { party.GetItem(-1); }), slot);
    // -1 marks an empty slot and so cannot be stored as a key; ClearItem is the way to empty one.
    EXPECT_EQ(FailedAssertion([&] { party.SetItem(0, -1); }), "a_Key != -1");
    EXPECT_EQ(FailedAssertion([&] { party.GetMember(-1); }), "a_nIndex >= 0");
    party.m_nActor = 2;
    // Equal to the count, the first index out of range: 2 < 2 fails.
    party.m_FldPlayActor = 2;
    EXPECT_EQ(FailedAssertion([&] { party.GetFieldPlayer(); }), "m_FldPlayActor >= 0 && m_FldPlayActor < m_nActor");
}

}  // namespace
