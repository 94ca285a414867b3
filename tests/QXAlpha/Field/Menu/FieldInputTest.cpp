// The field dealer's input through its menu window: which codes act on the player, only in the
// menu's adventure mode and only from the menu window; walking with the arrows and steering with
// the mouse through the window layer; the menu mode that the right button opens and closes; and
// facing the cursor as the camera sees it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "QXAlpha/Engine/View/QXCamera.h"
#include "QXAlpha/Engine/UI/QXWChoiceBox.h"
#include "QXAlpha/Engine/UI/QXWList.h"
#include "QXAlpha/Engine/UI/QXWYesNoBox.h"
#include "tests/QXAlpha/Field/Menu/FieldMenuTestSupport.h"

namespace {

constexpr int32_t kMap = 5;
constexpr int32_t kPlayerChr = 1;

class FieldInputTest : public FieldMenuTest {
protected:
    void SetUp() override
    {
        FieldMenuTest::SetUp();
        MakeDataManager(TestCharacters());
        WriteLevel(kMap, {datagen::FloorBlock(0)});
        m_pDealer = std::make_unique<MenuFldDealer>(kMap);
        m_pMenu = m_pDealer->MakeMenu();
        m_pPlayer = m_pDealer->AddPlayer(kPlayerChr, ORVVector3(0, 0, 0));
        m_pPlayer->TransformTree();
        m_pDealer->SetMode(2);
        // A camera turned a quarter about Z and standing off the origin: it looks along +X with
        // +Z up, so the screen's right is the world's -Y.
        m_pCamera = std::make_unique<QXCamera>(nullptr);
        m_pCamera->SetViewMatrix(ORVMatrix(0, -1, 0, 30, 0, 0, 1, -40, -1, 0, 0, 500, 0, 0, 0, 1));
        g_pCamera = m_pCamera.get();
    }
    void TearDown() override
    {
        g_pCamera = nullptr;
        m_pCamera.reset();
        m_pDealer.reset();
        FieldMenuTest::TearDown();
    }

    // One tick of input through the window layer, then the player's own tick.
    void Tick(const Sample& a_Sample)
    {
        SetInput(a_Sample);
        m_pMenu->DispatchKeys();
        m_pMenu->DispatchMouse();
        m_pPlayer->Process();
    }
    void Send(int a_nCode) { m_pDealer->OnReceive(m_pMenu, a_nCode, 0, 0); }
    float Heading() const { return m_pPlayer->GetAngles().z; }

    std::unique_ptr<MenuFldDealer> m_pDealer;
    QXFldMenu* m_pMenu = nullptr;
    QXFChr* m_pPlayer = nullptr;
    std::unique_ptr<QXCamera> m_pCamera;
};

// What a code did to the player: heading change, action kind, steering, mode.
struct Effect {
    float fTurn;
    int32_t nAction;
    int32_t bSteering;
    int32_t nMode;
};

TEST_F(FieldInputTest, EachCodeActsOnThePlayerOnlyInTheAdventureModeAndFromTheMenu)
{
    const float kPi = 3.14159265f;
    struct TCase {
        int nCode;
        bool bSteerFirst;
        Effect Acting;
    };
    const int32_t nStand = QXFCA_STAND;
    const int32_t nRun = QXFCA_RUN;
    const TCase cases[] = {
        {1, false, {0.15f, nStand, 0, 2}}, {5, false, {-0.15f, nStand, 0, 2}}, {9, false, {0, nRun, 0, 2}},
        {12, false, {0, nStand, 0, 2}},    {16, false, {kPi, nStand, 0, 2}},   {57, false, {0, nStand, 0, 2}},
        {57, true, {0, nRun, 1, 2}},       {59, false, {0, nStand, 1, 2}},     {60, true, {0, nStand, 0, 2}},
        {64, true, {0, nStand, 0, 5}},     {66, false, {0, nStand, 0, 2}},     {13, false, {0, nStand, 0, 2}},
        {21, false, {0, nStand, 0, 2}},    {27, false, {0, nStand, 0, 2}},     {61, false, {0, nStand, 0, 2}},
    };
    // The same message from another sender, or in another menu mode, does nothing.
    struct TWay {
        const char* pName;
        int32_t nMenuMode;
        int nSender;
    };
    const TWay ways[] = {{"acting", 1, QXFM_MAIN}, {"adventure window", 1, QXFM_ADVENTURE}, {"none", 0, QXFM_MAIN},
                         {"event", 2, QXFM_MAIN},  {"system menu", 3, QXFM_MAIN},           {"stored 9", 9, QXFM_MAIN}};
    QXGameObj2 other(nullptr, QXFM_ADVENTURE);
    for (const TCase& c : cases) {
        for (const TWay& way : ways) {
            const std::string strAt = "code " + std::to_string(c.nCode) + " " + way.pName;
            m_pDealer->SetMode(2);
            m_pPlayer->Stop();
            m_pPlayer->SetFacing(0.5f);
            if (c.bSteerFirst)
                Send(59);
            m_pPlayer->Stop();
            m_pPlayer->SetFacing(0.5f);
            m_pMenu->SetMenuMode(way.nMenuMode);
            QXGameObj2* pFrom = way.nSender == QXFM_MAIN ? static_cast<QXGameObj2*>(m_pMenu) : &other;
            // The cursor on the centre: facing it changes nothing, so turns show only the keys'.
            SetInput({{}, 320, 240, 320, 240});
            EXPECT_EQ(m_pDealer->OnReceive(pFrom, c.nCode, 0, 0), 0) << strAt;
            const bool bActs = way.nMenuMode == 1 && way.nSender == QXFM_MAIN;
            const Effect expect = bActs ? c.Acting : Effect{0, nStand, c.bSteerFirst ? 1 : 0, 2};
            float fTurn = Heading() - 0.5f;
            EXPECT_NEAR(std::remainder(fTurn - expect.fTurn, 2 * kPi), 0.0f, 1e-4f) << strAt;
            EXPECT_EQ(m_pPlayer->GetActionKind(), expect.nAction) << strAt;
            EXPECT_EQ(m_pDealer->IsSteering(), expect.bSteering) << strAt;
            EXPECT_EQ(m_pDealer->GetMode(), expect.nMode) << strAt;
            m_pMenu->SetMenuMode(1);
            m_pDealer->EndSteering();
        }
    }
}

TEST_F(FieldInputTest, HoldingTheUpArrowWalksEveryTickAndLettingGoStops)
{
    m_pPlayer->SetFacing(0);
    std::vector<float> ys{m_pPlayer->GetLocation().y};
    const int counters[] = {1, 2, 3, 4, -1, 0, 0};
    for (int nCount : counters) {
        Tick({{{kVkUp, nCount}}, 320, 240, 320, 240});
        ys.push_back(m_pPlayer->GetLocation().y);
    }
    // Heading 0 faces -Y: each held tick takes the player further; after the release it stands.
    for (size_t i = 1; i <= 4; ++i)
        EXPECT_LT(ys[i], ys[i - 1] - 0.1f) << "tick " << i;
    EXPECT_EQ(m_pPlayer->GetActionKind(), QXFCA_STAND);
    EXPECT_FLOAT_EQ(ys[6], ys[5]);
    EXPECT_FLOAT_EQ(ys[7], ys[6]);
    EXPECT_NEAR(m_pPlayer->GetLocation().x, 0.0f, 1e-4f);

    // Outside the adventure mode the held arrow reaches nobody.
    m_pMenu->SetMenuMode(2);
    const ORVVector3 before = m_pPlayer->GetLocation();
    for (int nCount : {1, 2, 3})
        Tick({{{kVkUp, nCount}}, 320, 240, 320, 240});
    EXPECT_FLOAT_EQ(m_pPlayer->GetLocation().y, before.y);
}

TEST_F(FieldInputTest, TheRightButtonOpensTheMenuAndItsCancelReturnsToPlay)
{
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    Tick({{{kVkRightButton, -1}}, 100, 100, 100, 100});
    EXPECT_EQ(m_pDealer->GetMode(), 5);
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    m_pDealer->ProcessMenu();
    EXPECT_EQ(m_pMenu->GetMenuMode(), 3);
    EXPECT_EQ(m_pMenu->m_pSystemMenu->IsOpen(), 1);
    // The menu stays up while it is open; a right release anywhere on the screen closes it.
    for (int i = 0; i < 3; ++i) {
        m_pDealer->ProcessMenu();
        EXPECT_EQ(m_pDealer->GetMode(), 5);
    }
    Tick({{{kVkRightButton, -1}}, 600, 450, 600, 450});
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    EXPECT_EQ(m_pDealer->GetMode(), 5);
    m_pDealer->ProcessMenu();
    EXPECT_EQ(m_pDealer->GetMode(), 2);
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    // Back in play the arrows walk again.
    Tick({{{kVkUp, 1}}, 600, 450, 600, 450});
    EXPECT_EQ(m_pPlayer->GetActionKind(), QXFCA_RUN);
}

TEST_F(FieldInputTest, TheRightButtonOutsideTheAdventureModeOpensNothing)
{
    for (int32_t nMenuMode : {0, 2}) {
        m_pMenu->SetMenuMode(nMenuMode);
        Tick({{{kVkRightButton, -1}}, 100, 100, 100, 100});
        EXPECT_EQ(m_pDealer->GetMode(), 2) << "menu mode " << nMenuMode;
    }
}

// The event's question and its yes/no box ignore the right button, wherever it is let go: the box
// stays unanswered, the menu in its event mode, the field in play.
TEST_F(FieldInputTest, TheRightButtonOnTheEventsBoxesChangesNothing)
{
    // The question's screens: its question, its panel, a choice and the choice under the pointer.
    for (const int32_t nScreen : {102, 103, 107, 108})
        WriteScreen(nScreen, ScreenSize(nScreen).first, ScreenSize(nScreen).second);
    m_pMenu->SetMenuMode(QXFMM_EVENT);
    QXWChoiceBox* pChoice = m_pMenu->OpenChoiceBox("Q");
    pChoice->AddChoice("A", 107, 108, -1, 237);
    for (int i = 0; i < 300 && pChoice->GetPhase() != QXWCB_CHOOSING; ++i)
        WindowSystem()->ProcessTree();
    ASSERT_EQ(pChoice->GetPhase(), QXWCB_CHOOSING);
    const auto expectUnchanged = [&](const char* a_szBox) {
        for (const auto& [nX, nY] : {std::pair{20, 30}, std::pair{320, 240}, std::pair{600, 450}}) {
            SCOPED_TRACE(std::string(a_szBox) + " at " + std::to_string(nX) + ", " + std::to_string(nY));
            Tick({{{kVkRightButton, 1}}, nX, nY, nX, nY});
            Tick({{{kVkRightButton, -1}}, nX, nY, nX, nY});
            EXPECT_EQ(m_pMenu->GetMenuMode(), QXFMM_EVENT);
            EXPECT_EQ(m_pDealer->GetMode(), 2);
            EXPECT_EQ(pChoice->GetPhase(), QXWCB_CHOOSING);
            EXPECT_EQ(pChoice->GetAnswer(), -1);
        }
    };
    expectUnchanged("question");
    QXWYesNoBox* pYesNo = m_pMenu->OpenYesNoBox();
    expectUnchanged("yes/no box");
    EXPECT_EQ(pYesNo->IsAnswered(), 0);
    EXPECT_EQ(m_pMenu->m_pYesNoBox, pYesNo);
}

TEST_F(FieldInputTest, TheCursorTurnsThePlayerAsTheCameraSeesIt)
{
    struct TCase {
        const char* pName;
        int nX, nY;
        ORVVector3 vFacing;
    };
    // The screen's right is the camera's right (-Y), up the way it looks (+X), down toward it.
    const TCase cases[] = {
        {"right", 500, 240, {0, -1, 0}},
        {"left", 10, 240, {0, 1, 0}},
        {"up", 320, 20, {1, 0, 0}},
        {"down", 320, 470, {-1, 0, 0}},
        {"up and right", 420, 140, {0.70710678f, -0.70710678f, 0}},
    };
    for (const TCase& c : cases) {
        m_pPlayer->SetFacing(2.0f);
        SetInput({{}, c.nX, c.nY, c.nX, c.nY});
        Send(59);
        const ORVVector3 vFacing = m_pPlayer->GetDirection();
        EXPECT_NEAR(vFacing.x, c.vFacing.x, 1e-3f) << c.pName;
        EXPECT_NEAR(vFacing.y, c.vFacing.y, 1e-3f) << c.pName;
        m_pDealer->EndSteering();
    }
}

TEST_F(FieldInputTest, SteeringFollowsTheCursorWhileTheLeftButtonIsDown)
{
    // Pressed at the right: steering, facing the camera's right.
    Tick({{{kVkLeftButton, 1}}, 500, 240, 500, 240});
    EXPECT_EQ(m_pDealer->IsSteering(), 1);
    EXPECT_NEAR(m_pPlayer->GetDirection().y, -1.0f, 1e-3f);
    // Held and moved above the centre: turns and runs that way.
    const ORVVector3 before = m_pPlayer->GetLocation();
    Tick({{{kVkLeftButton, 2}}, 320, 20, 500, 240});
    EXPECT_NEAR(m_pPlayer->GetDirection().x, 1.0f, 1e-3f);
    EXPECT_EQ(m_pPlayer->GetActionKind(), QXFCA_RUN);
    EXPECT_GT(m_pPlayer->GetLocation().x, before.x + 0.1f);
    // Released: steering ends and the player stops; moving the cursor turns nothing.
    Tick({{{kVkLeftButton, -1}}, 320, 20, 320, 20});
    EXPECT_EQ(m_pDealer->IsSteering(), 0);
    EXPECT_EQ(m_pPlayer->GetActionKind(), QXFCA_STAND);
    Tick({{}, 10, 240, 320, 20});
    EXPECT_NEAR(m_pPlayer->GetDirection().x, 1.0f, 1e-3f);
}

TEST_F(FieldInputTest, EndSteeringStopsThePlayerAndTheSteering)
{
    Send(59);
    Send(57);
    ASSERT_EQ(m_pPlayer->GetActionKind(), QXFCA_RUN);
    m_pDealer->EndSteering();
    EXPECT_EQ(m_pDealer->IsSteering(), 0);
    EXPECT_EQ(m_pPlayer->GetActionKind(), QXFCA_STAND);
    const ORVVector3 before = m_pPlayer->GetLocation();
    m_pPlayer->Process();
    EXPECT_FLOAT_EQ(m_pPlayer->GetLocation().x, before.x);
    EXPECT_FLOAT_EQ(m_pPlayer->GetLocation().y, before.y);
    // A held left button no longer walks.
    Send(57);
    EXPECT_EQ(m_pPlayer->GetActionKind(), QXFCA_STAND);
}

TEST_F(FieldInputTest, PlayEventsAndBattlesSetTheirMenuModes)
{
    m_pDealer->SetMode(6);
    EXPECT_EQ(m_pMenu->GetMenuMode(), 2);
    m_pDealer->SetMode(2);
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    m_pDealer->LockEvent();
    EXPECT_EQ(m_pMenu->GetMenuMode(), 2);
    m_pDealer->UnlockEvent();
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    m_pDealer->SetMode(3);
    EXPECT_EQ(m_pMenu->GetMenuMode(), 1);
    m_pDealer->StartBattle();
    EXPECT_EQ(m_pMenu->GetMenuMode(), 0);
}

}  // namespace
