// The room, never the void beyond its walls, on every picture the field draws where the view is
// set anew or turned: the encounter's swing of the view and its banner, each forced in a run of its
// own; the first pictures after a won battle, its victory waited out or skipped; after Continue and
// after Load from the title, each in a corner of the room; and all through the wall event, while the
// player is turned, speaks and is carried back into the room in the dark.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "QXAlpha/Engine/View/QXWorld.h"
#include "QXAlpha/Kernel/Base/QXRandom.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

enum class Kind { Swing, Banner };
constexpr int32_t kEncounterMode = 4;
constexpr int32_t kEventMode = 6;
// How long the view is looked at from the first picture of a field.
constexpr int kFirstPictures = 30;
// Where the player stands for a save: in the corner behind the start on the left, away from where
// the view starts.
constexpr float kCornerX = datagen::DEMO_ROOM_HALF - 25;
constexpr float kCornerY = datagen::DEMO_ROOM_HALF - 25;

class PlaythroughRoomViewTest : public PlaythroughTest {
protected:
    static ScriptedPlayer::Step EncountersOff()
    {
        return [] {
            g_pDM->m_nEncounterStep = -1;
            g_pDM->m_nEncounterCnt = 0;
            return true;
        };
    }
    // Encounters on, and the countdown at its last tick: an encounter at the next step of play.
    static ScriptedPlayer::Step EncounterDue()
    {
        return [] {
            g_pDM->m_nEncounterStep = 0;
            g_pDM->m_nEncounterCnt = 1;
            return true;
        };
    }

    // The encounter's kind is drawn from the game's generator on the first tick of the encounter
    // mode: set just before, the generator draws the kind asked for.
    static void ChooseKind(Kind a_Kind)
    {
        const int32_t nWanted = a_Kind == Kind::Banner ? 0 : 1;
        for (uint32_t nSeed = 1;; ++nSeed) {
            SeedRand(nSeed);
            if (Rand() % 2 == nWanted) {
                SeedRand(nSeed);
                return;
            }
        }
    }

    // From a walk into the far corner of the encounter strip, every picture of the field through
    // an encounter of a_Kind until the battle's first member's turn.
    void EncounterInTheStrip(Kind a_Kind)
    {
        m_Player.Then("encounters are off on the way", 1, EncountersOff());
        // Round the character, which would stop a straight walk.
        const float fStrip = 25 - datagen::DEMO_ROOM_HALF;
        m_Player.Then("walks round the character", 200, WalkTo(-100, 60, 4));
        m_Player.Then("walks into the far corner of the strip", 300, WalkTo(fStrip, fStrip, 4));
        m_Player.Then("an encounter is due", 1, EncounterDue());
        const std::string strKind = a_Kind == Kind::Swing ? "the swing" : "the banner";
        auto bSeen = std::make_shared<bool>(false);
        m_Player.Then(strKind + " leads to the battle", 900, KeepsToTheRoom(strKind, [a_Kind, bSeen](int) {
                          const QXFldDealer* pDealer = Dealer();
                          if (pDealer != nullptr && pDealer->GetMode() == kEncounterMode) {
                              if (pDealer->GetModeTick() == 0)
                                  ChooseKind(a_Kind);
                              const bool bSwing = g_pWorld->GetRotation().Length() > 0.0f;
                              const bool bBanner = pDealer->GetEventPicture() != nullptr;
                              *bSeen = *bSeen || (a_Kind == Kind::Swing ? bSwing : bBanner);
                          }
                          return MemberAwaitsInput();
                      }));
        m_Player.Then("it was " + strKind, 1, [bSeen, strKind] {
            EXPECT_TRUE(*bSeen) << strKind << " never showed";
            return true;
        });
    }
    // Key 9 ends the enemies; the victory is then waited out or skipped with space.
    void WinTheBattle(bool a_bSkip)
    {
        m_Player.Then("the battle is won", 900,
                      PlayTurns([] { return SDL_SCANCODE_9; },
                                [] { return Battle() != nullptr && Battle()->GetBattleResult() == 1; }));
        FieldComesBack(
            a_bSkip ? "after the victory skipped" : "after the victory waited out",
            [this, a_bSkip](int a_nTick) { m_Player.SetKey(SDL_SCANCODE_SPACE, a_bSkip && a_nTick % 6 < 2); });
    }
    // A step that waits for the field while a_WhileAway plays (called each tick with the tick's
    // number), then looks at every picture it draws from its first.
    void FieldComesBack(const std::string& a_strMoment, std::function<void(int)> a_WhileAway)
    {
        auto nFieldTicks = std::make_shared<int>(0);
        m_Player.Then("the field's first second " + a_strMoment, 900 + kFirstPictures,
                      KeepsToTheRoom(a_strMoment, [this, a_WhileAway, nFieldTicks](int a_nTick) {
                          if (Dealer() == nullptr) {
                              a_WhileAway(a_nTick);
                              return false;
                          }
                          if (*nFieldTicks == 0) {
                              m_Player.SetKey(SDL_SCANCODE_SPACE, false);
                              // The encounter strip brings no battle meanwhile.
                              g_pDM->m_nEncounterStep = -1;
                          }
                          return ++*nFieldTicks > kFirstPictures;
                      }));
    }
    // Back to the title from the field's menu, and a button of the title's menu clicked.
    void FromTheTitle(const std::string& a_strButton, std::function<QXWindow*()> a_GetButton)
    {
        m_Player.Then("the right button opens the menu", 5, RightClick());
        m_Player.Then("Quit is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_QUIT); }));
        m_Player.Then("the title's menu waits", 900, TitleIn(QXTS_IDLE));
        m_Player.Then(a_strButton + " is clicked", 100, m_Player.Click(a_GetButton));
    }
};

// The swing forced; the victory waited out; the automatic save it leaves in the strip's corner
// continued from the title.
TEST_F(PlaythroughRoomViewTest, TheSwingTheFieldAfterTheVictoryWaitedOutAndAfterContinueKeepToTheRoom)
{
    EnterTheField();
    EncounterInTheStrip(Kind::Swing);
    WinTheBattle(false);
    m_Player.Then("the field plays", 300, FieldPlays());
    FromTheTitle("Continue", [] { return TitleWindow(QXOID_TITLE_CONTINUE); });
    FieldComesBack("after Continue", [](int) {});
    m_Player.Then("stands in the strip's corner", 1, [] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LT(vAt.x, datagen::DEMO_ENCOUNTER_EDGE_X) << "at (" << vAt.x << ", " << vAt.y << ")";
        return true;
    });
    Play("/job:51 /file:-1");
}

// A save in the corner behind; the banner forced; the victory skipped; the save loaded from the
// title.
TEST_F(PlaythroughRoomViewTest, TheBannerTheFieldAfterTheVictorySkippedAndAfterLoadKeepToTheRoom)
{
    EnterTheField();
    m_Player.Then("encounters are off", 1, EncountersOff());
    m_Player.Then("walks into the corner behind", 300, WalkTo(kCornerX, kCornerY, 4));
    m_Player.Then("the right button opens the menu", 5, RightClick());
    m_Player.Then("Save is clicked", 100, m_Player.Click([] { return SystemEntry(QXFM_KEY_SAVE); }));
    SaveIntoSlotOne();
    m_Player.Then("slot 1 holds the save", 60, [] { return QXSaveFile::Exists(1); });
    m_Player.Then("the right button leaves the save screen", 5, RightClick());
    m_Player.Then("the player walks again", 60,
                  [] { return Menu() != nullptr && Menu()->GetMenuMode() == QXFMM_ADVENTURE; });
    EncounterInTheStrip(Kind::Banner);
    WinTheBattle(true);
    m_Player.Then("the field plays", 300, FieldPlays());
    FromTheTitle("Load Game", [] { return TitleWindow(QXOID_TITLE_LOAD); });
    LoadSlotOne();
    FieldComesBack("after Load", [](int) {});
    m_Player.Then("stands in the corner", 1, [] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LT(std::hypot(vAt.x - kCornerX, vAt.y - kCornerY), 15.0f) << "at (" << vAt.x << ", " << vAt.y << ")";
        return true;
    });
    Play("/job:51 /file:-1");
}

// Walking into the region by the +x wall starts the event: every picture from the walk in until
// control comes back.
TEST_F(PlaythroughRoomViewTest, TheWallEventKeepsToTheRoomWhileThePlayerIsTurnedAndCarried)
{
    EnterTheField();
    m_Player.Then("encounters are off", 1, EncountersOff());
    const float fX = (datagen::DEMO_EVENT_REGION_MIN[0] + datagen::DEMO_EVENT_REGION_MAX[0]) / 2;
    auto bLocked = std::make_shared<bool>(false);
    m_Player.Then("the event runs", 900,
                  KeepsToTheRoom("the wall event", [this, fX, bLocked, Walk = WalkTo(fX, 0, 4)](int) {
                      QXFldDealer* pDealer = Dealer();
                      if (pDealer->GetMode() == kEventMode) {
                          *bLocked = true;
                          for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                              m_Player.SetKey(nKey, false);
                          return false;
                      }
                      if (!*bLocked)
                          Walk();
                      return *bLocked && pDealer->GetMode() == kFieldPlayMode;
                  }));
    m_Player.Then("the visit is counted", 1, [] {
        EXPECT_EQ(Dealer()->GetEvent()->m_pSwitch[datagen::DEMO_EVENT_SWITCH], 1);
        return true;
    });
    m_Player.Then("the view after the event", kFirstPictures + 2,
                  KeepsToTheRoom("after the wall event", kFirstPictures, [](int) {}));
    Play("/job:51 /file:-1");
}

// The wall event carries the player back into the room in the dark: from the first picture of the
// screen's coming back the player steers again and the view shows it, and the view stays as it is
// through the fade and the second after it, rather than swinging round to find the player then.
TEST_F(PlaythroughRoomViewTest, TheWallEventFadesBackInOnAStillViewOfThePlayer)
{
    // The most the player's head may move on the screen from the fade's first picture on.
    constexpr float kStill = 4.0f;
    // Ticks after the event gave control back that the view is watched.
    constexpr int kAfter = 30;
    using Place = std::optional<std::pair<float, float>>;
    // Where the player's head lies on the window as the field last drew it; none when off it.
    const auto headOnScreen = []() -> Place {
        const QXFChr* pPlayer = Dealer()->GetPlayActor();
        int nX = 0, nY = 0;
        if (!Project(pPlayer->GetLocation() + pPlayer->GetHeightOffset(), &nX, &nY))
            return std::nullopt;
        return std::pair{static_cast<float>(nX), static_cast<float>(nY)};
    };
    Place first;
    float fMoved = 0.0f;
    EnterTheField();
    m_Player.Then("encounters are off", 1, EncountersOff());
    const float fX = (datagen::DEMO_EVENT_REGION_MIN[0] + datagen::DEMO_EVENT_REGION_MAX[0]) / 2;
    m_Player.Then("walks into the region by the wall", 900, [this, fX, Walk = WalkTo(fX, 0, 4)] {
        if (Dealer()->GetMode() == kEventMode) {
            for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                m_Player.SetKey(nKey, false);
            return true;
        }
        Walk();
        return false;
    });
    m_Player.Then("the screen goes dark", 900, [] { return FieldCurtains().dThrough < 0.01; });
    m_Player.Then("the screen starts to come back", 900, [&] {
        if (FieldCurtains().dThrough < 0.01)
            return false;
        first = headOnScreen();
        EXPECT_TRUE(first.has_value()) << "the fade's first picture does not show the player";
        EXPECT_EQ(Dealer()->GetMode(), kFieldPlayMode) << "the player does not steer as the screen comes back";
        return true;
    });
    m_Player.Then("the fade and the first second after the event", 300, [&, nAfter = 0]() mutable {
        const Place at = headOnScreen();
        if (first.has_value())
            fMoved = std::max(
                fMoved, at.has_value() ? std::hypot(at->first - first->first, at->second - first->second) : INFINITY);
        nAfter += Dealer()->GetMode() == kFieldPlayMode ? 1 : 0;
        return nAfter > kAfter;
    });
    Play("/job:51 /file:-1");
    EXPECT_LE(fMoved, kStill) << "the player's head moved on the screen after the fade began";
}

}  // namespace
