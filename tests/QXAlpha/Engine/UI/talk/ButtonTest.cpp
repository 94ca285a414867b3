// Buttons: which image shows in each state, the codes they send, the click sound and the state
// windows' screens.
#include <string>
#include <vector>

#include "QXAlpha/Engine/UI/QXButton.h"
#include "QXAlpha/Engine/UI/QXFrameMedia.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "tests/QXAlpha/Engine/UI/talk/TalkTestSupport.h"
#include "tests/support/AssertionText.h"

namespace {

constexpr int kLeftButton = 0x01;
// Screen 60 is the button itself, 61 and 62 its state images; 63 is a state image that has hit
// regions.
constexpr int kButtonScreen = 60, kFocusScreen = 61, kPushScreen = 62, kRegionScreen = 63;
constexpr int kClickSound = 77;

// Counts its draws inside a window's visual container.
class DrawCounter : public QXVObject {
public:
    explicit DrawCounter(QXGameObj2* a_pParent) : QXVObject(a_pParent, 326) {}
    // Reached only when the window around it is drawn, so a count above zero means that window's
    // image shows.
    void Render() override { ++m_nDraws; }
    int m_nDraws = 0;
};

// The click sound as a stand-in that counts its starts.
struct ClickLog {
    static int s_nPlays;
    // Hands back a plain object owned by its parent, so the click needs no sound library.
    static QXVObject* Sound(int32_t, int32_t, QXGameObj2* a_pParent)
    {
        return new QXVObject(a_pParent, QX_FRAME_SOUND_TYPE);
    }
    static void Play(QXVObject*) { ++s_nPlays; }
    static void Stop(QXVObject*) {}
};
// Static because the hooks are plain functions without an object; SetUp sets it back to zero for
// each test.
int ClickLog::s_nPlays = 0;

class ButtonTest : public TalkTest {
protected:
    void SetUp() override
    {
        TalkTest::SetUp();
        // The hooks have to be in place before a test makes a button, since the click in its
        // screen goes through them.
        GetFrameMedia() = QXFrameMedia{nullptr, ClickLog::Sound, ClickLog::Play, ClickLog::Stop};
        ClickLog::s_nPlays = 0;
        datagen::ScreenLayout button;
        button.Size[0] = 40;
        button.Size[1] = 20;
        button.bRegion = true;
        datagen::ScreenDecoration click;
        click.nKind = datagen::SCREEN_SOUND;
        click.nResource = kClickSound;
        click.nSecond = 1;
        button.Decorations = {click};
        WriteScreen(kButtonScreen, button);
        datagen::ScreenLayout image;
        image.Size[0] = 40;
        image.Size[1] = 20;
        WriteScreen(kFocusScreen, image);
        WriteScreen(kPushScreen, image);
        // Set only after screens 61 and 62 are written, so that 63 alone among the images carries
        // the region.
        image.bRegion = true;
        WriteScreen(kRegionScreen, image);
    }
    // A button at (10, 10) whose images count their draws.
    QXButton* MakeButton(int32_t a_nKind, int32_t a_nFocus = kFocusScreen, int32_t a_nPush = kPushScreen)
    {
        auto* pButton =
            new QXButton(kButtonScreen, a_nFocus, a_nPush, 10, 10, &m_Owner, m_pWindowSystem.get(), 60, a_nKind);
        // The counters hang in the windows' visual containers and are freed with them. A screen of
        // -1 makes no state window, and its counter stays null.
        m_pNormal = new DrawCounter(pButton->GetVObject());
        m_pFocus = pButton->m_pFocusWindow ? new DrawCounter(pButton->m_pFocusWindow->GetVObject()) : nullptr;
        m_pPush = pButton->m_pPushWindow ? new DrawCounter(pButton->m_pPushWindow->GetVObject()) : nullptr;
        m_pButton = pButton;
        return pButton;
    }
    // The images one frame of the button draws: "normal", "focus", "push", joined by "+".
    std::string Shown()
    {
        std::string shown;
        for (DrawCounter* pCounter : {m_pNormal, m_pFocus, m_pPush}) {
            // Zeroed first, so the counts cover just the one frame drawn below.
            if (pCounter != nullptr)
                pCounter->m_nDraws = 0;
        }
        m_pButton->RenderTree();
        const char* names[] = {"normal", "focus", "push"};
        // The result follows this fixed order and not the order of drawing: focus and push
        // together always read "focus+push".
        DrawCounter* counters[] = {m_pNormal, m_pFocus, m_pPush};
        for (int i = 0; i < 3; ++i) {
            if (counters[i] != nullptr && counters[i]->m_nDraws > 0)
                shown += (shown.empty() ? "" : "+") + std::string(names[i]);
        }
        return shown;
    }
    // One tick of the mouse over the button (inside when a_bInside) with the left button's counter;
    // the pointer moved one pixel since the last tick when a_bMoved.
    int32_t Mouse(bool a_bInside, int a_nLeft, bool a_bMoved = false)
    {
        // The button covers x 10 to 50 and y 10 to 30, so (20, 15) is inside and (200, 15)
        // outside.
        const int nX = a_bInside ? 20 : 200;
        Sample sample{{}, nX, 15, a_bMoved ? nX - 1 : nX, 15};
        // The counter is 1 on the tick of the press, 2 while held on and -1 on the release; with 0
        // the key is left out of the sample.
        if (a_nLeft != 0)
            sample.Keys = {{kLeftButton, a_nLeft}};
        SetInput(sample);
        return m_pButton->DispatchMouse();
    }
    // The codes the owner got, without the "button up" code every idle tick sends.
    std::vector<int> Heard()
    {
        std::vector<int> codes;
        for (int nCode : m_Owner.Take()) {
            if (nCode != 58 && nCode != 62)
                codes.push_back(nCode);
        }
        return codes;
    }

    QXButton* m_pButton = nullptr;
    DrawCounter* m_pNormal = nullptr;
    DrawCounter* m_pFocus = nullptr;
    DrawCounter* m_pPush = nullptr;
};

using Codes = std::vector<int>;

TEST_F(ButtonTest, StartsNormalWithClosedStateWindowsOwnedByTheButton)
{
    QXButton* pButton = MakeButton(QXBUTTON_NORMAL);
    EXPECT_EQ(pButton->GetKind(), QXBUTTON_NORMAL);
    EXPECT_EQ(pButton->IsHoverImageEnabled(), 1);
    EXPECT_EQ(pButton->IsHovered(), 0);
    EXPECT_EQ(pButton->IsPressed(), 0);
    for (QXWindow* pState : {pButton->m_pFocusWindow, pButton->m_pPushWindow}) {
        ASSERT_NE(pState, nullptr);
        EXPECT_EQ(pState->m_pParent, pButton);
        EXPECT_EQ(pState->GetOwner(), pButton);
        EXPECT_EQ(pState->m_ID, 60);
        EXPECT_EQ(pState->IsOpen(), 0);
        // Closed state windows are disabled as well, so ticks pass them by until the button opens
        // them.
        EXPECT_EQ(pState->GetDisableTime(), -1);
        EXPECT_EQ(pState->GetVisualPosition(), ORVVector3(0, 0, 0));
        EXPECT_EQ(pState->GetLevel(), pButton->GetLevel() - 1);
    }
    EXPECT_EQ(Shown(), "normal");
    EXPECT_EQ(ClickLog::s_nPlays, 0);
}

TEST_F(ButtonTest, ANormalButtonShowsFocusOnHoverAndPushWhilePressed)
{
    MakeButton(QXBUTTON_NORMAL);
    // Entering sends 65, moving inside 66 and leaving 67. A mouse press sends 59 and then 57, a
    // release 60.
    EXPECT_EQ(Mouse(true, 0), 1);
    EXPECT_EQ(Heard(), (Codes{65}));
    EXPECT_EQ(Shown(), "focus");
    Mouse(true, 0, true);
    EXPECT_EQ(Heard(), (Codes{66}));
    EXPECT_EQ(m_pButton->IsHovered(), 1);

    Mouse(true, 1);
    EXPECT_EQ(Heard(), (Codes{59, 57}));
    // The focus window stays open under the push window; only the button's own image is hidden.
    EXPECT_EQ(Shown(), "focus+push");
    EXPECT_EQ(m_pButton->IsPressed(), 1);
    EXPECT_EQ(ClickLog::s_nPlays, 1);

    // The release shows the button's own image again under the still open focus window.
    Mouse(true, -1);
    EXPECT_EQ(Heard(), (Codes{60}));
    EXPECT_EQ(m_pButton->IsPressed(), 0);
    EXPECT_EQ(Shown(), "normal+focus");

    Mouse(false, 0);
    EXPECT_EQ(Heard(), (Codes{67}));
    EXPECT_EQ(Shown(), "normal");
    EXPECT_EQ(m_pButton->IsHovered(), 0);
}

TEST_F(ButtonTest, WithoutAFocusScreenHoverSendsItsCodeAndChangesNothing)
{
    MakeButton(QXBUTTON_NORMAL, -1);
    EXPECT_EQ(m_pButton->m_pFocusWindow, nullptr);
    Mouse(true, 0);
    EXPECT_EQ(Heard(), (Codes{65}));
    // The button hides its own image only when a state window takes its place; without one it
    // would vanish under the pointer.
    EXPECT_EQ(m_pButton->GetHideTime(), 0);
    EXPECT_EQ(Shown(), "normal");
}

TEST_F(ButtonTest, DisabledHoverImageOnANormalButtonKeepsThePushImage)
{
    MakeButton(QXBUTTON_NORMAL);
    m_pButton->DisableHoverImage();
    Mouse(true, 0);
    EXPECT_EQ(Heard(), (Codes{65}));
    EXPECT_EQ(Shown(), "normal");
    // The enter code still goes out, but the hover state is not taken when its image is disabled.
    EXPECT_EQ(m_pButton->IsHovered(), 0);
    // On this kind the switch affects hover alone: the press still opens the push window. The
    // toggle button in the next test shows no push image in the same case.
    Mouse(true, 1);
    EXPECT_EQ(Shown(), "push");
    Mouse(true, -1);
    Mouse(false, 0);
    EXPECT_EQ(Heard(), (Codes{59, 57, 60, 67}));
    EXPECT_EQ(Shown(), "normal");
}

TEST_F(ButtonTest, DisabledHoverImageOnAToggleButtonPressesWithoutThePushImage)
{
    MakeButton(QXBUTTON_TOGGLE);
    m_pButton->DisableHoverImage();
    Mouse(true, 1);
    EXPECT_EQ(Heard(), (Codes{59, 57})) << "enter and move send nothing on other kinds";
    EXPECT_EQ(m_pButton->IsPressed(), 1);
    EXPECT_EQ(ClickLog::s_nPlays, 1);
    EXPECT_EQ(Shown(), "normal");

    // With the hover image the same press shows the push image.
    m_pButton->Release();
    m_pButton->EnableHoverImage();
    Mouse(true, 1);
    EXPECT_EQ(Shown(), "push");
}

TEST_F(ButtonTest, OtherKindsStayPressedAfterTheReleaseUntilTheOwnerReleasesThem)
{
    MakeButton(2);
    // The pointer enters, moves and presses in a single tick, yet only the press is heard: this
    // kind sends neither 65 nor 66.
    Mouse(true, 1, true);
    EXPECT_EQ(Heard(), (Codes{59, 57}));
    EXPECT_EQ(Shown(), "push");
    Mouse(true, -1);
    Mouse(false, 0);
    EXPECT_EQ(Heard(), (Codes{60}));
    // The release code was sent and the pointer has left, but the state holds, as only the owner
    // ends it.
    EXPECT_EQ(m_pButton->IsPressed(), 1);
    EXPECT_EQ(Shown(), "push");

    // On this kind Unhover and Hover act on the pressed state, so the hovered flag stays 0
    // throughout.
    m_pButton->Unhover();
    EXPECT_EQ(m_pButton->IsPressed(), 0);
    EXPECT_EQ(Shown(), "normal");
    // Hover presses such a button, as a list marks its chosen item.
    m_pButton->Hover();
    EXPECT_EQ(m_pButton->IsPressed(), 1);
    EXPECT_EQ(m_pButton->IsHovered(), 0);
    EXPECT_EQ(Shown(), "push");
    m_pButton->Release();
    EXPECT_EQ(Shown(), "normal");
}

TEST_F(ButtonTest, CloseAndOpenBringBackTheImageOfTheCurrentState)
{
    struct Case {
        const char* szName;
        void (QXButton::*pState)();
        const char* szShown;
    };
    // The states are set by direct calls and not by the mouse. Press therefore shows "push" alone,
    // without the open focus window a pointer would leave below it.
    const Case cases[] = {
        {"pressed", &QXButton::Press, "push"},
        {"hovered", &QXButton::Hover, "focus"},
        {"normal", &QXButton::Release, "normal"},
    };
    for (const Case& c : cases) {
        QXButton* pButton = MakeButton(QXBUTTON_NORMAL);
        (pButton->*c.pState)();
        EXPECT_EQ(Shown(), c.szShown) << c.szName;
        // Close shuts the state windows too but keeps the button's state, from which Open picks
        // the window to show again.
        pButton->Close();
        EXPECT_EQ(Shown(), "") << c.szName;
        EXPECT_EQ(pButton->m_pFocusWindow->IsOpen(), 0) << c.szName;
        EXPECT_EQ(pButton->m_pPushWindow->IsOpen(), 0) << c.szName;
        pButton->Open();
        EXPECT_EQ(Shown(), c.szShown) << c.szName;
        // MakeButton replaces the button and all three counters in the next round, so Shown must
        // not be called in between.
        delete pButton;
    }
}

TEST_F(ButtonTest, PressingTwiceWithoutReleasePlaysTheClickTwice)
{
    MakeButton(QXBUTTON_NORMAL);
    Mouse(true, 1);
    Mouse(true, 2);
    EXPECT_EQ(ClickLog::s_nPlays, 1) << "holding the button is no new press";
    // A direct call plays the click and sends 57 but not 59, which comes from the mouse alone.
    // Hence the list ends in 57 twice.
    m_pButton->Press();
    EXPECT_EQ(ClickLog::s_nPlays, 2);
    EXPECT_EQ(Heard(), (Codes{65, 59, 57, 57}));
}

TEST_F(ButtonTest, TheNamedFormNamesTheButtonAndEachStateWindow)
{
    auto* pButton = new QXButton("OK", kButtonScreen, kFocusScreen, kPushScreen, 0, 0, &m_Owner, m_pWindowSystem.get(),
                                 60, QXBUTTON_NORMAL);
    // The casts give the button and its windows one common type, which the braced list needs.
    for (QXFrame* pFrame : {static_cast<QXFrame*>(pButton), static_cast<QXFrame*>(pButton->m_pFocusWindow),
                            static_cast<QXFrame*>(pButton->m_pPushWindow)}) {
        ASSERT_NE(pFrame->GetNameObj(), nullptr);
        EXPECT_EQ(pFrame->GetNameObj()->m_pParent, pFrame->GetVObject());
    }
    EXPECT_EQ(FailedAssertion([&] {
                  QXButton unnamed(nullptr, kButtonScreen, -1, -1, 0, 0, &m_Owner, nullptr, 60, QXBUTTON_NORMAL);
              }),
              "a_pName != NULL");
}

TEST_F(ButtonTest, AStateScreenWithHitRegionsIsReported)
{
    // The first button is the control: plain images report nothing, so the message in the second
    // capture comes from screen 63. Each capture must be closed before the next one opens.
    testing::internal::CaptureStderr();
    MakeButton(QXBUTTON_NORMAL);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    MakeButton(QXBUTTON_NORMAL, kRegionScreen);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("screen 63 has hit regions"), std::string::npos);
    // The button still works: the data is at fault, not the game.
    Mouse(true, 0);
    EXPECT_EQ(m_pButton->IsHovered(), 1);
}

TEST_F(ButtonTest, DeletingTheButtonDeletesItsStateWindows)
{
    QXButton* pButton = MakeButton(QXBUTTON_NORMAL);
    EXPECT_EQ(pButton->m_nChild, 2);
    // Clears both pointers as well, because Hover and Press look at them to decide what to open.
    // The counters inside the windows go too, so Shown is not used after this.
    pButton->DeleteStateWindows();
    EXPECT_EQ(pButton->m_pFocusWindow, nullptr);
    EXPECT_EQ(pButton->m_pPushWindow, nullptr);
    EXPECT_EQ(pButton->m_nChild, 0);
    // Without state windows nothing hides.
    pButton->Hover();
    pButton->Press();
    EXPECT_EQ(pButton->GetHideTime(), 0);
    // The states are kept in the button itself and change even when there is no image for them.
    EXPECT_EQ(pButton->IsHovered(), 1);
    EXPECT_EQ(pButton->IsPressed(), 1);
    delete pButton;
    EXPECT_EQ(m_pWindowSystem->m_nChild, 0);
}

}  // namespace
