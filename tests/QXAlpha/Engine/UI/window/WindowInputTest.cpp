// The input model: which window takes a tick's keys and mouse, and the codes its owner hears.
#include <algorithm>

#include "QXAlpha/Kernel/System/QXInput.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"

namespace {

using WindowInputTest = WindowTest;

// Windows virtual-key numbers, which SetInput pairs with a counter. The mouse buttons share that
// numbering, so keys and buttons go in one list.
constexpr int kDown = 0x28;
constexpr int kEsc = 0x1B;
constexpr int kLeftButton = 0x01;
constexpr int kRightButton = 0x02;
// The up codes of all fourteen keys in the order a window hears them.
const std::vector<int> kAllUp = {34, 38, 2, 6, 10, 14, 22, 18, 26, 30, 42, 46, 50, 54};

// kAllUp without the up codes of keys that are not up.
std::vector<int> UpWithout(std::initializer_list<int> a_Codes)
{
    // Walking kAllUp instead of the argument keeps the order in which a window sends its up codes,
    // which is not ascending (22 comes before 18). The order of a_Codes therefore does not matter:
    // {38, 14} and {14, 38} give the same list.
    std::vector<int> codes;
    for (int n : kAllUp)
        if (std::find(a_Codes.begin(), a_Codes.end(), n) == a_Codes.end())
            codes.push_back(n);
    return codes;
}

std::vector<int> Join(std::vector<int> a_First, const std::vector<int>& a_Second)
{
    a_First.insert(a_First.end(), a_Second.begin(), a_Second.end());
    return a_First;
}

// A window that takes keys: focused through the window system.
QXWindow* FocusedWindow(QXGameObj2* a_pOwner, QXGameObj2* a_pParent)
{
    auto* pWindow = new QXWindow(-1, 0, 0, a_pOwner, a_pParent, 50);
    pWindow->SetFocus();
    return pWindow;
}

// A key has four consecutive codes: held, up, pressed, released. For the down arrow they are 13,
// 14, 15 and 16.
TEST_F(WindowInputTest, HoldingTheDownArrowThreeTicksThenLettingGo)
{
    QXWindow* pWindow = FocusedWindow(&m_Owner, m_pWindowSystem.get());
    ASSERT_EQ(pWindow->GetState(), QXWND_FOCUSED);
    // The kernel's counter of the key on each tick: down 1, 2, 3, up -1, then 0.
    const int counters[] = {1, 2, 3, -1, 0, 0};
    // Counter 1 gives pressed and held (15, 13), 2 and 3 give held alone, and -1 gives released
    // (16) after the up codes of the others. The key's own up code, 14, is missing through the
    // release tick and returns at counter 0.
    const std::vector<int> expected[] = {
        Join({15, 13}, UpWithout({14})),
        Join({13}, UpWithout({14})),
        Join({13}, UpWithout({14})),
        Join(UpWithout({14}), {16}),
        kAllUp,
        kAllUp,
    };
    for (int tick = 0; tick < 6; ++tick) {
        SetInput({{{kDown, counters[tick]}}});
        EXPECT_EQ(pWindow->DispatchKeys(), 1);
        EXPECT_EQ(m_Owner.Take(), expected[tick]) << "tick " << tick + 1;
    }
}

// Up codes report a state, not a change, so a second idle tick must repeat the full list.
TEST_F(WindowInputTest, WithAllKeysUpTheUpCodesComeInBlockOrderEveryTick)
{
    QXWindow* pWindow = FocusedWindow(&m_Owner, m_pWindowSystem.get());
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_EQ(pWindow->DispatchKeys(), 1);
        EXPECT_EQ(m_Owner.Take(), kAllUp);
    }
    for (const CodeRecorder::Code& code : m_Owner.m_Codes)
        EXPECT_EQ(code.pFrom, pWindow);
}

// Two keys changing in one tick show that codes are grouped by kind and not by key: Esc sends 39
// and 37, then come the up codes without 38 and 14, and the arrow's 16 closes the list.
TEST_F(WindowInputTest, PressedHeldUpAndReleasedBlocksRunInThatOrderAcrossKeys)
{
    QXWindow* pWindow = FocusedWindow(&m_Owner, m_pWindowSystem.get());
    // Esc goes down as the down arrow comes up.
    SetInput({{{kEsc, 1}, {kDown, -1}}});
    pWindow->DispatchKeys();
    EXPECT_EQ(m_Owner.Take(), Join({39, 37}, Join(UpWithout({38, 14}), {16})));
}

TEST_F(WindowInputTest, EachKeyGoingDownSendsItsPressedAndHeldCodes)
{
    QXWindow* pWindow = FocusedWindow(&m_Owner, m_pWindowSystem.get());
    struct Key {
        int nVirtualKey;
        int nBase;
    };
    // Virtual key and the first of its four codes. Space (0x20) has base 17, so going down it
    // sends 19 and 17, and 18 drops out of the up codes.
    const Key keys[] = {{0x25, 1},  {0x27, 5},  {0x26, 9},  {0x28, 13}, {0x20, 17}, {0x44, 21}, {0x09, 25},
                        {0x11, 29}, {0x37, 33}, {0x1B, 37}, {0x10, 41}, {0x38, 45}, {0x39, 49}, {0x36, 53}};
    for (const Key& key : keys) {
        // A new sample replaces the whole previous one. The key of the last round falls from 1
        // straight to 0, so it is back among the up codes with no released code.
        SetInput({{{key.nVirtualKey, 1}}});
        pWindow->DispatchKeys();
        EXPECT_EQ(m_Owner.Take(), Join({key.nBase + 2, key.nBase}, UpWithout({key.nBase + 1})))
            << "key " << key.nVirtualKey;
    }
}

// Remembers each time it was asked whether it takes the keys.
class AskedWindow : public QXWindow {
public:
    using QXWindow::QXWindow;
    // Counts and then defers to the base, so the answer is unchanged while the count shows how far
    // the dispatch went.
    int32_t CanTakeKeys() override
    {
        ++m_nAsked;
        return QXWindow::CanTakeKeys();
    }
    // Never reset, so the test's later expectations are running totals.
    int m_nAsked = 0;
};

TEST_F(WindowInputTest, AWindowThatTakesKeysConsumesThemEvenWhenNoKeyChanged)
{
    auto* pParent = new AskedWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    auto* pOlder = new AskedWindow(-1, 0, 0, &m_Owner, pParent, 51);
    CodeRecorder focusOwner;
    auto* pNewer = new AskedWindow(-1, 0, 0, &focusOwner, pParent, 52);
    pNewer->SetFocus();
    EXPECT_EQ(pParent->DispatchKeys(), 1);
    // Children are asked before their parent, the newest first, and the search ends at the first
    // taker. The older child and the parent are therefore not asked at all.
    EXPECT_EQ(pNewer->m_nAsked, 1);
    EXPECT_EQ(pOlder->m_nAsked, 0);
    EXPECT_EQ(pParent->m_nAsked, 0);
    EXPECT_EQ(focusOwner.Take(), kAllUp);
    EXPECT_TRUE(m_Owner.m_Codes.empty());

    // Focus on the older child: the newer one is asked first and declines.
    pOlder->SetFocus();
    EXPECT_EQ(pNewer->GetState(), QXWND_NORMAL);
    EXPECT_EQ(pParent->DispatchKeys(), 1);
    EXPECT_EQ(pNewer->m_nAsked, 2);
    EXPECT_EQ(pOlder->m_nAsked, 1);
    EXPECT_EQ(m_Owner.Take(), kAllUp);
    // Nobody focused: nobody takes the keys.
    pOlder->Enable();
    EXPECT_EQ(pParent->DispatchKeys(), 0);
    // The parent's first question in three dispatches: it is reached once both children have
    // declined.
    EXPECT_EQ(pParent->m_nAsked, 1);
}

TEST_F(WindowInputTest, OnlyTheOldestExclusiveWindowTakesInput)
{
    CodeRecorder focusOwner, firstOwner, secondOwner;
    QXWindow* pFocused = FocusedWindow(&focusOwner, m_pWindowSystem.get());
    auto* pFirst = new QXWindow(-1, 0, 0, &firstOwner, m_pWindowSystem.get(), 51);
    auto* pSecond = new QXWindow(-1, 0, 0, &secondOwner, m_pWindowSystem.get(), 52);
    pFirst->BeginExclusive();
    pSecond->BeginExclusive();
    EXPECT_EQ(pFirst->GetState(), QXWND_EXCLUSIVE);
    EXPECT_EQ(pSecond->GetState(), QXWND_EXCLUSIVE);
    // An exclusive window leaves the focused one's state alone; it is the dispatch that passes it
    // over.
    EXPECT_EQ(pFocused->GetState(), QXWND_FOCUSED);

    SetInput({{{kLeftButton, 1}}, 500, 500, 500, 500});  // the pointer is inside nobody's regions
    // pFirst goes last, so the other two have to decline before the input has been taken by
    // anyone.
    for (QXWindow* pWindow : {pFocused, pSecond, pFirst}) {
        const int32_t nExpected = pWindow == pFirst ? 1 : 0;
        EXPECT_EQ(pWindow->DispatchKeys(), nExpected);
        EXPECT_EQ(pWindow->DispatchMouse(), nExpected);
    }
    EXPECT_TRUE(focusOwner.m_Codes.empty());
    EXPECT_TRUE(secondOwner.m_Codes.empty());
    // The key dispatch gives the fourteen up codes, the mouse dispatch left pressed, left held and
    // right up. There is no enter code 65, because the pointer is in no region; exclusivity alone
    // brings the mouse here.
    EXPECT_EQ(firstOwner.Take(), Join(kAllUp, {59, 57, 62}));

    // Deleting the first exclusive window is enough to pass the input to the second. The focused
    // window still waits, as one exclusive window remains.
    delete pFirst;
    EXPECT_EQ(pSecond->DispatchKeys(), 1);
    EXPECT_EQ(secondOwner.Take(), kAllUp);
    EXPECT_EQ(pFocused->DispatchKeys(), 0);
}

TEST_F(WindowInputTest, WheelNotchesBecomeCodesWithTheDelta)
{
    auto* pWindow = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    for (int16_t nDelta : {0, 1, -2})
        pWindow->OnWheel(nDelta);
    // Three calls but two codes: a delta of 0 sends nothing. The sign picks the code, 69 for
    // positive and 68 for negative, and nA carries the delta with its sign.
    ASSERT_EQ(m_Owner.m_Codes.size(), 2u);
    EXPECT_EQ(m_Owner.m_Codes[0].nCode, 69);
    EXPECT_EQ(m_Owner.m_Codes[0].nA, 1);
    EXPECT_EQ(m_Owner.m_Codes[1].nCode, 68);
    EXPECT_EQ(m_Owner.m_Codes[1].nA, -2);
    m_Owner.m_Codes.clear();

    // One notch away from the player through the mouse dispatch.
    const QXRect all(0, 0, 100, 100);
    pWindow->AddRegion(&all);
    SetInput({{}, 10, 10, 10, 10, -1});
    EXPECT_EQ(pWindow->DispatchMouse(), 1);
    ASSERT_EQ(m_Owner.m_Codes.size(), 4u);
    // Enter, left up, right up, wheel. The previous position equals the current one, so no move
    // code 66 comes between.
    EXPECT_EQ(m_Owner.Take(), (std::vector<int>{65, 58, 62, 68}));
}

TEST_F(WindowInputTest, MouseEventsComeInTheirOrderAndOnlyInsideTheRegions)
{
    auto* pWindow = new QXWindow(-1, 20, 30, &m_Owner, m_pWindowSystem.get(), 50);
    const QXRect rect(0, 0, 10, 10);
    pWindow->AddRegion(&rect);
    // The region is given relative to the window and now covers 20 to 30 by 30 to 40 on screen.
    // The point (5, 5) would lie in the bare rectangle but misses the placed one.
    pWindow->SetVisualPosition(20, 30, 0);
    pWindow->TransformTree();
    SetInput({{}, 5, 5, 5, 5});
    EXPECT_EQ(pWindow->DispatchMouse(), 0);
    EXPECT_TRUE(m_Owner.m_Codes.empty());

    // The pointer comes from (5, 5) to the region's far corner, which counts as inside. Expected
    // in order: enter 65, move 66, left pressed 59 and held 57, right released 64, wheel 69.
    SetInput({{{kLeftButton, 1}, {kRightButton, -1}}, 30, 40, 5, 5, 2});
    EXPECT_EQ(pWindow->DispatchMouse(), 1);
    EXPECT_EQ(m_Owner.Take(), (std::vector<int>{65, 66, 59, 57, 64, 69}));
    SetInput({{{kLeftButton, -1}}, 30, 40, 30, 40});
    EXPECT_EQ(pWindow->DispatchMouse(), 1);
    EXPECT_EQ(m_Owner.Take(), (std::vector<int>{60, 62}));
    // One pixel past the corner. The window still sends leave, yet returns 0, so the mouse stays
    // free for others.
    SetInput({{}, 31, 41, 30, 40});
    EXPECT_EQ(pWindow->DispatchMouse(), 0);
    EXPECT_EQ(m_Owner.Take(), (std::vector<int>{67}));
}

TEST_F(WindowInputTest, ThePointerLeavingAWindowKeptFromTheMouseStillSendsLeaveThroughProcess)
{
    CodeRecorder topOwner;
    auto* pUnder = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    const QXRect rect(0, 0, 50, 50);
    pUnder->AddRegion(&rect);
    SetInput({{}, 10, 10, 10, 10});
    EXPECT_EQ(pUnder->DispatchMouse(), 1);
    EXPECT_EQ(m_Owner.Take(), (std::vector<int>{65, 58, 62}));

    // A newer window over the whole screen takes the mouse from now on.
    auto* pOver = new QXWindow(-1, 0, 0, &topOwner, m_pWindowSystem.get(), 51);
    const QXRect screen(0, 0, 640, 480);
    pOver->AddRegion(&screen);
    SetInput({{}, 300, 300, 10, 10});
    EXPECT_EQ(pOver->DispatchMouse(), 1);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
    // The lower window got no mouse dispatch this tick, so its processing has to notice that the
    // pointer is gone. Hover is cleared with the leave code, which is why the second pass below
    // sends nothing.
    m_pWindowSystem->ProcessTree();
    EXPECT_EQ(m_Owner.Take(), (std::vector<int>{67}));
    EXPECT_EQ(pUnder->IsHover(), 0);
    m_pWindowSystem->ProcessTree();
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(WindowInputTest, AClosedWindowTakesNothingButItsOpenChildrenDo)
{
    CodeRecorder childOwner;
    auto* pParent = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    QXWindow* pChild = FocusedWindow(&childOwner, pParent);
    pParent->CloseTree();
    EXPECT_EQ(pParent->IsOpen(), 0);
    EXPECT_EQ(pChild->IsOpen(), 0);
    EXPECT_EQ(pParent->DispatchKeys(), 0);
    // The child kept its focus while closed, so opening it is enough. The closed parent takes
    // nothing itself but still passes the dispatch down.
    pChild->Open();
    EXPECT_EQ(pParent->DispatchKeys(), 1);
    EXPECT_EQ(childOwner.Take(), kAllUp);
    pChild->Close();
    // Focus can be given to a closed window; it takes effect once OpenTree opens the window again.
    pParent->SetFocus();
    EXPECT_EQ(pParent->DispatchKeys(), 0);
    pParent->OpenTree();
    EXPECT_EQ(pChild->IsOpen(), 1);
    EXPECT_EQ(pParent->DispatchKeys(), 1);
    EXPECT_EQ(m_Owner.Take(), kAllUp);
}

TEST_F(WindowInputTest, AnInvalidWindowTakesNothing)
{
    const QXRect rect(0, 0, 50, 50);
    // Invalidating is the rule object's business; a window made invalid by the tree base stays out.
    struct Invalid : QXWindow {
        using QXWindow::QXWindow;
        // Reaches the protected flag directly, leaving the window open, focused and in the tree.
        void Invalidate() { m_bValid = 0; }
    };
    auto* pInvalid = new Invalid(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 51);
    pInvalid->AddRegion(&rect);
    pInvalid->SetFocus();
    pInvalid->Invalidate();
    EXPECT_EQ(pInvalid->DispatchKeys(), 0);
    EXPECT_EQ(pInvalid->DispatchMouse(), 0);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(WindowInputTest, AWindowWithoutOwnerRunsEveryHandlerWithoutEffect)
{
    QXWindow* pWindow = FocusedWindow(nullptr, m_pWindowSystem.get());
    EXPECT_EQ(pWindow->NotifyOwner(13, 0, 0), 0);
    SetInput({{{kDown, 1}, {kLeftButton, 1}}, 1, 1, 0, 0, 3});
    // The keys count as taken even with nobody to hear the codes: the result depends on the focus,
    // not on the owner.
    EXPECT_EQ(pWindow->DispatchKeys(), 1);
    pWindow->OnWheel(3);
    EXPECT_EQ(pWindow->GetOwner(), nullptr);
}

}  // namespace
