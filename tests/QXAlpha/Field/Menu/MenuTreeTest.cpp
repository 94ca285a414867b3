// The field menu's window tree: which windows Init makes from which screens, where they stand and
// what mouse region they hear on two screen sizes, and which are open, enabled and focused in each
// menu mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWListItem.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"

namespace {

using MenuTreeTest = FieldMenuTest;

// The list runs from the newest child to the oldest, so the order a test expects also fixes the
// order in which Init makes the windows: 67 first, 119 last.
std::vector<int> ChildTypes(const QXGameObj2* a_pParent)
{
    std::vector<int> types;
    for (const QXGameObj2* pChild = a_pParent->m_pChildHead; pChild != nullptr; pChild = pChild->m_pNext)
        types.push_back(pChild->m_ID);
    return types;
}

std::pair<int, int> Size(const QXFrame* a_pFrame)
{
    return {a_pFrame->GetSize().sx, a_pFrame->GetSize().sy};
}

std::pair<int, int> Position(const QXFrame* a_pFrame)
{
    const ORVVector3 position = a_pFrame->GetVisualPosition();
    return {static_cast<int>(position.x), static_cast<int>(position.y)};
}

// The tab list is looked up by id under the status screen. The result is null if it is not there,
// and States uses it unchecked, so Init must have run first.
QXWList* StatusTabs(const QXFldMenu* a_pMenu)
{
    return dynamic_cast<QXWList*>(a_pMenu->m_pStatusMenu->FindChild(QXFM_STATUS_TABS));
}

TEST_F(MenuTreeTest, InitBuildsEveryScreenOfTheMenuUnderIt)
{
    MenuFldDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    EXPECT_EQ(dealer.GetMainWnd(), pMenu);
    EXPECT_EQ(pMenu->m_ID, QXFM_MAIN);
    EXPECT_EQ(pMenu->m_pParent, WindowSystem());
    EXPECT_EQ(pMenu->GetOwner(), &dealer);
    // Newest first.
    EXPECT_EQ(ChildTypes(pMenu), (std::vector<int>{119, 69, 108, 93, 78, 72, 68, 67}));

    struct TCase {
        const char* pName;
        QXFrame* pWindow;
        int nType;
        int nScreen;  // -1: none
    };
    const TCase cases[] = {
        {"none", pMenu->m_pNoneMenu, 67, -1},     {"adventure", pMenu->m_pAdventureMenu, 68, 57},
        {"system", pMenu->m_pSystemMenu, 72, 16}, {"save", pMenu->m_pSaveMenu, 78, 112},
        {"load", pMenu->m_pLoadMenu, 93, 109},    {"sound", pMenu->m_pSoundMenu, 108, 130},
        {"event", pMenu->m_pEventMenu, 69, 55},   {"status", pMenu->m_pStatusMenu, 119, 57},
        {"tabs", StatusTabs(pMenu), 120, 16},
    };
    for (const TCase& c : cases) {
        ASSERT_NE(c.pWindow, nullptr) << c.pName;
        EXPECT_EQ(c.pWindow->m_ID, c.nType) << c.pName;
        EXPECT_EQ(Size(c.pWindow), c.nScreen == -1 ? std::make_pair(0, 0) : ScreenSize(c.nScreen)) << c.pName;
        // The cast proves the class before the owner is read. The owner need not be the parent:
        // the tab list sits under the status screen, yet its owner is the menu.
        auto* pWindow = dynamic_cast<QXWindow*>(c.pWindow);
        ASSERT_NE(pWindow, nullptr) << c.pName;
        EXPECT_EQ(pWindow->GetOwner(), pMenu) << c.pName;
    }
    EXPECT_EQ(pMenu->m_pChoiceMenu, nullptr);
    EXPECT_EQ(pMenu->m_pConfirmBox, nullptr);
    EXPECT_EQ(pMenu->m_pYesNoBox, nullptr);
    EXPECT_EQ(pMenu->m_nStatusTab, 121);
    EXPECT_EQ(pMenu->m_nStatusMember, 0);

    // The system menu's five entries: keys 73 to 77 from screens 121, 123, ... with the hover
    // screens 120, 122, ...
    ASSERT_EQ(pMenu->m_pSystemMenu->GetCount(), 5);
    // For i = 2 this is key 75 with the size of screen 125. The entries are closed because Init
    // ends in mode 0, where the system menu is not open.
    for (int i = 0; i < 5; ++i) {
        QXWListItem* pItem = pMenu->m_pSystemMenu->GetItems()[static_cast<size_t>(i)]->pWindow;
        EXPECT_EQ(pItem->m_ID, 73 + i);
        EXPECT_EQ(Size(pItem), ScreenSize(121 + 2 * i));
        EXPECT_EQ(pItem->IsOpen(), 0) << "entry " << i;
    }

    // The hidden talk box: under the input sink, never shown, silent.
    ASSERT_EQ(ChildTypes(pMenu->m_pNoneMenu), (std::vector<int>{61}));
    auto* pTalk = dynamic_cast<QXTalkBox*>(pMenu->m_pNoneMenu->m_pChildHead);
    ASSERT_NE(pTalk, nullptr);
    EXPECT_TRUE(pTalk->IsHidden());
    EXPECT_EQ(Size(pTalk), ScreenSize(55));

    EXPECT_EQ(pMenu->GetMenuMode(), 0);
    EXPECT_EQ(pMenu->m_pNoneMenu->GetState(), QXWND_FOCUSED);
}

TEST_F(MenuTreeTest, ScreensStandAndHearTheMouseByTheScreenSize)
{
    struct TCase {
        int nW, nH;
        std::pair<int, int> System, File, Sound, Status;
    };
    // The system menu keeps its distance from the right and bottom edges: 640 - 197 = 443 and 480
    // - 195 = 285, then 800 - 197 = 603 and 600 - 195 = 405. The others in this table move by half
    // of what the screen gains, 160 / 2 = 80 across and 120 / 2 = 60 down, so File goes from (195,
    // 37) to (275, 97).
    const TCase cases[] = {
        {640, 480, {443, 285}, {195, 37}, {195, 140}, {0, 30}},
        {800, 600, {603, 405}, {275, 97}, {275, 200}, {80, 90}},
    };
    for (const TCase& c : cases) {
        SetScreen(c.nW, c.nH);
        MenuFldDealer dealer;
        QXFldMenu* pMenu = dealer.MakeMenu();
        WindowSystem()->TransformTree();
        const std::string strAt = std::to_string(c.nW) + " x " + std::to_string(c.nH);
        EXPECT_EQ(Position(pMenu->m_pSystemMenu), c.System) << strAt;
        EXPECT_EQ(Position(pMenu->m_pSaveMenu), c.File) << strAt;
        EXPECT_EQ(Position(pMenu->m_pLoadMenu), c.File) << strAt;
        EXPECT_EQ(Position(pMenu->m_pSoundMenu), c.Sound) << strAt;
        EXPECT_EQ(Position(pMenu->m_pStatusMenu), c.Status) << strAt;
        // The tabs' position is the same on both sizes, although the status screen above them in
        // the tree moves by (80, 60).
        EXPECT_EQ(Position(StatusTabs(pMenu)), std::make_pair(510, 130)) << strAt;
        EXPECT_EQ(Position(pMenu->m_pAdventureMenu), std::make_pair(0, 0)) << strAt;

        // Each hears the whole screen, corner to corner, through its one region.
        for (QXFrame* pWindow :
             {static_cast<QXFrame*>(pMenu->m_pAdventureMenu), static_cast<QXFrame*>(pMenu->m_pSystemMenu),
              static_cast<QXFrame*>(pMenu->m_pSaveMenu), static_cast<QXFrame*>(pMenu->m_pLoadMenu),
              static_cast<QXFrame*>(pMenu->m_pSoundMenu), static_cast<QXFrame*>(pMenu->m_pStatusMenu)}) {
            EXPECT_EQ(pWindow->GetRegions().size(), 1u) << strAt << " type " << pWindow->m_ID;
            EXPECT_TRUE(pWindow->IsInRegion(0, 0)) << strAt << " type " << pWindow->m_ID;
            EXPECT_TRUE(pWindow->IsInRegion(c.nW - 1, c.nH - 1)) << strAt << " type " << pWindow->m_ID;
        }
        const QXRect& adventure = pMenu->m_pAdventureMenu->GetRegions()[0];
        EXPECT_EQ((std::vector<int>{adventure.left, adventure.top, adventure.right, adventure.bottom}),
                  (std::vector<int>{0, 0, c.nW, c.nH}));
        // Left and top are the window's own position negated, 197 - 640 = -443 for a window at
        // 443, while right and bottom stay the full screen size. A change to the position
        // therefore needs the matching change to the region.
        const QXRect& system = pMenu->m_pSystemMenu->GetRegions()[0];
        EXPECT_EQ((std::vector<int>{system.left, system.top, system.right, system.bottom}),
                  (std::vector<int>{197 - c.nW, 195 - c.nH, c.nW, c.nH}));
        const QXRect& save = pMenu->m_pSaveMenu->GetRegions()[0];
        EXPECT_EQ((std::vector<int>{save.left, save.top, save.right, save.bottom}),
                  (std::vector<int>{-c.File.first, -c.File.second, c.nW, c.nH}));

        // The save, load and sound screens stand two levels in front of the menu's own depth.
        for (QXFrame* pWindow : {static_cast<QXFrame*>(pMenu->m_pSaveMenu), static_cast<QXFrame*>(pMenu->m_pLoadMenu),
                                 static_cast<QXFrame*>(pMenu->m_pSoundMenu)})
            EXPECT_FLOAT_EQ(pWindow->GetVisualPosition().z, pWindow->GetDepthAt(-2, 0)) << pWindow->m_ID;
        // Guards the check above: if level -2 and level 0 had the same depth, a screen left at the
        // menu's own depth would pass it.
        EXPECT_NE(pMenu->m_pSaveMenu->GetDepthAt(-2, 0), pMenu->m_pSaveMenu->GetDepthAt(0, 0));
        // Removes this size's menu while its dealer is still alive, and leaves no second menu
        // under the window system for the next size.
        WindowSystem()->DeleteChildren();
    }
}

// A menu that records what SetMenuMode(7) asks of the status screen.
class StatusRecordingMenu : public QXFldMenu {
public:
    using QXFldMenu::QXFldMenu;
    int32_t OnStatusMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        Calls.push_back({a_pFrom, a_nCode, a_nA, a_nB});
        return 0;
    }
    struct Call {
        QXGameObj2* pFrom;
        int32_t nCode, nA, nB;
    };
    std::vector<Call> Calls;
};

// One letter per window: F focused, N normal (enabled), D disabled; then o/c for open or closed
// where the mode opens or closes it.
std::string States(const QXFldMenu* a_pMenu)
{
    auto letter = [](const QXWindow* a_pWindow) {
        switch (a_pWindow->GetState()) {
        case QXWND_FOCUSED:
            return 'F';
        case QXWND_NORMAL:
            return 'N';
        case QXWND_DISABLED:
            return 'D';
        default:
            return '?';
        }
    };
    // As an example, "ND No DDD Dc N" is mode 3: the input sink enabled, adventure disabled, the
    // system menu enabled and open, save, load and sound disabled, status disabled, event enabled.
    // The o or c after the status letter tells of its tab list, not of the screen itself.
    std::string str;
    str += letter(a_pMenu->m_pNoneMenu);
    str += letter(a_pMenu->m_pAdventureMenu);
    str += ' ';
    str += letter(a_pMenu->m_pSystemMenu);
    str += a_pMenu->m_pSystemMenu->IsOpen() != 0 ? 'o' : 'c';
    str += ' ';
    str += letter(a_pMenu->m_pSaveMenu);
    str += letter(a_pMenu->m_pLoadMenu);
    str += letter(a_pMenu->m_pSoundMenu);
    str += ' ';
    str += letter(a_pMenu->m_pStatusMenu);
    str += StatusTabs(a_pMenu)->IsOpen() != 0 ? 'o' : 'c';
    str += ' ';
    str += letter(a_pMenu->m_pEventMenu);
    return str;
}

TEST_F(MenuTreeTest, EachModeOpensEnablesAndFocusesItsWindows)
{
    // From the system menu (mode 3, reached from play) into each mode; then from the status
    // screen (mode 7, reached through the system menu) into each, which shows what a mode leaves
    // alone.
    struct TCase {
        int32_t nMode;
        const char* pFromSystem;
        // Entered from mode 7, modes 2 to 6 leave the status screen enabled with its tabs open,
        // shown as No; only modes 0 and 1 put it away, shown as Dc. Code that leaves the status
        // screen cannot count on the others to close it.
        const char* pFromStatus;
    };
    // none+adventure, system, save+load+sound, status+tabs, event
    const TCase cases[] = {
        {0, "FD Dc DDD Dc N", "FD Dc DDD Dc N"}, {1, "NF Dc DDD Dc N", "NF Dc DDD Dc N"},
        {2, "ND Dc DDD Dc N", "ND Dc DDD No N"}, {3, "ND No DDD Dc N", "ND No DDD No N"},
        {4, "ND Dc NDD Dc N", "ND Dc NDD No N"}, {5, "ND Dc DND Dc N", "ND Dc DND No N"},
        {6, "ND Dc DDN Dc N", "ND Dc DDN No N"}, {7, "ND Dc DDD No N", "ND Dc DDD No N"},
    };
    for (const TCase& c : cases) {
        for (int32_t nFrom : {3, 7}) {
            MenuFldDealer dealer;
            auto* pMenu = new StatusRecordingMenu(&dealer, WindowSystem(), QXFM_MAIN);
            pMenu->Init();
            pMenu->SetMenuMode(1);
            pMenu->SetMenuMode(3);
            pMenu->SetMenuMode(nFrom);
            // Arriving in mode 7 has already called the status handler once, so the list is
            // emptied to count the tested change alone.
            pMenu->Calls.clear();
            pMenu->SetMenuMode(c.nMode);
            EXPECT_EQ(States(pMenu), nFrom == 3 ? c.pFromSystem : c.pFromStatus)
                << "mode " << c.nMode << " from " << nFrom;
            EXPECT_EQ(pMenu->GetMenuMode(), c.nMode);
            // Only the status screen's mode draws its current tab, every time it is set.
            ASSERT_EQ(pMenu->Calls.size(), c.nMode == 7 ? 1u : 0u) << "mode " << c.nMode << " from " << nFrom;
            if (c.nMode == 7) {
                // The menu calls its own status handler with no sender, so that handler must
                // accept a null pFrom. Code 71 comes with 121, the tab Init chose, as its first
                // value.
                EXPECT_EQ(pMenu->Calls[0].pFrom, nullptr);
                EXPECT_EQ(pMenu->Calls[0].nCode, 71);
                EXPECT_EQ(pMenu->Calls[0].nA, 121);
            }
            delete pMenu;
        }
    }
}

TEST_F(MenuTreeTest, AnUnknownModeIsStoredAndChangesNoWindow)
{
    MenuFldDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    pMenu->SetMenuMode(1);
    const std::string strBefore = States(pMenu);
    // The number is stored although no window answers to it, so GetMenuMode can return a value
    // outside the eight modes tested above.
    pMenu->SetMenuMode(9);
    EXPECT_EQ(pMenu->GetMenuMode(), 9);
    EXPECT_EQ(States(pMenu), strBefore);
    pMenu->SetMenuMode(3);
    pMenu->SetMenuMode(9);
    EXPECT_EQ(States(pMenu), "ND No DDD Dc N");
    // An unknown mode in between does not block the next known one: mode 1 still closes the system
    // menu and gives the adventure window the focus.
    pMenu->SetMenuMode(1);
    EXPECT_EQ(States(pMenu), "NF Dc DDD Dc N");
}

TEST_F(MenuTreeTest, TheEventModeLeavesNoMenuWindowFocused)
{
    // An event-only field goes from the set-up's mode 0 straight to the event mode.
    MenuFldDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    // Fatal, because the test means nothing unless m_pNoneMenu holds the focus to begin with.
    ASSERT_EQ(pMenu->m_pNoneMenu->GetState(), QXWND_FOCUSED);
    pMenu->SetMenuMode(2);
    EXPECT_EQ(States(pMenu), "ND Dc DDD Dc N");
    // The letter N already says the window is not focused; the focus list is checked as well,
    // since a window left on it would disagree with its state.
    EXPECT_EQ(WindowSystem()->m_FocusList.Find(pMenu->m_pNoneMenu), nullptr);
    // Keys go nowhere in the menu.
    EXPECT_EQ(pMenu->DispatchKeys(), 0);
}

}  // namespace
