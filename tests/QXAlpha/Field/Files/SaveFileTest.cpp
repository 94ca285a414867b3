#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "orvel/Files/ORVFile.h"
#include "tests/QXAlpha/Field/Files/FieldFileTestSupport.h"
#include "tests/support/AssertionText.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tests/support/RegistryStoreTest.h"
#include "tests/support/StraySaveFolder.h"
#include "tools/datagen/lib/Base/DataGen.h"
#include "tools/datagen/lib/Field/SaveWriter.h"
#include "tools/datagen/lib/Field/FieldWriter.h"
#include "tools/datagen/lib/Field/WalkWriter.h"
#include "tools/datagen/lib/Media/BgrWriter.h"
#include "tools/datagen/lib/Tables/PartyWriter.h"
#include "tools/datagen/lib/Tables/ScreenWriter.h"
#include "tools/datagen/lib/Tables/TableWriter.h"

#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>

namespace {

// The field of the save a load of the slot takes, read as the slot lists read it.
std::int32_t FieldForLoad(std::int32_t a_nSlot)
{
    return QXSaveFile::ForLoad(a_nSlot, QXSaveFile::ReadSlot(a_nSlot))->Game.FieldID;
}

constexpr std::int32_t kSlot = 3;
constexpr std::int32_t kField = 651;
constexpr std::int32_t kOtherField = 700;
constexpr std::int32_t kSwitches = 2000;

// A party character whose every stored field differs from the others'.
datagen::Character PartyCharacter(std::int32_t a_nID)
{
    datagen::Character chr;
    chr.nID = a_nID;
    chr.strName = "Member" + std::to_string(a_nID);
    chr.nMaxTP = 40 + a_nID;
    chr.nHPBase = 120 + a_nID;
    chr.nStr = 20 + a_nID;
    chr.nDex = 60 + a_nID;
    chr.Word = {1, 2, 3, 4, 5, static_cast<std::int16_t>(a_nID)};
    chr.BodyType = {static_cast<std::int16_t>(1 + a_nID % 7), 0, 2, 0, 0};
    chr.RunelElement = {static_cast<std::int16_t>(a_nID), 1, 2, 3, 4, 5, 6};
    chr.RunelStone = {static_cast<std::int16_t>(a_nID + 10), 0, 0, 0, 0, 0, 9};
    chr.Ability = {a_nID, -1, -1, -1, -1, -1, -1, -1, -1, 77};
    chr.Equip = {a_nID + 100, -1, 5, -1};
    return chr;
}

// The game a field would save: every block with values of its own.
QXSaveGame TestGame()
{
    QXSaveGame game;
    std::memcpy(game.Name, "Old Town Square 12", QX_FLD_NAME_SIZE);
    game.FieldID = kField;
    QXPartyData& party = game.Party;
    party.m_PlayTime = 11111111;
    party.m_nActor = 3;
    const std::int32_t members[7] = {0, 3, 20, -1, -1, -1, -1};
    std::memcpy(party.m_ActorID, members, sizeof(members));
    party.m_FldPlayActor = 1;
    const std::int32_t order[4] = {1, 0, -1, 2};
    std::memcpy(party.m_BtlActor, order, sizeof(order));
    party.m_Reserved = 55;
    for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        party.m_RunelPool[i] = 70 + i;
    for (int i = 0; i < MAX_PARTY_ITEM; ++i)
        party.m_Item[i] = i < 3 ? 300 + i : -1;
    party.m_Item[MAX_PARTY_ITEM - 1] = 999;
    for (std::int32_t i = 0; i < kSwitches; ++i) {
        game.LocalSwitch.push_back(3 * i + 1);
        game.GlobalSwitch.push_back(-i);
    }
    game.Location = {12.5f, -40, 3};
    game.Direction = {0.6f, -0.8f, 0};
    return game;
}

// The same game in the writer's terms, with the characters as the data manager holds them.
datagen::SaveDesc DescOf(const QXSaveGame& a_rGame)
{
    datagen::SaveDesc desc;
    desc.strName = std::string(a_rGame.Name, QX_FLD_NAME_SIZE);
    desc.nFieldID = a_rGame.FieldID;
    const QXPartyData& party = a_rGame.Party;
    desc.nPlayTime = static_cast<std::uint32_t>(party.m_PlayTime);
    desc.nActor = party.m_nActor;
    std::copy(std::begin(party.m_ActorID), std::end(party.m_ActorID), desc.ActorID.begin());
    desc.nFldPlayActor = party.m_FldPlayActor;
    std::copy(std::begin(party.m_BtlActor), std::end(party.m_BtlActor), desc.BtlActor.begin());
    desc.nReserved = party.m_Reserved;
    std::copy(std::begin(party.m_RunelPool), std::end(party.m_RunelPool), desc.RunelPool.begin());
    desc.Items.assign(std::begin(party.m_Item), std::end(party.m_Item));
    desc.LocalSwitch = a_rGame.LocalSwitch;
    desc.GlobalSwitch = a_rGame.GlobalSwitch;
    desc.Location = {a_rGame.Location.x, a_rGame.Location.y, a_rGame.Location.z};
    desc.Direction = {a_rGame.Direction.x, a_rGame.Direction.y, a_rGame.Direction.z};
    for (std::int32_t nID : QX_SAVE_CHARACTER_IDS)
        desc.Characters.push_back(PartyCharacter(nID));
    return desc;
}

void ExpectSameGame(const QXSaveGame& a_rActual, const QXSaveGame& a_rExpected)
{
    EXPECT_EQ(std::string(a_rActual.Name, QX_FLD_NAME_SIZE), std::string(a_rExpected.Name, QX_FLD_NAME_SIZE));
    EXPECT_EQ(a_rActual.FieldID, a_rExpected.FieldID);
    EXPECT_EQ(a_rActual.Party.m_PlayTime, a_rExpected.Party.m_PlayTime);
    EXPECT_EQ(a_rActual.Party.m_FldPlayActor, a_rExpected.Party.m_FldPlayActor);
    EXPECT_EQ(a_rActual.Party.m_Item[MAX_PARTY_ITEM - 1], a_rExpected.Party.m_Item[MAX_PARTY_ITEM - 1]);
    EXPECT_EQ(std::memcmp(&a_rActual.Party, &a_rExpected.Party, sizeof(QXPartyData)), 0);
    EXPECT_EQ(a_rActual.LocalSwitch, a_rExpected.LocalSwitch);
    EXPECT_EQ(a_rActual.GlobalSwitch, a_rExpected.GlobalSwitch);
    for (const auto& [pActual, pExpected] : {std::pair{&a_rActual.Location, &a_rExpected.Location},
                                             std::pair{&a_rActual.Direction, &a_rExpected.Direction}}) {
        EXPECT_EQ(pActual->x, pExpected->x);
        EXPECT_EQ(pActual->y, pExpected->y);
        EXPECT_EQ(pActual->z, pExpected->z);
    }
}

std::string SavedFile(std::int32_t a_nSlot)
{
    return QXSaveFile::GetPath(a_nSlot);
}

// The names in the saves' folder that are neither a slot's file nor named in a_Known.
std::vector<std::string> OtherFiles(const std::vector<std::string>& a_Known = {})
{
    std::vector<std::string> names;
    const std::filesystem::path folder = std::filesystem::path(SavedFile(0)).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string strName = entry.path().filename().string();
        bool bSlot = false;
        for (std::int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot)
            bSlot = bSlot || entry.path() == SavedFile(nSlot);
        if (!bSlot && std::find(a_Known.begin(), a_Known.end(), strName) == a_Known.end())
            names.push_back(strName);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void WriteBytes(const std::string& a_strPath, const std::vector<std::uint8_t>& a_Bytes)
{
    std::filesystem::create_directories(std::filesystem::path(a_strPath).parent_path());
    std::ofstream file(a_strPath, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(a_Bytes.data()), static_cast<std::streamsize>(a_Bytes.size()));
}

// Saves go to the test's own settings folder; the data manager holds the eight party characters
// read from a character file in the work root, and the work root what a save names: the fields
// the saves are made in, and what the characters name (their abilities and the targeting row, their
// items, the screen of their faces, their footstep files).
class SaveFile : public RegistryStoreTest {
protected:
    void SetUp() override
    {
        RegistryStoreTest::SetUp();
        ORVSetRoots("", m_Work.Path().c_str());
        std::vector<datagen::Character> characters;
        std::vector<datagen::AbilityRow> abilities(1);
        std::vector<datagen::ItemRow> items(1);
        abilities.back().nID = 77;
        items.back().nID = 5;
        for (std::int32_t nID : {20, 6, 5, 4, 3, 2, 1, 0, 40}) {
            characters.push_back(PartyCharacter(nID));
            abilities.emplace_back().nID = nID;
            items.emplace_back().nID = nID + 100;
        }
        const std::filesystem::path& root = m_Work.Path();
        datagen::WriteDataFile(root, datagen::CHAR_DATA_FILE, 0, datagen::EncodeCharacterFile(characters));
        datagen::WriteDataFile(root, datagen::TARGET_FILE, 0, datagen::EncodeTargetTable({{}}));
        datagen::WriteDataFile(root, datagen::ABILITY_FILE, 0, datagen::EncodeAbilityTable(abilities));
        datagen::WriteDataFile(root, datagen::ITEM_FILE, 0, datagen::EncodeItemTable(items));
        // Face 0: the screen of the status screen's face and the talk box's picture.
        datagen::WriteDataFile(root, datagen::FRAME_DATA_FILE, 0, datagen::EncodeFrameData({}));
        datagen::WriteDataFile(root, datagen::BGR_FILE, 0, datagen::EncodeBgr({}, datagen::BGR_TYPE_BMP, {}));
        for (const int nWalk : {3, 4})
            datagen::WriteDataFile(root, datagen::WALK_FILE, nWalk, datagen::EncodeWalkFile({}));
        for (const int nField : {kField, kOtherField})
            datagen::WriteDataFile(root, datagen::FIELD_FILE, nField, datagen::EncodeField({}));
        m_pDM = std::make_unique<QXDataManager>();
        g_pDM = m_pDM.get();
        m_pDM->ZDLQ_0();
        m_pDM->ZDLQ_1();
        m_pDM->ZDLQ_2();
        // The stones as the game has them after playing: a save keeps them.
        for (std::int32_t nID : QX_SAVE_CHARACTER_IDS) {
            const datagen::Character chr = PartyCharacter(nID);
            std::copy(chr.RunelStone.begin(), chr.RunelStone.end(), m_pDM->FindCharacter(nID)->m_RunelStone);
        }
    }

    void TearDown() override
    {
        g_pDM = nullptr;
        m_pDM.reset();
        ORVSetRoots("", "");
        RegistryStoreTest::TearDown();
    }

    // What a later game does to the characters that a load must undo.
    void PlayOn()
    {
        for (std::int32_t nID : QX_SAVE_CHARACTER_IDS) {
            QXChrParam* pPrm = m_pDM->FindCharacter(nID);
            pPrm->m_Str = 1;
            pPrm->m_RunelStone[0] = 0;
            pPrm->m_Equip[0] = -1;
            pPrm->m_CurHP = 1;
        }
    }

    void ExpectPlayedOn() const
    {
        for (std::int32_t nID : QX_SAVE_CHARACTER_IDS)
            ASSERT_EQ(m_pDM->FindCharacter(nID)->m_Str, 1) << nID;
    }

    // Saves of the test's game with one thing broken each, whose CRC holds: each is damaged, listed
    // so, and loading it takes nothing.
    struct Break {
        const char* szWhat;
        void (*pBreak)(datagen::SaveDesc&);
    };
    void ExpectEachDamagedAndNothingTaken(const std::vector<Break>& a_Cases)
    {
        PlayOn();
        for (const Break& c : a_Cases) {
            SCOPED_TRACE(c.szWhat);
            datagen::SaveDesc desc = DescOf(TestGame());
            c.pBreak(desc);
            WriteBytes(SavedFile(kSlot), datagen::EncodeSave(desc));
            EXPECT_EQ(QXSaveFile::Check(kSlot, nullptr), QXSAVE_DAMAGED);
            EXPECT_EQ(QXSaveFile::GetSlotText(kSlot), QXSaveFile::FormatDamagedText());
            QXSaveGame game;
            game.FieldID = -3;
            EXPECT_FALSE(Load(&game));
            EXPECT_EQ(game.FieldID, -3);
            EXPECT_TRUE(game.LocalSwitch.empty());
        }
        ExpectPlayedOn();
    }

    bool Load(QXSaveGame* a_pGame, std::int32_t a_nSlot = kSlot)
    {
        return QXSaveFile::Load(a_nSlot, kField, kSwitches, kSwitches, a_pGame);
    }

    TempDir m_Work;
    std::unique_ptr<QXDataManager> m_pDM;
};

TEST_F(SaveFile, SaveIs23514BytesWithItsCrcAt23510)
{
    QXSaveFile::Write(kSlot, TestGame());
    const std::vector<std::uint8_t> bytes = ReadFileBytes(SavedFile(kSlot));
    ASSERT_EQ(bytes.size(), 23514u);
    EXPECT_EQ(QXSaveFile::GetSize(kSwitches, kSwitches), 23514u);
    std::uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, bytes.data(), 23510);
    EXPECT_EQ(static_cast<std::uint32_t>(ReadI32(bytes, 23510)), uCrc);
    // Every block where the writer of the format puts it.
    EXPECT_EQ(bytes, datagen::EncodeSave(DescOf(TestGame())));
}

TEST_F(SaveFile, LoadRestoresEveryBlockOfTheSave)
{
    const QXSaveGame saved = TestGame();
    QXSaveFile::Write(kSlot, saved);
    PlayOn();
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, saved);
    for (std::int32_t nID : QX_SAVE_CHARACTER_IDS) {
        const QXChrParam* pPrm = m_pDM->FindCharacter(nID);
        const datagen::Character chr = PartyCharacter(nID);
        EXPECT_EQ(pPrm->m_Str, chr.nStr);
        EXPECT_EQ(pPrm->m_RunelStone[0], chr.RunelStone[0]);
        EXPECT_EQ(pPrm->m_Equip[0], chr.Equip[0]);
        EXPECT_EQ(pPrm->m_CurHP, chr.nHPBase);
    }
}

TEST_F(SaveFile, LoadReadsAFileOfTheFormatsWriter)
{
    QXSaveGame expected = TestGame();
    expected.Party.m_PlayTime = INT32_MAX;  // the most the word holds is kept
    expected.GlobalSwitch[kSwitches - 1] = 424242;
    WriteBytes(SavedFile(kSlot), datagen::EncodeSave(DescOf(expected)));
    PlayOn();
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, expected);
    EXPECT_EQ(m_pDM->FindCharacter(20)->m_Str, 40);
}

TEST_F(SaveFile, AnyChangedByteAfterTheVersionFailsTheCheckBeforeAnythingIsTaken)
{
    // Few switches keep the file short enough to change every byte of it in turn (each check
    // reads the whole file); the blocks are the same. A changed version makes a save of another
    // version (AnotherVersionIsToldBeforeTheLengthOrTheCheck).
    QXSaveGame saved = TestGame();
    saved.LocalSwitch.resize(4);
    saved.GlobalSwitch.resize(6);
    QXSaveFile::Write(kSlot, saved);
    const std::vector<std::uint8_t> good = ReadFileBytes(SavedFile(kSlot));
    ASSERT_EQ(good.size(), QXSaveFile::GetSize(4, 6));
    PlayOn();
    QXSaveGame untouched;
    untouched.FieldID = -3;
    untouched.LocalSwitch = {8};
    std::fstream file(SavedFile(kSlot), std::ios::binary | std::ios::in | std::ios::out);
    for (size_t i = 4; i < good.size(); ++i) {
        file.seekp(static_cast<std::streamoff>(i));
        file.put(static_cast<char>(good[i] ^ (1u << (i % 8)))).flush();
        QXSaveGame game = untouched;
        ASSERT_FALSE(QXSaveFile::Load(kSlot, kField, 4, 6, &game)) << i;
        ASSERT_EQ(game.FieldID, -3) << i;
        ASSERT_EQ(game.LocalSwitch, untouched.LocalSwitch) << i;
        file.seekp(static_cast<std::streamoff>(i));
        file.put(static_cast<char>(good[i])).flush();
    }
    ExpectPlayedOn();
    QXSaveGame game;
    ASSERT_TRUE(QXSaveFile::Load(kSlot, kField, 4, 6, &game));
    ExpectSameGame(game, saved);
}

TEST_F(SaveFile, FileOfAnotherLengthIsDamaged)
{
    QXSaveFile::Write(kSlot, TestGame());
    const std::vector<std::uint8_t> good = ReadFileBytes(SavedFile(kSlot));
    QXSaveGame shorter = TestGame();
    shorter.LocalSwitch.pop_back();
    const std::vector<std::vector<std::uint8_t>> files = {
        {},
        {1, 2, 3},
        std::vector<std::uint8_t>(good.begin(), good.end() - 1),
        [&] {
            std::vector<std::uint8_t> longer = good;
            longer.push_back(0);
            return longer;
        }(),
        datagen::EncodeSave(DescOf(shorter)),  // its CRC holds
    };
    PlayOn();
    for (size_t i = 0; i < files.size(); ++i) {
        WriteBytes(SavedFile(kSlot), files[i]);
        QXSaveGame game;
        EXPECT_FALSE(Load(&game)) << i;
        EXPECT_TRUE(game.LocalSwitch.empty()) << i;
    }
    ExpectPlayedOn();
}

TEST_F(SaveFile, InterruptedSaveLeavesThePreviousOneReadable)
{
    const QXSaveGame first = TestGame();
    QXSaveFile::Write(kSlot, first);
    const std::vector<std::uint8_t> firstBytes = ReadFileBytes(SavedFile(kSlot));

    // The character block fails half-way through the file: the save stops there.
    QXSaveGame second = TestGame();
    second.FieldID = kOtherField;
    m_pDM->FindCharacter(20)->m_ID = 21;
    EXPECT_EQ(FailedAssertion([&] { QXSaveFile::Write(kSlot, second); }), "pPrm");
    m_pDM->FindCharacter(21)->m_ID = 20;
    EXPECT_EQ(ReadFileBytes(SavedFile(kSlot)), firstBytes);
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, first);

    // A process that died while writing left its temporary file behind: it neither stands in the
    // way of the loads and saves nor is taken for the save.
    const std::string strLeft = std::filesystem::path(SavedFile(kSlot)).filename().string() + ".tmp";
    WriteBytes(SavedFile(kSlot) + ".tmp", std::vector<std::uint8_t>(100, 0xEE));
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, first);
    EXPECT_TRUE(QXSaveFile::Write(kSlot, second));
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{strLeft});
    EXPECT_TRUE(QXSaveFile::Load(kSlot, kOtherField, kSwitches, kSwitches, &game));
    EXPECT_EQ(game.FieldID, kOtherField);
}

// Another copy of the game, stopped half-way through its save of a_rGame into the slot: its file
// size limit stops it there. Its process id, or -1 when it did not stop so.
pid_t StartSaveThatStopsHalfWay(std::int32_t a_nSlot, const QXSaveGame& a_rGame)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGXFSZ, [](int) { std::raise(SIGSTOP); });
        const rlimit limit{10000, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        QXSaveFile::Write(a_nSlot, a_rGame);
        std::_Exit(0);
    }
    if (pid < 0)
        return -1;
    int nStatus = 0;
    if (::waitpid(pid, &nStatus, WUNTRACED) != pid) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    // One that ended instead has been reaped.
    return WIFSTOPPED(nStatus) ? pid : -1;
}

// Another copy of the game saving the same slot at the same moment writes a temporary file of its
// own: neither save reaches the other's, and the one that ends last holds the slot.
TEST_F(SaveFile, ACopyOfTheGameSavingTheSameSlotMeanwhileKeepsItsOwnTemporaryFile)
{
    QXSaveGame other = TestGame();
    other.FieldID = kOtherField;
    const pid_t pid = StartSaveThatStopsHalfWay(kSlot, other);
    ASSERT_GT(pid, 0);
    int nStatus = 0;
    const std::vector<std::string> others = OtherFiles();
    ASSERT_EQ(others.size(), 1u);
    const std::filesystem::path otherTemp = std::filesystem::path(SavedFile(kSlot)).parent_path() / others[0];
    const std::vector<std::uint8_t> otherBytes = ReadFileBytes(otherTemp.string());
    EXPECT_FALSE(otherBytes.empty());

    const bool bSaved = QXSaveFile::Write(kSlot, TestGame());
    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(bSaved);
    EXPECT_EQ(OtherFiles(), others);
    EXPECT_EQ(ReadFileBytes(otherTemp.string()), otherBytes);
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, TestGame());
}

// The temporary saves that copies of the game killed while they saved left behind go at the next
// save, and nothing else in the folder does: not the slots' files, not a temporary save written a
// moment ago or one that a copy still holds, not names that only look like one, not a folder, a
// link or a FIFO named like one.
TEST_F(SaveFile, TheNextSaveRemovesTheTemporarySavesOfKilledCopiesAndNothingElse)
{
    const StraySaveFolder folder(std::filesystem::path(SavedFile(0)).parent_path());
    EXPECT_TRUE(QXSaveFile::Write(kSlot, TestGame()));
    folder.ExpectOnlyTheStraysGone({std::filesystem::path(SavedFile(kSlot)).filename().string()});
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, TestGame());
}

// A copy of the game stopped half-way through its save holds its temporary file locked: however
// old the file gets, the other copy's saves leave it; once that copy is gone, the next save
// removes it.
TEST_F(SaveFile, ATemporarySaveOfACopyStillSavingStaysHoweverOldItIs)
{
    const pid_t pid = StartSaveThatStopsHalfWay(kSlot, TestGame());
    ASSERT_GT(pid, 0);
    int nStatus = 0;
    const std::vector<std::string> others = OtherFiles();
    ASSERT_EQ(others.size(), 1u);
    const std::filesystem::path temp = std::filesystem::path(SavedFile(kSlot)).parent_path() / others[0];
    const std::vector<std::uint8_t> bytes = ReadFileBytes(temp.string());
    // A day old, as after a long pause of that copy.
    std::filesystem::last_write_time(temp, std::filesystem::last_write_time(temp) - std::chrono::hours(24));

    EXPECT_TRUE(QXSaveFile::Write(kSlot + 1, TestGame()));
    QXSaveFile::RemoveStrayTemps();
    EXPECT_EQ(OtherFiles(), others);
    EXPECT_EQ(ReadFileBytes(temp.string()), bytes);

    ::kill(pid, SIGKILL);
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(QXSaveFile::Write(kSlot + 1, TestGame()));
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
}

// The boxes shown, each with what stood in the saves' folder beside the slots' files meanwhile.
struct ShownBox {
    std::string strCaption, strText;
    std::vector<std::string> Files;
};
std::vector<ShownBox> g_ShownBoxes;

// Something else standing at the slot's path (here a folder) makes the last step, the rename, fail:
// the player is warned, with nothing of the save left behind by then, the save reports it, and
// what stood there and the other slots' saves stay as they were.
TEST_F(SaveFile, ARenameThatFailsWarnsReportsTheFailureAndLeavesNoTemporaryFile)
{
    QXSaveFile::Write(kSlot + 1, TestGame());
    const std::vector<std::uint8_t> neighbour = ReadFileBytes(SavedFile(kSlot + 1));
    std::filesystem::create_directories(SavedFile(kSlot));
    WriteBytes(SavedFile(kSlot) + "/note", {1, 2, 3});

    g_ShownBoxes.clear();
    SetMessageBoxSink([](const char* a_szCaption, const char* a_szText, uint32_t) {
        g_ShownBoxes.push_back({a_szCaption, a_szText, OtherFiles()});
        return IDOK;
    });
    const bool bSaved = QXSaveFile::Write(kSlot, TestGame());
    SetMessageBoxSink(nullptr);
    EXPECT_FALSE(bSaved);
    ASSERT_EQ(g_ShownBoxes.size(), 1u);
    EXPECT_NE(g_ShownBoxes[0].strCaption.find("Warning"), std::string::npos) << g_ShownBoxes[0].strCaption;
    EXPECT_NE(g_ShownBoxes[0].strText.find("\nFile Write Error : " + SavedFile(kSlot)), std::string::npos)
        << g_ShownBoxes[0].strText;
    EXPECT_EQ(g_ShownBoxes[0].Files, std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(SavedFile(kSlot)));
    EXPECT_EQ(ReadFileBytes(SavedFile(kSlot) + "/note"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
    EXPECT_EQ(ReadFileBytes(SavedFile(kSlot + 1)), neighbour);
}

size_t OpenDescriptors()
{
    size_t nCount = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++nCount;
    return nCount;
}

// A save holds no descriptor after it, whether it got to its slot, failed at the rename (a folder
// stands at the slot's path) or stopped half-way through the file (a character block that fails).
TEST_F(SaveFile, SavesLeaveNoDescriptorOpenWhateverWayTheyEnd)
{
    MessageBoxRecorder boxes;
    QXSaveFile::Write(kSlot, TestGame());
    std::filesystem::create_directories(SavedFile(kSlot + 1));
    const size_t nBefore = OpenDescriptors();
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(QXSaveFile::Write(kSlot, TestGame()));
        EXPECT_FALSE(QXSaveFile::Write(kSlot + 1, TestGame()));
    }
    m_pDM->FindCharacter(20)->m_ID = 21;
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(FailedAssertion([&] { QXSaveFile::Write(kSlot, TestGame()); }), "pPrm");
    m_pDM->FindCharacter(21)->m_ID = 20;
    EXPECT_EQ(OpenDescriptors(), nBefore);
}

// What the saves made durable, in order: the path each descriptor given to fsync names, and whether
// the slot's file held the new save (its field id) at that moment.
struct TSynced {
    std::string strPath;
    bool bSaved;
};
std::vector<TSynced>* g_pSynced = nullptr;
int32_t g_nSyncedSlot = 0;

}  // namespace

// This program's fsync stands in front of the C library's (the game's libraries call it by name):
// it notes what a save makes durable and hands the call on.
extern "C" int fsync(int a_fd)
{
    static const auto pSync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    if (g_pSynced != nullptr) {
        std::error_code error;
        const std::filesystem::path path =
            std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(a_fd), error);
        const std::vector<std::uint8_t> slot = ReadFileBytes(SavedFile(g_nSyncedSlot));
        g_pSynced->push_back({path.string(), slot.size() > 26 && ReadI32(slot, 22) == kOtherField});
    }
    return pSync(a_fd);
}

namespace {

// The save is on the disk under a hidden name beside the slot's file before it takes the slot's
// place, and the folder is made durable after the rename, so that a power cut keeps one save or the
// other whole, and a listing of the folder never shows a half-written one.
TEST_F(SaveFile, TheSaveIsMadeDurableUnderAHiddenNameAndTheFolderAfterTheRename)
{
    QXSaveFile::Write(kSlot, TestGame());
    QXSaveGame game = TestGame();
    game.FieldID = kOtherField;
    std::vector<TSynced> synced;
    g_pSynced = &synced;
    g_nSyncedSlot = kSlot;
    const bool bSaved = QXSaveFile::Write(kSlot, game);
    g_pSynced = nullptr;
    EXPECT_TRUE(bSaved);
    const std::filesystem::path slot = SavedFile(kSlot);
    ASSERT_EQ(synced.size(), 2u);
    const std::filesystem::path temp = synced[0].strPath;
    EXPECT_EQ(temp.parent_path(), slot.parent_path());
    EXPECT_EQ(temp.filename().string().rfind("." + slot.filename().string(), 0), 0u) << temp;
    EXPECT_FALSE(synced[0].bSaved);
    EXPECT_EQ(synced[1].strPath, slot.parent_path().string());
    EXPECT_TRUE(synced[1].bSaved);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(SaveFile, PartyBlockTheGameCannotUseIsDamagedAndNothingIsTaken)
{
    // Each file's CRC holds: the block itself does not.
    ExpectEachDamagedAndNothingTaken({
        {"member count past the slots", [](datagen::SaveDesc& d) { d.nActor = 2000; }},
        {"member count below the members", [](datagen::SaveDesc& d) { d.nActor = 2; }},
        {"member count above the members", [](datagen::SaveDesc& d) { d.nActor = 4; }},
        {"negative member count", [](datagen::SaveDesc& d) { d.nActor = -1; }},
        {"field player past the slots", [](datagen::SaveDesc& d) { d.nFldPlayActor = 1044; }},
        {"field player one past the slots", [](datagen::SaveDesc& d) { d.nFldPlayActor = MAX_PARTY_MEMBER; }},
        {"field player in an empty slot", [](datagen::SaveDesc& d) { d.nFldPlayActor = 4; }},
        {"negative field player", [](datagen::SaveDesc& d) { d.nFldPlayActor = -1; }},
        {"battle order past the slots", [](datagen::SaveDesc& d) { d.BtlActor[2] = 1000; }},
        {"battle order one past the slots", [](datagen::SaveDesc& d) { d.BtlActor[2] = MAX_PARTY_MEMBER; }},
        {"battle order below none", [](datagen::SaveDesc& d) { d.BtlActor[3] = -2; }},
        {"member id below none", [](datagen::SaveDesc& d) { d.ActorID[5] = -7; }},
        // The battle would have nobody to fight, or make one member twice.
        {"battle order of empty slots only",
         [](datagen::SaveDesc& d) {
             d.BtlActor = {3, -1, 6, -1};
         }},
        {"battle order of nobody",
         [](datagen::SaveDesc& d) {
             d.BtlActor = {-1, -1, -1, -1};
         }},
        {"a member twice in the battle order",
         [](datagen::SaveDesc& d) {
             d.BtlActor = {0, 0, -1, -1};
         }},
        {"a member twice apart",
         [](datagen::SaveDesc& d) {
             d.BtlActor = {2, 1, -1, 2};
         }},
        // The field would make the player, and the battle each member, from a record it lacks.
        {"field player the game does not have", [](datagen::SaveDesc& d) { d.ActorID[1] = 9999; }},
        {"fighter the game does not have", [](datagen::SaveDesc& d) { d.ActorID[2] = 21; }},
        // A character the game has but that no party holds (an enemy): the field cannot draw it
        // walking, nor the battle make it a member.
        {"a walking member that is no party character", [](datagen::SaveDesc& d) { d.ActorID[1] = 40; }},
        {"a fighter that is no party character", [](datagen::SaveDesc& d) { d.ActorID[2] = 40; }},
    });

    // A party that lost a member keeps a gap, and the order and the player point past it.
    QXSaveGame gap = TestGame();
    const std::int32_t members[7] = {0, -1, 20, -1, -1, -1, -1};
    std::memcpy(gap.Party.m_ActorID, members, sizeof(members));
    gap.Party.m_nActor = 2;
    gap.Party.m_FldPlayActor = 2;
    const std::int32_t order[4] = {2, -1, -1, 0};
    std::memcpy(gap.Party.m_BtlActor, order, sizeof(order));
    WriteBytes(SavedFile(kSlot), datagen::EncodeSave(DescOf(gap)));
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    ExpectSameGame(game, gap);
}

// One rule for the party a new game starts from and the party a save holds: a party file is taken
// exactly when the save the field makes of it (the field closes the gaps first) checks, and a party
// file that is refused holds a block whose save is damaged.
TEST_F(SaveFile, APartyFileIsTakenExactlyWhenItsSaveChecks)
{
    struct Case {
        const char* szWhat;
        std::array<std::int32_t, 7> Members;
        std::int32_t nPlayer;
        std::array<std::int32_t, 4> Order;
        bool bUsable;
    };
    const std::array<std::int32_t, 7> members = {0, 3, 20, -1, -1, -1, -1};
    const Case cases[] = {
        {"three members, the order apart", members, 1, {1, 0, -1, 2}, true},
        // Gaps a member who left leaves, and order entries naming them beside two that fight.
        {"gaps", {-1, 5, -1, 20, -1, -1, 2}, 6, {1, 0, 6, 2}, true},
        {"a member that is no party character", {0, 3, 40, -1, -1, -1, -1}, 1, {1, 0, -1, 2}, false},
        {"a member twice", members, 1, {0, 2, 0, -1}, false},
        {"nobody to fight", members, 1, {-1, -1, -1, -1}, false},
        {"empty slots only", members, 1, {3, -1, 6, -1}, false},
        {"the field player in an empty slot", members, 4, {1, 0, -1, 2}, false},
        {"a member without a record", {0, 3, 21, -1, -1, -1, -1}, 1, {1, 0, -1, 2}, false},
        {"a member below none", {0, 3, 20, -1, -1, -4, -1}, 1, {1, 0, -1, 2}, false},
    };
    MessageBoxRecorder boxes(IDOK, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        datagen::Party file;
        file.ActorID = c.Members;
        file.nFldPlayActor = c.nPlayer;
        file.BtlActor = c.Order;
        datagen::WriteDataFile(m_Work.Path(), datagen::PARTY_FILE, 0, datagen::EncodePartyFile(file));
        QXSaveGame game = TestGame();
        if (c.bUsable) {
            m_pDM->LoadParty();
            m_pDM->CopyParty(&game.Party);
            game.Party.Compact();
            ASSERT_TRUE(QXSaveFile::Write(kSlot, game));
            EXPECT_EQ(QXSaveFile::Check(kSlot, nullptr), QXSAVE_GOOD);
            continue;
        }
        EXPECT_EXIT(m_pDM->LoadParty(), testing::ExitedWithCode(1), "\\[Pat.0000.pat\\] [A-Za-z ]+ Error \\(");
        // The block the file holds, as a save.
        std::copy(c.Members.begin(), c.Members.end(), game.Party.m_ActorID);
        game.Party.m_nActor = static_cast<std::int32_t>(
            std::count_if(c.Members.begin(), c.Members.end(), [](std::int32_t a_nID) { return a_nID != -1; }));
        game.Party.m_FldPlayActor = c.nPlayer;
        std::copy(c.Order.begin(), c.Order.end(), game.Party.m_BtlActor);
        WriteBytes(SavedFile(kSlot), datagen::EncodeSave(DescOf(game)));
        EXPECT_EQ(QXSaveFile::Check(kSlot, nullptr), QXSAVE_DAMAGED);
    }
}

TEST_F(SaveFile, AnotherVersionIsToldBeforeTheLengthOrTheCheck)
{
    MessageBoxRecorder boxes(IDOK, true);
    // A save of another version, whose blocks need not have this version's sizes: here its local
    // switches are fewer, so its length differs, and its CRC does not hold either.
    datagen::SaveDesc desc = DescOf(TestGame());
    desc.nVersion = 3;
    desc.LocalSwitch.resize(1500);
    std::vector<std::uint8_t> bytes = datagen::EncodeSave(desc);
    bytes[100] ^= 0x10;
    WriteBytes(SavedFile(kSlot), bytes);
    const char* const kVersion = "Save File 버젼이 다릅니다\\. \\(현재버젼:4, 파일버젼:3\\)(.|\n)*QX03\\.sav";
    QXSaveGame game;
    EXPECT_EXIT(Load(&game), testing::ExitedWithCode(1), kVersion);
    EXPECT_EXIT(FieldForLoad(kSlot), testing::ExitedWithCode(1), kVersion);
    EXPECT_EQ(QXSaveFile::GetSlotText(kSlot), QXSaveFile::FormatVersionText(3));
}

TEST_F(SaveFile, EveryUseOfASlotChecksItsWholeFileFirst)
{
    MessageBoxRecorder boxes(IDOK, true);
    QXSaveFile::Write(kSlot, TestGame());
    const std::vector<std::uint8_t> good = ReadFileBytes(SavedFile(kSlot));
    EXPECT_EQ(FieldForLoad(kSlot), kField);

    // A changed byte of the field id names another field, which is never asked for: the file is
    // damaged, and the message names it.
    std::vector<std::uint8_t> bytes = good;
    bytes[22] ^= 0x01;
    WriteBytes(SavedFile(kSlot), bytes);
    const char* const kDamaged = "Save File이 손상되었거나 조작되었습니다!(.|\n)*QX03\\.sav";
    EXPECT_EXIT(FieldForLoad(kSlot), testing::ExitedWithCode(1), kDamaged);
    EXPECT_EXIT(QXSaveFile::ErrorDamaged(kSlot), testing::ExitedWithCode(1), kDamaged);

    // The slot lists mark each file that does not check; a slot without one stays blank.
    struct Case {
        const char* szWhat;
        std::vector<std::uint8_t> Bytes;
    };
    const Case cases[] = {
        {"changed field id", bytes},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 100)},
        {"less than a header", std::vector<std::uint8_t>(good.begin(), good.begin() + 29)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        WriteBytes(SavedFile(kSlot), c.Bytes);
        EXPECT_EQ(QXSaveFile::GetSlotText(kSlot), QXSaveFile::FormatDamagedText());
        EXPECT_EQ(QXSaveFile::Check(kSlot, nullptr), QXSAVE_DAMAGED);
    }
    WriteBytes(SavedFile(kSlot), good);
    QXSaveHeader header;
    EXPECT_EQ(QXSaveFile::Check(kSlot, &header), QXSAVE_GOOD);
    EXPECT_EQ(header.FieldID, kField);
    EXPECT_EQ(QXSaveFile::Check(kSlot + 1, &header), QXSAVE_EMPTY);
    EXPECT_EQ(QXSaveFile::GetSlotText(kSlot + 1), " ");
}

TEST_F(SaveFile, WriteThatFailsNearTheEndKeepsThePreviousSaveAndWarns)
{
    MessageBoxRecorder boxes(IDOK, true);
    const QXSaveGame first = TestGame();
    QXSaveFile::Write(kSlot, first);
    const std::vector<std::uint8_t> firstBytes = ReadFileBytes(SavedFile(kSlot));
    QXSaveGame second = TestGame();
    second.FieldID = kOtherField;

    // A file size limit cuts the save inside its character block, inside its zero tail, or just
    // before its CRC; at the save's own size it is written whole.
    struct Case {
        rlim_t nLimit;
        bool bWritten;
    };
    const Case cases[] = {{21000, false}, {23000, false}, {23510, false}, {23514, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nLimit);
        const auto writeUnderTheLimit = [&] {
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is lifted again before the report, which goes to a file too.
            rlimit limit{c.nLimit, RLIM_INFINITY};
            setrlimit(RLIMIT_FSIZE, &limit);
            const bool bResult = QXSaveFile::Write(kSlot, second);
            limit.rlim_cur = RLIM_INFINITY;
            setrlimit(RLIMIT_FSIZE, &limit);
            const std::vector<std::uint8_t> bytes = ReadFileBytes(SavedFile(kSlot));
            const bool bKept = bytes == firstBytes;
            const bool bNew = bytes.size() == firstBytes.size() && ReadI32(bytes, 22) == kOtherField;
            std::fprintf(stderr, "result %d kept %d new %d temporary %d\n", bResult, bKept, bNew,
                         OtherFiles().empty() ? 0 : 1);
            std::fflush(stderr);
            std::_Exit(0);
        };
        EXPECT_EXIT(writeUnderTheLimit(), testing::ExitedWithCode(0),
                    c.bWritten ? "result 1 kept 0 new 1 temporary 0"
                               : "File Write Error : .*QX03\\.sav(.|\n)*result 0 kept 1 new 0 temporary 0");
    }
    // The save written whole under the last limit loads.
    QXSaveGame game;
    ASSERT_TRUE(QXSaveFile::Load(kSlot, kOtherField, kSwitches, kSwitches, &game));
    ExpectSameGame(game, second);
}

// Fault mended: a game outside the rule (an ability without a row, as a data file's command could
// add) was written over the slot's good save and reported as written; continuing it ended in the
// damaged save's box.
TEST_F(SaveFile, AGameTheLoadWouldRefuseIsNotWrittenAndTheSlotKeepsItsSave)
{
    MessageBoxRecorder boxes(IDOK, false);
    ASSERT_TRUE(QXSaveFile::Write(kSlot, TestGame()));
    const std::vector<std::uint8_t> good = ReadFileBytes(SavedFile(kSlot));
    struct Case {
        const char* szWhat;
        std::function<void(QXSaveGame&)> edit;
        const char* szWhy;
    };
    const Case cases[] = {
        {"an ability without a row", [this](QXSaveGame&) { m_pDM->FindCharacter(3)->m_Ability[2] = 12345; },
         "Character 3"},
        {"a walking member that is no party character", [](QXSaveGame& g) { g.Party.m_ActorID[1] = 40; },
         "Party Character Error"},
        {"a place that is no number", [](QXSaveGame& g) { g.Location.y = std::nanf(""); }, "Location Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        RecordedBoxes().clear();
        QXSaveGame game = TestGame();
        QXSaveCharacterBlock kept{};
        m_pDM->SaveCharacters(&kept);
        c.edit(game);
        EXPECT_FALSE(QXSaveFile::Write(kSlot, game));
        EXPECT_EQ(ReadFileBytes(SavedFile(kSlot)), good);
        EXPECT_TRUE(OtherFiles().empty());
        ASSERT_EQ(RecordedBoxes().size(), 1u);
        const std::string& strText = RecordedBoxes()[0].strText;
        EXPECT_NE(strText.find("저장할 수 없는 게임입니다. 이전의 Save File은 그대로 남습니다."), std::string::npos)
            << strText;
        EXPECT_NE(strText.find(SavedFile(kSlot)), std::string::npos) << strText;
        EXPECT_NE(strText.find(c.szWhy), std::string::npos) << strText;
        m_pDM->LoadCharacters(kept);
    }
    EXPECT_EQ(QXSaveFile::Check(kSlot, nullptr), QXSAVE_GOOD);
}

// The slot lists read a slot once; the load the player then chooses takes what the list read,
// whatever another copy of the game wrote to the slot meanwhile.
TEST_F(SaveFile, ALoadTakesTheSaveTheSlotListReadEvenWhenTheFileChangedSince)
{
    const QXSaveGame listed = TestGame();
    ASSERT_TRUE(QXSaveFile::Write(kSlot, listed));
    const QXSlotSave read = QXSaveFile::ReadSlot(kSlot);
    ASSERT_EQ(read.State, QXSAVE_GOOD);
    const std::int32_t nStrListed = m_pDM->FindCharacter(3)->m_Str;
    for (const char* szMeanwhile : {"another field's save", "a damaged file"}) {
        SCOPED_TRACE(szMeanwhile);
        if (std::string(szMeanwhile) == "a damaged file") {
            WriteBytes(SavedFile(kSlot), std::vector<std::uint8_t>(20, 4));
        } else {
            QXSaveGame other = TestGame();
            other.FieldID = kOtherField;
            m_pDM->FindCharacter(3)->m_Str = nStrListed + 5;
            ASSERT_TRUE(QXSaveFile::Write(kSlot, other));
        }
        PlayOn();
        const std::shared_ptr<const QXSaveRecord> pRecord = QXSaveFile::ForLoad(kSlot, read);
        ASSERT_EQ(pRecord->Game.FieldID, kField);
        QXSaveGame game;
        ASSERT_TRUE(QXSaveFile::Take(*pRecord, kField, kSwitches, kSwitches, &game));
        ExpectSameGame(game, listed);
        EXPECT_EQ(m_pDM->FindCharacter(3)->m_Str, nStrListed);
    }
}

TEST_F(SaveFile, SavesLiveInTheSettingsFolder)
{
    EXPECT_EQ(QXSaveFile::GetPath(0), m_strStore + "/KestaRunel/QX00.sav");
    EXPECT_EQ(QXSaveFile::GetPath(10), m_strStore + "/KestaRunel/QX10.sav");
    EXPECT_FALSE(QXSaveFile::Exists(kSlot));
    QXSaveFile::Write(kSlot, TestGame());
    EXPECT_TRUE(QXSaveFile::Exists(kSlot));
    EXPECT_FALSE(QXSaveFile::Exists(kSlot + 1));
    EXPECT_FALSE(std::filesystem::exists(m_Work.Path() / "QX03.sav"));
}

TEST_F(SaveFile, SlotListsReadTheHeader)
{
    QXSaveGame game = TestGame();
    game.Party.m_PlayTime = (3 * 60 + 5) * 60000 + 59999;  // 3 hours, 5 minutes and some
    QXSaveFile::Write(kSlot, game);
    QXSaveHeader header;
    ASSERT_EQ(QXSaveFile::Check(kSlot, &header), QXSAVE_GOOD);
    EXPECT_EQ(header.Version, 4);
    EXPECT_STREQ(header.Name, "Old Town Square 12");  // all 18 bytes, cut there
    EXPECT_EQ(header.FieldID, kField);
    EXPECT_EQ(header.PlayTime, 11159999u);
    EXPECT_EQ(QXSaveFile::GetSlotText(kSlot), "       Old Town Square 12 (3:05)");
    EXPECT_EQ(FieldForLoad(kSlot), kField);

    // The most play time the block's word holds; a short name ends at its first zero byte.
    datagen::SaveDesc desc = DescOf(game);
    desc.strName = "Pier";
    desc.nPlayTime = 0x7FFFFFFFu;
    WriteBytes(SavedFile(0), datagen::EncodeSave(desc));
    EXPECT_EQ(QXSaveFile::GetSlotText(0), "       Pier (596:31)");

    // A slot without a file lists as empty.
    EXPECT_EQ(QXSaveFile::Check(1, &header), QXSAVE_EMPTY);
    EXPECT_EQ(QXSaveFile::GetSlotText(1), " ");
}

TEST_F(SaveFile, OtherVersionOrShortHeaderEndsTheGame)
{
    MessageBoxRecorder boxes(IDOK, true);
    datagen::SaveDesc desc = DescOf(TestGame());
    desc.nVersion = 3;
    WriteBytes(SavedFile(kSlot), datagen::EncodeSave(desc));
    const char* const kVersion = "Save File 버젼이 다릅니다\\. \\(현재버젼:4, 파일버젼:3\\)";
    QXSaveGame game;
    EXPECT_EXIT(Load(&game), testing::ExitedWithCode(1), kVersion);
    EXPECT_EXIT(FieldForLoad(kSlot), testing::ExitedWithCode(1), kVersion);

    WriteBytes(SavedFile(kSlot), std::vector<std::uint8_t>(20, 4));
    const char* const kDamaged = "Save File이 손상되었거나 조작되었습니다!";
    EXPECT_EXIT(FieldForLoad(kSlot), testing::ExitedWithCode(1), kDamaged);
    EXPECT_EXIT(QXSaveFile::ErrorDamaged(kSlot), testing::ExitedWithCode(1), kDamaged);
}

TEST_F(SaveFile, ASaveOfAnotherFieldIsNotTakenAndAWrongSlotIsAFailedPrecondition)
{
    QXSaveFile::Write(kSlot, TestGame());
    PlayOn();
    QXSaveGame game;
    // Fault mended: a save changed after it was chosen (another copy of the game saving the same
    // slot) named another field than the one set up for it, and the load asserted.
    EXPECT_FALSE(QXSaveFile::Load(kSlot, kField + 1, kSwitches, kSwitches, &game));
    EXPECT_TRUE(game.LocalSwitch.empty());
    ExpectPlayedOn();
    EXPECT_EQ(FailedAssertion([&] { QXSaveFile::Write(QX_SAVE_SLOT_COUNT, TestGame()); }),
              "a_nSaveSlot < QX_SAVE_SLOT_COUNT");
    EXPECT_EQ(FailedAssertion([&] { Load(&game, -1); }), "a_nSaveSlot >= 0");
}

// A file whose CRC holds may still hold a game the game cannot play: it is damaged, listed so and
// refused, and nothing of it is taken.
TEST_F(SaveFile, AGameTheGameCannotPlayIsDamagedAndNothingIsTaken)
{
    // Fault mended: the field, the player's place and the characters were taken as they stood; the
    // field's set-up then failed to open the field, the player's turn asserted on its length, and the
    // battle on the characters' stats and abilities. A character the game lacks ended the game.
    ExpectEachDamagedAndNothingTaken({
        {"a field the game lacks", [](datagen::SaveDesc& d) { d.nFieldID = 652; }},
        {"a field below none", [](datagen::SaveDesc& d) { d.nFieldID = -1; }},
        {"a location that is no number", [](datagen::SaveDesc& d) { d.Location[0] = std::nanf(""); }},
        {"an endless location", [](datagen::SaveDesc& d) { d.Location[2] = -INFINITY; }},
        {"an endless direction", [](datagen::SaveDesc& d) { d.Direction[1] = INFINITY; }},
        {"a direction whose z is no number", [](datagen::SaveDesc& d) { d.Direction[2] = std::nanf(""); }},
        {"a direction whose z is endless", [](datagen::SaveDesc& d) { d.Direction[2] = -INFINITY; }},
        {"a play time below none", [](datagen::SaveDesc& d) { d.nPlayTime = 0x80000000u; }},
        {"a runel pool above the most", [](datagen::SaveDesc& d) { d.RunelPool[6] = QX_MAX_RUNEL_POOL + 1; }},
        {"a character the game lacks", [](datagen::SaveDesc& d) { d.Characters[7].nID = 77; }},
        {"a character that is no party character", [](datagen::SaveDesc& d) { d.Characters[7].nID = 40; }},
        {"stones below none", [](datagen::SaveDesc& d) { d.Characters[0].RunelStone[6] = -1; }},
        {"a strength the battle cannot take", [](datagen::SaveDesc& d) { d.Characters[3].nStr = -1000; }},
        {"a max TP below none", [](datagen::SaveDesc& d) { d.Characters[1].nMaxTP = -1; }},
        {"an HP base below none", [](datagen::SaveDesc& d) { d.Characters[2].nHPBase = INT32_MIN; }},
        {"a max HP the battle cannot show", [](datagen::SaveDesc& d) { d.Characters[2].nHPBase = 200000; }},
        {"an ability the game lacks", [](datagen::SaveDesc& d) { d.Characters[4].Ability[5] = 99999; }},
        {"an item the game lacks", [](datagen::SaveDesc& d) { d.Characters[5].Equip[1] = -2; }},
        {"a face the game lacks", [](datagen::SaveDesc& d) { d.Characters[6].nTurnFace = 9999; }},
        {"a footstep file the game lacks", [](datagen::SaveDesc& d) { d.Characters[0].Word[3] = -32768; }},
        {"an element type the battle cannot take", [](datagen::SaveDesc& d) { d.Characters[0].BodyType[1] = 8; }},
        {"a wait count of none", [](datagen::SaveDesc& d) { d.Characters[4].nWTP = 0; }},
        {"a height class the field lacks", [](datagen::SaveDesc& d) { d.Characters[4].Word[0] = 8; }},
        {"a party character twice", [](datagen::SaveDesc& d) { d.Characters[7].nID = 3; }},
        {"a max TP of none", [](datagen::SaveDesc& d) { d.Characters[1].nMaxTP = 0; }},
        {"a max HP of none", [](datagen::SaveDesc& d) { d.Characters[2].nHPBase = 0; }},
        // Magic power (Str + 2 x (Int + the head's 10 stones)) is 10 as it stands, -10 with the
        // stones out.
        {"a magic power its stones alone keep",
         [](datagen::SaveDesc& d) {
             d.Characters[0].nStr = 20;
             d.Characters[0].nInt = -15;
         }},
    });

    // What does not hinder play plays: stones above the element value, a negative pool and one at
    // its most, a location far off, a face and no footsteps.
    datagen::SaveDesc desc = DescOf(TestGame());
    desc.Characters[0].RunelStone[6] = 1500;
    desc.RunelPool[0] = -5;
    desc.RunelPool[5] = QX_MAX_RUNEL_POOL;
    desc.Location = {-3.0e38f, 1.0e30f, 0};
    desc.Characters[1].nTalkFace = 0;
    desc.Characters[1].Word[2] = -1;
    WriteBytes(SavedFile(kSlot), datagen::EncodeSave(desc));
    QXSaveGame game;
    ASSERT_TRUE(Load(&game));
    EXPECT_EQ(m_pDM->FindCharacter(0)->m_RunelStone[6], 1500);
}

TEST_F(SaveFile, ACharacterBlockOfAnotherCountIsDamaged)
{
    // The records stand where eight stand; only the count says otherwise.
    PlayOn();
    for (const std::int32_t nCount : {7, 9, 0, -8}) {
        SCOPED_TRACE(nCount);
        std::vector<std::uint8_t> bytes = datagen::EncodeSave(DescOf(TestGame()));
        const QXSaveLayout layout;
        std::memcpy(bytes.data() + layout.CharacterCount(), &nCount, 4);
        uint32_t uCrc = 0;
        Crc32Init(&uCrc);
        Crc32Update(&uCrc, bytes.data(), layout.Crc());
        std::memcpy(bytes.data() + layout.Crc(), &uCrc, 4);
        WriteBytes(SavedFile(kSlot), bytes);
        EXPECT_EQ(QXSaveFile::Check(kSlot, nullptr), QXSAVE_DAMAGED);
        QXSaveGame game;
        EXPECT_FALSE(Load(&game));
    }
    ExpectPlayedOn();
}

TEST_F(SaveFile, MissingSlotIsTheOpenError)
{
    QXSaveGame game;
    const std::string strText = SystemErrorText([&] { Load(&game, 5); });
    EXPECT_NE(strText.find("File Open Error : " + SavedFile(5)), std::string::npos) << strText;
    EXPECT_NE(SystemErrorText([] { FieldForLoad(6); }).find("File Open Error"), std::string::npos);
}

}  // namespace
