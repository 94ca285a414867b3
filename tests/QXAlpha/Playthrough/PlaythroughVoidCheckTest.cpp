// The playthrough's void check on pictures made here: a step judges every picture it asks to see,
// and a picture under a curtain by the black that the curtain alone cannot explain.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

#include "tests/QXAlpha/Playthrough/PlaythroughFixture.h"

namespace {

constexpr int kSide = 100;

class PlaythroughVoidCheckTest : public PlaythroughTest {
protected:
    // The cover of one curtain of a_dAlpha in a_Color.
    static CurtainCover Cover(double a_dAlpha, std::array<double, 3> a_Color = {0, 0, 0})
    {
        CurtainCover cover;
        cover.dThrough = 1.0 - a_dAlpha;
        for (int c = 0; c < 3; ++c)
            cover.Void[c] = a_dAlpha * a_Color[c];
        return cover;
    }
    // A picture whose first a_nVoid columns show the void and the rest a wall of a_Wall, seen
    // through a_rCover as the blend shows it: each channel rounded.
    static BackBufferImage Picture(int a_nVoid, std::array<double, 3> a_Wall, const CurtainCover& a_rCover)
    {
        BackBufferImage image;
        image.nWidth = kSide;
        image.nHeight = kSide;
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                uint32_t dwPixel = 0xFF000000u;
                for (int c = 0; c < 3; ++c) {
                    const double dRoom = x < a_nVoid ? 0.0 : a_Wall[c];
                    const auto nLevel =
                        static_cast<uint32_t>(std::lround(a_rCover.dThrough * dRoom + a_rCover.Void[c]));
                    dwPixel |= nLevel << (16 - 8 * c);
                }
                image.Pixels.push_back(dwPixel);
            }
        }
        return image;
    }
    // Pictures handed to a step's requests by hand: whichever request is open.
    struct HandFeed {
        std::function<void(const BackBufferImage&)> Open;
        int nAsked = 0;
        PictureFeed Feed()
        {
            return {[] { return true; },
                    [this](std::function<void(const BackBufferImage&)> a_OnShown) {
                        ++nAsked;
                        Open = std::move(a_OnShown);
                    }};
        }
        // Shows a picture to the open request.
        void Show(const BackBufferImage& a_rImage)
        {
            ASSERT_TRUE(Open) << "no picture asked for";
            std::exchange(Open, nullptr)(a_rImage);
        }
    };
};

TEST_F(PlaythroughVoidCheckTest, AStepThatSawFewerPicturesThanItAskedForFails)
{
    const BackBufferImage room = Picture(0, {90, 80, 70}, CurtainCover());
    // Four ticks, the picture of each shown before the next; the third could not be read.
    const auto Run = [&room](bool a_bOneUnread) {
        HandFeed hand;
        ScriptedPlayer::Step step = KeepsToTheRoom(
            "four ticks", [](int a_nTick) { return a_nTick == 4; }, hand.Feed());
        for (int nTick = 0; nTick < 4; ++nTick) {
            EXPECT_FALSE(step());
            hand.Show(a_bOneUnread && nTick == 2 ? BackBufferImage() : room);
        }
        EXPECT_TRUE(step());
        EXPECT_EQ(hand.nAsked, 4);
    };
    Run(false);
    EXPECT_NONFATAL_FAILURE(Run(true), "1 of the 4 pictures asked for were not seen");
}

// Ticks that run before the picture asked for is shown (a slow frame catching up) share it, and a
// step whose play is over waits for the picture it asked for last, which is judged like the rest.
TEST_F(PlaythroughVoidCheckTest, TicksOfOneFrameShareItsPictureAndTheLastOneAskedForIsJudged)
{
    const BackBufferImage room = Picture(0, {90, 80, 70}, CurtainCover());
    const BackBufferImage corner = Picture(kSide / 2, {90, 80, 70}, CurtainCover());
    HandFeed hand;
    ScriptedPlayer::Step step = KeepsToTheRoom(
        "three ticks", [](int a_nTick) { return a_nTick == 3; }, hand.Feed());
    EXPECT_FALSE(step());
    EXPECT_FALSE(step());
    EXPECT_EQ(hand.nAsked, 1) << "two ticks before the picture was shown";
    hand.Show(room);
    EXPECT_FALSE(step());
    EXPECT_EQ(hand.nAsked, 2);
    EXPECT_FALSE(step()) << "the play is over, the picture asked for not yet shown";
    EXPECT_FALSE(step());
    EXPECT_NONFATAL_FAILURE(hand.Show(corner), "the picture of tick 2");
    EXPECT_TRUE(step());
}

// A wall and the void beside it under curtains: the void shows the curtain's own colour, and is
// counted wherever the wall still shows apart from it.
TEST_F(PlaythroughVoidCheckTest, APictureUnderACurtainIsJudgedByTheBlackTheCurtainAloneCannotExplain)
{
    struct TCase {
        const char* szWhat;
        CurtainCover Cover;
        int nVoid;
        std::array<double, 3> Wall;
        double dShare;
    };
    const std::array<double, 3> wall{60, 50, 40};
    const std::array<double, 3> dim{PlaythroughTest::kRoomDim, 8, 4};
    const TCase cases[] = {
        {"no curtain, a quarter void", Cover(0), 25, wall, 0.25},
        {"no curtain, the wall alone", Cover(0), 0, wall, 0},
        {"half dark, the wall alone", Cover(0.5), 0, wall, 0},
        {"half dark, a quarter void", Cover(0.5), 25, wall, 0.25},
        {"three quarters dark, a quarter void", Cover(0.75), 25, wall, 0.25},
        {"three quarters dark, the dim wall alone", Cover(0.75), 0, dim, 0},
        {"blue at a quarter, a quarter void", Cover(0.25, {0, 0, 255}), 25, wall, 0.25},
        {"blue at a quarter, the wall alone", Cover(0.25, {0, 0, 255}), 0, wall, 0},
        // The dim wall turns the void's colour too: the curtain explains the black.
        {"nine tenths dark, half void", Cover(0.9), 50, dim, 0},
        {"opaque, half void", Cover(1), 50, wall, 0},
    };
    for (const TCase& c : cases) {
        const BackBufferImage image = Picture(c.nVoid, c.Wall, c.Cover);
        EXPECT_NEAR(VoidShare(image, c.Cover, {}), c.dShare, 1e-9) << c.szWhat;
    }
    // What is set aside is not counted.
    const BackBufferImage image = Picture(25, wall, Cover(0.75));
    EXPECT_NEAR(VoidShare(image, Cover(0.75), {{0, 0, 25, 50}}), 0.125, 1e-9);
}

}  // namespace
