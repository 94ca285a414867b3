// Cutting a triangle by a plane while a collision tree is built.
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "QXAlpha/Engine/Bsp/QXPlane.h"
#include "QXAlpha/Engine/Bsp/QXPoly.h"
#include "platform/pivrel/Exception.h"

namespace {

// Corners of one side of a cut triangle, in winding order. Cutting a triangle gives a side at most
// four corners.
struct Outline {
    QXBSPVertex vertex[QXBSP_MAX_OUTLINE];
    int nCount = 0;

    void Add(const QXBSPVertex& a_rVertex)
    {
        ASSERT(nCount < QXBSP_MAX_OUTLINE);
        vertex[nCount++] = a_rVertex;
    }
};

// Cuts the outline into triangles, in the order the halving makes them.
void Triangulate(const Outline& a_rOutline, std::vector<Outline>& a_rTriangles)
{
    // A side the plane merely touches has one or two corners and yields no piece.
    if (a_rOutline.nCount < 3)
        return;
    if (a_rOutline.nCount == 3) {
        a_rTriangles.push_back(a_rOutline);
        return;
    }
    std::vector<Outline> stack{a_rOutline};
    while (!stack.empty()) {
        // This refers into the stack, so it must not be used after the pop or push below.
        Outline& top = stack.back();
        if (top.nCount < 4)
            break;
        Outline second;
        QXBSPTree::SplitPolygon(top.vertex, top.nCount, second.vertex, second.nCount);
        // SplitPolygon has changed top's count in place. Still above three, the outline stays on
        // the stack to be halved again.
        if (top.nCount == 3) {
            a_rTriangles.push_back(top);
            stack.pop_back();
        }
        if (second.nCount == 3)
            a_rTriangles.push_back(second);
        else
            stack.push_back(second);
    }
}

}  // namespace

// Appends to both lists without clearing them, and returns 1 whatever the cut gave.
int QXPlane::SplitPoly(const QXPoly& a_rPoly, std::vector<QXPoly>* a_pFrontList, std::vector<QXPoly>* a_pBackList) const
{
    ASSERT(a_pFrontList != NULL);
    ASSERT(a_pBackList != NULL);
    ASSERT(a_rPoly.m_nNumVertices > 2);
    ASSERT(a_rPoly.m_pTree != NULL);

    // Copies, because appending vertices below can move the sub-level's buffer.
    QXBSPVertex vertex[3];
    int nSide[3];
    for (int i = 0; i < 3; ++i) {
        a_rPoly.GetVertex(&vertex[i], i);
        nSide[i] = Classify(ORVVector3(vertex[i].x, vertex[i].y, vertex[i].z));
    }

    Outline front, back;
    // Walks the edges 2-0, 0-1, 1-2, adding the start corner and then the cut, which keeps the
    // winding. With corners 0 and 1 in front and 2 behind, front gets cut, 0, 1, cut (two
    // triangles) and back gets 2, cut, cut (one).
    for (int nCur = 0, nPrev = 2; nCur < 3; nPrev = nCur++) {
        if (nSide[nPrev] != QXPLANE_BACK)
            front.Add(vertex[nPrev]);
        if (nSide[nPrev] != QXPLANE_FRONT)
            back.Add(vertex[nPrev]);
        // A corner in the plane already went to both outlines, so its edges need no cut. SplitEdge
        // divides by the difference between the two ends' distances, so it needs ends on opposite
        // sides.
        if ((nSide[nPrev] == QXPLANE_FRONT && nSide[nCur] == QXPLANE_BACK) ||
            (nSide[nPrev] == QXPLANE_BACK && nSide[nCur] == QXPLANE_FRONT)) {
            QXBSPVertex cut;
            SplitEdge(a_rPoly, nPrev, nCur, &cut);
            front.Add(cut);
            back.Add(cut);
        }
    }

    QXBSPTree* pTree = a_rPoly.m_pTree;
    for (auto [pOutline, pList] : {std::pair{&front, a_pFrontList}, std::pair{&back, a_pBackList}}) {
        std::vector<Outline> triangles;
        Triangulate(*pOutline, triangles);
        for (const Outline& triangle : triangles) {
            QXPoly piece(pTree);
            piece.m_nNumVertices = a_rPoly.m_nNumVertices;
            piece.m_nKey = a_rPoly.m_nKey;
            piece.m_nBrush = a_rPoly.m_nBrush;
            for (int i = 0; i < 3; ++i)
                piece.m_nIndex[i] = pTree->AddVertex(a_rPoly, triangle.vertex[i]);
            pList->push_back(piece);
        }
    }
    return 1;
}

void QXPlane::SplitEdge(const QXPoly& a_rPoly, int a_i0, int a_i1, QXBSPVertex* a_pOut) const
{
    QXBSPVertex v0, v1;
    a_rPoly.GetVertex(&v0, a_i0);
    a_rPoly.GetVertex(&v1, a_i1);
    const ORVVector3 p0(v0.x, v0.y, v0.z), p1(v1.x, v1.y, v1.z);
    // Solves for the point on the edge where the plane equation gives 0. For normal (1,0,0) and
    // m_fD = -2, an edge from x = 0 to x = 8 gives 2 / 8 = 0.25.
    const float fT = (-m_fD - m_Normal.Dot(p0)) / (m_Normal.Dot(p1) - m_Normal.Dot(p0));
    const ORVVector3 p = p0 + (p1 - p0) * fT;
    *a_pOut = v0;
    // Position and u, v are interpolated; whatever else the vertex holds stays as copied from the
    // a_i0 end.
    a_pOut->x = p.x;
    a_pOut->y = p.y;
    a_pOut->z = p.z;
    a_pOut->u = v0.u + (v1.u - v0.u) * fT;
    a_pOut->v = v0.v + (v1.v - v0.v) * fT;
}
