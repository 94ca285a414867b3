// Small integer points of screen and grid geometry, and the distances and products on them.
// Coordinates are 16-bit and every result kept in a point wraps to 16 bits, so arithmetic on one
// coordinate never reaches another. Integer results are truncated toward zero.
#pragma once

#include <cstdint>

// One 32-bit word: x in the low 16 bits, y in the high 16 bits.
struct QXShortPoint {
    int16_t x = 0;
    int16_t y = 0;

    void Set(int32_t a_nX, int32_t a_nY)
    {
        x = static_cast<int16_t>(a_nX);
        y = static_cast<int16_t>(a_nY);
    }
};
static_assert(sizeof(QXShortPoint) == 4);

// A point with a 16-bit z after it.
struct QXShortPoint3 {
    int16_t x = 0;
    int16_t y = 0;
    int16_t z = 0;

    void Set(int32_t a_nX, int32_t a_nY, int32_t a_nZ)
    {
        x = static_cast<int16_t>(a_nX);
        y = static_cast<int16_t>(a_nY);
        z = static_cast<int16_t>(a_nZ);
    }
};
static_assert(sizeof(QXShortPoint3) == 6);

struct QXDoublePoint {
    double x = 0;
    double y = 0;
};

struct QXDoublePoint3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

QXShortPoint MakeShortPoint(int32_t a_nX, int32_t a_nY);

// A double truncated toward zero; values beyond the 32-bit range (and NaN, as 0) are held at its
// ends instead of being undefined.
int32_t TruncToInt(double a_fValue);

// 0 when a_n is 0 (and no number is drawn), else Rand() % a_n.
int32_t RandomBelow(int32_t a_n);

double ShortPointDistance(QXShortPoint a_P, QXShortPoint a_Q);
double ShortPointDistance3(QXShortPoint a_P, int16_t a_nPZ, QXShortPoint a_Q, int16_t a_nQZ);
double Distance2D(const QXDoublePoint& a_rP, const QXDoublePoint& a_rQ);
double Distance3D(const QXDoublePoint3& a_rP, const QXDoublePoint3& a_rQ);
// u x v, each component kept to 16 bits.
QXShortPoint3 ShortCross(const QXShortPoint3& a_rU, const QXShortPoint3& a_rV);
