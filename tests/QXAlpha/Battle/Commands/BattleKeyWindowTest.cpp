// The combo and Apocalypse key windows over a turn: what the act key's windows leave behind when a
// turn ends, the keys refused while a window is open or a bonus window pending, the gauge a combo
// raises or resets, the links a combo reaches after a walk, and the bonus window's draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Battle/Commands/BattleCommandTestSupport.h"

namespace {

enum : int {
    kDReleased = 24,
    kCtrlPressed = 31,
    kEscReleased = 40,
    kRightReleased = 64,
};
constexpr int kComboMarkKind = 40;

// The windows a member's act key can leave open.
enum class Window { Combo, Apocalypse, BonusPending };

const char* Name(Window a_eWindow)
{
    switch (a_eWindow) {
    case Window::Combo:
        return "combo window";
    case Window::Apocalypse:
        return "Apocalypse window";
    default:
        return "bonus window pending";
    }
}

class KeyWindowTest : public BattleCommandTest {
protected:
    // Members 0 and 1 (serials 1 and 2) against enemy 2 (serial 3), all in reach; member 0's first
    // ability kCharge with a full gauge for the Apocalypse windows, kStrike otherwise. Every late
    // Apocalypse press grants a bonus window.
    void MakeTurns(Window a_eWindow)
    {
        const int32_t nFirst = a_eWindow == Window::Combo ? kStrike : kCharge;
        MakeCommandBattle(3, {{0, {nFirst}}, {1, {kStrike}}, {2, {kStrike}}}, {{60, 100}});
        m_pMember = &Put(0, QXBT_PARTY, {0, 0, 0});
        m_pNext = &Put(1, QXBT_PARTY, {10, 0, 0});
        m_pEnemy = &Put(2, QXBT_ENEMY, {0, -12, 0});
        m_pMember->SetApocalypse(nFirst == kCharge ? kFullGauge : 0);
        m_pNext->SetApocalypse(2);
        m_pCmd->SetState(QXBS_NEXT_ACTOR);
        ASSERT_TRUE(RunStates([&] { return InInput(m_pMember); }, 100));
    }
    bool InInput(const QXBChr* a_pChr)
    {
        return m_pBattle->GetState() == QXBS_PLAYER && m_pBattle->GetStep() == 1 && m_pBattle->GetCurActor() == a_pChr;
    }
    // The act key opens the window (a grade-2 Apocalypse is left with its bonus window pending).
    void Open(Window a_eWindow)
    {
        m_pBattle->OnKey(nullptr, kSpace, 0, 0);
        if (a_eWindow != Window::BonusPending)
            return;
        for (int32_t t = 1; t <= kApocalypseLimit && m_pBattle->IsBonusRetry() == 0; ++t) {
            m_pBattle->TickKeyWindows();
            if (t == 5 || t == 10 || t == kApocalypseLimit - 1)
                m_pBattle->OnKey(nullptr, kSpace, 0, 0);
        }
    }
    bool IsOpen(Window a_eWindow)
    {
        switch (a_eWindow) {
        case Window::Combo:
            return m_pBattle->IsComboActive() != 0;
        case Window::Apocalypse:
            return m_pBattle->IsApocalypseActive() != 0;
        default:
            return m_pBattle->IsBonusRetry() != 0;
        }
    }

    TestBChr* m_pMember = nullptr;
    TestBChr* m_pNext = nullptr;
    TestBChr* m_pEnemy = nullptr;
};

TEST_F(KeyWindowTest, AWindowOpenWhenTheTurnEndsIsClosedAndTheNextMemberDoesNotActWithoutAKey)
{
    for (const Window eWindow : {Window::Combo, Window::Apocalypse, Window::BonusPending}) {
        SCOPED_TRACE(Name(eWindow));
        MakeTurns(eWindow);
        Open(eWindow);
        ASSERT_TRUE(IsOpen(eWindow));
        if (eWindow == Window::Combo) {
            ASSERT_NE(m_pBattle->FindChild(kComboMarkKind), nullptr);
        }
        // Whatever ends the turn: the turn's end runs while the window is open.
        m_pCmd->SetState(QXBS_TURN_END);
        m_pBattle->UpdateState();
        ASSERT_EQ(m_pBattle->GetState(), QXBS_NEXT_ACTOR);
        EXPECT_EQ(m_pBattle->IsComboActive(), 0);
        EXPECT_EQ(m_pBattle->IsApocalypseActive(), 0);
        EXPECT_EQ(m_pBattle->IsBonusRetry(), 0);
        EXPECT_EQ(m_pBattle->FindChild(kComboMarkKind), nullptr) << "the combo's marks went with the turn";
        ASSERT_TRUE(RunStates([&] { return InInput(m_pNext); }, 100));
        // The next member's input runs on with no key pressed: nothing is carried out for it.
        int32_t nLeftInput = 0;
        RunStates(
            [&] {
                nLeftInput += m_pBattle->GetState() != QXBS_PLAYER ? 1 : 0;
                return false;
            },
            2 * kApocalypseLimit);
        EXPECT_EQ(nLeftInput, 0);
        EXPECT_EQ(m_pNext->GetTP(), m_pNext->GetMaxTP());
        EXPECT_EQ(m_pNext->GetApocalypse(), 2);
        EXPECT_EQ(m_pEnemy->GetHP(), m_pEnemy->GetMaxHP());
        EXPECT_EQ(m_pBattle->IsComboActive(), 0);
        EndBattle();
    }
}

// The command list does not open while a window is open or pending, and neither the wait nor the
// undo of the walk is taken: the window's act is made where it was opened, in this turn.
TEST_F(KeyWindowTest, TheCommandListTheWaitAndTheUndoAreRefusedWhileAWindowIsOpenOrPending)
{
    const std::pair<int, const char*> keys[] = {
        {kCtrlPressed, "ctrl"}, {kRightReleased, "right release"}, {kDReleased, "D"}, {kEscReleased, "esc"}};
    for (const Window eWindow : {Window::Combo, Window::Apocalypse, Window::BonusPending}) {
        SCOPED_TRACE(Name(eWindow));
        MakeTurns(eWindow);
        m_pMember->SetLocation(4, 0, kAboveFloor);  // a walk that esc would undo
        m_pBattle->BuildTargeting();
        Open(eWindow);
        ASSERT_TRUE(IsOpen(eWindow));
        for (const auto& [nKey, szKey] : keys) {
            m_pBattle->OnKey(nullptr, nKey, 0, 0);
            EXPECT_EQ(m_pBattle->GetPendingState(), 0) << szKey;
            EXPECT_EQ(m_pBattle->GetCommand().Type, QXCWT_ACT) << szKey;
        }
        m_pBattle->UpdateState();
        EXPECT_EQ(m_pBattle->GetState(), QXBS_PLAYER);
        EndBattle();
    }
    // With no window open the command list opens.
    MakeTurns(Window::Combo);
    m_pBattle->OnKey(nullptr, kCtrlPressed, 0, 0);
    EXPECT_EQ(m_pBattle->GetPendingState(), QXBS_CONFIRM);
}

TEST_F(BattleCommandTest, APerfectComboRaisesTheGaugeWhichIsWrittenAfterTheAct)
{
    struct Case {
        int32_t nGauge;
        int32_t nSound;  // 579 the gauge rises, 578 it is full
    };
    for (const Case c : {Case{0, 579}, Case{kFullGauge - 1, 578}}) {
        SCOPED_TRACE(c.nGauge);
        MakeCommandBattle(2, {{0, {kCharge}}});
        TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -10, 0});
        chr.SetApocalypse(c.nGauge);
        BeginTurn(chr);
        PressAt({0, 12, 21});  // both later presses inside their perfect windows
        ASSERT_EQ(Count(569), 1);
        EXPECT_EQ(m_pBattle->GetReqApocalypseValue(), c.nGauge + 1);
        EXPECT_EQ(chr.GetApocalypse(), c.nGauge) << "written only after the act";
        m_pCmd->Sounds.clear();
        m_pBattle->AfterAction();
        EXPECT_EQ(chr.GetApocalypse(), c.nGauge + 1);
        EXPECT_EQ(m_Menu.Gauge, c.nGauge + 1);
        EXPECT_EQ(m_pCmd->Sounds, std::vector<int32_t>{c.nSound});
        EXPECT_EQ(m_pBattle->GetReqApocalypseValue(), -1);
        EndBattle();
    }
}

// The perfect combo's mark follows the third a beat later: until then neither it nor its window
// shows and it does not rise, so that it never stands on the third, which rises from the same point.
TEST_F(BattleCommandTest, APerfectCombosMarkShowsABeatAfterTheThird)
{
    MakeCommandBattle(2, {{0, {kCharge}}});
    TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
    Put(1, QXBT_ENEMY, {0, -10, 0});
    chr.GetModel()->m_nScreenX = 300;
    chr.GetModel()->m_nScreenY = 300;
    BeginTurn(chr);
    PressAt({0, 12, 21});
    const QXBtlComboPopup* pThird = m_pBattle->GetComboMark(2);
    const QXBtlComboPopup* pPerfect = m_pBattle->GetComboMark(3);
    ASSERT_NE(pThird, nullptr);
    ASSERT_NE(pPerfect, nullptr);
    const QXWindow* pThirdMark = pThird->GetMarkWindow();
    const QXWindow* pPerfectMark = pPerfect->GetMarkWindow();
    // A tick of the marks, which hang below the controller, and of their windows in the menu.
    const auto tick = [&] {
        for (QXGameObj2* p = m_pBattle->m_pChildHead; p != nullptr; p = p->m_pNext) {
            if (p->m_ID == kComboMarkKind)
                p->ProcessTree();
        }
        m_pWindowSystem->ProcessTree();
    };
    for (int t = 0; t < kComboStep; ++t) {
        EXPECT_NE(pPerfectMark->IsHidden(), 0) << "tick " << t;
        EXPECT_EQ(pPerfect->GetMover()->GetValue(), ORVVector3(0, 0, 0)) << "tick " << t;
        tick();
    }
    EXPECT_EQ(pPerfectMark->IsHidden(), 0);
    EXPECT_LT(pPerfect->GetMover()->GetValue().y, 0.0f);
    EXPECT_LE(pThirdMark->GetVisualPosition().y + pThirdMark->GetSize().sy, pPerfectMark->GetVisualPosition().y)
        << "the third stands on the perfect combo's mark";
    EndBattle();
}

TEST_F(BattleCommandTest, AFailedComboResetsANonZeroGaugeAtOnce)
{
    for (const int32_t nGauge : {2, 0}) {
        SCOPED_TRACE(nGauge);
        MakeCommandBattle(2, {{0, {kCharge}}});
        TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -10, 0});
        chr.SetApocalypse(nGauge);
        BeginTurn(chr);
        PressAt({0, 16});  // the second press misses
        EXPECT_EQ(chr.GetApocalypse(), 0) << "reset before the act";
        EXPECT_EQ(Count(580), nGauge > 0 ? 1 : 0);
        EXPECT_EQ(m_Menu.Gauge, 0);
        m_pBattle->AfterAction();
        EXPECT_EQ(chr.GetApocalypse(), 0);
        EndBattle();
    }
}

TEST_F(BattleCommandTest, APerfectCombosLinkIsTheHighestTheTPLeftAfterTheWalkPays)
{
    struct Case {
        float fWalk;  // units walked before the act key
        int32_t nKey;
    };
    // A full TP buys three steps; the walk takes one step per started tile.
    for (const Case c : {Case{0, kLink3}, Case{5, kLink2}, Case{15, kLink1}}) {
        SCOPED_TRACE(c.fWalk);
        MakeCommandBattle(2);
        TestBChr& chr = Put(0, QXBT_PARTY, {0, 0, 0});
        Put(1, QXBT_ENEMY, {0, -10, 0});
        BeginTurn(chr);
        chr.SetLocation(c.fWalk, 0, kAboveFloor);
        m_pBattle->BuildTargeting();
        ASSERT_EQ(m_pBattle->IsTargetingReady(), 1);
        PressAt({0, 12, 21});
        ASSERT_EQ(Count(569), 1);
        EXPECT_EQ(m_pBattle->GetCommand().Key, c.nKey);
        EXPECT_EQ(chr.GetTP(), 0) << "the walk and the link take the whole TP";
        EndBattle();
    }
}

// A grade-2 Apocalypse grants a bonus window when the game's generator draws at most the chance.
TEST_F(ApocalypseTest, TheBonusWindowsDrawIsTheGamesGenerators)
{
    constexpr int32_t kChance = 50;
    // Seeds whose first draw falls on either side of the chance.
    int32_t nGrantSeed = -1;
    int32_t nRefuseSeed = -1;
    for (int32_t nSeed = 1; nSeed < 1000 && (nGrantSeed == -1 || nRefuseSeed == -1); ++nSeed) {
        SeedRand(static_cast<uint32_t>(nSeed));
        (Rand() % 100 <= kChance ? nGrantSeed : nRefuseSeed) = nSeed;
    }
    ASSERT_NE(nGrantSeed, -1);
    ASSERT_NE(nRefuseSeed, -1);
    for (const bool bGrant : {true, false}) {
        SCOPED_TRACE(bGrant);
        Start(kChance);
        m_pCmd->bRealDraw = true;
        SeedRand(static_cast<uint32_t>(bGrant ? nGrantSeed : nRefuseSeed));
        PressAt({0, 5, 10, kApocalypseLimit - 1});
        EXPECT_EQ(GetRandCount(), 1u);
        EXPECT_EQ(m_pBattle->IsBonusRetry(), bGrant ? 1 : 0);
        EXPECT_EQ(m_pBattle->GetCommand().Key, bGrant ? kCharge : kApocalypse);
        EndBattle();
    }
}

}  // namespace
