/*
 * Derives a plane from three points and tells on which side of it points and triangles lie. The
 * normal is normalised, so the values Classify compares with the tolerance are plain distances.
 */
#include "QXAlpha/Engine/Bsp/QXPlane.h"

#include "QXAlpha/Engine/Bsp/QXPoly.h"

namespace {

constexpr float kOnPlane = 0.001f;

}  // namespace

QXPlane::QXPlane(QXBSPTree* a_pTree) : m_pTree(a_pTree) {}

QXPlane::QXPlane(QXBSPTree* a_pTree, const QXPoly& a_rPoly) : m_pTree(a_pTree)
{
    ORVVector3 p[3];
    a_rPoly.GetPositions(p);
    SetFromPoints(p[0], p[1], p[2]);
}

QXPlane::QXPlane(QXBSPTree* a_pTree, const ORVVector3& a_rP0, const ORVVector3& a_rP1, const ORVVector3& a_rP2)
    : m_pTree(a_pTree)
{
    SetFromPoints(a_rP0, a_rP1, a_rP2);
}

// The points (0, 0, 2), (1, 0, 2) and (0, 1, 2) give the normal (0, 0, 1) and d = -2. With a zero
// normal, Classify puts every point on the plane.
void QXPlane::SetFromPoints(const ORVVector3& a_rP0, const ORVVector3& a_rP1, const ORVVector3& a_rP2)
{
    m_Normal = (a_rP1 - a_rP0).Cross(a_rP2 - a_rP0);
    m_Normal.Normalize();
    m_fD = -m_Normal.Dot(a_rP0);
}

int QXPlane::Classify(const ORVVector3& a_rPoint) const
{
    const float fSide = m_Normal.Dot(a_rPoint) + m_fD;
    if (fSide > kOnPlane)
        return QXPLANE_FRONT;
    if (fSide < -kOnPlane)
        return QXPLANE_BACK;
    return QXPLANE_ON;
}

int QXPlane::ClassifyPoly(const QXPoly& a_rPoly) const
{
    ORVVector3 p[3];
    a_rPoly.GetPositions(p);
    int nFront = 0, nBack = 0;
    for (const ORVVector3& point : p) {
        const int nSide = Classify(point);
        nFront += nSide == QXPLANE_FRONT;
        nBack += nSide == QXPLANE_BACK;
    }
    if (nFront > 0 && nBack > 0)
        return QXPLANE_SPANNING;
    if (nFront > 0)
        return QXPLANE_FRONT;
    if (nBack > 0)
        return QXPLANE_BACK;
    return QXPLANE_COPLANAR;
}

// Solves normal . (A + t * (B - A)) + d = 0 for t. For the plane z = 2 with A at z = 5 and B at z
// = 1, t = (2 - 5) / (1 - 5) = 0.75.
ORVVector3 QXPlane::IntersectSegment(const ORVVector3& a_rA, const ORVVector3& a_rB) const
{
    const float fA = m_Normal.Dot(a_rA);
    const float fT = (-m_fD - fA) / (m_Normal.Dot(a_rB) - fA);
    return a_rA + (a_rB - a_rA) * fT;
}
