/*
 * Checks the six row tables of the data manager from file to lookup. The fixture writes known rows
 * through the datagen encoders, a manager loads them, and the tests read the counts, the rows and
 * the lookups. Each table goes through the same cycle: a load needs the table to be absent, a
 * lookup or a free needs it to be present, and either one out of turn fails an assertion. Bad row
 * counts and missing values instead end the process with a box. The last tests reach the same
 * loaders through a pack archive, the global functions and the library's exported names.
 */
#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "tests/support/AssertionText.h"
#include "tools/datagen/lib/Base/PackWriter.h"

#include <dlfcn.h>

#include <cstring>

namespace {

class GameTables : public DataTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the empty character file is then in place before a test
        // body makes its manager.
        DataTest::SetUp();
        WriteCharacters({});
    }

    template <size_t N>
    static std::array<std::int32_t, N> Words(std::int32_t a_nBase)
    {
        // Numbers run up from the base, so a checked value tells its place: Words<19>(100) gives
        // 100 to 118, and 118 can be word 18 alone.
        std::array<std::int32_t, N> words{};
        for (size_t i = 0; i < N; ++i)
            words[i] = a_nBase + static_cast<std::int32_t>(i);
        return words;
    }

    // Two rows of every table; the second of each repeats the first id with other values.
    void WriteAllTables()
    {
        // Id 5 stands in the first and the third row with different words, so a lookup that took
        // the later row would read 300 and up instead of 100 and up.
        Write(datagen::TARGET_FILE, 0,
              datagen::EncodeTargetTable({{5, Words<19>(100)}, {6, Words<19>(200)}, {5, Words<19>(300)}}));
        datagen::AbilityRow ability;
        ability.nID = 7;
        // 64 characters take the whole width of the name field and leave no room for a closing
        // zero.
        ability.strName = std::string(64, 'A');
        ability.nTarget = 5;
        ability.Data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        ability.nApocalypseAbility = 9;
        ability.strText = "strikes twice";
        // The second row differs from the first in its id and its text; the text is 256 characters
        // long and fills its field as well.
        datagen::AbilityRow ability2 = ability;
        ability2.nID = 8;
        ability2.strText = std::string(256, 'T');
        Write(datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable({ability, ability2}));
        // The first item has texts of 100 characters, the second has short ones, so both a full
        // and a partly filled field are read.
        datagen::ItemRow item{11, std::string(100, 'I'), Words<15>(40), std::string(100, 'J')};
        datagen::ItemRow item2{12, "Charm", Words<15>(60), "short"};
        Write(datagen::ITEM_FILE, 0, datagen::EncodeItemTable({item, item2}));
        // The value file has number 1 where the other tables have 0. Key 29 comes twice, first
        // with 2 and then with 9.
        Write(datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{29, 2}, {42, 125}, {29, 9}}));
        Write(datagen::SINGI_FILE, 0, datagen::EncodeSingiTable({{13, std::string(100, 'S'), Words<15>(80)}}));
        Write(datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable({{14, Words<19>(500)}, {15, Words<19>(600)}}));
    }

    void LoadAll(QXDataManager& a_DM)
    {
        // ZDLQ_0 to ZDLQ_3 load the targeting, ability, item and value tables, in that order. None
        // of the six tables may be loaded yet, or its loader fails an assertion.
        a_DM.ZDLQ_0();
        a_DM.ZDLQ_1();
        a_DM.ZDLQ_2();
        a_DM.ZDLQ_3();
        a_DM.LoadSingiTable();
        a_DM.LoadParticleTable();
    }
};

TEST_F(GameTables, EachLoaderReadsItsRowsAndLookupsTakeTheFirstMatch)
{
    WriteAllTables();
    QXDataManager& dm = MakeManager();
    LoadAll(dm);

    // The count is of rows, not of different ids: the repeated id 5 is counted twice.
    EXPECT_EQ(dm.m_nTarget, 3);
    ASSERT_NE(dm.FindTarget(6), nullptr);
    EXPECT_EQ(dm.FindTarget(6)->nWord[0], 200);
    // 118 is 100 + 18, the last word of the first row with id 5; the later row would give 318.
    EXPECT_EQ(dm.FindTarget(5)->nWord[18], 118);
    EXPECT_EQ(dm.FindTarget(4), nullptr);

    EXPECT_EQ(dm.m_nAbility, 2);
    const QXAbilityData* pAbility = dm.FindAbility(7);
    ASSERT_NE(pAbility, nullptr);
    // The name fills its field without an end: bounded by the width, it reads whole.
    EXPECT_EQ(std::string(pAbility->szName, strnlen(pAbility->szName, QX_ABILITY_NAME_SIZE)), std::string(64, 'A'));
    EXPECT_EQ(pAbility->nTarget, 5);
    EXPECT_EQ(pAbility->byData[0], 1);
    EXPECT_EQ(pAbility->byData[11], 12);
    EXPECT_EQ(pAbility->ApocalypseAbility, 9);
    // This text is shorter than its field, so it can be compared as an ended string; the one of
    // ability 8 fills its field and must be read by width.
    EXPECT_STREQ(pAbility->szText, "strikes twice");
    EXPECT_EQ(std::string(dm.FindAbility(8)->szText, QX_ABILITY_TEXT_SIZE), std::string(256, 'T'));

    EXPECT_EQ(dm.m_nItem, 2);
    const QXItemData* pItem = dm.FindItem(11);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(std::string(pItem->szName), std::string(100, 'I'));  // ended by the row's 101st byte
    EXPECT_EQ(pItem->nWord[0], 40);
    EXPECT_EQ(pItem->nWord[14], 54);
    EXPECT_EQ(std::string(pItem->szText), std::string(100, 'J'));
    EXPECT_STREQ(dm.FindItem(12)->szName, "Charm");
    EXPECT_STREQ(dm.FindItem(12)->szText, "short");

    EXPECT_EQ(dm.m_nValue, 3);
    EXPECT_EQ(dm.GetValue(42), 125);
    EXPECT_EQ(dm.GetValue(29), 2);  // the first of two rows with the key

    EXPECT_EQ(dm.m_nSingi, 1);
    const QXSingiData* pSingi = dm.FindSingi(13);
    ASSERT_NE(pSingi, nullptr);
    EXPECT_EQ(std::string(pSingi->szName), std::string(100, 'S'));
    // The words run up from 80, so 93 shows that the constant picks word 13.
    EXPECT_EQ(pSingi->nWord[SINGI_WORD_SOKSUNG], 93);

    EXPECT_EQ(dm.m_nParticle, 2);
    EXPECT_EQ(dm.FindParticle(15)->nWord[3], 603);
    EXPECT_EQ(dm.FindParticle(16), nullptr);
}

// A free must clear the pointer as well as the count, because the next load asserts that the
// pointer is NULL.
TEST_F(GameTables, FreeingEmptiesEachTable)
{
    WriteAllTables();
    QXDataManager& dm = MakeManager();
    LoadAll(dm);
    dm.FreeValueTable();
    dm.FreeItemTable();
    dm.FreeAbilityTable();
    dm.FreeTargetTable();
    dm.FreeParticleTable();
    dm.FreeSingiTable();
    EXPECT_EQ(dm.m_pTarget, nullptr);
    EXPECT_EQ(dm.m_nTarget, 0);
    EXPECT_EQ(dm.m_pAbility, nullptr);
    EXPECT_EQ(dm.m_nAbility, 0);
    EXPECT_EQ(dm.m_pItem, nullptr);
    EXPECT_EQ(dm.m_nItem, 0);
    EXPECT_EQ(dm.m_pValue, nullptr);
    EXPECT_EQ(dm.m_nValue, 0);
    EXPECT_EQ(dm.m_pSingi, nullptr);
    EXPECT_EQ(dm.m_nSingi, 0);
    EXPECT_EQ(dm.m_pParticle, nullptr);
    EXPECT_EQ(dm.m_nParticle, 0);
    // And they load again, as at each start of the title.
    LoadAll(dm);
    // Three rows again, not six: the second load starts from an empty table.
    EXPECT_EQ(dm.m_nTarget, 3);
}

// Member pointers let one loop take all six tables through the same steps. The texts are the
// asserted conditions word for word, so renaming a member of the manager means changing them here
// too.
struct TableCase {
    const char* szName;
    void (QXDataManager::*pLoad)();
    void (QXDataManager::*pFree)();
    const char* szLoaded;    // the assertion of a second load
    const char* szUnloaded;  // the assertion of a free or lookup without a table
};

const TableCase kTables[] = {
    {"targeting", &QXDataManager::ZDLQ_0, &QXDataManager::FreeTargetTable, "m_pTarget == NULL", "m_pTarget != NULL"},
    {"ability", &QXDataManager::ZDLQ_1, &QXDataManager::FreeAbilityTable, "m_pAbility == NULL", "m_pAbility != NULL"},
    {"item", &QXDataManager::ZDLQ_2, &QXDataManager::FreeItemTable, "m_pItem == NULL", "m_pItem != NULL"},
    {"value", &QXDataManager::ZDLQ_3, &QXDataManager::FreeValueTable, "m_pValue == NULL", "m_pValue != NULL"},
    {"Singi", &QXDataManager::LoadSingiTable, &QXDataManager::FreeSingiTable, "m_pSingi == NULL", "m_pSingi != NULL"},
    {"effect-object", &QXDataManager::LoadParticleTable, &QXDataManager::FreeParticleTable, "m_pParticle == NULL",
     "m_pParticle != NULL"},
};

TEST_F(GameTables, SecondLoadAndFreeWithoutTableFailTheirAssertions)
{
    WriteAllTables();
    QXDataManager& dm = MakeManager();
    // The steps depend on their order: free without a table, load, load again, free. The closing
    // free leaves the manager without that table, as it was before the round.
    for (const TableCase& c : kTables) {
        EXPECT_EQ(FailedAssertion([&] { (dm.*c.pFree)(); }), c.szUnloaded) << c.szName;
        (dm.*c.pLoad)();
        // The refused load must leave the first table standing, since the free after it needs one.
        EXPECT_EQ(FailedAssertion([&] { (dm.*c.pLoad)(); }), c.szLoaded) << c.szName;
        (dm.*c.pFree)();
    }
}

// No table file is written or loaded here, and the id 0 does not matter: the check for the table
// comes before any search.
TEST_F(GameTables, LookupWithoutTableFailsItsAssertion)
{
    QXDataManager& dm = MakeManager();
    EXPECT_EQ(FailedAssertion([&] { dm.FindTarget(0); }), "m_pTarget != NULL");
    EXPECT_EQ(FailedAssertion([&] { dm.FindAbility(0); }), "m_pAbility != NULL");
    EXPECT_EQ(FailedAssertion([&] { dm.FindItem(0); }), "m_pItem != NULL");
    EXPECT_EQ(FailedAssertion([&] { dm.GetValue(0); }), "m_pValue != NULL");
    EXPECT_EQ(FailedAssertion([&] { dm.FindSingi(0); }), "m_pSingi != NULL");
    EXPECT_EQ(FailedAssertion([&] { dm.FindParticle(0); }), "m_pParticle != NULL");
}

TEST_F(GameTables, TableWithoutRowsIsARowCountErrorNamingTheFile)
{
    // Fault mended: a row count of 0 or less was an assertion, not the file's own error.
    struct Case {
        const char* szFormat;
        int nNumber;
        void (QXDataManager::*pLoad)();
        // The encoder gets the row count to write into the file, whatever number of rows it is
        // given. Lambdas without captures convert to this plain function pointer.
        std::vector<std::uint8_t> (*pEncode)(std::int32_t);
        const char* szName;  // as the box shows it
    };
    const Case cases[] = {
        {datagen::TARGET_FILE, 0, &QXDataManager::ZDLQ_0,
         [](std::int32_t n) { return datagen::EncodeTargetTable({}, n); }, "Att.0000.Att"},
        {datagen::ABILITY_FILE, 0, &QXDataManager::ZDLQ_1,
         [](std::int32_t n) { return datagen::EncodeAbilityTable({}, n); }, "Abi.0000.Abi"},
        {datagen::ITEM_FILE, 0, &QXDataManager::ZDLQ_2, [](std::int32_t n) { return datagen::EncodeItemTable({}, n); },
         "Itm.0000.Itm"},
        {datagen::VALUE_FILE, 1, &QXDataManager::ZDLQ_3,
         [](std::int32_t n) {
             // This file holds one real row, so the refusal has to come from the written count and
             // not from a lack of data.
             return datagen::EncodeValueTable({{1, 1}}, n);
         },
         "ValueData.0001.Val"},
        {datagen::SINGI_FILE, 0, &QXDataManager::LoadSingiTable,
         [](std::int32_t n) { return datagen::EncodeSingiTable({}, n); }, "Sgi.0000.sgi"},
        {datagen::PARTICLE_FILE, 0, &QXDataManager::LoadParticleTable,
         [](std::int32_t n) { return datagen::EncodeParticleTable({}, n); }, "EfObs.0000.efo"},
    };
    QXDataManager& dm = MakeManager();
    for (const Case& c : cases) {
        // Zero is the edge of the refused range and -3 stands for the negative counts.
        for (const std::int32_t nRow : {0, -3}) {
            SCOPED_TRACE(std::string(c.szName) + " with " + std::to_string(nRow) + " rows");
            Write(c.szFormat, c.nNumber, c.pEncode(nRow));
            // The exit happens in a child process. The manager in this process therefore stays
            // without a table, and the next case can use it again.
            EXPECT_EXIT((dm.*c.pLoad)(), testing::ExitedWithCode(1),
                        CriticalBox("\\[" + std::string(c.szName) + "\\] Row Count Error"));
        }
    }
}

// The Find lookups answer an unknown id with nullptr; GetValue ends the process instead. Key 30 is
// in none of the rows, whose keys are 29 and 42.
TEST_F(GameTables, MissingValueIsCritical)
{
    WriteAllTables();
    QXDataManager& dm = MakeManager();
    dm.ZDLQ_3();
    EXPECT_EXIT(dm.GetValue(30), testing::ExitedWithCode(1), CriticalBox("Value not found \\[ 30 \\]\n"));
}

TEST_F(GameTables, TableInAPackArchiveLoads)
{
    // The shipped game keeps its folders packed; a member's end is its own, not the data file's.
    datagen::WritePack(Root(), "ValueData", "Val.dat",
                       {{"0001.Val", datagen::EncodeValueTable({{35, 3}, {36, 4}})},
                        {"0002.Val", datagen::EncodeValueTable({{37, 5}})}});
    QXDataManager& dm = MakeManager();
    dm.ZDLQ_3();
    // Two rows, not three: the read stops at the end of member 0001 and takes nothing from 0002
    // behind it.
    EXPECT_EQ(dm.m_nValue, 2);
    EXPECT_EQ(dm.GetValue(36), 4);
}

// The global loaders take no argument, so the manager must be made first, and the counts show that
// they reached this one.
TEST_F(GameTables, GlobalLoadersApplyToTheDataManager)
{
    WriteAllTables();
    QXDataManager& dm = MakeManager();
    LoadTargetTable();
    LoadAbilityTable();
    LoadItemTable();
    LoadValueTable();
    EXPECT_EQ(dm.m_nTarget, 3);
    EXPECT_EQ(dm.m_nAbility, 2);
    EXPECT_EQ(dm.m_nItem, 2);
    EXPECT_EQ(dm.m_nValue, 3);
}

TEST_F(GameTables, GameLibraryExportsTheLoadersUnderTheirPlainNames)
{
    WriteAllTables();
    QXDataManager& dm = MakeManager();
    // RTLD_NOLOAD gives a handle only if the library is already in the process. The exports called
    // below are thus those of the loaded copy, not of one brought in by this test.
    void* hLibrary = dlopen(QXALPHA_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(hLibrary, nullptr) << dlerror();
    using Loader = void (*)(QXDataManager*);
    const char* names[] = {"ZDLQ_0", "ZDLQ_1", "ZDLQ_2", "ZDLQ_3"};
    for (const char* szName : names) {
        // dlsym looks for the exact symbol, so an export with a mangled C++ name would not be
        // found. The manager is passed as an ordinary first argument.
        auto pLoad = reinterpret_cast<Loader>(dlsym(hLibrary, szName));
        // A missing symbol has to stop the test here, before the call through the pointer.
        ASSERT_NE(pLoad, nullptr) << szName;
        pLoad(&dm);
    }
    // This gives back the reference taken by dlopen.
    dlclose(hLibrary);
    EXPECT_EQ(dm.m_nTarget, 3);
    EXPECT_EQ(dm.m_nAbility, 2);
    EXPECT_EQ(dm.m_nItem, 2);
    EXPECT_EQ(dm.m_nValue, 3);
}

}  // namespace
