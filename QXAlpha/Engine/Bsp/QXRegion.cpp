/*
 * Answers whether a point lies in an area or in one of its child areas. HitTest goes through the
 * children first, depth first, and falls back on the virtual IsInside, which each shape overrides.
 */
#include "QXAlpha/Engine/Bsp/QXRegion.h"

#include "platform/pivrel/Exception.h"

#include <cmath>

QXRegion::QXRegion(QXGameObj2* a_pParent, int a_nTypeId) : QXGameObj2(a_pParent, a_nTypeId) {}

int QXRegion::IsInside(float, float, float, float)
{
    return 0;
}

int QXRegion::HitTest(float a_fX, float a_fY, float a_fZ, float a_fR)
{
    for (QXGameObj2* pObj = m_pChildHead; pObj != nullptr; pObj = pObj->m_pNext) {
        // The id check is what justifies the static_cast below: the child list holds plain
        // QXGameObj2 pointers.
        ASSERT(pObj->m_ID > QXOID_REGION_HEAD && pObj->m_ID < QXOID_REGION_TAIL);
        if (static_cast<QXRegion*>(pObj)->HitTest(a_fX, a_fY, a_fZ, a_fR) == 1)
            return 1;
    }
    return IsInside(a_fX, a_fY, a_fZ, a_fR);
}

// With x1 < x2, y1 < y2 and z1 < z2, this order of points turns every normal outwards, which
// IsInside relies on. The heights matter although they are not tested: if z1 equals z2, the four
// side planes get zero normals and no point is ever in front of them.
QXBoxRegion::QXBoxRegion(float a_fX1, float a_fY1, float a_fZ1, float a_fX2, float a_fY2, float a_fZ2,
                         QXGameObj2* a_pParent, int a_nTypeId)
    : QXRegion(a_pParent, a_nTypeId),
      m_Plane{
          {nullptr, {a_fX1, a_fY2, a_fZ2}, {a_fX1, a_fY2, a_fZ1}, {a_fX1, a_fY1, a_fZ1}},
          {nullptr, {a_fX2, a_fY1, a_fZ2}, {a_fX2, a_fY1, a_fZ1}, {a_fX2, a_fY2, a_fZ1}},
          {nullptr, {a_fX1, a_fY1, a_fZ2}, {a_fX1, a_fY1, a_fZ1}, {a_fX2, a_fY1, a_fZ1}},
          {nullptr, {a_fX2, a_fY2, a_fZ2}, {a_fX2, a_fY2, a_fZ1}, {a_fX1, a_fY2, a_fZ1}},
          {nullptr, {a_fX2, a_fY2, a_fZ2}, {a_fX1, a_fY2, a_fZ2}, {a_fX1, a_fY1, a_fZ2}},
          {nullptr, {a_fX2, a_fY1, a_fZ1}, {a_fX1, a_fY1, a_fZ1}, {a_fX1, a_fY2, a_fZ1}},
      }
{}

// A point on a side plane is not in front of it, so the border counts as inside.
int QXBoxRegion::IsInside(float a_fX, float a_fY, float a_fZ, float)
{
    const ORVVector3 point(a_fX, a_fY, a_fZ);
    for (int i = 0; i < 4; ++i)
        if (m_Plane[i].Classify(point) == QXPLANE_FRONT)
            return 0;
    return 1;
}

QXCircleRegion::QXCircleRegion(float a_fRadiusX, float a_fRadiusY, float a_fHeight, QXGameObj2* a_pParent,
                               int a_nTypeId)
    : QXRegion(a_pParent, a_nTypeId), m_fRadiusX(a_fRadiusX), m_fRadiusY(a_fRadiusY), m_fHeight(a_fHeight)
{}

int QXCircleRegion::IsInside(float a_fX, float a_fY, float a_fZ, float a_fR)
{
    constexpr float kTwoPi = 6.2831855f;
    // The offset is added to the point, so the area's centre lies at -m_Offset.
    const ORVVector3 p = ORVVector3(a_fX, a_fY, a_fZ) + m_Offset;
    // The height enters through this three-dimensional normalisation, as the battle ranges expect.
    ORVVector3 q = p;
    q.Normalize();
    const double dAcos = std::acos(static_cast<double>(q.y));
    const float fAngle = p.x >= 0 ? static_cast<float>(dAcos) : static_cast<float>(kTwoPi - dAcos);
    const float fR = std::fabs(a_fR);
    // The radius widens the limit on each axis separately. With both radii 5, the point (6, 8, 0)
    // has limits 3 and 4 and is outside; a radius of 5 raises them to 8 and 9, and it is inside.
    if (fR + static_cast<float>(std::fabs(std::sin(static_cast<double>(fAngle)) * m_fRadiusX)) < std::fabs(p.x))
        return 0;
    if (fR + static_cast<float>(std::fabs(std::cos(static_cast<double>(fAngle)) * m_fRadiusY)) < std::fabs(p.y))
        return 0;
    return 1;
}
