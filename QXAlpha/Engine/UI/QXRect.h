// A rectangle of the 2-D interface in pixels; all four edges belong to it.
#pragma once

#include <cstdint>

struct QXRect {
    QXRect() : left(0), top(0), right(0), bottom(0) {}
    QXRect(int32_t a_nLeft, int32_t a_nTop, int32_t a_nRight, int32_t a_nBottom)
        : left(a_nLeft), top(a_nTop), right(a_nRight), bottom(a_nBottom)
    {}

    void Set(int32_t a_nLeft, int32_t a_nTop, int32_t a_nRight, int32_t a_nBottom)
    {
        left = a_nLeft;
        top = a_nTop;
        right = a_nRight;
        bottom = a_nBottom;
    }
    bool IsInside(int32_t a_nX, int32_t a_nY) const
    {
        return left <= a_nX && a_nX <= right && top <= a_nY && a_nY <= bottom;
    }

    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
