// Where the demo compass's needle points and its link marker stands on a picture the game shows:
// found by the needle's red head and the marker's colour around the dial's middle, as a player
// reads them.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "tests/support/DriverTestSupport.h"
#include "tools/datagen/lib/Demo/DemoCompass.h"

// The angle of an offset on the dial, in degrees clockwise from straight up, 0 to 360.
inline double DialDegrees(double a_dX, double a_dY)
{
    const double dAngle = std::atan2(a_dX, -a_dY) * 180 / std::numbers::pi;
    return dAngle < 0 ? dAngle + 360 : dAngle;
}

// The angle of the needle's tip, in degrees clockwise from straight up (the dial's notch, ahead),
// 0 to 360: the tip is the far end of the pixels of the head's colour within the dial's face around
// its middle (a_nX, a_nY). Nothing when too little of the head shows.
inline std::optional<double> NeedleAngleShown(const BackBufferImage& a_rImage, int a_nX, int a_nY)
{
    constexpr int kFace = 40;       // within the dial's face, inside its rim
    constexpr int kTolerance = 40;  // the head's edges blend with the face
    constexpr size_t kLeastHead = 20;
    struct Offset {
        int dx, dy;
        double r;
    };
    std::vector<Offset> head;
    double dFarthest = 0;
    for (int dy = -kFace; dy <= kFace; ++dy) {
        for (int dx = -kFace; dx <= kFace; ++dx) {
            const int x = a_nX + dx, y = a_nY + dy;
            const double r = std::hypot(dx, dy);
            if (r > kFace || x < 0 || y < 0 || x >= a_rImage.nWidth || y >= a_rImage.nHeight)
                continue;
            if (!ColorNear(a_rImage.At(x, y), 0xFF000000u | datagen::DEMO_COMPASS_NEEDLE, kTolerance))
                continue;
            head.push_back({dx, dy, r});
            dFarthest = std::max(dFarthest, r);
        }
    }
    if (head.size() < kLeastHead)
        return std::nullopt;
    // The tip: the mean of the head's outer third, which a single stray pixel hardly moves.
    double dSumX = 0, dSumY = 0;
    for (const Offset& o : head) {
        if (o.r >= dFarthest * 2 / 3) {
            dSumX += o.dx;
            dSumY += o.dy;
        }
    }
    return DialDegrees(dSumX, dSumY);
}

// Where the demo compass's link marker shows on a picture, as an offset from the dial's middle
// (a_nX, a_nY): the middle of the pixels of its colour within the dial's face. Nothing when too
// little of it shows.
inline std::optional<std::pair<double, double>> MarkerShown(const BackBufferImage& a_rImage, int a_nX, int a_nY)
{
    constexpr int kFace = 40;
    constexpr int kTolerance = 40;
    constexpr int kLeastMarker = 20;  // of its 8 x 8 pixels
    double dSumX = 0, dSumY = 0;
    int nPixels = 0;
    for (int dy = -kFace; dy <= kFace; ++dy) {
        for (int dx = -kFace; dx <= kFace; ++dx) {
            const int x = a_nX + dx, y = a_nY + dy;
            if (std::hypot(dx, dy) > kFace || x < 0 || y < 0 || x >= a_rImage.nWidth || y >= a_rImage.nHeight)
                continue;
            if (!ColorNear(a_rImage.At(x, y), 0xFF000000u | datagen::DEMO_COMPASS_MARKER, kTolerance))
                continue;
            dSumX += dx;
            dSumY += dy;
            ++nPixels;
        }
    }
    if (nPixels < kLeastMarker)
        return std::nullopt;
    return std::make_pair(dSumX / nPixels, dSumY / nPixels);
}

// The difference a_dTo - a_dFrom of two needle angles, -180 to 180 (positive: clockwise).
inline double NeedleTurn(double a_dFrom, double a_dTo)
{
    return std::fmod(a_dTo - a_dFrom + 540.0, 360.0) - 180.0;
}
