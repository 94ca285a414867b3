// What the player's input does around the boxes that take it from the demo field: the tap or click
// that ends the character's last line does no more than end it, and a left button let go while a
// line or the wall event had the input leaves the player no longer steering; and the character that
// gave its gift walks off and stands apart from the player while the gift's message shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QXAlpha/Engine/Events/QXEvent.h"
#include "QXAlpha/Engine/Startup/QXEngine.h"
#include "QXAlpha/Engine/UI/QXTalkBox.h"
#include "QXAlpha/Field/Actors/QXFActiveChr.h"
#include "QXAlpha/Field/Actors/QXFActiveObj.h"
#include "QXAlpha/Field/Actors/QXFChr.h"
#include "QXAlpha/Field/Menu/QXFldMenu.h"
#include "QXAlpha/Kernel/System/QXSystem.h"
#include "QXAlpha/Kernel/System/QXWindowSystem.h"
#include "tests/QXAlpha/Field/Play/FieldRunTestSupport.h"
#include "tests/QXAlpha/Playthrough/ScriptedPlayer.h"
#include "tests/support/MessageBoxRecorder.h"
#include "tools/datagen/lib/Demo/DemoField.h"

namespace {

constexpr int kLineType = 61;  // a character's talk line
// Where the player stands to talk: this far from the character, which walks off by its stroll
// radius after its last line and is still near enough to talk to then.
constexpr float kTalkStand = 25.0f;
// The ticks the prompt shows again after a talk before the test takes it that none follows.
constexpr int kQuietTicks = 30;

class FieldTalkInputTest : public FieldHeadlessTest {
protected:
    static QXFldDealer* Dealer() { return RunningDealer(); }
    // The character's line while it shows, or null.
    static QXTalkBox* Line()
    {
        QXFldObjInfo* pObj = Dealer()->FindObjectData(datagen::DEMO_NPC_OBJECT);
        auto* pBox = pObj->Temp3.GetObject<QXTalkBox>();
        return pBox != nullptr && pBox->m_ID == kLineType ? pBox : nullptr;
    }
    static bool LineWaits() { return Line() != nullptr && Line()->IsWaiting() != 0; }

    // The player put near the character, toward the room's middle, until the talk prompt shows.
    ScriptedPlayer::Step StandByTheCharacter()
    {
        return [] {
            if (Dealer()->IsNpcTalkShown() != 0)
                return true;
            const ORVVector3 vNpc = Dealer()->FindActiveObject(datagen::DEMO_NPC_OBJECT)->GetVisualPosition();
            const float fLength = std::hypot(vNpc.x, vNpc.y);
            QXFChr* pPlayer = Dealer()->GetPlayActor();
            pPlayer->SetLocation(vNpc.x - vNpc.x / fLength * kTalkStand, vNpc.y - vNpc.y / fLength * kTalkStand,
                                 pPlayer->GetLocation().z);
            return false;
        };
    }
    // Space held until the character's next line shows; let go on the next step.
    ScriptedPlayer::Step AskForALine()
    {
        return [this] {
            m_Player.SetKey(SDL_SCANCODE_SPACE, true);
            return Line() != nullptr;
        };
    }
    // The line typed: it waits for the player.
    ScriptedPlayer::Step TheLineIsTyped()
    {
        return [this] {
            m_Player.SetKey(SDL_SCANCODE_SPACE, false);
            return LineWaits();
        };
    }
    void PushLeft(bool a_bDown) { PushButton(SDL_BUTTON_LEFT, a_bDown, kClientWidth / 2, kClientHeight / 2); }

    ScriptedPlayer m_Player;
};

// One tap of space or one click ends the last line of a talk and nothing more: the character
// walks off and the prompt shows again, but no line comes until the player asks anew. The press
// and the release fall on the ticks around the line's end (counted from the tick the line is first
// seen waiting, whose next sample is the first the box can take); space ends a line on its release,
// the left button on its press.
TEST_F(FieldTalkInputTest, TheTapThatEndsTheLastLineDoesNotBeginTheTalkAgain)
{
    struct TCase {
        const char* szWhat;
        bool bButton;
        int nPress, nRelease;
    };
    const TCase cases[] = {
        // The first case counts how long the line types.
        {"space pressed as the line waits, released the next tick", false, 0, 1},
        {"space held from two ticks before, released as the line waits", false, -2, 0},
        {"space held from a tick before, released as the line waits", false, -1, 0},
        {"space held from a tick before, released the tick after", false, -1, 1},
        {"space pressed as the line waits, released two ticks later", false, 0, 2},
        {"space pressed a tick late, released the tick after", false, 1, 2},
        {"a click as the line waits, let go the next tick", true, 0, 1},
        {"a click as the line waits, let go two ticks later", true, 0, 2},
        {"a click a tick late, let go the next tick", true, 1, 2},
        {"a click a tick late, let go two ticks later", true, 1, 3},
    };
    int nTyping = -1;  // ticks from the line's showing to its waiting
    std::vector<std::string> restarted;
    m_Player.Then("the gift was given before", 1, [] {
        g_pEvent->m_pSwitch[datagen::DEMO_GIFT_SWITCH] = 1;
        return true;
    });
    for (const TCase& c : cases) {
        const std::string strCase = c.szWhat;
        m_Player.Then("stands by the character: " + strCase, 300, StandByTheCharacter());
        m_Player.Then("asks for the first line: " + strCase, 10, AskForALine());
        m_Player.Then("the first line is typed: " + strCase, 300, TheLineIsTyped());
        m_Player.Then("closes the first line: " + strCase, 4, m_Player.Tap(SDL_SCANCODE_SPACE));
        m_Player.Then("the prompt shows again: " + strCase, 60,
                      [] { return Line() == nullptr && Dealer()->IsNpcTalkShown() != 0; });
        m_Player.Then("asks for the last line: " + strCase, 10, AskForALine());
        m_Player.Then("taps around the end of the last line: " + strCase, 300,
                      [this, c, strCase, &nTyping, nTick = 0, nWaited = -1]() mutable {
                          if (nTick == 0)
                              m_Player.SetKey(SDL_SCANCODE_SPACE, false);
                          if (nWaited < 0 && LineWaits())
                              nWaited = nTick;
                          if (nTyping < 0)
                              nTyping = nWaited;
                          const int nAt = nTyping < 0 ? -1 : nTick - nTyping;
                          ++nTick;
                          if (nTyping < 0 || (nAt != c.nPress && nAt != c.nRelease))
                              return false;
                          const bool bDown = nAt == c.nPress;
                          if (c.bButton)
                              PushLeft(bDown);
                          else
                              m_Player.SetKey(SDL_SCANCODE_SPACE, bDown);
                          if (bDown)
                              return false;
                          EXPECT_EQ(nWaited, nTyping) << strCase << ": the line typed for another length";
                          return true;
                      });
        m_Player.Then("the last line ends: " + strCase, 3, [] { return Line() == nullptr; });
        m_Player.Then("no line follows: " + strCase, 400, [strCase, &restarted, nQuiet = 0]() mutable {
            if (Line() != nullptr) {
                restarted.push_back(strCase);
                Line()->SetTalkState(QXTALK_FINISHED);
                return true;
            }
            nQuiet = Dealer()->IsNpcTalkShown() != 0 ? nQuiet + 1 : 0;
            return nQuiet >= kQuietTicks;
        });
    }
    RunFieldWith(m_Player);
    EXPECT_TRUE(m_Player.IsDone()) << "stopped at \"" << m_Player.GetFailedStep() << "\"";
    EXPECT_GT(nTyping, 2);
    EXPECT_EQ(restarted, std::vector<std::string>{}) << "the talk began again without a request";
    EXPECT_TRUE(RecordedBoxes().empty());
}

// After the last line of a talk that gives the gift, the character walks off, away from the player
// by its stroll radius, and then stands where that walk ended until the gift's message is gone: it
// does not stroll on meanwhile, into the player standing by. Four talks, the gift due again before
// each (the stroll's goals are drawn at random ticks; one talk may see none).
TEST_F(FieldTalkInputTest, AfterGivingItsGiftTheCharacterWalksOffAndStandsApartFromThePlayerWhileTheMessageShows)
{
    constexpr int kTalks = 4;
    constexpr int kMessageType = 62;  // the gift's message
    struct TSeen {
        bool bMessage = false;
        ORVVector3 vGave{0, 0, 0};  // where the character stood as the message came
        float fGaveApart = 0;       // its distance from the player then
        float fNearest = 1e9f;      // the character's least distance from the player while it showed
        float fWalked = 0;          // how far its walk off took it
        float fStoodApart = 0;      // its distance from the player where that walk ended
        float fMoved = 0;           // how far the character went once its walk off had ended
        bool bStood = false;        // whether that walk ended while the message showed
    };
    std::vector<TSeen> seen(kTalks);
    const auto Message = [] {
        const auto* pBox = Dealer()->FindObjectData(datagen::DEMO_NPC_OBJECT)->Temp3.GetObject<QXTalkBox>();
        return pBox != nullptr && pBox->m_ID == kMessageType;
    };
    const auto Npc = [] {
        return static_cast<const QXFActiveChr*>(Dealer()->FindActiveObject(datagen::DEMO_NPC_OBJECT));
    };
    // The character's distance from the player, seen from above.
    const auto Apart = [](const ORVVector3& a_rNpc) {
        const ORVVector3 vPlayer = Dealer()->GetPlayActor()->GetLocation();
        return std::hypot(a_rNpc.x - vPlayer.x, a_rNpc.y - vPlayer.y);
    };
    float fRadius = 0;  // the character's stroll radius
    for (TSeen& rSeen : seen) {
        m_Player.Then("the gift is due", 1, [] {
            g_pEvent->m_pSwitch[datagen::DEMO_GIFT_SWITCH] = 0;
            return true;
        });
        m_Player.Then("stands by the character", 300, StandByTheCharacter());
        for (const char* szLine : {"first", "last"}) {
            m_Player.Then(std::string("asks for the ") + szLine + " line", 10, AskForALine());
            m_Player.Then(std::string("the ") + szLine + " line is typed", 300, TheLineIsTyped());
            m_Player.Then(std::string("closes the ") + szLine + " line", 4, m_Player.Tap(SDL_SCANCODE_SPACE));
            m_Player.Then(std::string("the ") + szLine + " line is gone", 10, [] { return Line() == nullptr; });
        }
        // Seen in the tick the message came, the character has taken its walk's first step at most.
        m_Player.Then("the message shows", 10, [&rSeen, &fRadius, Message, Npc, Apart] {
            if (!Message())
                return false;
            rSeen.bMessage = true;
            rSeen.vGave = Npc()->GetVisualPosition();
            rSeen.fGaveApart = Apart(rSeen.vGave);
            fRadius = Npc()->GetRadius();
            return true;
        });
        m_Player.Then("the message goes", 200, [&rSeen, Message, Npc, Apart, vStood = ORVVector3(0, 0, 0)]() mutable {
            if (!Message())
                return true;
            const ORVVector3 vNpc = Npc()->GetVisualPosition();
            rSeen.fNearest = std::min(rSeen.fNearest, Apart(vNpc));
            if (Npc()->IsWalkingOff() == 0) {
                if (!rSeen.bStood) {
                    vStood = vNpc;
                    rSeen.fWalked = std::hypot(vNpc.x - rSeen.vGave.x, vNpc.y - rSeen.vGave.y);
                    rSeen.fStoodApart = Apart(vNpc);
                }
                rSeen.bStood = true;
                rSeen.fMoved = std::max(rSeen.fMoved, std::hypot(vNpc.x - vStood.x, vNpc.y - vStood.y));
            }
            return false;
        });
    }
    RunFieldWith(m_Player);
    EXPECT_TRUE(m_Player.IsDone()) << "stopped at \"" << m_Player.GetFailedStep() << "\"";
    ASSERT_GT(fRadius, 10.0f);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].bMessage) << "talk " << i;
        EXPECT_TRUE(seen[i].bStood) << "talk " << i << ": the walk off lasted as long as the message";
        EXPECT_GT(seen[i].fWalked, fRadius * 0.8f) << "talk " << i << ": the character did not walk off";
        EXPECT_GT(seen[i].fStoodApart, seen[i].fGaveApart + fRadius * 0.8f)
            << "talk " << i << ": the character did not walk away from the player";
        EXPECT_GE(seen[i].fNearest, 20.0f) << "talk " << i << ": the character came into the player";
        EXPECT_LT(seen[i].fMoved, 0.01f) << "talk " << i << ": the character strolled on";
    }
    EXPECT_TRUE(RecordedBoxes().empty());
}

// Space held to ask for a line and kept down until the line is typed: its release does not close
// the line, whether the line came in the sample the key went down or in the next (the prompt shows
// again every other tick); a tap then does.
TEST_F(FieldTalkInputTest, SpaceHeldToAskForALineDoesNotCloseItWhenLetGoAfterItIsTyped)
{
    std::vector<int> delays;  // ticks from the push to the line
    m_Player.Then("the gift was given before", 1, [] {
        g_pEvent->m_pSwitch[datagen::DEMO_GIFT_SWITCH] = 1;
        return true;
    });
    for (int nWait : {0, 1, 2, 3}) {
        const std::string strCase = "pressed " + std::to_string(nWait) + " ticks after the prompt showed";
        m_Player.Then("stands by the character: " + strCase, 300, StandByTheCharacter());
        m_Player.Then("waits: " + strCase, 3, [nWait, nTick = 0]() mutable { return nTick++ >= nWait; });
        m_Player.Then("holds space until the line shows: " + strCase, 10, [this, &delays, nTick = 0]() mutable {
            m_Player.SetKey(SDL_SCANCODE_SPACE, true);
            ++nTick;
            if (Line() == nullptr)
                return false;
            delays.push_back(nTick - 1);
            return true;
        });
        m_Player.Then("holds it until the line is typed: " + strCase, 300, [] { return LineWaits(); });
        m_Player.Then("lets go: " + strCase, 1, [this] {
            m_Player.SetKey(SDL_SCANCODE_SPACE, false);
            return true;
        });
        m_Player.Then("the line still shows: " + strCase, 10, [strCase, nTick = 0]() mutable {
            EXPECT_TRUE(LineWaits()) << strCase << ", tick " << nTick;
            return ++nTick == 5 || !LineWaits();
        });
        m_Player.Then("a tap closes it: " + strCase, 4, m_Player.Tap(SDL_SCANCODE_SPACE));
        m_Player.Then("the line closes: " + strCase, 3, [] { return Line() == nullptr; });
    }
    RunFieldWith(m_Player);
    EXPECT_TRUE(m_Player.IsDone()) << "stopped at \"" << m_Player.GetFailedStep() << "\"";
    // The line came in the key's own sample and in the next.
    EXPECT_EQ(std::set<int>(delays.begin(), delays.end()), (std::set<int>{1, 2}));
    EXPECT_TRUE(RecordedBoxes().empty());
}

// Steering with the left button held, the player lets a line or the wall event take the input and
// lets go of the button while it shows, or keeps it down through it and lets go after. No release
// reaches the field: it finds the button up on its first tick with the input again and steers no
// more; moving the pointer then turns nobody, and the click that closes a line walks nobody.
TEST_F(FieldTalkInputTest, AButtonLetGoWhileALineOrTheWallEventHasTheInputLeavesNoSteering)
{
    struct TCase {
        const char* szWhat;
        bool bWallEvent;  // else a line of the character
        bool bLetGoWhileShown;
        bool bClickCloses;  // the line closed with a click, else with space
    };
    const TCase cases[] = {
        {"a line, let go while it shows, closed with space", false, true, false},
        {"a line, let go while it shows, closed with a click", false, true, true},
        {"a line, held until it closed, let go after", false, false, false},
        {"the wall event, let go while its line shows", true, true, false},
        {"the wall event, held through it, let go after", true, false, false},
    };
    // The pointer while steering, and where it goes afterwards.
    const POINT steer{kClientWidth - 20, kClientHeight / 2};
    const POINT moves[] = {{20, 20}, {20, kClientHeight - 20}, {kClientWidth / 2, 10}, {kClientWidth - 10, 10}};
    m_Player.Then("the gift was given before", 1, [] {
        g_pEvent->m_pSwitch[datagen::DEMO_GIFT_SWITCH] = 1;
        return true;
    });
    for (const TCase& c : cases) {
        const std::string strCase = c.szWhat;
        // Where the player stands and faces as the field is about to have the input again.
        auto pBefore = std::make_shared<std::pair<ORVVector3, ORVVector3>>();
        const auto note = [pBefore] {
            const QXFChr* pPlayer = Dealer()->GetPlayActor();
            *pBefore = {pPlayer->GetLocation(), pPlayer->GetDirection()};
        };
        const auto press = [this, steer](bool a_bDown) {
            PushMotion(steer.x, steer.y);
            PushButton(SDL_BUTTON_LEFT, a_bDown, steer.x, steer.y);
        };
        if (c.bWallEvent) {
            m_Player.Then("stands away from the character: " + strCase, 5, [] {
                QXFChr* pPlayer = Dealer()->GetPlayActor();
                pPlayer->SetLocation(100, 0, pPlayer->GetLocation().z);
                return Dealer()->IsNpcTalkShown() == 0;
            });
            m_Player.Then("steers: " + strCase, 5, [press, nTick = 0]() mutable {
                if (nTick++ == 0)
                    press(true);
                return Dealer()->IsSteering() != 0;
            });
            m_Player.Then("steps into the wall event: " + strCase, 1, [] {
                QXFChr* pPlayer = Dealer()->GetPlayActor();
                pPlayer->SetLocation(155, 0, pPlayer->GetLocation().z);
                return true;
            });
            m_Player.Then("the event takes the input: " + strCase, 10, [] { return Dealer()->GetEventLock() > 0; });
            if (c.bLetGoWhileShown)
                m_Player.Then("lets go while the line shows: " + strCase, 200, [press] {
                    if (g_pWindowSystem->HasExclusive() == 0)
                        return false;
                    press(false);
                    return true;
                });
            m_Player.Then("the event ends: " + strCase, 600, [note] {
                if (Dealer()->GetEventLock() != 0 || Dealer()->GetMode() != 2)
                    return false;
                note();
                return true;
            });
        } else {
            m_Player.Then("stands by the character: " + strCase, 300, StandByTheCharacter());
            // Held by the prompt longer than a click, the button steers.
            m_Player.Then("steers: " + strCase, 20, [press, nTick = 0]() mutable {
                if (nTick++ == 0)
                    press(true);
                return Dealer()->IsSteering() != 0;
            });
            m_Player.Then("asks for the line while steering: " + strCase, 10, [this, strCase] {
                m_Player.SetKey(SDL_SCANCODE_SPACE, true);
                if (Line() == nullptr)
                    return false;
                EXPECT_EQ(Dealer()->IsSteering(), 1) << strCase;
                return true;
            });
            if (c.bLetGoWhileShown)
                m_Player.Then("lets go while the line shows: " + strCase, 1, [press] {
                    press(false);
                    return true;
                });
            m_Player.Then("the line is typed: " + strCase, 300, [note, Typed = TheLineIsTyped()] {
                if (!Typed())
                    return false;
                note();
                return true;
            });
            // A click as a hand makes it, down for a few ticks.
            if (c.bClickCloses)
                m_Player.Then("a click closes the line: " + strCase, 5, [press, nTick = 0]() mutable {
                    if (nTick == 0 || nTick == 3)
                        press(nTick == 0);
                    return ++nTick == 4;
                });
            else
                m_Player.Then("space closes the line: " + strCase, 4, m_Player.Tap(SDL_SCANCODE_SPACE));
            m_Player.Then("the line closes: " + strCase, 3, [] { return Line() == nullptr; });
        }
        if (!c.bLetGoWhileShown)
            m_Player.Then("lets go: " + strCase, 1, [press] {
                press(false);
                return true;
            });
        m_Player.Then("moves the pointer about: " + strCase, 20, [this, moves, nTick = 0]() mutable {
            const POINT& at = moves[static_cast<size_t>(nTick / 2) % std::size(moves)];
            PushMotion(at.x, at.y);
            return ++nTick == 12;
        });
        m_Player.Then("nobody steered: " + strCase, 1, [pBefore, strCase] {
            const QXFChr* pPlayer = Dealer()->GetPlayActor();
            const ORVVector3 vFacing = pPlayer->GetDirection();
            const ORVVector3 vWalked = pPlayer->GetLocation() - pBefore->first;
            EXPECT_EQ(Dealer()->IsSteering(), 0) << strCase;
            EXPECT_GT(vFacing.x * pBefore->second.x + vFacing.y * pBefore->second.y, 0.999f)
                << strCase << ": the player turned toward the pointer";
            EXPECT_LT(std::hypot(vWalked.x, vWalked.y), 0.5f) << strCase << ": the player walked";
            return true;
        });
    }
    RunFieldWith(m_Player);
    EXPECT_TRUE(m_Player.IsDone()) << "stopped at \"" << m_Player.GetFailedStep() << "\"";
    EXPECT_TRUE(RecordedBoxes().empty());
}

}  // namespace
