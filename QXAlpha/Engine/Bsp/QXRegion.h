// Range areas the battle level lays around a character: is a point or a sphere (given relative
// to the area's centre) inside? A region may hold child regions, which are asked first.
#pragma once

#include "QXAlpha/Engine/Bsp/QXPlane.h"
#include "QXAlpha/Kernel/Base/QXGameObj2.h"
#include "orvel/Math/ORVVector.h"

// Region type ids lie strictly between these two.
constexpr int QXOID_REGION_HEAD = 11;
constexpr int QXOID_REGION_TAIL = 15;
constexpr int QXOID_REGION = 12;
constexpr int QXOID_CIRCLE_REGION = 13;
constexpr int QXOID_BOX_REGION = 14;

class QXRegion : public QXGameObj2 {
public:
    QXRegion(QXGameObj2* a_pParent, int a_nTypeId);

    // The plain region contains nothing.
    virtual int IsInside(float a_fX, float a_fY, float a_fZ, float a_fR);
    // 1 when a child region (from the head of the list) or else the region itself holds the point.
    virtual int HitTest(float a_fX, float a_fY, float a_fZ, float a_fR);
};

// An upright prism over the rectangle (x1, y1)-(x2, y2): the top and bottom planes are kept but
// not tested, and the radius is not used.
class QXBoxRegion : public QXRegion {
public:
    QXBoxRegion(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2,
                QXGameObj2* a_pParent = nullptr, int a_nTypeId = QXOID_BOX_REGION);

    int IsInside(float a_fX, float a_fY, float a_fZ, float a_fR) override;

    QXPlane m_Plane[6];  // x = x1, x = x2, y = y1, y = y2, z = z2, z = z1
};

// An elliptic area with radii along x and y; the height is kept but not tested.
class QXCircleRegion : public QXRegion {
public:
    QXCircleRegion(float a_fRadiusX, float a_fRadiusY, float a_fHeight, QXGameObj2* a_pParent = nullptr,
                   int a_nTypeId = QXOID_CIRCLE_REGION);

    int IsInside(float a_fX, float a_fY, float a_fZ, float a_fR) override;

    float m_fRadiusX;
    float m_fRadiusY;
    float m_fHeight;
    ORVVector3 m_Offset{0, 0, 0};
};
