// The choice box: its phases from the question to the answer, and its mouse-only choices.
#include <vector>

#include "QXAlpha/Engine/Kinds/QXSoundPlay.h"
#include "QXAlpha/Engine/Sprites/QXVObsObj.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/Visual/QXVFont2Obj.h"
#include "tests/QXAlpha/Engine/UI/talk/TalkTestSupport.h"
#include "tests/QXAlpha/Engine/UI/widgets/ListTestSupport.h"

namespace {

// These codes are handed straight to OnReceive. Of the ones tried here, the release of the left
// button on a choice is the one that answers.
constexpr int kLeftPressed = 59;
constexpr int kLeftReleased = 60;
constexpr int kDownPressed = 15;
constexpr int kSpaceReleased = 20;
// Enough ticks for the question to be typed.
constexpr int kMaxTicks = 200;

// The tests follow the box through its phases: 0 before the question is asked, 1 while it is
// typed, 2 while the player chooses and 3 once there is an answer. The screens must be on disk
// before a box is made, including 102, which the question uses although MakeBox never names it.
class ChoiceBoxTest : public TalkTest {
protected:
    void SetUp() override
    {
        TalkTest::SetUp();
        WriteBox(102, 300, 60);   // the question box
        WriteBox(103, 200, 100);  // the choice box
        WriteBox(107, 30, 16);    // a choice
        WriteBox(108, 40, 16);    // its focus image
        WriteBox(109, 50, 16);    // its push image
    }
    void WriteBox(int a_nScreen, int a_nWidth, int a_nHeight)
    {
        WriteBoxScreen(m_Temp.Path(), a_nScreen, a_nWidth, a_nHeight);
    }

    // A choice box with two choices, ids 237 and 238.
    QXWChoiceBox* MakeBox()
    {
        // The window system is the parent, so the fixture's TearDown deletes the box. Both choices
        // have a focus image but no push image, which is what the -1 means.
        auto* pBox = new QXWChoiceBox("Go on?", 103, 0, 0, &m_Owner, m_pWindowSystem.get(), 53);
        pBox->AddChoice("Yes", 107, 108, -1, 237);
        pBox->AddChoice("No", 107, 108, -1, 238);
        return pBox;
    }
    // Ticks until the box reaches the phase; the number of ticks taken, or -1.
    static int TickUntil(QXWChoiceBox* a_pBox, int32_t a_nPhase)
    {
        // The phase is checked before each tick, so a box already in the phase gives 0. Callers
        // must check for -1, which means that 200 ticks were not enough.
        for (int tick = 0; tick < kMaxTicks; ++tick) {
            if (a_pBox->GetPhase() == a_nPhase)
                return tick;
            a_pBox->ProcessTree();
        }
        return -1;
    }
};

// The question exists as a child from the start but is disabled, so nothing is typed before the
// box is first ticked. That single tick both enables it and moves the phase from 0 to 1.
TEST_F(ChoiceBoxTest, TheQuestionWaitsDisabledUntilTheFirstTick)
{
    QXWChoiceBox* pBox = MakeBox();
    QXTalkBox2* pQuestion = pBox->GetQuestionBox();
    ASSERT_NE(pQuestion, nullptr);
    EXPECT_EQ(pQuestion->m_pParent, pBox);
    EXPECT_EQ(pQuestion->m_ID, 62);
    EXPECT_EQ(PositionOf(pQuestion), std::make_pair(0, -100));
    EXPECT_EQ(pQuestion->GetState(), QXWND_DISABLED);
    EXPECT_NE(pQuestion->GetDisableTime(), 0);
    EXPECT_EQ(pBox->GetPhase(), 0);
    EXPECT_EQ(pBox->GetAnswer(), -1);
    pBox->ProcessTree();
    EXPECT_EQ(pBox->GetPhase(), 1);
    EXPECT_EQ(pQuestion->GetState(), QXWND_NORMAL);
    EXPECT_EQ(pQuestion->GetDisableTime(), 0);
}

TEST_F(ChoiceBoxTest, ChoicesSitInsideTheBoxWithTheirNamesOneItemWidthRight)
{
    // The item's width of 44 differs from the 40 of its focus image and the 50 of its push image,
    // so the test can tell which of them moves the names. The second choice stands one item width
    // to the right of the first, at 8 + 44 = 52.
    WriteBox(110, 44, 16);
    auto* pBox = new QXWChoiceBox("Go on?", 103, 0, 0, &m_Owner, m_pWindowSystem.get(), 53);
    pBox->AddChoice("Left", 110, 108, 109, 237);
    pBox->AddChoice("Right", 110, -1, -1, 238);
    EXPECT_EQ(Positions(pBox), (std::vector<std::pair<int, int>>{{8, 20}, {52, 20}}));
    QXWListItem* pFirst = Item(pBox, 0);
    // The item, its focus image (40 wide) and its push image (50 wide) all move by the item's 44.
    EXPECT_FLOAT_EQ(pFirst->GetNameObj()->GetPosition().x, 44.0f);
    ASSERT_NE(pFirst->m_pFocusWindow, nullptr);
    ASSERT_NE(pFirst->m_pPushWindow, nullptr);
    EXPECT_FLOAT_EQ(pFirst->m_pFocusWindow->GetNameObj()->GetPosition().x, 44.0f);
    EXPECT_FLOAT_EQ(pFirst->m_pPushWindow->GetNameObj()->GetPosition().x, 44.0f);
    EXPECT_FLOAT_EQ(Item(pBox, 1)->GetNameObj()->GetPosition().x, 44.0f);
}

TEST_F(ChoiceBoxTest, TheQuestionTypesAtFivePixelsATickWithoutMarkerOrCloseSound)
{
    QXWChoiceBox* pBox = MakeBox();
    QXTalkBox2* pQuestion = pBox->GetQuestionBox();
    EXPECT_EQ(pQuestion->GetSpeed(), 5);
    EXPECT_EQ(pQuestion->GetLife(), -1);
    ASSERT_GE(TickUntil(pBox, 2), 0);
    // A talk box with a marker shows it during a waiting tick, so one such tick must pass before
    // the check.
    pBox->ProcessTree();
    EXPECT_EQ(pQuestion->GetMarker()->GetDisableTime(), -1);
    // Were the question ended, it would stay silent.
    pQuestion->SetTalkState(6);
    pBox->ProcessTree();
    EXPECT_EQ(m_pWindowSystem->FindChild(QXOID_SND_ONCE), nullptr);
    EXPECT_EQ(CountCalls("AIL_start_3D_sample"), 0u);
}

// The click is passed to OnReceive directly, so it is the phase that turns it down, not the
// dispatch. Phases 0 and 1 are both tried, and neither may store an answer.
TEST_F(ChoiceBoxTest, AClickBeforeTheChoicesShowIsIgnored)
{
    QXWChoiceBox* pBox = MakeBox();
    EXPECT_EQ(pBox->OnReceive(Item(pBox, 0), kLeftReleased, 0, 0), 0);
    pBox->ProcessTree();
    ASSERT_EQ(pBox->GetPhase(), 1);
    EXPECT_EQ(pBox->OnReceive(Item(pBox, 0), kLeftReleased, 0, 0), 0);
    EXPECT_EQ(pBox->GetAnswer(), -1);
    EXPECT_EQ(pBox->GetPhase(), 1);
}

TEST_F(ChoiceBoxTest, TheChoicesShowOnceTheQuestionIsTypedAndAReleaseAnswers)
{
    QXWChoiceBox* pBox = MakeBox();
    // One choice is closed on purpose, so the open flags further down prove that the box opens its
    // choices itself.
    Item(pBox, 1)->Close();
    // The first tick only leads to phase 1, so typing the question must take the count above 1.
    ASSERT_GT(TickUntil(pBox, 2), 1);
    EXPECT_EQ(pBox->GetQuestionBox()->IsWaiting(), 1);
    pBox->ProcessTree();
    EXPECT_EQ(OpenFlags(pBox), (std::vector<int>{1, 1}));
    // The question stays waiting while the player chooses.
    for (int i = 0; i < 3; ++i)
        pBox->ProcessTree();
    EXPECT_EQ(pBox->GetQuestionBox()->IsWaiting(), 1);
    EXPECT_EQ(pBox->GetPhase(), 2);

    // The answer is the id given to AddChoice, 238, and not the place in the list. The phase
    // changes at once, but the windows stay until the next tick disables them.
    EXPECT_EQ(pBox->OnReceive(Item(pBox, 1), kLeftReleased, 0, 0), 1);
    EXPECT_EQ(pBox->GetAnswer(), 238);
    EXPECT_EQ(pBox->GetPhase(), 3);
    // The next tick puts the box and its windows away.
    pBox->ProcessTree();
    EXPECT_EQ(pBox->GetState(), QXWND_DISABLED);
    EXPECT_EQ(pBox->IsHidden(), 1);
    EXPECT_EQ(pBox->GetQuestionBox()->GetState(), QXWND_DISABLED);
    EXPECT_EQ(Item(pBox, 0)->GetState(), QXWND_DISABLED);
    // Nothing sent: the owner polls.
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

TEST_F(ChoiceBoxTest, KeysAndOtherSendersDoNothingWhileChoosing)
{
    QXWChoiceBox* pBox = MakeBox();
    ASSERT_GE(TickUntil(pBox, 2), 0);
    pBox->ProcessTree();
    for (int nCode : {kDownPressed, kSpaceReleased, kLeftPressed, 66, 72})
        EXPECT_EQ(pBox->OnReceive(Item(pBox, 0), nCode, 0, 0), 0) << nCode;
    // The stranger carries the id of the first choice, so the box must tell senders apart by the
    // window itself and not by its id.
    QXWindow stranger(-1, 0, 0, nullptr, nullptr, 237);
    EXPECT_EQ(pBox->OnReceive(&stranger, kLeftReleased, 0, 0), 0);
    EXPECT_EQ(pBox->GetSelectedId(), -1);
    EXPECT_EQ(pBox->IsOpen(), 1);
    EXPECT_EQ(pBox->GetAnswer(), -1);
    EXPECT_EQ(pBox->GetPhase(), 2);
    EXPECT_TRUE(m_Owner.m_Codes.empty());
}

// Closing and pausing are tried on the same box, one after the other. A pause time of -1 holds the
// box until it is set to 0, and then a single tick moves it to phase 1.
TEST_F(ChoiceBoxTest, AClosedOrPausedBoxDoesNotMoveOn)
{
    QXWChoiceBox* pBox = MakeBox();
    pBox->Close();
    pBox->ProcessTree();
    EXPECT_EQ(pBox->GetPhase(), 0);
    pBox->Open();
    pBox->SetPauseTime(-1);
    pBox->ProcessTree();
    EXPECT_EQ(pBox->GetPhase(), 0);
    pBox->SetPauseTime(0);
    pBox->ProcessTree();
    EXPECT_EQ(pBox->GetPhase(), 1);
}

// An owner can use the box again by setting the phase to 0 and the answer to -1; the next tick
// then starts the question as it did the first time.
TEST_F(ChoiceBoxTest, PhaseZeroAsksAgain)
{
    QXWChoiceBox* pBox = MakeBox();
    ASSERT_GE(TickUntil(pBox, 2), 0);
    pBox->SetPhase(0);
    pBox->SetAnswer(-1);
    pBox->ProcessTree();
    EXPECT_EQ(pBox->GetPhase(), 1);
}

}  // namespace
