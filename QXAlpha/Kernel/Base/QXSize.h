// A size of the 2-D interface, in pixels.
#pragma once

#include <cstdint>

struct QXSize {
    QXSize() : sx(0), sy(0) {}
    QXSize(int32_t a_nX, int32_t a_nY) : sx(a_nX), sy(a_nY) {}

    // The area.
    int32_t GetSize() const { return sx * sy; }

    int32_t sx;
    int32_t sy;
};
