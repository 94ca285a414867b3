// A plane by unit normal and distance: a point p lies on it when normal . p + d = 0. Used by the
// collision tree, the region volumes and the camera and mode code.
#pragma once

#include "orvel/Math/ORVVector.h"

#include <vector>

class QXBSPTree;
class QXPoly;
struct QXBSPVertex;

enum {
    QXPLANE_FRONT = 0,
    QXPLANE_BACK = 1,
    QXPLANE_ON = 2,        // Classify: within the tolerance of the plane
    QXPLANE_SPANNING = 2,  // ClassifyPoly: points on both sides
    QXPLANE_COPLANAR = 3,  // ClassifyPoly: all three points on the plane
};

class QXPlane {
public:
    explicit QXPlane(QXBSPTree* a_pTree = nullptr);
    // The plane of the polygon's positions 0, 1 and 2.
    QXPlane(QXBSPTree* a_pTree, const QXPoly& a_rPoly);
    // Through three points; counter-clockwise seen from the front gives a normal towards the
    // viewer. Points on a line give a zero normal.
    QXPlane(QXBSPTree* a_pTree, const ORVVector3& a_rP0, const ORVVector3& a_rP1, const ORVVector3& a_rP2);

    ORVVector3 GetNormal() const { return m_Normal; }
    // QXPLANE_FRONT, QXPLANE_BACK or QXPLANE_ON; the tolerance is 0.001 either side, bounds on.
    int Classify(const ORVVector3& a_rPoint) const;
    // QXPLANE_FRONT, QXPLANE_BACK, QXPLANE_SPANNING or QXPLANE_COPLANAR.
    int ClassifyPoly(const QXPoly& a_rPoly) const;
    // Where the segment crosses the plane; for ends strictly on opposite sides.
    ORVVector3 IntersectSegment(const ORVVector3& a_rA, const ORVVector3& a_rB) const;

    // Building: cuts a spanning triangle into triangles on either side, each with three new
    // vertices appended to the polygon's sub-level; front pieces go to the front list, back
    // pieces to the back list. Returns 1.
    int SplitPoly(const QXPoly& a_rPoly, std::vector<QXPoly>* a_pFrontList, std::vector<QXPoly>* a_pBackList) const;
    // The vertex where the edge from vertex a_i0 to a_i1 crosses the plane: position and texture
    // pair interpolated, the normal of a_i0.
    void SplitEdge(const QXPoly& a_rPoly, int a_i0, int a_i1, QXBSPVertex* a_pOut) const;

    ORVVector3 m_Normal{0, 0, 0};
    QXBSPTree* m_pTree;
    float m_fD = 0;

private:
    void SetFromPoints(const ORVVector3& a_rP0, const ORVVector3& a_rP1, const ORVVector3& a_rP2);
};
