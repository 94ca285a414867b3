// The compass as a player follows it: read off the pictures the game shows, its needle points
// behind and to the left at the start, where the room's corner lies, turns right as the player
// turns left and left as the player turns right, and a player who turns toward it and walks while it
// points ahead arrives at the corner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "QXAlpha/Engine/UI/QXFrame.h"
#include "tests/QXAlpha/Field/Play/CompassNeedleSight.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"

namespace {

// The demo's compass target, the room's corner, and how near the player comes to it.
constexpr float kCornerX = 150, kCornerY = 150;
constexpr float kArrived = 30;
// The needle counts as ahead within this many degrees either side of the notch; the player walks
// while it points within kWalkWithin.
constexpr double kAhead = 12;
constexpr double kWalkWithin = 60;

class PlaythroughCompassTest : public PlaythroughTest {
protected:
    // The needle on a picture, with the dial's middle where the field put the needle.
    static std::optional<double> Needle(const BackBufferImage& a_rImage)
    {
        const QXFrame* pNeedle = Dealer() != nullptr ? Dealer()->GetCompassNeedle() : nullptr;
        if (pNeedle == nullptr)
            return std::nullopt;
        const ORVVector3 vMiddle = pNeedle->GetVisualPosition();
        return NeedleAngleShown(a_rImage, static_cast<int>(std::lround(vMiddle.x)),
                                static_cast<int>(std::lround(vMiddle.y)));
    }
    // A step that notes the needle's angle on the next picture shown.
    static ScriptedPlayer::Step ReadNeedle(double* a_pAngle)
    {
        return WithNextPicture([a_pAngle](const BackBufferImage& a_rImage) {
            const std::optional<double> angle = Needle(a_rImage);
            EXPECT_TRUE(angle.has_value()) << "no needle shows";
            *a_pAngle = angle.value_or(-1000);
        });
    }
    // A step that taps an arrow a_nTaps times, a tick down and a tick up each.
    ScriptedPlayer::Step Taps(SDL_Scancode a_nKey, int a_nTaps)
    {
        auto nTick = std::make_shared<int>(0);
        return [this, a_nKey, a_nTaps, nTick] {
            if (*nTick == 2 * a_nTaps) {
                *nTick = 0;
                return true;
            }
            m_Player.SetKey(a_nKey, (*nTick)++ % 2 == 0);
            return false;
        };
    }
    // A step that steers by the needle alone, as a player who knows nothing else of the room:
    // each picture shown, an arrow turns toward the side the needle points to, and up walks while
    // it points ahead enough; done once the player stands by the corner.
    ScriptedPlayer::Step FollowTheNeedle()
    {
        auto bAsked = std::make_shared<bool>(false);
        return [this, bAsked] {
            const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
            if (std::hypot(kCornerX - vAt.x, kCornerY - vAt.y) <= kArrived) {
                for (SDL_Scancode nKey : {SDL_SCANCODE_UP, SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT})
                    m_Player.SetKey(nKey, false);
                return true;
            }
            BackBufferImage image;
            if (*bAsked && TakeShownPicture(&image)) {
                const std::optional<double> angle = Needle(image);
                const double dOff = angle.has_value() ? NeedleTurn(0, *angle) : 0;
                m_Player.SetKey(SDL_SCANCODE_LEFT, dOff < -kAhead);
                m_Player.SetKey(SDL_SCANCODE_RIGHT, dOff > kAhead);
                m_Player.SetKey(SDL_SCANCODE_UP, angle.has_value() && std::fabs(dOff) < kWalkWithin);
            }
            AskForNextPicture();
            *bAsked = true;
            return false;
        };
    }
};

TEST_F(PlaythroughCompassTest, TheNeedleTurnsAgainstThePlayersTurnsAndLeadsToTheRoomsCorner)
{
    EnterTheField();
    // Facing -y in the middle of the room, with +x on the left: the corner (150, 150) lies behind
    // and to the left.
    double dStart = 0, dLeft = 0, dRight = 0;
    m_Player.Then("the needle is read at the start", 10, ReadNeedle(&dStart));
    m_Player.Then("five taps of the left arrow", 12, Taps(SDL_SCANCODE_LEFT, 5));
    m_Player.Then("the needle is read after the left turn", 10, ReadNeedle(&dLeft));
    m_Player.Then("ten taps of the right arrow", 22, Taps(SDL_SCANCODE_RIGHT, 10));
    m_Player.Then("the needle is read after the right turn", 10, ReadNeedle(&dRight));
    m_Player.Then("the needle's turns are noted", 1, [&] {
        EXPECT_NEAR(NeedleTurn(225, dStart), 0, 10) << "at the start: " << dStart;
        EXPECT_GT(NeedleTurn(dStart, dLeft), 20) << "turned left, the needle turns right: " << dLeft;
        EXPECT_LT(NeedleTurn(dStart, dRight), -20) << "turned right, the needle turns left: " << dRight;
        return true;
    });
    m_Player.Then("follows the needle to the corner", 900, FollowTheNeedle());
    m_Player.Then("stands by the corner", 1, [] {
        const ORVVector3 vAt = Dealer()->GetPlayActor()->GetLocation();
        EXPECT_LE(std::hypot(kCornerX - vAt.x, kCornerY - vAt.y), kArrived) << vAt.x << ", " << vAt.y;
        return true;
    });
    Play("/job:51 /file:-1");
}

}  // namespace
