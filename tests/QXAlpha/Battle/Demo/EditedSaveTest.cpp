// Saves edited by hand: one save the game wrote in the demo's field, and one field of it changed at a
// time (the two members' character records, the party block, the header and what else the file
// carries) to -1, its type's least value, a large value and, for an id, -2 and an id with no row,
// with the CRC made right again. Each edit says what the game must do with it: refuse it when it is
// read (listed as damaged or of another version, and nothing of the game changed), leave the save as
// it was (the field already held the value), or play it: its field is loaded and walked in, then the
// battle of its encounter is fought, each member with a combo, Blast and Mend, to a victory, and the
// field is entered again, with no assertion, message box, hang or crash. Each played case runs in a
// process of its own (DemoPlay.h).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Files/QXSaveLayout.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "tests/QXAlpha/Battle/Demo/DemoGameTest.h"
#include "tests/QXAlpha/Battle/Demo/DemoPlay.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace {
constexpr int32_t kSlot = 4;
// The seconds a played case may take in all; one that takes longer hangs.
constexpr std::chrono::seconds kCaseTime(120);

// ---- The save's fields and what the game must do with each value ----------------------------------

enum class Kind { U8, I16, I32, F32, Text };

// The values a field is set to.
enum ValueKind : uint32_t {
    kMinusOne = 1 << 0,
    kLeast = 1 << 1,  // the type's least value
    kMost = 1 << 2,   // the type's greatest value
    kMinusTwo = 1 << 3,
    kNoRow = 1 << 4,  // an id that names no row or file
    kByte0 = 1 << 5,
    kByte255 = 1 << 6,
    kFloatMinusOne = 1 << 7,
    kFloatLeast = 1 << 8,  // -FLT_MAX
    kFloatMost = 1 << 9,   // FLT_MAX
    kMinusInfinity = 1 << 10,
    kInfinity = 1 << 11,
    kNaN = 1 << 12,
    kTextBytes = 1 << 13,  // every byte 0xFF, 0x80 or 0x7F, without an end
};
constexpr uint32_t kInts = kMinusOne | kLeast | kMost;
constexpr uint32_t kIds = kInts | kMinusTwo | kNoRow;
constexpr uint32_t kNotNumbers = kMinusInfinity | kInfinity | kNaN;

// What the game must do with a save.
enum class Outcome { Plays, Damaged, OtherVersion, Same };

const char* OutcomeName(Outcome a_Outcome)
{
    switch (a_Outcome) {
    case Outcome::Plays:
        return "plays";
    case Outcome::Damaged:
        return "is damaged";
    case Outcome::OtherVersion:
        return "is of another version";
    case Outcome::Same:
        return "is the save as it was";
    }
    return "?";
}

// The outcome of each value kind of a field: plays, unless a mask names it.
struct Expect {
    uint32_t nDamaged = 0;
    uint32_t nOtherVersion = 0;
    uint32_t nSame = 0;  // the field already holds the value

    Outcome Of(ValueKind a_Kind) const
    {
        if ((nDamaged & a_Kind) != 0)
            return Outcome::Damaged;
        if ((nOtherVersion & a_Kind) != 0)
            return Outcome::OtherVersion;
        if ((nSame & a_Kind) != 0)
            return Outcome::Same;
        return Outcome::Plays;
    }
};

Expect Damaged(uint32_t a_nKinds, uint32_t a_nSame = 0)
{
    return {a_nKinds, 0, a_nSame};
}

// A field of the save: where it lies, its type and its size in bytes (a text's width), whether it
// names a row of some table or a file (an id), and what the game must do with each value.
struct Field {
    std::string strName;
    size_t nOffset;
    Kind kind;
    size_t nSize;
    bool bId;
    Expect expect;
};

// The values each field is set to.
constexpr int32_t kNoRow32 = 99999;
constexpr int16_t kNoRow16 = 9999;

struct Edit {
    std::string strWhat;
    Outcome outcome;
    std::vector<uint8_t> Bytes;  // the whole file, its CRC made right
};

template <class T>
void Put(std::vector<uint8_t>& a_rBytes, size_t a_nOffset, T a_Value)
{
    std::memcpy(a_rBytes.data() + a_nOffset, &a_Value, sizeof(a_Value));
}

// A value's name and kind, and how it is put into the file.
struct Value {
    std::string strName;
    ValueKind kind;
    std::function<void(std::vector<uint8_t>&)> put;
};

template <class T>
void AddIntValues(std::vector<Value>& a_rValues, size_t a_nOffset, bool a_bId, T a_nNoRow)
{
    std::vector<std::pair<T, ValueKind>> list = {
        {-1, kMinusOne}, {std::numeric_limits<T>::min(), kLeast}, {std::numeric_limits<T>::max(), kMost}};
    if (a_bId)
        list.insert(list.end(), {{-2, kMinusTwo}, {a_nNoRow, kNoRow}});
    for (const auto& [nValue, kind] : list)
        a_rValues.push_back(
            {std::to_string(nValue), kind, [=](std::vector<uint8_t>& b) { Put(b, a_nOffset, nValue); }});
}

std::vector<Edit> EditsOf(const Field& a_rField, const std::vector<uint8_t>& a_Good)
{
    std::vector<Value> values;
    const size_t n = a_rField.nOffset;
    switch (a_rField.kind) {
    case Kind::U8:
        for (const auto& [nValue, kind] : {std::pair{255, kByte255}, std::pair{0, kByte0}})
            values.push_back({std::to_string(nValue), kind,
                              [=](std::vector<uint8_t>& b) { Put(b, n, static_cast<uint8_t>(nValue)); }});
        break;
    case Kind::I16:
        AddIntValues<int16_t>(values, n, a_rField.bId, kNoRow16);
        break;
    case Kind::I32:
        AddIntValues<int32_t>(values, n, a_rField.bId, kNoRow32);
        break;
    case Kind::F32:
        for (const auto& [fValue, kind] :
             {std::pair{-1.0f, kFloatMinusOne}, std::pair{-FLT_MAX, kFloatLeast}, std::pair{FLT_MAX, kFloatMost},
              std::pair{-INFINITY, kMinusInfinity}, std::pair{INFINITY, kInfinity}, std::pair{NAN, kNaN}})
            values.push_back({std::to_string(fValue), kind, [=](std::vector<uint8_t>& b) { Put(b, n, fValue); }});
        break;
    case Kind::Text:
        for (const int nByte : {0xFF, 0x80, 0x7F})
            values.push_back(
                {"all bytes " + std::to_string(nByte), kTextBytes,
                 [=, &a_rField](std::vector<uint8_t>& b) { std::memset(b.data() + n, nByte, a_rField.nSize); }});
        break;
    }
    std::vector<Edit> edits;
    for (const Value& value : values) {
        Edit edit{a_rField.strName + " = " + value.strName, a_rField.expect.Of(value.kind), a_Good};
        value.put(edit.Bytes);
        FixSaveCrc(edit.Bytes);
        edits.push_back(std::move(edit));
    }
    return edits;
}

// The save's layout, as the game writes it.
const QXSaveLayout kLayout;

// Where the demo's first two members stand in the party and what their records hold, as the demo's
// character file and party file give them: 루안 (character 0) has its own element in the head and
// the next four in the other body slots, so elements 6 and 7 are unbound, and wears the Stone Charm
// (slot 0) and the Swift Boots (slot 3) and a Singi; 세라 (character 1) binds elements 2 to 6 and
// wears the Leather Cap (slot 1). Stats that nothing would make negative play at -1 (a negative Int
// while the magic power is not); the rest are refused below none.
struct Member {
    int32_t nID;
    std::set<int> Unbound;  // the element slots (0 to 6) bound to no body part
    std::set<int> Worn;     // the equipment slots that hold a piece
    bool bSingi;
};

void AddRecordFields(std::vector<Field>& a_rFields, const Member& a_rMember, size_t a_nRecord)
{
    const std::string strWho = "character " + std::to_string(a_rMember.nID);
    const auto add = [&](const std::string& a_strName, size_t a_nOffset, Kind a_Kind, size_t a_nSize, bool a_bId,
                         Expect a_Expect) {
        a_rFields.push_back({strWho + " " + a_strName, a_nRecord + a_nOffset, a_Kind, a_nSize, a_bId, a_Expect});
    };
    const Expect plays;
    add("id", 0, Kind::I32, 4, true, Damaged(kIds));
    add("name", 4, Kind::Text, 100, false, plays);
    add("drop type", 104, Kind::U8, 1, false, Damaged(kByte255, kByte0));
    add("aux word", 105, Kind::I16, 2, false, plays);
    // max TP, wait count, HP base, Apocalypse gauge, Str, AC, Int, Dex, stats 8 to 10.
    const std::pair<const char*, Expect> stats[] = {{"max TP", Damaged(kInts)},
                                                    {"wait count", Damaged(kInts)},
                                                    {"HP base", Damaged(kInts)},
                                                    {"Apocalypse gauge", Damaged(kInts)},
                                                    {"Str", Damaged(kInts)},
                                                    {"AC", Damaged(kInts)},
                                                    {"Int", Damaged(kLeast | kMost)},
                                                    {"Dex", Damaged(kInts)},
                                                    {"stat 8", plays},
                                                    {"stat 9", plays},
                                                    {"stat 10", plays}};
    for (size_t i = 0; i < std::size(stats); ++i)
        add(stats[i].first, 107 + 4 * i, Kind::I32, 4, false, stats[i].second);
    // The model table is the listed record's, whatever the save says.
    add("model table", 151, Kind::I16, 2, true, plays);
    add("talk face", 153, Kind::I16, 2, true, Damaged(kIds & ~kMinusOne));
    add("turn face", 155, Kind::I16, 2, true, Damaged(kIds & ~kMinusOne));
    add("height class", 157, Kind::I16, 2, false, Damaged(kInts));
    add("word 1", 159, Kind::I16, 2, false, plays);
    for (size_t i = 0; i < 2; ++i)  // footstep files: none in the demo
        add("footstep file " + std::to_string(i), 161 + 2 * i, Kind::I16, 2, true,
            Damaged(kIds & ~kMinusOne, kMinusOne));
    add("word 4", 165, Kind::I16, 2, false, plays);
    add("word 5", 167, Kind::I16, 2, false, plays);
    add("bytes", 169, Kind::Text, 6, false, plays);  // one block of six
    // No Singi has replaced the material yet.
    const char* const words[] = {"word 2'", "material key", "new material key", "word 3'", "word 4'"};
    for (size_t i = 0; i < std::size(words); ++i)
        add(words[i], 175 + 2 * i, Kind::I16, 2, i == 1 || i == 2, {0, 0, i == 2 ? uint32_t{kMinusOne} : 0u});
    add("Singi", 185, Kind::I16, 2, true, Damaged(kIds & ~kMinusOne, a_rMember.bSingi ? 0u : uint32_t{kMinusOne}));
    const char* const body[] = {"head", "breast", "abdomen", "arm", "leg"};
    for (size_t i = 0; i < std::size(body); ++i)
        add(std::string(body[i]) + " element", 187 + 2 * i, Kind::I16, 2, false, Damaged(kInts));
    // Element values bound no stat: the stones do.
    for (size_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        add("element value " + std::to_string(i), 197 + 2 * i, Kind::I16, 2, false, plays);
    for (size_t i = 0; i < MAX_CHAR_ABILITY_SLOT; ++i)  // Strike, Blast and Mend in the first three
        add("ability slot " + std::to_string(i), 211 + 4 * i, Kind::I32, 4, true,
            Damaged(kIds & ~kMinusOne, i < 3 ? 0u : uint32_t{kMinusOne}));
    // The most stones of an element no body part holds count nowhere.
    for (size_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        add("runel stones " + std::to_string(i), 251 + 2 * i, Kind::I16, 2, false,
            Damaged(a_rMember.Unbound.count(static_cast<int>(i)) != 0 ? kMinusOne | kLeast : kInts));
    for (size_t i = 0; i < MAX_CHAR_EQUIP; ++i)
        add("equipment " + std::to_string(i), 265 + 4 * i, Kind::I32, 4, true,
            Damaged(kIds & ~kMinusOne, a_rMember.Worn.count(static_cast<int>(i)) != 0 ? 0u : uint32_t{kMinusOne}));
}

// The record of a character in the save's character block.
size_t RecordOf(const std::vector<uint8_t>& a_Good, int32_t a_nID)
{
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        const size_t nRecord = kLayout.Character(n);
        int32_t nID = 0;
        std::memcpy(&nID, a_Good.data() + nRecord, 4);
        if (nID == a_nID)
            return nRecord;
    }
    ADD_FAILURE() << "no record of character " << a_nID;
    return kLayout.Character(0);
}

std::vector<Field> SaveFields(const std::vector<uint8_t>& a_Good)
{
    const Expect plays;
    std::vector<Field> fields = {
        {"version", QXSaveLayout::VERSION, Kind::I32, 4, false, {0, kInts, 0}},
        {"field name", QXSaveLayout::NAME, Kind::Text, QX_FLD_NAME_SIZE, false, plays},
        {"field id", QXSaveLayout::FIELD_ID, Kind::I32, 4, true, Damaged(kIds)},
    };
    const auto party = [&](const std::string& a_strName, size_t a_nOffset, bool a_bId, Expect a_Expect) {
        fields.push_back({"party " + a_strName, QXSaveLayout::PARTY + a_nOffset, Kind::I32, 4, a_bId, a_Expect});
    };
    // A new game's party: 루안, 세라 and 도윤, the first two fighting, 루안 walking, no items.
    party("play time", offsetof(QXPartyData, m_PlayTime), false, Damaged(kMinusOne | kLeast));
    party("member count", offsetof(QXPartyData, m_nActor), false, Damaged(kInts));
    for (size_t i = 0; i < MAX_PARTY_MEMBER; ++i)
        party("member " + std::to_string(i), offsetof(QXPartyData, m_ActorID) + 4 * i, true,
              Damaged(i < 3 ? kIds : kIds & ~kMinusOne, i < 3 ? 0u : uint32_t{kMinusOne}));
    party("field player", offsetof(QXPartyData, m_FldPlayActor), false, Damaged(kInts));
    // One member left in the order still fights.
    for (size_t i = 0; i < MAX_BATTLE_MEMBER; ++i)
        party("battle order " + std::to_string(i), offsetof(QXPartyData, m_BtlActor) + 4 * i, false,
              Damaged(kLeast | kMost, i < 2 ? 0u : uint32_t{kMinusOne}));
    party("word 56", offsetof(QXPartyData, m_Reserved), false, plays);
    // A pool below none adds nothing; above its most it is refused.
    for (size_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        party("runel pool " + std::to_string(i), offsetof(QXPartyData, m_RunelPool) + 4 * i, false, Damaged(kMost));
    // An item of no row shows no row in the equipment tab.
    for (const size_t nItem : {size_t{0}, size_t{MAX_PARTY_ITEM - 1}})
        party("item " + std::to_string(nItem), offsetof(QXPartyData, m_Item) + 4 * nItem, true, {0, 0, kMinusOne});
    // The switches the demo's field and the field links give a meaning, and the last of each block.
    for (const int nSwitch : {datagen::DEMO_EVENT_SWITCH, QX_SAVE_LOCAL_SWITCHES - 1})
        fields.push_back({"local switch " + std::to_string(nSwitch), QXSaveLayout::LOCAL_SWITCHES + 4 * nSwitch,
                          Kind::I32, 4, false, plays});
    for (const int nSwitch : {datagen::DEMO_EVENT_SWITCH, 5, 6, 7, datagen::DEMO_GIFT_SWITCH, datagen::DEMO_BOX_SWITCH,
                              QX_SAVE_GLOBAL_SWITCHES - 1})
        fields.push_back({"global switch " + std::to_string(nSwitch), kLayout.GlobalSwitches() + 4 * nSwitch, Kind::I32,
                          4, false, plays});
    const char* const axes[] = {"x", "y", "z"};
    for (size_t i = 0; i < 3; ++i) {
        fields.push_back({std::string("location ") + axes[i], kLayout.Location() + 4 * i, Kind::F32, 4, false,
                          Damaged(kNotNumbers)});
        // The player faces -y.
        fields.push_back({std::string("direction ") + axes[i], kLayout.Direction() + 4 * i, Kind::F32, 4, false,
                          Damaged(kNotNumbers, i == 1 ? uint32_t{kFloatMinusOne} : 0u)});
    }
    fields.push_back({"character count", kLayout.CharacterCount(), Kind::I32, 4, false, Damaged(kInts)});
    AddRecordFields(fields, {0, {5, 6}, {0, 3}, true}, RecordOf(a_Good, 0));
    AddRecordFields(fields, {1, {0, 6}, {1}, false}, RecordOf(a_Good, 1));
    fields.push_back({"word after the characters", kLayout.Tail(), Kind::I32, 4, false, plays});
    return fields;
}

// The party characters and the party block as the data manager holds them, to tell that a refused
// save changed nothing.
std::string GameState()
{
    std::string strState(reinterpret_cast<const char*>(&g_pDM->m_PartyData), sizeof(QXPartyData));
    for (const int32_t nID : QX_SAVE_CHARACTER_IDS) {
        QXChrParam prm = *g_pDM->FindCharacter(nID);
        prm.m_pAdvModel = nullptr;
        strState.append(reinterpret_cast<const char*>(&prm), sizeof(prm));
    }
    return strState;
}

class EditedSaveTest : public DemoGameTest {
protected:
    // The game from the slot: its field loaded, the player walking a few steps and leaving it; a
    // battle (as the field's encounters start it) fought to a victory; the field it goes back to.
    // What went wrong, empty when nothing did.
    static std::string Play(int32_t a_nSlot, int32_t a_nFieldID)
    {
        std::string strStage = "the field";
        try {
            ORVVector3 vAt, vFacing;
            const auto walk = [](ScriptedPlayer& a_rPlayer) {
                a_rPlayer.Then("the player walks", 60, [&a_rPlayer, n = 0]() mutable {
                    a_rPlayer.SetKey(SDL_SCANCODE_UP, ++n < 15);
                    return n == 20;
                });
            };
            auto pParam = std::make_unique<QXFieldParam>();
            pParam->nKind = QXFPK_LOAD;
            pParam->nValue = a_nSlot;
            std::string strTrouble = RunField(strStage, a_nFieldID, std::move(pParam), [&](ScriptedPlayer& a_rPlayer) {
                walk(a_rPlayer);
                LeaveFieldForBattle(a_rPlayer, vAt, vFacing);
            });
            if (!strTrouble.empty())
                return strTrouble;
            strStage = "the battle";
            strTrouble = RunBattle(strStage, a_nFieldID, vAt, vFacing, [](ScriptedPlayer& a_rPlayer) {
                FreeTP(a_rPlayer);
                // Each member's turn; 9 wins at the end of the second.
                PlayMembersTurn(a_rPlayer, 1, SDL_SCANCODE_D);
                PlayMembersTurn(a_rPlayer, 2, SDL_SCANCODE_9);
                FinishVictory(a_rPlayer, true);
            });
            if (!strTrouble.empty())
                return strTrouble;
            strStage = "the field after the battle";
            const NextJob next = TakeNextJob();
            std::unique_ptr<QXFieldParam> pBack(static_cast<QXFieldParam*>(next.pParam));
            if (next.nJob != 31)
                return strStage + ": no field next but job " + std::to_string(next.nJob);
            strTrouble = RunField(strStage, next.nValue, std::move(pBack), walk);
            if (!strTrouble.empty())
                return strTrouble;
        } catch (const std::exception& e) {
            return strStage + ": " + e.what();
        }
        for (const TRecordedBox& box : RecordedBoxes())
            return "a message box: " + box.strText;
        return {};
    }
};

TEST_F(EditedSaveTest, EachEditedSaveIsRefusedWhenReadOrPlaysThroughABattleToTheFieldAgainAsItMust)
{
    const std::vector<uint8_t> good = NewGamesSave();
    ASSERT_EQ(good.size(), kLayout.Size());
    const std::string strBefore = GameState();
    // A forked process holds only the thread that forked it. The object manager's loader thread is
    // stopped first: it wakes every few milliseconds and takes the request lock, and a lock it held
    // or a wait it stood in at the fork would pass into a process where nothing releases it (a case
    // then hangs). The cases' requests are served on their game thread, as after shut-down.
    g_pOM->StopLoader();
    // Two cases play at a time where there are the processors for it, each with a slot of its own.
    const int nParallel = std::thread::hardware_concurrency() >= 2 ? 2 : 1;
    std::vector<int32_t> freeSlots = {kSlot, kSlot + 1};
    freeSlots.resize(static_cast<size_t>(nParallel));
    std::vector<std::string> failures;
    {
        // The save as the game wrote it plays.
        ForkedCases cases(1, kCaseTime);
        datagen::WriteFileBytes(QXSaveFile::GetPath(kSlot), good);
        cases.Start(
            "the save as written", [] { return Play(kSlot, datagen::DEMO_FIELD); },
            [&](const std::string& a_strResult) {
                if (!a_strResult.empty())
                    failures.push_back("the save as written: " + a_strResult);
            });
    }
    ASSERT_TRUE(failures.empty()) << failures.front();

    std::vector<Edit> edits;
    for (const Field& field : SaveFields(good)) {
        // Each value of a field makes a save of its own: a value that was not put in would leave
        // the save as another value left it.
        std::set<std::vector<uint8_t>> values;
        for (Edit& edit : EditsOf(field, good)) {
            EXPECT_TRUE(values.insert(edit.Bytes).second) << edit.strWhat << " is the save another value made";
            edits.push_back(std::move(edit));
        }
    }
    int nRefused = 0, nPlayed = 0, nSame = 0;
    const auto tStart = std::chrono::steady_clock::now();
    {
        ForkedCases cases(nParallel, kCaseTime);
        for (const Edit& edit : edits) {
            const std::string strExpected = std::string(": the game must say it ") + OutcomeName(edit.outcome);
            // A value the field already held leaves the save as it was, as the edit says.
            if (edit.Bytes == good) {
                ++nSame;
                EXPECT_EQ(edit.outcome, Outcome::Same)
                    << edit.strWhat << strExpected << ", but it is the save as it was";
                continue;
            }
            EXPECT_NE(edit.outcome, Outcome::Same) << edit.strWhat << ": the edit changed the save";
            // A case that ends gives its slot back.
            while (freeSlots.empty())
                cases.WaitForAny();
            const int32_t nSlot = freeSlots.back();
            datagen::WriteFileBytes(QXSaveFile::GetPath(nSlot), edit.Bytes);
            QXSaveHeader header;
            const QXSaveState state = QXSaveFile::Check(nSlot, &header);
            if (state != QXSAVE_GOOD) {
                ++nRefused;
                EXPECT_EQ(edit.outcome, state == QXSAVE_OTHER_VERSION ? Outcome::OtherVersion : Outcome::Damaged)
                    << edit.strWhat << strExpected << ", but it is refused (state " << state << ")";
                // The load lists mark it; loading it takes nothing, and the game is as it was.
                const std::string strText = QXSaveFile::GetSlotText(nSlot);
                if (state == QXSAVE_DAMAGED) {
                    EXPECT_EQ(strText, QXSaveFile::FormatDamagedText()) << edit.strWhat;
                    QXSaveGame game;
                    EXPECT_FALSE(
                        QXSaveFile::Load(nSlot, header.FieldID, QX_SAVE_LOCAL_SWITCHES, QX_SAVE_GLOBAL_SWITCHES, &game))
                        << edit.strWhat;
                    EXPECT_TRUE(game.LocalSwitch.empty()) << edit.strWhat;
                } else {
                    EXPECT_EQ(state, QXSAVE_OTHER_VERSION) << edit.strWhat;
                    EXPECT_EQ(strText, QXSaveFile::FormatVersionText(header.Version)) << edit.strWhat;
                }
                EXPECT_TRUE(GameState() == strBefore) << edit.strWhat << ": the refused save changed the game";
                continue;
            }
            ++nPlayed;
            EXPECT_EQ(edit.outcome, Outcome::Plays) << edit.strWhat << strExpected << ", but it is taken";
            freeSlots.pop_back();
            cases.Start(
                edit.strWhat, [nSlot, nField = header.FieldID] { return Play(nSlot, nField); },
                [&, nSlot, strWhat = edit.strWhat](const std::string& a_strResult) {
                    if (!a_strResult.empty())
                        failures.push_back(strWhat + ": " + a_strResult);
                    freeSlots.push_back(nSlot);
                });
        }
        cases.WaitAll();
    }
    const double fSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
    // The counts go with the test's record (--gtest_output); a run that passes prints nothing.
    RecordProperty("edited", static_cast<int>(edits.size()));
    RecordProperty("refused", nRefused);
    RecordProperty("played", nPlayed);
    RecordProperty("same", nSame);
    for (const std::string& strFailure : failures)
        ADD_FAILURE() << strFailure;
    if (!failures.empty())
        ADD_FAILURE() << failures.size() << " of " << edits.size() << " edited saves went wrong (" << nRefused
                      << " refused when read, " << nPlayed << " played, " << nSame << " the same as the save, "
                      << static_cast<int>(fSeconds) << " s)";
}

}  // namespace
