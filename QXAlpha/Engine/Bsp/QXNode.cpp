/*
 * Walks a binary tree of planes to tell solid space from empty, and also loads, saves, extends and
 * lists that tree. A query goes down by the side Classify gives until it reaches a leaf, whose
 * m_nSolid decides the answer; a segment that crosses a plane is cut there and goes down both
 * ways. The blocking plane is reported through the tree's hit node. Loading and Save share one
 * record order, so they must change together.
 */
#include "QXAlpha/Engine/Bsp/QXNode.h"

#include "QXAlpha/Engine/Base/QXGidReader.h"
#include "QXAlpha/Engine/Bsp/QXBSPTree.h"
#include "orvel/Files/ORVFile.h"
#include "platform/pivrel/Exception.h"

#include <algorithm>
#include <limits>

namespace {

// One polygon record as QXPoly::Save writes it: 4 + 3 * 2 + 4 + 4 + 4 bytes.
constexpr uint32_t kPolyBytes = 22;

}  // namespace

QXNode::QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, int32_t a_nSolid)
    : m_pTree(a_pTree), m_pParent(a_pParent), m_Poly(a_pTree), m_Plane(a_pTree), m_nSolid(a_nSolid)
{
    m_nIndex = m_pTree->m_nNodeCounter++;
}

QXNode::QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, const QXPoly& a_rSplitter)
    : m_pTree(a_pTree), m_pParent(a_pParent), m_Poly(a_pTree), m_Plane(a_pTree)
{
    m_nIndex = m_pTree->m_nNodeCounter++;
    Split(a_rSplitter);
}

QXNode::QXNode(QXBSPTree* a_pTree, QXNode* a_pParent, QXGidReader& a_rReader, int a_nDepth)
    : m_pTree(a_pTree), m_pParent(a_pParent), m_Poly(a_pTree), m_Plane(a_pTree)
{
    // Queries recurse once per level, so a deeper tree is refused here rather than overflowing
    // the stack in the middle of a tick.
    if (a_nDepth > QXBSP_MAX_DEPTH)
        a_rReader.Fail("The node tree is deeper than the game allows.");
    m_nLeaf = a_rReader.Int();
    if (m_nLeaf == 1) {
        m_nSolid = a_rReader.Int();
        return;
    }
    if (m_nLeaf != 0)
        a_rReader.Fail("A node is neither a leaf nor an inner node.");
    // Reading a polygon looks up its sub-level in the tree, so the sub-levels must be loaded
    // before the nodes.
    m_Poly = QXPoly(a_pTree, a_rReader);
    m_Plane.m_Normal.x = a_rReader.Float();
    m_Plane.m_Normal.y = a_rReader.Float();
    m_Plane.m_Normal.z = a_rReader.Float();
    m_Plane.m_fD = a_rReader.Float();
    // Checked before the reserve, so that a damaged count cannot ask for a huge allocation.
    const int32_t nCoplanar = a_rReader.Count(kPolyBytes, "A coplanar polygon count exceeds the file.");
    m_Coplanar.reserve(static_cast<size_t>(nCoplanar));
    for (int32_t i = 0; i < nCoplanar; ++i)
        m_Coplanar.emplace_back(a_pTree, a_rReader);
    m_pFront = std::make_unique<QXNode>(a_pTree, this, a_rReader, a_nDepth + 1);
    m_pBack = std::make_unique<QXNode>(a_pTree, this, a_rReader, a_nDepth + 1);
}

QXNode::~QXNode() = default;

// Turns this node into an inner node in place: space behind the polygon becomes solid and space
// before it empty, whatever the leaf was.
void QXNode::Split(const QXPoly& a_rSplitter)
{
    m_Poly = a_rSplitter;
    m_Plane = QXPlane(m_pTree, a_rSplitter);
    m_nLeaf = 0;
    m_nSolid = 0;
    m_pFront = std::make_unique<QXNode>(m_pTree, this, 0);
    m_pBack = std::make_unique<QXNode>(m_pTree, this, 1);
}

// A leaf takes 8 bytes. An inner node without coplanar polygons takes 4 + 22 + 16 + 4 = 46,
// followed by its front and then its back subtree.
void QXNode::Save(CFILE* a_pFile) const
{
    Cfwrite(&m_nLeaf, 4, 1, a_pFile);
    if (m_nLeaf) {
        Cfwrite(&m_nSolid, 4, 1, a_pFile);
        return;
    }
    ASSERT(m_pFront != NULL);
    ASSERT(m_pBack != NULL);
    m_Poly.Save(a_pFile);
    const float plane[4] = {m_Plane.m_Normal.x, m_Plane.m_Normal.y, m_Plane.m_Normal.z, m_Plane.m_fD};
    Cfwrite(plane, 4, 4, a_pFile);
    const int32_t nCoplanar = static_cast<int32_t>(m_Coplanar.size());
    Cfwrite(&nCoplanar, 4, 1, a_pFile);
    for (const QXPoly& poly : m_Coplanar)
        poly.Save(a_pFile);
    m_pFront->Save(a_pFile);
    m_pBack->Save(a_pFile);
}

int QXNode::TestPoint(const ORVVector3& a_rPoint) const
{
    const QXNode* pNode = this;
    while (!pNode->IsLeaf())
        pNode = pNode->m_Plane.Classify(a_rPoint) == QXPLANE_BACK ? pNode->m_pBack.get() : pNode->m_pFront.get();
    return pNode->m_nSolid == 1 ? 1 : 0;
}

// Where the segment first enters solid space: the piece entry nearest to its start wins.
struct QXNode::SegmentHit {
    ORVVector3 Start;
    // Squared distance from Start; infinity until a solid piece is found.
    float fEntry;
    QXNode* pNode;
};

// A miss leaves the tree's hit node as it was, so go by the result or clear the node first.
int QXNode::TestSegment(const ORVVector3& a_rA, const ORVVector3& a_rB)
{
    SegmentHit hit{a_rA, std::numeric_limits<float>::infinity(), nullptr};
    if (!TestPiece(a_rA, a_rB, nullptr, nullptr, hit))
        return 0;
    m_pTree->SetHitNode(hit.pNode);
    return 1;
}

// Both halves of a cut piece are tested, since the front child need not be the side nearer the
// start. Each half is passed as outer end, then cut point, so the leaf must compare both ends.
// Going from x = 0 to 10 across a plane at x = 4 that faces the start, the back piece is (10, 4):
// squared distances 100 and 16, so the entry is 16 and the hit is this node.
int QXNode::TestPiece(const ORVVector3& a_rA, const ORVVector3& a_rB, QXNode* a_pCutA, QXNode* a_pCutB,
                      SegmentHit& a_rHit)
{
    if (IsLeaf()) {
        if (m_nSolid != 1)
            return 0;
        // The piece enters solid space at its end nearer the start. That end lies on the plane
        // that cut it off; an uncut end is the start itself, already inside, where only the
        // leaf's parent can stand for the surface.
        const ORVVector3 toA = a_rA - a_rHit.Start;
        const ORVVector3 toB = a_rB - a_rHit.Start;
        const float fA = toA.Dot(toA);
        const float fB = toB.Dot(toB);
        const float fEntry = std::min(fA, fB);
        QXNode* pCut = fA <= fB ? a_pCutA : a_pCutB;
        // On equal distances the piece visited later wins. A head that is itself a solid leaf has
        // no parent, so the recorded node can then be null.
        if (fEntry <= a_rHit.fEntry) {
            a_rHit.fEntry = fEntry;
            a_rHit.pNode = pCut ? pCut : m_pParent;
        }
        return 1;
    }
    const int nA = m_Plane.Classify(a_rA);
    const int nB = m_Plane.Classify(a_rB);
    if (nA == QXPLANE_FRONT && nB == QXPLANE_BACK) {
        const ORVVector3 mid = m_Plane.IntersectSegment(a_rA, a_rB);
        const int nFront = m_pFront->TestPiece(a_rA, mid, a_pCutA, this, a_rHit);
        const int nBack = m_pBack->TestPiece(a_rB, mid, a_pCutB, this, a_rHit);
        return nFront | nBack;
    }
    if (nA == QXPLANE_BACK && nB == QXPLANE_FRONT) {
        const ORVVector3 mid = m_Plane.IntersectSegment(a_rA, a_rB);
        const int nFront = m_pFront->TestPiece(a_rB, mid, a_pCutB, this, a_rHit);
        const int nBack = m_pBack->TestPiece(a_rA, mid, a_pCutA, this, a_rHit);
        return nFront | nBack;
    }
    // The ends are not strictly on opposite sides here. One end behind and one on the plane sends
    // the whole piece to the back; two ends on the plane go to the front, as in TestPoint.
    if (nA == QXPLANE_BACK || nB == QXPLANE_BACK)
        return m_pBack->TestPiece(a_rA, a_rB, a_pCutA, a_pCutB, a_rHit);
    return m_pFront->TestPiece(a_rA, a_rB, a_pCutA, a_pCutB, a_rHit);
}

void QXNode::Insert(const QXPoly& a_rPoly)
{
    QXNode* pNode = this;
    while (!pNode->IsLeaf()) {
        const int nSide = pNode->m_Plane.ClassifyPoly(a_rPoly);
        if (nSide == QXPLANE_FRONT)
            pNode = pNode->m_pFront.get();
        else if (nSide == QXPLANE_BACK)
            pNode = pNode->m_pBack.get();
        else
            return;
    }
    // The leaf keeps its index and parent; its two new children take the next numbers from the
    // counter.
    pNode->Split(a_rPoly);
}

// Appends the far side of the plane as seen from the eye, then this node's polygons, then the near
// side. The pointers lead into the nodes themselves, so they last only as long as the nodes and
// their coplanar lists stay unchanged.
void QXNode::CollectBackToFront(std::vector<QXPoly*>& a_rList, const ORVVector3& a_rEye)
{
    if (IsLeaf())
        return;
    auto own = [&] {
        a_rList.push_back(&m_Poly);
        for (QXPoly& poly : m_Coplanar)
            a_rList.push_back(&poly);
    };
    switch (m_Plane.Classify(a_rEye)) {
    case QXPLANE_FRONT:
        m_pBack->CollectBackToFront(a_rList, a_rEye);
        own();
        m_pFront->CollectBackToFront(a_rList, a_rEye);
        break;
    case QXPLANE_BACK:
        m_pFront->CollectBackToFront(a_rList, a_rEye);
        own();
        m_pBack->CollectBackToFront(a_rList, a_rEye);
        break;
    default:
        m_pFront->CollectBackToFront(a_rList, a_rEye);
        m_pBack->CollectBackToFront(a_rList, a_rEye);
        own();
        break;
    }
}

int QXNode::FindSplitNode()
{
    QXNode* pNode = this;
    while (!pNode->IsLeaf()) {
        const int nA = pNode->m_Plane.Classify(m_pTree->m_QueryPoint[0]);
        const int nB = pNode->m_Plane.Classify(m_pTree->m_QueryPoint[1]);
        // Unlike in TestSegment, a point on the plane counts as separated from one in front of it,
        // and the node is recorded without asking what is solid behind it.
        if (nA != nB) {
            m_pTree->SetHitNode(pNode);
            return 1;
        }
        pNode = nA == QXPLANE_BACK ? pNode->m_pBack.get() : pNode->m_pFront.get();
    }
    return pNode->m_nSolid == 1 ? 1 : 0;
}
