// The members' numbers as a player reads them, played from the title: the five stats the status
// screen shows for each member are those the battle fights with, its maximum HP the one the member's
// bar reads on its turn; and a stone moved into the breast's element on the runel tab shows in the
// battle as five HP more.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Field/Menu/QXFldStatusLayout.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"

namespace {

// Maximum HP, magic power, strength, armour and dexterity: the status screen's rows in order.
using Stats = std::array<int32_t, 5>;
using MemberStats = std::map<int32_t, Stats>;  // by character id

// The stat rows of the status tab and of the runel tab.
constexpr int kStatusTabRows = 135;
constexpr int kRunelTabRows = 159;

// The text a text object shows; empty for none.
std::string ShownText(const QXVFont2Obj* a_pText)
{
    const QXFontObj* pFont = a_pText != nullptr ? a_pText->GetFontObj() : nullptr;
    return pFont != nullptr && pFont->pString != nullptr ? std::string(pFont->pString.get()) : std::string();
}

// The light pixels (a text's strokes) of a picture over a window's frame.
int LightPixelsOver(const BackBufferImage& a_rImage, const QXFrame* a_pFrame)
{
    const ORVVector3 vAt = a_pFrame->GetWorldPos();
    const int nLeft = static_cast<int>(vAt.x), nTop = static_cast<int>(vAt.y);
    int nCount = 0;
    for (int y = std::max(nTop, 0); y < std::min(nTop + a_pFrame->GetSize().sy, a_rImage.nHeight); ++y) {
        for (int x = std::max(nLeft, 0); x < std::min(nLeft + a_pFrame->GetSize().sx, a_rImage.nWidth); ++x) {
            const uint32_t dwPixel = a_rImage.At(x, y);
            nCount += ((dwPixel >> 16) & 0xFF) > 200 && ((dwPixel >> 8) & 0xFF) > 200 && (dwPixel & 0xFF) > 200;
        }
    }
    return nCount;
}

class PlaythroughMemberNumbersTest : public PlaythroughTest {
protected:
    static QXWindow* StatusScreenWindow(int a_ID)
    {
        const QXFldMenu* pMenu = Menu();
        return pMenu != nullptr && pMenu->GetMenuMode() == QXFMM_STATUS ? pMenu->StatusWindow(a_ID) : nullptr;
    }
    static QXWindow* Tab(int a_nTab)
    {
        QXWindow* pTabs = StatusScreenWindow(QXFM_STATUS_TABS);
        return pTabs != nullptr ? dynamic_cast<QXWindow*>(pTabs->FindChild(a_nTab)) : nullptr;
    }
    // The right button's menu and its status entry: the status tab of member 0.
    void OpenTheStatusScreen()
    {
        m_Player.Then("the right button opens the menu", 5, RightClick());
        m_Player.Then("Status is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_STATUS); }));
    }
    // A step that reads, once the screen shows member a_nMember on tab a_nTab, the five stat texts
    // from window a_nFirst on, off the next picture: each a number, each drawn.
    static ScriptedPlayer::Step ReadStats(int a_nTab, int a_nFirst, int32_t a_nMember, MemberStats* a_pStats)
    {
        auto Read = WithNextPicture([a_nFirst, a_pStats](const BackBufferImage& a_rImage) {
            const int32_t nID = Dealer()->GetParty().m_ActorID[Menu()->m_nStatusMember];
            Stats& stats = (*a_pStats)[nID];
            for (int k = 0; k < 5; ++k) {
                const QXWindow* pText = StatusScreenWindow(a_nFirst + k);
                ASSERT_NE(pText, nullptr);
                const std::string strText = ShownText(pText->GetNameObj());
                char* pEnd = nullptr;
                stats[static_cast<size_t>(k)] = static_cast<int32_t>(std::strtol(strText.c_str(), &pEnd, 10));
                EXPECT_TRUE(pEnd != strText.c_str() && *pEnd == '\0') << "row " << k << ": \"" << strText << "\"";
                EXPECT_GT(LightPixelsOver(a_rImage, pText), 10) << "row " << k << " of member " << nID;
            }
        });
        return [a_nTab, a_nMember, Read] {
            const QXFldMenu* pMenu = Menu();
            return pMenu != nullptr && pMenu->GetMenuMode() == QXFMM_STATUS && pMenu->m_nStatusTab == a_nTab &&
                   pMenu->m_nStatusMember == a_nMember && Read();
        };
    }
    // The acting member's numbers: the maximum HP its bar reads ("%4d / %4d" of its HP) and the
    // battle's other four stats, by its id; and the HP the bar reads.
    static void ReadActingMember(MemberStats* a_pStats, std::map<int32_t, int32_t>* a_pHP)
    {
        const QXBtlDealer* pDealer = Battle();
        const QXBChr* pActing = pDealer->GetCurActor();
        const QXBtlStatusPanel* pPanel = pDealer->GetMenu()->m_pStrategyInfo;
        int nRead = 0;
        for (int32_t i = 0; i < pPanel->GetEntryCount(); ++i) {
            const QXBtlStatusPanel::Entry& entry = pPanel->GetEntry(i);
            if (entry.nKind != 1)
                continue;
            EXPECT_EQ(entry.pChr, pActing);
            std::string strText;
            for (QXGameObj2* pChild = entry.pWin->GetVObject()->m_pChildHead; pChild != nullptr;
                 pChild = pChild->m_pNext) {
                if (const auto* pNumbers = dynamic_cast<const QXVFont2Obj*>(pChild))
                    strText = ShownText(pNumbers);
            }
            int nHP = 0, nMax = 0;
            EXPECT_EQ(std::sscanf(strText.c_str(), "%d / %d", &nHP, &nMax), 2) << "\"" << strText << "\"";
            (*a_pHP)[pActing->GetChrID()] = nHP;
            (*a_pStats)[pActing->GetChrID()] = {nMax, pActing->GetMagicPower(), pActing->GetStr(), pActing->GetAC(),
                                                pActing->GetDex()};
            ++nRead;
        }
        EXPECT_EQ(nRead, 1) << "the bars of the acting member";
    }
    // A step that reads each member's numbers on its first turn and ends the turn with D, until the
    // members of the battle order have all been read.
    ScriptedPlayer::Step ReadEachMembersTurn(MemberStats* a_pStats, std::map<int32_t, int32_t>* a_pHP)
    {
        return PlayTurns(
            [a_pStats, a_pHP] {
                ReadActingMember(a_pStats, a_pHP);
                return SDL_SCANCODE_D;
            },
            [a_pStats] { return a_pStats->size() == static_cast<size_t>(datagen::DEMO_BATTLE_MEMBERS); });
    }
    // Back to walking with the right button, then into the encounter.
    void LeaveForTheBattle()
    {
        m_Player.Then("the right button goes back to walking", 5, RightClick());
        m_Player.Then("the field plays", 100, FieldPlays());
        WalkIntoTheBattle();
    }
};

TEST_F(PlaythroughMemberNumbersTest, TheBattleFightsWithTheNumbersTheStatusScreenShowsForEachMember)
{
    MemberStats screen, battle;
    std::map<int32_t, int32_t> battleHP;
    EnterTheField();
    OpenTheStatusScreen();
    m_Player.Then("member 0's stats are read", 100, ReadStats(QXFM_TAB_STATUS, kStatusTabRows, 0, &screen));
    m_Player.Then("member 1's face is clicked", 100, m_Player.Click([] { return StatusScreenWindow(QXFS_FACE + 1); }));
    m_Player.Then("member 1's stats are read", 100, ReadStats(QXFM_TAB_STATUS, kStatusTabRows, 1, &screen));
    LeaveForTheBattle();
    m_Player.Then("each member's numbers are read on its turn", 1500, ReadEachMembersTurn(&battle, &battleHP));
    Play("/job:51 /file:-1");

    ASSERT_EQ(screen.size(), static_cast<size_t>(datagen::DEMO_BATTLE_MEMBERS));
    for (const auto& [nID, stats] : screen) {
        EXPECT_EQ(battle[nID], stats) << "member " << nID;
        EXPECT_EQ(battleHP[nID], stats[0]) << "member " << nID << " starts the battle at full HP";
    }
}

TEST_F(PlaythroughMemberNumbersTest, AStoneMovedIntoTheBreastsElementRaisesTheBattlesMaximumHPByFive)
{
    MemberStats before, after, battle;
    std::map<int32_t, int32_t> battleHP;
    EnterTheField();
    OpenTheStatusScreen();
    m_Player.Then("the runel tab is clicked", 100, m_Player.Click([] { return Tab(QXFM_TAB_STATUS + 1); }));
    m_Player.Then("member 0's stats are read", 100, ReadStats(QXFM_TAB_STATUS + 1, kRunelTabRows, 0, &before));
    // Row 0 holds the breast's element; the party has stones of every element in stock.
    m_Player.Then("the breast's plus is clicked", 100, m_Player.Click([] {
        QXWindow* pPanel = StatusScreenWindow(QXFS_PANEL + 1);
        return pPanel != nullptr ? dynamic_cast<QXWindow*>(pPanel->FindChild(QXFS_PLUS)) : nullptr;
    }));
    m_Player.Then("member 0's stats are read again", 100, ReadStats(QXFM_TAB_STATUS + 1, kRunelTabRows, 0, &after));
    LeaveForTheBattle();
    m_Player.Then("each member's numbers are read on its turn", 1500, ReadEachMembersTurn(&battle, &battleHP));
    Play("/job:51 /file:-1");

    ASSERT_EQ(before.count(0), 1u);
    EXPECT_EQ(after[0][0], before[0][0] + 5) << "the status screen's maximum HP";
    EXPECT_EQ(battle[0][0], before[0][0] + 5) << "the battle's maximum HP";
    EXPECT_EQ(battle[0], after[0]);
}

}  // namespace
