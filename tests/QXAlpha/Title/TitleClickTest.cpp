// The title's buttons clicked as the player clicks them: the events in the game window's queue, the
// title's own ticks sampling them. A click made with a quick flick of the mouse, the button let go
// and the pointer gone in the same instant, is a click where it was made.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Kernel/System/QXJobManager.h"
#include "QXAlpha/Kernel/System/QXMainWindow.h"
#include "tests/QXAlpha/Title/TitleTestSupport.h"
#include "tests/support/GameWindowInput.h"
#include "tests/support/RecordingOrvel.h"

namespace {

class TitleClickTest : public ::testing::Test, public GameWindowInput {
protected:
    void SetUp() override
    {
        OpenGameWindow();
        m_pWorld = std::make_unique<TitleWorld>(&m_Orvel);
    }
    void TearDown() override
    {
        m_pWorld.reset();
        CloseGameWindow();
    }

    TitleWorld& World() { return *m_pWorld; }
    // The title at its idle menu.
    void StartAtMenu()
    {
        World().StartTitle(-1);
        ASSERT_TRUE(World().TickUntilState(QXTS_IDLE));
    }
    // The pointer comes to rest at (x, y), and the title has seen it there.
    void RestPointer(int a_nX, int a_nY)
    {
        PushMotion(a_nX, a_nY);
        ASSERT_EQ(PumpMessages(), 1);
        World().Tick();
    }

    RecordingOrvel m_Orvel;
    std::unique_ptr<TitleWorld> m_pWorld;
};

// On 이어하기 with an automatic save: five places on the button, each clicked with the pointer
// flicked away to a place of its own in the same instant, all continue; pressed on it and let go
// off it in one instant, it does nothing; clicked without a move, it continues.
TEST_F(TitleClickTest, ContinueIsClickedWhereTheButtonWentDownAndUpWhereverThePointerWentAfter)
{
    World().WriteSave(0, "Harbour", 652, 5000);
    struct TCase {
        const char* szWhat;
        int nDx, nDy;        // the click's place from the button's top left corner
        bool bReleaseOff;    // let go only after the move
        int nAwayX, nAwayY;  // where the pointer went; -1 for nowhere
        bool bContinues;
    };
    const TCase cases[] = {
        {"its top left, then the top left of the screen", 2, 2, false, 5, 5, true},
        {"its middle, then below the buttons", 60, 10, false, 320, 470, true},
        {"its right end, then over 끝내기", 110, 8, false, 300, 385, true},
        {"its bottom left, then over 새 게임", 3, 17, false, 300, 295, true},
        {"a little right of its middle, then far right", 80, 12, false, 630, 200, true},
        {"pressed on its middle, moved off and let go there", 60, 10, true, 320, 470, false},
        {"clicked without a move", 60, 10, false, -1, -1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        StartAtMenu();
        QXButton* pContinue = World().Menu().GetButton(QXOID_TITLE_CONTINUE);
        ASSERT_NE(pContinue, nullptr);
        const int nX = static_cast<int>(pContinue->GetWorldPos().x) + c.nDx;
        const int nY = static_cast<int>(pContinue->GetWorldPos().y) + c.nDy;
        ASSERT_EQ(pContinue->IsInRegion(nX, nY), 1);
        if (c.nAwayX >= 0) {
            ASSERT_EQ(pContinue->IsInRegion(c.nAwayX, c.nAwayY), 0);
        }
        RestPointer(nX, nY);

        PushButton(SDL_BUTTON_LEFT, true, nX, nY);
        if (!c.bReleaseOff)
            PushButton(SDL_BUTTON_LEFT, false, nX, nY);
        if (c.nAwayX >= 0)
            PushMotion(c.nAwayX, c.nAwayY);
        if (c.bReleaseOff)
            PushButton(SDL_BUTTON_LEFT, false, c.nAwayX, c.nAwayY);
        ASSERT_EQ(PumpMessages(), 1);
        World().Tick(3);
        EXPECT_EQ(World().Scene().GetState(), c.bContinues ? QXTS_LEAVE_FADE : QXTS_IDLE);
        if (c.bContinues) {
            EXPECT_TRUE(World().TickUntilState(QXTS_LEAVE, 40));
            EXPECT_TRUE(TookLoadJob(652, 0));
        } else {
            World().Tick(30);
            EXPECT_EQ(World().Scene().GetState(), QXTS_IDLE);
            EXPECT_FALSE(g_JobManager.HasNextJob());
        }
        World().Title().End();
        TakeNextJob();
    }
}

}  // namespace
