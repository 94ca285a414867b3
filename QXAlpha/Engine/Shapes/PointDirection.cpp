/*
 * Sorts the way from one point to another into coarse classes by comparing horizontal and vertical
 * distance in integers, without angles.
 */
#include "QXAlpha/Engine/Shapes/PointDirection.h"

#include <cstdlib>

uint8_t Direction4(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1)
{
    const int32_t x0 = static_cast<int16_t>(a_nX0), y0 = static_cast<int16_t>(a_nY0);
    const int32_t x1 = static_cast<int16_t>(a_nX1), y1 = static_cast<int16_t>(a_nY1);
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    if (dx >= dy) {
        if (x1 < x0)
            return 1;
        return x1 > x0 ? 3 : 2;
    }
    return y1 < y0 ? 0 : 2;
}

uint16_t Direction16(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1)
{
    const int32_t x0 = static_cast<int16_t>(a_nX0), y0 = static_cast<int16_t>(a_nY0);
    const int32_t x1 = static_cast<int16_t>(a_nX1), y1 = static_cast<int16_t>(a_nY1);
    const int32_t dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    // The vertical band comes first, so a short way inside both bands counts as vertical: 20
    // toward larger x and 5 toward smaller y gives 0.
    if (x0 - 30 < x1 && x1 < x0 + 30) {
        if (y1 < y0)
            return 0;
        if (y1 > y0)
            return 8;
    }
    if (y0 - 30 < y1 && y1 < y0 + 30) {
        if (x1 < x0)
            return 12;
        if (x1 > x0)
            return 4;
    }
    // With dx 100, a dy of 200 gives 1 (100 < 140), while a dy of 150 stays in the middle class 2.
    if (x1 > x0 && y1 < y0)
        return dx < dy - 60 ? 1 : dx > dy + 60 ? 3 : 2;
    if (x1 > x0 && y1 > y0)
        return dx > dy + 60 ? 5 : dx < dy - 60 ? 7 : 6;
    if (x1 < x0 && y1 > y0)
        return dx + 60 < dy ? 9 : dx - 60 > dy ? 11 : 10;
    if (x1 < x0 && y1 < y0)
        return dx - 60 > dy ? 13 : dx + 60 < dy ? 15 : 14;
    return 0;
}
