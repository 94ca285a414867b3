// Saves edited by hand: one save the game wrote in the demo's field, and one field of it changed at a
// time (the two members' character records, the party block, the header and what else the file
// carries) to -1, its type's least value, a large value and, for an id, -2 and an id with no row,
// with the CRC made right again. Each edited save is either refused when it is read (listed as
// damaged or of another version, and nothing of the game changed) or it plays: its field is loaded
// and walked in, then the battle of its encounter is fought, each member with a combo, Blast and
// Mend, to a victory, and the field is entered again. Nothing may end in an assertion, a message
// box, a hang or a crash. Each played case runs in a process of its own, forked from the one that
// set the engine up, so that one that goes wrong cannot take the others with it; the modes run
// headless on the stepped clock, their frames never drawn.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Battle/QXBattle.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Play/QXBattleParam.h"
#include "QXAlpha/Field/Play/QXField.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/Base/QXCrc32.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "orvel/Queue/ORVRender.h"
#include "platform/win32/Win32Input.h"
#include "tests/QXAlpha/Battle/Demo/BattleDemoSupport.h"
#include "tests/QXAlpha/Battle/Demo/DemoGameTest.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"
#include "tests/support/FileLayerTest.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoBattle.h"
#include "tools/datagen/lib/Demo/DemoField.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {
constexpr int32_t kSlot = 4;
// The combo's beat in ticks (the demo's game value 35).
constexpr int32_t kBeat = 10;
// The ticks a played case may take in all; one that takes longer hangs.
constexpr int kCaseSeconds = 120;

// ---- The save's fields ----------------------------------------------------------------------

enum class Kind { U8, I16, I32, F32, Text };

// A field of the save: where it lies, its type and its size in bytes (a text's width), and whether
// it names a row of some table or a file (an id).
struct Field {
    std::string strName;
    size_t nOffset;
    Kind kind;
    size_t nSize;
    bool bId;
};

// The values each field is set to: -1, its type's least value, a large value, and for an id -2 and
// an id with no row.
constexpr int32_t kNoRow32 = 99999;
constexpr int16_t kNoRow16 = 9999;

struct Edit {
    std::string strWhat;
    std::vector<uint8_t> Bytes;  // the whole file, its CRC made right
};

template <class T>
void Put(std::vector<uint8_t>& a_rBytes, size_t a_nOffset, T a_Value)
{
    std::memcpy(a_rBytes.data() + a_nOffset, &a_Value, sizeof(a_Value));
}

void FixCrc(std::vector<uint8_t>& a_rBytes)
{
    uint32_t uCrc = 0;
    Crc32Init(&uCrc);
    Crc32Update(&uCrc, a_rBytes.data(), a_rBytes.size() - 4);
    Put(a_rBytes, a_rBytes.size() - 4, uCrc);
}

// A value's name and how it is put into the file.
using Value = std::pair<std::string, std::function<void(std::vector<uint8_t>&)>>;

// -1, the type's least and greatest values, and for an id -2 and the id with no row.
template <class T>
void AddIntValues(std::vector<Value>& a_rValues, size_t a_nOffset, bool a_bId, T a_nNoRow)
{
    std::vector<T> list = {-1, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
    if (a_bId)
        list.insert(list.end(), {-2, a_nNoRow});
    for (const T nValue : list)
        a_rValues.emplace_back(std::to_string(nValue), [=](std::vector<uint8_t>& b) { Put(b, a_nOffset, nValue); });
}

std::vector<Edit> EditsOf(const Field& a_rField, const std::vector<uint8_t>& a_Good)
{
    std::vector<Value> values;
    const size_t n = a_rField.nOffset;
    switch (a_rField.kind) {
    case Kind::U8:
        for (const int nValue : {255, 0})
            values.emplace_back(std::to_string(nValue),
                                [=](std::vector<uint8_t>& b) { Put(b, n, static_cast<uint8_t>(nValue)); });
        break;
    case Kind::I16:
        AddIntValues<int16_t>(values, n, a_rField.bId, kNoRow16);
        break;
    case Kind::I32:
        AddIntValues<int32_t>(values, n, a_rField.bId, kNoRow32);
        break;
    case Kind::F32:
        for (const float fValue : {-1.0f, -FLT_MAX, FLT_MAX, -INFINITY, INFINITY, NAN})
            values.emplace_back(std::to_string(fValue), [=](std::vector<uint8_t>& b) { Put(b, n, fValue); });
        break;
    case Kind::Text:
        // Every byte at the value: no terminating zero.
        for (const int nByte : {0xFF, 0x80, 0x7F})
            values.emplace_back("all bytes " + std::to_string(nByte), [=, &a_rField](std::vector<uint8_t>& b) {
                std::memset(b.data() + n, nByte, a_rField.nSize);
            });
        break;
    }
    std::vector<Edit> edits;
    for (const auto& [strValue, put] : values) {
        Edit edit{a_rField.strName + " = " + strValue, a_Good};
        put(edit.Bytes);
        FixCrc(edit.Bytes);
        edits.push_back(std::move(edit));
    }
    return edits;
}

// The save's layout, as the game writes it.
constexpr size_t kPartyOffset = 26;
constexpr size_t kLocalSwitchOffset = kPartyOffset + 4184;
constexpr size_t kGlobalSwitchOffset = kLocalSwitchOffset + 4 * QX_SAVE_LOCAL_SWITCHES;
constexpr size_t kLocationOffset = kGlobalSwitchOffset + 4 * QX_SAVE_GLOBAL_SWITCHES;
constexpr size_t kCharacterOffset = kLocationOffset + 24;
constexpr size_t kRecordSize = 281;
constexpr size_t kAfterCharacters = kCharacterOffset + 4 + QX_SAVE_CHARACTER_COUNT * kRecordSize;

void AddRecordFields(std::vector<Field>& a_rFields, const std::string& a_strWho, size_t a_nRecord)
{
    const auto add = [&](const std::string& a_strName, size_t a_nOffset, Kind a_Kind, size_t a_nSize,
                         bool a_bId = false) {
        a_rFields.push_back({a_strWho + " " + a_strName, a_nRecord + a_nOffset, a_Kind, a_nSize, a_bId});
    };
    add("id", 0, Kind::I32, 4, true);
    add("name", 4, Kind::Text, 100);
    add("drop type", 104, Kind::U8, 1);
    add("aux word", 105, Kind::I16, 2);
    const char* const stats[] = {"max TP", "wait count", "HP base", "Apocalypse gauge", "Str",    "AC",
                                 "Int",    "Dex",        "stat 8",  "stat 9",           "stat 10"};
    for (size_t i = 0; i < std::size(stats); ++i)
        add(stats[i], 107 + 4 * i, Kind::I32, 4);
    add("model table", 151, Kind::I16, 2, true);
    add("talk face", 153, Kind::I16, 2, true);
    add("turn face", 155, Kind::I16, 2, true);
    for (size_t i = 0; i < 6; ++i)  // the height class, the two footstep files
        add("word " + std::to_string(i), 157 + 2 * i, Kind::I16, 2, i == 2 || i == 3);
    add("bytes", 169, Kind::Text, 6);  // one block of six
    const char* const words[] = {"word 2'", "material key", "new material key", "word 3'", "word 4'", "Singi"};
    for (size_t i = 0; i < std::size(words); ++i)
        add(words[i], 175 + 2 * i, Kind::I16, 2, i == 1 || i == 2 || i == 5);
    const char* const body[] = {"head", "breast", "abdomen", "arm", "leg"};
    for (size_t i = 0; i < std::size(body); ++i)
        add(std::string(body[i]) + " element", 187 + 2 * i, Kind::I16, 2);
    for (size_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        add("element value " + std::to_string(i), 197 + 2 * i, Kind::I16, 2);
    for (size_t i = 0; i < MAX_CHAR_ABILITY_SLOT; ++i)
        add("ability slot " + std::to_string(i), 211 + 4 * i, Kind::I32, 4, true);
    for (size_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        add("runel stones " + std::to_string(i), 251 + 2 * i, Kind::I16, 2);
    for (size_t i = 0; i < MAX_CHAR_EQUIP; ++i)
        add("equipment " + std::to_string(i), 265 + 4 * i, Kind::I32, 4, true);
}

// The record of a character in the save's character block.
size_t RecordOf(const std::vector<uint8_t>& a_Good, int32_t a_nID)
{
    for (size_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        const size_t nRecord = kCharacterOffset + 4 + n * kRecordSize;
        int32_t nID = 0;
        std::memcpy(&nID, a_Good.data() + nRecord, 4);
        if (nID == a_nID)
            return nRecord;
    }
    ADD_FAILURE() << "no record of character " << a_nID;
    return kCharacterOffset + 4;
}

std::vector<Field> SaveFields(const std::vector<uint8_t>& a_Good)
{
    std::vector<Field> fields = {
        {"version", 0, Kind::I32, 4, false},
        {"field name", 4, Kind::Text, QX_FLD_NAME_SIZE, false},
        {"field id", 22, Kind::I32, 4, true},
    };
    const auto party = [&](const std::string& a_strName, size_t a_nOffset, bool a_bId = false) {
        fields.push_back({"party " + a_strName, kPartyOffset + a_nOffset, Kind::I32, 4, a_bId});
    };
    party("play time", 0);
    party("member count", 4);
    for (size_t i = 0; i < MAX_PARTY_MEMBER; ++i)
        party("member " + std::to_string(i), 8 + 4 * i, true);
    party("field player", 36);
    for (size_t i = 0; i < MAX_BATTLE_MEMBER; ++i)
        party("battle order " + std::to_string(i), 40 + 4 * i);
    party("word 56", 56);
    for (size_t i = 0; i < MAX_RUNEL_ELEMENT; ++i)
        party("runel pool " + std::to_string(i), 60 + 4 * i);
    for (const size_t nItem : {size_t{0}, size_t{MAX_PARTY_ITEM - 1}})
        party("item " + std::to_string(nItem), 88 + 4 * nItem, true);
    // The switches the demo's field and the field links give a meaning, and the last of each block.
    for (const int nSwitch : {datagen::DEMO_EVENT_SWITCH, QX_SAVE_LOCAL_SWITCHES - 1})
        fields.push_back(
            {"local switch " + std::to_string(nSwitch), kLocalSwitchOffset + 4 * nSwitch, Kind::I32, 4, false});
    for (const int nSwitch : {datagen::DEMO_EVENT_SWITCH, 5, 6, 7, datagen::DEMO_GIFT_SWITCH, datagen::DEMO_BOX_SWITCH,
                              QX_SAVE_GLOBAL_SWITCHES - 1})
        fields.push_back(
            {"global switch " + std::to_string(nSwitch), kGlobalSwitchOffset + 4 * nSwitch, Kind::I32, 4, false});
    const char* const axes[] = {"x", "y", "z"};
    for (size_t i = 0; i < 3; ++i) {
        fields.push_back({std::string("location ") + axes[i], kLocationOffset + 4 * i, Kind::F32, 4, false});
        fields.push_back({std::string("direction ") + axes[i], kLocationOffset + 12 + 4 * i, Kind::F32, 4, false});
    }
    fields.push_back({"character count", kCharacterOffset, Kind::I32, 4, false});
    for (const int32_t nID : {0, 1})
        AddRecordFields(fields, "character " + std::to_string(nID), RecordOf(a_Good, nID));
    fields.push_back({"word after the characters", kAfterCharacters, Kind::I32, 4, false});
    return fields;
}

// ---- Running the modes headless ------------------------------------------------------------------

// The mode's frames without their drawing: ticks as the stepped clock gives them, the dealer's
// after-frame step and the message pump, until the dealer is done or the window closed.
void RunFrames(QXDealer* a_pDealer)
{
    while (a_pDealer->IsFinished() == 0) {
        ORVClearRender();
        g_JobManager.Update();
        a_pDealer->AfterFrame();
        if (PumpMessages() == 0)
            break;
    }
}

// The next job the mode asked for, taken from the job manager.
struct NextJob {
    int32_t nJob = 0;
    int32_t nValue = 0;
    void* pParam = nullptr;
};

NextJob TakeNextJob()
{
    NextJob next;
    if (g_JobManager.HasNextJob())
        g_JobManager.TakeNextJob(&next.nJob, &next.nValue, &next.pParam);
    return next;
}

// A mode registered as the job manager's job with the script ticking behind it; torn down however
// the run ends.
template <class Mode, class Param>
void RunMode(ScriptedPlayer& a_rPlayer, int32_t a_nNumber, std::unique_ptr<Param> a_pParam)
{
    g_bWindowClosed = 0;
    Mode mode;
    const auto removeJob = [](QXJob* a_hJob) { g_JobManager.RemoveJob(a_hJob); };
    const std::unique_ptr<QXJob, decltype(removeJob)> hMode(g_JobManager.AddJob(33, &mode), removeJob);
    mode.Init(a_nNumber, std::move(a_pParam));
    {
        const std::unique_ptr<QXJob, decltype(removeJob)> hPlayer(g_JobManager.AddJob(33, &a_rPlayer), removeJob);
        try {
            RunFrames(mode.GetDealer());
        } catch (...) {
            mode.Term();
            throw;
        }
    }
    mode.Term();
    // The script's close and any key it left down stay with this mode.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (int i = 0; i < SDL_NUM_SCANCODES; ++i)
        SetScancodeState(i, false);
    g_bWindowClosed = 0;
}

QXFldDealer* RunningField()
{
    QXField* pField = FindRunningJob<QXField>();
    return pField != nullptr ? pField->GetDealer() : nullptr;
}

// The ability list's slot that holds the ability for the member whose turn it is, or -1.
int32_t AbilitySlotOf(int32_t a_nAbility)
{
    const QXBChr* pMember = RunningBattle()->GetCurActor();
    for (int32_t nSlot = 1; nSlot < MAX_CHAR_ABILITY_SLOT; ++nSlot) {
        if (pMember->GetAbility(nSlot) == a_nAbility)
            return nSlot;
    }
    return -1;
}

// What the script of a played case found wrong besides its steps.
std::string g_strTrouble;

// The enemies at their full HP again, so that the acts of the members' turns never end the battle
// before the victory the script gives.
void HealEnemies()
{
    QXBtlDealer* pDealer = RunningBattle();
    for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
        QXBChr* pChr = pDealer->FindActor(i);
        if (pChr != nullptr && !pChr->IsPartySide() && pChr->IsAlive())
            pChr->SetHP(pChr->GetMaxHP());
    }
}

// A member's turn: a combo of three presses on the beat with its first ability, then Blast and Mend
// where the member has them, chosen from the lists as a player does, then a key ends the turn (D) or
// the battle (9).
void PlayMembersTurn(ScriptedPlayer& a_rPlayer, int a_nTurn, SDL_Scancode a_nLastKey)
{
    const std::string strTurn = "turn " + std::to_string(a_nTurn) + ": ";
    a_rPlayer.Then(strTurn + "a member's turn waits for the player", 1500, [] { return MemberAwaitsInput(); });
    auto nTick = std::make_shared<int>(-1);
    a_rPlayer.Then(strTurn + "a combo", 600, [&a_rPlayer, nTick] {
        QXBtlDealer* pDealer = RunningBattle();
        if (*nTick == -1 && pDealer->GetCurActor()->GetFirstAbility() == -1)
            return true;  // a member without an ability has nothing to carry out
        if (*nTick == -1)
            HealEnemies();
        const int t = ++*nTick;
        for (const int nPress : {0, kBeat, 2 * kBeat}) {
            if (t == nPress)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, true);
            if (t == nPress + 1)
                a_rPlayer.SetKey(SDL_SCANCODE_SPACE, false);
        }
        if (t <= 2 * kBeat + 1)
            return false;
        if (t == 2 * kBeat + 2 && pDealer->GetComboTime(2) != 2 * kBeat)
            g_strTrouble = "the combo's third press did not land";
        return pDealer->GetState() != QXBS_ACT && MemberAwaitsInput();
    });
    for (const int32_t nAbility : {datagen::DEMO_ABILITY_BLAST, datagen::DEMO_ABILITY_MEND}) {
        const std::string strAbility = strTurn + (nAbility == datagen::DEMO_ABILITY_BLAST ? "Blast" : "Mend");
        auto nSlot = std::make_shared<int32_t>(-1);
        auto nStep = std::make_shared<int>(0);
        auto nKey = std::make_shared<SDL_Scancode>(SDL_SCANCODE_UNKNOWN);
        auto nWait = std::make_shared<int>(0);
        // The command list, its abilities entry, the ability's row, its marks ready, the act: each
        // key down one tick and up the next, and looked at again two ticks later.
        a_rPlayer.Then(strAbility + " is chosen", 300, [&a_rPlayer, nAbility, nSlot, nStep, nKey, nWait] {
            const auto press = [&](SDL_Scancode a_nKey) {
                a_rPlayer.SetKey(a_nKey, true);
                *nKey = a_nKey;
                *nWait = 3;
            };
            if (*nKey != SDL_SCANCODE_UNKNOWN) {
                a_rPlayer.SetKey(*nKey, false);
                *nKey = SDL_SCANCODE_UNKNOWN;
                return *nStep == 4;
            }
            if (*nWait > 0 && --*nWait > 0)
                return false;
            switch (*nStep) {
            case 0:
                *nSlot = AbilitySlotOf(nAbility);
                if (*nSlot == -1)
                    return true;  // the member does not have it
                HealEnemies();
                press(SDL_SCANCODE_LCTRL);
                *nStep = 1;
                return false;
            case 1:
                if (MenuMode() != QXBMENU_COMMAND)
                    return false;
                press(SelectedRow(QXBMENU_COMMAND) != QXBM_KEY_ABILITY ? SDL_SCANCODE_DOWN : SDL_SCANCODE_SPACE);
                if (*nKey == SDL_SCANCODE_SPACE)
                    *nStep = 2;
                return false;
            case 2:
                if (MenuMode() != QXBMENU_ABILITY)
                    return false;
                press(SelectedRow(QXBMENU_ABILITY) != QXBM_ABILITY_ROW + *nSlot ? SDL_SCANCODE_DOWN
                                                                                : SDL_SCANCODE_SPACE);
                if (*nKey == SDL_SCANCODE_SPACE)
                    *nStep = 3;
                return false;
            default: {
                QXBtlDealer* pDealer = RunningBattle();
                if (!MemberAwaitsInput() || pDealer->GetCommand().Key != nAbility || pDealer->IsTargetingReady() == 0)
                    return false;
                press(SDL_SCANCODE_SPACE);
                *nStep = 4;
                return false;
            }
            }
        });
        auto bActing = std::make_shared<bool>(false);
        a_rPlayer.Then(strAbility + " is carried out", 600, [nStep, bActing] {
            if (*nStep != 4)
                return true;
            *bActing = *bActing || RunningBattle()->GetState() == QXBS_ACT;
            return *bActing && MemberAwaitsInput();
        });
    }
    a_rPlayer.Then(strTurn + "the turn ends", 2, a_rPlayer.Tap(a_nLastKey));
}

// ---- A played case, in a process of its own ---------------------------------------------------

class EditedSaveTest : public DemoGameTest {
protected:
    // The save the game writes on entering its field: a new game's automatic save.
    std::vector<uint8_t> SaveOfTheGame()
    {
        ScriptedPlayer player;
        player.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
        RunMode<QXField>(player, datagen::DEMO_FIELD, std::make_unique<QXFieldParam>());
        EXPECT_TRUE(player.IsDone()) << player.GetFailedStep();
        EXPECT_EQ(QXSaveFile::Check(0, nullptr), QXSAVE_GOOD);
        return ReadFileBytes(QXSaveFile::GetPath(0));
    }

    // The game from the slot: its field loaded, the player walking a few steps and leaving it; a
    // battle (as the field's encounters start it) fought to a victory; the field it goes back to.
    // What went wrong, empty when nothing did.
    static std::string Play(int32_t a_nSlot, int32_t a_nFieldID)
    {
        std::string strStage = "the field";
        try {
            ORVVector3 vAt, vFacing;
            {
                ScriptedPlayer player;
                player.Then("the player walks", 60, [&player, n = 0]() mutable {
                    player.SetKey(SDL_SCANCODE_UP, ++n < 15);
                    return n == 20;
                });
                player.Then("the field is left", 120, [&] {
                    QXFldDealer* pDealer = RunningField();
                    if (pDealer->GetMode() != 7) {
                        vAt = pDealer->GetPlayActor()->GetLocation();
                        vFacing = pDealer->GetPlayActor()->GetDirection();
                        pDealer->Exit();
                    }
                    return pDealer->IsFinished() != 0;
                });
                auto pParam = std::make_unique<QXFieldParam>();
                pParam->nKind = QXFPK_LOAD;
                pParam->nValue = a_nSlot;
                RunMode<QXField>(player, a_nFieldID, std::move(pParam));
                if (!player.IsDone())
                    return strStage + ": the step \"" + player.GetFailedStep() + "\" did not end";
            }
            strStage = "the battle";
            {
                ScriptedPlayer player;
                // 8 toggles as it is let go: the toggle is looked at the tick after, once the game
                // has taken the key.
                player.Then("8: acts cost no TP", 1500, [&player, bDown = false]() mutable {
                    if (!MemberAwaitsInput())
                        return false;
                    if (!bDown && RunningBattle()->IsFreeTP() != 0)
                        return true;
                    bDown = !bDown;
                    player.SetKey(SDL_SCANCODE_8, bDown);
                    return false;
                });
                // Each member's turn; 9 wins at the end of the second.
                PlayMembersTurn(player, 1, SDL_SCANCODE_D);
                PlayMembersTurn(player, 2, SDL_SCANCODE_9);
                player.Then("the victory's script plays and the battle ends", 3000, [&player, n = 0]() mutable {
                    QXBtlDealer* pDealer = RunningBattle();
                    player.SetKey(SDL_SCANCODE_SPACE, pDealer->GetBattleResult() == 1 && ++n % 2 == 0);
                    return pDealer->IsFinished() != 0;
                });
                auto pParam = std::make_unique<QXBattleParam>();
                pParam->nType = QXBPT_FIELD;
                pParam->MapID = datagen::DEMO_ROOM_MAP;
                pParam->nMonsterGroup = datagen::DEMO_MONSTER_GROUP;
                pParam->nFromField = a_nFieldID;
                pParam->vPosition = vAt;
                pParam->vDirection = vFacing;
                RunMode<QXBattle>(player, datagen::DEMO_BATTLE_STAGE, std::move(pParam));
                if (!player.IsDone())
                    return strStage + ": the step \"" + player.GetFailedStep() + "\" did not end";
            }
            strStage = "the field after the battle";
            {
                const NextJob next = TakeNextJob();
                std::unique_ptr<QXFieldParam> pParam(static_cast<QXFieldParam*>(next.pParam));
                if (next.nJob != 31)
                    return strStage + ": no field next but job " + std::to_string(next.nJob);
                ScriptedPlayer player;
                player.Then("the player walks", 60, [&player, n = 0]() mutable {
                    player.SetKey(SDL_SCANCODE_UP, ++n < 15);
                    return n == 20;
                });
                RunMode<QXField>(player, next.nValue, std::move(pParam));
                if (!player.IsDone())
                    return strStage + ": the step \"" + player.GetFailedStep() + "\" did not end";
            }
        } catch (const std::exception& e) {
            return strStage + ": " + e.what();
        }
        for (const TRecordedBox& box : RecordedBoxes())
            return "a message box: " + box.strText;
        return {};
    }

    // The pipe a forked case reports on.
    static inline int s_nReportFd = -1;

    // A forked case that the game ends (its critical error) reports the box it showed, then is gone
    // at once: what the forked process would tear down at its exit is the other process's.
    static void ReportExit()
    {
        std::string strReport = "the game ended";
        if (!RecordedBoxes().empty())
            strReport += ": " + RecordedBoxes().back().strText;
        Report(strReport);
        std::_Exit(0);
    }

    static void Report(std::string a_strReport)
    {
        for (char& c : a_strReport)
            c = c == '\n' ? ' ' : c;
        a_strReport += '\n';
        [[maybe_unused]] const ssize_t nWritten = ::write(s_nReportFd, a_strReport.data(), a_strReport.size());
    }

    // A played case in a process of its own, forked from this one, and what it reported so far.
    struct Forked {
        std::string strWhat;
        int32_t nSlot;
        pid_t pid;
        int nFd;
        std::string strOut;
        std::chrono::steady_clock::time_point tEnd;
    };

    // Forks a process that plays the slot, saved in the field, and reports what went wrong on a
    // line of its own (an empty line when nothing did).
    static Forked ForkPlay(std::string a_strWhat, int32_t a_nSlot, int32_t a_nFieldID)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            s_nReportFd = fds[1];
            std::atexit(ReportExit);
            const std::string strResult = Play(a_nSlot, a_nFieldID);
            Report(strResult.empty() ? g_strTrouble : strResult);
            std::fflush(nullptr);
            std::_Exit(0);
        }
        ::close(fds[1]);
        return {std::move(a_strWhat),
                a_nSlot,
                pid,
                fds[0],
                {},
                std::chrono::steady_clock::now() + std::chrono::seconds(kCaseSeconds)};
    }

    // Waits until one of the running cases has ended, takes it from the list and returns it with
    // what went wrong in it, empty when nothing did. A case that takes too long is ended.
    static std::pair<Forked, std::string> WaitForOne(std::vector<Forked>& a_rRunning)
    {
        for (;;) {
            std::vector<pollfd> fds;
            auto tFirstEnd = a_rRunning.front().tEnd;
            for (const Forked& forked : a_rRunning) {
                fds.push_back({forked.nFd, POLLIN, 0});
                tFirstEnd = std::min(tFirstEnd, forked.tEnd);
            }
            const auto nWait =
                std::chrono::duration_cast<std::chrono::milliseconds>(tFirstEnd - std::chrono::steady_clock::now())
                    .count();
            ::poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(nWait, 0)));
            for (size_t i = 0; i < a_rRunning.size(); ++i) {
                Forked& forked = a_rRunning[i];
                bool bEnded = false;
                bool bHung = false;
                if (fds[i].revents != 0) {
                    char buffer[512];
                    const ssize_t n = ::read(forked.nFd, buffer, sizeof(buffer));
                    if (n > 0)
                        forked.strOut.append(buffer, static_cast<size_t>(n));
                    else
                        bEnded = true;
                } else if (std::chrono::steady_clock::now() >= forked.tEnd) {
                    ::kill(forked.pid, SIGKILL);
                    bEnded = bHung = true;
                }
                if (!bEnded)
                    continue;
                Forked ended = std::move(forked);
                a_rRunning.erase(a_rRunning.begin() + static_cast<std::ptrdiff_t>(i));
                ::close(ended.nFd);
                int nStatus = 0;
                ::waitpid(ended.pid, &nStatus, 0);
                std::string strResult;
                if (bHung)
                    strResult = "no end within " + std::to_string(kCaseSeconds) + " s";
                else if (WIFSIGNALED(nStatus))
                    strResult = "ended by signal " + std::to_string(WTERMSIG(nStatus));
                else if (ended.strOut.empty() || ended.strOut.back() != '\n')
                    strResult = "ended with status " + std::to_string(WEXITSTATUS(nStatus)) + " and no report";
                else
                    strResult = ended.strOut.substr(0, ended.strOut.size() - 1);
                return {std::move(ended), std::move(strResult)};
            }
        }
    }
};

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

TEST_F(EditedSaveTest, EachEditedSaveIsRefusedWhenReadOrPlaysThroughABattleToTheFieldAgain)
{
    const std::vector<uint8_t> good = SaveOfTheGame();
    ASSERT_EQ(good.size(), QXSaveFile::GetSize(QX_SAVE_LOCAL_SWITCHES, QX_SAVE_GLOBAL_SWITCHES));
    const std::string strBefore = GameState();
    // A forked process holds only the thread that forked it. The object manager's loader thread is
    // stopped first: it wakes every few milliseconds and takes the request lock, and a lock it held
    // or a wait it stood in at the fork would pass into a process where nothing releases it (a case
    // then hangs). The cases' requests are served on their game thread, as after shut-down.
    g_pOM->StopLoader();
    // Two cases play at a time where there are the processors for it, each with a slot of its own.
    std::vector<int32_t> freeSlots = {kSlot};
    if (std::thread::hardware_concurrency() >= 2)
        freeSlots.push_back(kSlot + 1);
    std::vector<Forked> running;
    // The save as the game wrote it plays.
    datagen::WriteFileBytes(QXSaveFile::GetPath(kSlot), good);
    running.push_back(ForkPlay("the save as written", kSlot, datagen::DEMO_FIELD));
    ASSERT_EQ(WaitForOne(running).second, "");

    std::vector<Edit> edits;
    for (const Field& field : SaveFields(good))
        for (Edit& edit : EditsOf(field, good))
            edits.push_back(std::move(edit));
    std::set<std::vector<uint8_t>> seen = {good};
    int nRefused = 0, nPlayed = 0, nSame = 0;
    std::vector<std::string> failures;
    const auto collect = [&] {
        auto [ended, strResult] = WaitForOne(running);
        if (!strResult.empty())
            failures.push_back(ended.strWhat + ": " + strResult);
        freeSlots.push_back(ended.nSlot);
    };
    const auto tStart = std::chrono::steady_clock::now();
    for (const Edit& edit : edits) {
        // A value the field already held leaves the save as it was.
        if (!seen.insert(edit.Bytes).second) {
            ++nSame;
            continue;
        }
        if (freeSlots.empty())
            collect();
        const int32_t nSlot = freeSlots.back();
        datagen::WriteFileBytes(QXSaveFile::GetPath(nSlot), edit.Bytes);
        QXSaveHeader header;
        const QXSaveState state = QXSaveFile::Check(nSlot, &header);
        if (state != QXSAVE_GOOD) {
            ++nRefused;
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
        freeSlots.pop_back();
        running.push_back(ForkPlay(edit.strWhat, nSlot, header.FieldID));
    }
    while (!running.empty())
        collect();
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
