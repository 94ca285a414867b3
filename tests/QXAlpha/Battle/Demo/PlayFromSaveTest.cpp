// Play from a save keeps every save the game writes one it loads again: from a save the demo wrote
// and from the edges of what a save may hold (each stat at the least and at the most the load
// takes, the pools at their most, no stones, every piece of equipment on), seeded random sequences
// of what a player does, each in a process of its own: stones moved on the runel tab and elements
// swapped, equipment taken off and put on, a battle with keys 6 and 7, Strike's combo, Blast, Mend
// and a victory, a save into a slot and the slot loaded. After each click the party characters and
// the party stay within the game's rule, nothing asserts, and every save written loads again.
// Sequence n plays from start save (n - 1) / 8 (of the list below, over again past its end) with
// seed n; KR_PLAY_SEED=<n> plays that sequence alone.
//
// And a save the previous release wrote still loads, and plays on through a battle to a victory
// and a save again.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "QXAlpha/Data/QXDataManager.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Data/QXGameRule.h"
#include "QXAlpha/Engine/UI/QXRefusal.h"
#include "QXAlpha/Field/Files/QXSaveFile.h"
#include "QXAlpha/Field/Files/QXSaveLayout.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Field/Play/QXFldDealer.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Battle/Demo/DemoGameTest.h"
#include "tests/QXAlpha/Battle/Demo/DemoPlay.h"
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

// The game's rule holds of what play made: every member's record and the party block.
std::string RuleHolds(const std::string& a_strAfter)
{
    const QXFldDealer* pDealer = RunningField();
    if (pDealer == nullptr)
        return {};
    const QXPartyData& rParty = const_cast<QXFldDealer*>(pDealer)->GetParty();
    if (g_pDM->CheckParty(rParty) != QXPARTY_USABLE)
        return "after " + a_strAfter + ": the party left the rule";
    for (int32_t i = 0; i < MAX_PARTY_MEMBER; ++i) {
        const int32_t nID = rParty.m_ActorID[i];
        if (nID == -1)
            continue;
        const QXChrFault fault = QXFindChrFault(*g_pDM->FindCharacter(nID));
        if (fault != QXCHR_USABLE)
            return "after " + a_strAfter + ": character " + std::to_string(nID) + " left the rule (" +
                   QXChrParam::GetFaultName(fault) + ")";
    }
    return {};
}

// One click a player makes, chosen when it comes from what the screen offers, and the rule checked
// after it.
class MenuClicks {
public:
    MenuClicks(ScriptedPlayer& a_rPlayer, std::mt19937& a_rRandom, int* a_pOps)
        : m_rPlayer(a_rPlayer), m_rRandom(a_rRandom), m_pOps(a_pOps)
    {}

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
        Check("the tab");
    }

    // A right click that takes the menu back to walking.
    void Close()
    {
        m_rPlayer.Then("the menu closes", 100, RightClickWhen(m_rPlayer, [] { return !MenuIn(QXFMM_ADVENTURE); }));
        m_rPlayer.Then("the field walks again", 60, [] { return MenuIn(QXFMM_ADVENTURE); });
    }

    // A click on one of the windows a_Candidates names that can be clicked now, chosen at random;
    // none there, nothing.
    void ClickOneOf(const std::string& a_strWhat, std::vector<int> a_Candidates)
    {
        auto pClick = std::make_shared<ScriptedPlayer::Step>();
        auto pChosen = std::make_shared<std::string>();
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
                *pChosen = a_strWhat + " " + std::to_string(nID);
                *pClick = pPlayer->Click([nID] {
                    QXFldMenu* pNow = Menu();
                    return pNow != nullptr ? pNow->StatusWindow(nID) : nullptr;
                });
            }
            return (*pClick)();
        });
        Check(a_strWhat);
    }

    // A plus or minus button held down for a_nTicks, long enough to repeat.
    void HoldOneOf(const std::string& a_strWhat, std::vector<int> a_Candidates, int32_t a_nTicks)
    {
        auto pHold = std::make_shared<ScriptedPlayer::Step>();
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
                *pHold = pPlayer->PressAt(nX, nY, a_nTicks);
            }
            return (*pHold)();
        });
        Check(a_strWhat);
    }

private:
    void Check(const std::string& a_strWhat)
    {
        int* pOps = m_pOps;
        m_rPlayer.Then("the rule holds after " + a_strWhat, 1, [pOps, a_strWhat] {
            ++*pOps;
            const std::string strTrouble = RuleHolds(a_strWhat);
            if (!strTrouble.empty())
                NoteTrouble(strTrouble);
            return true;
        });
    }

    ScriptedPlayer& m_rPlayer;
    std::mt19937& m_rRandom;
    int* m_pOps;
};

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
    a_rClicks.ClickOneOf("a member's face", Range(QXFS_FACE, MAX_PARTY_MEMBER));
    const int nClicks = 3 + static_cast<int>(a_rRandom() % 8);
    for (int i = 0; i < nClicks; ++i) {
        const uint32_t nWhat = a_rRandom() % 10;
        if (bRunel && nWhat < 4)
            a_rClicks.ClickOneOf("a plus button", Range(QXFS_PLUS, 7));
        else if (bRunel && nWhat < 7)
            a_rClicks.ClickOneOf("a minus button", Range(QXFS_MINUS, 7));
        else if (bRunel && nWhat < 8)
            a_rClicks.HoldOneOf("a plus or minus button held", Range(QXFS_PLUS, 14),
                                20 + static_cast<int>(a_rRandom() % 30));
        else if (bRunel) {
            a_rClicks.ClickOneOf("an element", Range(kElementButton, MAX_RUNEL_ELEMENT));
            a_rClicks.ClickOneOf("another element", Range(kElementButton, MAX_RUNEL_ELEMENT));
        } else if (nWhat < 4)
            a_rClicks.ClickOneOf("a piece worn", Range(kEquipButton, MAX_CHAR_EQUIP));
        else if (nWhat < 8)
            a_rClicks.ClickOneOf("an item row", Range(kItemRow, 5));
        else
            a_rClicks.ClickOneOf("a page button", {kPageBack, kPageForward});
    }
    a_rClicks.Close();
}

// The save screen: slot a_nSlot clicked and the overwrite answered yes; then the load screen's
// slot and its yes, which ends the field for the loaded one.
void AddSaveAndLoad(ScriptedPlayer& a_rPlayer, int32_t a_nSlot)
{
    const auto child = [](int32_t a_nMode, QXWindow* QXFldMenu::*a_pScreen, int a_nID) {
        return [=]() -> QXWindow* {
            QXFldMenu* pMenu = Menu();
            if (!MenuIn(a_nMode) || pMenu->*a_pScreen == nullptr)
                return nullptr;
            return dynamic_cast<QXWindow*>((pMenu->*a_pScreen)->FindChild(a_nID));
        };
    };
    const std::string strSlot = "slot " + std::to_string(a_nSlot);
    a_rPlayer.Then("the menu opens to save", 100, RightClickWhen(a_rPlayer, [] { return MenuIn(QXFMM_ADVENTURE); }));
    a_rPlayer.Then("the save entry is clicked", 100, a_rPlayer.Click([] { return SystemEntry(QXFM_KEY_SAVE); }));
    a_rPlayer.Then(strSlot + " is clicked to save", 100,
                   a_rPlayer.Click(child(QXFMM_SAVE, &QXFldMenu::m_pSaveMenu, QXFM_SAVE_ROW + a_nSlot)));
    a_rPlayer.Then("yes is clicked to save", 100,
                   a_rPlayer.Click(child(QXFMM_SAVE, &QXFldMenu::m_pConfirmBox, QXFM_SAVE_YES)));
    a_rPlayer.Then(strSlot + " holds a save the game loads", 100, [a_nSlot] {
        if (!QXSaveFile::Exists(a_nSlot))
            return false;
        if (QXSaveFile::Check(a_nSlot, nullptr) != QXSAVE_GOOD)
            NoteTrouble("the save the game wrote into slot " + std::to_string(a_nSlot) + " is refused");
        return true;
    });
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
    a_rPlayer.Then("the menu opens to load", 100, RightClickWhen(a_rPlayer, [] { return MenuIn(QXFMM_ADVENTURE); }));
    a_rPlayer.Then("the load entry is clicked", 100, a_rPlayer.Click([] { return SystemEntry(QXFM_KEY_LOAD); }));
    a_rPlayer.Then(strSlot + " is clicked to load", 100,
                   a_rPlayer.Click(child(QXFMM_LOAD, &QXFldMenu::m_pLoadMenu, QXFM_LOAD_ROW + a_nSlot)));
    a_rPlayer.Then("yes is clicked to load", 100,
                   a_rPlayer.Click(child(QXFMM_LOAD, &QXFldMenu::m_pConfirmBox, QXFM_LOAD_YES)));
    a_rPlayer.Then("the field ends for the loaded one", 300, [] {
        QXFldDealer* pDealer = RunningField();
        return pDealer == nullptr || pDealer->IsFinished() != 0;
    });
}

// The sequence of a seed from the save in a_nSlot (saved in the demo's field): rounds of status
// screen visits, a battle, a save into another slot and that slot loaded. Runs in the forked case.
std::string PlaySequence(uint32_t a_nSeed, int32_t a_nSlot, int* a_pOps)
{
    std::mt19937 random(a_nSeed);
    std::string strStage = "the loaded field";
    try {
        auto pParam = std::make_unique<QXFieldParam>();
        pParam->nKind = QXFPK_LOAD;
        pParam->nValue = a_nSlot;
        int32_t nField = datagen::DEMO_FIELD;
        std::vector<int32_t> saved;
        const int nRounds = 1 + static_cast<int>(random() % 2);
        for (int nRound = 0; nRound < nRounds; ++nRound) {
            const std::string strRound = "round " + std::to_string(nRound + 1) + ": ";
            ORVVector3 vAt, vFacing;
            strStage = strRound + "the field";
            std::string strTrouble = RunField(strStage, nField, std::move(pParam), [&](ScriptedPlayer& a_rPlayer) {
                a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                MenuClicks clicks(a_rPlayer, random, a_pOps);
                const int nVisits = 1 + static_cast<int>(random() % 3);
                for (int i = 0; i < nVisits; ++i)
                    AddMenuVisit(clicks, random);
                LeaveFieldForBattle(a_rPlayer, vAt, vFacing);
            });
            if (!strTrouble.empty())
                return strTrouble;
            strStage = strRound + "the battle";
            strTrouble = RunBattle(strStage, nField, vAt, vFacing, [&](ScriptedPlayer& a_rPlayer) {
                FreeTP(a_rPlayer);
                const int nTurns = 1 + static_cast<int>(random() % 2);
                for (int nTurn = 1; nTurn <= nTurns; ++nTurn) {
                    PlayMembersTurn(a_rPlayer, nTurn, nTurn == nTurns ? SDL_SCANCODE_9 : SDL_SCANCODE_D,
                                    static_cast<int>(random() % 4), random() % 2 == 0);
                    *a_pOps += 4;
                }
                FinishVictory(a_rPlayer, random() % 2 == 0);
            });
            if (!strTrouble.empty())
                return strTrouble;
            // The field the battle goes back to writes the automatic save.
            strStage = strRound + "the field after the battle";
            NextJob next = TakeNextJob();
            std::unique_ptr<QXFieldParam> pBack(static_cast<QXFieldParam*>(next.pParam));
            if (next.nJob != 31)
                return strStage + ": no field next but job " + std::to_string(next.nJob);
            const auto nSlot = static_cast<int32_t>(1 + random() % (QX_SAVE_SLOT_COUNT - 1));
            saved.push_back(nSlot);
            strTrouble = RunField(strStage, next.nValue, std::move(pBack), [&](ScriptedPlayer& a_rPlayer) {
                a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
                a_rPlayer.Then("the automatic save loads", 1, [] {
                    if (QXSaveFile::Check(0, nullptr) != QXSAVE_GOOD)
                        NoteTrouble("the automatic save the game wrote after the battle is refused");
                    return true;
                });
                MenuClicks clicks(a_rPlayer, random, a_pOps);
                if (random() % 2 == 0)
                    AddMenuVisit(clicks, random);
                AddSaveAndLoad(a_rPlayer, nSlot);
                *a_pOps += 2;
            });
            if (!strTrouble.empty())
                return strTrouble;
            next = TakeNextJob();
            pParam.reset(static_cast<QXFieldParam*>(next.pParam));
            if (next.nJob != 31 || pParam == nullptr || pParam->nKind != QXFPK_LOAD)
                return strStage + ": the load asked for no loaded field but job " + std::to_string(next.nJob);
            nField = next.nValue;
        }
        // The last slot loaded plays.
        strStage = "the last save loaded";
        const std::string strTrouble = RunField(strStage, nField, std::move(pParam), [](ScriptedPlayer& a_rPlayer) {
            a_rPlayer.Then("the field stands", 60, [n = 0]() mutable { return ++n == 10; });
        });
        if (!strTrouble.empty())
            return strTrouble;
        for (const int32_t nSlot : saved) {
            if (QXSaveFile::Check(nSlot, nullptr) != QXSAVE_GOOD)
                return "slot " + std::to_string(nSlot) + " is refused at the end";
        }
    } catch (const std::exception& e) {
        return strStage + ": " + e.what();
    }
    for (const TRecordedBox& box : RecordedBoxes())
        return "a message box: " + box.strText;
    return {};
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
    // The start saves lie in slot 10 of each case's own save folder.
    const std::vector<StartSave> starts = StartSaves();
    uint32_t nFirstSeed = 1;
    auto nLastSeed = static_cast<uint32_t>(starts.size()) * kSeedsPerSave;
    if (const char* szSeed = std::getenv("KR_PLAY_SEED"))
        nFirstSeed = nLastSeed = static_cast<uint32_t>(std::strtoul(szSeed, nullptr, 10));
    for (const StartSave& start : starts) {
        std::vector<uint8_t> bytes = good;
        start.edit(bytes);
        FixSaveCrc(bytes);
        datagen::WriteFileBytes(QXSaveFile::GetPath(10), bytes);
        ASSERT_EQ(QXSaveFile::Check(10, nullptr), QXSAVE_GOOD) << start.strName << " is refused";
    }
    g_pOM->StopLoader();
    std::vector<std::string> failures;
    int nSequences = 0;
    int nOps = 0;
    {
        // Each case writes its saves into a folder of its own, so that cases at once keep apart.
        ForkedCases cases(std::thread::hardware_concurrency() >= 2 ? 2 : 1, kCaseTime);
        for (uint32_t nSeed = std::max(nFirstSeed, 1u); nSeed <= nLastSeed; ++nSeed) {
            const StartSave& start = starts[((nSeed - 1) / kSeedsPerSave) % starts.size()];
            std::vector<uint8_t> bytes = good;
            start.edit(bytes);
            FixSaveCrc(bytes);
            const std::string strWhat = start.strName + ", seed " + std::to_string(nSeed);
            ++nSequences;
            cases.Start(
                strWhat,
                [this, bytes, nSeed] {
                    UseOwnSaveFolder(nSeed);
                    datagen::WriteFileBytes(QXSaveFile::GetPath(10), bytes);
                    int nCaseOps = 0;
                    std::string strResult = PlaySequence(nSeed, 10, &nCaseOps);
                    if (strResult.empty())
                        strResult = GetTrouble();
                    // The count of what was played rides on the report's end.
                    return strResult + "|" + std::to_string(nCaseOps);
                },
                [&, strWhat, nSeed](const std::string& a_strResult) {
                    const size_t nBar = a_strResult.rfind('|');
                    std::string strTrouble = a_strResult;
                    if (nBar != std::string::npos) {
                        nOps += std::atoi(a_strResult.c_str() + nBar + 1);
                        strTrouble = a_strResult.substr(0, nBar);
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
                           AddSaveAndLoad(a_rPlayer, 1);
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
