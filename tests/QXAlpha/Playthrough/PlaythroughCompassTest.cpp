// The compass as a player follows it: read off the pictures the game shows, its needle points
// behind and to the left at the start, where the room's corner lies, turns right as the player
// turns left and left as the player turns right, and a player who turns toward it and walks while it
// points ahead arrives at the corner, where the picture shows the corner's walls and floor lit,
// whichever way the player turns there.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "QXAlpha/Engine/UI/QXFrame.h"
#include "tests/QXAlpha/Field/Play/CompassNeedleSight.h"
#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"
#include "tools/datagen/lib/Demo/DemoRoom.h"

namespace {

// The demo's compass target, the room's corner, and how near the player comes to it.
constexpr float kCornerX = 150, kCornerY = 150;
constexpr float kArrived = 30;
// The needle counts as ahead within this many degrees either side of the notch; the player walks
// while it points within kWalkWithin.
constexpr double kAhead = 12;
constexpr double kWalkWithin = 60;
// The most of a picture in the corner that may be nearly black.
constexpr double kMostDark = 0.25;

// What a player takes for black: every channel under 40.
bool NearlyBlack(uint32_t a_dwPixel)
{
    return ((a_dwPixel >> 16) & 0xFF) < 40 && ((a_dwPixel >> 8) & 0xFF) < 40 && (a_dwPixel & 0xFF) < 40;
}

double NearlyBlackShare(const BackBufferImage& a_rImage)
{
    int nDark = 0;
    for (int y = 0; y < a_rImage.nHeight; ++y) {
        for (int x = 0; x < a_rImage.nWidth; ++x)
            nDark += NearlyBlack(a_rImage.At(x, y)) ? 1 : 0;
    }
    return static_cast<double>(nDark) / (a_rImage.nWidth * a_rImage.nHeight);
}

// The corner's two walls, low enough for the eye over the room's middle to see them over the player
// and far enough from the player that its figure hides neither, and the floor between the player
// and the room's middle.
struct Surface {
    const char* szName;
    std::vector<ORVVector3> Points;
};

std::vector<Surface> CornerSurfaces(const ORVVector3& a_vPlayer)
{
    const float h = datagen::DEMO_ROOM_HALF;
    ORVVector3 vInward = ORVVector3(0, 0, 0) - ORVVector3(a_vPlayer.x, a_vPlayer.y, 0);
    vInward = vInward * (1.0f / vInward.Length());
    const ORVVector3 vSide(-vInward.y, vInward.x, 0);
    const ORVVector3 vFloor = ORVVector3(a_vPlayer.x, a_vPlayer.y, 0) + vInward * 40.0f;
    return {{"the +x wall", {ORVVector3(h, kCornerY - 50, 20), ORVVector3(h, kCornerY - 10, 20)}},
            {"the +y wall", {ORVVector3(kCornerX - 50, h, 20), ORVVector3(kCornerX - 10, h, 20)}},
            {"the floor", {vFloor, vFloor + vSide * 30.0f, vFloor - vSide * 30.0f}}};
}

// The picture shows the corner lit: at most kMostDark of it nearly black, and each of the corner's
// walls and its floor on the window with most of the pixels round each of its points there lit.
// The failures name a_strWhen.
void ExpectTheCornerLit(const BackBufferImage& a_rImage, const ORVVector3& a_vPlayer, const std::string& a_strWhen)
{
    EXPECT_LE(NearlyBlackShare(a_rImage), kMostDark) << a_strWhen;
    for (const Surface& surface : CornerSurfaces(a_vPlayer)) {
        int nOnWindow = 0;
        for (const ORVVector3& p : surface.Points) {
            int x = 0, y = 0;
            if (!Project(p, &x, &y))
                continue;
            ++nOnWindow;
            int nLit = 0;
            for (int dy = -3; dy <= 3; ++dy) {
                for (int dx = -3; dx <= 3; ++dx)
                    nLit += NearlyBlack(a_rImage.At(x + dx, y + dy)) ? 0 : 1;
            }
            EXPECT_GT(nLit, 7 * 7 / 2) << a_strWhen << ": " << surface.szName << " at (" << p.x << ", " << p.y << ", "
                                       << p.z << "), on the window at (" << x << ", " << y << ")";
        }
        EXPECT_GT(nOnWindow, 0) << a_strWhen << ": " << surface.szName << " is not in view";
    }
}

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
    m_Player.Then("the corner's picture shows it lit", 10, WithNextPicture([](const BackBufferImage& a_rImage) {
                      ExpectTheCornerLit(a_rImage, Dealer()->GetPlayActor()->GetLocation(), "on arriving");
                  }));
    // The left arrow held for a whole turn, every picture looked at; each quarter of the turn is
    // seen on some picture.
    auto fTurned = std::make_shared<double>(0);
    auto dLastHeading = std::make_shared<double>(1000);
    auto quarters = std::make_shared<std::set<int>>();
    m_Player.Then("turns round in the corner", 600,
                  EachPicture([this, fTurned, dLastHeading, quarters](const BackBufferImage& a_rImage) {
                      const QXFChr* pPlayer = Dealer()->GetPlayActor();
                      const ORVVector3 vFacing = pPlayer->GetDirection();
                      const double dHeading = std::atan2(vFacing.y, vFacing.x) * 180.0 / std::numbers::pi;
                      if (*dLastHeading < 999)
                          *fTurned += std::fabs(NeedleTurn(*dLastHeading, dHeading));
                      *dLastHeading = dHeading;
                      quarters->insert(static_cast<int>(*fTurned / 90.0));
                      ExpectTheCornerLit(a_rImage, pPlayer->GetLocation(),
                                         "turned " + std::to_string(static_cast<int>(*fTurned)) + " degrees");
                      const bool bRound = *fTurned >= 360.0;
                      m_Player.SetKey(SDL_SCANCODE_LEFT, !bRound);
                      return bRound;
                  }));
    m_Player.Then("every quarter of the turn was seen", 1, [quarters] {
        for (int nQuarter = 0; nQuarter < 4; ++nQuarter)
            EXPECT_EQ(quarters->count(nQuarter), 1u) << "quarter " << nQuarter;
        return true;
    });
    Play("/job:51 /file:-1");
}

}  // namespace
