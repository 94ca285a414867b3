// A point of the 2-D interface, in screen pixels.
#pragma once

#include <cstdint>

struct QXPoint {
    QXPoint() : x(0), y(0) {}
    // Coordinates are 16-bit; larger values wrap when narrowed by the caller.
    QXPoint(int16_t a_nX, int16_t a_nY) : x(a_nX), y(a_nY) {}

    void Set(int32_t a_nX, int32_t a_nY)
    {
        x = a_nX;
        y = a_nY;
    }

    QXPoint& operator+=(const QXPoint& a_rO)
    {
        x += a_rO.x;
        y += a_rO.y;
        return *this;
    }

    int32_t x;
    int32_t y;
};
