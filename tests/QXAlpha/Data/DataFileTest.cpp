// Every data file is untrusted: missing, short and overlong-count files end in a critical error
// that names the file, never in a crash or an allocation the file cannot fill.
#include "tests/QXAlpha/Data/DataTestSupport.h"

#include "QXAlpha/Data/QXFrameData.h"
#include "QXAlpha/Data/QXWinDiData.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"

#include <functional>

namespace {

// Feeds damaged data files to the loaders of QXDataManager, QXFrameData and QXWinDiData and checks
// how each load ends. Two tables drive the refusals: one pairs a loader with the name of a file
// that is not there, the other pairs it with a file whose header promises rows the file lacks. The
// tests run a refused load inside EXPECT_EXIT, which expects exit code 1 and the error box's text.
// The fixture writes an empty character file first, because constructing QXDataManager already
// reads character file 0. The last test needs neither fixture nor files: it pins the encoders'
// sizes, on which the damaged files are built.
class DataFiles : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        WriteCharacters({});
    }
};

struct Loader {
    const char* szFile;  // as the message names it, a regular expression
    // Must open the very file that szFile names, since the test matches the message against that
    // name.
    std::function<void(QXDataManager&)> Load;
};

// The last two entries ignore the manager: screen definitions and colour tables are loaded by
// objects of their own.
const Loader kLoaders[] = {
    {"CharData.0003.cha", [](QXDataManager& a_DM) { a_DM.LoadCharData(3); }},
    {"AmdData.0004.amd", [](QXDataManager& a_DM) { a_DM.LoadModelTable(4); }},
    {"Pat.0000.pat", [](QXDataManager& a_DM) { a_DM.LoadParty(); }},
    {"Pat.0005.pat", [](QXDataManager& a_DM) { a_DM.LoadPartyById(5); }},
    {"Mon.0006.mon",
     [](QXDataManager& a_DM) {
         // Only a place for the loader to write to; the load is expected to exit, so the ids are
         // not read.
         std::int32_t ids[8];
         a_DM.LoadMonsterGroup(ids, 6);
     }},
    {"Att.0000.Att", [](QXDataManager& a_DM) { a_DM.ZDLQ_0(); }},
    {"Abi.0000.Abi", [](QXDataManager& a_DM) { a_DM.ZDLQ_1(); }},
    {"Itm.0000.Itm", [](QXDataManager& a_DM) { a_DM.ZDLQ_2(); }},
    {"ValueData.0001.Val", [](QXDataManager& a_DM) { a_DM.ZDLQ_3(); }},
    {"Sgi.0000.sgi", [](QXDataManager& a_DM) { a_DM.LoadSingiTable(); }},
    {"EfObs.0000.efo", [](QXDataManager& a_DM) { a_DM.LoadParticleTable(); }},
    {"FrameData.0007.fdi", [](QXDataManager&) { QXFrameData().Load(7); }},
    {"WinDiData.0008.wdi", [](QXDataManager&) { QXWinDiData().Load(8); }},
};

TEST_F(DataFiles, MissingFileIsTheOpenErrorWithItsName)
{
    QXDataManager& dm = MakeManager();
    for (const Loader& loader : kLoaders) {
        // The death test runs the load in a child process, so the exit ends neither the loop nor
        // the test, and the one manager serves every entry.
        EXPECT_EXIT(loader.Load(dm), testing::ExitedWithCode(1),
                    CriticalBox(std::string("\\[") + loader.szFile + "\\] Fiile Open Error\n"))
            << loader.szFile;
    }
}

TEST_F(DataFiles, MissingCharacterFileEndsTheConstruction)
{
    // SetUp has just written this file, so it has to be removed for the constructor to find
    // nothing.
    std::filesystem::remove(datagen::DataFilePath(Root(), datagen::CHAR_DATA_FILE, 0));
    EXPECT_EXIT(QXDataManager(), testing::ExitedWithCode(1), CriticalBox("\\[CharData.0000.cha\\] Fiile Open Error"));
}

// A file whose row count is more than its rows: each is refused before anything is allocated.
struct CountCase {
    // Format and number choose the file that Bytes is written to, and must match the one Load
    // opens; otherwise the load would fail on a missing file instead of on the count.
    const char* szFormat;
    int nNumber;
    std::vector<std::uint8_t> Bytes;
    const char* szMessage;
    std::function<void(QXDataManager&)> Load;
};

// The encoders' second argument replaces the row count in the header while the rows stay as given.
// The counts cover one row too many (3 over two records), a negative one, and products that look
// small once cut to 32 bits: 0x20000000 rows of 8 bytes and 0x40000000 rows of 80 bytes both wrap
// to 0, so a check on a 32-bit product would let them through.
std::vector<CountCase> OverlongCounts()
{
    const std::int32_t kHuge = 0x7FFFFFFF;  // rows x size overflows 32 bits for every table
    return {
        {datagen::CHAR_DATA_FILE, 1, datagen::EncodeCharacterFile({TestCharacter(1)}, kHuge),
         "\\[CharData.0001.cha\\] Row Count Error \\(2147483647 rows of 267 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.LoadCharData(1); }},
        {datagen::CHAR_DATA_FILE, 2, datagen::EncodeCharacterFile({TestCharacter(1), TestCharacter(2)}, 3),
         "\\[CharData.0002.cha\\] Row Count Error \\(3 rows of 267 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.LoadCharData(2); }},
        {datagen::CHAR_DATA_FILE, 3, datagen::EncodeCharacterFile({TestCharacter(1)}, -1),
         "\\[CharData.0003.cha\\] Row Count Error \\(-1 rows of 267 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.LoadCharData(3); }},
        {datagen::MODEL_TABLE_FILE, 4, datagen::EncodeModelTable({{1, 2}}, 0x20000000),
         "\\[AmdData.0004.amd\\] Row Count Error \\(536870912 rows of 8 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.LoadModelTable(4); }},
        {datagen::TARGET_FILE, 0, datagen::EncodeTargetTable({{}}, kHuge),
         "\\[Att.0000.Att\\] Row Count Error \\(2147483647 rows of 80 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.ZDLQ_0(); }},
        {datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable({{}, {}}, 3),
         "\\[Abi.0000.Abi\\] Row Count Error \\(3 rows of 344 bytes\\)", [](QXDataManager& a_DM) { a_DM.ZDLQ_1(); }},
        {datagen::ITEM_FILE, 0, datagen::EncodeItemTable({{}}, 0x1000000),
         "\\[Itm.0000.Itm\\] Row Count Error \\(16777216 rows of 264 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.ZDLQ_2(); }},
        {datagen::VALUE_FILE, 1, datagen::EncodeValueTable({{1, 1}}, 2),
         "\\[ValueData.0001.Val\\] Row Count Error \\(2 rows of 8 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.ZDLQ_3(); }},
        {datagen::SINGI_FILE, 0, datagen::EncodeSingiTable({}, 1),
         "\\[Sgi.0000.sgi\\] Row Count Error \\(1 rows of 164 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.LoadSingiTable(); }},
        {datagen::PARTICLE_FILE, 0, datagen::EncodeParticleTable({{}}, 0x40000000),
         "\\[EfObs.0000.efo\\] Row Count Error \\(1073741824 rows of 80 bytes\\)",
         [](QXDataManager& a_DM) { a_DM.LoadParticleTable(); }},
    };
}

TEST_F(DataFiles, RowCountBeyondTheFileIsCritical)
{
    // Fault mended: the count drove rows x size allocations and reads without a bound.
    QXDataManager& dm = MakeManager();
    for (const CountCase& c : OverlongCounts()) {
        // Written after the manager is built; the character cases use numbers 1 to 3, which leaves
        // file 0 from SetUp alone.
        Write(c.szFormat, c.nNumber, c.Bytes);
        EXPECT_EXIT(c.Load(dm), testing::ExitedWithCode(1), CriticalBox(c.szMessage)) << c.szMessage;
    }
}

TEST_F(DataFiles, RowCountThatFitsTheFileExactlyLoads)
{
    // Two rows of 8 bytes after the 8-byte header make 24 bytes, the least that a count of 2
    // accepts.
    std::vector<std::uint8_t> bytes = datagen::EncodeValueTable({{1, 10}, {2, 20}});
    Write(datagen::VALUE_FILE, 1, bytes);
    QXDataManager& dm = MakeManager();
    dm.ZDLQ_3();
    EXPECT_EQ(dm.m_nValue, 2);
    // Bytes after the rows are not the loader's business.
    dm.FreeValueTable();
    // One stray byte makes the file 25 bytes long, so a check for an exact length would wrongly
    // refuse it.
    bytes.push_back(0);
    Write(datagen::VALUE_FILE, 1, bytes);
    dm.ZDLQ_3();
    EXPECT_EQ(dm.GetValue(2), 20);
}

// The first member is 16 bytes long, an 8-byte header and one row, but its count of 4 asks for 40.
// The second member adds 32 bytes, so a bound taken from the whole data file would pass and rows
// would be read out of the neighbour.
TEST_F(DataFiles, RowCountReachingIntoTheNextPackMemberIsCritical)
{
    // The count fits the pack's data file but not the member: the member's end is the file's end.
    datagen::WritePack(Root(), "ValueData", "Val.dat",
                       {{"0001.Val", datagen::EncodeValueTable({{35, 3}}, 4)},
                        {"0002.Val", datagen::EncodeValueTable({{37, 5}, {38, 6}, {39, 7}})}});
    QXDataManager& dm = MakeManager();
    EXPECT_EXIT(dm.ZDLQ_3(), testing::ExitedWithCode(1),
                CriticalBox("\\[ValueData.0001.Val\\] Row Count Error \\(4 rows of 8 bytes\\)"));
}

TEST_F(DataFiles, ShortFixedSizeFilesAreCritical)
{
    std::vector<std::uint8_t> party = datagen::EncodePartyFile({});
    // One byte short of the 96 that a party file holds, the narrowest miss.
    party.resize(95);
    Write(datagen::PARTY_FILE, 0, party);
    std::vector<std::uint8_t> group = datagen::EncodeMonsterGroup({});
    group.resize(12);
    Write(datagen::MONSTER_GROUP_FILE, 1, group);
    // These five bytes end inside the 8-byte header, so the expected message is the read error and
    // not the row count error.
    Write(datagen::TARGET_FILE, 0, {1, 0, 0, 0, 0});  // a header cut short
    QXDataManager& dm = MakeManager();
    EXPECT_EXIT(dm.LoadParty(), testing::ExitedWithCode(1), CriticalBox("\\[Pat.0000.pat\\] File Read Error"));
    std::int32_t ids[8];
    EXPECT_EXIT(dm.LoadMonsterGroup(ids, 1), testing::ExitedWithCode(1),
                CriticalBox("\\[Mon.0001.mon\\] File Read Error"));
    EXPECT_EXIT(dm.ZDLQ_0(), testing::ExitedWithCode(1), CriticalBox("\\[Att.0000.Att\\] File Read Error"));
}

TEST(DataWriters, RecordsHaveTheirStoredSizes)
{
    struct Case {
        const char* szName;
        size_t nSize;
        size_t nExpected;
    };
    // Table sizes are written as header plus rows times row size, so a changed record shows which
    // part moved. The row sizes are the ones the row count messages quote, such as 267 for a
    // character and 344 for an ability.
    const Case cases[] = {
        {"character file", datagen::EncodeCharacterFile({{}, {}}).size(), 8 + 2 * 267},
        {"save block", datagen::EncodeSaveCharacters(std::vector<datagen::Character>(8)).size(), 2252},
        {"model table", datagen::EncodeModelTable({{1, 2}}).size(), 16},
        {"party", datagen::EncodePartyFile({}).size(), 96},
        {"enemy group", datagen::EncodeMonsterGroup({}).size(), 44},
        {"targeting", datagen::EncodeTargetTable({{}}).size(), 8 + 80},
        {"ability", datagen::EncodeAbilityTable({{}}).size(), 8 + 344},
        {"item", datagen::EncodeItemTable({{}}).size(), 8 + 264},
        {"value", datagen::EncodeValueTable({{}}).size(), 8 + 8},
        {"Singi", datagen::EncodeSingiTable({{}}).size(), 8 + 164},
        {"effect object", datagen::EncodeParticleTable({{}}).size(), 8 + 80},
        {"screen definition", datagen::EncodeFrameData({}).size(), 787},
        {"colour table", datagen::EncodeWinDiData({}).size(), 44},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.nSize, c.nExpected) << c.szName;
}

}  // namespace
