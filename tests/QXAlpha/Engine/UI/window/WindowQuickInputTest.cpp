// The windows' input as the game samples it from its window. A click or a tap as quick as a
// touchpad or a fast hand gives it: the press and the release come in one pump of the game window's
// events, and the window layer still hands the press to a button's owner on one tick and the release
// on the next, and so for a focused window's key. And a press that hands the input to another window
// is not that window's.
#include <SDL.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Kernel/System/QXInput.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "tests/QXAlpha/Engine/UI/window/WindowTestSupport.h"
#include "tests/support/GameWindowInput.h"

namespace {

constexpr int kLeftPressed = 59;
constexpr int kLeftReleased = 60;
constexpr int kSpacePressed = 19;
constexpr int kSpaceReleased = 20;

class WindowQuickInputTest : public WindowTest, public GameWindowInput {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        OpenGameWindow();
    }
    void TearDown() override
    {
        CloseGameWindow();
        WindowTest::TearDown();
    }

    // Whether the owner heard the code in the codes it took.
    static bool Heard(const std::vector<int>& a_Codes, int a_nCode)
    {
        return std::find(a_Codes.begin(), a_Codes.end(), a_nCode) != a_Codes.end();
    }
};

TEST_F(WindowQuickInputTest, AClickWithinOnePumpPressesAButtonAndReleasesItOnTheNextTick)
{
    auto* pButton = new QXButton(-1, -1, -1, 100, 80, &m_Owner, m_pWindowSystem.get(), 50, QXBUTTON_NORMAL);
    const QXRect rect(0, 0, 60, 20);
    pButton->AddRegion(&rect);
    pButton->SetVisualPosition(100, 80, 0);
    pButton->TransformTree();
    // The pointer moved onto the button, and the button pressed and let go, all before one pump.
    PushMotion(120, 90);
    PushButton(SDL_BUTTON_LEFT, true, 120, 90);
    PushButton(SDL_BUTTON_LEFT, false, 120, 90);
    ASSERT_EQ(PumpMessages(), 1);

    UpdateInput();
    EXPECT_EQ(pButton->DispatchMouse(), 1);
    std::vector<int> codes = m_Owner.Take();
    EXPECT_TRUE(Heard(codes, kLeftPressed));
    EXPECT_FALSE(Heard(codes, kLeftReleased));
    EXPECT_EQ(pButton->IsPressed(), 1);

    UpdateInput();
    EXPECT_EQ(pButton->DispatchMouse(), 1);
    codes = m_Owner.Take();
    EXPECT_TRUE(Heard(codes, kLeftReleased));
    EXPECT_FALSE(Heard(codes, kLeftPressed));
    EXPECT_EQ(pButton->IsPressed(), 0);
}

// A click and a move of the pointer within one pump, as a quick flick of the mouse gives them: the
// button hears what happened over it, judged where the button went down and where it came up, not
// where the pointer stands when the samples are read.
TEST_F(WindowQuickInputTest, AButtonHearsTheClickMadeOverItWhereverThePointerWentAfter)
{
    // Moves and the left button's changes, over the button or far from it.
    enum TStep { MOVE_ON, MOVE_OFF, DOWN_ON, DOWN_OFF, UP_ON, UP_OFF };
    struct TCase {
        const char* szWhat;
        std::vector<TStep> Steps;
        bool bPressed, bReleased;  // heard by the owner
        bool bOverAtLast;          // where the pointer is, once the samples have caught up
    };
    const TCase cases[] = {
        {"clicked over it, then moved off", {MOVE_ON, DOWN_ON, UP_ON, MOVE_OFF}, true, true, false},
        {"pressed over it, moved off and let go there", {MOVE_ON, DOWN_ON, MOVE_OFF, UP_OFF}, true, false, false},
        {"clicked off it, then moved over it", {MOVE_OFF, DOWN_OFF, UP_OFF, MOVE_ON}, false, false, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        auto* pButton = new QXButton(-1, -1, -1, 100, 80, &m_Owner, m_pWindowSystem.get(), 50, QXBUTTON_NORMAL);
        const QXRect rect(0, 0, 60, 20);
        pButton->AddRegion(&rect);
        pButton->SetVisualPosition(100, 80, 0);
        pButton->TransformTree();
        for (const TStep step : c.Steps) {
            const bool bOn = step == MOVE_ON || step == DOWN_ON || step == UP_ON;
            const int nX = bOn ? 130 : 400;
            const int nY = bOn ? 90 : 300;
            if (step == MOVE_ON || step == MOVE_OFF)
                PushMotion(nX, nY);
            else
                PushButton(SDL_BUTTON_LEFT, step == DOWN_ON || step == DOWN_OFF, nX, nY);
        }
        ASSERT_EQ(PumpMessages(), 1);
        std::vector<int> codes;
        for (int nSample = 0; nSample < 3; ++nSample) {
            UpdateInput();
            pButton->DispatchMouse();
            pButton->ProcessTree();
            const std::vector<int> taken = m_Owner.Take();
            codes.insert(codes.end(), taken.begin(), taken.end());
        }
        EXPECT_EQ(Heard(codes, kLeftPressed), c.bPressed);
        EXPECT_EQ(Heard(codes, kLeftReleased), c.bReleased);
        EXPECT_EQ(pButton->IsHovered(), c.bOverAtLast ? 1 : 0);
        delete pButton;
    }
}

TEST_F(WindowQuickInputTest, ATapWithinOnePumpReachesAFocusedWindowAsPressedThenReleased)
{
    auto* pWindow = new QXWindow(-1, 0, 0, &m_Owner, m_pWindowSystem.get(), 50);
    pWindow->SetFocus();
    PushKey(SDL_SCANCODE_SPACE, true);
    PushKey(SDL_SCANCODE_SPACE, false);
    ASSERT_EQ(PumpMessages(), 1);

    UpdateInput();
    EXPECT_EQ(pWindow->DispatchKeys(), 1);
    std::vector<int> codes = m_Owner.Take();
    EXPECT_TRUE(Heard(codes, kSpacePressed));
    EXPECT_FALSE(Heard(codes, kSpaceReleased));

    UpdateInput();
    EXPECT_EQ(pWindow->DispatchKeys(), 1);
    codes = m_Owner.Take();
    EXPECT_TRUE(Heard(codes, kSpaceReleased));
    EXPECT_FALSE(Heard(codes, kSpacePressed));
}

// Hands the input to another window as the down arrow or the left button goes down in it, as a
// list's arrow moves the focus to the next row and a click on a row opens what the row names.
class HandingWindow : public QXWindow {
public:
    HandingWindow(QXGameObj2* a_pOwner, QXGameObj2* a_pParent, std::function<void()> a_Hand)
        : QXWindow(-1, 0, 0, a_pOwner, a_pParent, 50), m_Hand(std::move(a_Hand))
    {}
    void OnArrowDownPressed() override
    {
        QXWindow::OnArrowDownPressed();
        m_Hand();
    }
    void OnMouseLeftPressed() override
    {
        QXWindow::OnMouseLeftPressed();
        m_Hand();
    }

private:
    std::function<void()> m_Hand;
};

using WindowHandOverTest = WindowQuickInputTest;

// The press that moved the input is the first window's alone: the window that takes the input then
// finds that key or button up while it is held and hears no release when it is let go; a new press
// is its own.
TEST_F(WindowHandOverTest, APressThatMovesTheInputToAnotherWindowIsNotHeardThere)
{
    struct TCase {
        const char* szWhat;
        bool bButton;  // else the down arrow
        int nBase;     // the code of the key or button held; up, pressed and released follow
    };
    const TCase cases[] = {
        {"an arrow that moves the focus", false, QXKEY_ARROW_DOWN},
        {"a click that opens a window over the rest", true, QXMOUSE_LEFT},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CodeRecorder first, next;
        // The root offers the input to the window made last first: the one taking it next, which
        // takes nothing until then.
        auto* pRoot = new QXWindow(-1, 0, 0, nullptr, m_pWindowSystem.get(), 50);
        QXWindow* pNext = nullptr;
        auto* pFirst = new HandingWindow(&first, pRoot, [&c, &pNext] {
            if (c.bButton)
                pNext->BeginExclusive();
            else
                pNext->SetFocus();
        });
        pNext = new QXWindow(-1, 0, 0, &next, pRoot, 50);
        const QXRect rect(0, 0, 60, 20);
        pFirst->AddRegion(&rect);
        pFirst->SetVisualPosition(100, 80, 0);
        pFirst->TransformTree();
        pFirst->SetFocus();
        const auto push = [this, &c](bool a_bDown) {
            if (c.bButton)
                PushButton(SDL_BUTTON_LEFT, a_bDown, 120, 90);
            else
                PushKey(SDL_SCANCODE_DOWN, a_bDown);
        };
        const auto tick = [&] {
            TakeSample();
            pRoot->DispatchKeys();
            pRoot->DispatchMouse();
        };
        PushMotion(120, 90);
        tick();
        first.Take();
        push(true);
        tick();
        ASSERT_TRUE(Heard(first.Take(), c.nBase + QXKS_PRESSED));
        ASSERT_EQ(pNext->GetState(), c.bButton ? QXWND_EXCLUSIVE : QXWND_FOCUSED);
        next.Take();
        tick();
        std::vector<int> codes = next.Take();
        EXPECT_FALSE(Heard(codes, c.nBase + QXKS_HELD)) << "held";
        EXPECT_TRUE(Heard(codes, c.nBase + QXKS_UP)) << "held";
        push(false);
        tick();
        codes = next.Take();
        EXPECT_FALSE(Heard(codes, c.nBase + QXKS_RELEASED)) << "let go";
        EXPECT_TRUE(Heard(codes, c.nBase + QXKS_UP)) << "let go";
        push(true);
        tick();
        EXPECT_TRUE(Heard(next.Take(), c.nBase + QXKS_PRESSED)) << "pressed again";
        push(false);
        tick();
        delete pRoot;
    }
}

}  // namespace
