// The rough direction from one screen point to another, in four or sixteen classes. Each of the
// four coordinates is taken as a 16-bit value.
#pragma once

#include <cstdint>

// 0 toward smaller y, 1 smaller x, 2 larger y (or the same point), 3 larger x; a diagonal counts
// as horizontal.
uint8_t Direction4(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1);
// 0 .. 15 clockwise from 0 toward smaller y (4 larger x, 8 larger y, 12 smaller x). Within 30 of
// an axis counts as on it; the diagonal classes are 60 wide either side. The same point gives 0.
uint16_t Direction16(int32_t a_nX0, int32_t a_nY0, int32_t a_nX1, int32_t a_nY1);
