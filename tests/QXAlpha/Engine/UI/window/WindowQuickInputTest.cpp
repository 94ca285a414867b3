// A click or a tap as quick as a touchpad or a fast hand gives it: the press and the release come
// in one pump of the game window's events, and the window layer still hands the press to a
// button's owner on one tick and the release on the next, and so for a focused window's key.
#include <SDL.h>

#include <algorithm>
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

}  // namespace
