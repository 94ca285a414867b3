// The marks that rise over battle characters, the status panel's health bars and the element
// reward window, over the recording renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QXAlpha/Battle/Actors/QXBChr.h"
#include "QXAlpha/Battle/Menu/QXBtlMenu.h"
#include "QXAlpha/Battle/Popups/QXBtlPopup.h"
#include "QXAlpha/Battle/Popups/QXBtlStatusPanel.h"
#include "QXAlpha/Battle/Popups/QXGetRunelInfo.h"
#include "QXAlpha/Engine/Models/QXVObs3Obj.h"
#include "QXAlpha/Engine/Objects/QXFontObj.h"
#include "QXAlpha/Engine/Objects/QXObjManager.h"
#include "QXAlpha/Engine/UI/QXWGraph.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "QXAlpha/Engine/UI/QXWNumber.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Battle/Play/BattleDealerTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

// The host holds its marks as children under these kinds. FindChild looks a mark up by kind, and
// null means that no mark of that kind is left.
constexpr int kDamageKind = 38;
constexpr int kRecoverKind = 39;
// Characters: 3 has 120 HP, 4 none at all; 7 has no bar screen.
constexpr int32_t kHundredTwenty = 3;
constexpr int32_t kNoHP = 4;

// A rule object that counts its ticks.
class TickCounter : public QXRuleObject {
public:
    using QXRuleObject::QXRuleObject;
    // The base's work comes first, then the count, so nTicks tells how many ticks of the scene
    // really reached this object.
    void Process() override
    {
        QXRuleObject::Process();
        ++nTicks;
    }
    int nTicks = 0;
};

// The texts among the children of a visual container, top to bottom.
std::vector<QXVFont2Obj*> Texts(QXGameObj2* a_pContainer)
{
    std::vector<QXVFont2Obj*> texts;
    for (QXGameObj2* p = a_pContainer->m_pChildHead; p != nullptr; p = p->m_pNext) {
        // The ID alone decides the cast, so a child with this ID has to be a font object.
        if (p->m_ID == 341)
            texts.push_back(static_cast<QXVFont2Obj*>(p));
    }
    // The order of the child list is not relied on. Callers index the result by row, so it is
    // sorted by height on the screen.
    std::sort(texts.begin(), texts.end(),
              [](QXVFont2Obj* a, QXVFont2Obj* b) { return a->GetPosition().y < b->GetPosition().y; });
    return texts;
}

// Copies the characters, so the result stays valid after the text object is deleted. The object
// must hold a string.
std::string TextOf(const QXVFont2Obj* a_pText)
{
    return a_pText->GetFontObj()->pString.get();
}

// Adds fonts, screens, a window system and a main menu to the battle, and one host standing at
// (100, 200). A mark lives in two trees: the mark itself is a child of the host, while its window
// is a child of the menu. That is why the tests look at both, the host through FindChild and the
// menu through m_nChild.
class BattlePopupTest : public BattleDealerTest {
protected:
    void SetUp() override
    {
        BattleDealerTest::SetUp();
        // Tests change the screen size through SetScreen. The saved values keep that from reaching
        // the next test.
        m_SavedInfo = g_CreateInfo;
        SetScreen(640, 480);
        WriteBattleScreens(Work());
        WriteBattleFonts(Work());
        g_pOM->InitObjSlotFont(QXKIND_FONT, 100);
        g_pOM->CreateTSlotBuffer(256, 256, 256, 32);
        g_pOM->CreateTSlotBuffer(256, 256, 128, 16);
        std::vector<datagen::Character> characters;
        // A base of 24 comes out as a maximum of 120 and a base of 0 as none. The other characters
        // keep what BattleCharacter gives them. The records must be complete before MakeBattle
        // takes them.
        for (int32_t nID : {0, 1, 2, kHundredTwenty, kNoHP, 7, 20}) {
            characters.push_back(BattleCharacter(nID));
            if (nID == kHundredTwenty)
                characters.back().nHPBase = 24;
            if (nID == kNoHP)
                characters.back().nHPBase = 0;
        }
        MakeBattle(characters);
        m_pWindowSystem = std::make_unique<QXWindowSystem>();
        g_pWindowSystem = m_pWindowSystem.get();
        m_pMenu = new QXBtlMenu(m_pBattle.get(), nullptr, m_pWindowSystem.get(), QXBM_MAIN);
        m_pBattle->SetMainWnd(m_pMenu);
        m_pHost = &AddChr(0, QXBT_PARTY, 1);
        Aim(100, 200);
    }
    void TearDown() override
    {
        // The scene first: pop-ups still alive delete their windows from the menu.
        m_pBattle.reset();
        // The windows go while the global still points at their system, and the font slots only
        // after the windows that hold texts.
        m_pWindowSystem->DeleteChildren();
        g_pWindowSystem = nullptr;
        m_pWindowSystem.reset();
        g_pOM->DestroyObjSlotFont();
        g_CreateInfo = m_SavedInfo;
        BattleDealerTest::TearDown();
    }
    static void SetScreen(int32_t a_nW, int32_t a_nH)
    {
        g_CreateInfo.m_nWidth = a_nW;
        g_CreateInfo.m_nHeight = a_nH;
    }
    // Where the host's model was drawn last.
    void Aim(int32_t a_nX, int32_t a_nY)
    {
        m_pHost->GetModel()->m_nScreenX = a_nX;
        m_pHost->GetModel()->m_nScreenY = a_nY;
    }
    // The screen a window was built from: its width.
    static int32_t ScreenOf(const QXFrame* a_pWnd) { return a_pWnd->GetSize().sx; }
    // One screen number per digit, from the highest place to the lowest.
    static std::vector<int32_t> DigitScreens(const QXWNumber* a_pNumber)
    {
        std::vector<int32_t> screens;
        for (const auto& pInfo : a_pNumber->GetItems())
            screens.push_back(ScreenOf(pInfo->pWindow));
        return screens;
    }
    // Ticks of the scene until the host has no child of the kind, at most a_nLimit; their number.
    int RunUntilGone(int a_nKind, int a_nLimit)
    {
        int n = 0;
        // Several marks can share a kind, and the loop then waits for the last of them. It returns
        // 0 if there was none to begin with. A result equal to the limit does not prove that the
        // mark is gone, so callers check FindChild again.
        while (m_pHost->FindChild(a_nKind) != nullptr && n < a_nLimit) {
            RunScene(1);
            ++n;
        }
        return n;
    }

    std::unique_ptr<QXWindowSystem> m_pWindowSystem;
    // Borrowed: the window system is its parent and deletes it. A test that deletes the windows
    // early has to clear this pointer.
    QXBtlMenu* m_pMenu = nullptr;
    TestBChr* m_pHost = nullptr;
    ORVCreateInfo m_SavedInfo{};
};

// A digit's screen is a base plus the digit, 89 for damage and 79 for recovery. So 507 as damage
// gives 89 + 5, 89 + 0 and 89 + 7, that is 94, 89, 96, and a recovery of 30 gives 82, 79. Zero is
// not an empty number but shows one digit.
TEST_F(BattlePopupTest, ANumberShowsItsDigitsFromItsKindsScreensInTheMenu)
{
    struct TCase {
        bool bDamage;
        int32_t nValue;
        std::vector<int32_t> Screens;
    };
    for (const TCase& c :
         {TCase{true, 0, {89}}, TCase{true, 507, {94, 89, 96}}, TCase{false, 30, {82, 79}}, TCase{false, 0, {79}}}) {
        if (c.bDamage)
            m_pBattle->ShowDamagePopup(m_pHost, c.nValue);
        else
            m_pBattle->ShowRecoverPopup(m_pHost, c.nValue);
        auto* pPopup = static_cast<QXBtlNumberPopup*>(m_pHost->FindChild(c.bDamage ? kDamageKind : kRecoverKind));
        ASSERT_NE(pPopup, nullptr) << c.nValue;
        EXPECT_EQ(pPopup->GetHost(), m_pHost);
        QXWNumber* pNumber = pPopup->GetNumberObj();
        ASSERT_NE(pNumber, nullptr);
        EXPECT_EQ(pNumber->m_pParent, m_pMenu);
        EXPECT_EQ(pNumber->m_ID, 49);
        EXPECT_EQ(ScreenOf(pNumber), 99);
        EXPECT_EQ(pNumber->GetNumber(), c.nValue);
        EXPECT_EQ(DigitScreens(pNumber), c.Screens) << c.nValue;
        EXPECT_EQ(pNumber->GetState(), QXWND_NORMAL);
        // Deleted before the next case, or FindChild could return this mark instead of the new
        // one.
        delete pPopup;
        EXPECT_EQ(m_pMenu->m_nChild, 0) << "the window goes with its mark";
    }
    // A negative value and a missing host are both refused by an assertion, and the text of its
    // condition tells which check stopped the call.
    EXPECT_EQ(FailedAssertion([&] { m_pBattle->ShowDamagePopup(m_pHost, -1); }), "a_nValue >= 0");
    EXPECT_EQ(FailedAssertion([&] { QXBtlDamagePopup(5, nullptr, m_pBattle.get(), nullptr, kDamageKind); }),
              "a_pHost != NULL");
}

TEST_F(BattlePopupTest, ARestHealShowsItsRecoveryOverTheCharacter)
{
    // 5 % of 500 for each of the three actions' worth of TP left.
    m_pHost->SetHP(100);
    // Each action is worth 25 HP here, so three give 75. From 100 HP this ends at 175, well below
    // the maximum of 500, so no upper limit affects the result.
    m_pHost->SetTP(30);
    EXPECT_EQ(m_pHost->RestHeal(), 75);
    auto* pPopup = static_cast<QXBtlNumberPopup*>(m_pHost->FindChild(kRecoverKind));
    ASSERT_NE(pPopup, nullptr);
    EXPECT_EQ(pPopup->GetNumberObj()->GetNumber(), 75);
    // Recovery digits start at screen 79: 7 gives 86 and 5 gives 84.
    EXPECT_EQ(DigitScreens(pPopup->GetNumberObj()), (std::vector<int32_t>{86, 84}));
}

// The host stands at y 200 and the rise is 100 pixels, so on each tick the mark must be higher
// than before but still below y 100, with x and depth unchanged. Both kinds go through the same
// loop, which leaves the damage's ticks at index 0 and the recovery's at index 1.
TEST_F(BattlePopupTest, ANumberRisesOverItsHostAndDeletesItselfAtTheTop)
{
    std::vector<int> ticks;
    for (bool bDamage : {true, false}) {
        if (bDamage)
            m_pBattle->ShowDamagePopup(m_pHost, 12);
        else
            m_pBattle->ShowRecoverPopup(m_pHost, 12);
        const int nKind = bDamage ? kDamageKind : kRecoverKind;
        QXWindow* pNumber = static_cast<QXBtlPopup*>(m_pHost->FindChild(nKind))->GetMarkWindow();
        const float fZ = pNumber->GetVisualPosition().z;
        // One below the host's own y, so that the first comparison already accepts a mark at 200.
        float fLastY = 201;
        int n = 0;
        while (m_pHost->FindChild(nKind) != nullptr && n < 100) {
            RunScene(1);
            ++n;
            // The mark deletes itself and its window within the tick, so pNumber must not be read
            // after that.
            if (m_pHost->FindChild(nKind) == nullptr)
                break;
            const ORVVector3 v = pNumber->GetVisualPosition();
            EXPECT_EQ(v.x, 100.0f);
            EXPECT_LT(v.y, fLastY) << "tick " << n;
            EXPECT_GT(v.y, 100.0f);
            EXPECT_EQ(v.z, fZ);
            fLastY = v.y;
        }
        EXPECT_EQ(m_pMenu->m_nChild, 0);
        ticks.push_back(n);
    }
    // The rate mover covers 1 / rate of the way left each tick: the damage's rate of 5 takes
    // about 20 ticks, the recovery's 10 longer.
    EXPECT_GE(ticks[0], 15);
    // At a rate of 5 a fifth of the way goes each tick: 100 pixels left become 80, then 64, and
    // after 20 ticks about 1. The bounds leave room for where exactly the mover stops.
    EXPECT_LE(ticks[0], 25);
    EXPECT_GT(ticks[1], ticks[0]);
    // A count of 100 would be the loop's own limit, not the end of the rise.
    EXPECT_LT(ticks[1], 100);
}

// Hiding affects only what is shown. The mover keeps running, so on return the mark stands where
// it would have been had it stayed visible.
TEST_F(BattlePopupTest, ANumberIsHiddenWhileItsHostIsOffScreenAndComesBackWithTheRiseSoFar)
{
    m_pBattle->ShowDamagePopup(m_pHost, 12);
    auto* pPopup = static_cast<QXBtlPopup*>(m_pHost->FindChild(kDamageKind));
    QXWNumber* pNumber = static_cast<QXBtlNumberPopup*>(pPopup)->GetNumberObj();
    RunScene(3);
    // Measured from the host's y, and negative because y grows downwards. The check below makes
    // sure there is a rise to compare with later.
    const float fRise = pNumber->GetVisualPosition().y - 200;
    ASSERT_LT(fRise, 0.0f);
    // One negative coordinate is enough to hide the mark, so each is tried alone.
    for (auto [nX, nY] : {std::pair{-1, 50}, std::pair{50, -1}}) {
        Aim(nX, nY);
        RunScene(1);
        // A hide time of -1 keeps the mark hidden until it is reset, and 0 means shown.
        EXPECT_EQ(pPopup->GetHideTime(), -1);
        EXPECT_NE(pNumber->IsHidden(), 0);
        EXPECT_NE(pNumber->GetItems().front()->pWindow->IsHidden(), 0) << "the digits too";
    }
    Aim(50, 60);
    RunScene(1);
    EXPECT_EQ(pPopup->GetHideTime(), 0);
    EXPECT_EQ(pNumber->IsHidden(), 0);
    EXPECT_EQ(pNumber->GetItems().front()->pWindow->IsHidden(), 0);
    EXPECT_EQ(pNumber->GetVisualPosition().x, 50.0f);
    // The host has moved from y 200 to 60, so the rises are compared and not the positions. Three
    // more ticks have passed since fRise was taken, two of them hidden.
    EXPECT_LT(pNumber->GetVisualPosition().y - 60, fRise) << "the rise went on meanwhile";
}

// A host near an edge of the screen: its number and its combo mark stand wholly on the screen
// through their whole rise, only as far from the host's point as the edge makes them. A mark wider
// than the screen keeps its left edge, where it starts to read, on the screen.
TEST_F(BattlePopupTest, AMarkStaysWhollyOnTheScreenWhereverItsHostStands)
{
    // The marks' widths decide what each case demands. At x 630 the number, 99 wide, has to move
    // left to 541 or less and the combo mark, 141 wide, to 499 or less. On the screen 120 wide the
    // number still fits with x up to 21, but the combo mark does not fit at all.
    const struct {
        const char* szWhere;
        int32_t nX, nY, nScreenW;
    } hosts[] = {
        {"near the top", 300, 40, 640},
        {"at the right edge", 630, 200, 640},
        {"at the bottom", 300, 478, 640},
        {"at the left edge", 0, 200, 640},
        {"near the left edge", 3, 200, 640},
        // The combo mark's screen is 141 wide, the number's 99.
        {"on a screen narrower than the combo mark", 60, 200, 120},
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.szWhere);
        SetScreen(host.nScreenW, 480);
        Aim(host.nX, host.nY);
        m_pBattle->ShowDamagePopup(m_pHost, 60);
        QXWindow* pNumber = static_cast<QXBtlPopup*>(m_pHost->FindChild(kDamageKind))->GetMarkWindow();
        auto* pCombo = new QXBtlComboPopup(2, m_pHost, m_pBattle.get(), m_pBattle->GetRemote(), 40);
        int nTicks = 0;
        // The two marks end differently: the number deletes itself, while the combo mark stays and
        // is only disabled. The loop runs until both have finished. The check comes before
        // RunScene, so the position a mark is created at is tested as well.
        for (; m_pHost->FindChild(kDamageKind) != nullptr || pCombo->GetDisableTime() == 0; ++nTicks) {
            for (const QXWindow* pMark : {pNumber, pCombo->GetMarkWindow()}) {
                // Once the number's mark has gone, its window has gone too, so it is skipped
                // before anything is read from it.
                if (pMark == pNumber && m_pHost->FindChild(kDamageKind) == nullptr)
                    continue;
                const ORVVector3 v = pMark->GetVisualPosition();
                const QXSize size = pMark->GetSize();
                const std::string strAt = "tick " + std::to_string(nTicks) + ": screen " +
                                          std::to_string(ScreenOf(pMark)) + " at (" + std::to_string(v.x) + ", " +
                                          std::to_string(v.y) + ")";
                EXPECT_TRUE(v.y >= 0 && v.y + size.sy <= 480) << strAt;
                if (size.sx <= host.nScreenW) {
                    EXPECT_TRUE(v.x >= 0 && v.x + size.sx <= host.nScreenW) << strAt;
                    // Off the edge's way it stands over the host.
                    if (host.nX + size.sx <= host.nScreenW) {
                        // The position must be exact here, so a mark that was moved without need
                        // fails. Near the left edge, 3 + 99 fits into 640 and x has to stay 3.
                        EXPECT_EQ(v.x, static_cast<float>(host.nX)) << strAt;
                    }
                } else {
                    EXPECT_EQ(v.x, 0.0f) << strAt;
                }
            }
            // Stops the test if a mark never finishes.
            ASSERT_LT(nTicks, 100);
            RunScene(1);
        }
        // It does not delete itself, and left alone it would still be on the host in the next
        // case.
        delete pCombo;
    }
}

// Marks delete themselves while the scene is walking the host's children. If such a deletion broke
// the walk, the children after it would miss that tick, which the counter would show.
TEST_F(BattlePopupTest, MarksThatDeleteThemselvesLeaveTheRestOfTheTickToTheirSiblings)
{
    // The counter is the oldest child: it is processed after the marks in every tick.
    auto* pCounter = new TickCounter(m_pBattle.get(), m_pHost, 30);
    m_pBattle->ShowDamagePopup(m_pHost, 1);
    // A second mark of the same kind, so the host has to hold and release two at once.
    m_pBattle->ShowDamagePopup(m_pHost, 2);
    new QXBtlApocalypsePopup(2, m_pHost, m_pBattle.get(), m_pHost, 41);
    m_pBattle->ShowRecoverPopup(m_pHost, 3);
    int nTicks = 0;
    // A kind that has already gone adds 0, so the sum is the number of ticks run, whichever mark
    // ends first.
    for (int nKind : {kDamageKind, 41, kRecoverKind})
        nTicks += RunUntilGone(nKind, 100);
    EXPECT_EQ(m_pHost->FindChild(kDamageKind), nullptr);
    EXPECT_EQ(m_pHost->FindChild(41), nullptr);
    EXPECT_EQ(m_pHost->FindChild(kRecoverKind), nullptr);
    EXPECT_GT(nTicks, 15);
    EXPECT_EQ(pCounter->nTicks, nTicks);
    EXPECT_EQ(m_pMenu->m_nChild, 0);
}

// Unlike the numbers, a combo mark outlives its rise: it becomes disabled, keeps its window and
// waits to be deleted from outside. Steps 0 to 3 take screens 139 to 142.
TEST_F(BattlePopupTest, AComboMarkStaysDisabledAfterItsRiseAndIdlesWhilePaused)
{
    for (auto [nStep, nScreen] : {std::pair{0, 139}, {1, 140}, {2, 141}, {3, 142}}) {
        auto* pCombo = new QXBtlComboPopup(nStep, m_pHost, m_pBattle.get(), m_pBattle->GetRemote(), 40);
        QXWindow* pMark = pCombo->GetMarkWindow();
        EXPECT_EQ(ScreenOf(pMark), nScreen);
        EXPECT_EQ(pMark->m_pParent, m_pMenu);
        EXPECT_EQ(pMark->m_ID, 46);
        // A pause of -1 lasts until it is set back to 0. Five ticks must pass without moving the
        // mark at all.
        pCombo->SetPauseTime(-1);
        RunScene(5);
        EXPECT_EQ(pCombo->GetMover()->GetValue(), ORVVector3(0, 0, 0)) << "paused";
        pCombo->SetPauseTime(0);
        int n = 0;
        while (pCombo->GetDisableTime() == 0 && n < 100) {
            RunScene(1);
            ++n;
        }
        EXPECT_EQ(pCombo->GetDisableTime(), -1);
        EXPECT_EQ(pMark->GetState(), QXWND_DISABLED);
        // The mover ends exactly on its target, with no remainder left from the shrinking steps.
        EXPECT_EQ(pCombo->GetMover()->GetValue(), ORVVector3(0, -100, 0));
        // A rate of 8 takes longer than one of 4.
        EXPECT_EQ(n > 18, nStep == 3) << n;
        // Further ticks after the end must neither delete the mark nor replace its window.
        RunScene(3);
        EXPECT_EQ(pCombo->GetMarkWindow(), pMark) << "the controller deletes it";
        delete pCombo;
    }
    EXPECT_EQ(m_pMenu->m_nChild, 0);
    // The values just outside 0 to 3. The condition reads "0", so the assertion reached is one
    // that fails unconditionally.
    for (int32_t nStep : {-1, 4})
        EXPECT_EQ(FailedAssertion([&] { QXBtlComboPopup(nStep, m_pHost, m_pBattle.get(), nullptr, 40); }), "0");
}

// Steps 0 to 3 take screen 262 + step, and steps 4 and 5 take 263 + step, which gives 267 and 268.
// A mark of this kind removes itself and its window, so nothing is deleted here by hand.
TEST_F(BattlePopupTest, AnApocalypseMarkSkipsScreen266AndDeletesItselfAfterItsRise)
{
    for (auto [nStep, nScreen] : {std::pair{0, 262}, {1, 263}, {2, 264}, {3, 265}, {4, 267}, {5, 268}}) {
        auto* pMark = new QXBtlApocalypsePopup(nStep, m_pHost, m_pBattle.get(), m_pHost, 41);
        EXPECT_EQ(ScreenOf(pMark->GetMarkWindow()), nScreen);
        EXPECT_EQ(pMark->GetMarkWindow()->m_pParent, m_pMenu);
        RunUntilGone(41, 100);
        EXPECT_EQ(m_pHost->FindChild(41), nullptr) << nStep;
        EXPECT_EQ(m_pMenu->m_nChild, 0);
    }
    // The values just outside 0 to 5.
    for (int32_t nStep : {-1, 6})
        EXPECT_EQ(FailedAssertion([&] { QXBtlApocalypsePopup(nStep, m_pHost, m_pBattle.get(), nullptr, 41); }), "0");
}

// The window can be destroyed before the mark that uses it. The mark then has to report null
// instead of its old pointer, so that its own deletion does not delete the window a second time.
TEST_F(BattlePopupTest, AMarkWhoseMenuWentFirstLeavesItsWindowAlone)
{
    m_pBattle->ShowDamagePopup(m_pHost, 7);
    auto* pPopup = static_cast<QXBtlPopup*>(m_pHost->FindChild(kDamageKind));
    m_pWindowSystem->DeleteChildren();
    // The menu was a child of the window system and has just been deleted with it.
    m_pMenu = nullptr;
    EXPECT_EQ(pPopup->GetMarkWindow(), nullptr);
    delete pPopup;
}

class BattlePanelTest : public BattlePopupTest {
protected:
    // The panel is a child of the menu and is deleted with it, so the tests never delete it
    // themselves.
    QXBtlStatusPanel* MakePanel() { return new QXBtlStatusPanel(216, 0, 0, m_pMenu, m_pMenu, 42); }
};

// The first argument of AddEntry is the bar's kind: 1 is the acting character's bar with the HP
// text, 0 a bar alone. The kinds are mixed here to show that the spacing of 116 pixels does not
// depend on them.
TEST_F(BattlePanelTest, EachPartyCharacterGetsABarAndOnlyTheActingOneItsHP)
{
    TestBChr& second = AddChr(kHundredTwenty, QXBT_PARTY, 2);
    TestBChr& third = AddChr(2, QXBT_GUEST, 3);
    second.SetHP(37);
    QXBtlStatusPanel* pPanel = MakePanel();
    pPanel->AddEntry(0, m_pHost);
    pPanel->AddEntry(1, &second);
    pPanel->AddEntry(0, &third);
    ASSERT_EQ(pPanel->GetEntryCount(), 3);
    const int32_t nScreens[] = {177, 217, 181};
    const QXBChr* pChars[] = {m_pHost, &second, &third};
    for (int32_t i = 0; i < 3; ++i) {
        const QXBtlStatusPanel::Entry& entry = pPanel->GetEntry(i);
        EXPECT_EQ(entry.nKind, i == 1 ? 1 : 0);
        EXPECT_EQ(entry.pChr, pChars[i]);
        EXPECT_EQ(entry.pWin->m_pParent, pPanel);
        EXPECT_EQ(entry.pWin->m_ID, 48);
        EXPECT_EQ(ScreenOf(entry.pWin), nScreens[i]);
        EXPECT_EQ(entry.pWin->GetVisualPosition().x, 116.0f * static_cast<float>(i));
        EXPECT_EQ(entry.pWin->GetVisualPosition().y, 0.0f);
        EXPECT_EQ(Texts(entry.pWin->GetVObject()).size(), i == 1 ? 1u : 0u) << i;
    }
    // 37 of 120: a bar of 30 out of 100 and the text "%4d / %4d".
    const QXWGraph* pBar = pPanel->GetEntry(1).pWin;
    // 37 * 100 / 120 is 30.8, cut down to 30. Only the width follows the HP, while the height
    // stays at 100.
    EXPECT_EQ(pBar->GetFillX(), 30);
    EXPECT_EQ(pBar->GetFillY(), 100);
    const std::vector<QXVFont2Obj*> texts = Texts(pBar->GetVObject());
    ASSERT_EQ(texts.size(), 1u);
    // Both numbers are padded to four places, which puts two spaces before 37 and, after the slash
    // and its own space, one more before 120.
    EXPECT_EQ(TextOf(texts[0]), "  37 /  120");
    EXPECT_EQ(texts[0]->GetPosition(), ORVVector3(28, 20, 0));
    EXPECT_EQ(pPanel->GetEntry(0).pWin->GetFillX(), 100);

    // Clearing removes the bars' windows from the panel as well as the entries.
    pPanel->Clear();
    EXPECT_EQ(pPanel->GetEntryCount(), 0);
    EXPECT_EQ(pPanel->m_nChild, 0);
    EXPECT_EQ(FailedAssertion([&] { pPanel->AddEntry(0, nullptr); }), "a_pChr != NULL");
}

// The screen is 120 pixels higher than 480, and the bars move down by that much to stay at the
// bottom left. The same character is added under both kinds, to show that ID and kind together
// choose the screen.
TEST_F(BattlePanelTest, BarsFollowTheCharacterIdAndTheScreensBottomLeft)
{
    SetScreen(800, 600);
    QXBtlStatusPanel* pPanel = MakePanel();
    TestBChr& guest = AddChr(20, QXBT_PARTY, 2);
    TestBChr& stranger = AddChr(7, QXBT_PARTY, 3);
    TestBChr& empty = AddChr(kNoHP, QXBT_PARTY, 4);
    pPanel->AddEntry(1, &guest);
    pPanel->AddEntry(0, &stranger);
    pPanel->AddEntry(0, &guest);
    pPanel->AddEntry(0, &empty);
    ASSERT_EQ(pPanel->GetEntryCount(), 3) << "no bar for character 7";
    EXPECT_EQ(ScreenOf(pPanel->GetEntry(0).pWin), 223);
    EXPECT_EQ(ScreenOf(pPanel->GetEntry(1).pWin), 185);
    EXPECT_EQ(ScreenOf(pPanel->GetEntry(2).pWin), 182);
    // An x of 116 is the second place: the refused character left no gap between the bars.
    EXPECT_EQ(pPanel->GetEntry(1).pWin->GetVisualPosition(), ORVVector3(116, 120, 0));
    // With a maximum of 0 there is no share to work out, and the fill has to be 0 whatever the
    // current HP.
    EXPECT_EQ(pPanel->GetEntry(2).pWin->GetFillX(), 0) << "no maximum, an empty bar";
    EXPECT_EQ(TextOf(Texts(pPanel->GetEntry(0).pWin->GetVObject()).at(0)), " 500 /  500");
}

TEST_F(BattlePanelTest, TheRewardWindowShowsSevenRightAlignedNumbers24PixelsApart)
{
    SetScreen(800, 600);
    // Most values are zero on purpose: a zero keeps its row and is shown as a number.
    const int32_t values[7] = {0, 5, 0, 0, 12, 0, 3};
    auto* pInfo = new QXGetRunelInfo(values, m_pMenu, m_pMenu, 47);
    EXPECT_EQ(ScreenOf(pInfo), 245);
    // The bottom-left offset (0, 120) plus the top-right one (160, 0).
    EXPECT_EQ(pInfo->GetVisualPosition(), ORVVector3(160, 120, 0));
    const std::vector<QXVFont2Obj*> texts = Texts(pInfo->GetVObject());
    // Stops the test before the loop indexes rows that are not there.
    ASSERT_EQ(texts.size(), 7u);
    const char* const want[] = {"   0", "   5", "   0", "   0", "  12", "   0", "   3"};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(TextOf(texts[i]), want[i]);
        // The rows run from y 62 to 62 + 24 * 6 = 206. All share one x, and the padding to four
        // places is what lines the numbers up on the right.
        EXPECT_EQ(texts[i]->GetPosition(), ORVVector3(128, 62 + 24 * static_cast<float>(i), pInfo->GetDepth(-1)));
    }
    // The last number is the bottom row, the seventh value.
    EXPECT_EQ(pInfo->GetLastNumber(), texts[6]);
}

}  // namespace
