/*
 * Queues SDL events on a real game window and checks what the message pump makes of them: the
 * wheel reading, the closed flag, minimising and the messages passed to the root UI object. The
 * fixture opens the window before each test and closes it afterwards. A test queues events with
 * the Push helpers, calls PumpMessages to handle them, then reads the results from globals and
 * SDL. Where g_pWindowSystem is set, it points at an object local to the test, so it has to be
 * cleared again.
 */
#include "SystemTestWindow.h"

#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "platform/win32/Win32Message.h"

#include <vector>

namespace {

using SystemMainWindow = SystemWindowFixture;

struct TMessage {
    int nMessage, nA, nB;
};

// A root UI object that records what it is offered.
class RecordingRoot : public QXWindowSystem {
public:
    int DispatchMessage(int a_nMessage, int a_nA, int a_nB) override
    {
        m_Messages.push_back({a_nMessage, a_nA, a_nB});
        return 0;
    }
    std::vector<TMessage> m_Messages;
};

TEST_F(SystemMainWindow, WindowIsMadeFromTheCreateInfo)
{
    // The fixture has already opened a window, so it goes first; the new one then takes the size
    // set here.
    DestroyWindow(GetMainWindow());
    g_CreateInfo.m_nWidth = 800;
    g_CreateInfo.m_nHeight = 600;
    CreateMainWindow();
    ASSERT_NE(GetMainWindow(), nullptr);
    EXPECT_EQ(GetMainWindow(), GetGameWindow());
    EXPECT_STREQ(SDL_GetWindowTitle(GetMainWindow()), "Kesta Runel");
    int nWidth = 0;
    int nHeight = 0;
    SDL_GetWindowSize(GetMainWindow(), &nWidth, &nHeight);
    EXPECT_EQ(nWidth, 800);
    EXPECT_EQ(nHeight, 600);
    EXPECT_NE(SDL_GetWindowFlags(GetMainWindow()) & SDL_WINDOW_OPENGL, 0u);
    EXPECT_EQ(IsFullScreen(), 0);
    // The answer follows the create info at once; no new window is made in between.
    g_CreateInfo.m_nScreenMode = 1;
    EXPECT_EQ(IsFullScreen(), 1);
}

TEST_F(SystemMainWindow, TheLastWheelMessageOfAPumpCounts)
{
    PushWheel(-1);
    PushWheel(-2);
    EXPECT_EQ(PumpMessages(), 1);
    // The wheel steps are not summed: -1 and -2 would give 3, but the last one alone gives 2.
    EXPECT_EQ(g_nWheel, 2) << "toward the player is positive";
    EXPECT_EQ(GetWheelDelta(), 2);
    PushWheel(3);
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(GetWheelDelta(), -3);
    EXPECT_EQ(PumpMessages(), 1);
    EXPECT_EQ(GetWheelDelta(), 0) << "a pump without wheel messages reads 0";
}

TEST_F(SystemMainWindow, CloseRequestEndsThePump)
{
    PushClose();
    // Queued behind the close, so the pump returns before it gets here: the key stays up and its
    // event is still in SDL's queue.
    PushKey(SDL_SCANCODE_A, true);
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_EQ(g_bWindowClosed, 1);
    EXPECT_EQ(IsAsyncKeyDown('A'), 0) << "messages after the close wait in the queue";
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 1);

    // Every later pump says closed too: a frame loop started after the close leaves at once.
    PushMotion(5, 6);
    PushWheel(-1);
    for (int nCall = 0; nCall < 3; ++nCall) {
        EXPECT_EQ(PumpMessages(), 0) << "call " << nCall;
        EXPECT_EQ(GetWheelDelta(), 0);
    }
    EXPECT_EQ(g_bWindowClosed, 1);
}

TEST_F(SystemMainWindow, LosingFocusInFullScreenMinimisesTheWindow)
{
    RecordingRoot root;
    g_pWindowSystem = &root;
    // The mode doubles as the expected IsIconic result: 0 leaves the window up, 1 minimises it.
    for (const int32_t nScreenMode : {0, 1}) {
        SCOPED_TRACE(nScreenMode);
        g_CreateInfo.m_nScreenMode = nScreenMode;
        ShowWindow(GetMainWindow(), SW_RESTORE);
        PumpMessages();  // the restoring's own messages
        root.m_Messages.clear();
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = SDL_GetWindowID(GetMainWindow());
        event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        EXPECT_EQ(PumpMessages(), 1) << "a minimised game goes on";
        EXPECT_EQ(IsIconic(GetMainWindow()), nScreenMode);
        // One message in both passes: minimising adds nothing for the root in the same pump.
        ASSERT_EQ(root.m_Messages.size(), 1u);
        EXPECT_EQ(root.m_Messages[0].nMessage, WM_KILLFOCUS);
    }
    g_pWindowSystem = nullptr;
}

TEST_F(SystemMainWindow, EveryMessageIsOfferedToTheRootUIObject)
{
    PushKey(SDL_SCANCODE_B, true);
    PushKey(SDL_SCANCODE_B, false);
    EXPECT_EQ(PumpMessages(), 1) << "without a root object messages go nowhere";

    RecordingRoot root;
    g_pWindowSystem = &root;
    PushMotion(7, 8);
    PushWheel(-1);
    PushKey(SDL_SCANCODE_B, true);
    // Must come last, as the pump ends at it. The root is still offered the close before the pump
    // returns 0, which makes four messages.
    PushClose();
    EXPECT_EQ(PumpMessages(), 0);
    // Cleared before the assertion below, which leaves the function on failure and would destroy
    // root while the global still points at it.
    g_pWindowSystem = nullptr;

    ASSERT_EQ(root.m_Messages.size(), 4u);
    EXPECT_EQ(root.m_Messages[0].nMessage, WM_MOUSEMOVE);
    EXPECT_EQ(root.m_Messages[0].nB, MakeLParam(7, 8));
    EXPECT_EQ(root.m_Messages[1].nMessage, WM_MOUSEWHEEL);
    // The high word holds the signed wheel travel, 120 a step. Its sign is opposite to g_nWheel,
    // which reads 1 for the same step.
    EXPECT_EQ(root.m_Messages[1].nA >> 16, -120);
    EXPECT_EQ(root.m_Messages[2].nMessage, WM_KEYDOWN);
    EXPECT_EQ(root.m_Messages[2].nA, 'B');
    EXPECT_EQ(root.m_Messages[3].nMessage, WM_CLOSE);
    EXPECT_EQ(g_nWheel, 1);
}

}  // namespace
