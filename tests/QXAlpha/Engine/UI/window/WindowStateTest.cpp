// Window states, focus and exclusive registration, open and closed, and what is drawn.
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"

namespace {

using WindowStateTest = WindowTest;

// Counts its draws inside a window's visual container.
class DrawCounter : public QXVObject {
public:
    explicit DrawCounter(QXGameObj2* a_pParent) : QXVObject(a_pParent, 326) {}
    void Render() override { ++m_nDraws; }
    int m_nDraws = 0;
};

// Answers the window system's codes itself without passing them on, as a careless widget might.
class SwallowingWindow : public QXWindow {
public:
    using QXWindow::QXWindow;
    int OnReceive(QXGameObj2*, int, QXMsgArg, QXMsgArg) override { return 1; }
};

// Records which state hook ran.
class HookWindow : public QXWindow {
public:
    using QXWindow::QXWindow;
    void ProcessFocused() override { m_Hooks.push_back(0); }
    void ProcessNormal() override { m_Hooks.push_back(1); }
    void ProcessDisabled() override { m_Hooks.push_back(2); }
    void ProcessExclusive() override { m_Hooks.push_back(3); }
    std::vector<int> m_Hooks;
};

TEST_F(WindowStateTest, AWindowWithAScreenStartsNormalAndOneWithoutDisabled)
{
    datagen::ScreenLayout layout;
    layout.Size[0] = 10;
    layout.Size[1] = 10;
    WriteScreen(40, layout);
    auto* pBuilt = new QXWindow(40, 5, 6, &m_Owner, m_pWindowSystem.get(), 50);
    auto* pBare = new QXWindow(m_pWindowSystem.get(), 51);
    EXPECT_EQ(pBuilt->GetState(), QXWND_NORMAL);
    EXPECT_EQ(pBuilt->GetDisableTime(), 0);
    EXPECT_EQ(pBuilt->GetVisualPosition(), ORVVector3(5, 6, 0));
    EXPECT_EQ(pBare->GetState(), QXWND_DISABLED);
    EXPECT_EQ(pBare->GetDisableTime(), -1);
    for (QXWindow* pWindow : {pBuilt, pBare}) {
        EXPECT_EQ(pWindow->IsOpen(), 1);
        EXPECT_EQ(pWindow->IsInFocusList(), 0);
        EXPECT_EQ(pWindow->IsInExclusiveList(), 0);
        EXPECT_EQ(pWindow->GetKeyFlag(), 0);
        EXPECT_EQ(pWindow->GetMouseFlag(), 0);
    }
    EXPECT_EQ(pBuilt->GetLevel(), -1);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(WindowStateTest, EnableOnAFocusedWindowLeavesItNormalAndOutOfTheFocusList)
{
    auto* pWindow = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    auto* pChild = new QXWindow(-1, 0, 0, &m_Owner, pWindow, 51);
    pWindow->SetFocus();
    EXPECT_EQ(pWindow->GetState(), QXWND_FOCUSED);
    EXPECT_EQ(pWindow->IsInFocusList(), 1);
    pWindow->Enable();
    EXPECT_EQ(pWindow->GetState(), QXWND_NORMAL);
    EXPECT_EQ(pWindow->IsInFocusList(), 0);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);

    pWindow->Disable();
    EXPECT_EQ(pWindow->GetState(), QXWND_DISABLED);
    EXPECT_EQ(pChild->GetState(), QXWND_DISABLED);
    EXPECT_EQ(pChild->GetDisableTime(), -1);
    // Gaining the focus shows the window and its subtree again.
    pWindow->SetFocus();
    EXPECT_EQ(pWindow->GetState(), QXWND_FOCUSED);
    EXPECT_EQ(pWindow->GetDisableTime(), 0);
    EXPECT_EQ(pChild->GetDisableTime(), 0);
    pWindow->SetKeyFlag();
    pWindow->SetMouseFlag();
    EXPECT_EQ(pWindow->GetKeyFlag(), 1);
    EXPECT_EQ(pWindow->GetMouseFlag(), 1);
}

TEST_F(WindowStateTest, OnlyTheWindowSystemChangesStatesByCode)
{
    auto* pWindow = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    CodeRecorder stranger;
    EXPECT_EQ(stranger.SendTo(pWindow, QXWS_FOCUS, 0, 0), 0);
    EXPECT_EQ(pWindow->GetState(), QXWND_NORMAL);
    EXPECT_EQ(m_pWindowSystem->SendTo(pWindow, QXWS_EXCLUSIVE, 0, 0), 1);
    EXPECT_EQ(pWindow->GetState(), QXWND_EXCLUSIVE);
    EXPECT_EQ(pWindow->IsInExclusiveList(), 1);
    EXPECT_EQ(m_pWindowSystem->SendTo(pWindow, QXWS_ENDEXCLUSIVE, 0, 0), 1);
    EXPECT_EQ(pWindow->GetState(), QXWND_NORMAL);
    EXPECT_EQ(m_pWindowSystem->SendTo(pWindow, 77, 0, 0), 0);
}

TEST_F(WindowStateTest, ADestroyedWindowLeavesTheWindowSystemsListsEvenIfItSwallowedTheCodes)
{
    auto* pSwallow = new SwallowingWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    auto* pOther = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 51);
    pSwallow->SetFocus();
    pSwallow->BeginExclusive();
    pSwallow->BeginExclusive();  // its flags never saw the codes, so it registers again
    EXPECT_EQ(pSwallow->IsInFocusList(), 0);
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 1);
    EXPECT_EQ(m_pWindowSystem->m_ExclusiveList.GetCount(), 2);
    pOther->BeginExclusive();
    delete pSwallow;
    EXPECT_EQ(m_pWindowSystem->m_FocusList.GetCount(), 0);
    ASSERT_EQ(m_pWindowSystem->m_ExclusiveList.GetCount(), 1);
    EXPECT_EQ(m_pWindowSystem->IsExclusive(pOther), 1);
    EXPECT_EQ(pOther->DispatchKeys(), 1);
    delete pOther;
    EXPECT_EQ(m_pWindowSystem->HasExclusive(), 0);
}

TEST_F(WindowStateTest, ProcessRunsTheHookOfTheStateOnlyWhenFocusedOrNormal)
{
    auto* pWindow = new HookWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    pWindow->ProcessTree();
    pWindow->SetFocus();
    pWindow->ProcessTree();
    pWindow->BeginExclusive();
    pWindow->ProcessTree();
    pWindow->SetState(2);
    EXPECT_EQ(pWindow->ProcessState(), 1);
    pWindow->SetState(7);
    EXPECT_EQ(pWindow->ProcessState(), 0);
    EXPECT_EQ(pWindow->m_Hooks, (std::vector<int>{1, 0, 2}));
}

TEST_F(WindowStateTest, ClosedOrDisabledWindowsDrawNothingOfTheirOwn)
{
    auto* pWindow = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    auto* pChild = new QXWindow(-1, 0, 0, &m_Owner, pWindow, 51);
    auto* pOwn = new DrawCounter(pWindow->GetVObject());
    auto* pChildOwn = new DrawCounter(pChild->GetVObject());
    struct Case {
        bool bOpen, bChildOpen, bDisabled;
        int nOwn, nChild;
    };
    const Case cases[] = {
        {true, true, false, 1, 1},
        {false, true, false, 0, 1},
        {false, false, false, 0, 0},
        {true, false, false, 1, 0},
    };
    for (const Case& c : cases) {
        c.bOpen ? pWindow->Open() : pWindow->Close();
        c.bChildOpen ? pChild->Open() : pChild->Close();
        pOwn->m_nDraws = pChildOwn->m_nDraws = 0;
        pWindow->RenderTree();
        EXPECT_EQ(pOwn->m_nDraws, c.nOwn) << c.bOpen << c.bChildOpen;
        EXPECT_EQ(pChildOwn->m_nDraws, c.nChild) << c.bOpen << c.bChildOpen;
    }
    // Disabled: the state alone keeps it from drawing, even with its countdown cleared.
    pWindow->SetState(QXWND_DISABLED);
    pOwn->m_nDraws = 0;
    pWindow->RenderTree();
    EXPECT_EQ(pOwn->m_nDraws, 0);
}

}  // namespace
