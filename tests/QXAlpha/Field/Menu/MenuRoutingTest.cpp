// The field menu's messages: routing by the sender's type id, the adventure window's codes handed
// on to the dealer, the system menu's entries and its way back to play, and the quit to the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "QXAlpha/Field/Play/QXFieldParam.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"

namespace {

// A menu whose handlers record which of them a message reached.
class RoutingMenu : public QXFldMenu {
public:
    using QXFldMenu::QXFldMenu;
    // None of the overrides calls the base handler, so a message that gets through leaves one
    // entry in Calls and the menu's own reaction to it does not happen.
    int32_t OnAdventureMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("adventure", a_pFrom, a_nCode, a_nA, a_nB);
    }
    int32_t OnSystemMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("system", a_pFrom, a_nCode, a_nA, a_nB);
    }
    int32_t OnEventMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("event", a_pFrom, a_nCode, a_nA, a_nB);
    }
    int32_t OnSaveMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("save", a_pFrom, a_nCode, a_nA, a_nB);
    }
    int32_t OnLoadMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("load", a_pFrom, a_nCode, a_nA, a_nB);
    }
    int32_t OnSoundMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("sound", a_pFrom, a_nCode, a_nA, a_nB);
    }
    int32_t OnStatusMenu(QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB) override
    {
        return Record("status", a_pFrom, a_nCode, a_nA, a_nB);
    }

    // pFrom is kept only to be compared by address: the routing test's sender is a local that is
    // gone after its loop pass, so an entry must not be dereferenced later.
    struct Call {
        std::string strHandler;
        QXGameObj2* pFrom;
        int32_t nCode, nA, nB;
    };
    std::vector<Call> Calls;

private:
    int32_t Record(const char* a_pHandler, QXGameObj2* a_pFrom, int32_t a_nCode, int32_t a_nA, int32_t a_nB)
    {
        Calls.push_back({a_pHandler, a_pFrom, a_nCode, a_nA, a_nB});
        return 0;
    }
};

// A dealer that records what its menu window sends it.
class RecordingDealer : public MenuFldDealer {
public:
    // The dealer's own handling does not run here. The arguments are narrowed to int, which is
    // enough for the small values these tests send.
    int OnReceive(QXGameObj2* a_pFrom, int a_nCode, QXMsgArg a_nA, QXMsgArg a_nB) override
    {
        Codes.push_back({a_pFrom, a_nCode, static_cast<int>(a_nA), static_cast<int>(a_nB)});
        return 0;
    }
    struct Code {
        QXGameObj2* pFrom;
        int nCode, nA, nB;
    };
    std::vector<Code> Codes;
};

class MenuRoutingTest : public FieldMenuTest {
protected:
    void SetUp() override
    {
        FieldMenuTest::SetUp();
        MakeDataManager(TestCharacters());
    }
    // g_JobManager is global and outlives the test. A job left pending would show up in HasNextJob
    // of a later test, so it is taken out here before the base fixture is torn down.
    void TearDown() override
    {
        int32_t nJob = 0, nNumber = 0;
        void* pParam = nullptr;
        g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
        FieldMenuTest::TearDown();
    }
};

TEST_F(MenuRoutingTest, MessagesGoToTheHandlerOfTheirSendersType)
{
    struct TCase {
        std::vector<int> Senders;
        const char* pHandler;  // null: dropped
    };
    // The dropped ids include direct neighbours of accepted ones, such as 77 beside 78, 112 beside
    // 111 and 154 beside 155, so a range check that is one too wide fails.
    const TCase cases[] = {
        {{68}, "adventure"},
        {{69}, "event"},
        {{72}, "system"},
        {{78, 85, 92}, "save"},
        {{93, 100, 107}, "load"},
        {{108, 109, 111}, "sound"},
        {{119, 120, 134, 155, 158, 164, 170, 185, 198, 201, 209, 212, 213, 221, 234}, "status"},
        {{64,  65,  66,  67,  70,  71,  73,  77,  112, 118, 135, 154,
          159, 163, 171, 184, 199, 200, 210, 211, 214, 220, 235, 300},
         nullptr},
    };
    MenuFldDealer dealer;
    auto* pMenu = new RoutingMenu(&dealer, WindowSystem(), QXFM_MAIN);
    pMenu->Init();
    for (const TCase& c : cases) {
        for (int nSender : c.Senders) {
            // A bare object with no parent and only a type id is enough, because the route depends
            // on that id and not on the object being one of the menu's windows. 59, 7 and 8 differ
            // so that swapped arguments would be noticed.
            QXGameObj2 sender(nullptr, nSender);
            pMenu->Calls.clear();
            // The result is 0 for handled and dropped messages alike, so only Calls tells them
            // apart.
            EXPECT_EQ(pMenu->OnReceive(&sender, 59, 7, 8), 0) << "sender " << nSender;
            if (c.pHandler == nullptr) {
                EXPECT_TRUE(pMenu->Calls.empty()) << "sender " << nSender;
                continue;
            }
            ASSERT_EQ(pMenu->Calls.size(), 1u) << "sender " << nSender;
            EXPECT_EQ(pMenu->Calls[0].strHandler, c.pHandler) << "sender " << nSender;
            EXPECT_EQ(pMenu->Calls[0].pFrom, &sender);
            EXPECT_EQ(pMenu->Calls[0].nCode, 59);
            EXPECT_EQ(pMenu->Calls[0].nA, 7);
            EXPECT_EQ(pMenu->Calls[0].nB, 8);
        }
    }
}

TEST_F(MenuRoutingTest, TheYesAndNoButtonsReachTheEventsBoxOnlyWhileThereIsOne)
{
    for (int32_t nScreen : {115, 116, 117, 118, 119})
        WriteScreen(nScreen, 40, 20);
    MenuFldDealer dealer;
    auto* pMenu = new RoutingMenu(&dealer, WindowSystem(), QXFM_MAIN);
    pMenu->Init();
    // The box is given the menu, but m_pYesNoBox stays null until the test sets it below, which is
    // the state the first message meets.
    auto* pBox = new QXWYesNoBox(115, 0, 0, pMenu, pMenu, 250);
    // Without the event's box the buttons' messages go nowhere.
    EXPECT_EQ(pMenu->OnReceive(pBox->GetYesButton(), 60, 0, 0), 0);
    EXPECT_FALSE(pBox->IsAnswered());
    EXPECT_TRUE(pMenu->Calls.empty());

    pMenu->m_pYesNoBox = pBox;
    // Both buttons send the same code 60, so the answer comes from which button is the sender: no
    // gives 0, yes gives 1.
    EXPECT_EQ(pMenu->OnReceive(pBox->GetNoButton(), 60, 0, 0), 0);
    EXPECT_TRUE(pBox->IsAnswered());
    EXPECT_EQ(pBox->GetAnswer(), 0);
    // An answered box still takes messages: the later yes replaces the earlier 0 with 1.
    EXPECT_EQ(pMenu->OnReceive(pBox->GetYesButton(), 60, 0, 0), 0);
    EXPECT_EQ(pBox->GetAnswer(), 1);
    EXPECT_TRUE(pMenu->Calls.empty());
}

// The left button's up code among them: it ends steering whose release another window took.
TEST_F(MenuRoutingTest, TheAdventureWindowHandsOnItsWalkingCodesAlone)
{
    // The loop sends 81 codes, 0 to 80; these 16 must come through and the other 65 must not, so a
    // code added to or lost from the walking set within that range fails.
    const std::vector<int> walking = {1, 5, 9, 12, 13, 16, 17, 21, 27, 57, 58, 59, 60, 61, 64, 66};
    RecordingDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    for (int nCode = 0; nCode <= 80; ++nCode) {
        dealer.Codes.clear();
        EXPECT_EQ(pMenu->OnReceive(pMenu->m_pAdventureMenu, nCode, 5, 6), 0);
        const bool bWalking = std::find(walking.begin(), walking.end(), nCode) != walking.end();
        ASSERT_EQ(dealer.Codes.size(), bWalking ? 1u : 0u) << "code " << nCode;
        if (bWalking) {
            // The menu itself is the sender the dealer listens to; the values do not travel.
            EXPECT_EQ(dealer.Codes[0].pFrom, pMenu);
            EXPECT_EQ(dealer.Codes[0].nCode, nCode);
            EXPECT_EQ(dealer.Codes[0].nA, 0);
            EXPECT_EQ(dealer.Codes[0].nB, 0);
        }
    }
}

TEST_F(MenuRoutingTest, TheSystemMenusEntriesOpenTheirScreensAndItsCancelReturnsToPlay)
{
    struct TCase {
        int nCode;
        int nKey;
        int32_t nMenuMode;
    };
    // Code 71 picks by key: 73 leads to mode 7, 74 to 4, 75 to 5 and 76 to 6, while keys 72 and
    // 78, just outside the entries, leave mode 3. With code 60 the same key 73 does nothing. Key
    // 77 is absent because it quits, which would break the checks on the dealer's mode and the
    // pending job.
    const TCase cases[] = {
        {64, 0, 1},  {72, 0, 1},  {71, 73, 7}, {71, 74, 4}, {71, 75, 5}, {71, 76, 6},
        {71, 78, 3}, {71, 72, 3}, {60, 73, 3}, {59, 0, 3},  {62, 0, 3},  {66, 0, 3},
    };
    for (const TCase& c : cases) {
        MenuFldDealer dealer;
        QXFldMenu* pMenu = dealer.MakeMenu();
        dealer.SetMode(5);
        // The menu goes through play to the system menu, so a final mode of 3 means the message
        // changed nothing and 1 means it went back.
        pMenu->SetMenuMode(1);
        pMenu->SetMenuMode(3);
        EXPECT_EQ(pMenu->OnReceive(pMenu->m_pSystemMenu, c.nCode, c.nKey, 0), 0);
        EXPECT_EQ(pMenu->GetMenuMode(), c.nMenuMode) << "code " << c.nCode << " key " << c.nKey;
        EXPECT_EQ(dealer.GetMode(), 5) << "code " << c.nCode << " key " << c.nKey;
        EXPECT_FALSE(g_JobManager.HasNextJob()) << "code " << c.nCode << " key " << c.nKey;
        // Each case has its own dealer and menu; the menu is deleted first, while its owner, the
        // dealer, is still alive.
        delete pMenu;
    }
}

TEST_F(MenuRoutingTest, TheStatusEntryShowsTheStatusScreenOnItsCurrentTab)
{
    MenuFldDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    auto* pTabs = dynamic_cast<QXWList*>(pMenu->m_pStatusMenu->FindChild(QXFM_STATUS_TABS));
    ASSERT_NE(pTabs, nullptr);
    // 122 differs from the 121 that Init leaves, so the selection checked below shows that the
    // stored tab is used.
    pMenu->m_nStatusTab = 122;
    pMenu->SetMenuMode(3);
    pMenu->OnReceive(pMenu->m_pSystemMenu, 71, 73, 0);
    EXPECT_EQ(pMenu->GetMenuMode(), 7);
    EXPECT_EQ(pMenu->m_pStatusMenu->GetState(), QXWND_NORMAL);
    EXPECT_EQ(pTabs->IsOpen(), 1);
    EXPECT_EQ(pTabs->GetSelectedId(), 122);
}

TEST_F(MenuRoutingTest, QuittingEndsTheFieldAndStartsTheTitleAtItsMenu)
{
    MenuFldDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    dealer.SetMode(5);
    pMenu->SetMenuMode(1);
    pMenu->SetMenuMode(3);
    // A field change an event asked for in the same tick: the quit replaces it, and its parameter
    // goes with it (the leak checker of the sanitised build sees one left behind).
    g_JobManager.SetNextJob(31, 652, std::make_unique<QXFieldParam>());
    EXPECT_EQ(pMenu->OnReceive(pMenu->m_pSystemMenu, 71, 77, 0), 0);
    EXPECT_EQ(dealer.GetMode(), 7);
    EXPECT_TRUE(dealer.IsFinished());
    // No menu mode change is left behind.
    EXPECT_EQ(pMenu->GetMenuMode(), 3);
    int32_t nJob = 0, nNumber = 0;
    // Starts as a non-null address so that the null expected at the end proves TakeNextJob wrote
    // it: job 51 carries no parameter, unlike the replaced job 31.
    void* pParam = &nJob;
    g_JobManager.TakeNextJob(&nJob, &nNumber, &pParam);
    EXPECT_EQ(nJob, 51);
    EXPECT_EQ(nNumber, 2);
    EXPECT_EQ(pParam, nullptr);
}

TEST_F(MenuRoutingTest, KeysReachTheDealerOnlyThroughTheFocusedAdventureWindow)
{
    RecordingDealer dealer;
    QXFldMenu* pMenu = dealer.MakeMenu();
    struct TCase {
        int32_t nMenuMode;
        bool bReaches;
    };
    // The same menu goes through all four modes. Mode 1 focuses the adventure window, mode 0
    // focuses m_pNoneMenu instead, and in modes 2 and 3 the adventure window is disabled.
    for (const TCase& c : {TCase{1, true}, TCase{0, false}, TCase{2, false}, TCase{3, false}}) {
        pMenu->SetMenuMode(c.nMenuMode);
        // Cleared after the mode change so that only what DispatchKeys causes is counted.
        dealer.Codes.clear();
        SetInput({{{kVkUp, 2}}, 0, 0, 0, 0});
        pMenu->DispatchKeys();
        const bool bHeld = std::any_of(dealer.Codes.begin(), dealer.Codes.end(),
                                       [](const RecordingDealer::Code& a_Code) { return a_Code.nCode == 9; });
        EXPECT_EQ(bHeld, c.bReaches) << "menu mode " << c.nMenuMode;
        // Up codes of the other keys are not walking codes: nothing else arrives.
        EXPECT_EQ(dealer.Codes.size(), c.bReaches ? 1u : 0u) << "menu mode " << c.nMenuMode;
    }
}

}  // namespace
