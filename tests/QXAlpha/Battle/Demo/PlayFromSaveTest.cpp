// Play from a save keeps every save the game writes one it loads again: from a save the demo wrote
// and from the edges of what a save may hold (each stat at the least and at the most the load
// takes, the pools at their most, no stones, every piece of equipment on), each with a piece that
// lowers Str among the party's items, seeded random sequences of what a player does, each in a
// process of its own: stones moved on the runel tab and elements swapped, equipment taken off and
// put on, the field's data commands (808, 810 with an ability the game has and one it has not, a
// member who joins and leaves, 807 with character 0's Singi chosen from two rows the test adds, one
// of which lowers Str), a battle with keys 6 and 7, Strike's combo, Blast, Mend and a
// victory, a save into a slot and that slot or the automatic save loaded, and at the end a battle
// lost, which leads to the title and leaves the slots and the game as they were. Each click makes the
// change it names or is refused with the refusal's sound, each command does what it names or is
// refused with a box naming it, and a sequence in which nothing changed fails; after every tick,
// in battles too, the eight saved characters and the party stay within the game's rule; every
// save holds the game as it stood, and every load gives the game the save holds.
// Sequence n plays from start save (n - 1) / 8 (of the list below, over again past its end) with
// seed n; KR_PLAY_SEED=<n> plays that sequence alone.
//
// And a save the previous release wrote still loads, and plays on through a battle to a victory
// and a save again.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Play/QXBtlDealer.h"
#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Kinds/QXVSndObj.h"
#include "QXAlpha/Engine/Objects/QXMediaObj.h"
#include "QXAlpha/Engine/Objects/QXObjHolder.h"
#include "QXAlpha/Kernel/Sound/QXSoundCalls.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "QXAlpha/Data/QXDataRows.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Files/QXSaveLayout.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Battle/Demo/BattleDemoSupport.h"
#include "tests/QXAlpha/Battle/Demo/DemoGameTest.h"
#include "tests/QXAlpha/Battle/Demo/DemoPlay.h"
#include "tests/QXAlpha/Kernel/Sound/RecordingSoundLayer.h"
#include "tests/support/FileLayerTest.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Base/PackWriter.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace {

constexpr std::chrono::seconds kCaseTime(240);
// The sequences of each start save.
constexpr uint32_t kSeedsPerSave = 8;
// The runel tab's element buttons, the equipment tab's pieces, item rows and page buttons.
constexpr int kElementButton = 164;
constexpr int kEquipButton = 201;
constexpr int kItemRow = 205;
constexpr int kPageBack = 212;
constexpr int kPageForward = 213;
constexpr int kTabRunel = 122;
constexpr int kTabEquip = 123;

// ---- The start saves -------------------------------------------------------------------------

const QXSaveLayout kLayout;

// A field of a party character's record in a save's bytes.
template <class T>
void PutRecord(std::vector<uint8_t>& a_rBytes, int32_t a_nID, size_t a_nField, T a_Value)
{
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        int32_t nID = 0;
        std::memcpy(&nID, a_rBytes.data() + kLayout.Character(n), 4);
        if (nID == a_nID) {
            std::memcpy(a_rBytes.data() + kLayout.Character(n) + a_nField, &a_Value, sizeof(a_Value));
            return;
        }
    }
    ADD_FAILURE() << "no record of character " << a_nID;
}

constexpr size_t Stat(int a_nWord)  // max TP 0, HP base 2, gauge 3, Str 4, AC 5, Int 6, Dex 7
{
    return offsetof(QXChrSaveRecord, Head.m_Stat) + 4 * static_cast<size_t>(a_nWord);
}
enum { kMaxTP = 0, kHPBase = 2, kGauge = 3, kStr = 4, kAC = 5, kInt = 6, kDex = 7 };

struct StartSave {
    std::string strName;
    std::function<void(std::vector<uint8_t>&)> edit;
};

// The demo's members: 루안 (character 0) holds 9 stones of its head's element, 3 of its breast's, 3
// of its abdomen's, 4 of its arm's and 5 of its leg's, and wears the Stone Charm (Str +2) and the
// Swift Boots (Dex +2); 세라 (character 1) holds 9, 3, 4, 5 and 5 and wears the Leather Cap (Int +2).
// The full Apocalypse gauge is 3.
std::vector<StartSave> StartSaves()
{
    const auto stats = [](std::vector<uint8_t>& b, int32_t a_nID,
                          std::initializer_list<std::pair<int, int32_t>> a_Stats) {
        for (const auto& [nWord, nValue] : a_Stats)
            PutRecord(b, a_nID, Stat(nWord), nValue);
    };
    return {
        {"the save as the demo wrote it", [](std::vector<uint8_t>&) {}},
        // Bare, with every stone out and every piece off, each stat at 0 (max TP and max HP at 1).
        {"each stat at the least",
         [&](std::vector<uint8_t>& b) {
             stats(b, 0, {{kMaxTP, 1}, {kHPBase, 1}, {kGauge, 0}, {kStr, 2}, {kAC, 0}, {kInt, 0}, {kDex, 2}});
             stats(b, 1, {{kMaxTP, 1}, {kHPBase, 1}, {kGauge, 0}, {kStr, 0}, {kAC, 0}, {kInt, 2}, {kDex, 0}});
         }},
        // As they stand, each stat shown at 9999 or the most below it that its factor gives.
        {"each stat at the most",
         [&](std::vector<uint8_t>& b) {
             stats(
                 b, 0,
                 {{kMaxTP, 9999}, {kHPBase, 1996}, {kGauge, 3}, {kStr, 3329}, {kAC, 4996}, {kInt, 3324}, {kDex, 9994}});
             stats(
                 b, 1,
                 {{kMaxTP, 9999}, {kHPBase, 1996}, {kGauge, 3}, {kStr, 3328}, {kAC, 4995}, {kInt, 3324}, {kDex, 9994}});
         }},
        {"the pools at their most",
         [](std::vector<uint8_t>& b) {
             for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i) {
                 const int32_t nPool = QX_MAX_RUNEL_POOL;
                 std::memcpy(b.data() + QXSaveLayout::PARTY + offsetof(QXPartyData, m_RunelPool) + 4 * i, &nPool, 4);
             }
         }},
        {"no stones",
         [](std::vector<uint8_t>& b) {
             for (const int32_t nID : QX_SAVE_CHARACTER_IDS)
                 for (int i = 0; i < MAX_RUNEL_ELEMENT; ++i)
                     PutRecord(b, nID, offsetof(QXChrSaveRecord, m_RunelStone) + 2 * i, int16_t{0});
         }},
        // 루안 wears the four pieces, the cap taken from 세라; their bonuses with them.
        {"every piece on",
         [&](std::vector<uint8_t>& b) {
             for (int i = 0; i < MAX_CHAR_EQUIP; ++i)
                 PutRecord(b, 0, offsetof(QXChrSaveRecord, m_Equip) + 4 * i, int32_t{i});
             stats(b, 0, {{kAC, 19}, {kInt, 29}});
             PutRecord(b, 1, offsetof(QXChrSaveRecord, m_Equip) + 4, int32_t{-1});
             stats(b, 1, {{kInt, 26}});
         }},
    };
}

// ---- A sequence of play ----------------------------------------------------------------------

QXFldMenu* Menu()
{
    QXFldDealer* pDealer = RunningField();
    return pDealer != nullptr ? pDealer->GetMainWnd() : nullptr;
}

// A window that a click can reach: open, enabled, shown.
bool Clickable(const QXWindow* a_pWindow)
{
    return a_pWindow != nullptr && a_pWindow->IsOpen() != 0 && a_pWindow->GetState() != QXWND_DISABLED &&
           a_pWindow->IsDisabled() == 0;
}

// An entry of the field's system menu, while it shows.
QXWindow* SystemEntry(int a_nKey)
{
    const QXFldMenu* pMenu = Menu();
    if (pMenu == nullptr || pMenu->GetMenuMode() != QXFMM_SYSTEM)
        return nullptr;
    const QXWListInfo* pInfo = pMenu->m_pSystemMenu->FindInfoByType(a_nKey);
    return pInfo != nullptr ? pInfo->pWindow : nullptr;
}

bool MenuIn(int32_t a_nMode)
{
    const QXFldMenu* pMenu = Menu();
    return pMenu != nullptr && pMenu->GetMenuMode() == a_nMode;
}

// A right click in the middle of the screen once a_When holds.
ScriptedPlayer::Step RightClickWhen(ScriptedPlayer& a_rPlayer, std::function<bool()> a_When)
{
    auto pClick = std::make_shared<ScriptedPlayer::Step>();
    ScriptedPlayer* pPlayer = &a_rPlayer;
    return [=] {
        if (!*pClick) {
            if (!a_When())
                return false;
            *pClick = pPlayer->ClickAt(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2, SDL_BUTTON_RIGHT);
        }
        return (*pClick)();
    };
}

// ---- What a case watches ----------------------------------------------------------------------

// The piece the property test adds to the demo's items and puts into the party's items of every
// start save: it lowers Str while it raises AC, so that a member weak enough may not put it on.
constexpr int32_t kHeavyPiece = 6;
constexpr int32_t kHeavyStr = -3;
constexpr int32_t kHeavyAC = 4;

// What one forked case saw: the refusals heard, the changes made and refused, the operations that
// ran, and the last of them, which a trouble names.
struct CaseWatch {
    std::vector<uint8_t> Refusal;  // the refusal's wave image as the sound layer is handed it
    int nRefusals = 0;
    int nMade = 0;
    int nClicksMade = 0;  // of nMade, the status screen's clicks
    int nRefused = 0;
    int nOps = 0;
    std::string strLastOp = "the start";
};
CaseWatch g_Watch;
decltype(QXSoundCalls::AIL_set_3D_sample_file) g_RealSampleFile = nullptr;

// The sound layer's call that hands a 3-D sample its wave: the refusal's counted.
S32 WatchSampleFile(H3DSAMPLE a_hSample, const void* a_pImage)
{
    const std::vector<uint8_t>& rRefusal = g_Watch.Refusal;
    if (a_pImage != nullptr && rRefusal.size() >= 8 && std::memcmp(a_pImage, rRefusal.data(), 8) == 0 &&
        std::memcmp(a_pImage, rRefusal.data(), rRefusal.size()) == 0)
        ++g_Watch.nRefusals;
    return g_RealSampleFile(a_hSample, a_pImage);
}

// The game as a save holds it, apart from the play time: the eight saved characters' records as
// the save writer packs them and the party block.
struct GameState {
    QXSaveCharacterBlock Characters{};
    QXPartyData Party{};

    bool operator==(const GameState& a_rOther) const
    {
        return std::memcmp(&Characters, &a_rOther.Characters, sizeof(Characters)) == 0 &&
               std::memcmp(&Party, &a_rOther.Party, sizeof(Party)) == 0;
    }
};

GameState LiveState()
{
    GameState state;
    g_pDM->SaveCharacters(&state.Characters);
    QXFldDealer* pDealer = RunningField();
    state.Party = pDealer != nullptr ? pDealer->GetParty() : g_pDM->m_PartyData;
    state.Party.m_PlayTime = 0;
    return state;
}

// The game's rule holds of the game as it stands: the eight saved characters' records, the party
// block, and in a battle its working copies of the members' records (as the write-back would store
// them).
std::string RuleTrouble()
{
    for (const int32_t nID : QX_SAVE_CHARACTER_IDS) {
        const QXChrParam* pPrm = g_pDM->FindCharacter(nID);
        const QXChrFault fault = pPrm != nullptr ? QXFindChrFault(*pPrm) : QXCHR_USABLE;
        if (pPrm == nullptr)
            return "character " + std::to_string(nID) + " is gone";
        if (fault != QXCHR_USABLE)
            return "character " + std::to_string(nID) + " left the rule (" + QXChrParam::GetFaultName(fault) + ")";
    }
    if (QXFldDealer* pDealer = RunningField()) {
        const QXPartyFault fault = g_pDM->CheckParty(pDealer->GetParty());
        if (fault != QXPARTY_USABLE)
            return std::string("the field's party left the rule (") + QXPartyData::GetFaultName(fault) + ")";
    }
    if (QXBtlDealer* pBattle = RunningBattle()) {
        const QXPartyFault fault = g_pDM->CheckParty(g_pDM->m_PartyData);
        if (fault != QXPARTY_USABLE)
            return std::string("the party left the rule (") + QXPartyData::GetFaultName(fault) + ")";
        for (int32_t i = 1; i < pBattle->GetActorCount(); ++i) {
            const QXBChr* pChr = pBattle->FindActor(i);
            if (pChr == nullptr || !pChr->IsPartySide() || !IsPartyCharacterId(pChr->GetChrID()))
                continue;
            QXChrParam fought = pChr->GetChrParam();
            fought.m_HPBase = pChr->GetStoredHPBase();
            const QXChrFault chrFault = QXFindChrFault(fought);
            if (chrFault != QXCHR_USABLE)
                return "the battle's copy of character " + std::to_string(fought.m_ID) + " left the rule (" +
                       QXChrParam::GetFaultName(chrFault) + ")";
        }
    }
    return {};
}

// The rule checked after every tick of a field or a battle.
void CheckRuleEachTick()
{
    SetEachTick([] {
        // The sound layer's calls are not looked at here.
        g_Fake.Log.clear();
        const std::string strTrouble = RuleTrouble();
        if (!strTrouble.empty())
            NoteTrouble("after " + g_Watch.strLastOp + ": " + strTrouble);
    });
}

// The game that runs against a save's record: the eight characters' records, the party block (its
// play time with it), the switches, the field, the place and the direction.
std::string GameDiffers(const QXSaveRecord& a_rSaved, int32_t a_nField)
{
    QXFldDealer* pDealer = RunningField();
    if (pDealer == nullptr)
        return "no field runs";
    QXSaveCharacterBlock live{};
    g_pDM->SaveCharacters(&live);
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        if (std::memcmp(&live.Record[n], &a_rSaved.Characters.Record[n], sizeof(live.Record[n])) != 0)
            return "character " + std::to_string(QX_SAVE_CHARACTER_IDS[n]) + "'s record";
    }
    const QXPartyData& rParty = pDealer->GetParty();
    if (rParty.m_PlayTime != a_rSaved.Game.Party.m_PlayTime)
        return "the play time (" + std::to_string(rParty.m_PlayTime) + " ms against " +
               std::to_string(a_rSaved.Game.Party.m_PlayTime) + ")";
    if (std::memcmp(&rParty, &a_rSaved.Game.Party, sizeof(rParty)) != 0)
        return "the party block";
    const auto switches = [](const QXEvent* a_pEvent) {
        return std::vector<int32_t>(a_pEvent->m_pSwitch.get(), a_pEvent->m_pSwitch.get() + a_pEvent->m_nSwitch);
    };
    if (switches(pDealer->GetEvent()) != a_rSaved.Game.LocalSwitch)
        return "the field's switches";
    if (switches(g_pEvent) != a_rSaved.Game.GlobalSwitch)
        return "the global switches";
    if (a_nField != a_rSaved.Game.FieldID)
        return "the field";
    const auto same = [](const ORVVector3& a_rA, const ORVVector3& a_rB) {
        return a_rA.x == a_rB.x && a_rA.y == a_rB.y && a_rA.z == a_rB.z;
    };
    if (!same(pDealer->GetPlayActor()->GetLocation(), a_rSaved.Game.Location))
        return "the place";
    if (!same(pDealer->GetPlayActor()->GetDirection(), a_rSaved.Game.Direction))
        return "the direction";
    return {};
}

// The slot's save as the game reads it, or null with a trouble noted.
std::shared_ptr<const QXSaveRecord> ReadSave(int32_t a_nSlot)
{
    const QXSlotSave read = QXSaveFile::ReadSlot(a_nSlot);
    if (read.State != QXSAVE_GOOD || read.pRecord == nullptr)
        NoteTrouble("the save in slot " + std::to_string(a_nSlot) + " is refused");
    return read.State == QXSAVE_GOOD ? read.pRecord : nullptr;
}

// What a lost battle must leave as it was: every slot's file (a missing one as none) and the game
// the data manager holds, its play time with it. Taken while no field runs, when the game is the
// data manager's.
struct KeptByALoss {
    std::vector<std::optional<std::vector<uint8_t>>> Slots;
    GameState Game;
    int32_t nPlayTime = 0;

    static KeptByALoss Now()
    {
        KeptByALoss now;
        for (int32_t nSlot = 0; nSlot < QX_SAVE_SLOT_COUNT; ++nSlot) {
            if (QXSaveFile::Exists(nSlot))
                now.Slots.emplace_back(ReadFileBytes(QXSaveFile::GetPath(nSlot)));
            else
                now.Slots.emplace_back();
        }
        now.Game = LiveState();
        now.nPlayTime = g_pDM->m_PartyData.m_PlayTime;
        return now;
    }
};

// What a lost battle left: the title next, and the slots' files and the game as they were before
// the battle (a game over writes nothing back and saves nothing). Empty when so.
std::string LossTrouble(const KeptByALoss& a_rBefore)
{
    const NextJob next = TakeNextJob();
    const std::unique_ptr<QXFieldParam> pParam(static_cast<QXFieldParam*>(next.pParam));
    if (next.nJob != 51)
        return "the lost battle leads to job " + std::to_string(next.nJob) + ", not the title";
    const KeptByALoss after = KeptByALoss::Now();
    for (size_t nSlot = 0; nSlot < after.Slots.size(); ++nSlot) {
        if (after.Slots[nSlot] != a_rBefore.Slots[nSlot])
            return "the lost battle changed the file of slot " + std::to_string(nSlot);
    }
    if (!(after.Game == a_rBefore.Game) || after.nPlayTime != a_rBefore.nPlayTime)
        return "the lost battle wrote the game back";
    return {};
}

// A battle lost: at each member's turn every member's HP is taken, as the enemies' blows would
// take it, and its TP, so that the rest of the turn D then ends heals nobody; the fallen die, the
// stage ends the battle as a game over once none stands, and its script plays to the battle's end.
void LoseTheBattle(ScriptedPlayer& a_rPlayer)
{
    a_rPlayer.Then("the battle starts", 1, [] {
        ++g_Watch.nOps;
        g_Watch.strLastOp = "the battle's loss";
        return true;
    });
    a_rPlayer.Then("the members fall at their turns and the battle is lost", 3000,
                   [&a_rPlayer, bDown = false]() mutable {
                       QXBtlDealer* pDealer = RunningBattle();
                       if (bDown) {
                           a_rPlayer.SetKey(SDL_SCANCODE_D, false);
                           bDown = false;
                       } else if (MemberAwaitsInput()) {
                           for (int32_t i = 1; i < pDealer->GetActorCount(); ++i) {
                               QXBChr* pChr = pDealer->FindActor(i);
                               if (pChr != nullptr && pChr->IsPartySide() && pChr->IsAlive()) {
                                   pChr->TakeDamage(pChr->GetHP());
                                   pChr->SpendTP(pChr->GetTP());
                               }
                           }
                           a_rPlayer.SetKey(SDL_SCANCODE_D, true);
                           bDown = true;
                       }
                       return pDealer->IsFinished() != 0;
                   });
}

// The script's first step in a loaded field: the game that runs is the game a_pSaved holds.
void ExpectLoaded(ScriptedPlayer& a_rPlayer, std::shared_ptr<const QXSaveRecord> a_pSaved, int32_t a_nField,
                  const std::string& a_strWhat)
{
    a_rPlayer.Then("the loaded game is the game saved", 1, [=] {
        ++g_Watch.nOps;
        g_Watch.strLastOp = "the load of " + a_strWhat;
        if (a_pSaved == nullptr)
            return true;
        const std::string strDiffers = GameDiffers(*a_pSaved, a_nField);
        if (!strDiffers.empty())
            NoteTrouble("after the load of " + a_strWhat + ": " + strDiffers + " is not as saved");
        return true;
    });
}

// A step that checks that the save just written into a_nSlot holds the game that runs.
void ExpectSaved(ScriptedPlayer& a_rPlayer, int32_t a_nSlot, int32_t a_nField)
{
    a_rPlayer.Then("slot " + std::to_string(a_nSlot) + " holds the game", 1, [=] {
        ++g_Watch.nOps;
        g_Watch.strLastOp = "the save into slot " + std::to_string(a_nSlot);
        const std::shared_ptr<const QXSaveRecord> pSaved = ReadSave(a_nSlot);
        const std::string strDiffers = pSaved != nullptr ? GameDiffers(*pSaved, a_nField) : std::string();
        if (!strDiffers.empty())
            NoteTrouble("the save in slot " + std::to_string(a_nSlot) + ": " + strDiffers + " is not the game's");
        return true;
    });
}

// What a click names: nothing of the game (a face, a page, an element chosen), a change the game
// makes or refuses with the sound, or an element's click, which chooses or swaps.
enum class ClickKind { kScreen, kChange, kElement };

// One click a player makes, chosen when it comes from what the screen offers, and judged after it.
class MenuClicks {
public:
    MenuClicks(ScriptedPlayer& a_rPlayer, std::mt19937& a_rRandom) : m_rPlayer(a_rPlayer), m_rRandom(a_rRandom) {}

    // The system menu from the field (a right click), its status entry, and tab a_nTab.
    void OpenStatus(int a_nTab)
    {
        m_rPlayer.Then("the menu opens", 100, RightClickWhen(m_rPlayer, [] { return MenuIn(QXFMM_ADVENTURE); }));
        m_rPlayer.Then("the status entry is clicked", 100,
                       m_rPlayer.Click([] { return SystemEntry(QXFM_KEY_STATUS); }));
        m_rPlayer.Then("a tab is clicked", 100, m_rPlayer.Click([a_nTab] {
            const QXFldMenu* pMenu = Menu();
            if (pMenu == nullptr || pMenu->GetMenuMode() != QXFMM_STATUS)
                return static_cast<QXWindow*>(nullptr);
            const auto* pTabs = static_cast<const QXWList*>(pMenu->StatusWindow(QXFM_STATUS_TABS));
            const QXWListInfo* pInfo = pTabs != nullptr ? pTabs->FindInfoByType(a_nTab) : nullptr;
            return pInfo != nullptr ? static_cast<QXWindow*>(pInfo->pWindow) : nullptr;
        }));
    }

    // A right click that takes the menu back to walking.
    void Close()
    {
        m_rPlayer.Then("the menu closes", 100, RightClickWhen(m_rPlayer, [] { return !MenuIn(QXFMM_ADVENTURE); }));
        m_rPlayer.Then("the field walks again", 60, [] { return MenuIn(QXFMM_ADVENTURE); });
    }

    // A click on one of the windows a_Candidates names that can be clicked now, chosen at random;
    // none there, nothing.
    void ClickOneOf(const std::string& a_strWhat, std::vector<int> a_Candidates, ClickKind a_Kind)
    {
        auto pClick = std::make_shared<ScriptedPlayer::Step>();
        auto pJudge = std::make_shared<Judge>();
        std::mt19937* pRandom = &m_rRandom;
        ScriptedPlayer* pPlayer = &m_rPlayer;
        m_rPlayer.Then(a_strWhat, 100, [=] {
            if (!*pClick) {
                QXFldMenu* pMenu = Menu();
                std::vector<int> open;
                for (const int nID : a_Candidates) {
                    if (pMenu != nullptr && Clickable(pMenu->StatusWindow(nID)))
                        open.push_back(nID);
                }
                if (open.empty())
                    return true;
                const int nID = open[(*pRandom)() % open.size()];
                pJudge->Start(a_strWhat + " " + std::to_string(nID), KindOf(a_Kind, nID));
                *pClick = pPlayer->Click([nID] {
                    QXFldMenu* pNow = Menu();
                    return pNow != nullptr ? pNow->StatusWindow(nID) : nullptr;
                });
            }
            return (*pClick)();
        });
        JudgeAfter(a_strWhat, pJudge);
    }

    // A plus or minus button held down for a_nTicks, long enough to repeat.
    void HoldOneOf(const std::string& a_strWhat, std::vector<int> a_Candidates, int32_t a_nTicks)
    {
        auto pHold = std::make_shared<ScriptedPlayer::Step>();
        auto pJudge = std::make_shared<Judge>();
        std::mt19937* pRandom = &m_rRandom;
        ScriptedPlayer* pPlayer = &m_rPlayer;
        m_rPlayer.Then(a_strWhat, a_nTicks + 60, [=] {
            if (!*pHold) {
                QXFldMenu* pMenu = Menu();
                const int nID = a_Candidates[(*pRandom)() % a_Candidates.size()];
                const QXWindow* pWindow = pMenu != nullptr ? pMenu->StatusWindow(nID) : nullptr;
                int nX = 0, nY = 0;
                if (!Clickable(pWindow) || !ScriptedPlayer::FindMiddle(pWindow, &nX, &nY))
                    return true;
                pJudge->Start(a_strWhat + " " + std::to_string(nID), ClickKind::kChange);
                *pHold = pPlayer->PressAt(nX, nY, a_nTicks);
            }
            return (*pHold)();
        });
        JudgeAfter(a_strWhat, pJudge);
    }

private:
    // A click's game and refusals before it, and what it names.
    struct Judge {
        std::string strWhat;
        ClickKind Kind = ClickKind::kScreen;
        GameState Before;
        int nRefusals = 0;
        bool bRan = false;

        void Start(std::string a_strWhat, ClickKind a_Kind)
        {
            strWhat = std::move(a_strWhat);
            Kind = a_Kind;
            Before = LiveState();
            nRefusals = g_Watch.nRefusals;
            bRan = true;
            ++g_Watch.nOps;
            g_Watch.strLastOp = strWhat;
        }
    };

    // A piece worn or an item row names a change only where there is a piece or an item.
    static ClickKind KindOf(ClickKind a_Kind, int a_nID)
    {
        QXFldMenu* pMenu = Menu();
        if (a_Kind != ClickKind::kChange || pMenu == nullptr)
            return a_Kind;
        const QXPartyData* pParty = RunningField() != nullptr ? &RunningField()->GetParty() : nullptr;
        const int32_t nMember = std::clamp(pMenu->m_nStatusMember, 0, MAX_PARTY_MEMBER - 1);
        const QXChrParam* pPrm = pParty != nullptr ? g_pDM->FindCharacter(pParty->m_ActorID[nMember]) : nullptr;
        if (a_nID >= kEquipButton && a_nID < kEquipButton + MAX_CHAR_EQUIP)
            return pPrm != nullptr && pPrm->m_Equip[a_nID - kEquipButton] != -1 ? a_Kind : ClickKind::kScreen;
        if (a_nID >= kItemRow && a_nID < kItemRow + 5) {
            const int32_t nSlot = pMenu->m_ItemPage[a_nID - kItemRow];
            const bool bItem = pParty != nullptr && nSlot >= 0 && nSlot < MAX_PARTY_ITEM &&
                               g_pDM->FindItem(pParty->m_Item[nSlot]) != nullptr;
            return bItem ? a_Kind : ClickKind::kScreen;
        }
        return a_Kind;
    }

    // Two ticks after the click: the change it names made or refused with the sound; a click that
    // names none changed nothing.
    void JudgeAfter(const std::string& a_strWhat, std::shared_ptr<Judge> a_pJudge)
    {
        m_rPlayer.Then("what came of " + a_strWhat, 3, [a_pJudge, n = 0]() mutable {
            if (++n < 3)
                return false;
            Judge& rJudge = *a_pJudge;
            if (!rJudge.bRan)
                return true;
            const bool bChanged = !(LiveState() == rJudge.Before);
            const bool bRefused = g_Watch.nRefusals > rJudge.nRefusals;
            if (rJudge.Kind == ClickKind::kScreen) {
                if (bChanged)
                    NoteTrouble("the click on " + rJudge.strWhat + " changed the game");
            } else if (bChanged) {
                ++g_Watch.nMade;
                ++g_Watch.nClicksMade;
            } else if (bRefused) {
                ++g_Watch.nRefused;
            } else if (rJudge.Kind == ClickKind::kChange) {
                NoteTrouble("the click on " + rJudge.strWhat + " neither changed the game nor was refused");
            }
            return true;
        });
    }

    ScriptedPlayer& m_rPlayer;
    std::mt19937& m_rRandom;
};

// ---- The field's data commands ---------------------------------------------------------------

// The warning box of a refused field command names it.
bool TakeCommandBox(int32_t a_nCode)
{
    std::vector<TRecordedBox>& rBoxes = RecordedBoxes();
    const std::string strCommand = "Field Command " + std::to_string(a_nCode) + " ";
    for (auto it = rBoxes.begin(); it != rBoxes.end(); ++it) {
        if (it->strText.find(strCommand) != std::string::npos && it->strText.find("Refused") != std::string::npos) {
            rBoxes.erase(it);
            return true;
        }
    }
    return false;
}

// A data command run in the field as its event object runs one, in a step of its own, and judged
// after it: a_Expect says of the records and the party before and after whether it did what it
// names (made), or, the game unchanged, whether it was to change nothing.
struct Command {
    std::string strName;
    int32_t nCode;
    std::vector<int32_t> Words;
    std::function<bool(const GameState&, const GameState&)> Made;
    bool bRefusedOnly = false;  // the rule always refuses it: a warning box naming it, nothing changed
};

void AddCommand(ScriptedPlayer& a_rPlayer, Command a_Command)
{
    auto pCommand = std::make_shared<Command>(std::move(a_Command));
    auto pBefore = std::make_shared<GameState>();
    a_rPlayer.Then(pCommand->strName, 100, [pCommand, pBefore] {
        QXFldDealer* pDealer = RunningField();
        if (pDealer == nullptr || !MenuIn(QXFMM_ADVENTURE))
            return false;
        ++g_Watch.nOps;
        g_Watch.strLastOp = pCommand->strName;
        *pBefore = LiveState();
        int32_t words[14] = {};
        std::copy(pCommand->Words.begin(), pCommand->Words.end(), words);
        QXEvent* pEvent = pDealer->GetEvent();
        pEvent->RunObject(pEvent->AllocObject(pCommand->nCode, 0, words));
        return true;
    });
    a_rPlayer.Then("what came of " + pCommand->strName, 1, [pCommand, pBefore] {
        const GameState after = LiveState();
        const bool bBox = TakeCommandBox(pCommand->nCode);
        if (pCommand->bRefusedOnly) {
            if (!(after == *pBefore) || !bBox)
                NoteTrouble(pCommand->strName + ": not refused with a box naming it, the game unchanged");
            ++g_Watch.nRefused;
        } else if (pCommand->Made(*pBefore, after) && !bBox) {
            ++g_Watch.nMade;
        } else if (after == *pBefore && bBox) {
            ++g_Watch.nRefused;
        } else {
            NoteTrouble(pCommand->strName + ": neither done nor refused with a box, the game unchanged");
        }
        return true;
    });
}

int32_t SavedIndex(int32_t a_nID)
{
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        if (QX_SAVE_CHARACTER_IDS[n] == a_nID)
            return n;
    }
    return 0;
}

// Everything but a_nID's record as it was.
bool OthersKept(const GameState& a_rBefore, const GameState& a_rAfter, int32_t a_nID)
{
    for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
        if (QX_SAVE_CHARACTER_IDS[n] != a_nID &&
            std::memcmp(&a_rBefore.Characters.Record[n], &a_rAfter.Characters.Record[n], sizeof(QXChrSaveRecord)) != 0)
            return false;
    }
    return true;
}

// 808: the character's stones taken out, nothing else changed.
Command ClearStones(int32_t a_nID)
{
    return {"808 clears the stones of character " + std::to_string(a_nID),
            808,
            {a_nID},
            [a_nID](const GameState& a_rBefore, const GameState& a_rAfter) {
                // The packed record's fields, taken by value.
                int16_t stones[MAX_RUNEL_ELEMENT];
                std::memcpy(stones, a_rAfter.Characters.Record[SavedIndex(a_nID)].m_RunelStone, sizeof(stones));
                for (const int16_t nStones : stones) {
                    if (nStones != 0)
                        return false;
                }
                return OthersKept(a_rBefore, a_rAfter, a_nID) &&
                       std::memcmp(&a_rBefore.Party, &a_rAfter.Party, sizeof(QXPartyData)) == 0;
            }};
}

// 810: the ability among the character's, nothing else changed; an ability the game has not is
// refused.
Command AddAbility(int32_t a_nID, int32_t a_nAbility, bool a_bKnown)
{
    Command command{"810 gives character " + std::to_string(a_nID) + " ability " + std::to_string(a_nAbility),
                    810,
                    {a_nID, a_nAbility},
                    [a_nID, a_nAbility](const GameState& a_rBefore, const GameState& a_rAfter) {
                        int32_t abilities[MAX_CHAR_ABILITY_SLOT];
                        std::memcpy(abilities, a_rAfter.Characters.Record[SavedIndex(a_nID)].Head.m_Ability,
                                    sizeof(abilities));
                        const int32_t* pBegin = abilities;
                        const int32_t* pEnd = pBegin + MAX_CHAR_ABILITY_SLOT;
                        return std::find(pBegin, pEnd, a_nAbility) != pEnd && OthersKept(a_rBefore, a_rAfter, a_nID);
                    }};
    command.bRefusedOnly = !a_bKnown;
    return command;
}

// 804 and 805: the character among the members, or not, the records unchanged.
Command Member(int32_t a_nID, bool a_bJoins)
{
    return {std::string(a_bJoins ? "804: character " : "805: character ") + std::to_string(a_nID) +
                (a_bJoins ? " joins" : " leaves"),
            a_bJoins ? 804 : 805,
            {a_nID},
            [a_nID, a_bJoins](const GameState& a_rBefore, const GameState& a_rAfter) {
                const int32_t* pBegin = a_rAfter.Party.m_ActorID;
                const bool bIn = std::find(pBegin, pBegin + MAX_PARTY_MEMBER, a_nID) != pBegin + MAX_PARTY_MEMBER;
                return bIn == a_bJoins &&
                       std::memcmp(&a_rBefore.Characters, &a_rAfter.Characters, sizeof(QXSaveCharacterBlock)) == 0;
            }};
}

// 807: character 0 chooses its next Singi from the two its row offers (the demo's row, and the two
// the test adds, each offer one that raises every stat and an element and one that lowers Str),
// answered as a player answers its boxes, now and then no first and asked again. The child is
// taken and each rise given to character 0 and its partner, character 3, or, the rule refusing
// it, given to neither with the refusal's sound; or the command is refused with a box naming it and
// nothing changed. Nothing else changes.
constexpr int32_t kSingiLead = 0;
constexpr int32_t kSingiPartner = 3;
constexpr int32_t kSingiRaise = 1;
constexpr int32_t kSingiLower = 2;

void AddSingiChoice(ScriptedPlayer& a_rPlayer, std::mt19937& a_rRandom)
{
    struct Choice {
        std::vector<int32_t> Words = std::vector<int32_t>(14, kSingiLead);  // read while the command runs
        int nSlot = -1;
        int32_t nChild = -1;
        GameState Before;
        QXChrParam Lead{};
        QXChrParam Partner{};
        int nRefusals = 0;
    };
    auto pChoice = std::make_shared<Choice>();
    const std::string strName = "807: character " + std::to_string(kSingiLead) + " chooses its Singi";
    a_rPlayer.Then(strName, 100, [pChoice, strName] {
        QXFldDealer* pDealer = RunningField();
        if (pDealer == nullptr || !MenuIn(QXFMM_ADVENTURE))
            return false;
        ++g_Watch.nOps;
        g_Watch.strLastOp = strName;
        pChoice->Before = LiveState();
        pChoice->Lead = *g_pDM->FindCharacter(kSingiLead);
        pChoice->Partner = *g_pDM->FindCharacter(kSingiPartner);
        pChoice->nRefusals = g_Watch.nRefusals;
        QXEvent* pEvent = pDealer->GetEvent();
        pChoice->nSlot = pEvent->AllocObject(807, 0, pChoice->Words.data());
        pEvent->RunObject(pChoice->nSlot);
        return true;
    });
    const auto choose = [&a_rPlayer, pChoice](int32_t a_nItem) {
        a_rPlayer.Then("the Singi's choice box is answered", 100, [pChoice, a_nItem] {
            QXFldMenu* pMenu = Menu();
            auto* pBox = pMenu != nullptr ? static_cast<QXWChoiceBox*>(pMenu->m_pChoiceMenu) : nullptr;
            if (pBox == nullptr)
                return false;
            const QXSingiData* pRow = g_pDM->FindSingi(g_pDM->FindCharacter(kSingiLead)->m_Singi);
            const int32_t nItem = a_nItem % std::max(pBox->GetCount(), 1);
            pChoice->nChild = pRow != nullptr ? pRow->nWord[SINGI_WORD_CHILD_RUNEL1 + nItem] : -1;
            pBox->SetAnswer(237 + nItem);
            pBox->SetPhase(QXWCB_ANSWERED);
            return true;
        });
    };
    const auto confirm = [&a_rPlayer](bool a_bYes) {
        a_rPlayer.Then(a_bYes ? "yes is answered to the Singi" : "no is answered to the Singi", 100, [a_bYes] {
            QXFldMenu* pMenu = Menu();
            QXWYesNoBox* pYesNo = pMenu != nullptr ? pMenu->m_pYesNoBox : nullptr;
            if (pYesNo == nullptr)
                return false;
            pYesNo->OnReceive(a_bYes ? pYesNo->GetYesButton() : pYesNo->GetNoButton(), QXMOUSE_LEFT + QXKS_RELEASED, 0,
                              0);
            return true;
        });
    };
    if (a_rRandom() % 3 == 0) {
        choose(static_cast<int32_t>(a_rRandom() % 2));
        confirm(false);
    }
    choose(static_cast<int32_t>(a_rRandom() % 2));
    confirm(true);
    a_rPlayer.Then("807 ends", 2000, [pChoice] {
        QXFldDealer* pDealer = RunningField();
        return pDealer != nullptr && pDealer->GetEvent()->GetObject(pChoice->nSlot)->nKind == -1;
    });
    a_rPlayer.Then("what came of " + strName, 1, [pChoice, strName] {
        const Choice& rChoice = *pChoice;
        const GameState after = LiveState();
        const bool bBox = TakeCommandBox(807);
        const QXChrParam& rLead = *g_pDM->FindCharacter(kSingiLead);
        const QXChrParam& rPartner = *g_pDM->FindCharacter(kSingiPartner);
        if (rLead.m_Singi != rChoice.nChild) {
            if (after == rChoice.Before && bBox)
                ++g_Watch.nRefused;
            else
                NoteTrouble(strName + ": Singi " + std::to_string(rChoice.nChild) +
                            " neither taken nor refused with a box, the game unchanged");
            return true;
        }
        const QXSingiData* pRow = g_pDM->FindSingi(rChoice.nChild);
        const auto rises = [pRow](const QXChrParam& a_rPrm) {
            const int32_t nElement = pRow->nWord[SINGI_WORD_SOKSUNG];
            return std::array<int32_t, 6>{a_rPrm.m_HPBase, a_rPrm.m_Str,
                                          a_rPrm.m_AC,     a_rPrm.m_Int,
                                          a_rPrm.m_Dex,    nElement > 0 ? a_rPrm.m_RunelElement[nElement - 1] : 0};
        };
        const std::array<int32_t, 6> lead0 = rises(rChoice.Lead), lead1 = rises(rLead);
        const std::array<int32_t, 6> partner0 = rises(rChoice.Partner), partner1 = rises(rPartner);
        bool bNotGiven = false;
        for (int i = 0; i < 6; ++i) {
            // The element's rise, when the row names an element, is its element bonus.
            const int32_t nBonus = i < 5                                 ? pRow->nWord[SINGI_WORD_HP_BASE + i]
                                   : pRow->nWord[SINGI_WORD_SOKSUNG] > 0 ? pRow->nWord[SINGI_WORD_ELEMENT_BONUS]
                                                                         : 0;
            const int32_t nToLead = lead1[i] - lead0[i];
            const int32_t nToPartner = partner1[i] - partner0[i];
            if (nToLead == 0 && nToPartner == 0 && nBonus != 0)
                bNotGiven = true;
            else if (nToLead != nBonus || nToPartner != nBonus)
                NoteTrouble(strName + ": rise " + std::to_string(i) + " of Singi " + std::to_string(rChoice.nChild) +
                            " gave " + std::to_string(nToLead) + " and " + std::to_string(nToPartner) +
                            ", not its bonus " + std::to_string(nBonus) + " to both");
        }
        if (bNotGiven && g_Watch.nRefusals == rChoice.nRefusals)
            NoteTrouble(strName + ": a rise was not given and no refusal was heard");
        for (int32_t n = 0; n < QX_SAVE_CHARACTER_COUNT; ++n) {
            const int32_t nID = QX_SAVE_CHARACTER_IDS[n];
            if (nID != kSingiLead && nID != kSingiPartner &&
                std::memcmp(&rChoice.Before.Characters.Record[n], &after.Characters.Record[n],
                            sizeof(QXChrSaveRecord)) != 0)
                NoteTrouble(strName + ": character " + std::to_string(nID) + "'s record changed");
        }
        if (std::memcmp(&rChoice.Before.Party, &after.Party, sizeof(QXPartyData)) != 0)
            NoteTrouble(strName + ": the party block changed");
        if (bBox)
            NoteTrouble(strName + ": taken, and a box says it was refused");
        ++g_Watch.nMade;
        return true;
    });
}

// A few of the data commands, at random: the stones of a member cleared, an ability given (one the
// game has, or one it has not), a member who joins and leaves again, a Singi chosen.
void AddCommands(ScriptedPlayer& a_rPlayer, std::mt19937& a_rRandom)
{
    const int32_t nMember = QX_SAVE_CHARACTER_IDS[a_rRandom() % QX_SAVE_CHARACTER_COUNT];
    switch (a_rRandom() % 5) {
    case 0:
        AddCommand(a_rPlayer, ClearStones(nMember));
        break;
    case 1:
        AddCommand(a_rPlayer, AddAbility(nMember, static_cast<int32_t>(a_rRandom() % 7), true));
        break;
    case 2:
        AddCommand(a_rPlayer, AddAbility(nMember, 900 + static_cast<int32_t>(a_rRandom() % 50), false));
        break;
    case 3:
        AddCommand(a_rPlayer, Member(4, true));
        AddCommand(a_rPlayer, Member(4, false));
        break;
    default:
        AddSingiChoice(a_rPlayer, a_rRandom);
        break;
    }
}

std::vector<int> Range(int a_nFirst, int a_nCount)
{
    std::vector<int> ids;
    for (int i = 0; i < a_nCount; ++i)
        ids.push_back(a_nFirst + i);
    return ids;
}

// The status screen's clicks of one visit: a member chosen, then stones moved and elements swapped
// on the runel tab, or pieces taken off, put on and the pages turned on the equipment tab.
void AddMenuVisit(MenuClicks& a_rClicks, std::mt19937& a_rRandom)
{
    const bool bRunel = a_rRandom() % 2 == 0;
    a_rClicks.OpenStatus(bRunel ? kTabRunel : kTabEquip);
    a_rClicks.ClickOneOf("a member's face", Range(QXFS_FACE, MAX_PARTY_MEMBER), ClickKind::kScreen);
    const int nClicks = 3 + static_cast<int>(a_rRandom() % 8);
    for (int i = 0; i < nClicks; ++i) {
        const uint32_t nWhat = a_rRandom() % 10;
        if (bRunel && nWhat < 4)
            a_rClicks.ClickOneOf("a plus button", Range(QXFS_PLUS, 7), ClickKind::kChange);
        else if (bRunel && nWhat < 7)
            a_rClicks.ClickOneOf("a minus button", Range(QXFS_MINUS, 7), ClickKind::kChange);
        else if (bRunel && nWhat < 8)
            a_rClicks.HoldOneOf("a plus or minus button held", Range(QXFS_PLUS, 14),
                                20 + static_cast<int>(a_rRandom() % 30));
        else if (bRunel) {
            a_rClicks.ClickOneOf("an element", Range(kElementButton, MAX_RUNEL_ELEMENT), ClickKind::kElement);
            a_rClicks.ClickOneOf("another element", Range(kElementButton, MAX_RUNEL_ELEMENT), ClickKind::kElement);
        } else if (nWhat < 4)
            a_rClicks.ClickOneOf("a piece worn", Range(kEquipButton, MAX_CHAR_EQUIP), ClickKind::kChange);
        else if (nWhat < 8)
            a_rClicks.ClickOneOf("an item row", Range(kItemRow, 5), ClickKind::kChange);
        else
            a_rClicks.ClickOneOf("a page button", {kPageBack, kPageForward}, ClickKind::kScreen);
    }
    a_rClicks.Close();
}

// The save screen: slot a_nSaveSlot clicked and the overwrite answered yes, the save checked against
// the game; then a_Between (what changes the game before the load), and the load screen's slot
// a_nLoadSlot and its yes, which ends the field for the loaded one. The save loaded, as it then
// stood, goes to *a_pLoaded.
void AddSaveAndLoad(ScriptedPlayer& a_rPlayer, int32_t a_nField, int32_t a_nSaveSlot, int32_t a_nLoadSlot,
                    const std::function<void()>& a_Between, std::shared_ptr<const QXSaveRecord>* a_pLoaded = nullptr)
{
    const auto child = [](int32_t a_nMode, QXWindow* QXFldMenu::*a_pScreen, int a_nID) {
        return [=]() -> QXWindow* {
            QXFldMenu* pMenu = Menu();
            if (!MenuIn(a_nMode) || pMenu->*a_pScreen == nullptr)
                return nullptr;
            return dynamic_cast<QXWindow*>((pMenu->*a_pScreen)->FindChild(a_nID));
        };
    };
    const std::string strSlot = "slot " + std::to_string(a_nSaveSlot);
    a_rPlayer.Then("the menu opens to save", 100, RightClickWhen(a_rPlayer, [] { return MenuIn(QXFMM_ADVENTURE); }));
    a_rPlayer.Then("the save entry is clicked", 100, a_rPlayer.Click([] { return SystemEntry(QXFM_KEY_SAVE); }));
    a_rPlayer.Then(strSlot + " is clicked to save", 100,
                   a_rPlayer.Click(child(QXFMM_SAVE, &QXFldMenu::m_pSaveMenu, QXFM_SAVE_ROW + a_nSaveSlot)));
    a_rPlayer.Then("yes is clicked to save", 100,
                   a_rPlayer.Click(child(QXFMM_SAVE, &QXFldMenu::m_pConfirmBox, QXFM_SAVE_YES)));
    a_rPlayer.Then(strSlot + " is written", 100, [a_nSaveSlot] { return QXSaveFile::Exists(a_nSaveSlot); });
    ExpectSaved(a_rPlayer, a_nSaveSlot, a_nField);
    // Right clicks back to walking, one screen at a time.
    auto pBack = std::make_shared<ScriptedPlayer::Step>();
    a_rPlayer.Then("the menus are left", 300, [&a_rPlayer, pBack] {
        if (!*pBack) {
            if (MenuIn(QXFMM_ADVENTURE))
                return true;
            *pBack = a_rPlayer.ClickAt(g_CreateInfo.m_nWidth / 2, g_CreateInfo.m_nHeight / 2, SDL_BUTTON_RIGHT);
        }
        if ((*pBack)())
            *pBack = nullptr;
        return false;
    });
    if (a_Between)
        a_Between();
    const std::string strLoad = "slot " + std::to_string(a_nLoadSlot);
    a_rPlayer.Then("the menu opens to load", 100, RightClickWhen(a_rPlayer, [] { return MenuIn(QXFMM_ADVENTURE); }));
    a_rPlayer.Then("the load entry is clicked", 100, a_rPlayer.Click([] { return SystemEntry(QXFM_KEY_LOAD); }));
    a_rPlayer.Then(strLoad + " is clicked to load", 100,
                   a_rPlayer.Click(child(QXFMM_LOAD, &QXFldMenu::m_pLoadMenu, QXFM_LOAD_ROW + a_nLoadSlot)));
    a_rPlayer.Then("yes is clicked to load", 100,
                   [&a_rPlayer, a_pLoaded, a_nLoadSlot, child, pClick = std::make_shared<ScriptedPlayer::Step>()] {
                       if (!*pClick) {
                           if (a_pLoaded != nullptr)
                               *a_pLoaded = ReadSave(a_nLoadSlot);
                           *pClick = a_rPlayer.Click(child(QXFMM_LOAD, &QXFldMenu::m_pConfirmBox, QXFM_LOAD_YES));
                       }
                       return (*pClick)();
                   });
    a_rPlayer.Then("the field ends for the loaded one", 300, [] {
        QXFldDealer* pDealer = RunningField();
        return pDealer == nullptr || pDealer->IsFinished() != 0;
    });
}

// The sequence of a seed from the save in a_nSlot (saved in the demo's field): rounds of status
// screen visits and data commands, a battle, the automatic save checked, a save into another slot,
// the game changed, and that slot or the automatic save loaded; each load checked against its save.
// Runs in the forked case.
std::string PlaySequence(uint32_t a_nSeed, int32_t a_nSlot)
{
    std::mt19937 random(a_nSeed);
    std::string strStage = "the loaded field";
    try {
        auto pParam = std::make_unique<QXFieldParam>();
        pParam->nKind = QXFPK_LOAD;
        pParam->nValue = a_nSlot;
        int32_t nField = datagen::DEMO_FIELD;
        std::shared_ptr<const QXSaveRecord> pLoaded = ReadSave(a_nSlot);
        std::string strLoaded = "slot " + std::to_string(a_nSlot);
        const int nRounds = 1 + static_cast<int>(random() % 2);
        for (int nRound = 0; nRound < nRounds; ++nRound) {
            const std::string strRound = "round " + std::to_string(nRound + 1) + ": ";
            ORVVector3 vAt, vFacing;
            strStage = strRound + "the field";
            std::string strTrouble = RunField(strStage, nField, std::move(pParam), [&](ScriptedPlayer& a_rPlayer) {
                ExpectLoaded(a_rPlayer, pLoaded, nField, strLoaded);
                a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                MenuClicks clicks(a_rPlayer, random);
                const int nVisits = 1 + static_cast<int>(random() % 3);
                for (int i = 0; i < nVisits; ++i) {
                    AddMenuVisit(clicks, random);
                    AddCommands(a_rPlayer, random);
                }
                LeaveFieldForBattle(a_rPlayer, vAt, vFacing);
            });
            if (!strTrouble.empty())
                return strTrouble;
            strStage = strRound + "the battle";
            const KeptByALoss kept = KeptByALoss::Now();
            int32_t nResult = 0;
            strTrouble = RunBattle(
                strStage, nField, vAt, vFacing,
                [&](ScriptedPlayer& a_rPlayer) {
                    a_rPlayer.Then("the battle starts", 1, [] {
                        g_Watch.strLastOp = "the battle's start";
                        return true;
                    });
                    FreeTP(a_rPlayer);
                    const int nTurns = 1 + static_cast<int>(random() % 2);
                    for (int nTurn = 1; nTurn <= nTurns; ++nTurn) {
                        a_rPlayer.Then("turn " + std::to_string(nTurn) + " is counted", 1, [nTurn] {
                            ++g_Watch.nOps;
                            g_Watch.strLastOp = "the battle's turn " + std::to_string(nTurn);
                            return true;
                        });
                        PlayMembersTurn(a_rPlayer, nTurn, nTurn == nTurns ? SDL_SCANCODE_9 : SDL_SCANCODE_D,
                                        static_cast<int>(random() % 4), random() % 2 == 0);
                    }
                    FinishVictory(a_rPlayer, random() % 2 == 0);
                },
                &nResult);
            if (!strTrouble.empty())
                return strTrouble;
            // A battle lost ends the game: the sequence ends there. (The members act first and the
            // last turn's 9 beats the enemies before any of them acts, so the sequences end with
            // a battle lost of their own, below.)
            if (nResult == 2) {
                const std::string strLoss = LossTrouble(kept);
                return strLoss.empty() ? strLoss : strStage + ": " + strLoss;
            }
            // The field the battle goes back to writes the automatic save.
            strStage = strRound + "the field after the battle";
            NextJob next = TakeNextJob();
            std::unique_ptr<QXFieldParam> pBack(static_cast<QXFieldParam*>(next.pParam));
            if (next.nJob != 31)
                return strStage + ": no field next but job " + std::to_string(next.nJob);
            nField = next.nValue;
            const auto nSlot = static_cast<int32_t>(1 + random() % (QX_SAVE_SLOT_COUNT - 1));
            // The automatic save or the slot just saved is loaded, the game changed in between.
            const int32_t nLoadSlot = random() % 3 == 0 ? 0 : nSlot;
            strTrouble = RunField(strStage, nField, std::move(pBack), [&](ScriptedPlayer& a_rPlayer) {
                a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                ExpectSaved(a_rPlayer, 0, nField);
                MenuClicks clicks(a_rPlayer, random);
                if (random() % 2 == 0)
                    AddMenuVisit(clicks, random);
                AddSaveAndLoad(
                    a_rPlayer, nField, nSlot, nLoadSlot,
                    [&] {
                        AddCommand(a_rPlayer, ClearStones(QX_SAVE_CHARACTER_IDS[random() % QX_SAVE_CHARACTER_COUNT]));
                        AddCommand(a_rPlayer, Member(4, true));
                        AddMenuVisit(clicks, random);
                        AddCommands(a_rPlayer, random);
                    },
                    &pLoaded);
            });
            if (!strTrouble.empty())
                return strTrouble;
            strLoaded = nLoadSlot == 0 ? "the automatic save" : "slot " + std::to_string(nLoadSlot);
            next = TakeNextJob();
            pParam.reset(static_cast<QXFieldParam*>(next.pParam));
            if (next.nJob != 31 || pParam == nullptr || pParam->nKind != QXFPK_LOAD)
                return strStage + ": the load asked for no loaded field but job " + std::to_string(next.nJob);
            nField = next.nValue;
        }
        // The last slot loaded plays, and its battle is lost.
        strStage = "the last save loaded";
        ORVVector3 vAt, vFacing;
        std::string strTrouble = RunField(strStage, nField, std::move(pParam), [&](ScriptedPlayer& a_rPlayer) {
            ExpectLoaded(a_rPlayer, pLoaded, nField, strLoaded);
            a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
            LeaveFieldForBattle(a_rPlayer, vAt, vFacing);
        });
        if (!strTrouble.empty())
            return strTrouble;
        strStage = "the battle lost";
        const KeptByALoss kept = KeptByALoss::Now();
        int32_t nResult = 0;
        strTrouble = RunBattle(strStage, nField, vAt, vFacing, LoseTheBattle, &nResult);
        if (!strTrouble.empty())
            return strTrouble;
        if (nResult != 2)
            return strStage + ": its result is " + std::to_string(nResult) + ", not a game over";
        strTrouble = LossTrouble(kept);
        if (!strTrouble.empty())
            return strStage + ": " + strTrouble;
    } catch (const std::exception& e) {
        return strStage + ": " + e.what();
    }
    for (const TRecordedBox& box : RecordedBoxes())
        return "a message box: " + box.strText;
    return {};
}

// The heavy piece among the data manager's items (the forked cases take them with them).
void AddHeavyPiece()
{
    const int32_t nCount = g_pDM->m_nItem;
    auto pItems = std::make_unique<QXItemData[]>(static_cast<size_t>(nCount) + 1);
    std::copy_n(g_pDM->m_pItem.get(), nCount, pItems.get());
    QXItemData& rHeavy = pItems[static_cast<size_t>(nCount)];
    rHeavy = QXItemData{};
    rHeavy.nID = kHeavyPiece;
    std::snprintf(rHeavy.szName, sizeof(rHeavy.szName), "Heavy Bracer");
    rHeavy.nWord[1] = 2;  // the arm's
    rHeavy.nWord[ITEM_WORD_STR] = kHeavyStr;
    rHeavy.nWord[ITEM_WORD_AC] = kHeavyAC;
    g_pDM->m_pItem = std::move(pItems);
    g_pDM->m_nItem = nCount + 1;
    ASSERT_NE(g_pDM->FindItem(kHeavyPiece), nullptr);
}

// The Singi rows the test adds: the demo's row (character 0's) and each of the two added offer the
// two added ones, the first raising every stat and an element, the second lowering Str.
void AddSingiChildren()
{
    const int32_t nCount = g_pDM->m_nSingi;
    auto pRows = std::make_unique<QXSingiData[]>(static_cast<size_t>(nCount) + 2);
    std::copy_n(g_pDM->m_pSingi.get(), nCount, pRows.get());
    const auto child = [](QXSingiData& a_rRow, int32_t a_nID, const char* a_szName, std::array<int32_t, 5> a_Rises,
                          int32_t a_nElement, int32_t a_nBonus) {
        a_rRow = QXSingiData{};
        a_rRow.nID = a_nID;
        std::snprintf(a_rRow.szName, sizeof(a_rRow.szName), "%s", a_szName);
        std::fill(std::begin(a_rRow.nWord), std::end(a_rRow.nWord), -1);
        std::copy(a_Rises.begin(), a_Rises.end(), a_rRow.nWord + SINGI_WORD_HP_BASE);
        a_rRow.nWord[SINGI_WORD_SOKSUNG] = a_nElement;
        a_rRow.nWord[SINGI_WORD_ELEMENT_BONUS] = a_nBonus;
    };
    child(pRows[static_cast<size_t>(nCount)], kSingiRaise, "Rising", {2, 1, 1, 1, 1}, 2, 1);
    child(pRows[static_cast<size_t>(nCount) + 1], kSingiLower, "Sinking", {0, -2, 0, 2, 0}, 0, 0);
    for (int32_t i = 0; i < nCount + 2; ++i) {
        pRows[static_cast<size_t>(i)].nWord[SINGI_WORD_CHILD_RUNEL1] = kSingiRaise;
        pRows[static_cast<size_t>(i)].nWord[SINGI_WORD_CHILD_RUNEL2] = kSingiLower;
    }
    g_pDM->m_pSingi = std::move(pRows);
    g_pDM->m_nSingi = nCount + 2;
    ASSERT_NE(g_pDM->FindSingi(g_pDM->FindCharacter(kSingiLead)->m_Singi), nullptr);
}

// The heavy piece in the first free slot of a save's party items.
void GiveHeavyPiece(std::vector<uint8_t>& a_rBytes)
{
    for (int i = 0; i < MAX_PARTY_ITEM; ++i) {
        const size_t nAt = QXSaveLayout::PARTY + offsetof(QXPartyData, m_Item) + 4 * static_cast<size_t>(i);
        int32_t nItem = 0;
        std::memcpy(&nItem, a_rBytes.data() + nAt, 4);
        if (nItem == -1) {
            std::memcpy(a_rBytes.data() + nAt, &kHeavyPiece, 4);
            return;
        }
    }
    ADD_FAILURE() << "no free item slot";
}

class PlayFromSaveTest : public DemoGameTest {
protected:
    // The game's screen as large as the menus are laid out for.
    PlayFromSaveTest() : DemoGameTest(640, 480) {}

    // A forked case's settings and saves in a folder of its own.
    void UseOwnSaveFolder(uint32_t a_nSeed)
    {
        const std::filesystem::path folder = m_Store.Path() / ("case-" + std::to_string(a_nSeed));
        std::filesystem::create_directories(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
};

TEST_F(PlayFromSaveTest, EverySaveThePlayFromASavesEdgesWritesLoadsAgain)
{
    const std::vector<uint8_t> good = NewGamesSave();
    ASSERT_EQ(good.size(), kLayout.Size());
    AddHeavyPiece();
    AddSingiChildren();
    // The refusal's wave, as the sound layer is handed it when the refusal plays.
    {
        const QXObjHolder<QXSndObj> pRefusal(g_pOM->CreateSndObj(QX_SOUND_REFUSED, 0));
        ASSERT_NE(pRefusal.get(), nullptr);
        const auto* pImage = static_cast<const uint8_t*>(WaveImage(pRefusal.get()));
        ASSERT_NE(pImage, nullptr);
        g_Watch.Refusal.assign(pImage, pImage + pRefusal->nDataLength);
    }
    // The start saves lie in slot 10 of each case's own save folder.
    const std::vector<StartSave> starts = StartSaves();
    uint32_t nFirstSeed = 1;
    auto nLastSeed = static_cast<uint32_t>(starts.size()) * kSeedsPerSave;
    if (const char* szSeed = std::getenv("KR_PLAY_SEED"))
        nFirstSeed = nLastSeed = static_cast<uint32_t>(std::strtoul(szSeed, nullptr, 10));
    const auto startSave = [&](const StartSave& a_rStart) {
        std::vector<uint8_t> bytes = good;
        a_rStart.edit(bytes);
        GiveHeavyPiece(bytes);
        FixSaveCrc(bytes);
        return bytes;
    };
    for (const StartSave& start : starts) {
        datagen::WriteFileBytes(QXSaveFile::GetPath(10), startSave(start));
        ASSERT_EQ(QXSaveFile::Check(10, nullptr), QXSAVE_GOOD) << start.strName << " is refused";
    }
    g_pOM->StopLoader();
    std::vector<std::string> failures;
    int nSequences = 0;
    int nOps = 0;
    int nMade = 0;
    int nRefused = 0;
    {
        // Each case writes its saves into a folder of its own, so that cases at once keep apart.
        ForkedCases cases(std::thread::hardware_concurrency() >= 2 ? 2 : 1, kCaseTime);
        for (uint32_t nSeed = std::max(nFirstSeed, 1u); nSeed <= nLastSeed; ++nSeed) {
            const StartSave& start = starts[((nSeed - 1) / kSeedsPerSave) % starts.size()];
            const std::vector<uint8_t> bytes = startSave(start);
            const std::string strWhat = start.strName + ", seed " + std::to_string(nSeed);
            ++nSequences;
            cases.Start(
                strWhat,
                [this, bytes, nSeed] {
                    UseOwnSaveFolder(nSeed);
                    datagen::WriteFileBytes(QXSaveFile::GetPath(10), bytes);
                    // The sound system on the recording layer, whose samples are done as soon as they
                    // play: every sound is handed to the layer, the refusal's counted there.
                    UseRecordingSoundLayer();
                    if (m_Sound.Init(0) != 1)
                        return std::string("the sound system does not start|0 0 0");
                    g_RealSampleFile = g_SoundCalls.AIL_set_3D_sample_file;
                    g_SoundCalls.AIL_set_3D_sample_file = &WatchSampleFile;
                    CheckRuleEachTick();
                    std::string strResult = PlaySequence(nSeed, 10);
                    SetEachTick(nullptr);
                    // The first trouble noted leads: what the sequence ended on came of it.
                    if (!GetTrouble().empty())
                        strResult = GetTrouble() + (strResult.empty() ? "" : "; then " + strResult);
                    // A sequence in which the game changed nothing saw nothing of the rule.
                    if (strResult.empty() && g_Watch.nMade == 0)
                        strResult = "nothing the player or a command did changed the game";
                    // Nor one in which the status screen only refused.
                    if (strResult.empty() && g_Watch.nClicksMade == 0)
                        strResult = "no click on the status screen made its change";
                    // The counts of what was played ride on the report's end.
                    return strResult + "|" + std::to_string(g_Watch.nOps) + " " + std::to_string(g_Watch.nMade) + " " +
                           std::to_string(g_Watch.nRefused);
                },
                [&, strWhat, nSeed](const std::string& a_strResult) {
                    const size_t nBar = a_strResult.rfind('|');
                    std::string strTrouble = a_strResult;
                    if (nBar != std::string::npos) {
                        int nCaseOps = 0, nCaseMade = 0, nCaseRefused = 0;
                        if (std::sscanf(a_strResult.c_str() + nBar + 1, "%d %d %d", &nCaseOps, &nCaseMade,
                                        &nCaseRefused) == 3) {
                            nOps += nCaseOps;
                            nMade += nCaseMade;
                            nRefused += nCaseRefused;
                            strTrouble = a_strResult.substr(0, nBar);
                        }
                    }
                    if (!strTrouble.empty())
                        failures.push_back(strWhat + " (replay: KR_PLAY_SEED=" + std::to_string(nSeed) +
                                           "): " + strTrouble);
                });
        }
        cases.WaitAll();
    }
    RecordProperty("sequences", nSequences);
    RecordProperty("operations", nOps);
    RecordProperty("made", nMade);
    RecordProperty("refused", nRefused);
    for (const std::string& strFailure : failures)
        ADD_FAILURE() << strFailure;
}

TEST_F(PlayFromSaveTest, ASaveOfThePreviousReleaseContinuesThroughABattleToAVictoryAndIsSavedAgain)
{
    // A new game of the previous release, its first battle won, saved into slot 1 and kept here as
    // the automatic save. Fault mended: it named the looks of the previous data set (model table 1,
    // faces 720), which the data set had dropped, and was refused as damaged.
    datagen::WriteFileBytes(QXSaveFile::GetPath(0), ReadFileBytes(KR_PREVIOUS_RELEASE_SAVE));
    QXSaveHeader header;
    ASSERT_EQ(QXSaveFile::Check(0, &header), QXSAVE_GOOD);
    ASSERT_EQ(header.FieldID, datagen::DEMO_FIELD);
    ORVVector3 vAt, vFacing;
    auto pParam = std::make_unique<QXFieldParam>();
    pParam->nKind = QXFPK_LOAD;
    pParam->nValue = 0;
    ASSERT_EQ(RunField("the continued field", header.FieldID, std::move(pParam),
                       [&](ScriptedPlayer& a_rPlayer) {
                           a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                           LeaveFieldForBattle(a_rPlayer, vAt, vFacing);
                       }),
              "");
    ASSERT_EQ(RunBattle("the battle", header.FieldID, vAt, vFacing,
                        [](ScriptedPlayer& a_rPlayer) {
                            FreeTP(a_rPlayer);
                            PlayMembersTurn(a_rPlayer, 1, SDL_SCANCODE_D);
                            PlayMembersTurn(a_rPlayer, 2, SDL_SCANCODE_9);
                            FinishVictory(a_rPlayer, false);
                        }),
              "");
    NextJob next = TakeNextJob();
    std::unique_ptr<QXFieldParam> pBack(static_cast<QXFieldParam*>(next.pParam));
    ASSERT_EQ(next.nJob, 31);
    ASSERT_EQ(RunField("the field after the battle", next.nValue, std::move(pBack),
                       [&](ScriptedPlayer& a_rPlayer) {
                           a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                           AddSaveAndLoad(a_rPlayer, next.nValue, 1, 1, nullptr);
                       }),
              "");
    EXPECT_EQ(GetTrouble(), "");
    EXPECT_EQ(QXSaveFile::Check(0, nullptr), QXSAVE_GOOD);
    EXPECT_EQ(QXSaveFile::Check(1, nullptr), QXSAVE_GOOD);
    next = TakeNextJob();
    pParam.reset(static_cast<QXFieldParam*>(next.pParam));
    ASSERT_EQ(next.nJob, 31);
    EXPECT_EQ(RunField("slot 1 loaded", next.nValue, std::move(pParam),
                       [](ScriptedPlayer& a_rPlayer) {
                           a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                       }),
              "");
    for (const TRecordedBox& box : RecordedBoxes())
        ADD_FAILURE() << "a message box: " << box.strText;
}

}  // namespace
